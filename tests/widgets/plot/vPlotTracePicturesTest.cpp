// What the channels draw, held byte for byte: every kind of trace at 1k and
// 100k points is rendered into a 1000 x 600 image and its bytes compared with
// the fingerprint of the picture the drawing code made when the table was
// written. A faster drawing path must not change one pixel; a picture that
// differs is saved beside the test program so that it can be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TracePictureFixture.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot::testing {
namespace {

enum class TKind { XY, Time };
enum class TDrawing { Lines, SlowLines, Steps, Bars, Markers };

struct TPictureCase {
    const char* Name;
    TKind Kind;
    TDrawing Drawing;
    int Width;               // trace line width
    TvPlotLineStyle Style;   // trace line style
    bool Clip;               // ClipToAxes, with data beyond the Y range
    bool Gaps;               // null and empty points among the data
    int Points;
    const char* Fingerprint;
    TShape Shape = TShape::Wave;
};

void PrintTo(const TPictureCase& picture, std::ostream* out) { *out << picture.Name; }

class TracePicturesTest : public ::testing::TestWithParam<TPictureCase>, protected TracePictureFixture {
protected:
    std::unique_ptr<TvPlotChannelCustom> MakeChannel(const TPictureCase& picture) {
        const auto ignore = [](QObject*) {};
        std::unique_ptr<TvPlotChannelCustom> channel;
        if (picture.Kind == TKind::XY) {
            channel = std::make_unique<TvXYPlotChannel>(&FHost, ignore, ignore, ignore, ignore);
        } else {
            auto time = std::make_unique<TvPlotChannel>(&FHost, ignore, ignore, ignore, ignore);
            time->SetFastDrawEnabled(picture.Drawing != TDrawing::SlowLines);
            if (picture.Drawing == TDrawing::Steps) time->SetInterpolationStyle(ipistDifferential);
            if (picture.Drawing == TDrawing::Bars) {
                time->SetBarEnabled(true);
                time->SetBarWidth(0.05);
            }
            channel = std::move(time);
        }
        Attach(*channel);
        channel->SetTraceLineWidth(picture.Width);
        channel->SetTraceLineStyle(picture.Style);
        channel->SetClipToAxes(picture.Clip);
        channel->SetMarkersVisible(picture.Drawing == TDrawing::Markers);
        channel->SetMarkersSize(2);
        FYAxis->SetReverseScale(picture.Shape == TShape::UpsideDown);
        FYAxis->UpdateScaleRect(FHost.MeasureCanvas());
        for (int index = 0; index < picture.Points; ++index) {
            const TWave point = WaveAt(index, picture.Points, picture.Clip, picture.Gaps, picture.Shape);
            channel->DoAddXY(point.X, point.Y, point.Null, point.Empty);
        }
        return channel;
    }
};

TEST_P(TracePicturesTest, DrawsTheReferencePicture) {
    const TPictureCase& picture = GetParam();
    const std::unique_ptr<TvPlotChannelCustom> channel = MakeChannel(picture);
    const QImage image = Paint(*channel);
    ExpectPicture(image, picture.Name, picture.Fingerprint);
}

constexpr TvPlotLineStyle S = iplsSolid;
constexpr TvPlotLineStyle D = iplsDash;
constexpr TvPlotLineStyle DD = iplsDashDotDot;

// A dense dashed trace (the 100k cases) runs its pattern along the path cut
// to four vertices per pixel column, as every pen does; walking each point
// cost a dashed trace of a million points over a quarter of a second. All
// other pictures are those of the point-by-point drawing.
// clang-format off
const TPictureCase kPictures[] = {
    // name                         kind         drawing              w  style clip   gaps   points
    {"XYSolid1k",                   TKind::XY,   TDrawing::Lines,     1, S,  false, false, 1000,   "b30c4a4ee60cb79e"},
    {"XYSolid100k",                 TKind::XY,   TDrawing::Lines,     1, S,  false, false, 100000, "ae5a3a8cea204104"},
    {"XYSolidClippedGaps1k",        TKind::XY,   TDrawing::Lines,     1, S,  true,  true,  1000,   "6394a6f00e330adc"},
    {"XYSolidClippedGaps100k",      TKind::XY,   TDrawing::Lines,     1, S,  true,  true,  100000, "28468f34e4d1d8a1"},
    {"XYSolidUnclippedGaps100k",    TKind::XY,   TDrawing::Lines,     1, S,  false, true,  100000, "e3b90afddc9d886b"},
    {"XYWide1k",                    TKind::XY,   TDrawing::Lines,     2, S,  false, true,  1000,   "51379cd87c03bdb7"},
    {"XYWide100k",                  TKind::XY,   TDrawing::Lines,     2, S,  false, true,  100000, "8dfe272ad70a0110"},
    {"XYWideClipped100k",           TKind::XY,   TDrawing::Lines,     3, S,  true,  false, 100000, "84a2d6d28f8224fa"},
    {"XYDashed1k",                  TKind::XY,   TDrawing::Lines,     1, D,  false, true,  1000,   "0cea802789b66cb6"},
    {"XYDashed100k",                TKind::XY,   TDrawing::Lines,     1, D,  false, true,  100000, "26084cfa73eeb295"},
    {"XYDashDotDotClipped100k",     TKind::XY,   TDrawing::Lines,     1, DD, true,  false, 100000, "1d623f6783cb7d9d"},
    {"XYWideDashed100k",            TKind::XY,   TDrawing::Lines,     2, D,  true,  true,  100000, "7d38e59bd639ff96"},
    {"XYMarkers1k",                 TKind::XY,   TDrawing::Markers,   1, S,  true,  true,  1000,   "398a283c6b74451e"},
    {"XYMarkers100k",               TKind::XY,   TDrawing::Markers,   1, S,  false, true,  100000, "f49b337252412a7e"},
    {"TimeSolid1k",                 TKind::Time, TDrawing::Lines,     1, S,  false, false, 1000,   "b30c4a4ee60cb79e"},
    {"TimeSolid100k",               TKind::Time, TDrawing::Lines,     1, S,  false, false, 100000, "eb177ca359ee36a1"},
    {"TimeSolidClippedGaps100k",    TKind::Time, TDrawing::Lines,     1, S,  true,  true,  100000, "6e16df8ed59d1550"},
    {"TimeWide1k",                  TKind::Time, TDrawing::Lines,     2, S,  false, true,  1000,   "51379cd87c03bdb7"},
    {"TimeWide100k",                TKind::Time, TDrawing::Lines,     2, S,  true,  true,  100000, "7d38e59bd639ff96"},
    {"TimeDashed1k",                TKind::Time, TDrawing::Lines,     1, D,  false, false, 1000,   "bbc9c9a535c87ae6"},
    {"TimeDashed100k",              TKind::Time, TDrawing::Lines,     1, D,  true,  true,  100000, "ae28d53276318b01"},
    {"TimeSlowSolidGaps1k",         TKind::Time, TDrawing::SlowLines, 1, S,  true,  true,  1000,   "6394a6f00e330adc"},
    {"TimeSlowSolidGaps100k",       TKind::Time, TDrawing::SlowLines, 1, S,  false, true,  100000, "e3b90afddc9d886b"},
    {"TimeSlowWide100k",            TKind::Time, TDrawing::SlowLines, 2, S,  true,  false, 100000, "a4392d1e6e18ef9c"},
    {"TimeSlowDashed100k",          TKind::Time, TDrawing::SlowLines, 1, D,  false, true,  100000, "26084cfa73eeb295"},
    {"TimeSteps1k",                 TKind::Time, TDrawing::Steps,     1, S,  false, true,  1000,   "dc480054649c4285"},
    {"TimeSteps100k",               TKind::Time, TDrawing::Steps,     1, S,  true,  true,  100000, "cdfc7d5090e4c923"},
    {"TimeBars1k",                  TKind::Time, TDrawing::Bars,      1, S,  true,  true,  1000,   "70dc26114c9c0606"},
    {"TimeBars100k",                TKind::Time, TDrawing::Bars,      1, S,  false, true,  100000, "e7d2292f41ea05d9"},
    {"TimeMarkers1k",               TKind::Time, TDrawing::Markers,   1, S,  true,  true,  1000,   "398a283c6b74451e"},
    {"TimeMarkers100k",             TKind::Time, TDrawing::Markers,   1, S,  false, false, 100000, "1e1d9544e643d057"},
    {"XYFallingClippedGaps100k",    TKind::XY,   TDrawing::Lines,     1, S,  true,  true,  100000, "e657cff616561db4", TShape::Falling},
    {"XYJittered1k",                TKind::XY,   TDrawing::Lines,     1, S,  false, false, 1000,   "b30ea399d4a13512", TShape::Jittered},
    {"XYJitteredClipped100k",       TKind::XY,   TDrawing::Lines,     1, S,  true,  true,  100000, "602a25f469d6506d", TShape::Jittered},
    {"XYUpsideDownClippedGaps100k", TKind::XY,   TDrawing::Lines,     1, S,  true,  true,  100000, "54ce22ff3b32714e", TShape::UpsideDown},
    {"XYUpsideDownDashed100k",      TKind::XY,   TDrawing::Lines,     1, D,  false, false, 100000, "cfa51102946b68e4", TShape::UpsideDown},
    {"XYUnclippedOvershooting1k",   TKind::XY,   TDrawing::Lines,     1, S,  false, false, 1000,   "128eec90fe4dd3dd", TShape::Overshooting},
    {"XYUnclippedOvershooting100k", TKind::XY,   TDrawing::Lines,     1, S,  false, false, 100000, "85517e20123cb2ed", TShape::Overshooting},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EveryTrace, TracePicturesTest, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<TPictureCase>& picture) { return std::string(picture.param.Name); });

