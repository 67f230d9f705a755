#pragma once

#include <QImage>
#include <QPixmap>

// The diagram's fixed pictures, decoded once at their first use and shared by
// the diagram window and RenderDiagram: the same pixmaps, so what the window
// shows and what is rendered cannot drift apart. Needs a QGuiApplication;
// freed when it ends.
struct DiagramPictures
{
    QImage Sketch; // the clean sketch, 1200 × 650, black and white (1 bit per pixel)
    QPixmap Img_D_nm;
    QPixmap Img_D_nb;
    QPixmap Img_D_nalag;
    QPixmap Img_D_pEtalona;
    QPixmap Img_D_Etalona;
    QPixmap Img_T;
    QPixmap Img_T_e;
    QPixmap Img_riz_zovn;  // the colour of its bottom-left pixel is see-through
    QPixmap Img_riz_vnutr; // the same
    QPixmap Legend;        // Image2

    static const DiagramPictures &Get();
};
