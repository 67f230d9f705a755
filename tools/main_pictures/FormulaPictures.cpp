#include "FormulaPictures.h"

#include "InkSheet.h"

#include <algorithm>

namespace {

constexpr int Background = 240;

const QString Epsilon = QStringLiteral("\u03B5");
const QString Sigma = QStringLiteral("\u03A3");
const QString Minus = QStringLiteral("\u2212");
const QString Prime = QStringLiteral("\u2032");

// Draws a formula twice: once on a wide scratch sheet to learn its extent, then
// centred across the real one. `draw` takes a sheet and the column to start at.
template <typename Draw> void centred(InkSheet &sheet, Draw draw)
{
    InkSheet probe(2 * sheet.width(), sheet.height());
    draw(probe, 0);
    const QRect ink = probe.inkBounds();
    draw(sheet, (sheet.width() - ink.width()) / 2 - ink.left());
}

} // namespace

FormulaPictures::FormulaPictures(const QString &family)
    : m_family(family), m_main(face(16, true)), m_script(face(10, false)), m_large(face(23, true)),
      m_larger(face(29, true)), m_label(face(16, true, QFont::PreferVerticalHinting)),
      m_labelScript(face(11, true, QFont::PreferVerticalHinting))
{}

QFont FormulaPictures::face(int pixelSize, bool antialiased, QFont::HintingPreference hinting) const
{
    QFont font(m_family);
    font.setPixelSize(pixelSize);
    // Everything that could make the output depend on the machine is pinned:
    // no fallback faces, no sub-pixel colours, the same hinting everywhere.
    // Small text stays unsmoothed: at 10 px grey edges only blur the letters.
    font.setStyleStrategy(
        QFont::StyleStrategy((antialiased ? QFont::PreferAntialias : QFont::NoAntialias) |
                             QFont::NoSubpixelAntialias | QFont::NoFontMerging));
    font.setHintingPreference(hinting);
    font.setKerning(false);
    return font;
}

QImage FormulaPictures::finish(const InkSheet &sheet) const
{
    return sheet.onBackground(Background);
}

QRect FormulaPictures::barred(InkSheet &sheet, const QString &text, int left, int baseline,
                              int gap) const
{
    const QRect ink = sheet.text(text, m_main, left, baseline);
    sheet.fillRect(QRect(ink.left(), ink.top() - gap - 1, ink.width(), 1));
    return ink.adjusted(0, -gap - 1, 0, 0);
}

QRect FormulaPictures::sum(InkSheet &sheet, const QFont &sigmaFace, int left, int axis) const
{
    // The lower limit is set piece by piece: at this size "i=1" in one run
    // lets the i touch the equals sign.
    const QString pieces[] = {QStringLiteral("i"), QStringLiteral("="), QStringLiteral("1")};
    int lowerWidth = -2;
    for (const QString &piece : pieces) {
        lowerWidth += InkSheet::measure(piece, m_script).width() + 2;
    }
    const QRect sigma = InkSheet::measure(Sigma, sigmaFace);
    const QRect upper = InkSheet::measure(QStringLiteral("n"), m_script);
    const int width = std::max({sigma.width(), upper.width(), lowerWidth});
    const int centre2 = 2 * left + width; // twice the centre column, to stay exact

    const int sigmaTop = axis - sigma.height() / 2;
    const QRect drawn =
        sheet.text(Sigma, sigmaFace, (centre2 - sigma.width()) / 2, sigmaTop - sigma.top());
    const QRect above = sheet.text(QStringLiteral("n"), m_script, (centre2 - upper.width()) / 2,
                                   drawn.top() - 2 - upper.bottom());
    int x = (centre2 - lowerWidth) / 2;
    int bottom = drawn.bottom();
    for (const QString &piece : pieces) {
        const QRect ink = sheet.text(piece, m_script, x, drawn.bottom() + 10);
        x = ink.right() + 3;
        bottom = std::max(bottom, ink.bottom());
    }
    return QRect(QPoint(left, above.top()), QPoint(left + width - 1, bottom));
}

