#pragma once

#include <QFont>

#include <cmath>

#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"

namespace qv8 {

// The canvas font that draws like a widget's Qt font, in the given colour.
inline TFont FontFromQt(const QFont& qtFont, TColor color) {
    TFont font;
    font.SetName(qtFont.family());
    if (qtFont.pixelSize() > 0)
        font.SetHeight(-qtFont.pixelSize());
    else
        font.SetSize(static_cast<int>(std::lround(qtFont.pointSizeF())));
    TFontStyles style;
    if (qtFont.bold()) style = style | TFontStyle::fsBold;
    if (qtFont.italic()) style = style | TFontStyle::fsItalic;
    if (qtFont.underline()) style = style | TFontStyle::fsUnderline;
    if (qtFont.strikeOut()) style = style | TFontStyle::fsStrikeOut;
    font.SetStyle(style);
    font.SetColor(color);
    return font;
}

}  // namespace qv8
