#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "../../support/BoundedChild.h"
#include "../../support/ControlCharacterFont.h"
#include "PngBytes.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/gdiplus/GDIPPictureContainer.h"
#include "qv8/widgets/gdiplus/HtmlText.h"

namespace qv8::gdiplus {
namespace {

using namespace std::string_view_literals;

const QString kSplashText = QStringLiteral("<FONT size=\"20\" color=\"clWhite\">Loading Program....</FONT><br>");

struct HtmlTextTest : ::testing::Test {
    HtmlTextTest() {
        font.SetName(QStringLiteral("Tahoma"));
        font.SetHeight(-11);
        surface.fill(Qt::black);
        options.Bounds = Rect(0, 0, 500, 250);
        options.LineGap = 2;
    }
    THtmlTextResult Measure(const QString& html) {
        THtmlTextOptions measuring = options;
        measuring.MeasureOnly = true;
        THtmlTextResult result;
        TGPGraphics graphics(surface);
        DrawHtmlText(graphics, font, html, measuring, result);
        return result;
    }
    bool Draw(const QString& html, THtmlTextResult& result) {
        TGPGraphics graphics(surface);
        return DrawHtmlText(graphics, font, html, options, result);
    }
    int TextHeight(const QString& text, const TFont& inFont) {
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        TGPGraphics graphics(scratch);
        return graphics.TextHeight(text, inFont);
    }

    TFont font;
    QImage surface{520, 270, QImage::Format_ARGB32_Premultiplied};
    THtmlTextOptions options;
};

TEST_F(HtmlTextTest, SplashStringIsOneTwentyPointLineAndTheFontReturnsAfterIt) {
    TFont big = font;
    big.SetSize(20);
    const int lineHeight = std::max({TextHeight(QStringLiteral("gh"), font), TextHeight(QStringLiteral("Loading "), big),
                                     TextHeight(QStringLiteral("Program...."), big)});
    const THtmlTextResult splash = Measure(kSplashText);
    EXPECT_EQ(splash.LaidOutHeight, lineHeight + 2);
    EXPECT_GT(splash.LaidOutWidth, 0);
    EXPECT_EQ(splash.PlainText, QStringLiteral("Loading Program....\r"));

    const int baseLine = std::max(TextHeight(QStringLiteral("gh"), font), TextHeight(QStringLiteral("after"), font));
    const THtmlTextResult twoLines = Measure(kSplashText + QStringLiteral("after"));
    EXPECT_EQ(twoLines.LaidOutHeight, lineHeight + options.LineGap + baseLine + 2);

    THtmlTextResult drawn;
    EXPECT_FALSE(Draw(kSplashText, drawn));
    EXPECT_EQ(drawn.LaidOutHeight, splash.LaidOutHeight);
    QImage blank(surface.size(), surface.format());
    blank.fill(Qt::black);
    EXPECT_NE(surface, blank);
}

TEST_F(HtmlTextTest, SizesOfTheFontTag) {
    auto heightAt = [&](const char* size) {
        return Measure(QStringLiteral("<FONT size=\"%1\">Xg</FONT>").arg(QLatin1String(size))).LaidOutHeight;
    };
    TFont twelve = font;
    twelve.SetSize(12);
    EXPECT_EQ(heightAt("3"), TextHeight(QStringLiteral("Xg"), twelve) + 2);
    TFont twenty = font;
    twenty.SetSize(20);
    EXPECT_EQ(heightAt("20"), TextHeight(QStringLiteral("Xg"), twenty) + 2);
    // Huge numbers saturate and the size is clamped to 1 .. 1000 points.
    EXPECT_EQ(heightAt("99999999999999"), heightAt("1000"));
    auto widthAt = [&](const char* size) {
        return Measure(QStringLiteral("<FONT size=\"%1\">XgXgXgXg</FONT>").arg(QLatin1String(size))).LaidOutWidth;
    };
    EXPECT_EQ(widthAt("0"), widthAt("-7"));
    EXPECT_LT(widthAt("0"), widthAt("1"));
}

TEST_F(HtmlTextTest, PlainTextOfEntitiesTagsAndHiddenText) {
    struct Case {
        QString Html;
        QString Plain;
    };
    const Case cases[] = {
        {QStringLiteral("&amp;&lt;"), QStringLiteral("&<")},
        // Decoded once, left to right: what an entity gives is text.
        {QStringLiteral("&amp;amp;amp;lt;x"), QStringLiteral("&amp;amp;lt;x")},
        {QStringLiteral("&amp;lt;B&amp;gt;"), QStringLiteral("&lt;B&gt;")},
        {QStringLiteral("&lt;B&gt;bold?"), QStringLiteral("<B>bold?")},
        {QStringLiteral("&amp&amp;x;&unknown;"), QStringLiteral("&amp&x;&unknown;")},
        {QStringLiteral("\uFDD0&lt;"), QStringLiteral("\uFFFD<")},
        {QStringLiteral("&AMP;&copy;&euro;&nbsp;&gt;"), QStringLiteral("&\u00A9\u20AC >")},
        {QStringLiteral("a < b"), QStringLiteral("a ")},
        {QStringLiteral("one<BR>two\r\nthree"), QStringLiteral("one\rtwo\rthree")},
        {QStringLiteral("shown<Z>hidden</Z>"), QStringLiteral("shownhidden")},
        {QStringLiteral("<#marker>text"), QStringLiteral("#markertext")},
        {QStringLiteral("<>x<"), QStringLiteral("x")},
        {QStringLiteral("<FONT color=\"clRed>unclosed</FONT>"), QStringLiteral("unclosed")},
    };
    for (const Case& c : cases) EXPECT_EQ(Measure(c.Html).PlainText, c.Plain) << c.Html.toStdString();
}

// A surface that keeps, of everything drawn on it, each text run and the
// point its baseline starts at.
class TTextRecordingDevice : public QPaintDevice {
public:
    struct TRun {
        QString Text;
        QPointF Baseline;
    };
    // A piece of text in one font as drawn: where its baseline starts, how
    // far it reaches up, down and across.
    struct TItem {
        QPointF Baseline;
        double Ascent = 0;
        double Descent = 0;
        double Width = 0;
    };

