#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <map>
#include <optional>

#include "ErrorOf.h"
#include "FakeOPCLibrary.h"
#include "FakePlotHost.h"
#include "RecordingCursor.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;
using testing::TFakePlotHost;
using testing::TRecordingCursor;

// The plot's data-point events, logged, and its select mode.
class TChannelHost : public TFakePlotHost {
public:
    bool SelectMode = true;
    std::vector<std::string> Points;
    bool ToolbarSelectActive() const override { return SelectMode; }
    TRect DataViewRect() const override { return {0, 0, 100, 100}; }
    void DoDataPointClick(TvPlotObject*, int index, bool doubleClick) override {
        Points.push_back((doubleClick ? "DblClick " : "Click ") + std::to_string(index));
    }
    void DoDataPointMoved(TvPlotObject*, int index, double oldX, double oldY, double newX, double newY) override {
        Points.push_back("Moved " + std::to_string(index) + " " + Num(oldX) + " " + Num(oldY) + " " + Num(newX) +
                         " " + Num(newY));
    }
};

class vPlotChannelTest : public ::testing::Test {
protected:
    vPlotChannelTest() {
        FXAxis = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FXAxis->SetHorizontal(true);
        FXAxis->SetMinSpan(0, 100);
        FXAxis->SetDrawRect({0, 0, 100, 40});
        FXAxis->UpdateScaleRect(FHost.MeasureCanvas());
        FYAxis = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        FYAxis->SetMinSpan(0, 100);
        FYAxis->SetDrawRect({0, 0, 40, 100});
        FYAxis->UpdateScaleRect(FHost.MeasureCanvas());
        FChannel = std::make_unique<TvXYPlotChannel>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                                     FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FChannel->SetXAxisName("X-Axis 1");
        FChannel->SetYAxisName("Y-Axis 1");
        FHost.Clear();
    }

    // A channel whose points leave the axes where they are.
    TvXYPlotChannel& Untracked() {
        FChannel->SetXAxisTrackingEnabled(false);
        FChannel->SetYAxisTrackingEnabled(false);
        return *FChannel;
    }

    QImage Paint() {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(image);
        FChannel->PrepareDraw(canvas);
        FChannel->Draw(canvas, clWhite);
        canvas.Release();
        return image;
    }

    static bool IsRed(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); }

    QString Path(const QString& name) const { return FDir.filePath(name); }

    TChannelHost FHost;
    std::unique_ptr<TvPlotXAxis> FXAxis;
    std::unique_ptr<TvPlotYAxis> FYAxis;
    std::unique_ptr<TvXYPlotChannel> FChannel;
    QTemporaryDir FDir;
};

TEST_F(vPlotChannelTest, RunningStatisticsSkipNullPointsAndRestartAfterClear) {
    TvXYPlotChannel& channel = Untracked();
    channel.AddXY(1, 10);
    channel.AddXY(2, 30);
    channel.DoAddXY(3, 99, true, false);
    EXPECT_EQ(channel.RunningYMin(), 10);
    EXPECT_EQ(channel.RunningYMax(), 30);
    EXPECT_EQ(channel.RunningYMean(), 20);
    EXPECT_EQ(channel.RunningXMax(), 2);
    EXPECT_EQ(channel.Count(), 3);

    channel.Clear();
    EXPECT_EQ(channel.DrawStartIndex(), -1);
    channel.AddXY(5, 7);
    EXPECT_EQ(channel.RunningXMean(), 5);
    EXPECT_EQ(channel.RunningYMean(), 7);
}

// The running means are those of plain 80-bit sums in the order the points
// came, to the last bit: over values whose sums keep bits a double sum would
// lose (1 beside 1e17) and lose bits in an order of their own (1 beside 1e25),
// read after various counts of points (the buffered part of the totals
// settled at any fill), around null points, a rescan and a clear.
TEST_F(vPlotChannelTest, RunningMeansEqualThePlainExtendedSumsExactly) {
    TvXYPlotChannel& channel = Untracked();
    long double xSum = 0;
    long double ySum = 0;
    int valid = 0;
    int wrong = 0;
    const auto expectMeans = [&] {
        wrong += channel.RunningXMean() != static_cast<double>(xSum / valid);
        wrong += channel.RunningYMean() != static_cast<double>(ySum / valid);
    };
    for (int i = 0; i < 700; ++i) {
        // Each run of 50 starts with a large value and takes it back at its
        // end, leaving the small ones, all or none of them, in the total.
        const double large = i / 50 % 2 ? 1e17 : 1e25;
        const double x = i % 50 == 0 ? large : i % 50 == 49 ? -large : 1 + i % 7 * 0.25;
        const double y = std::ldexp(1 + i * 1e-9, (i * 37) % 120 - 60) * (i % 2 ? -1 : 1);
        const bool null = i % 97 == 5;
        channel.DoAddXY(x, y, null, false);
        if (!null) {
            xSum += x;
            ySum += y;
            ++valid;
        }
        if (i % 61 == 0 || i > 650) expectMeans();
    }
    expectMeans();
    EXPECT_EQ(wrong, 0);
    // A rescan of X sums X again; Y keeps its running total.
    long double rescanned = 0;
    for (int i = 0; i < channel.Count(); ++i)
        if (channel.GetDataValid(i)) rescanned += channel.GetXValue(i);
    EXPECT_EQ(channel.GetXMean(), static_cast<double>(rescanned / valid));
    channel.AddXY(3, 4);
    EXPECT_EQ(channel.RunningXMean(), static_cast<double>((rescanned + 3) / (valid + 1)));
    EXPECT_EQ(channel.RunningYMean(), static_cast<double>((ySum + 4) / (valid + 1)));
    channel.Clear();
    channel.AddXY(0.1, 0.2);
    EXPECT_EQ(channel.RunningXMean(), 0.1);
    EXPECT_EQ(channel.RunningYMean(), 0.2);
}

