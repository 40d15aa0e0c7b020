#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "../../support/ControlCharacterFont.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"
#include "qv8/widgets/gdiplus/GdipShape.h"

namespace qv8::gdiplus {
namespace {

QImage White(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

TEST(GdipPathGradient, OutlinesOtherThanEllipsesAreFilledInSoftware) {
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF{0, 0, 20, 20});
    TGPPathGradientBrush brush(&path);
    brush.SetCenterColor(0xFF000000u);
    QImage surface = White(24, 24);
    {
        TGPGraphics graphics(surface);
        graphics.FillRectangle(&brush, 0, 0, 24, 24);
    }
    EXPECT_LT(qRed(surface.pixel(10, 10)), 40);
    EXPECT_GT(qRed(surface.pixel(0, 10)), 200);
    EXPECT_EQ(surface.pixel(22, 22), 0xFFFFFFFFu);  // beyond the brush's own path
}

TEST(GdipPathGradient, SurroundColourCounts) {
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF{0, 0, 4, 4});
    TGPPathGradientBrush brush(&path);
    ARGB colors[4] = {};
    int count = 0;
    EXPECT_EQ(brush.GetSurroundColors(nullptr, count), InvalidParameter);
    EXPECT_EQ(brush.GetSurroundColors(colors, count), InvalidParameter);  // the earlier failure is answered
    TGPPathGradientBrush fresh(&path);
    EXPECT_EQ(fresh.GetSurroundColors(colors, count), InsufficientBuffer);
    count = 4;
    EXPECT_EQ(TGPPathGradientBrush(&path).GetSurroundColors(colors, count), Ok);
    EXPECT_EQ(count, 1);
    const ARGB none[] = {0u};
    EXPECT_EQ(brush.SetInterpolationColors(none, nullptr, 1), InvalidParameter);
}

// The brush has a point for each vertex of its path: the closing edge back
// to the first vertex adds none, so surround colours are counted against
// the vertices.
TEST(GdipPathGradient, PointsAreThePathsVerticesAndBoundTheSurroundColours) {
    const TGPPoint triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    const struct {
        const char* Name;
        int Points;
        std::function<void(TGPGraphicsPath&)> Add;
    } cases[] = {
        {"triangle", 3, [&](TGPGraphicsPath& path) { path.AddPolygon(triangle, 3); }},
        {"rectangle", 4, [](TGPGraphicsPath& path) { path.AddRectangle(TGPRectF{0, 0, 20, 20}); }},
    };
    const ARGB colors[] = {0xFF000000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    for (const auto& c : cases) {
        TGPGraphicsPath path;
        c.Add(path);
        TGPPathGradientBrush brush(&path);
        EXPECT_EQ(brush.GetPointCount(), c.Points) << c.Name;
        int oneTooMany = c.Points + 1;
        EXPECT_EQ(brush.SetSurroundColors(colors, oneTooMany), InvalidParameter) << c.Name;
        EXPECT_EQ(brush.GetLastStatus(), InvalidParameter) << c.Name;
        int all = c.Points;
        EXPECT_EQ(brush.SetSurroundColors(colors, all), Ok) << c.Name;
        EXPECT_EQ(all, c.Points) << c.Name;
    }
    // The closing edge still bounds the fill: the triangle is filled up to
    // its hypotenuse and no further.
    TGPGraphicsPath path;
    path.AddPolygon(triangle, 3);
    TGPPathGradientBrush brush(&path);
    brush.SetCenterColor(0xFF000000u);
    QImage surface = White(24, 24);
    {
        TGPGraphics graphics(surface);
        graphics.FillRectangle(&brush, 0, 0, 24, 24);
    }
    EXPECT_NE(surface.pixel(8, 9), 0xFFFFFFFFu);
    EXPECT_EQ(surface.pixel(12, 12), 0xFFFFFFFFu);
}

TEST(GdipMatrix, RotateAtTurnsAboutTheCentre) {
    TGPMatrix matrix;
    matrix.RotateAt(90, TGPPointF{10, 10});
    TGPPointF point{20, 10};
    matrix.TransformPoints(&point, 1);
    EXPECT_NEAR(point.X, 10, 1e-4);
    EXPECT_NEAR(point.Y, 20, 1e-4);  // clockwise with y down
    EXPECT_TRUE(matrix.IsInvertible());
    EXPECT_FALSE(matrix.IsIdentity());
}

TEST(GdipPen, GetBrushByFillType) {
    const TGPHatchBrush hatch(HatchStyleCross, 0xFF000000u, 0xFFFFFFFFu);
    TGPPen hatched(&hatch, 1);
    EXPECT_EQ(hatched.GetPenType(), PenTypeHatchFill);
    const auto copy = hatched.GetBrush();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<TGPHatchBrush&>(*copy).GetHatchStyle(), HatchStyleCross);
    const TGPLinearGradientBrush linear(TGPPointF{0, 0}, TGPPointF{1, 1}, 0u, 0u);
    TGPPen gradient(&linear, 1);
    EXPECT_EQ(gradient.GetBrush()->GetLastStatus(), NotImplemented);
    TGPPen solid(0xFF102030u);
    EXPECT_EQ(static_cast<const TGPSolidBrush&>(*solid.GetBrush()).Color(), 0xFF102030u);
}

TEST(GdipShapeFill, KindsWithoutAFillStillOutline) {
    for (const TGpGradientType type : {gtRadial, gtPath, gtNone, gtTexture}) {
        QImage surface = White(10, 10);
        TGPGraphics graphics(surface);
        TShapeFill params;
        params.Graphics = &graphics;
        params.Rect = {1, 1, 8, 8};
        params.GradientType = type;
        params.ColorFrom = clRed;
        params.ColorTo = clBlue;
        params.BorderColor = clBlack;
        params.BorderWidth = 1;
        FillShape(params);
        EXPECT_EQ(surface.pixel(5, 5), 0xFFFFFFFFu) << type;
        EXPECT_NE(surface.pixel(1, 5), 0xFFFFFFFFu) << type;
    }
}

TEST(GdipShapeFill, MirroredLinearRepaintsTheFirstRow) {
    QImage surface = White(10, 10);
    TGPGraphics graphics(surface);
    TShapeFill params;
    params.Graphics = &graphics;
    params.Rect = {0, 0, 10, 10};
    params.GradientType = gtVertical;
    params.ColorFrom = clRed;
    params.ColorTo = clBlue;
    params.Mirror = true;
    FillShape(params);
    EXPECT_EQ(surface.pixel(5, 0), 0xFFFF0000u);
    EXPECT_GT(qBlue(surface.pixel(5, 9)), 150);
}

TEST(GdipStringFormat, AnAlignmentOutsideTheThreeIsRefusedAndTheOldOneKept) {
    TGPStringFormat format;
    EXPECT_EQ(format.SetAlignment(StringAlignmentFar), Ok);
    EXPECT_EQ(format.SetAlignment(static_cast<StringAlignment>(3)), InvalidParameter);
    EXPECT_EQ(format.GetAlignment(), StringAlignmentFar);
    EXPECT_EQ(format.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(format.GetLastStatus(), Ok);
}

TEST(GdipText, DrawTextMeasuresWithThePadding) {
    QImage surface = White(200, 50);
    TGPGraphics graphics(surface);
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(8);
    const QString text = QStringLiteral("abc");
    TRect rect = Rect(10, 5, 10, 5);
    const int height = graphics.DrawText(text, -1, rect, font, 0x400, clNone);
    const auto gpFont = TGPGraphics::MakeFont(font);
    TGPRectF box;
    graphics.MeasureString(text, -1, gpFont.get(), TGPRectF{10, 5, 1000, 0}, nullptr, box);
    EXPECT_EQ(rect.Right, 10 + Round(box.Width - 2));
    EXPECT_EQ(height, Round(box.Height));
    EXPECT_EQ(surface.pixel(12, 10), 0xFFFFFFFFu);  // measured only

    font.SetSize(14);  // pad 2 + Round(6 / 1.5) = 6
    TRect trailing = Rect(0, 0, 0, 0);
    graphics.DrawText(QStringLiteral("ab "), -1, trailing, font, 0x400, clNone);
    TRect replaced = Rect(0, 0, 0, 0);
    graphics.DrawText(QStringLiteral("abi"), -1, replaced, font, 0x400, clNone);
    EXPECT_EQ(trailing, replaced);
    const auto big = TGPGraphics::MakeFont(font);
    graphics.MeasureString(QStringLiteral("abi"), -1, big.get(), TGPRectF{0, 0, 1000, 0}, nullptr, box);
    EXPECT_EQ(replaced.Right, Round(box.Width - 6));

    TRect given = Rect(0, 0, 30, 17);
    EXPECT_EQ(graphics.DrawText(QStringLiteral("x"), -1, given, font, 0, clNone), 17);
}

// A rectangle at the ends of the int range measures without overflowing:
// its right and bottom edges stop at the range's end, and a rectangle
// spanning the whole range measures like any other.
TEST(GdipText, DrawTextEdgesStopAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    QImage surface = White(20, 20);
    TGPGraphics graphics(surface);
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(8);
    TRect atTheEnd = Rect(kMax - 3, kMax - 3, kMax - 3, kMax - 3);
    EXPECT_EQ(graphics.DrawText(QStringLiteral("abc"), -1, atTheEnd, font, 0x400, clRed), 3);
    EXPECT_EQ(atTheEnd, Rect(kMax - 3, kMax - 3, kMax, kMax));

    TRect whole = Rect(kMin, 0, kMax, 0);
    graphics.DrawText(QStringLiteral("abc"), -1, whole, font, 0x400, clNone);
    TRect plain = Rect(0, 0, 0, 0);
    graphics.DrawText(QStringLiteral("abc"), -1, plain, font, 0x400, clNone);
    EXPECT_EQ(whole.Width(), plain.Width());
    EXPECT_EQ(surface, White(20, 20));
}

// The text routines keep the fonts they make: a font that differs in face,
// size or a style that changes the glyphs measures as its own, whatever
// was measured before it.
TEST(GdipText, TextMeasuresFollowEveryFontChange) {
    QImage surface = White(20, 20);
    TGPGraphics graphics(surface);
    const QString text = QStringLiteral("MiMi");
    const auto fontOf = [](const char* name, int size, TFontStyles style) {
        TFont font;
        font.SetName(QString::fromLatin1(name));
        font.SetSize(size);
        font.SetStyle(style);
        return font;
    };
    const TFont fonts[] = {fontOf("Arial", 8, {}), fontOf("Arial", 20, {}), fontOf("Arial", 8, TFontStyle::fsBold),
                           fontOf("Arial", 8, TFontStyle::fsItalic), fontOf("Times New Roman", 8, {}),
                           fontOf("Courier New", 8, {}), fontOf("No Such Face 789", 20, {})};
    for (int round = 0; round < 2; ++round)
        for (const TFont& font : fonts) {
            const auto made = TGPGraphics::MakeFont(font);
            TGPRectF box;
            graphics.MeasureString(text, -1, made.get(), TGPRectF{0, 0, 10000, 10000}, nullptr, box);
            EXPECT_EQ(graphics.TextWidth(text, font), Round(box.Width)) << font.Name().toStdString() << font.Size();
            EXPECT_EQ(graphics.TextHeight(text, font), Round(box.Height));
        }
    EXPECT_NE(graphics.TextWidth(text, fonts[0]), graphics.TextWidth(text, fonts[1]));
    EXPECT_NE(graphics.TextWidth(text, fonts[0]), graphics.TextWidth(text, fonts[2]));
    EXPECT_NE(graphics.TextWidth(text, fonts[0]), graphics.TextWidth(text, fonts[5]));
}

// Control characters other than the tab and the line ends draw nothing and
// take no room, whichever fallback fonts the text drawn before has loaded.
// Qt asks a fallback font for a control character only once the font is
// loaded, and one that maps them (the added font) has a taller line: a
// text measured after the font's letter used to come out taller and
// narrower than the same text measured before it.
TEST(GdipText, ControlCharactersTakeNoRoomWhateverWasDrawnBefore) {
    const test::TAddedControlCharacterFont afresh;
    ASSERT_TRUE(afresh.Added());
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetSize(8);
    QImage scratch = White(10, 10);
    TGPGraphics graphics(scratch);
    const QString plain = QStringLiteral("ab");
    const auto measures = [&](const QString& text) {
        return std::array<int, 3>{graphics.TextWidth(text, font), graphics.TextHeight(text, font),
                                  graphics.TextAscent(text, font)};
    };
    const auto drawn = [&](const QString& text) {
        QImage image = White(40, 30);
        TGPGraphics onImage(image);
        const TGPSolidBrush ink(0xFF000000u);
        onImage.DrawString(text, static_cast<int>(text.size()), TGPGraphics::MakeFont(font).get(), TGPPointF{2, 2},
                           &ink);
        return image;
    };
    const std::array<int, 3> expected = measures(plain);
    const QImage expectedPicture = drawn(plain);
    const char16_t controls[] = {0x0000, 0x0001, 0x000B, 0x001F, 0x007F, 0x0085, 0x009C};
    const auto checkEach = [&](const char* when) {
        for (const char16_t control : controls) {
            const QString text = QStringLiteral("a") + QChar(control) + QStringLiteral("b");
            EXPECT_EQ(measures(text), expected) << when << " U+" << std::hex << static_cast<int>(control);
            EXPECT_EQ(drawn(text), expectedPicture) << when << " U+" << std::hex << static_cast<int>(control);
        }
    };
    checkEach("before the fallback font is loaded");
    const QString letter(QChar(test::TControlCharacterFont::kLetter));
    ASSERT_GT(graphics.TextHeight(letter, font), expected[1]) << "the added font draws the letter";
    checkEach("after");

    // The tab and the line ends keep their work, and the characters
    // measured count the control characters too.
    EXPECT_GT(graphics.TextHeight(QStringLiteral("a\nb"), font), expected[1]);
    EXPECT_GT(graphics.TextWidth(QStringLiteral("a\tb"), font), expected[0]);
    const QString withControls = QStringLiteral("a") + QChar(1) + QChar(2) + QStringLiteral("b");
    TGPRectF box;
    int fitted = 0;
    graphics.MeasureString(withControls, -1, TGPGraphics::MakeFont(font).get(), TGPRectF{0, 0, 1000, 0}, nullptr, box,
                           &fitted);
    EXPECT_EQ(fitted, 4);
}

TEST(GdipText, MakeFontFallsBackToArialAndDropsStrikeOut) {
    TFont font;
    font.SetName(QStringLiteral("No Such Face 456"));
    font.SetSize(9);
    font.SetStyle(TFontStyle::fsBold | TFontStyle::fsStrikeOut);
    const auto made = TGPGraphics::MakeFont(font);
    EXPECT_EQ(made->Font().family(), TGPFontFamily(QStringLiteral("Arial")).Family());
    EXPECT_TRUE(made->Font().bold());
    EXPECT_FALSE(made->Font().strikeOut());
    EXPECT_EQ(made->Font().pixelSize(), 12);
}

}  // namespace
}  // namespace qv8::gdiplus

