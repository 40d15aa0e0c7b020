#pragma once

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

// One off-screen page of a curve view: a bitmap with its canvas, where the
// page lies on the view (DestRect) and the page's own rectangle
// (SourceRect). The view draws into pages and copies each to the screen in
// one block. (The GDI+ layer of this project needs no start-up, so a page
// has none.)
class TPaintPage {
public:
    TBitmap Bitmap;
    TRect DestRect;
    TRect SourceRect;

    TCanvas& Canvas() { return Bitmap.Canvas(); }
    int Width() const { return Bitmap.Width(); }
    int Height() const { return Bitmap.Height(); }
    // A page that has not been placed, or was placed with no area.
    bool Empty() const { return Bitmap.Empty(); }

    // A bitmap of (right - left) x (bottom - top) placed at (left, top).
    void Resize(int left, int top, int right, int bottom);
    // Fills the page (when it has pixels) with colour through a solid brush, which stays set, so
    // that text written later gets the page colour as background.
    void Clear(TColor colour);
    // The page's canvas takes every attribute of font.
    void AssignFont(const TFont& font);
};

}  // namespace qv8
