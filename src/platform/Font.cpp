#include "platform/Font.h"

#include "platform/Rounding.h"

namespace qv8 {

int TFont::Size() const { return -MulDiv(FHeight, 72, kPixelsPerInch); }

void TFont::SetSize(int points) { FHeight = -MulDiv(points, kPixelsPerInch, 72); }

}  // namespace qv8
