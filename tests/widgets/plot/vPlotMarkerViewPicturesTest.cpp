// What markers, log axes, step lines and zoomed or panned views draw, held
// byte for byte as in vPlotTracePicturesTest: every fingerprint is that of
// the picture the point-by-point drawing made. Sequences of views (pans,
// zoom steps, marker sizes) are held by one fingerprint over all their
// pictures; on a difference each of them is saved for a look.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "TracePictureFixture.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot::testing {
namespace {

const auto kIgnore = [](QObject*) {};

// The fingerprint of a sequence of pictures: four lanes of xxHash's round
// over the pixels' 64-bit words, a tenth of SHA-1's time, which made
// sequences of hundreds of pictures last for most of a minute.
class TSequenceDigest {
public:
    void Add(const QImage& image) {
        const std::size_t words = static_cast<std::size_t>(image.width()) * 4 / sizeof(std::uint64_t);
        for (int y = 0; y < image.height(); ++y) {
            const uchar* line = image.constScanLine(y);
            for (std::size_t word = 0; word < words; ++word) {
                std::uint64_t value;
                std::memcpy(&value, line + word * sizeof value, sizeof value);
                std::uint64_t& lane = FLanes[word % FLanes.size()];
                lane = std::rotl(lane + value * kPrime2, 31) * kPrime1;
            }
        }
    }
    std::string Result() const {
        std::uint64_t merged = 0;
        for (std::size_t lane = 0; lane < FLanes.size(); ++lane) merged = std::rotl(merged ^ FLanes[lane], 27) * kPrime1 + kPrime2;
        merged ^= merged >> 33;
        merged *= kPrime2;
        merged ^= merged >> 29;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(merged));
        return text;
    }

private:
    static constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87u;
    static constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
    std::array<std::uint64_t, 4> FLanes{kPrime1, kPrime2, ~kPrime1, ~kPrime2};
};

class PicturesTest : public ::testing::Test, protected TracePictureFixture {
protected:
    std::unique_ptr<TvXYPlotChannel> MakeXY() {
        auto channel = std::make_unique<TvXYPlotChannel>(&FHost, kIgnore, kIgnore, kIgnore, kIgnore);
        Attach(*channel);
        return channel;
    }
    std::unique_ptr<TvPlotChannel> MakeTime() {
        auto channel = std::make_unique<TvPlotChannel>(&FHost, kIgnore, kIgnore, kIgnore, kIgnore);
        Attach(*channel);
        return channel;
    }
    static void AddWave(TvPlotChannelCustom& channel, int count, bool overshoot, bool gaps,
                        TShape shape = TShape::Wave) {
        for (int index = 0; index < count; ++index) {
            const TWave point = WaveAt(index, count, overshoot, gaps, shape);
            channel.DoAddXY(point.X, point.Y, point.Null, point.Empty);
        }
    }

    // One fingerprint over the pictures that paint gives for each step. The
    // pictures are not kept: on a difference each step is painted again to
    // be saved for a look.
    void ExpectSequence(const std::string& name, int steps, const std::function<QImage(int)>& paint,
                        const std::string& fingerprint) {
        TSequenceDigest digest;
        for (int step = 0; step < steps; ++step) digest.Add(paint(step));
        const std::string actual = digest.Result();
        if (actual != fingerprint)
            for (int step = 0; step < steps; ++step) SaveForALook(paint(step), name + "_" + std::to_string(step));
        EXPECT_EQ(actual, fingerprint) << name;
    }
};

// ---- Markers ----

// Markers with a red pen and a green brush (solid) or none (hollow): where
// markers overlap, the later one shows, so the order of drawing counts.
struct TMarkerLook {
    TvPlotMarkerStyle Style;
    bool Solid;
};

std::string MarkerName(const TMarkerLook& look) {
    static const char* const kStyles[] = {"Circle",       "Square",        "Diamond",      "Cross",
                                          "Plus",         "TriangleUp",    "TriangleDown", "TriangleLeft",
                                          "TriangleRight", "VerticalLine", "HorizontalLine", "Character"};
    return std::string(kStyles[look.Style]) + (look.Solid ? "Solid" : "Hollow");
}

