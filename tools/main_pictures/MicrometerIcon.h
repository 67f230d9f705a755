#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>

// The application icon: a black silhouette of a micrometer, its C-shaped
// frame at the lower left and the spindle, sleeve and thimble running to the
// lower right. One outline serves both the 48 px bitmap and the scalable icon.
class MicrometerIcon
{
public:
    static constexpr int Size = 48;

    // In icon pixels of the Size × Size square.
    static QPainterPath outline();
    static QImage image(int size = Size);
    static QString svg();
    // The Windows icon: the outline at the sizes Windows asks for (title bar,
    // taskbar, Start menu, Explorer's views), each as a PNG.
    static QByteArray ico();
};
