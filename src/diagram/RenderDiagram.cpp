/*
 * Paints the whole diagram off screen, from a calculation to a finished image. RenderDiagram
 * computes the layout, DrawnSketch draws it on a colour copy of the sketch, and the label
 * pictures, the legend box and, without a scale, the notice go on top. Later painting covers
 * earlier, so the order of the steps matters. The diagram window uses DrawnSketch and
 * UndefinedScaleNoticeRect too, so a change to either shows in both places.
 */
#include "diagram/RenderDiagram.h"

#include "canvas/Canvas.h"
#include "canvas/ColourCopy.h"
#include "diagram/DiagramDrawing.h"
#include "diagram/DiagramPictures.h"
#include "diagram/ScaleNotice.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// The diagram window is white; its controls take the application's palette
// and fonts otherwise.
QPalette DiagramPalette(const char *className)
{
    QPalette palette = QApplication::palette(className);
    palette.setColor(QPalette::Window, Qt::white);
    return palette;
}

void DrawPicture(QPainter &painter, const PicturePlace &place, const QPixmap &picture)
{
    if (place.Visible)
        painter.drawPixmap(place.Left, place.Top, picture);
}

// The legend's group box as the style paints it, then the legend inside.
void DrawLegendBox(QPainter &painter, const QPixmap &legend)
{
    const QFont font = QApplication::font("QGroupBox");
    const QPalette palette = DiagramPalette("QGroupBox");
    QStyleOptionGroupBox option;
    // The rectangle starts at (0, 0) because the painter is moved to the box's corner below. The
    // legend's position counts from there too: box (768, 16) plus (16, 24) puts it at client (784,
    // 40).
    option.rect = QRect(QPoint(0, 0), DiagramLegendBoxRect.size());
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.direction = Qt::LeftToRight;
    option.palette = palette;
    option.fontMetrics = QFontMetrics(font);
    option.text = QStringLiteral("Умовні позначення");
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    QStyle *style = QApplication::style();
    // Asked once the option is filled in, since the style may take the colour from the option's
    // palette.
    option.textColor = QColor(style->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option));

    painter.save();
    painter.translate(DiagramLegendBoxRect.topLeft());
    // The sketch is already painted here; without this fill it could show through wherever the
    // style leaves the box's inside unpainted.
    painter.fillRect(option.rect, palette.window());
    painter.setFont(font);
    painter.setPen(palette.windowText().color());
    painter.setBrush(palette.window());
    style->drawComplexControl(QStyle::CC_GroupBox, &option, &painter);
    painter.drawPixmap(DiagramLegendPosition, legend);
    painter.restore();
}

void DrawNotice(QPainter &painter, const QString &notice)
{
    const QFont font = QApplication::font("QLabel");
    const QPalette palette = DiagramPalette("QLabel");
    painter.save();
    painter.setFont(font);
    painter.setPen(palette.windowText().color());
    // The rectangle is measured with the same font the painter has, so the text fits it exactly.
    QApplication::style()->drawItemText(&painter, UndefinedScaleNoticeRect(notice, font),
                                        Qt::AlignLeft | Qt::AlignVCenter, palette, true, notice,
                                        QPalette::WindowText);
    painter.restore();
}

} // namespace

QRect UndefinedScaleNoticeRect(const QString &notice, const QFont &font)
{
    // 2000 × 2000 is only room to lay the text out in. Without a word-wrap flag the line is not
    // broken, and just the size of the result is kept.
    const QSize size =
        QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, notice).size();
    return QRect(QPoint(296, 160), size);
}

QImage DrawnSketch(const QImage &sketch, const DiagramLayout &layout)
{
    // The drawing goes on this copy, so the caller's sketch stays clean for the next drawing.
    QImage bitmap = ColourCopy(sketch);
    Canvas canvas(bitmap);
    DrawDiagram(canvas, layout);
    return bitmap;
}

QImage RenderDiagram(const Calculation &calculation)
{
    const DiagramPictures &pictures = DiagramPictures::Get();
    const DiagramLayout layout = ComputeDiagramLayout(calculation.Data, calculation.Kind);
    const QImage bitmap = DrawnSketch(pictures.Sketch, layout);

    QImage image(DiagramClientSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. The 8 columns left of the bitmap and the 11 rows below
    // it (652 - 641) keep this white unless something is painted there later.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Cuts a bitmap larger than its picture. The rectangle itself reaches x = 1105, so its last 27
    // columns fall outside the 1078-pixel image.
    painter.setClipRect(DiagramBitmapRect);
    painter.drawImage(DiagramBitmapRect.topLeft(), bitmap);
    painter.setClipping(false);

    // In the window's order of painting, from the bottom up.
    const DiagramPlacements &place = layout.Pictures;
    DrawPicture(painter, place.Img_D_nm, pictures.Img_D_nm);
    DrawPicture(painter, place.Img_D_nb, pictures.Img_D_nb);
    DrawPicture(painter, place.Img_D_nalag, pictures.Img_D_nalag);
    DrawPicture(painter, place.Img_D_pEtalona, pictures.Img_D_pEtalona);
    DrawPicture(painter, place.Img_D_Etalona, pictures.Img_D_Etalona);
    DrawPicture(painter, place.Img_T, pictures.Img_T);
    DrawPicture(painter, place.Img_T_e, pictures.Img_T_e);
    DrawPicture(painter, place.Img_riz_zovn, pictures.Img_riz_zovn);
    DrawPicture(painter, place.Img_riz_vnutr, pictures.Img_riz_vnutr);
    DrawLegendBox(painter, pictures.Legend);
    if (!layout.ScaleDefined)
        DrawNotice(painter, ScaleNotice(layout.Fault));
    // Ended by hand, because the painter would otherwise still be active on the image while it is
    // being returned.
    painter.end();
    return image;
}
