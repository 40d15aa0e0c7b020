#pragma once

#include <memory>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"
#include "qv8/widgets/gdiplus/TrackBarParts.h"

namespace qv8::gdiplus {

// The drawing routines of the track bar: colour blending, stepped
// two-colour gradients, the two-half mirror gradient, rounded-rectangle
// paths, the 3D and dotted focus frames, the thumb shapes and the faces of
// the end buttons. GDI+ objects are made per call and freed before it
// returns.

// Percent of a and the rest of b per channel (100 or more gives a, 0 or less
// gives b), rounded halves to even.
TColor BlendColor(TColor a, TColor b, int percent);

// Opaque ARGB of a colour (system colours resolved).
ARGB ColorToARGB(TColor color);

// Steps bands from a toward b (never reaching b), along x or along y.
void DrawStepGradient(TCanvas& canvas, TColor a, TColor b, bool alongX, const TRect& rect, int steps);
// The four directions; the in-out kinds go a to b and back over two halves.
void DrawGradient(TCanvas& canvas, TColor a, TColor b, TGradientDirection direction, const TRect& rect, int steps);

std::unique_ptr<TGPGraphicsPath> CreateRoundRectPath(int x, int y, int width, int height, int radius);
void DrawRoundRectOutline(TGPGraphics& graphics, int x, int y, int width, int height, int radius, TColor color);

// A two-colour sunken or raised frame (lines leave out their end points).
void DrawFrame3D(TCanvas& canvas, const TRect& rect, bool swap, TColor a, TColor b);
// Every other pixel of the four edges, the end pixels of each edge included.
void DrawFocusFrame(TCanvas& canvas, const TRect& rect, TColor color);

// The colours of one look (plain, hot, pressed or disabled) of a thumb or
// an end button.
struct TPartColors {
    TColor Border = clNone;
    TColor Color = clNone;
    TColor ColorTo = clNone;
    TColor ColorMirror = clNone;
    TColor ColorMirrorTo = clNone;
};

// The lower half in the mirror colours, the upper half in the plain ones,
// then the outlines (shape 0 round, 1 rectangle) in border and inner when
// they are set. Draws on graphics, or on a surface made for the canvas when
// graphics is null.
void DrawMirrorGradient(TGPGraphics* graphics, TCanvas& canvas, const TRect& rect, bool vertical,
                        TGDIPGradient gradientMirror, TGDIPGradient gradient, const TPartColors& colors,
                        TColor border, TColor inner, int shape);

// The thumb without a picture: Shape in the look's colours inside rect.
void DrawThumbShape(TCanvas& canvas, const TTrackBarThumb& thumb, const TRect& rect, bool vertical, TTickMark ticks,
                    const TPartColors& colors);

// The face and glyph of an end button (minus on the minimum button, plus on
// the maximum one).
void DrawButtonFace(TCanvas& canvas, const TTrackBarButtons& buttons, const TRect& rect, bool vertical,
                    bool maximum, const TPartColors& colors);

}  // namespace qv8::gdiplus