TEST_F(vPlotChannelTest, ArraysOfDoublesOrOfVariantsAddTheirPointsAndOtherShapesAreRefused) {
    TvXYPlotChannel& channel = Untracked();
    channel.AddXYArrays(QVariant::fromValue(QList<double>{1, 2}), QVariant::fromValue(QList<double>{10, 30}));
    channel.AddXYArrays(QVariantList{3, QStringLiteral("4.5")}, QVariantList{50.0, 70});
    ASSERT_EQ(channel.Count(), 4);
    EXPECT_EQ(channel.GetXValue(3), 4.5);
    EXPECT_EQ(channel.GetYValue(2), 50);
    EXPECT_EQ(channel.RunningYMean(), 40);

    const QVariant two = QVariant::fromValue(QList<double>{1, 2});
    EXPECT_EQ(ErrorOf([&] { channel.AddXYArrays(5.0, two); }), "X-Data array must be 1 dimensional");
    EXPECT_EQ(ErrorOf([&] { channel.AddXYArrays(two, QStringLiteral("1,2")); }), "Y-Data array must be 1 dimensional");
    EXPECT_EQ(ErrorOf([&] { channel.AddXYArrays(two, QVariantList{1}); }),
              "X-Data and Y-Data hogh bound dimension must match");
    EXPECT_EQ(channel.Count(), 4);
}

// A channel on axes of its own whose host says whether anyone hears the
// axes' range events.
struct TTrackedChannel {
    class THost : public TChannelHost {
    public:
        bool Hears = true;
        bool HearsAxisRangeChanges() const override { return Hears; }
    };
    explicit TTrackedChannel(bool hears, TvPlotTrackingStyle style, TvPlotTrackingIncrementStyle increments) {
        Host.Hears = hears;
        XAxis = Host.MakeAxis<TvPlotXAxis>("X-Axis 1");
        YAxis = Host.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        for (TvPlotAxis* axis : {static_cast<TvPlotAxis*>(XAxis.get()), static_cast<TvPlotAxis*>(YAxis.get())}) {
            axis->SetMinSpan(0, 10);
            axis->SetDrawRect({0, 0, 100, 100});
            axis->UpdateScaleRect(Host.MeasureCanvas());
            axis->SetTrackingStyle(style);
            axis->SetTrackingIncrementStyle(increments);
        }
        YAxis->SetTrackingMaxMargin(2);
        Channel = std::make_unique<TvXYPlotChannel>(&Host, Host.Recorder("Change"), Host.Recorder("Insert"),
                                                    Host.Recorder("Remove"), Host.Recorder("Rename"));
        Channel->SetXAxisName("X-Axis 1");
        Channel->SetYAxisName("Y-Axis 1");
        Host.Clear();
    }
    // Everything a caller can read back after adding.
    std::vector<double> State() const {
        std::vector<double> state{double(Channel->Count()), double(Channel->Capacity()), Channel->RunningXMin(),
                                  Channel->RunningXMax(), Channel->RunningXMean(), Channel->RunningYMin(),
                                  Channel->RunningYMax(), Channel->RunningYMean(), XAxis->Min(), XAxis->Span(),
                                  YAxis->Min(), YAxis->Span()};
        for (int i = 0; i < Channel->Count(); ++i) {
            state.push_back(Channel->GetXValue(i));
            state.push_back(Channel->GetYValue(i));
            state.push_back(Channel->GetDataValid(i));
        }
        return state;
    }
    std::vector<std::string> AxisEvents() const {
        std::vector<std::string> events;
        for (const std::string& event : Host.Log)
            if (event.find("Change ") != std::string::npos) events.push_back(event);
        return events;
    }
    THost Host;
    std::unique_ptr<TvPlotXAxis> XAxis;
    std::unique_ptr<TvPlotYAxis> YAxis;
    std::unique_ptr<TvXYPlotChannel> Channel;
};

// Arrays of points leave the channel and its axes as adding each point
// would: the same points, capacity, statistics and axis ranges, and where
// someone hears the axes, the same range events in the same order. Tracking
// styles that move on every new extreme, with increments and a margin,
// through data that turns back and forth, growing and in a ring.
TEST_F(vPlotChannelTest, AddingArraysEqualsAddingEachPoint) {
    QList<double> xs;
    QList<double> ys;
    for (int i = 0; i < 3000; ++i) {
        xs.append(i % 997 == 3 ? -0.7 * i : i % 700 < 500 ? i * 0.5 : 1000 - i * 0.25);
        ys.append(std::sin(i * 0.01) * (5 + i * 0.02) + (i % 13 == 0 ? 40 : 0));
    }
    struct TCase {
        TvPlotTrackingStyle Style;
        TvPlotTrackingIncrementStyle Increments;
        int Ring;
    };
    for (const TCase c : {TCase{iptsScaleMinMax, iptisMinimum, 0}, {iptsScaleMinMax, iptisMajor, 0},
                          {iptsExpandMinMax, iptisMinor, 500}, {iptsScrollSmooth, iptisMinimum, 0},
                          {iptsScaleMax, iptisMajor, 2000}, {iptsExpandCollapseFast, iptisMinimum, 0}}) {
        for (const bool hears : {false, true}) {
            TTrackedChannel each(hears, c.Style, c.Increments);
            TTrackedChannel arrays(hears, c.Style, c.Increments);
            each.Channel->SetRingBufferSize(c.Ring);
            arrays.Channel->SetRingBufferSize(c.Ring);
            for (qsizetype i = 0; i < xs.size(); ++i) each.Channel->AddXY(xs[i], ys[i]);
            arrays.Channel->AddXYArrays(QVariant::fromValue(xs), QVariant::fromValue(ys));
            EXPECT_EQ(arrays.State(), each.State()) << c.Style << " " << c.Increments << " " << hears;
            EXPECT_EQ(arrays.AxisEvents(), each.AxisEvents()) << c.Style << " " << c.Increments << " " << hears;
            EXPECT_EQ(each.AxisEvents().empty(), !hears);
            // Points one by one between arrays: the totals take every point
            // in the order it came.
            for (int i = 0; i < 100; ++i) {
                each.Channel->AddXY(i * 0.37, i * 1.1);
                arrays.Channel->AddXY(i * 0.37, i * 1.1);
            }
            for (qsizetype i = 0; i < xs.size(); ++i) each.Channel->AddXY(ys[i], xs[i]);
            arrays.Channel->AddXYArrays(QVariant::fromValue(ys), QVariant::fromValue(xs));
            EXPECT_EQ(arrays.State(), each.State()) << c.Style << " " << c.Increments << " " << hears << " again";
        }
    }
}

