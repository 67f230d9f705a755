#include "Main.h"

#include <QApplication>

void SetupApplication(QApplication &) {}

TForm_Main::TForm_Main(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Vornisk"));
    resize(873, 680);
    m_data.n_Di = 5;
}

int TForm_Main::SurfaceKind() const { return SurfaceNone; }

void TForm_Main::ShowAtDesignedPlace()
{
    move(223, 6);
    show();
}
