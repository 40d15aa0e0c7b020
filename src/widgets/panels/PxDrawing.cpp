/*
 * Paints bevel frames, tiled bitmaps and button captions on a canvas, and works out where an image
 * and a caption go beside each other. The routines keep no state between calls, but the drawing
 * ones can leave the canvas's pen, brush style or font colour changed. DrawFrame3D also shrinks
 * the caller's rectangle, so frames can be nested by calling it again with the same one.
 * CalcImageTextLayout measures and computes but draws nothing.
 */
#include "qv8/widgets/panels/PxDrawing.h"

#include <array>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/Text.h"

namespace qv8 {

void DrawFrame3D(TCanvas& canvas, TRect& rect, TColor topColor, int width, TColor bottomColor) {
    canvas.Pen().SetWidth(1);
    // Lowered so that the lines fall on the last pixels inside rect, and raised again at the end.
    // For 0, 0, 10, 10 and a width of 1 the ring runs from 0 to 9 and rect comes back as 1, 1, 9,
    // 9.
    --rect.Right;
    --rect.Bottom;
    for (; width > 0; --width) {
        canvas.Pen().SetColor(topColor);
        const std::array<QPoint, 3> topLeft{
            QPoint(rect.Left, rect.Bottom), QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Top)};
        canvas.Polyline(topLeft);
        canvas.Pen().SetColor(bottomColor);
        // Drawn second, so the top-right and bottom-left corner pixels end up in bottomColor.
        const std::array<QPoint, 3> bottomRight{
            QPoint(rect.Right, rect.Top), QPoint(rect.Right, rect.Bottom), QPoint(rect.Left - 1, rect.Bottom)};
        canvas.Polyline(bottomRight);
        rect = rect.Inflated(-1, -1);
    }
    ++rect.Right;
    ++rect.Bottom;
}

void TileBitmap(TCanvas& canvas, const TRect& rect, const TBitmap& bitmap) {
    // An empty bitmap would never advance the tiling.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
    for (int x = rect.Left; x < rect.Right; x += bitmap.Width())
        for (int y = rect.Top; y < rect.Bottom; y += bitmap.Height()) canvas.Draw(x, y, bitmap);
}

void DrawButtonText(TCanvas& canvas, const QString& text, const TRect& rect, bool enabled) {
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    if (enabled) {
        TRect place = rect;
        DrawText(canvas, text, place, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        return;
    }
    // The highlight goes first so that the shadow copy covers it where the two overlap.
    TRect highlight = rect.Offset(1, 1);
    canvas.Font().SetColor(clBtnHighlight);
    DrawText(canvas, text, highlight, 0);
    TRect shadow = rect;
    canvas.Font().SetColor(clBtnShadow);
    DrawText(canvas, text, shadow, 0);
}

namespace {

// A point's coordinate along one axis.
int& Along(QPoint& point, bool xAxis) { return xAxis ? point.rx() : point.ry(); }
int Along(QSize size, bool xAxis) { return xAxis ? size.width() : size.height(); }

}  // namespace

TPxImageTextPlacement CalcImageTextLayout(const TCanvas& canvas, const TRect& client, QSize imageSize, int spacing,
                                          int margin, int layout, const QString& text) {
    const QSize clientSize(client.Width(), client.Height());
    TRect textBounds;
    if (!text.isEmpty())
        textBounds = LayoutText(canvas.Font(), text, Rect(0, 0, clientSize.width(), 0), DT_CALCRECT).Bounds;
    const QSize textSize(textBounds.Width(), textBounds.Height());

    const bool layoutOnX = layout == 1 || layout == 2;
    const bool crossOnX = !layoutOnX;
    QPoint imagePos;
    QPoint textPos;
    Along(imagePos, crossOnX) = Div(Along(clientSize, crossOnX) - Along(imageSize, crossOnX) + 1, 2);
    Along(textPos, crossOnX) = Div(Along(clientSize, crossOnX) - Along(textSize, crossOnX) + 1, 2);

    // With only one item there is nothing to keep apart. This also replaces a spacing of -1, so a
    // margin of -1 then centres that item instead of dividing the room by three.
    if (textSize.width() == 0 || imageSize.width() == 0) spacing = 0;
    const int room = Along(clientSize, layoutOnX);
    const int image = Along(imageSize, layoutOnX);
    const int textLength = Along(textSize, layoutOnX);
    // For a room of 100, an image of 20 and a text of 50: both at -1 give 30 / 3 = 10 each; a
    // spacing of 4 gives a margin of 27 / 2 = 13; a margin of 5 with a spacing of -1 gives a
    // spacing of 25 / 2 = 12.
    if (margin == -1) {
        if (spacing == -1) {
            margin = Div(room - (image + textLength), 3);
            spacing = margin;
        } else {
            margin = Div(room - (image + spacing + textLength) + 1, 2);
        }
    } else if (spacing == -1) {
        spacing = Div(room - (margin + image) - textLength, 2);
    }

    switch (layout) {
        case 1:
            imagePos.setX(margin);
            textPos.setX(imagePos.x() + imageSize.width() + spacing);
            break;
        case 2:
            imagePos.setX(clientSize.width() - margin - imageSize.width());
            textPos.setX(imagePos.x() - spacing - textSize.width());
            break;
        case 3:
            imagePos.setY(margin);
            textPos.setY(imagePos.y() + imageSize.height() + spacing);
            break;
        case 4:
            imagePos.setY(clientSize.height() - margin - imageSize.height());
            textPos.setY(imagePos.y() - spacing - textSize.height());
            break;
        default: break;
    }

    const QPoint origin(client.Left, client.Top);
    imagePos += origin;
    textBounds = textBounds.Offset(textPos.x() + origin.x(), textPos.y() + origin.y());
    return {textBounds, imagePos};
}

}  // namespace qv8