// Long arrays go through in blocks, each block's extremes deciding whether
// its values can move an axis at all; from a minimum of zero the span ends
// at the largest value's. The arrays still leave the channel, its axes and
// the order of its X as adding each point would, over runs that grow from
// zero, turn back below it, hold values below the smallest span and past
// the largest value, have an odd length, or hold a value that is no number
// (the points from there on go in one by one): a NaN or an infinity of
// either sign, in X or in Y, wherever it falls among the values a block
// takes in a turn, its last point included, while the largest finite
// values count as numbers.
TEST_F(vPlotChannelTest, LongArraysTrackLikeEachPointOverEveryKindOfRun) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const double largest = std::numeric_limits<double>::max();
    using TRun = std::pair<QList<double>, QList<double>>;
    const auto run = [](int count, auto x, auto y) {
        TRun r;
        for (int i = 0; i < count; ++i) {
            r.first.append(x(i));
            r.second.append(y(i));
        }
        return r;
    };
    const auto wave = [](int i) { return 5 + 4 * std::sin(i * 0.003); };
    struct TCase {
        std::string Name;
        TRun Run;
    };
    std::vector<TCase> cases{
        {"growing from zero", run(10001, [](int i) { return double(i); }, wave)},
        {"growing in tiny steps", run(5000, [](int i) { return i * 1e-303; }, wave)},
        {"growing past the largest value", run(5000, [](int i) { return i < 4000 ? i : 1e300 * (i - 3990); }, wave)},
        {"turning back below zero", run(7000, [](int i) { return i < 5000 ? i * 0.5 : 2500 - i; }, wave)},
        {"back and forth", run(9000, [](int i) { return (i % 3000) * ((i / 3000) % 2 ? -1.5 : 1.0); },
                               [](int i) { return i % 4096 == 4095 ? 1e6 : -3.0 * (i % 7); })},
        {"not a number midway", run(6000, [&](int i) { return i == 4500 ? nan : double(i); }, wave)},
        {"infinite first", run(3000, [](int i) { return double(i); }, [](int i) { return i == 0 ? kInf : 1.0; })},
        {"the largest finite values", run(4099, [&](int i) { return i % 5 == 4 ? -largest : double(i); },
                                          [&](int i) { return i % 3 == 1 ? largest : -largest; })},
    };
    const double notFinite[] = {nan, kInf, -kInf};
    for (int at = 4093; at < 4101; ++at)
        for (const bool inX : {true, false}) {
            const double value = notFinite[at % 3];
            const auto x = [=](int i) { return inX && i == at ? value : double(i); };
            const auto y = [=](int i) { return !inX && i == at ? value : wave(i); };
            cases.push_back({std::to_string(value) + (inX ? " in X at " : " in Y at ") + std::to_string(at),
                             run(4101, x, y)});
        }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTrackedChannel each(false, iptsScaleMinMax, iptisMinimum);
        TTrackedChannel arrays(false, iptsScaleMinMax, iptisMinimum);
        for (TTrackedChannel* t : {&each, &arrays}) t->YAxis->SetTrackingMaxMargin(0);
        const auto& [xs, ys] = c.Run;
        for (qsizetype i = 0; i < xs.size(); ++i) each.Channel->AddXY(xs[i], ys[i]);
        arrays.Channel->AddXYArrays(QVariant::fromValue(xs), QVariant::fromValue(ys));
        // Bit for bit, so that the points that are no number compare too.
        const auto bits = [](const std::vector<double>& state) {
            std::vector<std::uint64_t> b;
            for (const double v : state) b.push_back(std::bit_cast<std::uint64_t>(v));
            return b;
        };
        EXPECT_EQ(bits(arrays.State()), bits(each.State()));
        EXPECT_EQ(arrays.Channel->DataList().XSorted(), each.Channel->DataList().XSorted());
    }
}

