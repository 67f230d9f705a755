#include "MicrometerIcon.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Tilt = 40.0; // degrees, clockwise: the thimble runs to the lower right
constexpr double Margin = 2.0;

double degrees(double radians)
{
    return radians * 180.0 / Pi;
}

// The micrometer lying flat, in its own units: the measuring axis on y = 0,
// x to the right, the frame hanging below the axis (y downwards). The outline
// is one closed contour, traced along the frame's outer edge, around the
// sleeve, thimble and ratchet, back along the spindle and the inside of the
// C, and out over the anvil; the mouth between anvil and spindle keeps it a
// C and not a ring.
QPainterPath flatOutline()
{
    const QPointF centre(4.0, 0.0);
    const double outer = 19.0;
    const double inner = 11.0;
    const double arm = 4.5;     // how far the frame's arms reach above the axis
    const double spindle = 2.5; // half-thickness of the spindle and the anvil
    const double sleeve = 3.5;
    const double thimble = 5.5;
    const double ratchet = 4.0;
    const double anvilFace = -2.5;
    const double spindleFace = 1.5;
    const double leftArm = centre.x() - outer;
    const double leftInner = centre.x() - inner;
    const double rightInner = centre.x() + inner;
    const double rightArm = centre.x() + outer;

    QPainterPath path;
    path.moveTo(anvilFace, -spindle);
    path.lineTo(leftInner, -spindle);
    path.lineTo(leftInner, -arm);
    path.lineTo(leftArm, -arm);
    path.lineTo(leftArm, 0.0);
    // Outer edge of the frame, under the C, up to the sleeve.
    const double outerEnd = degrees(std::asin(sleeve / outer));
    path.arcTo(QRectF(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer), 180.0,
               180.0 - outerEnd);
    path.lineTo(33.0, sleeve);
    path.lineTo(35.0, thimble);
    path.lineTo(46.0, thimble);
    path.lineTo(46.0, ratchet);
    path.lineTo(51.0, ratchet);
    path.lineTo(51.0, -ratchet);
    path.lineTo(46.0, -ratchet);
    path.lineTo(46.0, -thimble);
    path.lineTo(35.0, -thimble);
    path.lineTo(33.0, -sleeve);
    path.lineTo(rightArm, -sleeve);
    path.lineTo(rightArm, -arm);
    path.lineTo(rightInner, -arm);
    path.lineTo(rightInner, -spindle);
    path.lineTo(spindleFace, -spindle);
    path.lineTo(spindleFace, spindle);
    // Inside of the C, from under the spindle round to under the anvil.
    const double innerEnd = degrees(std::asin(spindle / inner));
    path.lineTo(centre.x() + std::sqrt(inner * inner - spindle * spindle), spindle);
    path.arcTo(QRectF(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner), -innerEnd,
               -(180.0 - 2 * innerEnd));
    path.lineTo(anvilFace, spindle);
    path.closeSubpath();
    return path;
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

QPainterPath MicrometerIcon::outline()
{
    const QPainterPath tilted = QTransform().rotate(Tilt).map(flatOutline());
    const QRectF bounds = tilted.boundingRect();
    const double scale = (Size - 2 * Margin) / std::max(bounds.width(), bounds.height());
    QTransform fit;
    fit.translate(Size / 2.0, Size / 2.0);
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit.map(tilted);
}

QImage MicrometerIcon::image(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(double(size) / Size, double(size) / Size);
    painter.fillPath(outline(), Qt::black);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString MicrometerIcon::svg()
{
    const QPainterPath path = outline();
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (!d.isEmpty()) {
                d += QStringLiteral(" Z ");
            }
            d += QStringLiteral("M %1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral(" L %1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QStringLiteral(" C %1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x),
                          number(end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    d += QStringLiteral(" Z");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n"
                          "  <title>Vornisk</title>\n"
                          "  <path fill=\"#000000\" d=\"%2\"/>\n"
                          "</svg>\n")
        .arg(Size)
        .arg(d);
}

QByteArray MicrometerIcon::ico()
{
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    QList<QByteArray> pngs;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image(size).save(&buffer, "PNG");
        pngs << png;
    }
    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const int count = int(pngs.size());
    out << quint16(0) << quint16(1) << quint16(count); // an icon of `count` images
    quint32 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        const quint8 side = sizes[i] >= 256 ? 0 : quint8(sizes[i]); // 0 stands for 256
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(pngs[i].size()) << offset;
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray &png : std::as_const(pngs))
        out.writeRawData(png.constData(), int(png.size()));
    return ico;
}
