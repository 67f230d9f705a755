/*
 * Gives a push button its OK look and default role.
 */
#include "mainwindow/TBitBtn.h"

TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent) {}

void TBitBtn::SetKind(Kind kind)
{
    m_kind = kind;
    if (kind != Kind::OK)
        return;
    // Filled only while empty, since addFile adds to an icon and repeated calls would pile up
    // entries.
    if (m_okGlyph.isNull()) {
        m_okGlyph.addFile(QStringLiteral(":/assets/main/glyph_ok.png"), QSize(), QIcon::Normal);
        m_okGlyph.addFile(QStringLiteral(":/assets/main/glyph_ok_disabled.png"), QSize(),
                          QIcon::Disabled);
    }
    setIconSize(QSize(18, 18));
    setIcon(m_okGlyph);
    setDefault(true);
}
