#pragma once

#include <QString>

#include <vector>

#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

class TCanvas;

// Format flags of DrawText, with their classic values.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;  // single lines only
constexpr unsigned DT_BOTTOM = 0x8;   // single lines only
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
// Accepted and without effect: the text is passed by value, and the reading
// order of right-to-left characters comes from the characters themselves.
constexpr unsigned DT_MODIFYSTRING = 0x10000;
constexpr unsigned DT_RTLREADING = 0x20000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;

// A piece of a line between tabs, and where it starts.
struct TTextRun {
    QString Text;
    int X = 0;
};

// One line as DrawText places it.
struct TTextLine {
    QString Text;  // what is shown: prefixes resolved, ellipsis applied
    std::vector<TTextRun> Runs;
    int X = 0;      // left of the line
    int Y = 0;      // top of its cell
    int Width = 0;  // with tabs expanded
    TRect Underline;  // under the hot-key character; empty when there is none
};

struct TTextLayout {
    std::vector<TTextLine> Lines;
    int LineHeight = 0;
    // What DrawText returns: the text height, or for a vertically placed
    // single line the distance from the rectangle's top to the text's bottom.
    int Height = 0;
    // The rectangle DT_CALCRECT answers: the given left and top, the widest
    // line's width and the height of all lines.
    TRect Bounds;
};

// Lays out text in rect as DrawText does, without drawing:
// - lines end at CR, LF or CR LF (a final line break adds no empty line),
//   except with DT_SINGLELINE, which drops those characters;
// - DT_WORDBREAK breaks lines at the last blank that keeps them inside the
//   rectangle's width, swallowing the blanks at the break; a word wider than
//   the rectangle stays whole (and widens the calculated rectangle);
// - "&" underlines the next character and "&&" shows one "&" (not with
//   DT_NOPREFIX); the first hot key is underlined one pixel below the
//   baseline; a final "&" is shown as it is;
// - DT_EXPANDTABS sets tab stops every 8 average character widths from the
//   line's start; without it a tab shows as a blank;
// - DT_END_ELLIPSIS (and DT_WORD_ELLIPSIS) cuts a line wider than the
//   rectangle and ends it with "..."; DT_PATH_ELLIPSIS cuts the part before
//   the last "\" or "/" instead, keeping the file name;
// - DT_VCENTER and DT_BOTTOM place a single line in the rectangle's height;
//   DT_CALCRECT measures at the top.
TTextLayout LayoutText(const TFont& font, const QString& text, const TRect& rect, unsigned flags);

// The classic DrawText on the canvas, in its font, colour and text
// background (see TCanvas), clipped to rect unless DT_NOCLIP. DT_CALCRECT
// draws nothing and sets rect to the layout's Bounds. Returns the layout's
// Height; an empty text is one line high (and its calculated rectangle has
// no width, and no height unless DT_SINGLELINE).
// With a rotated font each line is drawn from its unrotated place, turned
// about its own top-left corner.
int DrawText(TCanvas& canvas, const QString& text, TRect& rect, unsigned flags);

}  // namespace qv8
