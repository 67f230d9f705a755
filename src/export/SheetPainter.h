#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

struct SheetColumn
{
    QString Header; // marked (calc/MarkedText.h)
    double Width;   // device pixels; 0 takes what the others leave
    Qt::Alignment Align = Qt::AlignLeft;
};

// What the setup sheet is painted with: millimetres of paper, fonts of the
// windows' face, one-line texts that are set smaller rather than cut, texts
// that wrap, marked texts with subscripts, superscripts and bars, tables.
class SheetPainter
{
public:
    SheetPainter(QPainter &painter, const QString &face);

    QPainter &Painter() { return m_painter; }
    double Mm(double mm) const { return mm * m_dpi / 25.4; }
    QFont Font(double points, bool bold = false) const;

    // A text of the user's, on one line, vertically centred in the box; set
    // smaller when it is wider than the box.
    void Text(const QRectF &box, const QString &text, const QFont &font,
              Qt::Alignment align = Qt::AlignLeft);
    // A marked text of the program's in the same way.
    void Marked(const QRectF &box, const QString &marked, const QFont &font,
                Qt::Alignment align = Qt::AlignLeft);
    double MarkedWidth(const QString &marked, const QFont &font) const;

    // The lines a text takes: the first `firstWidth` wide, the others `width`,
    // broken between words, and inside a word only where one does not fit.
    QStringList Wrap(const QString &text, const QFont &font, double firstWidth, double width) const;

    // A ruled table with a grey header row; every cell is marked. Returns its bottom edge.
    double Table(double left, double top, double width, std::vector<SheetColumn> columns,
                 const std::vector<QStringList> &rows, double rowHeight);

private:
    QPainter &m_painter;
    QString m_face;
    int m_dpi;
};
