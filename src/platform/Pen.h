#pragma once

#include "qv8/platform/Color.h"

namespace qv8 {

// psAlternate is the cosmetic pen of focus frames: every other pixel along
// the line, whatever the line's direction.
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psAlternate };

// How the pen (and the brush of shapes) combines with the pixels beneath:
// P is the pen colour, D the destination.
enum class TPenMode {
    pmBlack,        // 0
    pmWhite,        // 1
    pmNop,          // D
    pmNot,          // NOT D
    pmCopy,         // P
    pmNotCopy,      // NOT P
    pmMergePenNot,  // P OR NOT D
    pmMaskPenNot,   // P AND NOT D
    pmMergeNotPen,  // NOT P OR D
    pmMaskNotPen,   // NOT P AND D
    pmMerge,        // P OR D
    pmNotMerge,     // NOT (P OR D)
    pmMask,         // P AND D
    pmNotMask,      // NOT (P AND D)
    pmXor,          // P XOR D
    pmNotXor,       // NOT (P XOR D)
};

// The canvas's pen: what outlines and lines are drawn with. Widths 0 and 1
// both mean the thinnest line, one pixel.
class TPen {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value < 0 ? 0 : value; }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value) { FStyle = value; }
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode value) { FMode = value; }
    bool operator==(const TPen&) const = default;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = TPenStyle::psSolid;
    TPenMode FMode = TPenMode::pmCopy;
};

}  // namespace qv8
