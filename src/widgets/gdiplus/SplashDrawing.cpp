/*
 * Places items inside a rectangle and draws the splash screen's texts and pictures through GDI+
 * style objects. DrawGradientText measures first and builds its brush from the measured size, so
 * the gradient spans the text itself; TextBrush answers null where nothing is to be painted.
 * DrawKeyedPicture works on its own and decodes the picture afresh at each call.
 */
#include "qv8/widgets/gdiplus/SplashDrawing.h"

#include <memory>

#include "qv8/platform/Rounding.h"

namespace qv8::gdiplus {

namespace {

// Halving that truncates toward zero.
int Half(int value) { return value / 2; }

void SetRendering(TGPGraphics& graphics, TGpSmoothSplashScreenTextRenderingHint rendering) {
    switch (rendering) {
    case tAntiAlias: graphics.SetTextRenderingHint(TextRenderingHintAntiAlias); break;
    case tAntiAliasGridFit: graphics.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit); break;
    case tClearType: graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit); break;
    }
}

std::unique_ptr<TGPBrush> TextBrush(const TGradientTextStyle& style, float x, float y, float w, float h) {
    const ARGB start = ArgbFromColor(style.StartOpacity, style.StartColor);
    const ARGB end = ArgbFromColor(style.EndOpacity, style.EndColor);
    TGpGradientType type = style.GradientType;
    // Without an end colour there is nothing to blend towards, so the start colour is used alone.
    // This also covers gtHatch, gtRadial and gtPath: a gtRadial style is painted solid when
    // EndColor is clNone and not at all otherwise.
    if (style.EndColor == clNone && type != gtTexture && type != gtNone) type = gtSolid;
    switch (type) {
    case gtSolid: return std::make_unique<TGPSolidBrush>(start);
    case gtVertical: return std::make_unique<TGPLinearGradientBrush>(TGPPointF{x, y}, TGPPointF{x, y + h}, start, end);
    case gtHorizontal: return std::make_unique<TGPLinearGradientBrush>(TGPPointF{x, y}, TGPPointF{x + w, y}, start, end);
    case gtForwardDiagonal:
        return std::make_unique<TGPLinearGradientBrush>(TGPPointF{x, y}, TGPPointF{x + w, y + h}, start, end);
    case gtBackwardDiagonal:
        // Both the direction and the colours are swapped, so the start colour lies at the top
        // right and the end colour at the bottom left.
        return std::make_unique<TGPLinearGradientBrush>(TGPPointF{x, y + h}, TGPPointF{x + w, y}, end, start);
    case gtAngle: {
        // The box is 10 larger each way, matching the rectangle in which DrawGradientText draws
        // the string.
        auto brush = std::make_unique<TGPLinearGradientBrush>(
            TGPRectF{x, y, static_cast<float>(Round(w + 10)), h + 10}, start, end, static_cast<float>(style.Angle), true);
        brush->SetGammaCorrection(true);
        return brush;
    }
    case gtHatch: return std::make_unique<TGPHatchBrush>(style.Hatch, start, end);
    case gtTexture: {
        if (style.Picture == nullptr || style.Picture->Empty()) return nullptr;
        const TGPImage image(style.Picture->SaveToBytes());
        if (image.Image().isNull()) return nullptr;
        return std::make_unique<TGPTextureBrush>(&image, WrapModeTile);
    }
    case gtRadial:
    case gtPath:
    case gtNone: return nullptr;
    }
    return nullptr;
}

}  // namespace

// Note that h comes before w in the parameters. For r at (10, 20) sized 300 x 200 and an item 100
// wide and 50 high, cpBottomRight gives (200, 150) and then (210, 170) once r's corner is added.
void ItemOffsetForLocation(int& x, int& y, const TGPRectF& r, TGpSmoothSplashScreenLocation location, int h, int w) {
    const int width = Round(r.Width);
    const int height = Round(r.Height);
    // Negative when the item is wider than r, which lets it stick out on both sides: a width of
    // 100 and w of 105 give -2.
    const int centreX = Half(width - w);
    const int centreY = Half(height - h);
    switch (location) {
    case cpTopLeft: x = 0; y = 0; break;
    case cpTopCenter: x = centreX; y = 0; break;
    case cpTopRight: x = width - w; y = 0; break;
    case cpCenterLeft: x = 0; y = centreY; break;
    case cpCenterCenter: x = centreX; y = centreY; break;
    case cpCenterRight: x = width - w; y = centreY; break;
    case cpBottomLeft: x = 0; y = height - h; break;
    case cpBottomCenter: x = centreX; y = height - h; break;
    case cpBottomRight: x = width - w; y = height - h; break;
    case cpCustom: break;
    }
    x += Round(r.X);
    y += Round(r.Y);
}

void DrawGradientText(TGPGraphics* graphics, const QString& text, int x, int y, int& width, int& height,
                      const TGradientTextStyle& style, bool measureOnly, const TFont& font) {
    // Cleared before the early return, so callers never read sizes left from an earlier text.
    width = 0;
    height = 0;
    if (text.isEmpty() || graphics == nullptr) return;
    const std::unique_ptr<TGPFont> gpFont = TGPGraphics::MakeFont(font);
    // Set before measuring, so that the size is taken with the same hint as the drawing. The hint
    // stays on graphics afterwards.
    SetRendering(*graphics, style.Rendering);
    TGPStringFormat format;
    format.SetAlignment(StringAlignmentNear);
    TGPRectF box;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The text is laid out in a fixed box of 1500 x 500, so the reported size does not depend on
    // the room really available.
    graphics->MeasureString(text, -1, gpFont.get(), TGPRectF{fx, fy, 1500, 500}, &format, box);
    width = Round(box.Width);
    height = Round(box.Height);
    if (measureOnly) return;
    const std::unique_ptr<TGPBrush> brush =
        TextBrush(style, fx, fy, static_cast<float>(width), static_cast<float>(height));
    // Nothing is painted, but width and height already hold the measured size.
    if (brush == nullptr) return;
    // The extra 10 leaves slack beyond the rounded size, so a fraction lost in rounding does not
    // push the last word onto a new line.
    graphics->DrawString(text, -1, gpFont.get(),
                         TGPRectF{fx, fy, static_cast<float>(Round(width + 10.0)), static_cast<float>(height + 10)},
                         &format, brush.get());
}

void DrawKeyedPicture(TGPGraphics& graphics, int x, int y, const TGraphic& picture) {
    if (picture.Empty()) return;
    TGPBitmap image(picture.SaveToBytes());
    if (image.Image().isNull()) return;
    const float width = static_cast<float>(image.GetWidth());
    const float height = static_cast<float>(image.GetHeight());
    if (image.GetFormat() == ifPNG) {
        graphics.DrawImage(&image, static_cast<float>(x), static_cast<float>(y), width, height);
        return;
    }
    ARGB key = 0;
    // Rows count from the top, so the bottom-left pixel of a 32 x 32 picture is (0, 31).
    image.GetPixel(0, static_cast<int>(image.GetHeight()) - 1, key);
    TGPImageAttributes attributes;
    // Equal low and high bounds key out that one colour, wherever it occurs in the picture and not
    // just at its border.
    attributes.SetColorKey(key, key);
    graphics.DrawImage(&image, TGPRectF{static_cast<float>(x), static_cast<float>(y), width, height}, 0, 0, width,
                       height, UnitPixel, &attributes);
}

}  // namespace qv8::gdiplus