// The time trace by pixel columns where the shortcuts of its reduction do
// not hold (X out of order, also with every point scanned for the axis, or
// going down, NaN values, points on the edges of columns, signed zeros, a
// wrapped ring, every layout, a reversed or logarithmic X axis, date
// values): 100k points, each picture held as the point-by-point reduction
// drew it.
class TimeTracePicturesTest : public ::testing::Test, protected TracePictureFixture {};

TEST_F(TimeTracePicturesTest, ColumnReductionKeepsItsPicturesWhereItsShortcutsDoNotHold) {
    constexpr int kCount = 100000;
    const double nan = std::nan("");
    const auto along = [](int index) { return 100.0 * index / (kCount - 1); };
    const auto wave = [](int index) { return WaveAt(index, kCount, true, false, TShape::Wave).Y; };
    struct TCase {
        const char* Name;
        std::function<void(TvPlotChannel&, TvPlotXAxis&)> Setup;
        std::function<TWave(int)> Point;
        const char* Fingerprint;
    };
    const auto none = [](TvPlotChannel&, TvPlotXAxis&) {};
    const auto style = [](TvPlotDataStyle dataStyle) {
        return [dataStyle](TvPlotChannel& channel, TvPlotXAxis&) { channel.SetDataStyle(dataStyle); };
    };
    const auto plain = [&](int index) { return TWave{along(index), wave(index), false, false}; };
    const auto withGaps = [&](int index) { return WaveAt(index, kCount, true, true, TShape::Wave); };
    const TCase cases[] = {
        {"OutOfOrder", none,
         [&](int index) { return TWave{along(index) + (index * 7919 % 11 - 5) * 0.02, wave(index), false, false}; },
         "d71464acc8b6ad53"},
        {"OutOfOrderScanned",
         [](TvPlotChannel& channel, TvPlotXAxis&) { channel.SetDrawOutOfOrderXValues(true); },
         [&](int index) {
             const double x = index % 997 == 0 ? 150 - along(index) : along(index) + (index * 7919 % 11 - 5) * 0.02;
             return TWave{x, wave(index), false, false};
         },
         "17a543a4e872bc8f"},
        {"Decreasing", none, [&](int index) { return TWave{100 - along(index), wave(index), false, false}; },
         "1a4de6771b40b428"},
        {"NaNValues", none,
         [&](int index) {
             const bool missing = index % 37 == 5 || index % 1000 < 3;
             return TWave{along(index), missing ? nan : wave(index), false, false};
         },
         // Added as empty points, left out of the trace.
         "89fa19f8f44dded8"},
        {"ColumnEdges", none, [&](int index) { return TWave{(index / 4) * 0.04, wave(index), false, false}; },
         "e5ecec06310b4713"},
        {"SignedZeros", none,
         [&](int index) {
             const double zero = index % 2 == 0 ? 0.0 : -0.0;
             return TWave{along(index), index % 5 == 0 ? wave(index) : zero, false, false};
         },
         "14746f90a52184f8"},
        {"WrappedRing", [](TvPlotChannel& channel, TvPlotXAxis&) { channel.SetRingBufferSize(60000); }, plain,
         "c0f03f0d5dc11d48"},
        {"CompactLayout", style(ipdsCompact), plain, "27724f2a12eef674"},
        {"CompactIntervalLayout", style(ipdsCompactInterval), plain, "27724f2a12eef674"},
        {"FullLayoutWithGaps", style(ipdsFullFeature), withGaps, "c70a53f553721deb"},
        {"MarkerFlags",
         [](TvPlotChannel& channel, TvPlotXAxis&) {
             channel.AddXY(-1, 0);
             channel.DataList().SetMarkerVisible(0, true);
         },
         plain, "27724f2a12eef674"},
        {"ReversedScale", [](TvPlotChannel&, TvPlotXAxis& axis) { axis.SetReverseScale(true); }, plain,
         "2e2623f086e724ec"},
        {"LogScale", [](TvPlotChannel&, TvPlotXAxis& axis) { axis.SetScaleType(ipstLog10); }, plain,
         "9483bc51d8b722f1"},
        {"DateValues", [](TvPlotChannel&, TvPlotXAxis& axis) { axis.SetMinSpan(46000.0001, 0.0008); },
         [&](int index) { return TWave{46000 + index * 1e-8, wave(index), false, false}; }, "eb9f224d05eb3187"},
    };
    for (const TCase& c : cases) {
        FXAxis->SetReverseScale(false);
        FXAxis->SetScaleType(ipstLinear);
        FXAxis->SetMinSpan(10, 80);
        const auto ignore = [](QObject*) {};
        TvPlotChannel channel(&FHost, ignore, ignore, ignore, ignore);
        Attach(channel);
        c.Setup(channel, *FXAxis);
        FXAxis->UpdateScaleRect(FHost.MeasureCanvas());
        for (int index = 0; index < kCount; ++index) {
            const TWave point = c.Point(index);
            channel.DoAddXY(point.X, point.Y, point.Null, point.Empty);
        }
        ExpectPicture(Paint(channel), c.Name, c.Fingerprint);
    }
}