namespace qv8::gdiplus {
namespace {

// A line far longer than any layout (one unbroken word of thousands of
// characters) is measured and drawn as Qt lays the whole of it out: as wide
// as its characters, one line high, characters whole across every seam.
TEST(GdipText, AnUnbrokenLineOfThousandsOfCharactersMeasuresAndDrawsAsAWhole) {
    const TGPFont font(QStringLiteral("Tahoma"), 10);
    const QFontMetricsF metrics(font.Font());
    const double padding = font.EmPixels() / 6.0;
    const QString words[] = {
        QString(10000, u'x'),
        QStringLiteral("e\u0301").repeated(5000),                    // a letter and its combining accent
        QString::fromUcs4(U"\U0001D400").repeated(5000),             // outside the 16-bit plane
        QStringLiteral("x").repeated(4095) + QStringLiteral("\u00E9\u0301") + QString(4000, u'y'),
    };
    QImage scratch = White(10, 10);
    TGPGraphics graphics(scratch);
    for (const QString& word : words) {
        TGPRectF box;
        ASSERT_EQ(graphics.MeasureString(word, -1, &font, TGPRectF{0, 0, 1000, 0}, box), Ok);
        EXPECT_NEAR(box.Width, metrics.horizontalAdvance(word) + 2 * padding, 1.0) << word.size();
        EXPECT_NEAR(box.Height, metrics.lineSpacing(), 0.01) << word.size();
    }

    // Drawn from far left so that the first seam between pieces shows.
    const QString& word = words[0];
    const float x = -static_cast<float>(metrics.horizontalAdvance(word.left(4090)));
    QImage drawn = White(120, 20);
    {
        TGPGraphics surface(drawn);
        const TGPSolidBrush ink(0xFF000000u);
        ASSERT_EQ(surface.DrawString(word, -1, &font, TGPPointF{x, 0}, &ink), Ok);
    }
    QImage whole = White(120, 20);
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font.Font());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + padding, 0, 1e6 - 2 * padding, 1e6), Qt::AlignLeft | Qt::AlignTop, word);
    }
    EXPECT_NE(drawn, White(120, 20));
    EXPECT_EQ(drawn, whole);
}

}  // namespace
}  // namespace qv8::gdiplus