// A list with gaps (a coordinate that is NaN or infinite, as a log with
// dropouts holds) goes in as a whole: its gaps as empty points that move no
// statistic and no axis, the other points as adding each would put them,
// bit for bit, with the same order of X. Gaps in X or Y, every few points
// or far apart, dense (every other point, every tenth, a long run of them),
// at either end and on the edges of the blocks, mask words and stretches a
// bulk add takes in a turn, in a ragged tail, infinities of both signs,
// nothing but gaps, and a list without any beside them, in every layout of
// the points, with axes tracking the points and without. The channel and
// each axis announce their change once, as in bulk; one point at a time
// announces every gap. A gap's Y reads as a NaN until it is written, also
// once the gap is no longer empty, and the points keep their values when
// the oldest are deleted.
TEST_F(vPlotChannelTest, ListsWithGapsGoInAsAWholeAsAddingEachPointWould) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const auto wave = [](int i) { return 5 + 4 * std::sin(i * 0.003) + (i % 11) * 0.1; };
    using TRun = std::pair<QList<double>, QList<double>>;
    const auto run = [&](int count, auto gapX, auto gapY) {
        TRun r;
        for (int i = 0; i < count; ++i) {
            r.first.append(gapX(i).value_or(i * 0.5 - 300));
            r.second.append(gapY(i).value_or(wave(i)));
        }
        return r;
    };
    using TGap = std::optional<double>;
    const auto none = [](int) { return TGap{}; };
    const auto every = [](int n, double value, int offset = 0) {
        return [=](int i) { return i % n == offset ? TGap{value} : TGap{}; };
    };
    const auto at = [](std::vector<int> indexes, double value) {
        return [=](int i) {
            return std::find(indexes.begin(), indexes.end(), i) != indexes.end() ? TGap{value} : TGap{};
        };
    };
    const auto all = [=](int) { return TGap{nan}; };
    // An infinity whose sign turns from one gap to the next.
    const auto everyTurning = [=](int n, int offset) {
        return [=](int i) { return i % n == offset ? TGap{(i / n) % 2 == 0 ? kInf : -kInf} : TGap{}; };
    };
    // A one, then zeros, all of them but one in n positive.
    const auto zeros = [](int n, int offset) {
        return [=](int i) { return TGap{i == 0 ? 1.0 : i % n == offset ? -0.0 : 0.0}; };
    };
    const auto between = [](int from, int to, double value) {
        return [=](int i) { return i >= from && i < to ? TGap{value} : TGap{}; };
    };
    // The edges of the blocks of 2048 points, the mask words of 64 and the
    // four points a turn of a bulk add, and those of a trace's blocks of 512.
    const std::vector<int> edges{0, 1, 3, 4, 31, 32, 63, 64, 65, 127, 128, 511, 512, 513, 2047, 2048, 2049, 4095, 4096};
    const std::vector<int> otherEdges{2, 5, 62, 66, 1023, 1024, 2046, 2050, 4094, 4097, 6143, 6144, 8191, 8192};
    struct TCase {
        std::string Name;
        TRun Run;
    };
    const std::vector<TCase> cases{
        {"no gaps", run(5000, none, none)},
        {"a NaN Y every 1000 points", run(10000, none, every(1000, nan, 500))},
        {"a NaN Y every 100 points", run(10000, none, every(100, nan, 50))},
        {"a NaN Y every 10 points", run(10000, none, every(10, nan, 5))},
        {"every other Y a NaN", run(5001, none, every(2, nan, 1))},
        {"+inf Y every 100 points", run(10000, none, every(100, kInf, 50))},
        {"an infinite Y of either sign every 100 points", run(10000, none, everyTurning(100, 50))},
        {"a NaN X every 7 points", run(5000, every(7, nan, 3), none)},
        {"a NaN X every 100 points", run(10000, every(100, nan, 50), none)},
        {"-inf X every 10 points", run(5000, every(10, -kInf, 5), none)},
        {"NaN in X and Y together every 10 points", run(5000, every(10, nan, 5), every(10, nan, 5))},
        {"one NaN Y midway", run(10001, none, at({5000}, nan))},
        {"NaN first and last", run(5000, at({0}, nan), at({4999}, nan))},
        {"gaps on the edges of blocks, words and turns", run(8195, at(otherEdges, kInf), at(edges, nan))},
        {"300 gaps in a row across a block's edge", run(6000, none, between(1900, 2200, nan))},
        {"gaps in a ragged tail", run(4099, at({4098}, nan), at({4096, 4097}, -kInf))},
        {"infinities in X and Y", run(6000, at({10, 2047, 2048, 4095}, kInf), at({11, 3000, 5999}, -kInf))},
        {"-inf in X and +inf in Y every 3", run(3000, every(3, -kInf), every(3, kInf, 1))},
        {"zeros of both signs", run(3000, zeros(4, 0), zeros(3, 2))},
        {"zeros of both signs after a gap", run(3000, at({0}, nan), zeros(4, 1))},
        {"zeros of both signs among gaps", run(3000, every(5, nan), zeros(2, 1))},
        {"nothing but NaN", run(3000, all, all)},
        {"a single NaN", run(1, none, all)},
    };
    const auto bits = [](const std::vector<double>& state) {
        std::vector<std::uint64_t> b;
        for (const double v : state) b.push_back(std::bit_cast<std::uint64_t>(v));
        return b;
    };
    for (const TCase& c : cases) {
        for (const TvPlotDataStyle style : {ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature}) {
            for (const bool tracking : {true, false}) {
                SCOPED_TRACE(c.Name + " in layout " + std::to_string(style) + (tracking ? ", tracked" : ""));
                TTrackedChannel each(false, iptsScaleMinMax, iptisMinimum);
                TTrackedChannel arrays(false, iptsScaleMinMax, iptisMinimum);
                for (TTrackedChannel* t : {&each, &arrays}) {
                    t->Channel->SetDataStyle(style);
                    t->Channel->SetXAxisTrackingEnabled(tracking);
                    t->Channel->SetYAxisTrackingEnabled(tracking);
                    t->Host.Clear();
                }
                const auto& [xs, ys] = c.Run;
                for (qsizetype i = 0; i < xs.size(); ++i) each.Channel->AddXY(xs[i], ys[i]);
                arrays.Channel->AddXYArrays(QVariant::fromValue(xs), QVariant::fromValue(ys));
                EXPECT_LE(arrays.Host.Count("Change"), 3);
                EXPECT_EQ(bits(arrays.State()), bits(each.State()));
                EXPECT_EQ(arrays.Channel->DataList().XSorted(), each.Channel->DataList().XSorted());
                // Another list after it: the statistics take both lists' points in
                // order, the gaps left out.
                for (qsizetype i = 0; i < xs.size(); ++i) each.Channel->AddXY(ys[i], xs[i]);
                arrays.Channel->AddXYArrays(QVariant::fromValue(ys), QVariant::fromValue(xs));
                EXPECT_EQ(bits(arrays.State()), bits(each.State())) << "again";
                // The first two gaps written and made points again, and the
                // oldest point deleted.
                std::vector<int> gaps;
                for (int i = 0; i < each.Channel->Count() && gaps.size() < 2; ++i)
                    if (!each.Channel->GetDataValid(i)) gaps.push_back(i);
                for (TTrackedChannel* t : {&each, &arrays}) {
                    if (!gaps.empty()) t->Channel->SetYValue(gaps[0], 7.5);
                    for (const int gap : gaps) t->Channel->SetDataEmpty(gap, false);
                    if (t->Channel->Count() > 1) t->Channel->DeletePoints(1);
                }
                EXPECT_EQ(bits(arrays.State()), bits(each.State())) << "edited";
            }
        }
    }
}

