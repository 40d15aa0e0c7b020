/*
 * Checks a level meter built from stacked shapes, numbered from 1 at the top and split into three
 * colour zones. SetPosition limits the level to the range from 0 to the maximum, and the lit
 * segments then take their zone's bright colour from the bottom up. The tests read the result from
 * the brush colours and the geometry of the segments. Changing a zone's count renumbers the
 * segments and puts them out, while the stored level stays.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/LProgressBar.h"
#include "qv8/platform/StdGraphics.h"

namespace qv8 {
namespace {

// The main window's meters: 1 + 1 + 7 segments, maximum 10.
class MainWindowMeter : public ::testing::Test {
protected:
    // The other two zones keep their single segment, which makes nine in all. With a maximum of
    // 10, one level is then slightly less than one segment.
    MainWindowMeter() {
        FMeter.SetThirdNum(7);
        FMeter.SetMax(10);
        FMeter.resize(14, 210);
        FMeter.show();  // a hidden widget hears of its resize only when shown
    }

    // A segment counts as lit if its fill is one of the bright colours. These are asked from the
    // meter each time, so the count still holds after a bright colour is changed, provided that no
    // dim colour equals a bright one.
    int LitSegments() const {
        int lit = 0;
        for (int k = 1; k <= FMeter.SegmentCount(); ++k) {
            const TColor fill = FMeter.Segment(k)->Brush().Color();
            if (fill == FMeter.GetLFirstColor() || fill == FMeter.GetLSecondColor() ||
                fill == FMeter.GetLThirdColor())
                ++lit;
        }
        return lit;
    }

    std::vector<TColor> Fills() const {
        std::vector<TColor> fills;
        for (int k = 1; k <= FMeter.SegmentCount(); ++k) fills.push_back(FMeter.Segment(k)->Brush().Color());
        return fills;
    }

    LProgressBar FMeter;
};

TEST_F(MainWindowMeter, LevelsLightSegmentsFromTheBottomWithFullScaleLightingAll) {
    // The count is level x 9 / 10 rounded down: level 1 gives 0.9 and lights nothing, level 3
    // gives 2, and level 10 gives all 9.
    const int expected[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Counting down also shows that segments go dark again, not just that they light up.
    for (int level = 10; level >= 0; --level) {
        FMeter.SetPosition(level);
        EXPECT_EQ(LitSegments(), expected[level]) << "level " << level;
    }
    FMeter.SetPosition(3);
    EXPECT_EQ(FMeter.Segment(9)->Brush().Color(), 0x00FF00u);
    EXPECT_EQ(FMeter.Segment(8)->Brush().Color(), 0x00FF00u);
    EXPECT_EQ(FMeter.Segment(7)->Brush().Color(), 0x008000u);

    // Levels beyond the scale are limited, not refused: 15 is stored as 10 and -3 as 0.
    FMeter.SetPosition(15);
    EXPECT_EQ(FMeter.GetPosition(), 10);
    EXPECT_EQ(LitSegments(), 9);
    EXPECT_EQ(FMeter.Segment(1)->Brush().Color(), 0x0000FFu);
    EXPECT_EQ(FMeter.Segment(2)->Brush().Color(), 0x00FFFFu);
    FMeter.SetPosition(-3);
    EXPECT_EQ(FMeter.GetPosition(), 0);
    EXPECT_EQ(LitSegments(), 0);
}

TEST_F(MainWindowMeter, SegmentsOverlapTheirNeighboursAndFollowAResize) {
    // Tops are (k - 1) x 210 / 9 - 1 rounded down, so segment 2 starts at 23.33 - 1, which gives
    // 22. The height is the whole part of 23.33 plus 2, or 25, so neighbours share at least one
    // row and no gap shows between them.
    const int tops210[] = {-1, 22, 45, 69, 92, 115, 139, 162, 185};
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(FMeter.Segment(k)->geometry(), QRect(0, tops210[k - 1], 14, 25)) << k;
        EXPECT_EQ(FMeter.Segment(k)->objectName(), QStringLiteral("shape%1").arg(k));
    }
    FMeter.SetPosition(4);
    FMeter.resize(14, 222);
    const int tops222[] = {-1, 23, 48, 73, 97, 122, 147, 171, 196};
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(FMeter.Segment(k)->geometry(), QRect(0, tops222[k - 1], 14, 26)) << k;
    // Level 4 gives 4 x 9 / 10 = 3.6, so three segments, and the resize must not put them out.
    EXPECT_EQ(LitSegments(), 3);
}

TEST_F(MainWindowMeter, DimColourRecoloursTheWholeZoneBrightColourOnlyItsLitSegments) {
    FMeter.SetPosition(4);  // three green segments lit
    FMeter.SetLThirdColor(0x123456);
    int recoloured = 0;
    for (TColor fill : Fills()) recoloured += fill == 0x123456u;
    EXPECT_EQ(recoloured, 3);
    EXPECT_EQ(FMeter.Segment(6)->Brush().Color(), 0x008000u);

    // The new dim colour also covers the three segments that were lit, without regard to the
    // level.
    FMeter.SetThirdColor(0x000001);
    for (int k = 3; k <= 9; ++k) EXPECT_EQ(FMeter.Segment(k)->Brush().Color(), 0x000001u) << k;
}

// After the count change the stored level is still 5, so setting 5 again counts as no change and
// nothing is lit. A caller has to set a different level to light the meter again.
TEST_F(MainWindowMeter, TheSameLevelTwiceChangesNothingEvenAfterACountChange) {
    FMeter.SetPosition(5);
    FMeter.SetSecondNum(2);
    EXPECT_EQ(LitSegments(), 0);
    FMeter.SetPosition(5);
    EXPECT_EQ(LitSegments(), 0);
    FMeter.SetPosition(6);
    EXPECT_GT(LitSegments(), 0);
}

TEST(LProgressBar, ConstructionAndCountChangesNumberTheSegmentsWithoutGaps) {
    LProgressBar meter;
    ASSERT_EQ(meter.SegmentCount(), 5);
    const int tops[] = {-1, 25, 51, 78, 104};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(meter.Segment(k)->geometry(), QRect(0, tops[k - 1], 14, 28));

    meter.SetThirdNum(7);
    ASSERT_EQ(meter.SegmentCount(), 9);
    EXPECT_EQ(meter.Segment(1)->Brush().Color(), 0x000080u);
    EXPECT_EQ(meter.Segment(2)->Brush().Color(), 0x008080u);
    for (int k = 3; k <= 9; ++k) EXPECT_EQ(meter.Segment(k)->Brush().Color(), 0x008000u);

    // Growing and shrinking a zone must delete the surplus shapes. The child count would reveal
    // any left behind, and the loop would find any number without a shape.
    meter.SetFirstNum(3);
    meter.SetFirstNum(1);
    ASSERT_EQ(meter.SegmentCount(), 9);
    EXPECT_EQ(meter.findChildren<TShape*>().size(), 9);
    for (int k = 1; k <= 9; ++k) ASSERT_NE(meter.Segment(k), nullptr) << k;
    meter.SetPosition(100);
    for (int k = 1; k <= 9; ++k) EXPECT_NE(meter.Segment(k)->Brush().Color(), 0x008000u);
}

TEST(LProgressBar, EmptyMeterOrNonPositiveMaximumNeverDivides) {
    LProgressBar meter;
    meter.SetFirstNum(0);
    meter.SetSecondNum(0);
    meter.SetThirdNum(0);
    EXPECT_EQ(meter.SegmentCount(), 0);
    meter.SetPosition(50);
    EXPECT_EQ(meter.LitCount(50), 0);

    // A maximum of 0 cannot be used as a divisor. Levels below it light nothing, and a level that
    // reaches it lights all five segments.
    LProgressBar flat;
    flat.SetMax(0);
    EXPECT_EQ(flat.LitCount(-1), 0);
    EXPECT_EQ(flat.LitCount(0), 5);
    flat.SetPosition(7);
    EXPECT_EQ(flat.GetPosition(), 0);
    EXPECT_EQ(flat.Segment(1)->Brush().Color(), 0x0000FFu);
}

// Five segments over a maximum of 100 give level x 5 / 100 rounded down, so 39 still lights one.
TEST(LProgressBar, ConstructorScaleLightsOneSegmentPerTwenty) {
    LProgressBar meter;
    EXPECT_EQ(meter.LitCount(19), 0);
    EXPECT_EQ(meter.LitCount(20), 1);
    EXPECT_EQ(meter.LitCount(39), 1);
    EXPECT_EQ(meter.LitCount(100), 5);
}

}  // namespace
}  // namespace qv8
