#pragma once

#include <QImage>

// The glyph of an OK button: a green check mark on a transparent 18 × 18
// square, and its greyed, embossed form for the disabled button.
class OkGlyph
{
public:
    static constexpr int Size = 18;

    static QImage enabled();
    static QImage disabled();
};