// With nobody hearing the range events an axis scaling to the values'
// extremes takes a shorter way; after every added point it stands where the
// full way leaves it, with as many change notices. Values that turn back,
// jump past the largest range, and are not numbers.
TEST_F(vPlotChannelTest, AddingEachPointMovesTheAxesAlikeWhetherOrNotAnyoneHears) {
    const double huge = std::numeric_limits<double>::max();
    const std::vector<double> xs{5, 12, 12, -3, 40, std::nan(""), 1e300, -huge, 7, huge, 0.5};
    TTrackedChannel heard(true, iptsScaleMinMax, iptisMinimum);
    TTrackedChannel unheard(false, iptsScaleMinMax, iptisMinimum);
    const auto ranges = [](const TTrackedChannel& c) {
        return std::vector<double>{c.XAxis->Min(), c.XAxis->Span(), c.YAxis->Min(), c.YAxis->Span()};
    };
    for (std::size_t i = 0; i < xs.size(); ++i) {
        heard.Channel->AddXY(xs[i], double(i));
        unheard.Channel->AddXY(xs[i], double(i));
        EXPECT_EQ(ranges(unheard), ranges(heard)) << i;
        EXPECT_EQ(unheard.Host.Count("Change"), heard.Host.Count("Change")) << i;
    }
    EXPECT_TRUE(unheard.AxisEvents().empty());
}

TEST_F(vPlotChannelTest, DeletingEveryPointClearsAndTooManyRaises) {
    TvXYPlotChannel& channel = Untracked();
    for (int i = 0; i < 3; ++i) channel.AddXY(i, i);
    channel.DeletePoints(3);
    EXPECT_EQ(channel.Count(), 0);
    EXPECT_EQ(channel.RunningXMax(), -1E300);
    EXPECT_THROW(channel.DeletePoints(3), Exception);
}

TEST_F(vPlotChannelTest, ScansOverOnlyNullPointsGiveTheEmptyExtremes) {
    FChannel->AddNull();
    FChannel->AddNull();
    EXPECT_EQ(FChannel->GetXMax(), -1E300);
    EXPECT_EQ(FChannel->GetXMin(), 1E300);
    EXPECT_EQ(FChannel->GetXMean(), 0);
    EXPECT_EQ(FChannel->GetZoomXMax(), -1E300);
    EXPECT_EQ(FChannel->GetZoomYMin(), 1E300);
}

TEST_F(vPlotChannelTest, AddingTracksTheAxesWithMarkerExtents) {
    FXAxis->SetTrackingStyle(iptsScaleMinMax);
    FChannel->AddXY(150, 20);
    EXPECT_GE(FXAxis->Max(), 150);

    // With markers the point is widened by its marker size in axis units:
    // 3 pixels on a 100-pixel axis of span 100.
    TvXYPlotChannel& channel = Untracked();
    channel.SetMarkersVisible(true);
    channel.AddXY(50, 50);
    const int last = channel.Count() - 1;
    EXPECT_NEAR(channel.GetXMaxWithMarker(last), 50 + 3 * FXAxis->Span() / 100, 1e-9);
    EXPECT_NEAR(channel.GetYMinWithMarker(last), 50 - 3 * FYAxis->Span() / 100, 1e-9);
    channel.AddNull();
    EXPECT_THROW(channel.GetXMaxWithMarker(channel.Count() - 1), Exception);
}

TEST_F(vPlotChannelTest, AxesRebindByNameAfterRemovalAndFollowRenames) {
    EXPECT_EQ(FChannel->XAxis(), FXAxis.get());
    FXAxis->SetName("Time");
    FChannel->NotificationRename(FXAxis.get());
    EXPECT_EQ(FChannel->XAxisName(), "Time");
    FChannel->NotificationRemove(FXAxis.get());
    FHost.Axes.erase(FHost.Axes.begin());
    EXPECT_EQ(FChannel->XAxis(), nullptr);
    EXPECT_EQ(FChannel->GetXValueText(1), "No X-Axis");
    FHost.Axes.push_back(FXAxis.get());
    EXPECT_EQ(FChannel->XAxis(), FXAxis.get());
}

TEST_F(vPlotChannelTest, ChangingTheDataStyleKeepsDefaultsAndDropsPoints) {
    FChannel->SetColor(clBlue);
    FChannel->SetMarkersSize(7);
    FChannel->SetRingBufferSize(50);
    FChannel->AddXY(1, 1);
    FChannel->SetDataStyle(ipdsFullFeature);
    EXPECT_EQ(FChannel->Count(), 0);
    EXPECT_EQ(FChannel->Color(), clBlue);
    EXPECT_EQ(FChannel->MarkersSize(), 7);
    EXPECT_EQ(FChannel->RingBufferSize(), 50);
}

TEST_F(vPlotChannelTest, DataFileRoundTripWithComma) {
    TvXYPlotChannel& channel = Untracked();
    channel.AddXY(1, 2);
    channel.DoAddXY(3, 0, true, false);
    channel.DoAddXY(4, 5, false, true);
    channel.SaveDataToFile(Path("data.txt"));
    EXPECT_EQ(LoadTextFileLines(Path("data.txt")), (QStringList{"1,2", "3,Null"}));

    channel.LoadDataFromFile(Path("data.txt"), true);
    ASSERT_EQ(channel.Count(), 2);
    EXPECT_FALSE(channel.GetDataNull(0));
    EXPECT_TRUE(channel.GetDataNull(1));
    EXPECT_EQ(channel.GetXValue(1), 3);
}

// Points are read a block at a time: lines across a block's seam are
// written as any other, the empty point left out.
TEST_F(vPlotChannelTest, DataFileOfManyBlocksHasALineForEveryPointButTheEmptyOnes) {
    TvXYPlotChannel& channel = Untracked();
    QStringList expected;
    for (int i = 0; i < 10'000; ++i) {
        channel.AddXY(i / 8.0, i * 1e-9);
        if (i != 4095) expected << FloatToStr(i / 8.0) + "," + (i == 4096 ? QStringLiteral("Null") : FloatToStr(i * 1e-9));
    }
    channel.SetDataEmpty(4095, true);
    channel.SetDataNull(4096, true);
    channel.SaveDataToFile(Path("many.txt"));
    EXPECT_EQ(LoadTextFileLines(Path("many.txt")), expected);
}

