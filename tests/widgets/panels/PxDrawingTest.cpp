/*
 * Checks the drawing helpers that the panel controls share: the 3D frame, bitmap tiling, button
 * text and the placing of an image next to a text. The drawing tests paint on a small
 * TCanvasPicture and compare it with letter rows, with computed pixels or with a second picture
 * built from plain DrawText calls. The layout tests draw nothing; they compare the rectangles from
 * CalcImageTextLayout with numbers worked out by hand or from the measured text size.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "PxTestPicture.h"
#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PxDrawing.h"

namespace qv8 {
namespace {

// The rectangle is both input and result: it shrinks by the width on each side, from 0..10 to
// 2..8. Each ring gives its top right and bottom left corners to the second colour, which is why
// row 1 ends in "BB" and row 8 starts with "TB".
TEST(PxDrawFrame3D, TwoRingsLeaveTheInnerRectangleAndGiveTheCornersToTheBottomColour) {
    TCanvasPicture picture(10, 10, clWhite);
    TRect rect = Rect(0, 0, 10, 10);
    DrawFrame3D(picture.Canvas(), rect, clRed, 2, clBlue);
    EXPECT_EQ(rect, Rect(2, 2, 8, 8));
    const std::vector<std::string> expected{
        "TTTTTTTTTB", "TTTTTTTTBB", "TT......BB", "TT......BB", "TT......BB",
        "TT......BB", "TT......BB", "TT......BB", "TBBBBBBBBB", "BBBBBBBBBB",
    };
    EXPECT_EQ(picture.Rows({{clRed, 'T'}, {clBlue, 'B'}, {clWhite, '.'}}), expected);
}

// A negative width must not enlarge the rectangle. The picture is compared with an untouched one
// of the same size.
TEST(PxDrawFrame3D, NoWidthDrawsNothingAndKeepsTheRectangle) {
    for (const int width : {0, -3}) {
        TCanvasPicture picture(6, 6, clWhite);
        TRect rect = Rect(1, 1, 5, 5);
        DrawFrame3D(picture.Canvas(), rect, clRed, width, clBlue);
        EXPECT_EQ(rect, Rect(1, 1, 5, 5));
        EXPECT_EQ(picture.Image(), TCanvasPicture(6, 6, clWhite).Image());
    }
}

// Right and bottom are exclusive, so the frame covers columns 2 to 6 and rows 1 to 4.
TEST(PxDrawFrame3D, AFrameInsideAnOffsetRectangleStaysInsideIt) {
    TCanvasPicture picture(8, 6, clWhite);
    TRect rect = Rect(2, 1, 7, 5);
    DrawFrame3D(picture.Canvas(), rect, clRed, 1, clBlue);
    EXPECT_EQ(rect, Rect(3, 2, 6, 4));
    const std::vector<std::string> expected{
        "........", "..TTTTB.", "..T...B.", "..T...B.", "..BBBBB.", "........",
    };
    EXPECT_EQ(picture.Rows({{clRed, 'T'}, {clBlue, 'B'}, {clWhite, '.'}}), expected);
}

TEST(PxTileBitmap, WholeTilesCoverTheRectangleAndReachPastItsFarEdges) {
    TBitmap tile(3, 2);
    // Six different colours, so a tile shifted by a single pixel in either direction shows up as a
    // mismatch.
    const TColor colors[2][3] = {{clRed, clLime, clBlue}, {clYellow, clAqua, clFuchsia}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) tile.Canvas().SetPixel(x, y, colors[y][x]);
    TCanvasPicture picture(12, 9, clWhite);
    TileBitmap(picture.Canvas(), Rect(1, 1, 8, 6), tile);
    // Tiles start at x 1, 4, 7 and y 1, 3, 5: they cover columns 1..9 and
    // rows 1..6.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool covered = x >= 1 && x <= 9 && y >= 1 && y <= 6;
            // The pattern starts at the rectangle's corner (1, 1), not at the canvas origin. Pixel
            // (9, 6) is therefore column 8 % 3 = 2 and row 5 % 2 = 1 of the tile, which is
            // clFuchsia.
            const TColor want = covered ? colors[(y - 1) % 2][(x - 1) % 3] : clWhite;
            EXPECT_EQ(picture.Pixel(x, y), want) << x << "," << y;
        }
}

// A tile without size gives no step to move on by, so a loop over the rectangle would never end.
// The call has to return with the picture untouched.
TEST(PxTileBitmap, AnEmptyBitmapDrawsNothingAndReturns) {
    TCanvasPicture picture(4, 4, clWhite);
    const TBitmap empty;
    TileBitmap(picture.Canvas(), Rect(0, 0, 4, 4), empty);
    EXPECT_EQ(picture.Image(), TCanvasPicture(4, 4, clWhite).Image());
}

TEST(PxDrawButtonText, EnabledCentresOneLineAndDisabledEngravesAtTheTopLeft) {
    // The line break tells the two formats apart: DT_SINGLELINE keeps the text on one line, while
    // the disabled format 0 breaks it into two.
    const QString text = QStringLiteral("Mono\nStereo");
    constexpr TRect rect = Rect(5, 3, 95, 37);
    // One DrawText call of the expected picture: its shift to the right and down, its format flags
    // and its colour.
    struct Pass {
        int Offset;
        unsigned Format;
        TColor Color;
    };
    // The order of the disabled passes counts. The highlight goes first, shifted by one pixel, and
    // the shadow colour is drawn over it; the other way round the highlight would cover the darker
    // text.
    const struct {
        bool enabled;
        std::vector<Pass> passes;
    } cases[] = {
        {true, {{0, DT_SINGLELINE | DT_CENTER | DT_VCENTER, clBlack}}},
        {false, {{1, 0, clBtnHighlight}, {0, 0, clBtnShadow}}},
    };
    for (const auto& c : cases) {
        TCanvasPicture drawn(100, 40, clGray);
        drawn.Canvas().Brush().SetStyle(TBrushStyle::bsSolid);  // must be cleared
        DrawButtonText(drawn.Canvas(), text, rect, c.enabled);

        TCanvasPicture expected(100, 40, clGray);
        expected.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        for (const Pass& pass : c.passes) {
            expected.Canvas().Font().SetColor(pass.Color);
            // DrawText takes its rectangle by reference and may change it, so each pass works on
            // its own shifted copy.
            TRect place = rect.Offset(pass.Offset, pass.Offset);
            DrawText(expected.Canvas(), text, place, pass.Format);
        }
        EXPECT_EQ(drawn.Image(), expected.Image()) << c.enabled;
        // Two blank pictures would also be equal, so this makes sure that something was drawn.
        EXPECT_NE(drawn.Image(), TCanvasPicture(100, 40, clGray).Image());
    }
}

// ---- CalcImageTextLayout ----

class PxCalcImageTextLayout : public testing::Test {
protected:
    // One pixel is enough, because the canvas serves for measuring text and not for a picture.
    PxCalcImageTextLayout() : FPicture(1, 1, clWhite) {}

    // The text's size as DT_CALCRECT measures it in the canvas's font.
    QSize Measured(const QString& text) {
        // With DT_CALCRECT the call draws nothing and writes the needed size back into bounds. The
        // width of 1000 is ample room for the short texts used here.
        TRect bounds = Rect(0, 0, 1000, 0);
        DrawText(FPicture.Canvas(), text, bounds, DT_CALCRECT);
        return {bounds.Width(), bounds.Height()};
    }
    TPxImageTextPlacement Layout(const TRect& client, QSize image, int spacing, int margin, int layout,
                                 const QString& text) {
        return CalcImageTextLayout(FPicture.Canvas(), client, image, spacing, margin, layout, text);
    }

    TCanvasPicture FPicture;
};

TEST_F(PxCalcImageTextLayout, WithoutTextTheImageIsCentredAndSpacingDropped) {
    // The empty text shrinks to a point that touches the image, without the given spacing: in the
    // first row 44 + 12 = 56, not 61. In the fourth the image is at the bottom, so its top is 120
    // - 6 - 12 = 102 and the point sits on that edge.
    const struct {
        TRect client;
        QSize image;
        int spacing, margin, layout;
        QPoint imagePos;
        TRect textBounds;
    } cases[] = {
        // Centred across and along: (100 - 12 + 1) div 2 = 44, (30 - 12 + 1) div 2 = 9.
        {Rect(0, 0, 100, 30), {12, 12}, 5, -1, 1, {44, 9}, Rect(56, 15, 56, 15)},
        // Image right with margin 3; the empty text sits against it.
        {Rect(0, 0, 100, 30), {12, 12}, 5, 3, 2, {85, 9}, Rect(85, 15, 85, 15)},
        // Vertical, offset client: both moved by its top-left corner.
        {Rect(10, 20, 60, 120), {12, 12}, -1, -1, 3, {29, 64}, Rect(35, 76, 35, 76)},
        {Rect(10, 20, 60, 120), {12, 12}, 4, 6, 4, {29, 102}, Rect(35, 102, 35, 102)},
        // A client smaller than the image: div goes toward zero, (5 - 13 + 1) div 2 = -3.
        {Rect(0, 0, 5, 30), {13, 13}, 2, -1, 1, {-3, 9}, Rect(10, 15, 10, 15)},
    };
    for (const auto& c : cases) {
        const TPxImageTextPlacement placed = Layout(c.client, c.image, c.spacing, c.margin, c.layout, QString());
        EXPECT_EQ(placed.ImagePos, c.imagePos) << c.layout << " margin " << c.margin;
        EXPECT_EQ(placed.TextBounds, c.textBounds) << c.layout << " margin " << c.margin;
    }
}

TEST_F(PxCalcImageTextLayout, EvenSpreadGivesMarginAndSpacingAThirdOfTheFreeRoomEach) {
    const QString text = QStringLiteral("Show all");
    const QSize size = Measured(text);
    // The free room is 48, so margin and spacing are 16 each.
    const int clientWidth = 12 + size.width() + 48;
    const TPxImageTextPlacement placed = Layout(Rect(0, 0, clientWidth, 25), {12, 12}, -1, -1, 1, text);
    // Down the other axis the image is centred: (25 - 12 + 1) div 2 = 7. The text starts after
    // margin, image and spacing, 16 + 12 + 16 = 44, and the last 16 pixels stay free on its right.
    EXPECT_EQ(placed.ImagePos, QPoint(16, 7));
    const int textTop = (25 - size.height() + 1) / 2;
    EXPECT_EQ(placed.TextBounds, Rect(44, textTop, 44 + size.width(), textTop + size.height()));
}

TEST_F(PxCalcImageTextLayout, TextPlacesBesideTheImageOnEachSide) {
    const QString text = QStringLiteral("Stereo");
    const QSize size = Measured(text);
    const TRect client = Rect(4, 2, 124, 62);  // 120 x 60
    // Across the layout's axis the text is centred on its own, and the client's top left corner
    // (4, 2) is added afterwards.
    const int acrossY = 2 + (60 - size.height() + 1) / 2;
    const int acrossX = 4 + (120 - size.width() + 1) / 2;

    // Image left, margin 3, spacing 5.
    TPxImageTextPlacement placed = Layout(client, {12, 10}, 5, 3, 1, text);
    // The margin gives 4 + 3 = 7 and centring the 10 pixel high image gives (60 - 10 + 1) div 2 =
    // 25.
    EXPECT_EQ(placed.ImagePos, QPoint(7, 2 + 25));
    EXPECT_EQ(placed.TextBounds.Left, 7 + 12 + 5);
    EXPECT_EQ(placed.TextBounds.Top, acrossY);
    EXPECT_EQ(placed.TextBounds.Width(), size.width());

    // Image right, centred pair.
    const int margin = (120 - (12 + 5 + size.width()) + 1) / 2;
    placed = Layout(client, {12, 10}, 5, -1, 2, text);
    // With the image on the right the margin is counted from the right edge, and the text ends one
    // spacing before the image.
    EXPECT_EQ(placed.ImagePos.x(), 4 + 120 - margin - 12);
    EXPECT_EQ(placed.TextBounds.Right, placed.ImagePos.x() - 5);

    // Image below with margin 2 and the text centred in the room above it.
    const int spacing = (60 - (2 + 10) - size.height()) / 2;
    // The margin is fixed and the spacing is left open, so the room above the image that the text
    // does not need is halved, one half on each side of the text.
    placed = Layout(client, {12, 10}, -1, 2, 4, text);
    EXPECT_EQ(placed.ImagePos, QPoint(4 + 54, 2 + 60 - 2 - 10));
    EXPECT_EQ(placed.TextBounds.Bottom, placed.ImagePos.y() - spacing);
    EXPECT_EQ(placed.TextBounds.Left, acrossX);
}

// Both start at the margin of 4. A spacing of 7 in front of the text would leave a gap next to an
// image that is not there.
TEST_F(PxCalcImageTextLayout, AnImageWithoutWidthTakesNoSpacing) {
    const TPxImageTextPlacement placed = Layout(Rect(0, 0, 100, 30), {0, 0}, 7, 4, 1, QStringLiteral("A"));
    EXPECT_EQ(placed.ImagePos.x(), 4);
    EXPECT_EQ(placed.TextBounds.Left, 4);
}

}  // namespace
}  // namespace qv8
