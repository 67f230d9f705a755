#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The labels of the diagram: a capital D or T, 12 pixels high, with small
// Cyrillic subscripts, turned 90° counter-clockwise so that they read from
// the bottom up beside the vertical leader lines.
struct LabelPicture
{
    QString fileName;
    QImage image;
};

QList<LabelPicture> drawLabels();
