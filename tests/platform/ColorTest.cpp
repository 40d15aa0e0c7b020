/*
 * Pins down how colours are packed, how system colours resolve and how both convert to and from
 * QColor. Plain colours keep red in the lowest byte, while system colours must first pass through
 * a table to become RGB. The expected values are literals, so results must not vary with the
 * desktop theme.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "qv8/platform/Color.h"

namespace qv8 {
namespace {

TEST(Color, RgbIsStoredAsBlueGreenRed) {
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(GetRValue(0x563412), 0x12);
    EXPECT_EQ(GetGValue(0x563412), 0x34);
    EXPECT_EQ(GetBValue(0x563412), 0x56);
    EXPECT_EQ(clRed, RGB(255, 0, 0));
    EXPECT_EQ(clBlue, RGB(0, 0, 255));
    EXPECT_EQ(clNone, 0x1FFFFFFFu);
    // A system colour is not a packed RGB value: here the top byte is 0xFF and the low byte 0x0F.
    EXPECT_EQ(clBtnFace, 0xFF00000Fu);
}

TEST(Color, SystemColoursResolveThroughTheFixedClassicTable) {
    const struct {
        TColor color;
        TColor rgb;
    } cases[] = {
        {clBtnFace, RGB(212, 208, 200)},      {clBtnShadow, RGB(128, 128, 128)},
        {clBtnHighlight, RGB(255, 255, 255)}, {cl3DDkShadow, RGB(64, 64, 64)},
        {cl3DLight, RGB(212, 208, 200)},      {clWindow, RGB(255, 255, 255)},
        {clWindowText, RGB(0, 0, 0)},         {clHighlight, RGB(10, 36, 106)},
        {clHighlightText, RGB(255, 255, 255)}, {clGrayText, RGB(128, 128, 128)},
        {clInfoBk, RGB(255, 255, 225)},       {clInfoText, RGB(0, 0, 0)},
        {clActiveCaption, RGB(10, 36, 106)},  {clInactiveCaption, RGB(128, 128, 128)},
        {clBtnText, RGB(0, 0, 0)},            {clMenuBar, RGB(212, 208, 200)},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

TEST(Color, ColorToRgbLeavesEverythingButSystemColoursAlone) {
    EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456u);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(ColorToRGB(clDefault), clDefault);
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);  // an index the table does not know
}

TEST(Color, ConvertsToAndFromQColor) {
    EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(clBtnFace), QColor(212, 208, 200));
    EXPECT_EQ(ToQColor(clRed).alpha(), 255);
    // The alpha of 40 is dropped on the way back.
    EXPECT_EQ(FromQColor(QColor(10, 20, 30, 40)), RGB(10, 20, 30));
    // The round trip gives the resolved RGB(10, 36, 106), not the system colour it began with.
    EXPECT_EQ(FromQColor(ToQColor(clHighlight)), ColorToRGB(clHighlight));
}

}  // namespace
}  // namespace qv8