    // A line stroked or an area filled: its outline's bounds.
    struct TShape {
        QRectF Bounds;
        bool Filled = false;
    };

    QPaintEngine* paintEngine() const override { return &FEngine; }
    const std::vector<TRun>& Runs() const { return FEngine.Runs; }
    const std::vector<TShape>& Shapes() const { return FEngine.Shapes; }
    const std::vector<TItem>& Items() const { return FEngine.Items; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return 520;
            case PdmHeight: return 270;
            case PdmWidthMM: return 138;
            case PdmHeightMM: return 71;
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    class TEngine : public QPaintEngine {
    public:
        TEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override {
            if ((changed.state() & QPaintEngine::DirtyBrush) != 0) Filling = changed.brush().style() != Qt::NoBrush;
        }
        void drawPath(const QPainterPath& path) override { Shapes.push_back({path.boundingRect(), Filling}); }
        // Text decorations (underlines) come as polygons.
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
            Shapes.push_back({QPolygonF(QList<QPointF>(points, points + count)).boundingRect(), true});
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            Runs.push_back({item.text(), p});
            Items.push_back({p, item.ascent(), item.descent(), item.width()});
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<TRun> Runs;
        std::vector<TShape> Shapes;
        std::vector<TItem> Items;
        bool Filling = false;
    };
    mutable TEngine FEngine;
};

// Runs of different sizes on one line stand on one baseline, the small
// ones not hung from the top of the tall ones.
TEST_F(HtmlTextTest, RunsOfDifferentSizesShareTheLinesBaseline) {
    TTextRecordingDevice device;
    {
        QPainter painter(&device);
        TGPGraphics graphics(painter);
        THtmlTextResult result;
        DrawHtmlText(graphics, font,
                     QStringLiteral("<FONT size=\"8\" color=\"clYellow\">yellow</FONT> "
                                    "<FONT size=\"20\" color=\"clLime\">big lime</FONT> small<br>next"),
                     options, result);
    }
    std::vector<QString> texts;
    for (const auto& run : device.Runs()) texts.push_back(run.Text.trimmed());
    ASSERT_EQ(texts, (std::vector<QString>{QStringLiteral("yellow"), QStringLiteral("big"), QStringLiteral("lime"),
                                           QStringLiteral("small"), QStringLiteral("next")}));
    const double baseline = device.Runs()[1].Baseline.y();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(device.Runs()[i].Baseline.y(), baseline, 0.5) << i;
    EXPECT_GT(device.Runs()[4].Baseline.y(), baseline);
}

// Where each run of a line starts, as drawn.
std::vector<TTextRecordingDevice::TRun> DrawnRuns(const TFont& font, const QString& html,
                                                  const THtmlTextOptions& options) {
    TTextRecordingDevice device;
    {
        QPainter painter(&device);
        TGPGraphics graphics(painter);
        THtmlTextResult result;
        DrawHtmlText(graphics, font, html, options, result);
    }
    return device.Runs();
}

double StartOf(const std::vector<TTextRecordingDevice::TRun>& runs, const QString& text) {
    for (const auto& run : runs)
        if (run.Text.trimmed() == text) return run.Baseline.x();
    ADD_FAILURE() << "no run " << text.toStdString();
    return 0;
}

// What a page draws: its text runs and its lines and fills.
struct TDrawnPage {
    std::vector<TTextRecordingDevice::TRun> Runs;
    std::vector<TTextRecordingDevice::TShape> Shapes;
    THtmlTextResult Result;
};

TDrawnPage DrawnPage(const TFont& font, const QString& html, const THtmlTextOptions& options) {
    TTextRecordingDevice device;
    TDrawnPage page;
    {
        QPainter painter(&device);
        TGPGraphics graphics(painter);
        DrawHtmlText(graphics, font, html, options, page.Result);
    }
    page.Runs = device.Runs();
    page.Shapes = device.Shapes();
    return page;
}

const TTextRecordingDevice::TRun& RunOf(const TDrawnPage& page, const QString& text) {
    for (const auto& run : page.Runs)
        if (run.Text.trimmed() == text) return run;
    ADD_FAILURE() << "no run " << text.toStdString();
    static const TTextRecordingDevice::TRun none;
    return none;
}

// Text lays out as written: a list's end ends its line and the next line
// starts at the left again; a paragraph's end ends its line, while its
// alignment and indent hold for the lines after it until a paragraph tag
// changes them.
TEST_F(HtmlTextTest, ListAndParagraphEndsEndTheirLinesAndAParagraphsPlacingHolds) {
    const double home = RunOf(DrawnPage(font, QStringLiteral("left"), options), QStringLiteral("left")).Baseline.x();
    const TDrawnPage list =
        DrawnPage(font, QStringLiteral("<ul><li>item three</ul>yellow back"), options);
    EXPECT_GT(RunOf(list, QStringLiteral("yellow")).Baseline.y(), RunOf(list, QStringLiteral("three")).Baseline.y());
    EXPECT_EQ(RunOf(list, QStringLiteral("yellow")).Baseline.x(), home);
    // An item its own end closed leaves no empty line before what follows.
    const TDrawnPage closed = DrawnPage(font, QStringLiteral("<ul><li>item</li></ul>next"), options);
    EXPECT_EQ(RunOf(closed, QStringLiteral("next")).Baseline.y() - RunOf(closed, QStringLiteral("item")).Baseline.y(),
              RunOf(list, QStringLiteral("yellow")).Baseline.y() - RunOf(list, QStringLiteral("three")).Baseline.y());

    const TDrawnPage centred = DrawnPage(
        font, QStringLiteral("<p align=\"center\">middle</p>cd<br>centred too<br><p align=\"left\">left"), options);
    const TDrawnPage middleAlone = DrawnPage(font, QStringLiteral("<p align=\"center\">cd"), options);
    EXPECT_GT(RunOf(centred, QStringLiteral("middle")).Baseline.x(), 200);
    EXPECT_GT(RunOf(centred, QStringLiteral("cd")).Baseline.y(), RunOf(centred, QStringLiteral("middle")).Baseline.y());
    EXPECT_EQ(RunOf(centred, QStringLiteral("cd")).Baseline.x(), RunOf(middleAlone, QStringLiteral("cd")).Baseline.x());
    EXPECT_GT(RunOf(centred, QStringLiteral("centred")).Baseline.x(), 200);
    EXPECT_EQ(RunOf(centred, QStringLiteral("left")).Baseline.x(), home);
    const TDrawnPage indented =
        DrawnPage(font, QStringLiteral("<p indent=\"40\">in</p>out<br><p indent=\"0\">back"), options);
    EXPECT_EQ(RunOf(indented, QStringLiteral("in")).Baseline.x(), home + 40);
    EXPECT_EQ(RunOf(indented, QStringLiteral("out")).Baseline.x(), home + 40);
    EXPECT_EQ(RunOf(indented, QStringLiteral("back")).Baseline.x(), home);
}

// A rule spans the line from its start whatever placed the text before it;
// struck text has its line through the middle of the text.
TEST_F(HtmlTextTest, RulesSpanTheLineAndStruckTextIsStruck) {
    const TDrawnPage ruled = DrawnPage(font, QStringLiteral("<p align=\"center\">centred<hr>"), options);
    std::vector<QRectF> lines;
    for (const auto& shape : ruled.Shapes)
        if (!shape.Filled) lines.push_back(shape.Bounds);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].left(), options.Bounds.Left + 1);
    EXPECT_EQ(lines[0].right(), options.Bounds.Right);
    EXPECT_GT(lines[0].top(), RunOf(ruled, QStringLiteral("centred")).Baseline.y());