// Traces on a log Y axis, whose columns find their extremes among the
// values at which the pixels begin: each picture held as the trace drew it
// mapping every point on its own. Rising, falling, noisy and flat data,
// values a few representable values either side of where the pixels
// change, an axis from near 0 over many decades, and a reversed axis,
// drawn by the XY trace and by the time trace's lines and steps.
class LogTracePicturesTest : public ::testing::Test, protected TracePictureFixture {
protected:
    // The smallest values at which the pixels of the log Y axis over the
    // range begin, found by halving between neighbouring pixels.
    std::vector<double> PixelEdges(double min, double span) {
        FYAxis->SetScaleType(ipstLog10);
        FYAxis->SetMinSpan(min, span);
        UpdateAxes();
        std::vector<double> edges;
        for (int pixel = FYAxis->PositionToPixels(min + span); pixel < FYAxis->PositionToPixels(min); ++pixel) {
            double below = min, from = min + span;
            while (std::nextafter(below, from) != from) {
                const double middle = below + (from - below) / 2;
                (FYAxis->PositionToPixels(middle) <= pixel ? from : below) = middle;
            }
            edges.push_back(from);
        }
        return edges;
    }
};

TEST_F(LogTracePicturesTest, LogYTracesKeepTheirPointByPointPictures) {
    constexpr int kCount = 50000;
    const auto along = [](int index) { return 100.0 * index / (kCount - 1); };
    const auto noise = [](int index) {
        std::uint32_t bits = static_cast<std::uint32_t>(index) * 2654435761u;
        bits ^= bits >> 13;
        return static_cast<double>(bits % 1000) / 1000.0;
    };
    // A few representable values either side of where a pixel of the axis
    // from 1 to 100 begins: the edge climbs by a pixel every point, or every
    // 200 points, so that a column's points straddle one edge.
    const std::vector<double> edges = PixelEdges(1, 99);
    const auto nearEdge = [&](int edge, int index) {
        double value = edges[static_cast<std::size_t>(edge) % edges.size()];
        for (int step = 0; step < index % 7; ++step) value = std::nextafter(value, index % 2 ? HUGE_VAL : 0.0);
        return value;
    };
    enum class TDraw { XY, TimeLines, TimeSteps };
    struct TCase {
        const char* Name;
        double Min, Span;
        bool Reversed;
        std::function<double(int)> Y;
        const char* Fingerprints[3];  // XY, time lines, time steps
    };
    const TCase cases[] = {
        {"Rising", 1, 99, false, [&](int i) { return std::pow(10.0, 2 * along(i) / 100) * (1 + 0.02 * noise(i)); },
         {"1b2120bacd00fcdd", "2cef8a4f9a921a91", "017a39b6d99b724b"}},
        {"Falling", 1, 99, false, [&](int i) { return std::pow(10.0, 2 - 2 * along(i) / 100); }, {"6f7ff75d37c897e3", "67d4e2c8d63efc6e", "6f7ff75d37c897e3"}},
        {"Noisy", 1, 99, false, [&](int i) { return WaveAt(i, kCount, true, false, TShape::Wave).Y; },
         {"59d111ef3079353b", "afbbde3f3e5ff797", "a59c02058226b3ca"}},
        {"Flat", 1, 99, false, [](int) { return 10.0; }, {"c8aa41fa13dc48ef", "c8aa41fa13dc48ef", "c8aa41fa13dc48ef"}},
        {"ClimbingPixelEdges", 1, 99, false, [&](int i) { return nearEdge(i, i); }, {"c089e0b19cff9bd2", "0154bce1466a7882", "4723bc22788c3734"}},
        {"StraddledPixelEdges", 1, 99, false, [&](int i) { return nearEdge(i / 200, i); }, {"fa87e7ede0aca3f3", "4581db311b23e858", "e6452012d5cb227d"}},
        {"NearZeroManyDecades", 1e-300, 1e300, false,
         [&](int i) { return std::pow(10.0, -300 + 600 * noise(i) * along(i) / 100); }, {"48a02e1557098b82", "53d4ee25387806f2", "4d68b65c6d059646"}},
        {"Reversed", 1, 99, true, [&](int i) { return WaveAt(i, kCount, true, false, TShape::Wave).Y; },
         {"5f847f057d15459e", "96a04d4d2ff5ac0a", "8dcd6d8d13bac582"}},
    };
    const auto ignore = [](QObject*) {};
    for (const TCase& c : cases) {
        FYAxis->SetScaleType(ipstLog10);
        FYAxis->SetMinSpan(c.Min, c.Span);
        FYAxis->SetReverseScale(c.Reversed);
        UpdateAxes();
        for (const TDraw draw : {TDraw::XY, TDraw::TimeLines, TDraw::TimeSteps}) {
            std::unique_ptr<TvPlotChannelCustom> channel;
            if (draw == TDraw::XY) {
                channel = std::make_unique<TvXYPlotChannel>(&FHost, ignore, ignore, ignore, ignore);
            } else {
                auto time = std::make_unique<TvPlotChannel>(&FHost, ignore, ignore, ignore, ignore);
                time->SetFastDrawEnabled(true);
                if (draw == TDraw::TimeSteps) time->SetInterpolationStyle(ipistDifferential);
                channel = std::move(time);
            }
            Attach(*channel);
            channel->SetClipToAxes(true);
            for (int index = 0; index < kCount; ++index) channel->DoAddXY(along(index), c.Y(index), false, false);
            const int which = static_cast<int>(draw);
            const std::string name = std::string("Log") + c.Name + std::to_string(which);
            ExpectPicture(Paint(*channel), name, c.Fingerprints[which]);
        }
    }
}


