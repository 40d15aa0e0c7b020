/*
 * Draws frame styles, single frame sides, tinted frames, nested frame layers and the drop-down
 * arrow into small pictures and checks the pixels left behind. For the frame functions it also
 * checks the rectangle they return, which is the area left inside the frame. The style and side
 * tests go through Shoot, which turns a picture into rows of letters, while the tinted and layer
 * tests set up their own pictures and colours. A canvas is closed before its picture is read.
 * Rectangles exclude their right and bottom edge, so Rect(0, 0, 6, 6) covers pixels 0 to 5.
 */
#include <gtest/gtest.h>

#include <QMetaEnum>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qv8/widgets/panels/PbCommon.h"
#include "widgets/panels/PbTestPicture.h"

namespace qv8 {
namespace {

// Differs from the colours the tests draw with, so a pixel no drawing reached stays recognisable.
// It appears as '.' in the letter rows.
constexpr TColor kBackground = RGB(0, 128, 0);

using Rows = std::vector<std::string>;

// A 6 x 6 (or given) picture with the classic frame colours named:
// W highlight, S shadow, D dark shadow, L light, K text (black).
struct TFrameShot {
    Rows Picture;
    // The rectangle the drawing function returned, kept beside the picture so that one shot can
    // check both.
    TRect Inner;
};

// Names the colours, lets draw paint over the background and reads the picture back as letters.
// The default size of 6 x 6 holds two one-pixel rings with a 2 x 2 middle, just enough to see that
// a two-ring frame leaves its inside alone.
TFrameShot Shoot(const std::function<TRect(TCanvas&)>& draw, int width = 6, int height = 6) {
    TLetterPicture picture(width, height, kBackground);
    picture.Name(clBtnHighlight, 'W');
    picture.Name(clBtnShadow, 'S');
    picture.Name(cl3DDkShadow, 'D');
    picture.Name(cl3DLight, 'L');
    picture.Name(clBtnText, 'K');
    TRect inner;
    {
        // The inner block ends the canvas before Rows() reads the picture, so the drawing is
        // finished by then.
        TCanvas canvas(picture.Image());
        inner = draw(canvas);
    }
    return {picture.Rows(), inner};
}

struct TFrameStyleCase {
    TFrameStyle Style;
    Rows Picture;
    TRect Inner;
};

class PbFrameStyle : public testing::TestWithParam<TFrameStyleCase> {};

// Runs once for each row of the table below. The frame fills the whole picture, so a line drawn
// too far in shows up as a changed letter.
TEST_P(PbFrameStyle, DrawsItsLinesAndReturnsTheAreaInside) {
    const TFrameStyleCase& expected = GetParam();
    const TFrameShot shot =
        Shoot([&](TCanvas& canvas) { return DrawFrameStyle(canvas, Rect(0, 0, 6, 6), expected.Style); });
    EXPECT_EQ(shot.Picture, expected.Picture);
    EXPECT_EQ(shot.Inner, expected.Inner);
}

using enum TFrameStyleEx;

// In the two-colour rings the bottom and right colour takes both shared corners. In fsGroove the
// outer ring has S at the top and left and W at the bottom and right: row 0 is "SSSSSW", and row 5
// is W throughout. The inner ring swaps the two colours, which gives "SWWWSW" in row 1. Two rings
// leave Rect(2, 2, 4, 4), and the one-ring styles leave Rect(1, 1, 5, 5).
INSTANTIATE_TEST_SUITE_P(
    EveryStyle, PbFrameStyle,
    testing::Values(
        TFrameStyleCase{fsNone, {"......", "......", "......", "......", "......", "......"}, Rect(0, 0, 6, 6)},
        TFrameStyleCase{fsFlat, {"DDDDDD", "D....D", "D....D", "D....D", "D....D", "DDDDDD"}, Rect(1, 1, 5, 5)},
        TFrameStyleCase{fsGroove, {"SSSSSW", "SWWWSW", "SW..SW", "SW..SW", "SSSSSW", "WWWWWW"}, Rect(2, 2, 4, 4)},
        TFrameStyleCase{fsBump, {"WWWWWS", "WSSSWS", "WS..WS", "WS..WS", "WWWWWS", "SSSSSS"}, Rect(2, 2, 4, 4)},
        TFrameStyleCase{fsLowered, {"SSSSSW", "SDDDLW", "SD..LW", "SD..LW", "SLLLLW", "WWWWWW"}, Rect(2, 2, 4, 4)},
        TFrameStyleCase{fsButtonDown, {"KKKKKK", "KSSSSK", "KS..SK", "KS..SK", "KSSSSK", "KKKKKK"}, Rect(2, 2, 4, 4)},
        TFrameStyleCase{fsRaised, {"LLLLLD", "LWWWSD", "LW..SD", "LW..SD", "LSSSSD", "DDDDDD"}, Rect(2, 2, 4, 4)},
        TFrameStyleCase{fsButtonUp, {"WWWWWD", "WLLLSD", "WL..SD", "WL..SD", "WSSSSD", "DDDDDD"}, Rect(2, 2, 4, 4)},
        TFrameStyleCase{fsStatus, {"SSSSSW", "S....W", "S....W", "S....W", "S....W", "WWWWWW"}, Rect(1, 1, 5, 5)},
        TFrameStyleCase{fsPopup, {"WWWWWS", "W....S", "W....S", "W....S", "W....S", "SSSSSS"}, Rect(1, 1, 5, 5)},
        TFrameStyleCase{fsFlatBold, {"SSSSSS", "SSSSSS", "SS..SS", "SS..SS", "SSSSSS", "SSSSSS"}, Rect(2, 2, 4, 4)},
        // Outside the colour table: the rounded outline in the flat colour.
        TFrameStyleCase{fsFlatRounded, {"..DD..", ".D..D.", "D....D", "D....D", ".D..D.", "..DD.."},
                        Rect(2, 2, 4, 4)}),
    [](const testing::TestParamInfo<TFrameStyleCase>& styleCase) {
        // The enum key becomes the test's name, so a failure shows the style in words. A style
        // must have a key in TFrameStyleEx, because valueToKey returns null for an unknown value
        // and std::string cannot be built from null.
        return std::string(QMetaEnum::fromType<TFrameStyleEx>().valueToKey(static_cast<int>(styleCase.param.Style)));
    });

// In a full groove, row 0 ends in W and row 1 begins with S, where the side lines meet the top.
// With no sides there, both lines must run the full width in one colour. Only the top of the
// rectangle moves, from 0 to 2.
TEST(PbFrameSides, AnEtchedTopAloneIsPatchedAtBothEndsAndMovesOnlyTheTop) {
    const TFrameShot shot = Shoot([](TCanvas& canvas) {
        return DrawFrameStyleSides(canvas, Rect(0, 0, 6, 6), fsGroove, TSide::sdTop);
    });
    EXPECT_EQ(shot.Picture, (Rows{"SSSSSS", "WWWWWW", "......", "......", "......", "......"}));
    EXPECT_EQ(shot.Inner, Rect(0, 2, 6, 6));
}

// The left lines run up to row 0 because there is no top to meet, and row 4 keeps S in its last
// pixel, where a full groove has the W of the right side. The result moves in by 2 at the left and
// bottom only.
TEST(PbFrameSides, AnEtchedLeftAndBottomPatchesTheOpenEnds) {
    const TFrameShot shot = Shoot([](TCanvas& canvas) {
        return DrawFrameStyleSides(canvas, Rect(0, 0, 6, 6), fsGroove, TSide::sdLeft | TSide::sdBottom);
    });
    EXPECT_EQ(shot.Picture, (Rows{"SW....", "SW....", "SW....", "SW....", "SSSSSS", "WWWWWW"}));
    EXPECT_EQ(shot.Inner, Rect(2, 0, 6, 4));
}

// clNone stands for the top and left colour here, so those pixels keep the background. The
// rectangle still shrinks by one pixel on each of the four sides, from 4 x 3 to 2 x 1, as if the
// lines were there.
TEST(PbFrameSides, SideLinesSkipANoneColourButStillMoveIn) {
    const TFrameShot shot = Shoot([](TCanvas& canvas) {
        return DrawSideLines(canvas, Rect(0, 0, 4, 3), clNone, clBtnShadow, TSides::All());
    }, 4, 3);
    EXPECT_EQ(shot.Picture, (Rows{"...S", "...S", "SSSS"}));
    EXPECT_EQ(shot.Inner, Rect(1, 1, 3, 2));
}

// A count of 0 must leave both the picture and the rectangle as they were.
TEST(PbFrameSides, BevelRingsDrawCountRingsAtPenWidthOne) {
    const TFrameShot none = Shoot([](TCanvas& canvas) {
        return DrawBevelRings(canvas, Rect(0, 0, 6, 6), clBtnShadow, clBtnShadow, 0, TSides::All());
    });
    EXPECT_EQ(none.Picture, (Rows(6, "......")));
    EXPECT_EQ(none.Inner, Rect(0, 0, 6, 6));

    const TFrameShot three = Shoot([](TCanvas& canvas) {
        // The name "three" refers to this pen width, not to the rings, of which there are two. A
        // wide pen left over from earlier drawing must not thicken them: each ring is still one
        // pixel, so the result is 2 pixels in.
        canvas.Pen().SetWidth(3);
        return DrawBevelRings(canvas, Rect(0, 0, 6, 6), clBtnHighlight, clBtnShadow, 2, TSides::All());
    });
    EXPECT_EQ(three.Picture, (Rows{"WWWWWS", "WWWWSS", "WW..SS", "WW..SS", "WSSSSS", "SSSSSS"}));
    EXPECT_EQ(three.Inner, Rect(2, 2, 4, 4));
}

// The corner between left and top loses three pixels and is joined by the single one at (1, 1).
// The line is one pixel wide, yet the rectangle moves in by 2 on the drawn sides, to clear that
// diagonal pixel. The right and bottom stay at 6.
TEST(PbFrameSides, RoundedSidesCutTheCornersAndReturnTwoPixelsIn) {
    const TFrameShot partial = Shoot([](TCanvas& canvas) {
        return DrawRoundedSides(canvas, Rect(0, 0, 6, 6), clBtnShadow, TSide::sdLeft | TSide::sdTop);
    });
    EXPECT_EQ(partial.Picture, (Rows{"..SSSS", ".S....", "S.....", "S.....", "S.....", "S....."}));
    EXPECT_EQ(partial.Inner, Rect(2, 2, 6, 6));
}

TEST(PbFrameSides, OutlineAndDottedRectangle) {
    const TFrameShot outline = Shoot(
        [](TCanvas& canvas) { return DrawRectOutline(canvas, Rect(1, 0, 5, 3), clBtnShadow); }, 6, 3);
    EXPECT_EQ(outline.Picture, (Rows{".SSSS.", ".S..S.", ".SSSS."}));
    EXPECT_EQ(outline.Inner, Rect(2, 1, 4, 2));

    // The dots lie on every second pixel: columns 1, 3 and 5 at the top and bottom, rows 1 and 3
    // at the sides. At the right edge the corner dots therefore touch the side dots, which the
    // left edge does not show.
    const TFrameShot dotted = Shoot([](TCanvas& canvas) { return DrawDottedRect(canvas, Rect(0, 0, 6, 5)); }, 6, 5);
    EXPECT_EQ(dotted.Picture, (Rows{".K.K.K", "K....K", "......", "K....K", ".K.K.K"}));
    EXPECT_EQ(dotted.Inner, Rect(1, 1, 5, 4));
}

TEST(PbFrameTinted, ColoursComeFromTheFaceColour) {
    const TColor face = RGB(100, 140, 200);
    const TColor dark50 = DarkerColor(face, 50);
    const TColor dark100 = DarkerColor(face, 100);
    const TColor light50 = LighterColor(face, 50);
    const TColor light100 = LighterColor(face, 100);
    struct TCase {
        // The four pixels lie on the diagonal of a 6 x 6 picture: (0, 0) and (5, 5) belong to the
        // outer ring, (1, 1) and (4, 4) to the inner one. The fields go top-left outer, top-left
        // inner, bottom-right outer, bottom-right inner.
        TFrameStyleEx Style;
        TColor Corner00, Corner11, Corner55, Corner44;
        int Inset;
    };
    // The one-ring fsStatus leaves the inner pair at the background colour. The inner highlight of
    // fsButtonUp is lightened by 40, where the other softer shades use 50.
    const TCase cases[] = {
        {fsLowered, dark50, dark100, light100, light50, 2},
        {fsRaised, light50, light100, dark100, dark50, 2},
        {fsButtonDown, dark100, dark50, dark100, dark50, 2},
        {fsButtonUp, light100, LighterColor(face, 40), dark100, dark50, 2},
        {fsStatus, dark50, kBackground, light100, kBackground, 1},
        {fsFlatBold, dark50, dark50, dark50, dark50, 2},
        {fsFlatRounded, light100, dark50, dark50, light100, 2},  // etched like fsBump
    };
    for (const TCase& c : cases) {
        TLetterPicture picture(6, 6, kBackground);
        TRect inner;
        {
            TCanvas canvas(picture.Image());
            inner = DrawTintedFrameStyle(canvas, Rect(0, 0, 6, 6), face, c.Style);
        }
        // One test covers several styles, so a failure needs the style's number to tell which row
        // it came from.
        SCOPED_TRACE(static_cast<int>(c.Style));
        EXPECT_EQ(PixelAt(picture.Image(), 0, 0), c.Corner00);
        EXPECT_EQ(PixelAt(picture.Image(), 1, 1), c.Corner11);
        EXPECT_EQ(PixelAt(picture.Image(), 5, 5), c.Corner55);
        EXPECT_EQ(PixelAt(picture.Image(), 4, 4), c.Corner44);
        // Inflating by a negative amount shrinks: an inset of 2 turns Rect(0, 0, 6, 6) into
        // Rect(2, 2, 4, 4).
        EXPECT_EQ(inner, Rect(0, 0, 6, 6).Inflated(-c.Inset, -c.Inset));
    }
}

// The diagonal from the top-left corner inward, one colour per layer.
std::vector<TColor> Diagonal(const QImage& image, int count) {
    std::vector<TColor> colours;
    for (int i = 0; i < count; ++i) colours.push_back(PixelAt(image, i, i));
    return colours;
}

// Going inward, the flat outer line takes 1 pixel, the band 2 and the lowered frame 2, so the free
// area starts at 5. On a 12 x 12 picture that leaves Rect(5, 5, 7, 7), and the sixth diagonal
// pixel is still background.
TEST(PbFrameLayers, OuterFrameBorderBandAndInnerFrameNestInside) {
    TFrameLayers layers;
    layers.BorderOuter = fsFlat;
    layers.BorderWidth = 2;
    layers.BorderColor = clRed;
    layers.BorderInner = fsLowered;
    layers.FlatColor = RGB(120, 120, 120);
    // A negative adjustment darkens the flat colour: -20 must give the same colour as DarkerColor
    // with 20.
    layers.FlatColorAdjustment = -20;
    TLetterPicture picture(12, 12, kBackground);
    TRect inner;
    {
        TCanvas canvas(picture.Image());
        inner = DrawFrameLayers(canvas, Rect(0, 0, 12, 12), layers);
    }
    const TColor flat = DarkerColor(RGB(120, 120, 120), 20);
    EXPECT_EQ(Diagonal(picture.Image(), 6), (std::vector<TColor>{flat, clRed, clRed, ColorToRGB(clBtnShadow),
                                                                  ColorToRGB(cl3DDkShadow), kBackground}));
    EXPECT_EQ(inner, Rect(5, 5, 7, 7));
}

// Each of the two frames is 2 rings thick, so the area starts at 4. The popup frame has the
// highlight at its top left and the status frame has the shadow there, so the colours along the
// diagonal swap after two pixels.
TEST(PbFrameLayers, PopupAndStatusTakeBevelWidthRingsOfTheirOwnColours) {
    TFrameLayers layers;
    layers.BorderOuter = fsPopup;
    layers.BorderInner = fsStatus;
    layers.BevelWidth = 2;
    layers.BorderHighlight = clYellow;
    layers.BorderShadow = clBlue;
    TLetterPicture picture(12, 12, kBackground);
    TRect inner;
    {
        TCanvas canvas(picture.Image());
        inner = DrawFrameLayers(canvas, Rect(0, 0, 12, 12), layers);
    }
    EXPECT_EQ(Diagonal(picture.Image(), 5), (std::vector<TColor>{clYellow, clYellow, clBlue, clBlue, kBackground}));
    EXPECT_EQ(PixelAt(picture.Image(), 11, 11), clBlue);
    // Pixel (8, 8) is the first one past the free area, in the innermost ring of the status frame.
    // It shows the highlight at the bottom right.
    EXPECT_EQ(PixelAt(picture.Image(), 8, 8), clYellow);
    EXPECT_EQ(inner, Rect(4, 4, 8, 8));
}

TEST(PbFrameLayers, RoundedOuterFrameFillsTheCutCorners) {
    TFrameLayers layers;
    layers.BorderOuter = fsFlatRounded;
    layers.FlatColor = clNavy;
    layers.ParentColor = clYellow;
    layers.Color = clRed;
    layers.BorderColor = clBlue;

    // Changes only the two settings that differ between the runs; the colours set above stay in
    // force. Each call gets a fresh picture, so nothing is left over from the run before.
    const auto draw = [&](bool transparent, int borderWidth) {
        layers.Transparent = transparent;
        layers.BorderWidth = borderWidth;
        auto picture = std::make_unique<TLetterPicture>(8, 8, kBackground);
        picture->Name(clNavy, 'F');
        picture->Name(clYellow, 'P');
        picture->Name(clRed, 'C');
        picture->Name(clBlue, 'B');
        TRect inner;
        {
            TCanvas canvas(picture->Image());
            inner = DrawFrameLayers(canvas, Rect(0, 0, 8, 8), layers);
        }
        return std::pair(picture->Rows(), inner);
    };

    // The three pixels cut from each corner take ParentColor, and the ring between the outline and
    // the returned area takes Color. The middle is left for the caller, so it stays background.
    const auto opaque = draw(false, 0);
    EXPECT_EQ(opaque.first, (Rows{"PPFFFFPP", "PFCCCCFP", "FC....CF", "FC....CF", "FC....CF", "FC....CF",
                                  "PFCCCCFP", "PPFFFFPP"}));
    EXPECT_EQ(opaque.second, Rect(2, 2, 6, 6));

    // When transparent, the cut corners keep the background. The band then fills the ring inside
    // the outline with BorderColor instead of Color and goes 1 pixel deeper, so the area shrinks
    // from Rect(2, 2, 6, 6) to Rect(3, 3, 5, 5).
    const auto transparentWithBand = draw(true, 1);
    EXPECT_EQ(transparentWithBand.first, (Rows{"..FFFF..", ".FBBBBF.", "FBBBBBBF", "FBB..BBF", "FBB..BBF",
                                               "FBBBBBBF", ".FBBBBF.", "..FFFF.."}));
    EXPECT_EQ(transparentWithBand.second, Rect(3, 3, 5, 5));
}

TEST(PbCommonDropDownArrow, IsDrawnFlatFromVistaOnAndRestoresTheCanvas) {
    // Draws the arrow on a white image and checks that the brush colour and pen style are back to
    // what they were, since the caller goes on using the same canvas.
    const auto draw = [](std::uint8_t style) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(image);
        canvas.Brush().SetColor(clWhite);
        DrawDropDownArrow(canvas, Rect(0, 0, 16, 16), style, true);
        EXPECT_EQ(canvas.Brush().Color(), clWhite);
        EXPECT_EQ(canvas.Pen().Style(), TPenStyle::psSolid);
        // The canvas would otherwise still be attached to the image when it is returned, as it
        // lives until the end of the lambda.
        canvas.Release();
        return image;
    };
    const QImage flat = draw(2);
    EXPECT_EQ(draw(1), flat);  // the running system is later than Vista
    EXPECT_EQ(draw(0), flat);
    // The triangle points down from the row above the centre.
    EXPECT_EQ(PixelAt(flat, 8, 3), clWhite);
    EXPECT_EQ(PixelAt(flat, 8, 6), clBlack);
    EXPECT_EQ(PixelAt(flat, 2, 6), clWhite);
}

}  // namespace
}  // namespace qv8
