#include "calc/ConvertInput.h"