int FormulaPictures::epsilonSquared(InkSheet &sheet, int left, int baseline,
                                    const QString &subscript) const
{
    const QRect epsilon = sheet.text(Epsilon, m_main, left, baseline);
    const QRect square =
        sheet.text(QStringLiteral("2"), m_script, epsilon.right() + 2, baseline - 7);
    const QRect sub = sheet.text(subscript, m_script, epsilon.right() + 2, baseline + 3);
    return std::max(square.right(), sub.right());
}

void FormulaPictures::radical(InkSheet &sheet, int left, int top, int bottom, int right)
{
    // A short rising hook, a doubled falling stroke, then a thin stroke up to
    // the bar: the usual shape of a radical sign at text size.
    const int depth = std::min(7, (bottom - top) / 3);
    const int hookY = bottom - depth;
    const int valley = left + 3 + depth / 3;
    const int peak = valley + std::max(3, (bottom - top) / 5);
    sheet.line(QPoint(left, hookY + 1), QPoint(left + 1, hookY));
    sheet.line(QPoint(left + 1, hookY), QPoint(valley, bottom));
    sheet.line(QPoint(left + 2, hookY), QPoint(valley + 1, bottom));
    sheet.line(QPoint(valley + 1, bottom), QPoint(peak, top));
    sheet.fillRect(QRect(QPoint(peak, top), QPoint(right, top)));
}

QImage FormulaPictures::dSymbol(bool primed) const
{
    // The D exactly as the labels beside it show theirs, capitals on rows 0
    // to 11; the subscript in the labels' 11 px face just clear of its bowl.
    InkSheet sheet(15, 16);
    const QRect d = sheet.text(QStringLiteral("D"), m_label, 0, 12);
    sheet.text(QStringLiteral("\u0435"), m_labelScript, d.right(), 16);
    if (primed) {
        const QRect prime = InkSheet::measure(Prime, m_label);
        sheet.text(Prime, m_label, d.right() + 2, -prime.top());
    }
    return finish(sheet);
}

QImage FormulaPictures::dPrimeE() const
{
    return dSymbol(true);
}

QImage FormulaPictures::dE() const
{
    return dSymbol(false);
}

QImage FormulaPictures::dBar() const
{
    // The labels' D stands where a 16 px label's capitals stand, under a bar
    // on the picture's top row. It is a column too wide for the picture: its
    // top and bottom bars run flat over its third and fourth columns, so one
    // of those goes, and every stroke keeps the weight of the labels' D.
    InkSheet wide(10, 16);
    const QRect d = wide.text(QStringLiteral("D"), m_label, 0, 16);
    InkSheet sheet = wide.withoutColumn(d.left() + 3);
    sheet.fillRect(QRect(0, 0, 9, 1));
    return finish(sheet);
}

QImage FormulaPictures::meanFormula() const
{
    InkSheet sheet(67, 39);
    constexpr int Baseline = 24; // capitals on rows 12 to 23, as the result label's
    constexpr int Axis = 18;     // the fraction bar, level with the middle of "="
    centred(sheet, [&](InkSheet &s, int x) {
        const QRect dBar = barred(s, QStringLiteral("D"), x, Baseline, 3);
        const QRect equals = s.text(QStringLiteral("="), m_main, dBar.right() + 4, Baseline);
        const QRect sigma = sum(s, m_large, equals.right() + 4, Axis);

        const int numeratorLeft = sigma.right() + 5;
        const QRect d = s.text(QStringLiteral("D"), m_main, numeratorLeft, Axis - 3);
        const QRect i = s.text(QStringLiteral("i"), m_script, d.right() + 2, Axis - 1);
        const int barLeft = numeratorLeft - 1;
        const int barRight = i.right() + 1;
        s.fillRect(QRect(QPoint(barLeft, Axis), QPoint(barRight, Axis)));
        const QRect n = InkSheet::measure(QStringLiteral("n"), m_main);
        s.text(QStringLiteral("n"), m_main, (barLeft + barRight + 1 - n.width()) / 2,
               Axis + 3 - n.top());
    });
    return finish(sheet);
}