class MarkerPicturesTest : public PicturesTest {
protected:
    std::unique_ptr<TvXYPlotChannel> MakeMarkers(const TMarkerLook& look, int size) {
        auto channel = MakeXY();
        channel->SetTraceVisible(false);
        channel->SetMarkersVisible(true);
        channel->SetMarkersStyle(look.Style);
        channel->SetMarkersSize(size);
        channel->SetMarkersBrushUseChannelColor(false);
        channel->SetMarkersBrushColor(0x00FF00);
        channel->SetMarkersBrushStyle(look.Solid ? TBrushStyle::bsSolid : TBrushStyle::bsClear);
        return channel;
    }
};

struct TMarkerCase {
    TMarkerLook Look;
    const char* Dense100k;    // 100k points of size 3, clipped, with gaps
    const char* Dense1M;      // 1M points of size 3
    const char* Sizes100k;    // 100k points at sizes 1 and 8
    const char* EverySize;    // 150 points on 30 places at sizes 0 to 100
};

// clang-format off
const TMarkerCase kMarkerCases[] = {
    {{ipmsCircle, true},          "73f1f63686ed7913", "36322c793d700b63", "42fb15db8c341d3e", "9ce82faaf1496c87"},
    {{ipmsCircle, false},         "f46bff248c4b366b", "36460eade9bcfab1", "7c381210bd482acc", "010943db16307d85"},
    {{ipmsSquare, true},          "7470d11952f4e0b3", "241ab5aab30814a5", "08cb6b59c4cd27c9", "9727d5bbfa367b84"},
    {{ipmsSquare, false},         "73ea4b0bf1280128", "cc57922b7fc17236", "c7a9797b1d27d60c", "75f5a3f892305821"},
    {{ipmsDiamond, true},         "777dd9411058c299", "208a698879693470", "ce52d59a371a53a9", "e9adf847d52657bb"},
    {{ipmsDiamond, false},        "29c0d980150826bf", "15bf694d16378d6d", "d3848f0ffd290257", "cf906d54a0586800"},
    {{ipmsCross, true},           "d1a5a91c1b0a20ab", "98641adca9313a6c", "8e2ba74734c4610c", "e0337a0732383a25"},
    {{ipmsCross, false},          "d1a5a91c1b0a20ab", "98641adca9313a6c", "8e2ba74734c4610c", "e0337a0732383a25"},
    {{ipmsPlus, true},            "5d16213ebb8b626b", "9402a71d0e474f11", "dee8b6773e64e836", "7b5db6cc2e46a23a"},
    {{ipmsPlus, false},           "5d16213ebb8b626b", "9402a71d0e474f11", "dee8b6773e64e836", "7b5db6cc2e46a23a"},
    {{ipmsTriangleUp, true},      "cdfe86b5272cdfbc", "73842053f800db3a", "0ef43fad5dbfc712", "9e30a462e5492c70"},
    {{ipmsTriangleUp, false},     "bc478e3175eeeef3", "bf95e8709bb5c6f5", "9cb0dc456393ab5f", "06dcc87280c89fcc"},
    {{ipmsTriangleDown, true},    "71246dce0b26d1f8", "86123ba1acccfd03", "90a1ddf252e6213a", "7c5bef7090792749"},
    {{ipmsTriangleDown, false},   "084e3bd1bb6c32da", "e63dc691b40d2a79", "1b21edfddab6e76c", "7f85744b29c40446"},
    {{ipmsTriangleLeft, true},    "f5728de2bebbd5ee", "8d8d529d3b8151c4", "c222820b075d4b9f", "699829e0b645b3d8"},
    {{ipmsTriangleLeft, false},   "478975dc9c4e9dc6", "b0b8579e0daaf139", "a3bf974ddc1e7b04", "36fbbd07c556a0e0"},
    {{ipmsTriangleRight, true},   "e5fa4a86be1133ca", "478e5171545a382f", "8b5f9df6b8ed2de0", "dd36dc24d4dc1427"},
    {{ipmsTriangleRight, false},  "cc37d7df098cc55b", "21c4f29715531268", "7e2a93d15ca78882", "4b46aececae4783d"},
    {{ipmsVerticalLine, true},    "28218933e059cc97", "68afaf3e275c5bc1", "d758701aa29a1de7", "1f50fddec96e1dce"},
    {{ipmsVerticalLine, false},   "28218933e059cc97", "68afaf3e275c5bc1", "d758701aa29a1de7", "1f50fddec96e1dce"},
    {{ipmsHorizontalLine, true},  "5983301cdad642b9", "68e7f0ce6e676495", "f9916f9aa53ede5d", "6cbf52cb87901ae2"},
    {{ipmsHorizontalLine, false}, "5983301cdad642b9", "68e7f0ce6e676495", "f9916f9aa53ede5d", "6cbf52cb87901ae2"},
    {{ipmsCharacter, true},       "2cd072e20c87be10", "2cd072e20c87be10", "4241621ba6ed501f", "a864a318e6355872"},
    {{ipmsCharacter, false},      "2cd072e20c87be10", "2cd072e20c87be10", "4241621ba6ed501f", "a864a318e6355872"},
};
// clang-format on

