/*
 * Checks how a TFont turns into a Qt font and how its text is measured. The FontTest cases cover
 * size conversion, family lookup, cell and character heights, styles and the TrueType flag. The
 * FontMeasureTest cases ask TFontMeasure the same questions repeatedly, across many fonts and
 * texts, and compare the answers with metrics built anew by FreshWidth, so a wrongly shared or
 * stale width shows up. The family checks need the Liberation, DejaVu and Noto CJK fonts
 * installed.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <memory>

#include "TextTestSupport.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Font.h"

namespace qv8 {
namespace {

TEST(FontTest, PointSizeAndHeightConvertAt96DotsPerInch) {
    // The height is points * 96 / 72, rounded to the nearest pixel and negated: 8 points give
    // 10.67, so -11, and 10 points give 13.33, so -13. Rounding on the way back as well restores
    // the points: 11 * 72 / 96 = 8.25, so 8.
    const struct {
        int points;
        int height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {72, -96}};
    for (const auto& c : cases) {
        TFont font;
        font.SetSize(c.points);
        EXPECT_EQ(font.Height(), c.height) << c.points << " points";
        EXPECT_EQ(font.Size(), c.points) << c.height << " pixels";
    }
    TFont font;
    EXPECT_EQ(font.Size(), 8) << "the default font";
}

TEST(FontTest, DesktopFacesMapToInstalledFamilies) {
    // Lookup ignores case, as "tahoma" shows. A family that is installed under its own name stays,
    // and an unknown one falls back to DejaVu Sans. The faces are read as UTF-8 because some names
    // are Chinese.
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"MS Sans Serif", "Liberation Sans"},     {"tahoma", "Liberation Sans"},
        {"Arial", "Liberation Sans"},             {"Verdana", "DejaVu Sans"},
        {"Times New Roman", "Liberation Serif"},  {"Courier New", "Liberation Mono"},
        {"宋体", "Noto Sans CJK SC"},             {"SimSun", "Noto Sans CJK SC"},
        {"新宋体", "Noto Sans CJK SC"},           {"黑体", "Noto Sans CJK SC"},
        {"微软雅黑", "Noto Sans CJK SC"},         {"Microsoft YaHei", "Noto Sans CJK SC"},
        {"DejaVu Serif", "DejaVu Serif"},         {"No Such Family At All", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveFontFamily(QString::fromUtf8(c.face)), QString::fromLatin1(c.family)) << c.face;
        TFont font;
        font.SetName(QString::fromUtf8(c.face));
        // QFontInfo reports the family Qt really matched, so this also fails when the mapping is
        // right but the font is not installed.
        EXPECT_EQ(QFontInfo(ToQFont(font)).family(), QString::fromLatin1(c.family)) << c.face << " as drawn";
    }
}

TEST(FontTest, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
    for (int pixels = 8; pixels <= 40; ++pixels) {
        TFont character = test::TestFont();
        character.SetHeight(-pixels);
        // A negative height sets the pixel size directly, and the internal leading comes on top of
        // it: with a leading of 3, a height of -13 would give a cell of 16.
        EXPECT_EQ(ToQFont(character).pixelSize(), pixels);
        const TTextMetrics metrics = TextMetricsOf(character);
        EXPECT_GT(metrics.InternalLeading, 0) << pixels;
        EXPECT_EQ(metrics.Height, pixels + metrics.InternalLeading) << pixels;
        EXPECT_EQ(metrics.Height, metrics.Ascent + metrics.Descent) << pixels;

        TFont cell = test::TestFont();
        cell.SetHeight(pixels);
        // A positive height includes the leading, so a smaller pixel size has to be found for it.
        // That size is a whole number, and the resulting cell may miss the request by a pixel.
        EXPECT_NEAR(TextMetricsOf(cell).Height, pixels, 1) << pixels;
        EXPECT_LT(ToQFont(cell).pixelSize(), pixels) << pixels;
    }
}

TEST(FontTest, StylesCarryOver) {
    TFont font;
    font.SetStyle(TFontStyle::fsBold | TFontStyle::fsItalic);
    QFont qfont = ToQFont(font);
    EXPECT_TRUE(qfont.bold());
    EXPECT_TRUE(qfont.italic());
    EXPECT_FALSE(qfont.underline());
    EXPECT_FALSE(qfont.strikeOut());
    // Replaces the whole set instead of adding to it, so bold and italic must be gone afterwards.
    // The QFont is a separate value and has to be fetched again to show the change.
    font.SetStyle(TFontStyle::fsUnderline | TFontStyle::fsStrikeOut);
    qfont = ToQFont(font);
    EXPECT_FALSE(qfont.bold());
    EXPECT_FALSE(qfont.italic());
    EXPECT_TRUE(qfont.underline());
    EXPECT_TRUE(qfont.strikeOut());
}

TEST(FontTest, BoldFontsAreWider) {
    TFont regular = test::TestFont();
    TFont bold = test::TestFont();
    bold.SetStyle(TFontStyle::fsBold);
    const QString text = QStringLiteral("Wide bold text");
    // Shows that the bold style reaches the measured glyphs and is not merely a flag on the font.
    EXPECT_GT(QFontMetrics(ToQFont(bold)).horizontalAdvance(text),
              QFontMetrics(ToQFont(regular)).horizontalAdvance(text));
}

TEST(FontTest, ClassicBitmapFacesAreNotTrueType) {
    // The flag follows the requested face, not the family it resolves to: "MS Sans Serif" and
    // "Arial" both map to Liberation Sans, yet only the second counts as TrueType. The whole name
    // decides, as "Courier" and "Courier New" differ.
    const struct {
        const char* face;
        bool trueType;
    } cases[] = {{"MS Sans Serif", false}, {"ms sans serif", false}, {"System", false}, {"Courier", false},
                 {"Tahoma", true},         {"Verdana", true},        {"Arial", true},   {"Courier New", true}};
    for (const auto& c : cases) {
        TFont font;
        font.SetName(QString::fromUtf8(c.face));
        EXPECT_EQ(TextMetricsOf(font).TrueType, c.trueType) << c.face;
    }
}

// Widths measured afresh, bypassing every cache.
int FreshWidth(const TFont& font, const QString& text) {
    return QFontMetrics(QFont(ToQFont(font))).horizontalAdvance(text);
}

TEST(FontMeasureTest, RemembersWidthsWithoutMixingFontsOrTexts) {
    // Fonts that differ in each value that places glyphs, and some that
    // differ only in what does not (underline, a name resolving alike).
    const auto variant = [](const char* name, int height, TFontStyles style, TFontPitch pitch) {
        // Each variant sets all four values, so two entries differ only where their argument lists
        // do.
        TFont font;
        font.SetName(QString::fromUtf8(name));
        font.SetHeight(height);
        font.SetStyle(style);
        font.SetPitch(pitch);
        return font;
    };
    const TFont fonts[] = {
        variant("DejaVu Sans", -11, {}, TFontPitch::fpDefault),
        variant("DejaVu Sans", -12, {}, TFontPitch::fpDefault),
        variant("DejaVu Sans", 14, {}, TFontPitch::fpDefault),
        variant("DejaVu Sans", -11, TFontStyle::fsBold, TFontPitch::fpDefault),
        variant("DejaVu Sans", -11, TFontStyle::fsItalic, TFontPitch::fpDefault),
        variant("DejaVu Sans", -11, TFontStyle::fsUnderline, TFontPitch::fpDefault),
        variant("DejaVu Sans Mono", -11, {}, TFontPitch::fpFixed),
        variant("No Such Family At All", -11, {}, TFontPitch::fpFixed),
        variant("Arial", -11, {}, TFontPitch::fpDefault),
        variant("MS Sans Serif", -11, TFontStyle::fsStrikeOut, TFontPitch::fpDefault),
        variant("Times New Roman", -11, {}, TFontPitch::fpDefault),
    };
    const QString texts[] = {QStringLiteral("Hello"), QStringLiteral("WWW iii"), QStringLiteral("1.5e-3"),
                             QString::fromUtf8("中文 text"), QStringLiteral("x")};
    // Twice round: the first measures, the second answers from the cache.
    for (int round = 0; round < 2; ++round)
        for (const TFont& font : fonts) {
            // The Qt font answered is this font's, not another's in the cache.
            const QFont qfont = ToQFont(font);
            EXPECT_EQ(qfont.family(), ResolveFontFamily(font.Name())) << font.Name().toStdString();
            // Only a negative height states the pixel size. For the entry with height 14 the size
            // depends on the font's leading, so it is not checked here.
            if (font.Height() < 0) {
                EXPECT_EQ(qfont.pixelSize(), -font.Height()) << font.Name().toStdString();
            }
            EXPECT_EQ(qfont.bold(), font.Style().Contains(TFontStyle::fsBold));
            EXPECT_EQ(qfont.italic(), font.Style().Contains(TFontStyle::fsItalic));
            EXPECT_EQ(qfont.underline(), font.Style().Contains(TFontStyle::fsUnderline));
            EXPECT_EQ(qfont.strikeOut(), font.Style().Contains(TFontStyle::fsStrikeOut));
            // Comparing the two conditions tests both directions: fixed pitch gives the monospace
            // hint, and other pitches must not.
            EXPECT_EQ(qfont.styleHint() == QFont::Monospace, font.Pitch() == TFontPitch::fpFixed);
            for (const QString& text : texts)
                EXPECT_EQ(TFontMeasure::Of(font)->Width(text), FreshWidth(font, text))
                    << font.Name().toStdString() << " " << font.Height() << " style " << int(font.StyleBits())
                    << ": " << text.toStdString() << " round " << round;
        }
    // A canvas whose font changes between measures measures anew.
    QImage image(4, 4, QImage::Format_RGB32);
    TCanvas canvas(image);
    canvas.Font() = fonts[0];
    const int regular = canvas.TextWidth(texts[1]);
    // The font is changed in place through the reference, with no call that tells the canvas. A
    // width remembered for the regular face must not be returned for the same text.
    canvas.Font().SetStyle(TFontStyle::fsBold);
    EXPECT_EQ(canvas.TextWidth(texts[1]), FreshWidth(canvas.Font(), texts[1]));
    EXPECT_GT(canvas.TextWidth(texts[1]), regular);
    // The font is still bold here; the growth from 11 to 30 pixels has to show up in the width
    // too.
    canvas.Font().SetHeight(-30);
    EXPECT_GT(canvas.TextWidth(texts[1]), regular);
    EXPECT_EQ(canvas.TextExtent(texts[1]),
              QSize(FreshWidth(canvas.Font(), texts[1]), QFontMetrics(ToQFont(canvas.Font())).height()));
}

TEST(FontMeasureTest, PartOfATextMeasuresLikeTheTextAlone) {
    const TFont font = test::TestFont();
    const QString line = QStringLiteral("Frequency (Hz)");
    const std::shared_ptr<const TFontMeasure> measure = TFontMeasure::Of(font);
    // Includes length 0, the empty text, and the full line.
    for (qsizetype length = 0; length <= line.size(); ++length) {
        const QString prefix = line.left(length);
        // The prefixes all start at the same address and are followed by more text. A lookup by
        // address alone, or a measurement running past the view's end, would give a wrong width.
        // The view is asked before the equal QString, so it cannot rely on an entry left by that
        // string.
        EXPECT_EQ(measure->Width(QStringView(line).left(length)), FreshWidth(font, prefix)) << length;
        EXPECT_EQ(measure->Width(prefix), FreshWidth(font, prefix)) << length;
    }
}

TEST(FontMeasureTest, StaysRightPastItsLimits) {
    const TFont font = test::TestFont();
    const std::shared_ptr<const TFontMeasure> held = TFontMeasure::Of(font);
    const QString early = QStringLiteral("early text");
    // Kept as the reference for the whole test: each later check asks for the same text after
    // another limit has been passed.
    const int earlyWidth = held->Width(early);
    // More texts than a table keeps, then more fonts than a thread keeps: the
    // held measure survives both and every answer stays the fresh one.
    for (std::size_t i = 0; i <= TFontMeasure::kMaxTexts; ++i) held->Width(QString::number(i));
    EXPECT_EQ(held->Width(early), earlyWidth);
    // Expected from a fresh measurement, so it holds whether or not the loop above reached this
    // number and whether or not it is still stored.
    EXPECT_EQ(held->Width(QStringLiteral("12345")), FreshWidth(font, QStringLiteral("12345")));
    // Texts too long to keep, and enough of them to fill the characters kept.
    for (const int length : {100, 1000, 5000, 20000}) {
        const QString text = QString(length, u'W') + QString::number(length);
        EXPECT_EQ(held->Width(text), FreshWidth(font, text)) << length;
        EXPECT_EQ(held->Width(text), FreshWidth(font, text)) << length << " again";
    }
    // The appended number keeps the texts distinct, since the letters repeat after 26. In total
    // this is 200 * 150 letters and 490 digits, or 30,490 characters.
    for (int i = 0; i < 200; ++i) held->Width(QString(150, QChar(u'a' + i % 26)) + QString::number(i));
    EXPECT_EQ(held->Width(early), earlyWidth);
    for (std::size_t i = 0; i <= TFontMeasure::kMaxFonts; ++i) {
        TFont other = font;
        // Every step gives a new pixel size, -8, -9 and so on, and thus another font. The cast
        // comes before the subtraction because i is unsigned.
        other.SetHeight(-8 - static_cast<int>(i));
        EXPECT_EQ(TFontMeasure::Of(other)->Width(early), FreshWidth(other, early)) << other.Height();
    }
    // The shared pointer keeps this measure alive, even if its font has been dropped from the
    // thread's set by now.
    EXPECT_EQ(held->Width(early), earlyWidth);
    EXPECT_EQ(held->Font(), ToQFont(font));
    // Asks for the font again instead of using the held pointer; a stored and a newly made measure
    // have to agree.
    EXPECT_EQ(TFontMeasure::Of(font)->Width(early), earlyWidth);
}

}  // namespace
}  // namespace qv8
