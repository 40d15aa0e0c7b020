/*
 * Checks the drawing objects and the library start-up by results that can be counted or read from
 * pixels. A typical test paints on a white image inside an inner block, which ends the
 * TGPGraphics, and then reads single pixels, chosen to lie just inside and just outside the
 * expected shape. Two kinds of state last longer than a call: the failure an object keeps until it
 * is read, and the use counts of the libraries. The start-up count is reached through free
 * functions, so a test has to undo its own start-ups before it ends.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <set>
#include <string>
#include <utility>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"
#include "qv8/widgets/gdiplus/GdipStartup.h"

namespace qv8::gdiplus {
namespace {

QImage WhiteObjectsPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == 0xFFFFFFFFu; }

TEST(GdipColors, Composition) {
    EXPECT_EQ(ComposeArgb(0x80, 0x12, 0x34, 0x56), 0x80123456u);
    // Red, green and blue have to land in that order below the alpha, however RGB packs them.
    EXPECT_EQ(ArgbFromColor(255, RGB(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(ArgbRed(0x80123456u), 0x12);
    // clBtnFace stands for a system colour, which has to be resolved to its components before
    // alpha is added.
    EXPECT_EQ(OpaqueArgbFromColor(clBtnFace), ComposeArgb(255, 212, 208, 200));
    EXPECT_EQ(ComposeRgb(1, 2, 3), 0xFF010203u);
}

TEST(GdipStatus, FailureIsKeptAndAnsweredOnce) {
    TGPLinearGradientBrush brush(TGPRectF{0, 0, 10, 10}, 0xFF000000u, 0xFFFFFFFFu, LinearGradientModeVertical);
    const ARGB colors[] = {0xFF000000u};
    const float positions[] = {0.f};
    // A count of 0 is refused although both arrays hold an entry.
    EXPECT_EQ(brush.SetInterpolationColors(colors, positions, 0), InvalidParameter);
    EXPECT_EQ(brush.SetGammaCorrection(true), Ok);  // an Ok does not clear it
    EXPECT_EQ(brush.GetLastStatus(), InvalidParameter);
    // Reading the failure cleared it, so the second read answers Ok.
    EXPECT_EQ(brush.GetLastStatus(), Ok);

    // The determinant of a matrix of zeros is 0, so Invert fails and leaves a failure for Clone to
    // meet.
    TGPMatrix matrix(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(matrix.Invert(), InvalidParameter);
    EXPECT_EQ(matrix.Clone(), nullptr);  // an earlier failure refuses the copy
    EXPECT_EQ(matrix.GetLastStatus(), InvalidParameter);
    // GetLastStatus has just taken the failure away, so the same matrix can be copied again.
    EXPECT_NE(matrix.Clone(), nullptr);
    EXPECT_EQ(TGPBrush().GetLastStatus(), NotImplemented);
}

TEST(GdipStatus, StartUpIsHarmlessToRepeat) {
    EXPECT_EQ(GdiplusStartup(), Ok);
    // Start-ups are counted: after two of them the first shutdown leaves the library started, and
    // the second ends it. The third has nothing left to undo and answers Ok as well.
    EXPECT_EQ(GdiplusStartup(), Ok);
    EXPECT_EQ(GdiplusShutdown(), Ok);
    EXPECT_TRUE(GdiplusStarted());
    EXPECT_EQ(GdiplusShutdown(), Ok);
    EXPECT_EQ(GdiplusShutdown(), Ok);
    EXPECT_FALSE(GdiplusStarted());
    // The initialise and finalise pair counts in the same way, and GdiplusStarted reports its
    // state too.
    InitializeGdiplusLibrary();
    InitializeGdiplusLibrary();
    FinalizeGdiplusLibrary();
    EXPECT_TRUE(GdiplusStarted());
    FinalizeGdiplusLibrary();
    EXPECT_FALSE(GdiplusStarted());
}

// A library of all 45 names, or one without the named function.
struct TFakeThemeLibrary {
    int Opens = 0;
    int Closes = 0;
    std::string Missing;
    int Marker = 0;
    // Gives the loader its three steps: open, look up a name, close. The lambdas hold a pointer to
    // this object, so it has to outlive the loader; the tests declare it first. The address of
    // Marker serves as library handle and as function address, since the loader needs something
    // that is not null.
    TLibraryBinding Binding() {
        return {[this](const QString&) -> void* {
                    ++Opens;
                    return &Marker;
                },
                [this](void*, const char* name) -> void* { return Missing == name ? nullptr : &Marker; },
                [this](void*) { ++Closes; }};
    }
};

TEST(ThemeLoaders, LoadOnceAndReleaseAtTheLastFinalization) {
    for (const bool guarded : {false, true}) {
        TFakeThemeLibrary library;
        TThemeLibraryLoader loader(QStringLiteral("Unit"), guarded, library.Binding());
        // Two initialisations open the library once and need two finalisations: the first leaves
        // it loaded, the second closes it.
        loader.Initialize();
        loader.Initialize();
        EXPECT_TRUE(loader.Loaded());
        EXPECT_EQ(loader.Functions().size(), 45u);
        EXPECT_EQ(library.Opens, 1);
        loader.Finalize();
        EXPECT_TRUE(loader.Loaded());
        loader.Finalize();
        EXPECT_FALSE(loader.Loaded());
        EXPECT_EQ(library.Closes, 1);
        EXPECT_EQ(loader.UseCount(), 0);
    }
}

TEST(ThemeLoaders, AMissingNameAssertsAndAnAbsentLibraryIsPassedOver) {
    TFakeThemeLibrary library;
    library.Missing = "IsAppThemed";
    TThemeLibraryLoader loader(QStringLiteral("GpSmoothTheme"), false, library.Binding());
    try {
        loader.Initialize();
        // Reached only if Initialize returns normally, which would mean that the missing name went
        // unnoticed.
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Assertion failure")));
        EXPECT_TRUE(error.Message().contains(QStringLiteral("GpSmoothTheme")));
    }
    // Names are looked up in a fixed order and those found before the failure are kept: 35 here,
    // so the missing one is the 36th of 45.
    EXPECT_EQ(loader.Functions().size(), 35u);  // the names before it
    // No binding is passed here, so the loader uses its default one. A library that cannot be
    // opened raises nothing and leaves the loader empty, and Finalize has to cope with that.
    TThemeLibraryLoader absent(QStringLiteral("GpTBXPVS"), true);
    absent.Initialize();
    EXPECT_FALSE(absent.Loaded());
    EXPECT_TRUE(absent.Functions().empty());
    absent.Finalize();
}

TEST(GdipGeometry, AntialiasedLineCoversOnlyItsRow) {
    QImage image = WhiteObjectsPicture(12, 4);
    {
        TGPGraphics graphics(image);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        const TGPPen pen(ComposeArgb(255, 0, 0, 0), 1);
        // The line is one pixel wide and has to fill row 1 alone, so whole coordinates mean pixel
        // centres. If y = 1 were the edge between two rows, antialiasing would spread the ink in
        // grey over rows 0 and 1.
        graphics.DrawLine(&pen, 0, 1, 10, 1);
    }
    // The end columns 0 and 10 are left out, as their coverage depends on how the line ends.
    for (int x = 1; x < 10; ++x) {
        EXPECT_TRUE(IsWhite(image, x, 0)) << x;
        EXPECT_EQ(image.pixel(x, 1), 0xFF000000u) << x;
        EXPECT_TRUE(IsWhite(image, x, 2)) << x;
    }
}

TEST(GdipGeometry, ImageRectanglesRoundHalvesToEven) {
    // The picture goes through PNG bytes in memory, so the image is made by decoding and its
    // format can be recognised.
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const TGPImage image(bytes);
    ASSERT_EQ(image.GetFormat(), ifPNG);
    QImage surface = WhiteObjectsPicture(30, 30);
    {
        TGPGraphics graphics(surface);
        // Left, top, width and height are each rounded by themselves: 0.5 to 0, 1.5 to 2, 10.5 to
        // 10 and 20.5 to 20. Rounding halves upwards would give 1, 2, 11 and 21.
        graphics.DrawImageRect(&image, TGPRectF{0.5f, 1.5f, 10.5f, 20.5f});
    }
    // Into (0, 2, 10, 20): columns 0..9, rows 2..21.
    EXPECT_EQ(surface.pixel(0, 2), 0xFFFF0000u);
    // The last pixel inside is followed by neighbours just beyond the right, top and bottom edges,
    // which together fix the size.
    EXPECT_EQ(surface.pixel(9, 21), 0xFFFF0000u);
    EXPECT_TRUE(IsWhite(surface, 10, 10));
    EXPECT_TRUE(IsWhite(surface, 5, 1));
    EXPECT_TRUE(IsWhite(surface, 5, 22));
}

TEST(GdipGeometry, ArcsRunClockwiseWithYDown) {
    TGPGraphicsPath path;
    // The circle has its centre at (5, 5) and radius 5, so the arc starts at (10, 5) and a quarter
    // turn ends it at (5, 10). Were it to run the other way, it would end at (5, 0).
    path.AddArc(0, 0, 10, 10, 0, 90);
    const QPointF end = path.Path().currentPosition();
    EXPECT_NEAR(end.x(), 5, 1e-3);
    EXPECT_NEAR(end.y(), 10, 1e-3);  // 90 degrees clockwise from east is south
}

TEST(GdipPictures, HatchStylesAreDistinctPatterns) {
    // The set holds whole patterns of eight rows; insert reports false when a style repeats one
    // already seen.
    std::set<std::array<std::uint8_t, 8>> seen;
    for (int style = 0; style < HatchStyleTotal; ++style) {
        const auto pattern = TGPHatchBrush::Pattern(style);
        ASSERT_TRUE(pattern) << style;
        EXPECT_TRUE(seen.insert(*pattern).second) << "style " << style << " repeats another";
    }
    EXPECT_FALSE(TGPHatchBrush::Pattern(HatchStyleTotal));
    // Anchored at the surface origin: the horizontal hatch paints row 0 and
    // row 8 whatever rectangle is filled.
    QImage surface = WhiteObjectsPicture(16, 16);
    {
        TGPGraphics graphics(surface);
        const TGPHatchBrush brush(HatchStyleHorizontal, 0xFF000000u, 0xFFFFFFFFu);
        graphics.FillRectangle(&brush, 3, 3, 10, 10);
    }
    // The rectangle starts at row 3. A pattern anchored there would put its lines on rows 3 and
    // 11, and row 8 would be white.
    EXPECT_EQ(surface.pixel(5, 8), 0xFF000000u);
    EXPECT_TRUE(IsWhite(surface, 5, 7));
    EXPECT_TRUE(IsWhite(surface, 5, 0));  // outside the rectangle
}

TEST(GdipPictures, EveryHatchStyleDrawsItsPattern) {
    for (int style = 0; style < HatchStyleTotal; ++style) {
        // Dereferenced without a check, since each style below HatchStyleTotal has a pattern, as
        // the previous test asserts.
        const auto pattern = *TGPHatchBrush::Pattern(style);
        QImage surface = WhiteObjectsPicture(16, 16);
        {
            TGPGraphics graphics(surface);
            const TGPHatchBrush brush(static_cast<HatchStyle>(style), 0xFF000000u, 0xFFFFFFFFu);
            graphics.FillRectangle(&brush, 0, 0, 16, 16);
        }
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Each byte is one row of eight pixels with the highest bit leftmost: x = 9, y =
                // 10 looks at byte 2 and bit 0x40. The 16 by 16 surface shows the pattern twice
                // each way, so its repeat is tested too.
                const bool fore = (pattern[static_cast<std::size_t>(y % 8)] & (0x80 >> (x % 8))) != 0;
                // An assertion and not an expectation, so a wrong pattern stops at its first pixel
                // and does not report hundreds.
                ASSERT_EQ(surface.pixel(x, y), fore ? 0xFF000000u : 0xFFFFFFFFu)
                    << "style " << style << " at " << x << "," << y;
            }
    }
}

TEST(GdipPictures, DashPatterns) {
    // Dash lengths are in pen widths, and with a pen of width 1 also in pixels. A dash is 3 on and
    // 1 off, a dot 1 on and 1 off, so dash-dot-dot repeats after 8 pixels and its second dash
    // starts at column 8.
    const struct {
        DashStyle Style;
        const char* Row;
    } cases[] = {
        {DashStyleSolid, "############"},
        {DashStyleDot, "#.#.#.#.#.#."},
        {DashStyleDash, "###.###.###."},
        {DashStyleDashDot, "###.#.###.#."},
        {DashStyleDashDotDot, "###.#.#.###."},
    };
    for (const auto& c : cases) {
        QImage surface = WhiteObjectsPicture(12, 1);
        {
            TGPGraphics graphics(surface);
            TGPPen pen(0xFF000000u, 1);
            pen.SetDashStyle(c.Style);
            // At y = 0.5 the line runs along the only row of the surface.
            graphics.DrawLine(&pen, 0, 0.5f, 12, 0.5f);
        }
        std::string row;
        for (int x = 0; x < 12; ++x) row += IsWhite(surface, x, 0) ? '.' : '#';
        EXPECT_EQ(row, c.Row) << c.Style;
    }
}

TEST(GdipText, LengthBeyondTheTextMeansTheWholeText) {
    const TGPFont font(QStringLiteral("Arial"), 10);
    QImage surface = WhiteObjectsPicture(10, 10);
    TGPGraphics graphics(surface);
    TGPRectF whole;
    TGPRectF minusOne;
    TGPRectF beyond;
    TGPRectF part;
    int fitted = 0;
    // An empty layout rectangle sets no limit, so this is the full width, against which the other
    // lengths are measured.
    EXPECT_EQ(graphics.MeasureString(QStringLiteral("abc"), 3, &font, TGPRectF{}, nullptr, whole), Ok);
    graphics.MeasureString(QStringLiteral("abc"), -1, &font, TGPRectF{}, nullptr, minusOne);
    graphics.MeasureString(QStringLiteral("abc"), 1000000, &font, TGPRectF{}, nullptr, beyond, &fitted);
    graphics.MeasureString(QStringLiteral("abc"), 1, &font, TGPRectF{}, nullptr, part);
    EXPECT_EQ(minusOne.Width, whole.Width);
    EXPECT_EQ(beyond.Width, whole.Width);
    EXPECT_EQ(fitted, 3);
    TGPRectF cut;
    // The text has seven characters with the null in fourth place; -1 counts only the three before
    // it.
    graphics.MeasureString(QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def"), -1, &font, TGPRectF{}, nullptr,
                           cut, &fitted);
    EXPECT_EQ(fitted, 3);  // -1 ends at the null the text is handed over with
    EXPECT_LT(part.Width, whole.Width);
    // Padding of a sixth of an em on each side.
    EXPECT_GT(whole.Width, 2 * font.EmPixels() / 6.0);
    // The last argument is the brush. Its absence is what is refused here, not the length of 99.
    EXPECT_EQ(graphics.DrawString(QStringLiteral("abc"), 99, &font, TGPPointF{0, 0}, nullptr), InvalidParameter);
}

// A path takes a text as the text routines do: -1 ends at the first null
// character; a length takes that many characters, a null among them taking
// no room; a length beyond the text means the whole text.
TEST(GdipGeometry, AddStringTakesTheTextAsDrawStringDoes) {
    // Answers the bounds of the text's outline. Equal bounds stand for equal text, which is enough
    // to tell the strings below apart by the characters taken.
    const auto outline = [](const QString& text, int length) {
        TGPGraphicsPath path;
        EXPECT_EQ(path.AddString(text, length, nullptr, FontStyleRegular, 12, TGPRectF{0, 0, 0, 0}, nullptr), Ok);
        return path.Path().boundingRect();
    };
    // Six characters with the null second. A length of 3 therefore takes a, the null and one b,
    // and has to measure like ab.
    const QString withNull = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("bbbb");
    const struct {
        QString Text;
        int Length;
        QString Taken;
    } cases[] = {
        {withNull, -1, QStringLiteral("a")},
        {withNull, 6, QStringLiteral("abbbb")},
        {withNull, 3, QStringLiteral("ab")},
        {withNull, 100, QStringLiteral("abbbb")},
        {QChar(u'\0') + QStringLiteral("abc"), -1, QString()},
        {QStringLiteral("abc"), -1, QStringLiteral("abc")},
        {QStringLiteral("abc"), 2, QStringLiteral("ab")},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outline(c.Text, c.Length), outline(c.Taken, -1)) << c.Taken.toStdString() << " of " << c.Length;
    // If AddString made nothing at all, the comparisons above would hold between empty outlines;
    // this one would not.
    EXPECT_GT(outline(QStringLiteral("abbbb"), -1).width(), outline(QStringLiteral("a"), -1).width());
}

// The leftmost and rightmost columns of a picture on white that hold ink.
std::pair<int, int> InkColumns(const QImage& image) {
    // The pair stays at -1, -1 when there is no ink. Otherwise first is set once and second moves
    // along with each inked column; one inked pixel settles a column, hence the break.
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (!IsWhite(image, x, y)) {
                if (columns.first < 0) columns.first = x;
                columns.second = x;
                break;
            }
    return columns;
}

// A path's outline, filled, stands where DrawString draws the same text: a
// tab takes the room there that it takes on the surface, between words,
// alone at either end, several times, and after a piece wider than a tab
// stop would be.
TEST(GdipGeometry, ATabsRoomInAPathsOutlineIsDrawStrings) {
    constexpr float kEmPixels = 12;
    const TGPFont font(TGPFontFamily::GenericSansSerif(), kEmPixels, FontStyleRegular, UnitPixel);
    // DrawString starts a sixth of an em in from its origin, a path at its
    // rectangle's corner.
    const float padding = static_cast<float>(font.EmPixels() / 6.0);
    const TGPSolidBrush ink(0xFF000000u);
    const auto inkColumns = [](const auto& paint) {
        // The width of 300 has to hold the longest text. Ink beyond the last column would be lost
        // from both pictures, and its position would go uncompared.
        QImage image = WhiteObjectsPicture(300, 30);
        {
            TGPGraphics surface(image);
            paint(surface);
        }
        return InkColumns(image);
    };
    const QString texts[] = {
        QStringLiteral("abcd"),
        QStringLiteral("ab\tcd"),
        QStringLiteral("\tcd"),
        QStringLiteral("ab\t"),
        QStringLiteral("a\tb\tc"),
        QStringLiteral("ab\t\tcd"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz\tcd"),
    };
    for (const QString& text : texts) {
        TGPGraphicsPath path;
        // The rectangle has no size and only gives the corner (10, 5) where the outline starts.
        ASSERT_EQ(path.AddString(text, -1, nullptr, FontStyleRegular, kEmPixels, TGPRectF{10, 5, 0, 0}, nullptr), Ok);
        const std::pair<int, int> outline = inkColumns([&](TGPGraphics& surface) {
            surface.SetSmoothingMode(SmoothingModeAntiAlias);
            surface.FillPath(&ink, &path);
        });
        // The padding is 12 / 6 = 2 pixels, so DrawString gets the origin 8 and its first letter
        // starts at 10, like the path's.
        const std::pair<int, int> drawn = inkColumns(
            [&](TGPGraphics& surface) { surface.DrawString(text, -1, &font, TGPPointF{10 - padding, 5}, &ink); });
        // Works on a copy, as replace changes the string it is called on; the tabs become visible
        // in the messages.
        const std::string shown = QString(text).replace(u'\t', QStringLiteral("\\t")).toStdString();
        // Without ink both pairs would be -1, -1 and agree, so the drawn text has to be found
        // first.
        ASSERT_GE(drawn.first, 0) << shown;
        // One column of difference is allowed, because a filled outline and drawn text may colour
        // their edge pixels differently.
        EXPECT_NEAR(outline.first, drawn.first, 1) << shown;
        EXPECT_NEAR(outline.second, drawn.second, 1) << shown;
    }
}

TEST(GdipText, UnknownFamilyFallsBack) {
    const TGPFontFamily missing(QStringLiteral("No Such Face 123"));
    TGPFontFamily copy(QStringLiteral("No Such Face 123"));
    EXPECT_EQ(copy.GetLastStatus(), FontFamilyNotFound);
    const TGPFont font(QStringLiteral("No Such Face 123"), 12);
    EXPECT_EQ(font.Font().family(), TGPFontFamily::GenericSansSerif()->Family());
    EXPECT_EQ(font.Font().pixelSize(), 16);  // 12 pt at 96 dpi
}

TEST(GdipPictures, PathGradientFillsFromCentreToOutline) {
    TGPGraphicsPath path;
    path.AddEllipse(0, 0, 20, 20);
    TGPPathGradientBrush brush(&path);
    // Black in the middle and one white for the whole outline make brightness a measure of the
    // distance from the centre.
    brush.SetCenterColor(0xFF000000u);
    int count = 1;
    const ARGB surround[] = {0xFFFFFFFFu};
    EXPECT_EQ(brush.SetSurroundColors(surround, count), Ok);
    int tooMany = 100000;
    // The array holds a single colour, so the count has to be refused before any colour is read by
    // it.
    EXPECT_EQ(brush.SetSurroundColors(surround, tooMany), InvalidParameter);
    QImage surface(20, 20, QImage::Format_ARGB32_Premultiplied);
    // Red tells three things apart: dark centre, light outline and untouched ground. Green is
    // checked near the outline because red is 255 in both white and the ground, while green is 0
    // in the ground.
    surface.fill(Qt::red);
    {
        TGPGraphics graphics(surface);
        graphics.FillPath(&brush, &path);
    }
    EXPECT_LT(qRed(surface.pixel(10, 10)), 40);   // dark at the centre
    EXPECT_GT(qGreen(surface.pixel(10, 1)), 200);  // light at the outline
    EXPECT_EQ(surface.pixel(0, 0), 0xFFFF0000u);   // outside untouched
}

TEST(GdipGeometry, SurfaceOnACanvasKeepsItsOriginClipAndState) {
    QImage image = WhiteObjectsPicture(20, 20);
    {
        TCanvas canvas(image);
        canvas.SetOrigin(QPoint(5, 5));
        // The clip counts from the origin, so it leaves columns 5 to 8 of the image.
        canvas.SetClip(RectRegion(Rect(0, 0, 4, 20)));
        {
            // The inner block ends the graphics object, which gives the painter back to the canvas
            // before the canvas is used again.
            TGPGraphics graphics(canvas);
            graphics.SetSmoothingMode(SmoothingModeAntiAlias);
            const TGPSolidBrush black(0xFF000000u);
            // With the origin the fill would cover columns 5 to 14 of rows 5 and 6. Column 12 is
            // inside it and stays white only because of the clip.
            graphics.FillRectangle(&black, 0, 0, 10, 2);
        }
        // The painter is as the surface found it: no antialiasing, the same clip.
        EXPECT_FALSE(canvas.Painter().testRenderHint(QPainter::Antialiasing));
        canvas.Brush().SetColor(clRed);
        // This is row 15 of the image. Column 7 turns red and column 10 does not, so origin and
        // clip are still in force after the graphics object is gone.
        canvas.FillRect(Rect(0, 10, 10, 11));
    }
    EXPECT_EQ(image.pixel(6, 6), 0xFF000000u);   // moved by the origin
    EXPECT_EQ(image.pixel(12, 6), 0xFFFFFFFFu);  // beyond the canvas's clip
    EXPECT_EQ(image.pixel(7, 15), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(10, 15), 0xFFFFFFFFu);
}

TEST(GdipGeometry, ClipIsCombinedAndReset) {
    QImage surface = WhiteObjectsPicture(10, 10);
    {
        TGPGraphics graphics(surface);
        graphics.SetClip(TGPRectF{0, 0, 5, 10});
        // Takes the top half out of the left half set before; what is left is columns 0 to 4 of
        // rows 5 to 9.
        graphics.ExcludeClip(TGPRectF{0, 0, 5, 5});
        const TGPSolidBrush black(0xFF000000u);
        graphics.FillRectangle(&black, 0, 0, 10, 10);
        graphics.ResetClip();
        // After the reset GetClip has nothing to answer, which is how having no clip is told.
        EXPECT_FALSE(graphics.GetClip());
    }
    // The three points are the excluded part, the half outside the clip, and the quarter where the
    // fill has to arrive.
    EXPECT_TRUE(IsWhite(surface, 2, 2));
    EXPECT_TRUE(IsWhite(surface, 7, 7));
    EXPECT_EQ(surface.pixel(2, 7), 0xFF000000u);
}

}  // namespace
}  // namespace qv8::gdiplus