// Lists with gaps (NaN or infinite values) handed over in one call draw the
// very picture of their points added one at a time, each gap an empty point
// that the trace bridges, on the XY trace, its markers and the time traces,
// gaps far apart or dense, in X or in Y, on the edges of the blocks a trace
// takes in a turn; and the picture of the full layout, which reads its
// points one by one. The channel announces the whole list as one change.
class GapPicturesTest : public ::testing::Test, protected TracePictureFixture {};

TEST_F(GapPicturesTest, ListsWithGapsDrawAsTheirPointsAddedOneByOne) {
    constexpr int kCount = 20000;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct TCase {
        const char* Name;
        std::function<bool(int)> Gap;
        double GapX;
        double GapY;
        // Whether the gaps are sure to show in a trace: the picture differs
        // from that of the list without them (a lone gap among 20 points a
        // pixel may not).
        bool Shows;
    };
    const TCase cases[] = {
        {"None", [](int) { return false; }, 0, 0, false},
        {"NaNYEvery50", [](int i) { return i % 50 == 25; }, 0, nan, true},
        {"NaNYEvery1000", [](int i) { return i % 1000 == 500; }, 0, nan, true},
        {"NaNYEvery10", [](int i) { return i % 10 == 5; }, 0, nan, true},
        {"InfiniteYEvery100", [](int i) { return i % 100 == 50; }, 0, kInf, true},
        {"MinusInfiniteYEvery10", [](int i) { return i % 10 == 5; }, 0, -kInf, true},
        {"NaNXEvery100", [](int i) { return i % 100 == 50; }, nan, 0, true},
        {"BlockEdges", [](int i) { return i % 512 == 0 || i % 512 == 511 || i % 64 == 63; }, 0, nan, true},
        {"InfiniteXMidway", [](int i) { return i == kCount / 2; }, kInf, 0, false},
        {"NaNFirstAndLast", [](int i) { return i == 0 || i == kCount - 1; }, nan, nan, false},
    };
    enum class TDraw { XY, TimeLines, TimeSteps, XYMarkers };
    int changes = 0;
    const auto ignore = [](QObject*) {};
    const auto count = [&](QObject*) { ++changes; };
    const auto make = [&](TDraw draw, bool counted, TvPlotDataStyle style = ipdsStandard) {
        std::unique_ptr<TvPlotChannelCustom> channel;
        const TNotifyEvent onChange = counted ? TNotifyEvent(count) : TNotifyEvent(ignore);
        if (draw == TDraw::XY || draw == TDraw::XYMarkers) {
            channel = std::make_unique<TvXYPlotChannel>(&FHost, onChange, ignore, ignore, ignore);
        } else {
            auto time = std::make_unique<TvPlotChannel>(&FHost, onChange, ignore, ignore, ignore);
            time->SetFastDrawEnabled(true);
            if (draw == TDraw::TimeSteps) time->SetInterpolationStyle(ipistDifferential);
            channel = std::move(time);
        }
        Attach(*channel);
        channel->SetDataStyle(style);
        if (draw == TDraw::XYMarkers) {
            channel->SetTraceVisible(false);
            channel->SetMarkersVisible(true);
            channel->SetMarkersSize(2);
        }
        return channel;
    };
    for (const TDraw draw : {TDraw::XY, TDraw::TimeLines, TDraw::TimeSteps, TDraw::XYMarkers}) {
        std::string plain;
        for (const TCase& c : cases) {
            const std::string name = std::string("Gaps") + c.Name + std::to_string(static_cast<int>(draw));
            QList<double> xs;
            QList<double> ys;
            for (int index = 0; index < kCount; ++index) {
                const TWave point = WaveAt(index, kCount, false, false, TShape::Wave);
                const bool gap = c.Gap(index);
                xs.append(gap && c.GapX != 0 ? c.GapX : point.X);
                ys.append(gap && c.GapY != 0 ? c.GapY : point.Y);
            }
            const std::unique_ptr<TvPlotChannelCustom> each = make(draw, false);
            for (qsizetype i = 0; i < xs.size(); ++i) each->AddXY(xs[i], ys[i]);
            const std::unique_ptr<TvPlotChannelCustom> whole = make(draw, true);
            changes = 0;
            whole->AddXYArrays(QVariant::fromValue(xs), QVariant::fromValue(ys));
            EXPECT_EQ(changes, 1) << name;
            const std::unique_ptr<TvPlotChannelCustom> full = make(draw, false, ipdsFullFeature);
            full->AddXYArrays(QVariant::fromValue(xs), QVariant::fromValue(ys));
            const std::string picture = Fingerprint(Paint(*each));
            for (const auto& [channel, what] : {std::pair{whole.get(), "Whole"}, std::pair{full.get(), "Full"}}) {
                const QImage image = Paint(*channel);
                if (Fingerprint(image) != picture) SaveForALook(image, name + what);
                EXPECT_EQ(Fingerprint(image), picture) << name << " " << what;
            }
            if (plain.empty()) plain = picture;
            if (c.Shows && draw != TDraw::XYMarkers) {
                EXPECT_NE(picture, plain) << name;
            }
        }
    }
}

}  // namespace
}  // namespace qv8::plot::testing