// Each look is a case of its own: every size of all 24 looks in one test
// took most of a minute.
class MarkerLookPicturesTest : public MarkerPicturesTest, public ::testing::WithParamInterface<TMarkerCase> {};

TEST_P(MarkerLookPicturesTest, DenseMarkers) {
    const TMarkerCase& c = GetParam();
    const std::string name = MarkerName(c.Look);
    {
        auto channel = MakeMarkers(c.Look, 3);
        channel->SetClipToAxes(true);
        AddWave(*channel, 100000, true, true);
        ExpectPicture(Paint(*channel), name + "100k", c.Dense100k);
    }
    {
        auto channel = MakeMarkers(c.Look, 3);
        AddWave(*channel, 1000000, false, false);
        ExpectPicture(Paint(*channel), name + "1M", c.Dense1M);
    }
    auto channel = MakeMarkers(c.Look, 1);
    AddWave(*channel, 100000, false, true, TShape::Jittered);
    ExpectSequence(name + "Sizes100k", 2, [&](int step) {
        channel->SetMarkersSize(step == 0 ? 1 : 8);
        return Paint(*channel);
    }, c.Sizes100k);
}

TEST_P(MarkerLookPicturesTest, EverySizeTheEditorOffers) {
    const TMarkerCase& c = GetParam();
    auto channel = MakeMarkers(c.Look, 0);
    // Each of 30 places is visited five times, in an order that comes
    // back to a place after others have covered it.
    for (int index = 0; index < 150; ++index) {
        const int place = index * 7 % 30;
        channel->AddXY(12 + place % 6 * 13.3, 8 + place / 6 * 19.7);
    }
    ExpectSequence(MarkerName(c.Look) + "EverySize", 101, [&](int size) {
        channel->SetMarkersSize(size);
        return Paint(*channel);
    }, c.EverySize);
}

INSTANTIATE_TEST_SUITE_P(EveryLook, MarkerLookPicturesTest, ::testing::ValuesIn(kMarkerCases),
                         [](const ::testing::TestParamInfo<TMarkerCase>& look) { return MarkerName(look.param.Look); });

TEST_F(MarkerPicturesTest, MarkersOnReversedAndLogAxes) {
    auto channel = MakeMarkers({ipmsCircle, true}, 2);
    AddWave(*channel, 100000, false, true, TShape::UpsideDown);
    FYAxis->SetReverseScale(true);
    UpdateAxes();
    ExpectPicture(Paint(*channel), "MarkersUpsideDown", "9ae06a7266c1a2a4");
    FYAxis->SetReverseScale(false);
    FYAxis->SetScaleType(ipstLog10);
    FYAxis->SetMinSpan(1, 99);
    UpdateAxes();
    ExpectPicture(Paint(*channel), "MarkersLogY", "cde1800a71d217ae");
    auto time = MakeTime();
    time->SetMarkersVisible(true);
    time->SetMarkersSize(2);
    AddWave(*time, 100000, false, false);
    ExpectPicture(Paint(*time), "TimeMarkersLogY", "3f36fe74f0a89140");
}

// ---- Log axes ----

