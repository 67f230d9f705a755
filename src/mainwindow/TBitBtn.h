#pragma once

#include <QIcon>
#include <QPushButton>

// A push button with a picture and a kind, like the bitmap buttons of the
// program: the OK kind brings the check-mark glyph and the default-button role.
class TBitBtn : public QPushButton
{
    Q_OBJECT
public:
    enum class Kind
    {
        Custom,
        OK,
    };

    explicit TBitBtn(QWidget *parent = nullptr);

    Kind ButtonKind() const { return m_kind; }
    // OK sets the glyph (with its grey form for the disabled button) and makes
    // the button the window's default one. Custom changes nothing else: the
    // glyph and the default role stay until someone takes them away.
    void SetKind(Kind kind);

private:
    Kind m_kind = Kind::Custom;
    QIcon m_okGlyph; // decoded at the first OK and kept: every calculation shows it again
};