QImage FormulaPictures::adjustErrorFormula() const
{
    // The window shows only rows 0 to 25; the descenders end on row 23.
    InkSheet sheet(186, 27);
    constexpr int Baseline = 19;
    centred(sheet, [&](InkSheet &s, int x) {
        const QRect epsilon = s.text(Epsilon, m_main, x, Baseline);
        const QRect sub =
            s.text(QStringLiteral("налаг"), m_script, epsilon.right() + 1, Baseline + 3);
        const QRect equals = s.text(QStringLiteral("="), m_main, sub.right() + 4, Baseline);
        const QRect k = s.text(QStringLiteral("K"), m_main, equals.right() + 6, Baseline);

        const int rootLeft = k.right() + 4;
        const int first = epsilonSquared(s, rootLeft + 12, Baseline, QStringLiteral("виг.ет"));
        const QRect plus = s.text(QStringLiteral("+"), m_main, first + 3, Baseline);
        const int second =
            epsilonSquared(s, plus.right() + 3, Baseline, QStringLiteral("рег.інстр"));
        radical(s, rootLeft, 1, 24, second + 2);
    });
    return finish(sheet);
}

QImage FormulaPictures::stdDevFormula() const
{
    InkSheet sheet(155, 62);
    constexpr int Baseline = 52;      // capitals on rows 40 to 51, as the result label's
    constexpr int Axis = 46;          // the fraction bar, level with the label's "="
    constexpr int NumeratorAxis = 25; // middle of Σ and of the bracket
    centred(sheet, [&](InkSheet &s, int x) {
        const QRect sLetter = s.text(QStringLiteral("S"), m_main, x, Baseline);
        const QRect sub =
            s.text(QStringLiteral("факт"), m_script, sLetter.right() + 1, Baseline + 3);
        const QRect equals = s.text(QStringLiteral("="), m_main, sub.right() + 4, Baseline);

        const int rootLeft = equals.right() + 4;
        const int numeratorLeft = rootLeft + 16;
        const QRect sigma = sum(s, m_larger, numeratorLeft, NumeratorAxis);
        const QRect open =
            s.text(QStringLiteral("("), m_large, sigma.right() + 3, NumeratorAxis + 7);
        const QRect d = s.text(QStringLiteral("D"), m_main, open.right() + 2, NumeratorAxis + 6);
        const QRect i = s.text(QStringLiteral("i"), m_script, d.right() + 2, NumeratorAxis + 8);
        const QRect minus = s.text(Minus, m_main, i.right() + 4, NumeratorAxis + 6);
        const QRect mean = barred(s, QStringLiteral("D"), minus.right() + 4, NumeratorAxis + 6, 2);
        const QRect close =
            s.text(QStringLiteral(")"), m_large, mean.right() + 2, NumeratorAxis + 7);
        const QRect square =
            s.text(QStringLiteral("2"), m_script, close.right() + 1, close.top() + 7);

        const int barLeft = numeratorLeft - 1;
        const int barRight = square.right() + 1;
        s.fillRect(QRect(QPoint(barLeft, Axis), QPoint(barRight, Axis)));
        const QString denominator = QStringLiteral("n ") + Minus + QStringLiteral(" 1");
        const QRect den = InkSheet::measure(denominator, m_main);
        s.text(denominator, m_main, (barLeft + barRight + 1 - den.width()) / 2,
               Axis + 2 - den.top());

        radical(s, rootLeft, 2, 60, barRight + 2);
    });
    return finish(sheet);
}

QImage FormulaPictures::errorFrame() const
{
    // The window lays three edits over this picture from row 6 down, in
    // columns 53-82, 97-131 and 154-188; the picture leaves those places empty
    // and fits the rest around them, so nothing here is centred.
    InkSheet sheet(197, 27);
    constexpr int Baseline = 20; // the baseline of the edits' text, near enough
    const QRect epsilon = sheet.text(Epsilon, m_main, 3, Baseline);
    const QRect sub =
        sheet.text(QStringLiteral("налаг"), m_script, epsilon.right() + 1, Baseline + 3);
    sheet.text(QStringLiteral("="), m_main, sub.right() + 4, Baseline);

    radical(sheet, 84, 1, 24, 196);
    // The squares stand clear of the edits' tops, between bar and edits.
    sheet.text(QStringLiteral("2"), m_script, 134, 11);
    const QRect plus = InkSheet::measure(QStringLiteral("+"), m_main);
    sheet.text(QStringLiteral("+"), m_main, (141 + 154 - plus.width()) / 2, Baseline);
    sheet.text(QStringLiteral("2"), m_script, 191, 11);
    return finish(sheet);
}