TEST_F(PicturesTest, LogAxesOnBothKindsOfPlot) {
    struct TCase {
        const char* Name;
        bool Time;
        bool LogX;
        bool LogY;
        bool Clip;
        bool Gaps;
        int Points;
        const char* Fingerprint;
    };
    // clang-format off
    const TCase cases[] = {
        {"XYLogY100k",              false, false, true,  false, false, 100000,  "647869cca723020b"},
        {"XYLogY1M",                false, false, true,  false, false, 1000000, "f9aca2e9bff7f368"},
        {"XYLogYClippedGaps100k",   false, false, true,  true,  true,  100000,  "cc546d52556c38fb"},
        {"XYLogX100k",              false, true,  false, false, true,  100000,  "fe31125ba990ab6d"},
        {"XYLogBothClipped100k",    false, true,  true,  true,  false, 100000,  "35285573f1477f35"},
        {"TimeLogY100k",            true,  false, true,  false, false, 100000,  "1a5f0f71ecf1e7f6"},
        {"TimeLogY1M",              true,  false, true,  false, false, 1000000, "5245635eeb7f7941"},
        {"TimeLogYClippedGaps100k", true,  false, true,  true,  true,  100000,  "4817953d0482e6e2"},
        {"TimeLogBoth100k",         true,  true,  true,  false, true,  100000,  "3401a03239656550"},
    };
    // clang-format on
    for (const TCase& c : cases) {
        std::unique_ptr<TvPlotChannelCustom> channel;
        if (c.Time) channel = MakeTime();
        else channel = MakeXY();
        channel->SetClipToAxes(c.Clip);
        FXAxis->SetScaleType(c.LogX ? ipstLog10 : ipstLinear);
        FXAxis->SetMinSpan(c.LogX ? 1 : 10, c.LogX ? 89 : 80);
        FYAxis->SetScaleType(c.LogY ? ipstLog10 : ipstLinear);
        FYAxis->SetMinSpan(c.LogY ? 1 : 0, c.LogY ? 99 : 100);
        UpdateAxes();
        // Clipped cases overshoot to values at and below zero.
        AddWave(*channel, c.Points, c.Clip, c.Gaps);
        ExpectPicture(Paint(*channel), c.Name, c.Fingerprint);
    }
}

// ---- Step lines ----

TEST_F(PicturesTest, StepLines) {
    struct TCase {
        const char* Name;
        TvPlotInterpolationStyle Style;
        int Width;
        TvPlotLineStyle LineStyle;
        bool Clip;
        bool Gaps;
        int Points;
        const char* Fingerprint;
        TShape Shape = TShape::Wave;
        bool LogY = false;
    };
    // clang-format off
    const TCase cases[] = {
        {"Terminated1k",            ipistDifferentialTerminated, 1, iplsSolid, false, false, 1000,    "7beacac379b607fa"},
        {"Terminated100k",          ipistDifferentialTerminated, 1, iplsSolid, false, false, 100000,  "ef52331652db3f50"},
        {"TerminatedClippedGaps100k", ipistDifferentialTerminated, 1, iplsSolid, true, true, 100000,  "cdfc7d5090e4c923"},
        {"Terminated1M",            ipistDifferentialTerminated, 1, iplsSolid, false, true,  1000000, "5b59fbfa64e6b842"},
        {"TerminatedWide100k",      ipistDifferentialTerminated, 2, iplsSolid, true,  false, 100000,  "07b864cbcd355b68"},
        {"TerminatedDashed100k",    ipistDifferentialTerminated, 1, iplsDash,  false, true,  100000,  "04a3c4ab0e37a03c"},
        {"TerminatedDashed1k",      ipistDifferentialTerminated, 1, iplsDash,  true,  false, 1000,    "c7701b0c50166053"},
        {"TerminatedFalling100k",   ipistDifferentialTerminated, 1, iplsSolid, true,  true,  100000,  "f649b7a3537e445f", TShape::Falling},
        {"TerminatedJittered100k",  ipistDifferentialTerminated, 1, iplsSolid, false, false, 100000,  "11f37edaade8c07f", TShape::Jittered},
        {"TerminatedUpsideDown100k", ipistDifferentialTerminated, 1, iplsSolid, true, false, 100000,  "a38f3096611cf745", TShape::UpsideDown},
        {"Differential1M",          ipistDifferential,           1, iplsSolid, true,  true,  1000000, "c5fc32f30307b401"},
        {"DifferentialWide1k",      ipistDifferential,           3, iplsSolid, false, true,  1000,    "02aa94e7c85bfb47"},
        {"TerminatedOvershooting100k", ipistDifferentialTerminated, 1, iplsSolid, false, false, 100000, "f44884e61567edc4", TShape::Overshooting},
        {"TerminatedRippled100k",   ipistDifferentialTerminated, 1, iplsSolid, false, false, 100000,  "a7fd5f0d747c284e", TShape::Rippled},
        {"TerminatedRippledGaps1M", ipistDifferentialTerminated, 1, iplsSolid, false, true,  1000000, "578d6495d9b65840", TShape::Rippled},
        {"TerminatedRippledWide1M", ipistDifferentialTerminated, 2, iplsSolid, true,  true,  1000000, "ccb8a6daaf60b0df", TShape::Rippled},
        {"TerminatedLogYGaps1M",    ipistDifferentialTerminated, 1, iplsSolid, false, true,  1000000, "f7539fee6123542f", TShape::Wave, true},
        {"TerminatedLogYClipped100k", ipistDifferentialTerminated, 1, iplsSolid, true, false, 100000, "73cc778ae355d631", TShape::Wave, true},
    };
    // clang-format on
    for (const TCase& c : cases) {
        auto channel = MakeTime();
        channel->SetInterpolationStyle(c.Style);
        channel->SetTraceLineWidth(c.Width);
        channel->SetTraceLineStyle(c.LineStyle);
        channel->SetClipToAxes(c.Clip);
        FYAxis->SetReverseScale(c.Shape == TShape::UpsideDown);
        FYAxis->SetScaleType(c.LogY ? ipstLog10 : ipstLinear);
        FYAxis->SetMinSpan(c.LogY ? 1 : 0, c.LogY ? 99 : 100);
        UpdateAxes();
        // Clipped cases overshoot, on a log axis to values at and below zero.
        AddWave(*channel, c.Points, c.Clip, c.Gaps, c.Shape);
        ExpectPicture(Paint(*channel), c.Name, c.Fingerprint);
    }
    // With a fill below, each step is a filled box and its lines.
    auto filled = MakeTime();
    filled->SetInterpolationStyle(ipistDifferentialTerminated);
    filled->SetFillEnabled(true);
    filled->SetFillReference(30);
    FYAxis->SetReverseScale(false);
    FYAxis->SetScaleType(ipstLinear);
    FYAxis->SetMinSpan(0, 100);
    UpdateAxes();
    AddWave(*filled, 2000, false, true);
    ExpectPicture(Paint(*filled), "TerminatedFilled2k", "908d03863bc1dfb3");
}