    const TDrawnPage struck = DrawnPage(font, QStringLiteral("plain <s>struck</s> plain"), options);
    const auto& run = RunOf(struck, QStringLiteral("struck"));
    std::vector<QRectF> strikes;
    for (const auto& shape : struck.Shapes)
        if (!shape.Filled) strikes.push_back(shape.Bounds);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_NEAR(strikes[0].left(), run.Baseline.x(), 2.0);
    EXPECT_GT(strikes[0].width(), 20);
    EXPECT_LT(strikes[0].top(), run.Baseline.y() - 1);
    EXPECT_GT(strikes[0].top(), run.Baseline.y() - TextHeight(QStringLiteral("gh"), font) / 2.0 - 1);
}

// The laid-out width is the widest line's own width + 2, whatever places
// the lines: the splash sizes and places its text boxes by it, so an
// aligned or indented paragraph must not move them. A right-aligned line
// is drawn past that width.
TEST_F(HtmlTextTest, LaidOutWidthIsTheWidestLinesOwnWidth) {
    const int plain = Measure(QStringLiteral("abc")).LaidOutWidth;
    EXPECT_GT(plain, 2);
    EXPECT_LT(plain, 100);
    for (const char* placed : {"<p align=\"center\">abc</p>", "<p align=\"right\">abc</p>",
                               "<p indent=\"40\">abc</p>", "<p align=\"center\" indent=\"40\">abc", "abc<hr>"}) {
        EXPECT_EQ(Measure(QString::fromLatin1(placed)).LaidOutWidth, plain) << placed;
        THtmlTextResult drawn;
        Draw(QString::fromLatin1(placed), drawn);
        EXPECT_EQ(drawn.LaidOutWidth, plain) << placed;
    }
    const TDrawnPage right = DrawnPage(font, QStringLiteral("<p align=\"right\">abc</p>"), options);
    EXPECT_GT(RunOf(right, QStringLiteral("abc")).Baseline.x(), options.Bounds.Left + right.Result.LaidOutWidth);
}

// An underlined link is underlined under the spaces between its words too,
// and no further than its last word.
TEST_F(HtmlTextTest, ALinksUnderlineGoesOnUnderTheSpacesBetweenItsWords) {
    const TDrawnPage page =
        DrawnPage(font, QStringLiteral("<a href=\"x\">two linked words</a> after"), options);
    std::vector<std::pair<double, double>> underlines;
    for (const auto& shape : page.Shapes)
        if (shape.Filled) underlines.emplace_back(shape.Bounds.left(), shape.Bounds.right());
    ASSERT_EQ(underlines.size(), 3U);
    std::sort(underlines.begin(), underlines.end());
    ASSERT_FALSE(page.Runs.empty());
    EXPECT_NEAR(underlines.front().first, page.Runs.front().Baseline.x(), 1.0);
    for (std::size_t i = 1; i < underlines.size(); ++i)
        EXPECT_LE(underlines[i].first, underlines[i - 1].second) << "a gap before word " << i + 1;
    EXPECT_LT(underlines.back().second, RunOf(page, QStringLiteral("after")).Baseline.x());
}

// The plain text ends a line wherever a tag ends one with text on it, and
// at every break and line feed.
TEST_F(HtmlTextTest, PlainTextKeepsTheLineBreaks) {
    struct Case {
        QString Html;
        QString Plain;
    };
    const Case cases[] = {
        {QStringLiteral("<ul><li>one</li><li>two</ul>after"), QStringLiteral("one\rtwo\rafter")},
        {QStringLiteral("<p>para</p>after"), QStringLiteral("para\rafter")},
        {QStringLiteral("text<hr>more"), QStringLiteral("text\rmore")},
        {QStringLiteral("one<BR><BR>two"), QStringLiteral("one\r\rtwo")},
        {QStringLiteral("unix\nlines\r\nand\rothers"), QStringLiteral("unix\rlines\rand\rothers")},
    };
    for (const Case& c : cases) EXPECT_EQ(Measure(c.Html).PlainText, c.Plain) << c.Html.toStdString();
}

// A glyph a fallback font draws (Chinese in a Latin face) stands taller
// than the face's own line: its line is as tall as it, the next line's
// background is filled below it, and it stands on the line's baseline.
TEST_F(HtmlTextTest, AFallbackGlyphTallerThanTheLineIsNotPaintedOver) {
    font.SetName(QStringLiteral("DejaVu Sans"));
    font.SetSize(14);
    const QString tall = QStringLiteral("\u4E2D\u6587\u5B57\u4F53");
    const TDrawnPage page = DrawnPage(
        font, QStringLiteral("ab ") + tall + QStringLiteral("<br><FONT bgcolor=\"clYellow\">next line</FONT>"), options);
    const auto& glyphs = RunOf(page, tall);
    QTextLayout layout(tall, TGPGraphics::MakeFont(font)->Font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    const double descent = line.descent();
    layout.endLayout();
    EXPECT_GT(descent, QFontMetricsF(TGPGraphics::MakeFont(font)->Font()).descent());
    std::vector<QRectF> fills;
    for (const auto& shape : page.Shapes)
        if (shape.Filled) fills.push_back(shape.Bounds);
    ASSERT_FALSE(fills.empty());
    EXPECT_GE(fills.front().top() + 0.5, glyphs.Baseline.y() + descent);
    EXPECT_NEAR(RunOf(page, QStringLiteral("ab")).Baseline.y(), glyphs.Baseline.y(), 0.5);
}

// A text is measured with the fonts that draw it: every piece drawn, in
// the face or in a fallback font, lies inside the measured box, and lines
// set one measured height apart do not overlap.
TEST(GdipMeasureString, TheBoxHoldsTheTextAsDrawnInFallbackFonts) {
    const QString texts[] = {QStringLiteral("\u4E2D\u6587\u5B57\u4F53\u6D4B\u91CF \u5BBD\u5EA6"),
                             QStringLiteral("Mixed \u4E2D\u6587 and ascii"), QStringLiteral("plain ascii")};
    for (const QString& face : {QStringLiteral("DejaVu Sans"), QStringLiteral("Tahoma")}) {
        const TGPFont font(face, 14);
        const TGPSolidBrush ink(0xFF000000u);
        for (const QString& text : texts) {
            TTextRecordingDevice device;
            TGPRectF box;
            {
                QPainter painter(&device);
                TGPGraphics graphics(painter);
                ASSERT_EQ(graphics.MeasureString(text, -1, &font, TGPPointF{10, 20}, nullptr, box), Ok);
                graphics.DrawString(text, -1, &font, TGPPointF{10, 20}, &ink);
                graphics.DrawString(text, -1, &font, TGPPointF{10, 20 + box.Height}, &ink);
            }
            const std::string name = face.toStdString() + " " + text.toStdString();
            ASSERT_FALSE(device.Items().empty()) << name;
            double firstLineBottom = 0;
            double secondLineTop = 1e9;
            for (const auto& item : device.Items()) {
                if (item.Baseline.y() < 20 + box.Height) {
                    firstLineBottom = std::max(firstLineBottom, item.Baseline.y() + item.Descent);
                    EXPECT_LE(item.Baseline.x() + item.Width, box.X + box.Width + 0.5) << name;
                    EXPECT_GE(item.Baseline.y() - item.Ascent, box.Y - 0.5) << name;
                } else {
                    secondLineTop = std::min(secondLineTop, item.Baseline.y() - item.Ascent);
                }
            }
            EXPECT_LE(firstLineBottom, box.Y + box.Height + 0.5) << name;
            EXPECT_LE(firstLineBottom, secondLineTop + 0.5) << name;
        }
    }
}

// A lone space between two font tags still separates the words around it;
// where it separates nothing (after a tag at a line's start) it takes no
// room.
TEST_F(HtmlTextTest, ALoneSpaceSeparatesWordsAndTakesNoRoomElsewhere) {
    const QString lime = QStringLiteral("<FONT size=\"20\" color=\"clLime\">lime</FONT>");
    const double glued = StartOf(DrawnRuns(font, lime + QStringLiteral("small"), options), QStringLiteral("small"));
    const double spaced = StartOf(DrawnRuns(font, lime + QStringLiteral(" small"), options), QStringLiteral("small"));
    const double wordSpace =
        StartOf(DrawnRuns(font, QStringLiteral("lime small"), options), QStringLiteral("small")) -
        StartOf(DrawnRuns(font, QStringLiteral("limesmall"), options), QStringLiteral("limesmall"));
    EXPECT_GT(spaced, glued);
    EXPECT_GE(spaced - glued, 1.0);
    EXPECT_GT(wordSpace, 0);
    EXPECT_EQ(Measure(lime + QStringLiteral(" small")).LaidOutWidth - Measure(lime + QStringLiteral("small")).LaidOutWidth,
              static_cast<int>(spaced - glued));

    const double alone = StartOf(DrawnRuns(font, QStringLiteral("word"), options), QStringLiteral("word"));
    EXPECT_EQ(StartOf(DrawnRuns(font, QStringLiteral("<B> </B>word"), options), QStringLiteral("word")), alone);
    EXPECT_EQ(Measure(QStringLiteral("<B>word</B> <BR>")).LaidOutWidth,
              Measure(QStringLiteral("<B>word</B><BR>")).LaidOutWidth);
}

QString Utf16(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// Control characters other than the tab and the line ends, a null among
// them, leave a text laid out, drawn, hit-tested and given as plain text
// exactly as the same text without them, wherever they stand: in a run, at
// its ends, between spaces, in a link, in a tag or an entity, at the end.
// A null ends nothing: the run it stands in is drawn whole.
TEST_F(HtmlTextTest, AControlCharacterLaysOutAsTheTextWithoutIt) {
    struct Case {
        std::u16string_view Html;
        std::u16string_view Without;
        std::u16string_view Plain;
    };
    const Case cases[] = {
        {u"<b>a\0b</b> end"sv, u"<b>ab</b> end"sv, u"ab end"sv},
        {u"x <b>\x1b</b> y"sv, u"x <b></b> y"sv, u"x  y"sv},
        {u"one \x01 two"sv, u"one  two"sv, u"one  two"sv},
        {u"one\x7ftwo \u0085three \u009f\x10"sv, u"onetwo three "sv, u"onetwo three "sv},
        {u"<i>\x02word\x03</i> next"sv, u"<i>word</i> next"sv, u"word next"sv},
        {u"<a href=\"t\">li\0nk \x1ftext</a> after"sv, u"<a href=\"t\">link text</a> after"sv,
         u"link text after"sv},
        {u"end\0"sv, u"end"sv, u"end"sv},
        {u"<b>bold</b>\0"sv, u"<b>bold</b>"sv, u"bold"sv},
        {u"<\x01" u"b>bold</b\0> x"sv, u"<b>bold</b> x"sv, u"bold x"sv},
        {u"&am\x01p; &l\0t;"sv, u"&amp; &lt;"sv, u"& <"sv},
        // What stays: the characters next to the control ranges, tabs and
        // line ends.
        {u"~\u00a0\u00a1 words"sv, u"~\u00a0\u00a1 words"sv, u"~\u00a0\u00a1 words"sv},
        {u"a\tb"sv, u"a\tb"sv, u"a\tb"sv},
        {u"a\nb\r\nc\rd"sv, u"a<br>b<br>c<br>d"sv, u"a\rb\rc\rd"sv},
    };
    options.PointX = 8;
    options.PointY = 6;
    options.FocusIndex = 0;
    for (const Case& c : cases) {
        const QString html = Utf16(c.Html);
        const QString without = Utf16(c.Without);
        SCOPED_TRACE(html.toUtf8().toPercentEncoding().toStdString());
        const THtmlTextResult measured = Measure(html);
        const THtmlTextResult expected = Measure(without);
        EXPECT_EQ(measured.LaidOutWidth, expected.LaidOutWidth);
        EXPECT_EQ(measured.LaidOutHeight, expected.LaidOutHeight);
        EXPECT_EQ(measured.PlainText, Utf16(c.Plain));
        EXPECT_EQ(expected.PlainText, Utf16(c.Plain));
        EXPECT_EQ(measured.LinkUnderPoint, expected.LinkUnderPoint);
        EXPECT_EQ(measured.LinkIndexUnderPoint, expected.LinkIndexUnderPoint);
        EXPECT_EQ(measured.LinkRect, expected.LinkRect);

        const TDrawnPage drawn = DrawnPage(font, html, options);
        const TDrawnPage drawnWithout = DrawnPage(font, without, options);
        EXPECT_EQ(drawn.Runs.size(), drawnWithout.Runs.size());
        for (std::size_t i = 0; i < std::min(drawn.Runs.size(), drawnWithout.Runs.size()); ++i) {
            EXPECT_EQ(drawn.Runs[i].Text, drawnWithout.Runs[i].Text) << i;
            EXPECT_EQ(drawn.Runs[i].Baseline, drawnWithout.Runs[i].Baseline) << i;
        }
        EXPECT_EQ(drawn.Shapes.size(), drawnWithout.Shapes.size());
        for (std::size_t i = 0; i < std::min(drawn.Shapes.size(), drawnWithout.Shapes.size()); ++i)
            EXPECT_EQ(drawn.Shapes[i].Bounds, drawnWithout.Shapes[i].Bounds) << i;
        EXPECT_EQ(drawn.Result.FocusedLink, drawnWithout.Result.FocusedLink);
        EXPECT_EQ(drawn.Result.LaidOutWidth, expected.LaidOutWidth);
    }
    // The tab is text: it takes room.
    EXPECT_GT(Measure(QStringLiteral("a\tb")).LaidOutWidth, Measure(QStringLiteral("ab")).LaidOutWidth);
}

TEST_F(HtmlTextTest, EmptyTextIsOneLineHigh) {
    const THtmlTextResult empty = Measure(QString());
    EXPECT_EQ(empty.LaidOutHeight, TextHeight(QStringLiteral("gh"), font) + 2);
    EXPECT_EQ(empty.LaidOutWidth, 0);
}

TEST_F(HtmlTextTest, LongWordGetsItsOwnLine) {
    options.Bounds = Rect(0, 0, 40, 200);
    const int oneLine = Measure(QStringLiteral("x")).LaidOutHeight;
    const THtmlTextResult result = Measure(QStringLiteral("WWWWWWWWWWWWWWWWWWWW y"));
    EXPECT_EQ(result.LaidOutHeight, 2 * (oneLine - 2) + options.LineGap + 2);
    EXPECT_GT(result.LaidOutWidth, 40);
}

TEST_F(HtmlTextTest, LinkHitTestsAnswerTheLinkUnderThePoint) {
    const QString html = QStringLiteral("<A href=\"First\">first</A> and <A href=\"Second\">second</A>");
    options.HotSpotOnly = true;
    const int middle = Measure(html).LaidOutHeight / 2;
    int firstHits = 0;
    for (int x = 0; x < 200; x += 3) {
        options.PointX = x;
        options.PointY = middle;
        THtmlTextResult result;
        const bool hit = Draw(html, result);
        EXPECT_EQ(result.LinkCount, 2);
        EXPECT_TRUE(result.LinkIndexUnderPoint == -1 || result.LinkIndexUnderPoint == 1 ||
                    result.LinkIndexUnderPoint == 2);
        if (result.LinkIndexUnderPoint == 1) {
            ++firstHits;
            EXPECT_TRUE(hit);
            EXPECT_EQ(result.LinkUnderPoint, QStringLiteral("First"));
            EXPECT_LE(result.LinkRect.Left, x);
            EXPECT_GE(result.LinkRect.Right, x);
        }
        if (result.LinkIndexUnderPoint == 2) {
            EXPECT_EQ(result.LinkUnderPoint, QStringLiteral("Second"));
        }
    }
    EXPECT_GT(firstHits, 0);
    options.PointX = 5;
    options.PointY = 500;
    THtmlTextResult below;
    EXPECT_FALSE(Draw(html, below));
    EXPECT_EQ(below.LinkIndexUnderPoint, -1);
}

TEST_F(HtmlTextTest, FocusedLinkIsReportedWhileDrawing) {
    options.FocusIndex = 1;
    THtmlTextResult result;
    Draw(QStringLiteral("<A href=\"a\">one</A> <A href=\"b\">two</A>"), result);
    EXPECT_EQ(result.FocusedLink, QStringLiteral("b"));
}

TEST_F(HtmlTextTest, ColoursByNameAndHex) {
    EXPECT_EQ(ColorFromName(QStringLiteral("clwhite")), 0xFFFFFFu);
    EXPECT_EQ(ColorFromName(QStringLiteral("clbtnface")), SystemColor(15));
    EXPECT_EQ(ColorFromName(QStringLiteral("clunknown")), 0u);
    EXPECT_EQ(ColorFromHex(QStringLiteral("#FF8000")), RGB(255, 128, 0));
    for (const char* bad : {"#FFF", "#", "", "#12345G", "FF8000"}) EXPECT_EQ(ColorFromHex(QLatin1String(bad)), 0u) << bad;
    QString text = QStringLiteral("xAbCabc");
    EXPECT_TRUE(ReplaceFirstNoCase(QStringLiteral("abc"), QStringLiteral("-"), text));
    EXPECT_EQ(text, QStringLiteral("x-abc"));
    EXPECT_FALSE(ReplaceFirstNoCase(QStringLiteral("zz"), QStringLiteral("-"), text));
}

TEST_F(HtmlTextTest, PicturesComeFromTheListOnlyForValidIndexesAndFromTheContainerByName) {
    TCustomImageList images(16, 16);
    images.Add(QImage(16, 16, QImage::Format_ARGB32));
    options.Images = &images;
    const int plain = Measure(QStringLiteral("x")).LaidOutWidth;
    EXPECT_GT(Measure(QStringLiteral("x<IMG src=\"IDX:0\">")).LaidOutWidth, plain + 15);
    for (const char* index : {"IDX:1", "IDX:-1", "IDX:99999999999999", "IDX:"})
        EXPECT_EQ(Measure(QStringLiteral("x<IMG src=\"%1\">").arg(QLatin1String(index))).LaidOutWidth, plain) << index;

    TGDIPPictureContainer container;
    TPictureItem* item = container.Items().Add();
    item->SetName(QStringLiteral("Logo"));
    item->Picture()->LoadFromBytes(PngBytes(30, 40, QColor(200, 0, 0)));
    options.Pictures = &container;
    const THtmlTextResult own = Measure(QStringLiteral("x<IMG src=\"logo\">"));
    EXPECT_EQ(own.LaidOutWidth, plain + 30);
    EXPECT_EQ(own.LaidOutHeight, 40 + 2);
    const THtmlTextResult stretched = Measure(QStringLiteral("x<IMG src=\"LOGO\" width=\"50\" height=\"10\">"));
    EXPECT_EQ(stretched.LaidOutWidth, plain + 50);
    EXPECT_EQ(Measure(QStringLiteral("x<IMG src=\"missing\">")).LaidOutWidth, plain);
}

TEST_F(HtmlTextTest, AnyBoundsLayOutNonNegativeSizesAndRepeatIdentically) {
    const QString html = QStringLiteral("<P align=\"center\"><UL><LI>one<LI type=\"square\">two</UL><HR>"
                                        "<OF x=\"99999999999\">far</OF><IN x=\"-5\">in<SUB>s</SUB><SUP>p</SUP>"
                                        "<SHADOW>sh</SHADOW><E>err</E><HI>hi</HI></P>");
    for (const TRect& bounds : {Rect(0, 0, 0, 0), Rect(10, 10, -50, -50), Rect(0, 0, 300, 100), Rect(0, 0, 1, 1000)}) {
        options.Bounds = bounds;
        for (bool measureOnly : {true, false}) {
            options.MeasureOnly = measureOnly;
            surface.fill(Qt::black);
            THtmlTextResult first;
            Draw(html, first);
            const QImage firstPicture = surface;
            surface.fill(Qt::black);
            THtmlTextResult second;
            Draw(html, second);
            EXPECT_GE(first.LaidOutWidth, 0);
            EXPECT_GE(first.LaidOutHeight, 0);
            EXPECT_EQ(first.LaidOutWidth, second.LaidOutWidth);
            EXPECT_EQ(first.LaidOutHeight, second.LaidOutHeight);
            EXPECT_EQ(first.PlainText, second.PlainText);
            EXPECT_EQ(firstPicture, surface);
        }
    }
}

// Glyphs too large for Qt's glyph cache are filled from their outlines,
// which come out shifted by whatever fraction of a pixel the last glyph
// rendered in the same face stood at. The first paint renders its small
// glyphs afresh, later ones take them from the cache: all must match.
TEST_F(HtmlTextTest, LargeTextDrawsTheSamePixelsOnTheFirstPaintAsOnLaterOnes) {
    QImage paints[2];
    for (QImage& paint : paints) {
        paint = QImage(64, 48, QImage::Format_ARGB32_Premultiplied);
        paint.fill(Qt::black);
        TGPGraphics graphics(paint);
        THtmlTextOptions wrapped;
        wrapped.Bounds = Rect(0, 0, 64, 48);
        wrapped.BlinkOn = false;
        THtmlTextResult result;
        DrawHtmlText(graphics, font, QStringLiteral("><Fsize\"82\"><BL>b"), wrapped, result);
    }
    EXPECT_EQ(paints[0], paints[1]);
}

TEST_F(HtmlTextTest, LargeTextDrawsTheSamePixelsWhateverSmallTextWasDrawnBefore) {
    const QString large = QStringLiteral("<FONT size=\"80\" color=\"clWhite\">bd</FONT>");
    const auto paint = [this](const QString& html) {
        surface.fill(Qt::black);
        THtmlTextResult result;
        Draw(html, result);
        return surface;
    };
    const QImage alone = paint(large);
    // Text new to the process, so its glyphs are rendered afresh; each size
    // puts them at other fractions of a pixel.
    const std::vector<std::pair<int, QString>> smallTexts{
        {7, QStringLiteral("q%")}, {10, QStringLiteral("jz")}, {11, QStringLiteral("Kw")}, {13, QStringLiteral("v#")}};
    for (const auto& [size, text] : smallTexts) {
        paint(QStringLiteral("<FONT size=\"%1\" color=\"clWhite\">%2</FONT>").arg(size).arg(text));
        EXPECT_EQ(paint(large), alone) << size << ' ' << text.toStdString();
    }
}

// The fuzz seed first_layout_control_characters: null characters and
// U+0001 among text that needs a fallback font. Qt looks a control
// character up in a fallback font only once another character has loaded
// that font, and a font that maps control characters (the added font
// stands for them) has line metrics of its own: the first layout in a
// process came out lower than every later one, also without the offset
// that places the text beyond the surface. Adding the font starts the font
// engines afresh, as a new process has them.
TEST_F(HtmlTextTest, TheFirstLayoutOfATextIsTheSameAsEveryLaterOne) {
    static const char kMarkup[] =
        "\0<OF x=\"2147488647\">a>b</DFHSMincho-W3\0\0\0\xc8LI type=\"circle\">b<UL\0\0\0\0\0%!PS-AdobeFont</B>("
        "\0\0\0\0\0\0\0<U>u</U><S>s1/S><SUB>1</SUB><SUP>\xc4\xd0\xcd\xac\xab\0\0\x01\0\0\0\0\0>o>b</B><I>i</I>"
        "<U>u</U><S>s1/S><SUB>1</SUB><SUP></2SUP><SHADOW>sh<\">centre<re</P>octet-";
    const QString seed = QString::fromUtf8(kMarkup, sizeof kMarkup - 1);
    const QString onSurface = QString(seed).remove(QStringLiteral("<OF x=\"2147488647\">"));
    const std::vector<std::pair<QString, TRect>> cases{{seed, Bounds(0, 8448, -14336, 25600)},
                                                       {onSurface, Rect(0, 0, 500, 250)}};
    for (const auto& [html, bounds] : cases) {
        options.Bounds = bounds;
        const test::TAddedControlCharacterFont afresh;
        ASSERT_TRUE(afresh.Added());
        THtmlTextResult first;
        surface.fill(Qt::black);
        Draw(html, first);
        const QImage firstPicture = surface;
        THtmlTextResult later;
        surface.fill(Qt::black);
        Draw(html, later);
        EXPECT_EQ(first.LaidOutHeight, later.LaidOutHeight);
        EXPECT_EQ(first.LaidOutWidth, later.LaidOutWidth);
        EXPECT_EQ(first.PlainText, later.PlainText);
        EXPECT_EQ(firstPicture, surface);
    }
}

// Answers a plain icon for names and records what it was asked.
class TFakeIcons : public IShellIconProvider {
public:
    QImage Icon(const QString& nameOrPath, bool large) const override {
        Asked.push_back({nameOrPath, large});
        QImage icon(large ? 32 : 16, large ? 32 : 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        return icon;
    }
    mutable std::vector<std::pair<QString, bool>> Asked;
};

TEST_F(HtmlTextTest, ShellIconsComeFromTheProviderBySizeAndName) {
    TFakeIcons icons;
    options.ShellIcons = &icons;
    const int plain = Measure(QStringLiteral("x")).LaidOutWidth;
    EXPECT_EQ(Measure(QStringLiteral("x<img src=\"ssys:readme.txt\">")).LaidOutWidth, plain + 16);
    EXPECT_EQ(Measure(QStringLiteral("x<IMG src=\"LSYS:/no/such/folder\">")).LaidOutWidth, plain + 32);
    ASSERT_EQ(icons.Asked.size(), 2u);
    EXPECT_EQ(icons.Asked[0], std::make_pair(QStringLiteral("readme.txt"), false));
    EXPECT_EQ(icons.Asked[1], std::make_pair(QStringLiteral("/no/such/folder"), true));
    EXPECT_TRUE(TThemeShellIconProvider().Icon(QStringLiteral("3"), false).isNull());
}

// No file has a null character in its name; the type lookup behind the
// theme's icons reads past its tables on some such names.
TEST_F(HtmlTextTest, NamesWithNullCharactersHaveNoThemeIcon) {
    const QString name = QStringLiteral("x") + QChar(u'\0') + QChar(u'\0') + QStringLiteral(".txt");
    const auto lookUp = [&] {
        THtmlTextResult drawn;
        Draw(QStringLiteral("<IMG src=\"SSYS:") + name + QStringLiteral("\">"), drawn);
        return TThemeShellIconProvider().Icon(name, true).isNull();
    };
    const qv8::test::TChildEnd end = qv8::test::RunInBoundedChild(lookUp, {.Seconds = 60});
    EXPECT_EQ(end, qv8::test::TChildEnd::Passed) << qv8::test::ChildEndName(end);
}

// Four megabytes of words wrap into a hundred thousand lines in well under
// the bound; a layout that searched or copied the rest of the text for each
// word or line would take many minutes.
TEST_F(HtmlTextTest, ALongWrappedTextIsLaidOutInTimeInProportionToItsLength) {
    constexpr int kWords = 800'000;
    const QString html = QStringLiteral("word ").repeated(kWords) + QStringLiteral("<B>end</B>");
    const int oneLine = Measure(QStringLiteral("word")).LaidOutHeight;
    const auto layOut = [&] {
        const THtmlTextResult measured = Measure(html);
        return measured.PlainText.size() == 5 * kWords + 3 && measured.LaidOutHeight > 1000 * oneLine;
    };
    const qv8::test::TChildEnd end = qv8::test::RunInBoundedChild(layOut, {.Seconds = 30});
    EXPECT_EQ(end, qv8::test::TChildEnd::Passed) << qv8::test::ChildEndName(end);
}

// An offset at the end of the int range leaves the line no room: the
// picture after it goes to the next line rather than the position wrapping
// round to the line's start. The text after such an offset is laid out
// and drawn (off the surface) without overflowing anywhere.
TEST_F(HtmlTextTest, OffsetAtTheEndOfTheIntRangeStopsThere) {
    TFakeIcons icons;
    options.ShellIcons = &icons;
    const int gh = TextHeight(QStringLiteral("gh"), font);
    EXPECT_EQ(Measure(QStringLiteral("<IMG src=\"SSYS:a.txt\">")).LaidOutHeight, std::max(gh, 16) + 2);
    const THtmlTextResult pushed = Measure(QStringLiteral("<OF x=\"2147483647\"><IMG src=\"SSYS:a.txt\">"));
    EXPECT_EQ(pushed.LaidOutHeight, gh + options.LineGap + 16 + 2);
    EXPECT_EQ(pushed.LaidOutWidth, std::numeric_limits<int>::max());

    // Everything after the offset lies two thousand million pixels to the
    // right: nothing of it may wrap round onto the surface.
    const QString farText =
        QStringLiteral("<OF x=\"2147483647\">a<BR><E><SHADOW>b</SHADOW></E> <A href=\"x\">c</A><BR>d");
    options.PointX = std::numeric_limits<int>::max();
    THtmlTextResult drawn;
    Draw(farText, drawn);
    EXPECT_EQ(drawn.PlainText.left(1), QStringLiteral("a"));
    QImage black(surface.size(), surface.format());
    black.fill(Qt::black);
    EXPECT_EQ(surface, black);
    // From bounds at the far left the same offset ends near the surface's
    // left edge, where the text is drawn.
    options.Bounds = Rect(std::numeric_limits<int>::min(), 0, 500, 250);
    Draw(farText, drawn);
    EXPECT_NE(surface, black);
}

TEST(PictureContainer, FindsTheFirstPictureByNameIgnoringAsciiCase) {
    TGDIPPictureContainer container;
    EXPECT_EQ(container.FindPicture(QStringLiteral("any")), nullptr);
    const char* names[] = {"Logo", "LOGO", "", "Über"};
    for (const char* name : names) container.Items().Add()->SetName(QString::fromUtf8(name));
    TGpGDIPPicture* first = container.Items().Items(0)->Picture();
    for (const char* query : {"logo", "LOGO", "lOgO"}) EXPECT_EQ(container.FindPicture(QLatin1String(query)), first);
    EXPECT_EQ(container.FindPicture(QString()), container.Items().Items(2)->Picture());
    EXPECT_EQ(container.FindPicture(QString::fromUtf8("Über")), container.Items().Items(3)->Picture());
    EXPECT_EQ(container.FindPicture(QString::fromUtf8("über")), nullptr);
    EXPECT_EQ(container.Version(), QStringLiteral("1.0.0.0"));
}

TEST(PictureContainer, ItemsCopyNameTagAndPicture) {
    TPictureItem source;
    source.SetName(QStringLiteral("n"));
    source.SetTag(7);
    source.Picture()->LoadFromBytes(PngBytes(3, 4, QColor(200, 0, 0)));
    TPictureItem copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Name(), QStringLiteral("n"));
    EXPECT_EQ(copy.Tag(), 7);
    EXPECT_EQ(copy.Picture()->Data(), source.Picture()->Data());
    TCollectionItem other;
    EXPECT_THROW(copy.Assign(other), Exception);
}

}  // namespace
}  // namespace qv8::gdiplus

namespace qv8::gdiplus {
namespace {

// A page that uses every tag, drawn as the splash screen draws it.
TEST(HtmlTextPicture, ScreenshotOfAPageWithEveryTag) {
    const QString dir = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set QV8_SCREENSHOT_DIR to save the picture";
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetSize(10);
    TGDIPPictureContainer container;
    TPictureItem* item = container.Items().Add();
    item->SetName(QStringLiteral("Logo"));
    item->Picture()->LoadFromBytes(PngBytes(24, 16, QColor(200, 0, 0)));
    THtmlTextOptions options;
    options.Bounds = Rect(10, 10, 470, 470);
    options.LineGap = 2;
    options.Pictures = &container;
    options.ShadowShift = 1;
    options.ShadowColor = clSilver;
    const QString page = QStringLiteral(
        "<P align=\"center\"><FONT size=\"16\" color=\"clNavy\"><B>Every tag</B></FONT></P>"
        "<P align=\"left\">Plain, <B>bold</B>, <I>italic</I>, <U>underlined</U>, <S>struck out</S>, <SHAD>shadowed</SHAD>, "
        "H<SUB>2</SUB>O and x<SUP>2</SUP>.<BR>"
        "<A href=\"https://example.org\">a link</A>, <HI>highlighted</HI>, <E>mispelled</E>, "
        "<FONT face=\"Times New Roman\" color=\"#C00000\">a face</FONT>, "
        "<FONT bgcolor=\"clYellow\">yellow back</FONT>, <BLINK>blinking</BLINK>, <Z>hidden</Z>shown."
        "<UL><LI>item one<LI type=\"square\" color=\"clRed\">item two<LI type=\"circle\" color=\"clGreen\">"
        "item three</UL>after the list<HR>"
        "<P align=\"right\">right-aligned paragraph</P>still right-aligned<BR><P align=\"left\">back at the left<BR>"
        "<P indent=\"30\">an indented paragraph</P>still indented<BR><P indent=\"0\">"
        "<IND x=\"120\">indented to 120<BR><OF x=\"40\">offset by 40<BR>still offset</OF><BR>"
        "a picture <IMG src=\"Logo\"> in the line<BR>"
        "<FONT face=\"DejaVu Sans\" size=\"14\">\u4E2D\u6587\u5B57\u4F53\u6D4B\u91CF \u5BBD\u5EA6</FONT><BR>"
        "<FONT bgcolor=\"clAqua\">the line below the Chinese text</FONT>"
        "<BODY bgcolor=\"clSilver\"> on a page background</BODY>");
    QImage shot(480, 480, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    {
        TGPGraphics graphics(shot);
        THtmlTextResult result;
        DrawHtmlText(graphics, font, page, options, result);
        const TGPPen frame(0xFF8080FFu);
        graphics.DrawRectangle(&frame, 10, 10, static_cast<float>(result.LaidOutWidth),
                               static_cast<float>(result.LaidOutHeight));
    }
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("htmltext-every-tag.png"))));
}

}  // namespace
}  // namespace qv8::gdiplus
