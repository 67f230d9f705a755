#include "mainwindow/FormulaLayout.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace {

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
        if (end - i >= 2 && run-- == 0)
            return {i, end};
        i = end;
    }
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
    const int textLeft =
        captionRect.left() + (captionRect.width() - metrics.horizontalAdvance(box->title())) / 2;
    return RunAt(metrics, textLeft, box->title(), run);
}

int LabelTextEnd(const QLabel *label, const QString &text)
{
    return label->x() + label->fontMetrics().horizontalAdvance(text);
}

int FitIntoRun(int left, int width, SpaceRun gap)
{
    if (left >= gap.Left && left + width <= gap.Right)
        return left;
    return std::max(gap.Left, std::min(left, gap.Right - width));
}

int FollowAfter(int left, int spacing, int anchorEnd)
{
    return std::max(left, anchorEnd + spacing);
}

FormulaLayout::FormulaLayout(const QWidget *root)
{
    for (const QWidget *widget : root->findChildren<QWidget *>())
        m_designed.insert(widget, widget->geometry());
}

void FormulaLayout::PutInRun(QWidget *piece, const QWidget *formula, int run) const
{
    SpaceRun gap;
    if (const auto *box = qobject_cast<const QGroupBox *>(formula))
        gap = CaptionSpaceRun(box, run);
    else if (const auto *label = qobject_cast<const QLabel *>(formula))
        gap = LabelSpaceRun(label, label->text(), run);
    piece->move(FitIntoRun(piece->x(), piece->width(), gap), piece->y());
}

void FormulaLayout::PutAfter(QWidget *piece, const QWidget *anchor) const
{
    piece->move(FollowAfter(piece->x(), DesignedSpacing(piece, anchor), EndOf(anchor)), piece->y());
}

int FormulaLayout::LeftAfter(const QWidget *piece, const QWidget *anchor, int anchorEnd,
                             int designedLeft) const
{
    return FollowAfter(designedLeft, DesignedSpacing(piece, anchor), anchorEnd);
}

int FormulaLayout::EndOf(const QWidget *anchor)
{
    if (const auto *label = qobject_cast<const QLabel *>(anchor); label && !label->text().isEmpty())
        return LabelTextEnd(label, label->text());
    return anchor->x() + anchor->width();
}

int FormulaLayout::DesignedSpacing(const QWidget *piece, const QWidget *anchor) const
{
    const QRect pieceRect = m_designed.value(piece);
    const QRect anchorRect = m_designed.value(anchor);
    return std::max(0, pieceRect.left() - (anchorRect.left() + anchorRect.width()));
}
