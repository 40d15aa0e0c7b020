/*
 * Checks colour arithmetic and theme-dependent group bar colours against exact values. A colour is
 * taken to hue, saturation and lightness and back, and the darker, lighter and complement results
 * follow from that conversion, so a change in its rounding shows up in several tests at once. The
 * scheme tests depend on state outside the functions they call: a registry value, the system
 * services in use and the global XPColorScheme. The fixture resets that global after each test,
 * and a scoped override swaps the services.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "platform/PlatformServicesTestSupport.h"
#include "qv8/platform/Registry.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/widgets/panels/PbCommon.h"

namespace qv8 {

// Readable colour triples in failures.
void PrintTo(const THSL& hsl, std::ostream* out) {
    *out << "(" << int{hsl.Hue} << ", " << int{hsl.Saturation} << ", " << int{hsl.Lightness} << ")";
}

namespace {

TEST(PbColorHSL, ColourToHueSaturationLightness) {
    struct TCase {
        TColor Color;
        THSL Expected;
    };
    // Worked example: clBtnFace resolves to RGB(212, 208, 200), so lightness is (212 + 200) / 510
    // * 240, about 194, saturation 12 / (510 - 412) * 240, about 29, and hue 8 / 12 * 40, about
    // 27.
    const TCase cases[] = {
        {clBlack, {0, 0, 0}},
        {clWhite, {0, 0, 240}},
        {RGB(128, 128, 128), {0, 0, 120}},
        {clRed, {0, 240, 120}},
        {clLime, {80, 240, 120}},
        {clBlue, {160, 240, 120}},
        {clFuchsia, {200, 240, 120}},      // red is a maximum: the hue wraps from below 0
        {clBtnFace, {27, 29, 194}},        // a system colour is resolved first
        {RGB(255, 128, 0), {20, 240, 120}},
    };
    for (const TCase& c : cases) EXPECT_EQ(ColorToHSL(c.Color), c.Expected) << std::hex << c.Color;
    EXPECT_EQ(HueOfColor(clBlue), 160);
}

TEST(PbColorHSL, HueSaturationLightnessToColour) {
    struct TCase {
        // Held as int so that a failure prints numbers; a std::uint8_t would be streamed as a
        // character.
        int Hue, Saturation, Lightness;
        TColor Expected;
    };
    // Hue 160 gives 160 / 239 * 6 = 4.017, just past the start of the blue sextant, and the 0.017
    // left over times 255 is the red of 4.
    const TCase cases[] = {
        {0, 0, 120, RGB(128, 128, 128)},  // 127.5 rounds to the even 128
        {0, 240, 120, clRed},
        {239, 240, 120, clRed},           // the last sextant closes the circle
        {160, 240, 120, RGB(4, 0, 255)},  // hues are read on a 0..239 scale
        {80, 240, 120, RGB(0, 255, 2)},
        {40, 240, 60, RGB(127, 128, 0)},
        {100, 200, 0, clBlack},
        {0, 0, 240, clWhite},
        {0, 0, 255, clWhite},  // above the scale: channels capped
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ColorFromHSL(static_cast<std::uint8_t>(c.Hue), static_cast<std::uint8_t>(c.Saturation),
                               static_cast<std::uint8_t>(c.Lightness)),
                  c.Expected)
            << c.Hue << "," << c.Saturation << "," << c.Lightness;
    }
}

TEST(PbColorHSL, RoundTrips) {
    // Exact, because 241 lightness steps fit into 256 channel values without two of them meeting.
    for (int lightness = 0; lightness <= 240; ++lightness)
        EXPECT_EQ(ColorToHSL(ColorFromHSL(0, 0, static_cast<std::uint8_t>(lightness))).Lightness, lightness);
    for (int grey = 0; grey <= 255; ++grey) {
        const auto v = static_cast<std::uint8_t>(grey);
        const THSL hsl = ColorToHSL(RGB(v, v, v));
        // The other way round, 256 greys share 241 lightness steps, so some come back one off.
        EXPECT_LE(std::abs(GetRValue(ColorFromHSL(hsl.Hue, hsl.Saturation, hsl.Lightness)) - grey), 1) << grey;
    }
    for (int hue = 0; hue < 240; ++hue) {
        const int back = HueOfColor(ColorFromHSL(static_cast<std::uint8_t>(hue), 240, 120));
        const int distance = std::abs(back - hue);
        // Hues lie on a circle of 240: 239 yields red, which reads back as 0, and that counts as 1
        // apart, not 239.
        EXPECT_LE(std::min(distance, 240 - distance), 2) << hue;
    }
}

TEST(PbColorArithmetic, DarkerAndLighterClampAtTheEnds) {
    EXPECT_EQ(DarkerColor(clRed, 60), RGB(128, 0, 0));
    EXPECT_EQ(LighterColor(clRed, 60), RGB(255, 128, 128));
    EXPECT_EQ(DarkerColor(clBlack, 10), clBlack);
    EXPECT_EQ(LighterColor(clWhite, 30), clWhite);
    // 120 + 200 = 320 has to be capped at 240 before it is narrowed to 8 bits, where it would wrap
    // to 64.
    EXPECT_EQ(LighterColor(RGB(128, 128, 128), 200), clWhite);
    EXPECT_EQ(DarkerColor(clBtnFace, 0), ColorFromHSL(27, 29, 194));  // resolved even for no change
}

TEST(PbColorArithmetic, AdjustLightnessByTheSignOfTheAmount) {
    EXPECT_EQ(AdjustColorLightness(clBtnFace, 0), clBtnFace);  // unconverted
    EXPECT_EQ(AdjustColorLightness(clRed, -60), RGB(128, 0, 0));
    EXPECT_EQ(AdjustColorLightness(clRed, 60), RGB(255, 128, 128));
}

TEST(PbColorArithmetic, BlendSimilarAndComplement) {
    EXPECT_EQ(BlendColors(clWhite, clBlack, 255), clWhite);
    EXPECT_EQ(BlendColors(clWhite, clBlack, 0), clBlack);
    // The last argument is the first colour's weight out of 255, so white at 128 over black leaves
    // 128 in each channel.
    EXPECT_EQ(BlendColors(clWhite, clBlack, 128), RGB(128, 128, 128));
    EXPECT_EQ(BlendColors(clBtnFace, clBlack, 255), RGB(212, 208, 200));

    // Lightness about 139 against red's 120: 19 apart still counts as similar.
    EXPECT_TRUE(ColorsAreSimilar(clRed, RGB(255, 40, 40)));
    EXPECT_FALSE(ColorsAreSimilar(clRed, RGB(128, 0, 0)));    // lightness 60 apart
    EXPECT_FALSE(ColorsAreSimilar(clRed, RGB(255, 128, 0)));  // hue 20 apart

    EXPECT_EQ(ComplementColor(clRed, 120), RGB(0, 252, 255));
    // The hue moves half the circle, 160 + 120 = 280, which wraps to 40; the second argument
    // becomes the result's lightness.
    EXPECT_EQ(ComplementColor(clBlue, 60), RGB(127, 128, 0));
}

class ThemedServices : public TSystemServices {
public:
    bool ThemesAvailable() const override { return true; }
    bool ThemesEnabled() const override { return true; }
};

class PbColorScheme : public testing::Test {
protected:
    // Tests assign this global directly, so it is put back here, which also happens when a test
    // fails.
    ~PbColorScheme() override { XPColorScheme = TXPColorScheme::xcsNormal; }

    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, and
    // the calling test goes on.
    static void WriteColorName(const QString& name) {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        const QString key = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager");
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.WriteString(QStringLiteral("ColorName"), name);
    }

    TTemporaryHome FHome;
};

// The scheme must be read afresh on each call, as every written name has to show at once.
// NormalColor comes last so that it has to replace metallic, not merely match the result for a
// missing key.
TEST_F(PbColorScheme, IsReadFromTheThemeManagerColourName) {
    EXPECT_EQ(ReadXPColorScheme(), TXPColorScheme::xcsNormal);  // no key at all
    WriteColorName(QStringLiteral("HomeStead"));
    EXPECT_EQ(ReadXPColorScheme(), TXPColorScheme::xcsHomestead);
    WriteColorName(QStringLiteral("metallic"));
    EXPECT_EQ(ReadXPColorScheme(), TXPColorScheme::xcsMetallic);
    WriteColorName(QStringLiteral("NormalColor"));
    EXPECT_EQ(ReadXPColorScheme(), TXPColorScheme::xcsNormal);
}

TEST_F(PbColorScheme, StartUpFoundAFullColourScreen) { EXPECT_TRUE(FullColorDisplay); }

TEST_F(PbColorScheme, GroupBarColoursWithoutThemesAreTheClassicOnes) {
    TColor start = 0, stop = 0, frame = 0;
    GetGroupBarColors(TPbGradientColorStyle::gcsMSOffice, start, stop);
    EXPECT_EQ(start, clWindow);
    EXPECT_EQ(stop, DarkerColor(clBtnFace, 10));
    EXPECT_EQ(GetGroupBarFrameColor(TPbGradientColorStyle::gcsMSOffice), LighterColor(clBtnShadow, 30));
    GetGroupBarCaptionColors(TPbGradientColorStyle::gcsMSOffice, start, stop, frame);
    EXPECT_EQ(start, clWindow);
    EXPECT_EQ(stop, DarkerColor(clBtnFace, 20));
    EXPECT_EQ(frame, DarkerColor(clBtnFace, 40));
    EXPECT_EQ(GetXPThemeColor(TXPThemeColorKind::xtcGroupFill), clBtnFace);
}

TEST_F(PbColorScheme, OfficeGroupBarsWithThemesTakeTheSchemeColours) {
    const ThemedServices themed;
    // Declared after the services it installs, so it is destroyed before them.
    const TSystemServicesOverride use(themed);
    XPColorScheme = TXPColorScheme::xcsHomestead;
    TColor start = 0, stop = 0, frame = 0;
    GetGroupBarColors(TPbGradientColorStyle::gcsMSOffice, start, stop);
    EXPECT_EQ(start, RGB(255, 255, 237));
    EXPECT_EQ(stop, RGB(184, 199, 146));
    EXPECT_EQ(GetGroupBarFrameColor(TPbGradientColorStyle::gcsMSOffice), RGB(127, 161, 119));
    GetGroupBarCaptionColors(TPbGradientColorStyle::gcsMSOffice, start, stop, frame);
    // The caption's frame is the same colour as the bar's stop colour above.
    EXPECT_EQ(frame, RGB(184, 199, 146));

    GetGroupBarColors(TPbGradientColorStyle::gcsSystem, start, stop);  // only the Office style follows the scheme
    EXPECT_EQ(start, clWindow);
}

}  // namespace
}  // namespace qv8