// A line's last pixel column ends on the pixel its lines end on one by
// one, also where the last steps repeat the column's extreme: each short
// line of steps lies in one pixel column and ends on a low value held for
// a few points, reached there first or before.
TEST_F(PicturesTest, StepLinesEndingFlatOnTheirExtreme) {
    const double reachedLast[] = {50, 60, 40, 55, 20, 20, 20};
    const double reachedBefore[] = {50, 20, 40, 55, 20, 20, 20};
    auto channel = MakeTime();
    channel->SetInterpolationStyle(ipistDifferentialTerminated);
    for (int line = 0; line < 150; ++line) {
        const double x = 10 + line * 0.4;
        int step = 0;
        for (const double y : line % 2 == 0 ? reachedLast : reachedBefore) channel->AddXY(x + 0.001 * step++, y);
        channel->DoAddXY(x + 0.001 * step, 0, true, false);
    }
    ExpectPicture(Paint(*channel), "TerminatedEndingFlat", "7f3f48569e673a4c");
}

// ---- Zoomed and panned XY views ----

// A million points, X rising by one per point (the common case), or the
// same points with X out of order here and there, or falling.
enum class TOrder { Rising, Jittered, Falling };

class ViewPicturesTest : public PicturesTest {
protected:
    static constexpr int kMillion = 1000000;

    std::unique_ptr<TvXYPlotChannel> MakeMillion(TOrder order, bool gaps, bool clip = false) {
        auto channel = MakeXY();
        channel->SetClipToAxes(clip);
        for (int index = 0; index < kMillion; ++index) {
            double x = index;
            if (order == TOrder::Jittered && index % 1000 == 500) x -= 700;
            if (order == TOrder::Falling) x = kMillion - 1 - index;
            const TWave wave = WaveAt(index % 20000, 20000, clip, gaps, TShape::Wave);
            channel->DoAddXY(x, wave.Y, wave.Null, wave.Empty);
        }
        return channel;
    }
    QImage PaintView(TvPlotChannelCustom& channel, double min, double span) {
        FXAxis->SetMinSpan(min, span);
        UpdateAxes();
        return Paint(channel);
    }
};

TEST_F(ViewPicturesTest, OnePercentViewsOfAMillionPoints) {
    struct TCase {
        const char* Name;
        TOrder Order;
        bool Gaps;
        bool Clip;
        bool Markers;
        const char* Fingerprint;
    };
    // clang-format off
    const TCase cases[] = {
        {"Rising",           TOrder::Rising,   false, false, false, "b59c8bb03c3bdce1"},
        {"RisingClippedGaps", TOrder::Rising,  true,  true,  false, "10e244e1ad55115d"},
        {"RisingMarkers",    TOrder::Rising,   true,  false, true,  "c461b149d78c3693"},
        {"RisingClippedMarkers", TOrder::Rising, true, true,  true,  "9544850b6c9d529c"},
        {"Jittered",         TOrder::Jittered, false, true,  false, "4a20a195390cebdd"},
        {"Falling",          TOrder::Falling,  true,  false, false, "320e5644145e6706"},
    };
    // clang-format on
    // Views at the start, inside, at the end, straddling both ends and
    // wholly beside the data on both sides.
    const double starts[] = {0, 123456.5, 990000, -5000, 995000, -20000, 1000050};
    for (const TCase& c : cases) {
        auto channel = MakeMillion(c.Order, c.Gaps, c.Clip);
        channel->SetMarkersVisible(c.Markers);
        ExpectSequence(std::string("View") + c.Name, std::size(starts),
                       [&](int step) { return PaintView(*channel, starts[step], 10000); }, c.Fingerprint);
    }
}

