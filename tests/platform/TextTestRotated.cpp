/*
 * Checks where text lands when the font's orientation turns it, by comparing painted pixel bounds
 * with a cell computed by hand. Angles are in tenths of a degree and run counter-clockwise, so 900
 * reads upwards. TextWidth and TextHeight keep giving the size of the unturned text, which is why
 * the expected rectangles swap them at quarter turns. The orientation has to be set before the
 * text is drawn.
 */
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Text.h"

namespace qv8 {
namespace {

using test::TextPicture;

const QString kText = QStringLiteral("Rotated");

// The cell of kText drawn opaque at (100, 100), anchored by its top-left
// corner: where the rotation by the escapement puts it.
struct RotationCase {
    int escapement;
    // A function instead of a rectangle, because width and height are known only once a canvas has
    // measured the text. Lambdas without captures convert to this pointer type.
    QRect (*cell)(int width, int height);
};

// With w = 50 and h = 16, an angle of 900 gives QRect(100, 50, 16, 50): the cell ends just above
// the anchor's row and extends 16 columns to the right.
const RotationCase kRotations[] = {
    {0, [](int w, int h) { return QRect(100, 100, w, h); }},
    {900, [](int w, int h) { return QRect(100, 100 - w, h, w); }},      // reads upwards, cell to the right
    {1800, [](int w, int h) { return QRect(100 - w, 100 - h, w, h); }},  // upside down, to the upper left
    {2700, [](int w, int h) { return QRect(100 - h, 100, h, w); }},      // reads downwards, cell to the left
    {-900, [](int w, int h) { return QRect(100 - h, 100, h, w); }},      // the same as 270 degrees
};

TEST(RotatedTextTest, OpaqueCellTurnsAboutItsTopLeftCorner) {
    for (const RotationCase& c : kRotations) {
        TextPicture picture(200, 200);
        TCanvas& canvas = picture.Canvas();
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clRed);
        canvas.Font().SetOrientation(c.escapement);
        canvas.TextOut(100, 100, kText);
        const QRect expected = c.cell(canvas.TextWidth(kText), canvas.TextHeight(kText));
        // Equal bounds for all ink and for red alone mean that the background reaches all four
        // edges and no glyph pixel sticks out of it.
        EXPECT_EQ(picture.InkBounds(), expected) << c.escapement;
        EXPECT_EQ(picture.BoundsOf(clRed), expected) << c.escapement;
    }
}

TEST(RotatedTextTest, TransparentGlyphsStayInsideTheTurnedCell) {
    for (const RotationCase& c : kRotations) {
        TextPicture picture(200, 200);
        TCanvas& canvas = picture.Canvas();
        // The brush is left as it is, so the ink is that of the glyphs and not of a filled cell.
        canvas.Font().SetOrientation(c.escapement);
        canvas.TextOut(100, 100, kText);
        const QRect cell = c.cell(canvas.TextWidth(kText), canvas.TextHeight(kText));
        const QRect ink = picture.InkBounds();
        ASSERT_FALSE(ink.isEmpty()) << c.escapement;
        EXPECT_TRUE(cell.contains(ink)) << c.escapement;
        // The text runs the full length of the cell along its direction.
        const bool upright = c.escapement % 1800 == 0;
        // Three pixels of tolerance allow for the blank margins at both ends of the glyphs.
        EXPECT_GE(upright ? ink.width() : ink.height(), (upright ? cell.width() : cell.height()) - 3) << c.escapement;
    }
}

TEST(RotatedTextTest, BaselineAnchorAtNinetyDegreesWritesUpwardsLeftOfThePoint) {
    TextPicture picture(60, 200);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clRed);
    canvas.Font().SetOrientation(900);
    canvas.SetTextAlign(TA_BASELINE);
    canvas.TextOut(30, 150, kText);
    const TTextMetrics metrics = TextMetricsOf(canvas.Font());
    // The anchor lies on the baseline, so after the turn the ascent extends to its left and the
    // descent to its right. With an ascent of 12 and a height of 15, the cell covers columns 18 to
    // 32.
    EXPECT_EQ(picture.InkBounds(), QRect(30 - metrics.Ascent, 150 - canvas.TextWidth(kText), metrics.Height,
                                         canvas.TextWidth(kText)));
}

TEST(RotatedTextTest, FortyFiveDegreesRisesToTheRight) {
    TextPicture picture(200, 200);
    TCanvas& canvas = picture.Canvas();
    canvas.Font().SetOrientation(450);
    canvas.SetTextAlign(TA_BASELINE);
    canvas.TextOut(50, 150, QStringLiteral("Diagonal text"));
    const QRect ink = picture.InkBounds();
    const int width = canvas.TextWidth(QStringLiteral("Diagonal text"));
    // At 45 degrees the text rises and advances by about 0.7 of its width, so half the width is a
    // bound with room to spare.
    EXPECT_LT(ink.top(), 150 - width / 2) << "rises";
    EXPECT_GT(ink.right(), 50 + width / 2) << "runs right";
    EXPECT_GE(ink.left(), 50 - canvas.TextHeight(kText)) << "starts at the anchor";
}

TEST(RotatedTextTest, DrawTextTurnsEachLineAboutItsOwnTopLeft) {
    // The single-line top-left drawing that rotated captions use: the cell
    // starts at the rectangle's top-left corner, unclipped.
    TextPicture picture(200, 200);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clRed);
    canvas.Font().SetOrientation(900);
    canvas.SetTextAlign(TA_BASELINE);  // DrawText places its lines itself
    // An empty rectangle gives just the anchor point; DT_NOCLIP is what lets the text appear at
    // all.
    TRect rect = Rect(100, 100, 100, 100);
    const int height = DrawText(canvas, kText, rect, DT_NOCLIP | DT_SINGLELINE | DT_TOP | DT_LEFT);
    EXPECT_EQ(height, canvas.TextHeight(kText));
    // Had the baseline alignment been applied, the cell would start further left, by the ascent.
    // The check after this one shows that the canvas still has its own alignment once DrawText
    // returns.
    EXPECT_EQ(picture.BoundsOf(clRed), QRect(100, 100 - canvas.TextWidth(kText), canvas.TextHeight(kText),
                                             canvas.TextWidth(kText)));
    EXPECT_EQ(canvas.TextAlign(), TA_BASELINE);
}

TEST(RotatedTextTest, ClippedOutputClipsTheTurnedText) {
    TextPicture picture(200, 200);
    TCanvas& canvas = picture.Canvas();
    canvas.Font().SetOrientation(900);
    // The clip rectangle is not turned with the text. The text climbs from y = 100, and whatever
    // passes y = 80 is cut off.
    canvas.TextRect(Rect(90, 80, 120, 100), 100, 100, kText);
    const QRect ink = picture.InkBounds();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(90, 80, 30, 20).contains(ink));
}

}  // namespace
}  // namespace qv8
