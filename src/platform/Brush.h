#pragma once

#include "qv8/platform/Color.h"

namespace qv8 {

enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// The canvas's brush: what shapes are filled with. A solid brush also makes
// text and the gaps of styled lines opaque in its colour; any other style
// leaves them transparent.
class TBrush {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value) { FStyle = value; }
    bool operator==(const TBrush&) const = default;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
};

}  // namespace qv8
