#include "mainwindow/TBitBtn.h"

#include <QIcon>

TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent) {}

void TBitBtn::SetKind(Kind kind)
{
    m_kind = kind;
    if (kind != Kind::OK)
        return;
    QIcon glyph;
    glyph.addFile(QStringLiteral(":/assets/main/glyph_ok.png"), QSize(), QIcon::Normal);
    glyph.addFile(QStringLiteral(":/assets/main/glyph_ok_disabled.png"), QSize(), QIcon::Disabled);
    setIconSize(QSize(18, 18));
    setIcon(glyph);
    setDefault(true);
}
