/*
 * Compares text layout and drawing with widths and heights measured through QFontMetrics on the
 * same font, so expectations follow the installed glyphs instead of being pixel counts. LayoutText
 * yields lines with text, position, width, underline and runs without needing a canvas. DrawText
 * is checked by its returned height, by the rectangle it rewrites under DT_CALCRECT and by the
 * pixels left in a TextPicture. Where a picture's result is compared with the fixture's
 * measurements, the font its canvas starts with has to measure like TestFont(), because those
 * tests do not set it.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <algorithm>
#include <vector>

#include "TextTestSupport.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Text.h"

namespace qv8 {
namespace {

using test::TestFont;
using test::TextPicture;

// Measuring and layout share FFont, so a value from Width() can serve as a rectangle width and hit
// a break or a cut to the exact pixel.
class DrawTextTest : public testing::Test {
protected:
    DrawTextTest() : FFont(TestFont()), FMetrics(ToQFont(FFont)) {}

    int Width(const QString& text) const { return FMetrics.horizontalAdvance(text); }
    int LineHeight() const { return FMetrics.height(); }
    TTextLayout Layout(const QString& text, const TRect& rect, unsigned flags) const {
        return LayoutText(FFont, text, rect, flags);
    }
    std::vector<QString> LineTexts(const QString& text, const TRect& rect, unsigned flags) const {
        std::vector<QString> lines;
        // Looping over a member of the returned temporary is valid: binding Lines keeps the whole
        // layout alive until the loop ends.
        for (const TTextLine& line : Layout(text, rect, flags).Lines) lines.push_back(line.Text);
        return lines;
    }

    // Has to be declared before FMetrics, whose initialiser reads it; members are initialised in
    // declaration order.
    TFont FFont;
    QFontMetrics FMetrics;
};

using Lines = std::vector<QString>;

TEST_F(DrawTextTest, CalcRectMeasuresOneAndSeveralLines) {
    TextPicture picture(10, 10);
    TCanvas& canvas = picture.Canvas();
    // Only the top-left corner matters here. Without DT_WORDBREAK the one-pixel width breaks
    // nothing, and right and bottom are replaced by the measured size.
    TRect rect = Rect(5, 7, 6, 8);
    EXPECT_EQ(DrawText(canvas, QStringLiteral("Hello"), rect, DT_CALCRECT), LineHeight());
    EXPECT_EQ(rect, Rect(5, 7, 5 + Width(QStringLiteral("Hello")), 7 + LineHeight()));

    rect = Rect(0, 0, 200, 0);
    // "\n", "\r\n" and a lone "\r" each count as one break, which gives a, bbbbbb, ccc and d: four
    // lines. The width comes from the longest.
    EXPECT_EQ(DrawText(canvas, QStringLiteral("a\nbbbbbb\r\nccc\rd"), rect, DT_CALCRECT), 4 * LineHeight());
    EXPECT_EQ(rect, Rect(0, 0, Width(QStringLiteral("bbbbbb")), 4 * LineHeight()));
    EXPECT_TRUE(picture.InkBounds().isEmpty()) << "calc-rect draws nothing";
}

TEST_F(DrawTextTest, LineBreaksAndEmptyText) {
    const TRect rect = Rect(0, 0, 300, 100);
    EXPECT_EQ(LineTexts(QStringLiteral("one\ntwo\n"), rect, 0), (Lines{"one", "two"})) << "final break adds no line";
    EXPECT_EQ(LineTexts(QStringLiteral("one\n\ntwo"), rect, 0), (Lines{"one", "", "two"}));
    EXPECT_EQ(LineTexts(QStringLiteral("one\r\ntwo"), rect, 0), (Lines{"one", "two"}));
    // In single-line mode the break characters vanish with no blank in their place, so the two
    // words join.
    EXPECT_EQ(LineTexts(QStringLiteral("one\ntwo\r"), rect, DT_SINGLELINE), (Lines{"onetwo"}));

    TextPicture picture(10, 10);
    TRect calc = Rect(3, 4, 50, 60);
    // Empty text still returns one line height, while the rectangle collapses to its top-left
    // corner. With DT_SINGLELINE, below, the bottom does move down by a line and only the width
    // collapses.
    EXPECT_EQ(DrawText(picture.Canvas(), QString(), calc, DT_CALCRECT), LineHeight());
    EXPECT_EQ(calc, Rect(3, 4, 3, 4));
    calc = Rect(3, 4, 50, 60);
    DrawText(picture.Canvas(), QString(), calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc, Rect(3, 4, 3, 4 + LineHeight()));
}

TEST_F(DrawTextTest, WordBreakFillsLinesUpToTheWidth) {
    const QString text = QStringLiteral("alpha beta alpha beta");
    // The exact width of the pair, so the next two checks sit on either side of the limit: a line
    // as wide as the rectangle still fits, and one pixel less splits it. In the narrower case
    // "beta alpha" must not fit either, hence four lines.
    const int fits = Width(QStringLiteral("alpha beta"));
    EXPECT_EQ(LineTexts(text, Rect(0, 0, fits, 0), DT_WORDBREAK), (Lines{"alpha beta", "alpha beta"}));
    EXPECT_EQ(LineTexts(text, Rect(0, 0, fits - 1, 0), DT_WORDBREAK), (Lines{"alpha", "beta", "alpha", "beta"}));
    EXPECT_EQ(LineTexts(text, Rect(0, 0, 1000, 0), DT_WORDBREAK), (Lines{text}));
    EXPECT_EQ(LineTexts(QStringLiteral("alpha    beta"), Rect(0, 0, Width(QStringLiteral("alpha")), 0), DT_WORDBREAK),
              (Lines{"alpha", "beta"}))
        << "blanks at a break are swallowed";
    EXPECT_EQ(LineTexts(QStringLiteral("  alpha\nalpha beta"), Rect(0, 0, fits, 0), DT_WORDBREAK),
              (Lines{"  alpha", "alpha beta"}))
        << "leading blanks stay, hard breaks still break";
    // DT_SINGLELINE wins over DT_WORDBREAK, so the text stays whole although it is too wide.
    EXPECT_EQ(LineTexts(text, Rect(0, 0, fits - 1, 0), DT_WORDBREAK | DT_SINGLELINE), (Lines{text}));

    TextPicture picture(10, 10);
    // Five pixels of slack, too few for another word, show that the measured rectangle shrinks to
    // the text instead of keeping the width it was given.
    TRect rect = Rect(0, 0, fits + 5, 0);
    EXPECT_EQ(DrawText(picture.Canvas(), text, rect, DT_CALCRECT | DT_WORDBREAK), 2 * LineHeight());
    EXPECT_EQ(rect, Rect(0, 0, fits, 2 * LineHeight())) << "the calc-rect takes the widest line's width";
}

TEST_F(DrawTextTest, WordWiderThanTheRectangleStaysWholeAndWidensTheCalcRect) {
    TextPicture picture(10, 10);
    // Two pixels are too narrow for any of the words, so each gets its own line and none is split.
    // The right edge then moves from 12 to 10 plus the width of the longest word.
    TRect rect = Rect(10, 0, 12, 0);
    const int height =
        DrawText(picture.Canvas(), QStringLiteral("tiny enormousword ab"), rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 3 * LineHeight());
    EXPECT_EQ(rect, Rect(10, 0, 10 + Width(QStringLiteral("enormousword")), 3 * LineHeight()));
    EXPECT_EQ(LineTexts(QStringLiteral("tiny enormousword ab"), Rect(0, 0, 2, 0), DT_WORDBREAK),
              (Lines{"tiny", "enormousword", "ab"}));
}

TEST_F(DrawTextTest, EndEllipsisKeepsTheLongestPrefixThatFits) {
    const QString text = QStringLiteral("Equaliser parameters");
    // Starts at the width of the dots, since below it even a bare "..." would fail the fits check;
    // that case is tested separately with a width of 2. Stops short of the full width, where the
    // text is no longer cut.
    for (int width = Width(QStringLiteral("...")); width < Width(text); width += 3) {
        const TTextLayout layout = Layout(text, Rect(0, 0, width, 20), DT_SINGLELINE | DT_END_ELLIPSIS);
        ASSERT_EQ(layout.Lines.size(), 1u);
        const QString shown = layout.Lines[0].Text;
        ASSERT_TRUE(shown.endsWith(QStringLiteral("..."))) << width;
        const QString kept = shown.chopped(3);
        EXPECT_TRUE(text.startsWith(kept)) << width;
        EXPECT_LE(layout.Lines[0].Width, width) << "fits";
        EXPECT_EQ(layout.Lines[0].Width, Width(shown));
        // One more character in front of the dots would overflow, so the kept prefix is the
        // longest possible. The index stays in range because a cut text has lost at least one
        // character.
        EXPECT_GT(Width(text.left(kept.size() + 1) + QStringLiteral("...")), width) << "longest";
    }
    // From here on DT_SINGLELINE is left out: the ellipsis flags also work on lines laid out in
    // several-line mode.
    EXPECT_EQ(LineTexts(text, Rect(0, 0, Width(text), 20), DT_END_ELLIPSIS), (Lines{text})) << "fitting text unchanged";
    EXPECT_EQ(LineTexts(text, Rect(0, 0, 2, 20), DT_END_ELLIPSIS), (Lines{"..."}));
    EXPECT_EQ(LineTexts(text, Rect(0, 0, 60, 20), DT_WORD_ELLIPSIS),
              LineTexts(text, Rect(0, 0, 60, 20), DT_END_ELLIPSIS));
    EXPECT_EQ(LineTexts(text, Rect(0, 0, 60, 20), 0), (Lines{text})) << "no ellipsis asked";

    // Takes a copy of the line, because the layout it belongs to is a temporary that ends with
    // this statement.
    const TTextLine kept = Layout(QStringLiteral("&Equaliser parameters"), Rect(0, 0, 60, 20), DT_END_ELLIPSIS).Lines[0];
    EXPECT_FALSE(kept.Underline.IsEmpty()) << "the hot key survives the cut";
    // The marked letter is at index 10 of the shown text, beyond what fits into 60 pixels together
    // with the dots.
    const TTextLine lost = Layout(QStringLiteral("Equaliser &parameters"), Rect(0, 0, 60, 20), DT_END_ELLIPSIS).Lines[0];
    EXPECT_TRUE(lost.Underline.IsEmpty()) << "the hot key was cut away";

    TextPicture picture(10, 10);
    TRect rect = Rect(0, 0, 60, 20);
    DrawText(picture.Canvas(), text, rect, DT_CALCRECT | DT_END_ELLIPSIS);
    EXPECT_LE(rect.Width(), 60) << "the calc-rect of a cut line does not widen";
}

TEST_F(DrawTextTest, PathEllipsisKeepsTheFileName) {
    const QString path = QStringLiteral("/home/user/presets/very/deep/folder/speaker.qvp");
    // Each box is exactly as wide as the expected result, so one more character of the folder part
    // would not fit. The last separator and the file name stay, and the folder part in front is
    // cut from its end, even inside a name: "/home/user/pre" + "..." + "/speaker.qvp". In the
    // narrowest case nothing of it remains.
    for (const char* expected : {"/home/.../speaker.qvp", "/home/user/pre.../speaker.qvp", ".../speaker.qvp"}) {
        const QString shown = QString::fromLatin1(expected);
        EXPECT_EQ(LineTexts(path, Rect(0, 0, Width(shown), 20), DT_PATH_ELLIPSIS).at(0), shown);
    }

    // The backslash counts as a separator just like the slash.
    const QString windowsPath = QStringLiteral("C:\\Program Files\\Editor\\settings.ini");
    const QString cut = LineTexts(windowsPath, Rect(0, 0, Width(QStringLiteral("C:\\Pro...\\settings.ini")), 20),
                                  DT_PATH_ELLIPSIS).at(0);
    EXPECT_EQ(cut, QStringLiteral("C:\\Pro...\\settings.ini"));
    // With no separator there is no file name to protect, and the cut falls back to the end of the
    // text.
    EXPECT_EQ(LineTexts(QStringLiteral("no separators here"), Rect(0, 0, 50, 20), DT_PATH_ELLIPSIS),
              LineTexts(QStringLiteral("no separators here"), Rect(0, 0, 50, 20), DT_END_ELLIPSIS));
}

TEST_F(DrawTextTest, PrefixesResolveAndUnderlineTheHotKey) {
    const TTextMetrics metrics = TextMetricsOf(FFont);
    // A single & is dropped and marks the next character, && shows one &, and a & at the very end
    // is kept as text. In "R&&&D" the first two give the shown & and the third marks D, index 2.
    // When two characters are marked, as in "&a&b", the first one is underlined.
    const struct {
        const char* text;
        const char* shown;
        int hotKey;  // index in shown, -1 none
    } cases[] = {
        {"&File", "File", 0}, {"Save &As", "Save As", 5}, {"A&&B", "A&B", -1}, {"R&&&D", "R&D", 2},
        {"end&", "end&", -1}, {"&a&b", "ab", 0},           {"&&", "&", -1},
    };
    for (const auto& c : cases) {
        const QString shown = QString::fromLatin1(c.shown);
        const TTextLayout layout = Layout(QString::fromLatin1(c.text), Rect(10, 20, 200, 60), 0);
        ASSERT_EQ(layout.Lines.size(), 1u);
        const TTextLine& line = layout.Lines[0];
        EXPECT_EQ(line.Text, shown) << c.text;
        EXPECT_EQ(line.Width, Width(shown)) << c.text;
        if (c.hotKey < 0) {
            EXPECT_TRUE(line.Underline.IsEmpty()) << c.text;
            continue;
        }
        // The underline starts after the text in front of the hot key: for "Save &As" at 10 plus
        // the width of "Save ", trailing blank included.
        const int left = 10 + Width(shown.left(c.hotKey));
        // One pixel high, one row below the baseline row at 20 + Ascent, and as wide as the marked
        // character alone.
        EXPECT_EQ(line.Underline, Rect(left, 20 + metrics.Ascent + 1, left + Width(shown.mid(c.hotKey, 1)),
                                       20 + metrics.Ascent + 2))
            << c.text;
    }
    const TTextLayout literal = Layout(QStringLiteral("&File"), Rect(0, 0, 200, 60), DT_NOPREFIX);
    EXPECT_EQ(literal.Lines[0].Text, QStringLiteral("&File"));
    EXPECT_TRUE(literal.Lines[0].Underline.IsEmpty());
}

TEST_F(DrawTextTest, HotKeyUnderlineIsDrawnInTheFontColour) {
    TextPicture picture(120, 40);
    TCanvas& canvas = picture.Canvas();
    canvas.Font().SetColor(clBlue);
    TRect rect = Rect(4, 4, 116, 36);
    DrawText(canvas, QStringLiteral("Save &As"), rect, 0);
    // Drawing leaves rect unchanged, so laying out the same text with the same font and flags
    // finds the underline that was just painted.
    const TRect underline = LayoutText(canvas.Font(), QStringLiteral("Save &As"), rect, 0).Lines[0].Underline;
    for (int x = underline.Left; x < underline.Right; ++x) EXPECT_EQ(picture.Pixel(x, underline.Top), clBlue) << x;
    // Right is exclusive, so the last underlined pixel is Right - 1. The probe leaves one column
    // free after it.
    EXPECT_NE(picture.Pixel(underline.Right + 1, underline.Top), clBlue);
}

TEST_F(DrawTextTest, TabsExpandToStopsOfEightAverageCharacters) {
    const int stop = 8 * FMetrics.averageCharWidth();
    // Guards the positions below: if "ab" reached the first stop, the tab after it would lead to
    // the second.
    ASSERT_GT(stop, Width(QStringLiteral("ab")));
    // Tabs split the line into the runs "ab", "c", an empty one and "d". Stops are counted from
    // the rectangle's left edge, 7, not from x = 0.
    const TTextLayout layout = Layout(QStringLiteral("ab\tc\t\td"), Rect(7, 0, 400, 20), DT_EXPANDTABS);
    const TTextLine& line = layout.Lines.at(0);
    ASSERT_EQ(line.Runs.size(), 4u);
    EXPECT_EQ(line.Runs[0].X, 7);
    EXPECT_EQ(line.Runs[1].X, 7 + stop);
    EXPECT_EQ(line.Runs[2].X, 7 + 2 * stop) << "an empty run between two tabs";
    EXPECT_EQ(line.Runs[3].X, 7 + 3 * stop);
    EXPECT_EQ(line.Width, 3 * stop + Width(QStringLiteral("d")));

    const QString longRun = QStringLiteral("abcdefghijklmnopqrstuvwxyz\tX");
    const int runWidth = Width(longRun.left(26));
    const TTextLine spilled = Layout(longRun, Rect(0, 0, 800, 20), DT_EXPANDTABS).Lines.at(0);
    // Integer division counts the stops already passed. For example, a run of 170 with stops of 48
    // gives 3 + 1, so X starts at 192.
    EXPECT_EQ(spilled.Runs.at(1).X, (runWidth / stop + 1) * stop) << "the next stop after the text";

    // Without DT_EXPANDTABS a tab turns into one blank and does not split the run.
    const TTextLine unexpanded = Layout(QStringLiteral("ab\tc"), Rect(0, 0, 400, 20), 0).Lines.at(0);
    EXPECT_EQ(unexpanded.Text, QStringLiteral("ab c"));
    EXPECT_EQ(unexpanded.Runs.size(), 1u);
}

TEST_F(DrawTextTest, HorizontalAlignment) {
    const QString text = QStringLiteral("Centre");
    const int width = Width(text);
    const TRect rect = Rect(10, 0, 111, 20);
    EXPECT_EQ(Layout(text, rect, DT_LEFT).Lines[0].X, 10);
    // The halving rounds down: a text 40 wide gives (10 + 111 - 40) / 2 = 40, half a pixel left of
    // the true centre.
    EXPECT_EQ(Layout(text, rect, DT_CENTER).Lines[0].X, (10 + 111 - width) / 2);
    EXPECT_EQ(Layout(text, rect, DT_RIGHT).Lines[0].X, 111 - width);
    const TTextLayout lines = Layout(QStringLiteral("a\nlonger"), rect, DT_RIGHT);
    EXPECT_EQ(lines.Lines[0].X, 111 - Width(QStringLiteral("a"))) << "each line on its own";
    EXPECT_EQ(lines.Lines[1].X, 111 - Width(QStringLiteral("longer")));
}

TEST_F(DrawTextTest, VerticalPlacementOfSingleLinesAndReturnedHeights) {
    const int lh = LineHeight();
    const TRect rect = Rect(0, 10, 200, 51);  // 41 high
    // The height runs from the rectangle's top to the bottom of the text, so it includes the gap
    // above. With a line height of 15, centring gives a gap of 13, top 23 and height 28; bottom
    // alignment gives top 36 and the full 41.
    const struct {
        unsigned flags;
        int top;
        int height;
    } cases[] = {
        {DT_SINGLELINE, 10, lh},
        {DT_SINGLELINE | DT_VCENTER, 10 + (41 - lh) / 2, (41 - lh) / 2 + lh},
        {DT_SINGLELINE | DT_BOTTOM, 51 - lh, 41},
        {DT_VCENTER, 10, lh},                   // several-line mode: no vertical placement
        {DT_BOTTOM | DT_WORDBREAK, 10, lh},
        {DT_SINGLELINE | DT_VCENTER | DT_CALCRECT, 10, lh},  // measured at the top
    };
    for (const auto& c : cases) {
        const TTextLayout layout = Layout(QStringLiteral("Middle"), rect, c.flags);
        EXPECT_EQ(layout.Lines.at(0).Y, c.top) << c.flags;
        EXPECT_EQ(layout.Height, c.height) << c.flags;
    }
    TextPicture picture(10, 10);
    TRect calc = rect;
    EXPECT_EQ(DrawText(picture.Canvas(), QStringLiteral("Middle"), calc, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT), lh);
    EXPECT_EQ(calc.Top, 10);
    EXPECT_EQ(calc.Bottom, 10 + lh);
}

TEST_F(DrawTextTest, DrawingIsClippedToTheRectangleUnlessNoClip) {
    const QString text = QStringLiteral("Much too long for its box");
    const TRect box = Rect(20, 10, 50, 30);
    {
        TextPicture picture(200, 40);
        TRect rect = box;
        // The result is the height of the line as laid out, whatever the clipping removes.
        EXPECT_EQ(DrawText(picture.Canvas(), text, rect, DT_SINGLELINE), LineHeight());
        const QRect ink = picture.InkBounds();
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(box.ToQRect().contains(ink));
        EXPECT_EQ(rect, box) << "drawing leaves the rectangle as it was";
    }
    {
        TextPicture picture(200, 40);
        TRect rect = box;
        DrawText(picture.Canvas(), text, rect, DT_SINGLELINE | DT_NOCLIP);
        // The box ends at x = 50, so ink beyond 60 has clearly left it.
        EXPECT_GT(picture.InkBounds().right(), 60);
    }
}

TEST_F(DrawTextTest, SolidBrushFillsEachLineCell) {
    TextPicture picture(200, 60);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clRed);
    TRect rect = Rect(10, 10, 190, 50);
    DrawText(canvas, QStringLiteral("ab\tcd\nlonger line"), rect, DT_EXPANDTABS);
    const int stop = 8 * FMetrics.averageCharWidth();
    // The second run starts at the first stop because "ab" is narrower than that, so the line's
    // width is one stop plus "cd".
    const int firstWidth = stop + Width(QStringLiteral("cd"));
    const int widest = std::max(firstWidth, Width(QStringLiteral("longer line")));
    // The fill covers the cells of the lines, not the whole 180 by 40 rectangle.
    EXPECT_EQ(picture.InkBounds(), QRect(10, 10, widest, 2 * LineHeight()));
    // The last column before "cd", which no glyph reaches.
    EXPECT_EQ(picture.Pixel(10 + stop - 1, 10), clRed) << "the tab gap is background too";
}

}  // namespace
}  // namespace qv8
