/*
 * Builds the diagram dialog around the caller's record, kept by reference, so that record must
 * outlive the window.
 */
#include "Grafika.h"

TForm_Grafika::TForm_Grafika(const TAdjustmentData &data, std::function<int()> surfaceKind,
                             QWidget *parent)
    : QDialog(parent), m_data(data), m_surfaceKind(std::move(surfaceKind))
{
    setWindowTitle(QStringLiteral("Vornisk. Графічне представлення результатів"));
}
