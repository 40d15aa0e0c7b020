#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

#include "qv8/platform/Font.h"
#include "qv8/platform/Graphic.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

// The splash screen's placing of items and its drawing of text with a
// gradient, hatch or picture brush and of pictures with a keyed background.
namespace qv8::gdiplus {

namespace SplashEnums {
Q_NAMESPACE
enum TGpSmoothSplashScreenLocation {
    cpTopLeft, cpTopCenter, cpTopRight, cpCenterLeft, cpCenterCenter, cpCenterRight, cpBottomLeft, cpBottomCenter,
    cpBottomRight, cpCustom
};
Q_ENUM_NS(TGpSmoothSplashScreenLocation)
enum TGpSmoothSplashScreenTextRenderingHint { tAntiAlias, tAntiAliasGridFit, tClearType };
Q_ENUM_NS(TGpSmoothSplashScreenTextRenderingHint)
}  // namespace SplashEnums
using namespace SplashEnums;

// The top-left corner (x, y) of an item of w x h placed in r by location;
// cpCustom keeps the x and y it is given. r's rounded left and top are added
// in every case.
void ItemOffsetForLocation(int& x, int& y, const TGPRectF& r, TGpSmoothSplashScreenLocation location, int h, int w);

struct TGradientTextStyle {
    TGpSmoothSplashScreenTextRenderingHint Rendering = tClearType;
    int Angle = 0;
    TColor EndColor = clNone;
    TColor StartColor = 0;
    std::uint8_t EndOpacity = 255;
    std::uint8_t StartOpacity = 255;
    HatchStyle Hatch = HatchStyleHorizontal;
    // The texture of gtTexture; none or empty draws nothing.
    const TGraphic* Picture = nullptr;
    TGpGradientType GradientType = gtSolid;
};

// Measures text in font (the GDI+ font of its face, "Arial" when the face is
// unknown, in points, bold, italic and underline) and, unless measureOnly,
// draws it at (x, y) with the brush style describes. An end colour of clNone
// makes every gradient a solid brush (textures and gtNone excepted);
// gtRadial, gtPath and gtNone draw nothing. width and height get the
// measured size (0 x 0 for an empty text or no graphics).
void DrawGradientText(TGPGraphics* graphics, const QString& text, int x, int y, int& width, int& height,
                      const TGradientTextStyle& style, bool measureOnly, const TFont& font);

// Draws picture at (x, y) at its own size: a PNG with its own transparency,
// anything else with the colour of its bottom-left pixel keyed out. An empty
// or undecodable picture draws nothing.
void DrawKeyedPicture(TGPGraphics& graphics, int x, int y, const TGraphic& picture);

}  // namespace qv8::gdiplus