TEST_F(vPlotChannelTest, DataFileSeparatorComesFromTheFirstLineAndBadLinesAreSkippedOrRaise) {
    TvXYPlotChannel& channel = Untracked();
    SaveTextFileLines(Path("tabs.txt"), {"1\t2", "no separator", "\t9", "3\tnull"});
    channel.LoadDataFromFile(Path("tabs.txt"), true);
    EXPECT_EQ(channel.Count(), 2);

    SaveTextFileLines(Path("bad.txt"), {"1,2", "x,3", "4,5"});
    EXPECT_THROW(channel.LoadDataFromFile(Path("bad.txt"), true), Exception);
    EXPECT_EQ(channel.Count(), 2);  // a file failing part way leaves the points as they were
}

TEST_F(vPlotChannelTest, PropertiesFileRoundTripAndWrongType) {
    FChannel->SetName("Channel 1");
    FChannel->SetTraceLineWidth(2);
    FChannel->SavePropertiesToFile(Path("props.txt"));
    const QStringList lines = LoadTextFileLines(Path("props.txt"));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "File Type = Plot Channel Config");
    EXPECT_TRUE(lines.contains("Channel.TraceLineWidth = 2"));
    for (const QString& line : lines) EXPECT_FALSE(line.startsWith("Channel.Name ")) << line.toStdString();

    auto other = std::make_unique<TvXYPlotChannel>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                                   FHost.Recorder("Remove"), FHost.Recorder("Rename"));
    other->LoadPropertiesFromFile(Path("props.txt"));
    EXPECT_EQ(other->TraceLineWidth(), 2);

    SaveTextFileLines(Path("plot.txt"), {"File Type = Plot Config", "Channel.TraceLineWidth = 4"});
    try {
        other->LoadPropertiesFromFile(Path("plot.txt"));
        FAIL() << "loaded a file of another type";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Error Loading Properties - Incompatible Plot Channel Configuration File Type");
    }
    EXPECT_EQ(other->TraceLineWidth(), 2);
}

TEST_F(vPlotChannelTest, LogWritesInBlocksAndTheRestOnDeactivate) {
    TvXYPlotChannel& channel = Untracked();
    channel.SetLogFileName(Path("log.txt"));
    channel.SetLogBufferSize(3);
    channel.LogActivate(false);
    EXPECT_THROW(channel.SetLogFileName(Path("other.txt")), Exception);
    EXPECT_THROW(channel.LogActivate(false), Exception);
    for (int i = 1; i <= 4; ++i) channel.AddXY(i, i * 10);
    EXPECT_EQ(LoadTextFileLines(Path("log.txt")), (QStringList{"1,10", "2,20", "3,30"}));
    channel.LogDeactivate();
    EXPECT_EQ(LoadTextFileLines(Path("log.txt")).size(), 4);
    EXPECT_THROW(channel.LogDeactivate(), Exception);

    Untracked().SetLogFileName("  ");
    EXPECT_THROW(channel.LogActivate(false), Exception);
}

// A ring smaller than the log buffer, or points deleted while buffered, used
// to leave the counter past the list so every later add raised.
TEST_F(vPlotChannelTest, LogKeepsWorkingWhenBufferedPointsAreGone) {
    TvXYPlotChannel& channel = Untracked();
    channel.SetRingBufferSize(2);
    channel.SetLogFileName(Path("ring.txt"));
    channel.SetLogBufferSize(5);
    channel.LogActivate(false);
    for (int i = 1; i <= 7; ++i) EXPECT_NO_THROW(channel.AddXY(i, i));
    EXPECT_EQ(LoadTextFileLines(Path("ring.txt")), (QStringList{"4,4", "5,5"}));

    channel.SetRingBufferSize(0);
    channel.AddXY(8, 8);
    channel.AddXY(9, 9);
    channel.DeletePoints(channel.Count() - 1);
    for (int i = 10; i <= 14; ++i) EXPECT_NO_THROW(channel.AddXY(i, i));
    channel.LogDeactivate();
}

TEST_F(vPlotChannelTest, SegmentsAreClippedToTheXRangeAndOptionallyY) {
    double x1 = -10, y1 = 0, x2 = 10, y2 = 10;
    ASSERT_TRUE(FChannel->ClipSegment(x1, y1, x2, y2));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 5);
    EXPECT_EQ(x2, 10);

    double a1 = 200, b1 = 0, a2 = 150, b2 = 1;
    EXPECT_FALSE(FChannel->ClipSegment(a1, b1, a2, b2));

    double c1 = 0, d1 = 50, c2 = 50, d2 = 150;
    ASSERT_TRUE(FChannel->ClipSegment(c1, d1, c2, d2));
    EXPECT_EQ(d2, 150);  // not clipped in Y by default
    FChannel->SetClipToAxes(true);
    c1 = 0, d1 = 50, c2 = 50, d2 = 150;
    ASSERT_TRUE(FChannel->ClipSegment(c1, d1, c2, d2));
    EXPECT_EQ(d2, 100);
    EXPECT_EQ(c2, 25);
}

TEST_F(vPlotChannelTest, EmptyPointsAreBridgedAndNullPointsBreakTheTrace) {
    TvXYPlotChannel& channel = Untracked();
    channel.AddXY(10, 50);
    channel.AddEmpty();
    channel.AddXY(30, 50);
    EXPECT_TRUE(IsRed(Paint(), 20, 50));

    channel.Clear();
    channel.AddXY(10, 50);
    channel.AddNull();
    channel.AddXY(30, 50);
    const QImage image = Paint();
    EXPECT_FALSE(IsRed(image, 20, 50));
    EXPECT_FALSE(IsRed(image, 11, 50));
}

