#include "widgets/ClassicStyle.h"

#include "platform/Platform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace {

// The classic face the layouts name, and its metric twin that draws them.
const QString kLayoutFace = QStringLiteral("MS Sans Serif");

} // namespace

QString DrawingFace()
{
    return QStringLiteral("Liberation Sans");
}

bool DrawingFaceFound()
{
    return QFontInfo(QFont(DrawingFace())).family().compare(DrawingFace(), Qt::CaseInsensitive) ==
           0;
}

QPalette ClassicPalette()
{
    const QColor face(240, 240, 240);
    QPalette palette(Qt::black, face, Qt::white, QColor(160, 160, 160), QColor(160, 160, 160),
                     Qt::black, Qt::white, Qt::white, face);
    palette.setColor(QPalette::Midlight, QColor(227, 227, 227));
    palette.setColor(QPalette::Shadow, QColor(105, 105, 105));
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(109, 109, 109));
    return palette;
}

void FitFaceToDesignedWidths(QFont &font)
{
    // Measured over every label of the main window. At 16 px, at 92 % of its
    // width and with spaces 0.4 px wider, the face puts every subscript and
    // symbol inside its run of spaces at the designed place; at 11 px, 97 %
    // makes no text wider than its designed box.
    if (font.pixelSize() == 16) {
        font.setStretch(92);
        font.setWordSpacing(0.4);
    } else if (font.pixelSize() == 11) {
        font.setStretch(97);
        font.setWordSpacing(1.0);
    }
}

void PinFontsToPixels(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = widget->font();
        if (font.family() == kLayoutFace)
            font.setFamily(DrawingFace());
        if (font.pointSizeF() > 0) {
            font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
            FitFaceToDesignedWidths(font);
            widget->setFont(font);
        }
    }
}

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                      QPainter *painter, const QWidget *widget) const
{
    const auto *comboBox = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (control != CC_ComboBox || comboBox == nullptr || comboBox->editable ||
        !(option->state & State_Enabled)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The base style fills the field of a closed list with the button colour:
    // draw the field with the window colour, then the arrow button as it is.
    QStyleOptionComboBox field = *comboBox;
    field.palette.setBrush(QPalette::Button, comboBox->palette.brush(QPalette::Base));
    // A field in a colour of its own (a mark) keeps it under the focus: the
    // focus shows as a solid frame in the text colour, not as a fill in the
    // highlight colour.
    const bool ownColour =
        comboBox->palette.color(QPalette::Base) != QApplication::palette().color(QPalette::Base);
    if (ownColour) {
        field.palette.setBrush(QPalette::Highlight, comboBox->palette.brush(QPalette::Base));
        field.palette.setBrush(QPalette::HighlightedText, comboBox->palette.brush(QPalette::Text));
    }
    field.subControls &= ~SC_ComboBoxArrow;
    QProxyStyle::drawComplexControl(control, &field, painter, widget);
    if (ownColour && (option->state & State_HasFocus)) {
        painter->save();
        painter->setPen(comboBox->palette.color(QPalette::Text));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(
            subElementRect(SE_ComboBoxFocusRect, comboBox, widget).adjusted(0, 0, -1, -1));
        painter->restore();
    }
    QStyleOptionComboBox arrow = *comboBox;
    arrow.subControls &= SC_ComboBoxArrow;
    QProxyStyle::drawComplexControl(control, &arrow, painter, widget);
}

void SetupApplication(QApplication &app)
{
    for (const QString &face : platform::BundledFaces())
        QFontDatabase::addApplicationFont(face);
    // The layout names the classic face; its metric twin stands in for it,
    // also where a face of the classic name exists.
    QFont::insertSubstitution(kLayoutFace, DrawingFace());
    QApplication::setStyle(new ClassicStyle);
    QApplication::setPalette(ClassicPalette());
    QFont font(DrawingFace());
    font.setPixelSize(11);
    // Light hinting, as Debian's fontconfig gives it, on every system.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    FitFaceToDesignedWidths(font);
    QApplication::setFont(font);
    app.setWindowIcon(QIcon(QStringLiteral(":/assets/main/icon.png")));
}
