#pragma once

class QLabel;
class QPixmap;
class QWidget;

// Shows `picture` in `label` at one logical pixel per picture pixel. Above a
// device pixel ratio of 1 the toolkit smooths a picture it scales up, which
// blurs the thin lines and small glyphs of the drawings; scaled here by whole
// pixels they stay sharp. At a ratio of 1 the picture is shown as it is.
void SetSharpPixmap(QLabel *label, const QPixmap &picture);
// The same for every label below `root` that already shows a picture.
void SharpenPixmaps(QWidget *root);
