#pragma once

#include <QImage>

class QLabel;
class QPixmap;
class QWidget;

// Shows `picture` in `label` at one logical pixel per picture pixel. Above a
// device pixel ratio of 1 the toolkit smooths a picture it scales up, which
// blurs the thin lines and small glyphs of the drawings; scaled here by whole
// pixels they stay sharp. At a ratio of 1 the picture is shown as it is.
// The label keeps the picture and scales it anew whenever it is to paint at
// another ratio (its window shown on, or moved to, a screen of another scale).
void SetSharpPixmap(QLabel *label, const QPixmap &picture);
// The same for every label below `root` that already shows a picture.
void SharpenPixmaps(QWidget *root);

// `picture` at `ratio` device pixels per picture pixel, every device pixel one
// picture pixel's colour. At a whole ratio each picture pixel becomes a square
// block. Between two whole ratios (125 %, 150 %) the picture's rows and
// columns are each shown once or twice; the ones shown twice are taken where
// the picture is plainest, so that a thin stroke keeps one width instead of
// turning double here and there, and none lies more than one device pixel
// from where an even scaling would put it. The picture keeps its format.
QImage SharpScaled(const QImage &picture, qreal ratio);
