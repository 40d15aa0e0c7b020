// The transfer curves the gate and compressor windows draw.
#include <gtest/gtest.h>

#include "dialogs/TransferCurve.h"

namespace qv8 {
namespace {

// The marker gets a tolerance because sums such as -90 + 0.2 are not exact in binary.
void ExpectCurve(const TransferCurve& curve, const TransferCurve& expected) {
    for (std::size_t i = 0; i < curve.corners.size(); ++i) {
        EXPECT_DOUBLE_EQ(curve.corners[i].x, expected.corners[i].x) << "corner " << i;
        EXPECT_DOUBLE_EQ(curve.corners[i].y, expected.corners[i].y) << "corner " << i;
    }
    EXPECT_NEAR(curve.marker.x, expected.marker.x, 1e-12);
    EXPECT_NEAR(curve.marker.y, expected.marker.y, 1e-12);
}

TEST(TransferCurve, TheGateDropsToTheFloorAtItsThreshold) {
    ExpectCurve(GateTransferCurve(0), {{{{20, 20}, {0, 0}, {0, -100}}}, {0.2, -0.4}});
    // The marker sits 0.2 right of the threshold and 0.4 below it: -90 gives -89.8 and -90.4.
    ExpectCurve(GateTransferCurve(-90), {{{{20, 20}, {-90, -90}, {-90, -100}}}, {-89.8, -90.4}});
    // Positions are half decibels, so -181 is -90.5 dB. The word is the position plus 180, which
    // puts -90 dB at 0 and 0 dB at 180.
    EXPECT_EQ(GateThresholdWord(-180), 0);
    EXPECT_EQ(GateThresholdWord(0), 180);
    EXPECT_DOUBLE_EQ(ThresholdDb(-181), -90.5);
}

TEST(TransferCurve, TheCompressorRisesByOneOverItsRatioAboveTheThreshold) {
    struct Case {
        double threshold;
        int ratioIndex;
        TransferCurve expected;
    };
    // The top corner is at T + (20 - T) / ratio: for T = -10 and ratio 4 that is -10 + 30 / 4 =
    // -2.5. At a threshold of 20 or -40 two corners coincide.
    const Case cases[] = {
        {-10, 9, {{{{20, -2.5}, {-10, -10}, {-40, -40}}}, {-9.8, -10.4}}},     // ratio 4.0
        {20, 7, {{{{20, 20}, {20, 20}, {-40, -40}}}, {20.2, 19.6}}},           // ratio 3.0 at the top
        {-40, 0, {{{{20, 20}, {-40, -40}, {-40, -40}}}, {-39.8, -40.4}}},      // ratio 1.0: unity
        {-20, 14, {{{{20, -18}, {-20, -20}, {-40, -40}}}, {-19.8, -20.4}}},    // ratio 20.0
        {-10, 15, {{{{20, -10}, {-10, -10}, {-40, -40}}}, {-9.8, -10.4}}},     // the limit is flat
        {-10, 99, {{{{20, -10}, {-10, -10}, {-40, -40}}}, {-9.8, -10.4}}},     // past the table: flat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.threshold << " index " << c.ratioIndex);
        // The third argument is the index of the limit: 15 and the out-of-table 99 both expect the
        // curve to stay at the threshold.
        ExpectCurve(CompressorTransferCurve(c.threshold, c.ratioIndex, 15), c.expected);
    }
}

}  // namespace
}  // namespace qv8
