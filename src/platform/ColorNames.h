#pragma once

#include <QString>

#include <optional>

#include "qv8/platform/Color.h"

namespace qv8 {

// Colour names both ways: the standard colours ("clBlack" .. "clWhite",
// "clMoneyGreen" ..), the system colours ("clBtnFace" ..) and the markers
// "clNone" and "clDefault". Names compare without regard to case.

// The name of a colour that has one.
std::optional<QString> ColorToIdent(TColor color);
// The colour a name stands for.
std::optional<TColor> IdentToColor(const QString& name);
// The name, or else "$" and eight hexadecimal digits ("$00FF8000").
QString ColorToString(TColor color);
// A name, "$" with hexadecimal digits, or a decimal (possibly negative)
// number taken as a 32-bit pattern; none for anything else.
std::optional<TColor> StringToColor(const QString& text);

}  // namespace qv8
