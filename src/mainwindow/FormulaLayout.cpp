/*
 * Places the pieces of a formula by font metrics and sizes labels when their text changes. A run
 * of spaces or the end of a text's ink is measured first, then FitIntoRun or FollowAfter turns it
 * into a left edge, and the piece moves only sideways. KeepDesignedBoxes stores designed texts and
 * widths as dynamic properties, which SetCaption reads back, so it has to run before the first
 * caption change and on the window that holds the labels.
 */
#include "mainwindow/FormulaLayout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

const char *const kDesignedText = "vorniskDesignedText";
const char *const kDesignedWidth = "vorniskDesignedWidth";
const char *const kDesignedWidths = "vorniskDesignedWidths";

// The font size is part of the key because one text can need different widths in two sizes.
QString WidthKey(const QLabel *label, const QString &text)
{
    return QString::number(label->font().pixelSize()) + u'|' + text;
}

// Character range [first, last) of run `run` of two or more spaces; empty when there is none.
std::pair<qsizetype, qsizetype> FindRun(const QString &text, int run)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != u' ') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text.at(end) == u' ')
            ++end;
        // Only runs of two or more count down `run`; single spaces are passed over. In "A  = B
        // C" run 0 is [1, 3) and run 1 is [6, 9).
        if (end - i >= 2 && run-- == 0)
            return {i, end};
        i = end;
    }
    // With no such run, RunAt yields a gap of zero width at the left edge of the text.
    return {0, 0};
}

SpaceRun RunAt(const QFontMetrics &metrics, int textLeft, const QString &text, int run)
{
    const auto [first, last] = FindRun(text, run);
    return {textLeft + metrics.horizontalAdvance(text.left(first)),
            textLeft + metrics.horizontalAdvance(text.left(last))};
}

} // namespace

SpaceRun LabelSpaceRun(const QLabel *label, const QString &text, int run)
{
    return RunAt(label->fontMetrics(), label->x(), text, run);
}

SpaceRun CaptionSpaceRun(const QGroupBox *box, int run)
{
    // QGroupBox keeps its own initStyleOption protected, so the option is filled by hand with what
    // the style needs to place the caption.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QRect captionRect =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The style centres the caption in its rectangle, which is a space wider than the caption.
    const QFontMetrics metrics = box->fontMetrics();
    // A rectangle at 10, 105 wide, around a title 100 wide puts the text at 10 + 5 / 2 = 12.
    const int textLeft =
        captionRect.left() + (captionRect.width() - metrics.horizontalAdvance(box->title())) / 2;
    return RunAt(metrics, textLeft, box->title(), run);
}

int LabelInkEnd(const QLabel *label, const QString &text)
{
    // QRectF::right() is x + width, so rounding up gives the first free column: ink ending at 57.2
    // in a label at 100 gives 158.
    const QRectF ink = QFontMetricsF(label->font()).tightBoundingRect(text);
    return label->x() + static_cast<int>(std::ceil(ink.right()));
}

int FitIntoRun(int left, int width, SpaceRun gap)
{
    if (left >= gap.Left && left + width <= gap.Right)
        return left;
    // For the gap [40, 60) and a width of 12, left 55 becomes 48 and left 30 becomes 40. A piece
    // wider than the gap starts at gap.Left and sticks out on the right.
    return std::max(gap.Left, std::min(left, gap.Right - width));
}

int FollowAfter(int left, int inkEnd)
{
    return std::max(left, inkEnd);
}

// The piece must be a child of the group box, or a sibling of the label, because the gap is in
// those coordinates.
void PutInRun(QWidget *piece, const QWidget *formula, int run)
{
    SpaceRun gap;
    if (const auto *box = qobject_cast<const QGroupBox *>(formula))
        gap = CaptionSpaceRun(box, run);
    else if (const auto *label = qobject_cast<const QLabel *>(formula))
        gap = LabelSpaceRun(label, label->text(), run);
    piece->move(FitIntoRun(piece->x(), piece->width(), gap), piece->y());
}

void PutAfter(QWidget *piece, const QWidget *anchor)
{
    piece->move(FollowAfter(piece->x(), InkEndOf(anchor)), piece->y());
}

int InkEndOf(const QWidget *anchor)
{
    if (const auto *label = qobject_cast<const QLabel *>(anchor); label && !label->text().isEmpty())
        return LabelInkEnd(label, label->text());
    return anchor->x() + anchor->width();
}

void KeepDesignedBoxes(QWidget *root)
{
    // Two passes, so that every designed width is recorded before SetCaption resizes the first
    // label.
    QVariantMap widths; // designed width of each text, by font size and text
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        label->setProperty(kDesignedText, label->text());
        label->setProperty(kDesignedWidth, label->width());
        widths.insert(WidthKey(label, label->text()), label->width());
    }
    root->setProperty(kDesignedWidths, widths);
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            SetCaption(label, label->text());
    }
}

void SetCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    const QVariant designedText = label->property(kDesignedText);
    // Labels that had no text in KeepDesignedBoxes carry no designed size and simply fit their
    // text.
    if (!designedText.isValid()) {
        label->adjustSize();
        return;
    }
    // A text that the layout gives somewhere takes the width it has there.
    const QVariant known =
        label->window()->property(kDesignedWidths).toMap().value(WidthKey(label, text));
    const QFontMetricsF metrics(label->font());
    const qreal growth =
        metrics.horizontalAdvance(text) - metrics.horizontalAdvance(designedText.toString());
    // A designed box of 40 whose text grows from 36 to 50 becomes 54, keeping its spare 4 pixels.
    const int designed =
        known.isValid() ? known.toInt() : label->property(kDesignedWidth).toInt() + qRound(growth);
    // One line: the height stays the designed one. No ink is ever cut.
    const int width =
        std::max(designed, static_cast<int>(std::ceil(metrics.tightBoundingRect(text).right())));
    label->resize(width, label->height());
}
