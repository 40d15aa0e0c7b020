/*
 * Sizes and paints an off-screen page: Clear fills the SourceRect that Resize last set, so placing
 * comes before painting.
 */
#include "controls/PaintPage.h"

namespace qv8 {

void TPaintPage::Resize(int left, int top, int right, int bottom) {
    Bitmap.SetSize(right - left, bottom - top);
    SourceRect = Rect(0, 0, right - left, bottom - top);
    DestRect = Rect(left, top, right, bottom);
}

void TPaintPage::Clear(TColor colour) {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(colour);
    // Leaving only after the brush is set lets a page without pixels still take the colour.
    if (Empty()) return;
    canvas.FillRect(SourceRect);
}

void TPaintPage::AssignFont(const TFont& font) { Canvas().Font() = font; }

}  // namespace qv8
