/*
 * Checks how a TCanvas measures and draws text by painting into small pictures and comparing
 * pixels. Most tests make a fresh TextPicture, set font and brush state on its canvas, draw, then
 * read back the ink bounds, the bounds of one colour or single pixels. Expected rectangles come
 * from the canvas's own widths, heights and metrics, so the drawing tests rely on the measuring
 * being right. Two tests compare whole images instead, because there the result must not depend on
 * what was drawn, or which font was set, beforehand.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <optional>
#include <utility>

#include "../support/ControlCharacterFont.h"
#include "TextTestSupport.h"
#include "qv8/platform/Canvas.h"

namespace qv8 {
namespace {

using test::TextPicture;

TEST(TextCanvasTest, ExtentIsTheAdvanceAndTheCellHeight) {
    TextPicture picture(10, 10);
    TCanvas& canvas = picture.Canvas();
    const TTextMetrics metrics = TextMetricsOf(canvas.Font());
    EXPECT_EQ(canvas.TextHeight(QStringLiteral("Pp")), metrics.Height);
    // An empty string is still one cell high though it has no width: the height comes from the
    // font, not from the characters.
    EXPECT_EQ(canvas.TextHeight(QString()), metrics.Height);
    EXPECT_EQ(canvas.TextWidth(QString()), 0);
    EXPECT_EQ(canvas.TextExtent(QStringLiteral("Hello")),
              QSize(canvas.TextWidth(QStringLiteral("Hello")), metrics.Height));
    // No kerning: a string is exactly as wide as its characters.
    for (const char* pair : {"AV", "To", "Ly", "Wa"}) {
        // These are pairs that a kerning font would draw closer together, so any kerning would
        // make the pair narrower than the sum of its two letters.
        const QString text = QString::fromLatin1(pair);
        EXPECT_EQ(canvas.TextWidth(text), canvas.TextWidth(text.left(1)) + canvas.TextWidth(text.mid(1))) << pair;
    }
    EXPECT_GT(canvas.TextWidth(QStringLiteral("MMMM")), canvas.TextWidth(QStringLiteral("iiii")));
}

// Control characters other than the tab and the line ends draw nothing and
// take no room, whichever fallback fonts the texts drawn before have loaded:
// Qt asks a fallback font for a control character only once that font is
// loaded, and the added font maps some of them.
TEST(TextCanvasTest, ControlCharactersTakeNoRoomWhateverWasDrawnBefore) {
    // Being a named object, it lives until the test ends and so spans both rounds of checks.
    const test::TAddedControlCharacterFont afresh;
    ASSERT_TRUE(afresh.Added());
    // Each call draws on a new picture, so no pen position or ink carries over; only font state
    // outside the picture can make two calls differ.
    const auto drawn = [](const QString& text) {
        TextPicture picture(40, 30);
        picture.Canvas().TextOut(2, 2, text);
        return std::make_pair(picture.Canvas().TextExtent(text), picture.Image());
    };
    const auto expected = drawn(QStringLiteral("ab"));
    // U+0000 is in the list because a QString knows its length: the character stands inside the
    // text and must not end it before the "b".
    const char16_t controls[] = {0x0000, 0x0001, 0x000B, 0x001F, 0x007F, 0x0085, 0x009C};
    const auto checkEach = [&](const char* when) {
        for (const char16_t control : controls) {
            const auto [extent, image] = drawn(QStringLiteral("a") + QChar(control) + QStringLiteral("b"));
            EXPECT_EQ(extent, expected.first) << when << " U+" << std::hex << static_cast<int>(control);
            EXPECT_EQ(image, expected.second) << when << " U+" << std::hex << static_cast<int>(control);
        }
    };
    // This round has to come before the letter is drawn, since drawing it is what loads the
    // fallback font.
    checkEach("before the fallback font is loaded");
    TextPicture letter(40, 40);
    letter.Canvas().TextOut(2, 2, QString(QChar(test::TControlCharacterFont::kLetter)));
    // Without ink here the font may not have been loaded, and the second round would only repeat
    // the first.
    ASSERT_FALSE(letter.InkBounds().isEmpty()) << "the added font draws the letter";
    checkEach("after");
    TextPicture tab(40, 30);
    EXPECT_GT(tab.Canvas().TextWidth(QStringLiteral("a\tb")), expected.first.width()) << "a tab keeps its room";
}

TEST(TextCanvasTest, TextOutPlacesTheCellTopLeftAtThePointAndMovesThePen) {
    TextPicture picture(120, 40);
    TCanvas& canvas = picture.Canvas();
    canvas.Font().SetColor(clBlue);
    const QString text = QStringLiteral("Hello");
    canvas.TextOut(10, 5, text);
    EXPECT_EQ(canvas.PenPos(), QPoint(10 + canvas.TextWidth(text), 5));
    const QRect cell(10, 5, canvas.TextWidth(text), canvas.TextHeight(text));
    const QRect ink = picture.InkBounds();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(cell.contains(ink)) << "ink outside the cell";
    // The cell starts at 10, so the first letter may stand in by one pixel at most. The
    // containment check alone would also pass for text shifted to the right.
    EXPECT_LE(ink.left(), 11);
    EXPECT_FALSE(picture.BoundsOf(clBlue).isEmpty()) << "drawn in the font colour";
}

TEST(TextCanvasTest, SolidBrushMakesTheCellOpaqueClearBrushLeavesIt) {
    const QString text = QStringLiteral("Hello");
    {
        TextPicture picture(80, 30);
        TCanvas& canvas = picture.Canvas();
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clRed);
        canvas.TextOut(4, 3, text);
        const QRect cell(4, 3, canvas.TextWidth(text), canvas.TextHeight(text));
        // The filled cell is all ink against the white picture, so equality also shows that no
        // glyph sticks out of it.
        EXPECT_EQ(picture.InkBounds(), cell);
        EXPECT_EQ(picture.BoundsOf(clRed), cell);
        EXPECT_EQ(picture.Pixel(cell.left(), cell.bottom()), clRed) << "the cell's corner is background";
    }
    {
        TextPicture picture(80, 30);
        TCanvas& canvas = picture.Canvas();
        // Only the colour is set here, not the style, and that alone must not make the background
        // opaque.
        canvas.Brush().SetColor(clRed);
        canvas.TextOut(4, 3, text);
        EXPECT_TRUE(picture.BoundsOf(clRed).isEmpty());
        EXPECT_EQ(picture.Pixel(4, 3 + canvas.TextHeight(text) - 1), clWhite);
        EXPECT_FALSE(picture.InkBounds().isEmpty());
    }
}

TEST(TextCanvasTest, TextAlignmentPlacesTheReferencePoint) {
    const QString text = QStringLiteral("Mg");
    const struct {
        unsigned align;
        // Counted in half widths: -1 moves the cell left by half its width, -2 by the whole width.
        int cellLeftFromX;   // in widths: 0, -1/2, -1
        int cellTopFromY;    // 0 top, 1 baseline, 2 bottom
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},      {TA_RIGHT | TA_TOP, -2, 0},   {TA_CENTER | TA_TOP, -1, 0},
        {TA_LEFT | TA_BASELINE, 0, 1}, {TA_LEFT | TA_BOTTOM, 0, 2}, {TA_CENTER | TA_BASELINE, -1, 1},
    };
    for (const auto& c : cases) {
        TextPicture picture(100, 60);
        TCanvas& canvas = picture.Canvas();
        // The opaque background turns the cell into a solid block, so its place can be read from
        // the ink bounds whatever the glyphs' shapes.
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clRed);
        canvas.SetTextAlign(c.align);
        canvas.TextOut(50, 30, text);
        const TTextMetrics metrics = TextMetricsOf(canvas.Font());
        const int width = canvas.TextWidth(text);
        // The half is rounded down: a width of 25 centred on 50 gives a left edge of 50 - 12 = 38.
        const int left = 50 - (c.cellLeftFromX == -2 ? width : c.cellLeftFromX == -1 ? width / 2 : 0);
        const int top = 30 - (c.cellTopFromY == 2 ? metrics.Height : c.cellTopFromY == 1 ? metrics.Ascent : 0);
        EXPECT_EQ(picture.InkBounds(), QRect(left, top, width, metrics.Height)) << "align " << c.align;
    }
}

TEST(TextCanvasTest, TextRectClipsAndFillsTheRectangleWhenOpaque) {
    const QString text = QStringLiteral("A long clipped text");
    {
        TextPicture picture(120, 40);
        TCanvas& canvas = picture.Canvas();
        // The text starts at (5, 5), above and left of the rectangle, so unclipped ink would show
        // on those sides as well as on the right.
        canvas.TextRect(Rect(10, 10, 40, 16), 5, 5, text);
        const QRect ink = picture.InkBounds();
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(QRect(10, 10, 30, 6).contains(ink));
    }
    {
        TextPicture picture(120, 40);
        TCanvas& canvas = picture.Canvas();
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clRed);
        canvas.TextRect(Rect(10, 10, 100, 35), 12, 12, QStringLiteral("x"));
        EXPECT_EQ(picture.InkBounds(), QRect(10, 10, 90, 25));
        // Right and bottom are exclusive: 10 + 90 - 1 = 99 and 10 + 25 - 1 = 34 give the last
        // pixel inside.
        EXPECT_EQ(picture.Pixel(99, 34), clRed) << "the whole rectangle is background";
    }
}

TEST(TextCanvasTest, FontStatePersistsBetweenCalls) {
    TextPicture picture(10, 10);
    TCanvas& canvas = picture.Canvas();
    const int small = canvas.TextWidth(QStringLiteral("abc"));
    // Font() has to give access to the canvas's own font; a change made to a copy would leave the
    // second width equal to the first.
    canvas.Font().SetHeight(-22);
    EXPECT_GT(canvas.TextWidth(QStringLiteral("abc")), small);
}

TEST(TextCanvasTest, TextIsDrawnInTheCanvasFontWhateverFontThePainterWasLeftWith) {
    // Lines in two fonts on a borrowed painter whose own font its owner
    // changes after every line: one canvas for all lines must draw what a
    // fresh canvas for each line draws.
    const auto draw = [](bool canvasPerLine) {
        QImage image(140, 130, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        std::optional<TCanvas> canvas;
        // The second line repeats the first one's height, so a canvas that applied its font only
        // on a change would draw it in the painter's serif font. The later lines change the height
        // and change it back.
        const int heights[] = {-11, -11, -22, -11};
        for (int line = 0; line < 4; ++line) {
            // The shared canvas is made once, on the first line; otherwise emplace destroys the
            // old canvas and builds a new one on the same painter for every line.
            if (!canvas || canvasPerLine) canvas.emplace(painter);
            canvas->Font().SetName(QStringLiteral("DejaVu Sans"));
            canvas->Font().SetHeight(heights[line]);
            canvas->Font().SetColor(clBlack);
            canvas->Brush().SetStyle(TBrushStyle::bsClear);
            canvas->TextOut(5, 5 + 30 * line, QStringLiteral("Agy 12"));
            painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 30));
        }
        painter.end();
        return image;
    };
    EXPECT_EQ(draw(false), draw(true));
}

}  // namespace
}  // namespace qv8
