#pragma once

#include <QFont>
#include <QPalette>
#include <QProxyStyle>

class QApplication;
class QWidget;

// Fonts, style and palette shared by both windows, and the application icon.
void SetupApplication(QApplication &app);

// The face that draws the layouts' texts, and whether it is there (after
// SetupApplication, which registers it where the program brings it).
QString DrawingFace();
bool DrawingFaceFound();

// The classic system colours: button face RGB(240, 240, 240), window white.
QPalette ClassicPalette();

// The layouts were drawn with a face narrower than ours: the face is narrowed
// so that its texts take the widths the layouts give them.
void FitFaceToDesignedWidths(QFont &font);

// The layouts give font sizes in points for 96 dots per inch, and their
// positions in pixels: every font set in `root` or below it is pinned to the
// pixel size it was designed with, whatever the screen's resolution, and
// fitted to the designed widths.
void PinFontsToPixels(QWidget *root);

// The frame of both windows: title bar with system menu, minimise, maximise
// and close buttons. The windows refuse every change of size themselves
// (FixedWindowSize); a fixed size would tell the window manager to drop the
// maximise button.
inline constexpr Qt::WindowFlags kClassicFrame =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;
// The same frame for a window that belongs to another, given as its parent:
// marked as that window's dialog (transient for it), it is kept above it.
inline constexpr Qt::WindowFlags kClassicDialogFrame =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;

// The classic look of the controls: Qt's "Windows" style, except that a
// drop-down list shows its field in the window colour of its palette (and so
// in the colour that marks a bad choice), as classic drop-down lists do.
class ClassicStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ClassicStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};
