#pragma once

#include "calc/Calculation.h"

#include <QImage>

QImage RenderDiagram(const Calculation &calculation);