// A dense trace is drawn with fewer points per pixel column; the pixels
// must be those of every segment drawn one by one.
TEST_F(vPlotChannelTest, DenseTraceCoversTheSamePixelsAsItsSegments) {
    TvXYPlotChannel& channel = Untracked();
    for (int i = 0; i < 400; ++i) channel.AddXY(20 + i * 0.1, i % 7 * 10 + (i % 2) * 25);
    const QImage dense = Paint();
    QImage single(120, 120, QImage::Format_RGB32);
    single.fill(Qt::white);
    TCanvas canvas(single);
    canvas.Pen().SetColor(clRed);
    canvas.Pen().SetWidth(0);
    for (int i = 1; i < channel.Count(); ++i) {
        const std::array<QPoint, 2> line{channel.ValueToPixels(channel.GetXValue(i - 1), channel.GetYValue(i - 1), false),
                                         channel.ValueToPixels(channel.GetXValue(i), channel.GetYValue(i), false)};
        canvas.Polyline(line);
    }
    canvas.Release();
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) differing += dense.pixel(x, y) != single.pixel(x, y) ? 1 : 0;
    // The segments' own end pixels, left out one by one, may be covered by
    // the merged lines: a handful at most.
    EXPECT_LE(differing, 3);
}

TEST_F(vPlotChannelTest, MarkerShapesAndTheTurnOffLimit) {
    EXPECT_EQ(MarkerShapePoints(ipmsTriangleUp, 50, 50, 5), (std::vector<QPoint>{{45, 55}, {50, 50}, {55, 55}}));
    EXPECT_EQ(MarkerShapePoints(ipmsDiamond, 10, 10, 2),
              (std::vector<QPoint>{{12, 10}, {10, 12}, {8, 10}, {10, 8}}));
    EXPECT_TRUE(MarkerShapePoints(ipmsCircle, 0, 0, 3).empty());

    TvXYPlotChannel& channel = Untracked();
    channel.SetTraceVisible(false);
    channel.SetMarkersVisible(true);
    channel.SetMarkersStyle(ipmsSquare);
    channel.SetMarkersTurnOffLimit(100);
    for (int i = 0; i < 101; ++i) channel.AddXY(50, 50);
    EXPECT_TRUE(IsRed(Paint(), 50, 50));
    channel.AddXY(50, 50);
    EXPECT_FALSE(IsRed(Paint(), 50, 50));
    channel.SetMarkersTurnOffLimit(0);
    EXPECT_TRUE(IsRed(Paint(), 50, 50));
}

TEST_F(vPlotChannelTest, LegendSampleIsCappedAtSizeSix) {
    FChannel->SetMarkersStyle(ipmsSquare);
    FChannel->SetMarkersSize(9);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(image);
    FChannel->DrawMarker(canvas, -1, 20, 20, clWhite);
    canvas.Release();
    EXPECT_TRUE(IsRed(image, 14, 20));
    EXPECT_FALSE(IsRed(image, 13, 20));
}

TEST_F(vPlotChannelTest, DataCursorValuesAndTexts) {
    struct Case {
        IvPlotDataCursorTarget::TStyle style;
        double p1, p2, x, y;
    };
    for (const Case& c : {Case{IvPlotDataCursorTarget::ipcsValueXY, 50, 60, 50, 60},
                          Case{IvPlotDataCursorTarget::ipcsDeltaX, 20, 70, 50, 0},
                          Case{IvPlotDataCursorTarget::ipcsDeltaY, 50, 60, 0, 10}}) {
        TRecordingCursor cursor;
        cursor.Style = c.style;
        cursor.P1 = c.p1;
        cursor.P2 = c.p2;
        FChannel->UpdateDataCursor(cursor);
        EXPECT_NEAR(cursor.X, c.x, 1e-9) << c.style;
        EXPECT_NEAR(cursor.Y, c.y, 1e-9) << c.style;
        EXPECT_EQ(FChannel->DataCursorStatus(), ipdpsValid);
    }
    TRecordingCursor xy;
    xy.P1 = 50;
    xy.P2 = 60;
    FChannel->UpdateDataCursor(xy);
    EXPECT_EQ(xy.Text, FXAxis->GetCursorText(50) + ", " + FYAxis->GetCursorText(60));

    TRecordingCursor inverse;
    inverse.Style = IvPlotDataCursorTarget::ipcsInverseDeltaX;
    inverse.P1 = inverse.P2 = 30;
    FChannel->UpdateDataCursor(inverse);
    EXPECT_EQ(inverse.Text, "Infinite");

    FHost.Axes.clear();
    FChannel->NotificationRemove(FXAxis.get());
    FChannel->NotificationRemove(FYAxis.get());
    FChannel->UpdateDataCursor(xy);
    EXPECT_EQ(xy.Text, "No X-Axis");
    EXPECT_EQ(xy.X, 0);
}

TEST_F(vPlotChannelTest, OPCSettingsGoToTheTwoItemsAndNothingConnectsWithoutTheLibrary) {
    EXPECT_EQ(FChannel->OPCComputerName(), "Local");
    EXPECT_EQ(FChannel->OPCUpdateRate(), 500);
    EXPECT_TRUE(FChannel->OPCAutoConnect());
    FChannel->SetOPCItemName("X");
    FChannel->SetOPCItem2Name("Y");
    FChannel->SetOPCScalar2(2);
    EXPECT_EQ(FChannel->OPCItemName(), "X");
    EXPECT_EQ(FChannel->OPCItem2Name(), "Y");
    EXPECT_EQ(FChannel->OPCScalar2(), 2);
    FChannel->DoInsert();
    EXPECT_FALSE(FChannel->OPCActive());
    EXPECT_NO_THROW(FChannel->OPCUpdateSuspend());

    FChannel->SavePropertiesToFile(Path("opc.txt"));
    EXPECT_TRUE(LoadTextFileLines(Path("opc.txt")).contains("Channel.OPCItem2Name = Y"));
}

// While the plot is designed its channels' OPC items stay unconnected.
TEST_F(vPlotChannelTest, OPCItemsAskThePlotWhetherItIsDesigned) {
    testing::TFakeOPCScope scope;
    FChannel->SetOPCServerName("Server");
    FChannel->SetOPCItemName("X");
    FChannel->SetOPCItem2Name("Y");
    FHost.Designing = true;
    FChannel->OPCActivate();
    EXPECT_TRUE(scope.Library().Signals.empty());
    FHost.Designing = false;
    FChannel->OPCActivate();
    EXPECT_EQ(scope.Library().Signals.size(), 2u);
    FChannel->OPCDeactivate();
}

