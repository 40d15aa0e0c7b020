// What the channels draw, held byte for byte: every kind of trace at 1k and
// 100k points is rendered into a 1000 x 600 image and its bytes compared with
// the fingerprint of the picture the drawing code made when the table was
// written. A faster drawing path must not change one pixel; a picture that
// differs is saved beside the test program so that it can be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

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

}  // namespace
}  // namespace qv8::plot::testing
