#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/Font.h"
#include "TextTestSupport.h"

namespace qv8 {
namespace {

TEST(FontTest, PointSizeAndHeightConvertAt96DotsPerInch) {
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
        EXPECT_EQ(QFontInfo(ToQFont(font)).family(), QString::fromLatin1(c.family)) << c.face << " as drawn";
    }
}

TEST(FontTest, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
    for (int pixels = 8; pixels <= 40; ++pixels) {
        TFont character = test::TestFont();
        character.SetHeight(-pixels);
        EXPECT_EQ(ToQFont(character).pixelSize(), pixels);
        const TTextMetrics metrics = TextMetricsOf(character);
        EXPECT_GT(metrics.InternalLeading, 0) << pixels;
        EXPECT_EQ(metrics.Height, pixels + metrics.InternalLeading) << pixels;
        EXPECT_EQ(metrics.Height, metrics.Ascent + metrics.Descent) << pixels;

        TFont cell = test::TestFont();
        cell.SetHeight(pixels);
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
    EXPECT_GT(QFontMetrics(ToQFont(bold)).horizontalAdvance(text),
              QFontMetrics(ToQFont(regular)).horizontalAdvance(text));
}

TEST(FontTest, ClassicBitmapFacesAreNotTrueType) {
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

}  // namespace
}  // namespace qv8
