/*
 * Declares the main window, which holds the adjustment record itself and reaches the diagram
 * window through a pointer set from outside.
 */
#pragma once

#include "calc/TAdjustmentData.h"

#include <QWidget>

class QApplication;
class TForm_Grafika;

// Fonts, style and palette shared by both windows.
void SetupApplication(QApplication &app);

class TForm_Main : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Main(QWidget *parent = nullptr);

    // A mutable reference into this window, valid only while the window lives.
    TAdjustmentData &AdjustmentData() { return m_data; }
    int SurfaceKind() const;
    void SetDiagramWindow(TForm_Grafika *window) { m_diagram = window; }
    void ShowAtDesignedPlace();

private:
    TAdjustmentData m_data;
    // Null until SetDiagramWindow is called.
    TForm_Grafika *m_diagram = nullptr;
};
