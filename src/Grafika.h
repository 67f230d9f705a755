#pragma once

#include "calc/TAdjustmentData.h"

#include <QDialog>

#include <functional>

class TForm_Grafika : public QDialog
{
    Q_OBJECT
public:
    // The window reads the record and the surface kind each time it opens.
    TForm_Grafika(const TAdjustmentData &data, std::function<int()> surfaceKind,
                  QWidget *parent = nullptr);

private:
    const TAdjustmentData &m_data;
    std::function<int()> m_surfaceKind;
};