// The gaps of a dotted trace take the plot's background colour; a
// transparent plot (clNone) leaves what lies beneath.
TEST_F(vPlotChannelTest, DottedTraceGapsTakeThePlotBackgroundColour) {
    TvXYPlotChannel& channel = Untracked();
    channel.SetTraceLineStyle(iplsDot);
    channel.SetColor(clRed);
    channel.AddXY(0, 50);
    channel.AddXY(100, 50);
    const auto paint = [&](TColor background) {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::blue);
        TCanvas canvas(image);
        canvas.SetGapMode(TGapMode::gmTransparent);
        channel.PrepareDraw(canvas);
        channel.Draw(canvas, background);
        EXPECT_EQ(canvas.GapMode(), TGapMode::gmTransparent);  // put back for whoever draws next
        canvas.Release();
        std::map<QRgb, int> colours;
        const int row = FYAxis->PositionToPixels(50);
        for (int x = 10; x < 90; ++x) ++colours[image.pixel(x, row) & 0xFFFFFF];
        return colours;
    };
    std::map<QRgb, int> colours = paint(clLime);
    EXPECT_GE(colours[0xFF0000], 39);
    EXPECT_EQ(colours[0xFF0000] + colours[0x00FF00], 80);
    colours = paint(clNone);
    EXPECT_GE(colours[0xFF0000], 39);
    EXPECT_EQ(colours[0xFF0000] + colours[0x0000FF], 80);
}

TEST_F(vPlotChannelTest, NullAndEmptyOnACompactChannelAreOrdinaryPoints) {
    FChannel->SetDataStyle(ipdsCompact);
    FChannel->AddNull();
    EXPECT_TRUE(FChannel->GetDataValid(0));
    EXPECT_EQ(FChannel->GetXValue(0), 0);
}

class vPlotChannelMouseTest : public vPlotChannelTest {
protected:
    vPlotChannelMouseTest() {
        Untracked().SetMarkersVisible(true);
        FChannel->SetUserCanMoveDataPoints(true);
        FChannel->AddXY(20, 80);  // pixel (20, 20)
        FChannel->AddXY(50, 50);  // pixel (50, 50)
    }
    void Press(int x, int y) {
        FChannel->vMouseHitTest(Data(x, y));
        FChannel->vMouseDown(TMouseButton::mbLeft, {}, x, y, x, y, nullptr);
    }
    void Move(int x, int y) {
        TvHintData hint;
        FChannel->vMouseMove(hint, {}, x, y, x, y, false);
    }
    void Release(int x, int y) { FChannel->vMouseUp(TMouseButton::mbLeft, {}, x, y, x, y, false, nullptr); }
    static TvPlotMouseData Data(int x, int y) {
        TvPlotMouseData data;
        data.X = data.XAxisPixels = x;
        data.Y = data.YAxisPixels = y;
        return data;
    }
};

TEST_F(vPlotChannelMouseTest, PointsAreHitOnlyInSelectModeAndTheLegendEntryAlways) {
    EXPECT_TRUE(FChannel->vMouseHitTest(Data(51, 49)));
    EXPECT_EQ(FChannel->SelectDataIndex(), 1);
    EXPECT_FALSE(FChannel->vMouseHitTest(Data(53, 50)));  // right edge excluded
    EXPECT_TRUE(FChannel->vMouseHitTest(Data(47, 47)));

    FHost.SelectMode = false;
    EXPECT_FALSE(FChannel->vMouseHitTest(Data(50, 50)));
    FChannel->SetLegendRect({200, 0, 260, 12});
    EXPECT_TRUE(FChannel->vMouseHitTest(Data(210, 5)));
    EXPECT_EQ(FChannel->GetMouseCursor(Data(210, 5)), crHandPoint);
}

TEST_F(vPlotChannelMouseTest, DraggingMovesThePointByItsStyle) {
    struct Case {
        TvPlotChannelDataPointMoveStyle style;
        TvPlotDataStyle dataStyle;
        double x, y;
    };
    for (const Case& c : {Case{ipcdpmsXandY, ipdsStandard, 60, 40}, Case{ipcdpmsYOnly, ipdsStandard, 50, 40},
                          Case{ipcdpmsXOnly, ipdsStandard, 60, 50},
                          // X follows from the index there: the Y move is kept
                          Case{ipcdpmsXandY, ipdsCompactInterval, 50, 40}}) {
        FChannel->SetDataStyle(c.dataStyle);
        FChannel->SetUserCanMoveDataPointsStyle(c.style);
        FChannel->Clear();
        FChannel->AddXY(40, 80);
        FChannel->AddXY(50, 50);
        Press(50, 50);
        ASSERT_TRUE(FChannel->SelectMouseDown()) << c.style;
        EXPECT_NO_THROW(Move(60, 60));
        EXPECT_EQ(FChannel->GetXValue(1), c.x) << c.style << " " << int(c.dataStyle);
        EXPECT_EQ(FChannel->GetYValue(1), c.y) << c.style << " " << int(c.dataStyle);
        Release(60, 60);
        EXPECT_FALSE(FChannel->SelectMouseDown());
    }
}

TEST_F(vPlotChannelMouseTest, ReleasingWherePressedClicksAndReportsTheMove) {
    FChannel->SetUserCanMoveDataPointsStyle(ipcdpmsYOnly);
    Press(50, 50);
    Move(50, 48);
    Release(51, 48);
    EXPECT_EQ(FHost.Points, (std::vector<std::string>{"Click 1", "Moved 1 50 50 50 52"}));
}

TEST_F(vPlotChannelMouseTest, HintNamesThePointAndStaysInsideTheDataView) {
    FChannel->SetShowDataPointHints(true);
    FChannel->vMouseHitTest(Data(20, 20));
    TvHintData hint;
    FChannel->DoMouseHint(Data(20, 20), hint);
    ASSERT_TRUE(hint.Visible);
    EXPECT_EQ(hint.Text, FXAxis->GetLabelText(20) + ", " + FYAxis->GetLabelText(80));
    EXPECT_GE(hint.Top, 0);
    EXPECT_GE(hint.Left, 0);
    EXPECT_LE(hint.Top + hint.Height, 100);
}

}  // namespace
}  // namespace qv8::plot