TEST_F(ViewPicturesTest, PansAndZoomSteps) {
    for (const TOrder order : {TOrder::Rising, TOrder::Jittered}) {
        const std::string name = order == TOrder::Rising ? "Rising" : "Jittered";
        auto channel = MakeMillion(order, true);
        ExpectSequence("Pans" + name, 100,
                       [&](int step) { return PaintView(*channel, 400000 + step * 5000, 10000); },
                       order == TOrder::Rising ? "42e4c5709eb5fe0b" : "fbc4451ca8287777");
        // 25 steps in toward the middle by a fifth each, and 25 back out.
        ExpectSequence("Zooms" + name, 50, [&](int step) {
            const double span = 1e6 * std::pow(0.8, step < 25 ? step : 49 - step);
            return PaintView(*channel, 500000 - span / 2, span);
        }, order == TOrder::Rising ? "2bdadf0105b55b49" : "df766bf7b7a6911c");
    }
}

// Points sorted by X are drawn from the last one before the view, passing
// over empty points, to the first one after it; points out of order are all
// drawn.
TEST_F(ViewPicturesTest, SortedPointsAreDrawnFromAroundTheirView) {
    auto channel = MakeXY();
    for (int index = 0; index < 1000; ++index) channel->DoAddXY(index, 50, false, index == 399 || index == 601);
    PaintView(*channel, 400, 200);
    EXPECT_EQ(channel->DrawStartIndex(), 398);
    EXPECT_EQ(channel->DrawStopIndex(), 602);
    PaintView(*channel, 2000, 100);
    EXPECT_EQ(channel->DrawStartIndex(), 999) << "all points before the view";
    EXPECT_EQ(channel->DrawStopIndex(), 999);
    channel->SetXValue(700, 10);
    PaintView(*channel, 400, 200);
    EXPECT_EQ(channel->DrawStartIndex(), 0);
    EXPECT_EQ(channel->DrawStopIndex(), 999);
}

// A ring that has wrapped holds its points out of their stored order; the
// view is found over the oldest to the newest.
TEST_F(ViewPicturesTest, ViewsOfAWrappedRing) {
    auto channel = MakeXY();
    channel->SetRingBufferSize(300000);
    for (int index = 0; index < 700000; ++index) channel->AddXY(index, WaveAt(index % 20000, 20000, false, false, TShape::Wave).Y);
    const double starts[] = {395000, 400000, 650000, 695000, 100000};
    ExpectSequence("RingViews", std::size(starts), [&](int step) { return PaintView(*channel, starts[step], 10000); },
                   "6877c49bbaf0c0c5");
}

// Points whose order changes after they were added: an X moved back among
// sorted points, the points out of order deleted again, a null point added
// at X 0 after all others, an X moved forward past its neighbour.
TEST_F(ViewPicturesTest, ViewsAfterTheOrderChanges) {
    auto channel = MakeMillion(TOrder::Rising, false);
    const auto views = [&](const std::string& name, const char* fingerprint) {
        const double starts[] = {0, 300000, 499000, 995000};
        ExpectSequence(name, std::size(starts), [&](int step) { return PaintView(*channel, starts[step], 10000); },
                       fingerprint);
    };
    channel->SetXValue(500000, 5000);
    views("MovedBack", "6bdfa20197b54110");
    channel->DeletePoints(500001);
    views("OutOfOrderDeleted", "91db651dcdbf090b");
    channel->AddNull();
    views("NullAtZero", "91db651dcdbf090b");
    auto moved = MakeMillion(TOrder::Rising, false);
    moved->SetXValue(700000, 800000);
    channel = std::move(moved);
    views("MovedForward", "cb2a291a2b0db5f0");
}

}  // namespace
}  // namespace qv8::plot::testing
