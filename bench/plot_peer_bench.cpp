// The plot library side by side with QCustomPlot, the Qt plotting widget a
// developer would otherwise pick: the same data on a 1000 x 600 window,
// offscreen, antialiasing off in both, QCustomPlot's adaptive sampling on.
// Each row is timed in 5 rounds that alternate which plot goes first; a round
// takes the median of its frames after warm-up frames, and the row shows the
// median of the rounds with the ratio project / QCustomPlot (below 1: the
// project is faster or smaller). Memory is what the points make a fresh
// process hold (see BytesHeld).
//
// Run: build/bench/plot_peer_bench [row filter], e.g. "repaint" or "add".
// The rows are laid out as a Markdown table.
#include <malloc.h>
#include <qcustomplot.h>

#include <QApplication>
#include <QProcess>
#include <QVariantList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace {

using qv8::plot::TvPlot;
using qv8::plot::TvPlotChannel;
using qv8::plot::TvXYPlot;
using qv8::plot::TvXYPlotChannel;

constexpr int kWidth = 1000;
constexpr int kHeight = 600;
constexpr int kRounds = 5;

// The data every row draws: a slow wave with a ripple, X = index, worked
// out once so that no row times the sine.
double ComputeWaveY(int index) {
    return 50 + 40 * std::sin(index * 0.0007) + static_cast<int>(static_cast<unsigned>(index) * 7919u % 101u) * 0.05;
}

constexpr int kWavePoints = 1'100'000;

double WaveY(int index) {
    static const std::vector<double> wave = [] {
        std::vector<double> values(kWavePoints);
        for (int i = 0; i < kWavePoints; ++i) values[static_cast<std::size_t>(i)] = ComputeWaveY(i);
        return values;
    }();
    return index < kWavePoints ? wave[static_cast<std::size_t>(index)] : ComputeWaveY(index);
}

std::vector<double> Keys(int count, double step = 1) {
    std::vector<double> keys(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) keys[static_cast<std::size_t>(i)] = i * step;
    return keys;
}

std::vector<double> Values(int count) {
    std::vector<double> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = WaveY(i);
    return values;
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One side of a row: Setup builds its plot (untimed), Frame is the timed
// work, Teardown drops the plot.
struct TSide {
    std::function<void()> Setup;
    std::function<void()> Frame;
    std::function<void()> Teardown = [] {};
};

struct TTiming {
    int WarmUp = 3;
    int Frames = 20;
    // Setup before every frame rather than once per round.
    bool FreshPerFrame = false;
};

double RoundMedian(TSide& side, const TTiming& timing) {
    std::vector<double> frames;
    if (!timing.FreshPerFrame) side.Setup();
    for (int i = 0; i < timing.WarmUp + timing.Frames; ++i) {
        if (timing.FreshPerFrame) side.Setup();
        const double ms = Milliseconds(side.Frame);
        if (i >= timing.WarmUp) frames.push_back(ms);
        if (timing.FreshPerFrame) side.Teardown();
    }
    if (!timing.FreshPerFrame) side.Teardown();
    return Median(frames);
}

std::string Filter;

void PrintHeader() {
    std::printf("| work | project | QCustomPlot | project / peer |\n|---|---|---|---|\n");
    std::fflush(stdout);
}

void PrintRow(const char* work, double project, double peer, const char* unit) {
    std::printf("| %s | %.3g %s | %.3g %s | %.2f |\n", work, project, unit, peer, unit, project / peer);
    std::fflush(stdout);
}

bool Wanted(const char* work) { return Filter.empty() || std::string(work).find(Filter) != std::string::npos; }

// The median round of each side, in rounds that alternate which goes first.
std::pair<double, double> AlternatingMedians(TSide& project, TSide& peer, const TTiming& timing) {
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            ours.push_back(RoundMedian(project, timing));
            theirs.push_back(RoundMedian(peer, timing));
        } else {
            theirs.push_back(RoundMedian(peer, timing));
            ours.push_back(RoundMedian(project, timing));
        }
    }
    return {Median(ours), Median(theirs)};
}

void TimeRow(const char* work, TSide project, TSide peer, TTiming timing = {}) {
    if (!Wanted(work)) return;
    const auto [ours, theirs] = AlternatingMedians(project, peer, timing);
    PrintRow(work, ours, theirs, "ms");
}

// ---- The two plots, set up alike ----

// Shows a project plot at the bench's size and readies its first channel:
// red, and tracking off so the bench sets the axes itself.
template <class Plot>
auto ShownWithFixedAxes(Plot& plot) {
    plot.SetBounds(0, 0, kWidth, kHeight);
    plot.show();
    QApplication::processEvents();
    auto* channel = plot.GetChannel(0);
    channel->SetXAxisTrackingEnabled(false);
    channel->SetYAxisTrackingEnabled(false);
    channel->SetColor(qv8::clRed);
    return channel;
}

// An XY plot with one channel, no tracking, axes over the data.
struct TProjectXY {
    TProjectXY() : Channel(ShownWithFixedAxes(Plot)) {}
    void Fill(int count) {
        for (int i = 0; i < count; ++i) Channel->AddXY(i, WaveY(i));
        SetRange(0, count);
    }
    void SetRange(double min, double span) {
        Plot.GetXAxis(0)->SetMinSpan(min, span);
        Plot.GetYAxis(0)->SetMinSpan(0, 100);
    }
    void Repaint() { Plot.repaint(); }
    TvXYPlot Plot;
    TvXYPlotChannel* Channel = nullptr;
};

struct TPeerXY {
    TPeerXY() {
        Plot.resize(kWidth, kHeight);
        Plot.setNotAntialiasedElements(QCP::aeAll);
        Plot.show();
        QApplication::processEvents();
        Graph = Plot.addGraph();
        Graph->setPen(QPen(Qt::red));
    }
    void Fill(int count) {
        const std::vector<double> keys = Keys(count);
        const std::vector<double> values = Values(count);
        Graph->setData(QVector<double>(keys.begin(), keys.end()), QVector<double>(values.begin(), values.end()), true);
        SetRange(0, count);
    }
    void SetRange(double min, double span) {
        Plot.xAxis->setRange(min, min + span);
        Plot.yAxis->setRange(0, 100);
    }
    void Repaint() { Plot.replot(QCustomPlot::rpImmediateRefresh); }
    QCustomPlot Plot;
    QCPGraph* Graph = nullptr;
};

// A side that holds one plot of kind T for its round.
template <typename T>
TSide Holding(std::function<void(T&)> setup, std::function<void(T&)> frame) {
    auto plot = std::make_shared<std::unique_ptr<T>>();
    return {[=] {
                *plot = std::make_unique<T>();
                setup(**plot);
            },
            [=] { frame(**plot); }, [=] { plot->reset(); }};
}

void RepaintRows() {
    for (const int count : {1'000, 10'000, 100'000, 1'000'000}) {
        const std::string work = "repaint, 1 line of " + std::to_string(count) + " points";
        TimeRow(work.c_str(), Holding<TProjectXY>([count](TProjectXY& p) { p.Fill(count); }, [](TProjectXY& p) { p.Repaint(); }),
                Holding<TPeerXY>([count](TPeerXY& p) { p.Fill(count); }, [](TPeerXY& p) { p.Repaint(); }));
    }
    constexpr int kMillion = 1'000'000;
    TimeRow("repaint, 1M points, pen 2 px",
            Holding<TProjectXY>(
                [](TProjectXY& p) {
                    p.Channel->SetTraceLineWidth(2);
                    p.Fill(kMillion);
                },
                [](TProjectXY& p) { p.Repaint(); }),
            Holding<TPeerXY>(
                [](TPeerXY& p) {
                    p.Graph->setPen(QPen(Qt::red, 2));
                    p.Fill(kMillion);
                },
                [](TPeerXY& p) { p.Repaint(); }));
    TimeRow("repaint, 1M points, dashed pen",
            Holding<TProjectXY>(
                [](TProjectXY& p) {
                    p.Channel->SetTraceLineStyle(qv8::plot::iplsDash);
                    p.Fill(kMillion);
                },
                [](TProjectXY& p) { p.Repaint(); }),
            Holding<TPeerXY>(
                [](TPeerXY& p) {
                    p.Graph->setPen(QPen(Qt::red, 1, Qt::DashLine));
                    p.Fill(kMillion);
                },
                [](TPeerXY& p) { p.Repaint(); }));
}

// A strip chart: a window of the newest 10k points; each frame appends 100
// points, drops what left the window and repaints.
constexpr int kStripWindow = 10'000;
constexpr int kStripAppend = 100;

void StripChartRow() {
    const char* work = "strip chart: window of 10k, append 100, repaint";
    if (!Wanted(work)) return;
    auto projectNext = std::make_shared<int>(0);
    TSide project = Holding<TProjectXY>(
        [projectNext](TProjectXY& p) {
            p.Channel->SetRingBufferSize(kStripWindow);
            p.Fill(kStripWindow);
            *projectNext = kStripWindow;
        },
        [projectNext](TProjectXY& p) {
            int& next = *projectNext;
            for (int i = 0; i < kStripAppend; ++i, ++next) p.Channel->AddXY(next, WaveY(next));
            p.SetRange(next - kStripWindow, kStripWindow);
            p.Repaint();
        });
    auto peerNext = std::make_shared<int>(0);
    TSide peer = Holding<TPeerXY>(
        [peerNext](TPeerXY& p) {
            p.Fill(kStripWindow);
            *peerNext = kStripWindow;
        },
        [peerNext](TPeerXY& p) {
            int& next = *peerNext;
            for (int i = 0; i < kStripAppend; ++i, ++next) p.Graph->addData(next, WaveY(next));
            p.Graph->data()->removeBefore(next - kStripWindow);
            p.SetRange(next - kStripWindow, kStripWindow);
            p.Repaint();
        });
    const auto [projectMs, peerMs] = AlternatingMedians(project, peer, {});
    std::printf("| %s | %.0fk points/s (%.3g ms) | %.0fk points/s (%.3g ms) | %.2f (time) |\n", work,
                kStripAppend / projectMs, projectMs, kStripAppend / peerMs, peerMs, projectMs / peerMs);
    std::fflush(stdout);
}

// The time plot: a million points 1 ms apart (1000 s), drawn by pixel
// columns, against QCustomPlot's repaint of the same points.
struct TProjectTime {
    TProjectTime() : Channel(ShownWithFixedAxes(Plot)) {
        for (int i = 0; i < 1'000'000; ++i) Channel->AddXY(i * 0.001, WaveY(i));
        Plot.GetYAxis(0)->SetMinSpan(0, 100);
    }
    void SetRange(double min, double span) { Plot.GetXAxis(0)->SetMinSpan(min, span); }
    void Repaint() { Plot.repaint(); }
    TvPlot Plot;
    TvPlotChannel* Channel = nullptr;
};

// QCustomPlot holding the time plot's million points.
struct TPeerTime : TPeerXY {
    TPeerTime() {
        const std::vector<double> keys = Keys(1'000'000, 0.001);
        const std::vector<double> values = Values(1'000'000);
        Graph->setData(QVector<double>(keys.begin(), keys.end()), QVector<double>(values.begin(), values.end()), true);
        SetRange(0, 1000);
    }
};

void TimePlotRows() {
    struct TWindow {
        const char* Work;
        double Min;
        double Span;
    };
    for (const TWindow window : {TWindow{"time plot, 1M points, whole strip", 0, 1000},
                                 TWindow{"time plot, 1M points, newest 10 s window", 990, 10}}) {
        TimeRow(window.Work,
                Holding<TProjectTime>([window](TProjectTime& p) { p.Plot.GetXAxis(0)->SetMinSpan(window.Min, window.Span); },
                                      [](TProjectTime& p) { p.Plot.repaint(); }),
                Holding<TPeerXY>(
                    [window](TPeerXY& p) {
                        const std::vector<double> keys = Keys(1'000'000, 0.001);
                        const std::vector<double> values = Values(1'000'000);
                        p.Graph->setData(QVector<double>(keys.begin(), keys.end()),
                                         QVector<double>(values.begin(), values.end()), true);
                        p.SetRange(window.Min, window.Span);
                    },
                    [](TPeerXY& p) { p.Repaint(); }));
    }
}

// ---- Everyday workloads: markers, log axes, views, steps, replacing ----

// Markers of radius 3 (6 pixels across), solid red, no line; QCustomPlot's
// scatter of the same size, filled alike.
void MarkerRows() {
    struct TMarkerRow {
        const char* Work;
        int Count;
        qv8::plot::TvPlotMarkerStyle Style;
        QCPScatterStyle::ScatterShape Shape;
    };
    for (const TMarkerRow row : {TMarkerRow{"1M points as circle markers, no line", 1'000'000, qv8::plot::ipmsCircle, QCPScatterStyle::ssDisc},
                                 TMarkerRow{"1M points as square markers, no line", 1'000'000, qv8::plot::ipmsSquare, QCPScatterStyle::ssSquare},
                                 TMarkerRow{"100k points as circle markers, no line", 100'000, qv8::plot::ipmsCircle, QCPScatterStyle::ssDisc}}) {
        TimeRow(row.Work,
                Holding<TProjectXY>(
                    [row](TProjectXY& p) {
                        p.Channel->SetTraceVisible(false);
                        p.Channel->SetMarkersVisible(true);
                        p.Channel->SetMarkersStyle(row.Style);
                        p.Channel->SetMarkersSize(3);
                        p.Fill(row.Count);
                    },
                    [](TProjectXY& p) { p.Repaint(); }),
                Holding<TPeerXY>(
                    [row](TPeerXY& p) {
                        p.Graph->setLineStyle(QCPGraph::lsNone);
                        p.Graph->setScatterStyle(QCPScatterStyle(row.Shape, Qt::red, Qt::red, 6));
                        p.Fill(row.Count);
                    },
                    [](TPeerXY& p) { p.Repaint(); }));
    }
}

void LogAxisRows() {
    TimeRow("log Y axis, 1M points, lines (XY plot)",
            Holding<TProjectXY>(
                [](TProjectXY& p) {
                    p.Fill(1'000'000);
                    p.Plot.GetYAxis(0)->SetScaleType(qv8::plot::ipstLog10);
                    p.Plot.GetYAxis(0)->SetMinSpan(1, 99);
                },
                [](TProjectXY& p) { p.Repaint(); }),
            Holding<TPeerXY>(
                [](TPeerXY& p) {
                    p.Fill(1'000'000);
                    p.Plot.yAxis->setScaleType(QCPAxis::stLogarithmic);
                    p.Plot.yAxis->setRange(1, 100);
                },
                [](TPeerXY& p) { p.Repaint(); }));
    TimeRow("log Y axis, 1M points, lines (time plot)",
            Holding<TProjectTime>(
                [](TProjectTime& p) {
                    p.Plot.GetYAxis(0)->SetScaleType(qv8::plot::ipstLog10);
                    p.Plot.GetYAxis(0)->SetMinSpan(1, 99);
                },
                [](TProjectTime& p) { p.Repaint(); }),
            Holding<TPeerTime>(
                [](TPeerTime& p) {
                    p.Plot.yAxis->setScaleType(QCPAxis::stLogarithmic);
                    p.Plot.yAxis->setRange(1, 100);
                },
                [](TPeerTime& p) { p.Repaint(); }));
}

// Views of a million points one unit apart (the time plot: 1 ms apart): a 1 %
// view in the middle; 100 pans of half a view each; 50 zoom steps of a
// fifth toward the middle and back out. Each view is repainted.
template <class Project, class Peer>
void ViewRows(const char* kind, double unit) {
    const double span = 10'000 * unit;
    const double middle = 500'000 * unit;
    const auto view = [](auto& plot, double min, double width) {
        plot.SetRange(min, width);
        plot.Repaint();
    };
    const auto onePercent = [=](auto& plot) { view(plot, middle - span / 2, span); };
    const auto pans = [=](auto& plot) {
        for (int step = 0; step < 100; ++step) view(plot, middle - 25 * span + step * span / 2, span);
    };
    const auto zooms = [=](auto& plot) {
        for (int step = 0; step < 50; ++step) {
            const double width = 1'000'000 * unit * std::pow(0.8, step < 25 ? step : 49 - step);
            view(plot, middle - width / 2, width);
        }
    };
    const TTiming sequences{1, 5};
    const std::string suffix = std::string(" (") + kind + ")";
    const auto row = [&](const std::string& work, auto frame, TTiming timing) {
        TimeRow((work + suffix).c_str(), Holding<Project>([](Project& p) { p.Fill(1'000'000); }, frame),
                Holding<Peer>([](Peer& p) { p.Fill(1'000'000); }, frame), timing);
    };
    row("a 1 % view of 1M points, one repaint", onePercent, {});
    row("100 pans of half a view, each repainted", pans, sequences);
    row("50 zoom steps in and out, each repainted", zooms, sequences);
}

// The time plot and QCustomPlot filled with its million points up front,
// each with the Fill the view rows call (nothing more to do).
struct TProjectTimeFilled : TProjectTime {
    void Fill(int) {}
};
struct TPeerTimeFilled : TPeerTime {
    void Fill(int) {}
};

void StepLineRow() {
    constexpr int kCount = 100'000;
    TimeRow("step line (terminated differential / lsStepLeft), 100k points (time plot)",
            Holding<TvPlot>(
                [](TvPlot& plot) {
                    TvPlotChannel* channel = ShownWithFixedAxes(plot);
                    channel->SetInterpolationStyle(qv8::plot::ipistDifferentialTerminated);
                    for (int i = 0; i < kCount; ++i) channel->AddXY(i * 0.01, WaveY(i));
                    plot.GetXAxis(0)->SetMinSpan(0, kCount * 0.01);
                    plot.GetYAxis(0)->SetMinSpan(0, 100);
                },
                [](TvPlot& plot) { plot.repaint(); }),
            Holding<TPeerXY>(
                [](TPeerXY& p) {
                    p.Graph->setLineStyle(QCPGraph::lsStepLeft);
                    const std::vector<double> keys = Keys(kCount, 0.01);
                    const std::vector<double> values = Values(kCount);
                    p.Graph->setData(QVector<double>(keys.begin(), keys.end()), QVector<double>(values.begin(), values.end()), true);
                    p.SetRange(0, kCount * 0.01);
                },
                [](TPeerXY& p) { p.Repaint(); }));
}

// A million points replaced in one bulk call (the channel cleared and
// refilled, QCustomPlot's setData), then repainted.
void ReplaceRows() {
    auto keys = std::make_shared<QVariant>();
    auto timeKeys = std::make_shared<QVariant>();
    auto values = std::make_shared<QVariant>();
    auto peerKeys = std::make_shared<QVector<double>>();
    auto peerTimeKeys = std::make_shared<QVector<double>>();
    auto peerValues = std::make_shared<QVector<double>>();
    const auto prepare = [=] {
        if (values->isValid()) return;
        const std::vector<double> k = Keys(1'000'000);
        const std::vector<double> t = Keys(1'000'000, 0.001);
        const std::vector<double> v = Values(1'000'000);
        *keys = QVariant::fromValue(QList<double>(k.begin(), k.end()));
        *timeKeys = QVariant::fromValue(QList<double>(t.begin(), t.end()));
        *values = QVariant::fromValue(QList<double>(v.begin(), v.end()));
        *peerKeys = QVector<double>(k.begin(), k.end());
        *peerTimeKeys = QVector<double>(t.begin(), t.end());
        *peerValues = QVector<double>(v.begin(), v.end());
    };
    TimeRow("replace 1M points in one bulk call, then repaint (XY plot)",
            Holding<TProjectXY>([=](TProjectXY& p) { prepare(); p.Fill(1'000'000); },
                                [=](TProjectXY& p) {
                                    p.Channel->Clear();
                                    p.Channel->AddXYArrays(*keys, *values);
                                    p.Repaint();
                                }),
            Holding<TPeerXY>([=](TPeerXY& p) { prepare(); p.Fill(1'000'000); },
                             [=](TPeerXY& p) {
                                 p.Graph->setData(*peerKeys, *peerValues, true);
                                 p.Repaint();
                             }));
    TimeRow("replace 1M points in one bulk call, then repaint (time plot)",
            Holding<TProjectTime>([=](TProjectTime& p) { prepare(); p.SetRange(0, 1000); },
                                  [=](TProjectTime& p) {
                                      p.Channel->Clear();
                                      p.Channel->AddXYArrays(*timeKeys, *values);
                                      p.Repaint();
                                  }),
            Holding<TPeerTime>([=](TPeerTime&) { prepare(); },
                               [=](TPeerTime& p) {
                                   p.Graph->setData(*peerTimeKeys, *peerValues, true);
                                   p.Repaint();
                               }));
}

// A user showing new frames of data: each frame clears the channel, adds
// the next of two data sets of a million points in one bulk call and
// repaints, as QCustomPlot's setData and replot do. Alternating sets keeps
// any cache of the last frame from serving the next.
struct TAlternatingSets {
    TAlternatingSets(double keyStep) {
        const std::vector<double> k = Keys(1'000'000, keyStep);
        const std::vector<double> a = Values(1'000'000);
        std::vector<double> b(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) b[i] = 100 - a[i];
        KeyList = QVariant::fromValue(QList<double>(k.begin(), k.end()));
        ProjectValues[0] = QVariant::fromValue(QList<double>(a.begin(), a.end()));
        ProjectValues[1] = QVariant::fromValue(QList<double>(b.begin(), b.end()));
        PeerKeys = QVector<double>(k.begin(), k.end());
        PeerValues[0] = QVector<double>(a.begin(), a.end());
        PeerValues[1] = QVector<double>(b.begin(), b.end());
    }
    QVariant KeyList;
    QVariant ProjectValues[2];
    QVector<double> PeerKeys;
    QVector<double> PeerValues[2];
};

// Other work a side does in the same process before each of its rounds.
struct THistory {
    std::function<void()> Project = [] {};
    std::function<void()> Peer = [] {};
};

// The side with the history run before its setup.
TSide After(const std::function<void()>& history, TSide side) {
    side.Setup = [history, setup = side.Setup] {
        history();
        setup();
    };
    return side;
}

template <typename ProjectPlot, typename PeerPlot>
void AlternatingReplaceRow(const char* work, double keyStep, double span, const THistory& history = {}) {
    if (!Wanted(work)) return;
    auto sets = std::make_shared<TAlternatingSets>(keyStep);
    auto projectFrame = std::make_shared<int>(0);
    auto peerFrame = std::make_shared<int>(0);
    TimeRow(work,
            After(history.Project, Holding<ProjectPlot>([=](ProjectPlot& p) { p.SetRange(0, span); },
                                                        [=](ProjectPlot& p) {
                                                            p.Channel->Clear();
                                                            p.Channel->AddXYArrays(
                                                                sets->KeyList, sets->ProjectValues[(*projectFrame)++ % 2]);
                                                            p.Repaint();
                                                        })),
            After(history.Peer, Holding<PeerPlot>([=](PeerPlot& p) { p.SetRange(0, span); },
                                                  [=](PeerPlot& p) {
                                                      p.Graph->setData(sets->PeerKeys,
                                                                       sets->PeerValues[(*peerFrame)++ % 2], true);
                                                      p.Repaint();
                                                  })));
}

// A plot of 8 channels (graphs) of 100k points each, shown and destroyed.
constexpr int kHistoryChannels = 8;
constexpr int kHistoryChannelPoints = 100'000;

void ShowEightChannelPlot() {
    TProjectXY p;
    while (p.Plot.ChannelCount() < kHistoryChannels) p.Plot.AddChannel();
    for (int c = 0; c < kHistoryChannels; ++c) {
        TvXYPlotChannel* channel = p.Plot.GetChannel(c);
        channel->SetXAxisTrackingEnabled(false);
        channel->SetYAxisTrackingEnabled(false);
        for (int i = 0; i < kHistoryChannelPoints; ++i) channel->AddXY(i, WaveY(i) + c);
    }
    p.SetRange(0, kHistoryChannelPoints);
    p.Repaint();
}

void ShowEightGraphPlot() {
    TPeerXY p;
    const std::vector<double> keys = Keys(kHistoryChannelPoints);
    for (int c = 0; c < kHistoryChannels; ++c) {
        QCPGraph* graph = c == 0 ? p.Graph : p.Plot.addGraph();
        for (int i = 0; i < kHistoryChannelPoints; ++i) graph->addData(keys[static_cast<std::size_t>(i)], WaveY(i) + c);
    }
    p.SetRange(0, kHistoryChannelPoints);
    p.Repaint();
}

// A scatter plot of 1M points (circle markers, no line), shown and destroyed.
void ShowScatterPlot() {
    TProjectXY p;
    p.Channel->SetTraceVisible(false);
    p.Channel->SetMarkersVisible(true);
    p.Fill(1'000'000);
    p.Repaint();
}

void ShowPeerScatterPlot() {
    TPeerXY p;
    p.Graph->setLineStyle(QCPGraph::lsNone);
    p.Graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, Qt::red, Qt::red, 6));
    p.Fill(1'000'000);
    p.Repaint();
}

void AlternatingReplaceRows() {
    AlternatingReplaceRow<TProjectXY, TPeerXY>(
        "clear, add 1M points in one bulk call, repaint; two data sets in turn (XY plot)", 1, 1'000'000);
    AlternatingReplaceRow<TProjectTime, TPeerTime>(
        "clear, add 1M points in one bulk call, repaint; two data sets in turn (time plot)", 0.001, 1000);
    // The replace must not depend on what the process did before.
    const THistory eightChannels{ShowEightChannelPlot, ShowEightGraphPlot};
    const THistory scatter{ShowScatterPlot, ShowPeerScatterPlot};
    AlternatingReplaceRow<TProjectXY, TPeerXY>(
        "the same two data sets in turn, after a plot of 8 channels of 100k points (XY plot)", 1, 1'000'000,
        eightChannels);
    AlternatingReplaceRow<TProjectTime, TPeerTime>(
        "the same two data sets in turn, after a plot of 8 channels of 100k points (time plot)", 0.001, 1000,
        eightChannels);
    AlternatingReplaceRow<TProjectXY, TPeerXY>(
        "the same two data sets in turn, after a 1M-point scatter plot (XY plot)", 1, 1'000'000, scatter);
    AlternatingReplaceRow<TProjectTime, TPeerTime>(
        "the same two data sets in turn, after a 1M-point scatter plot (time plot)", 0.001, 1000, scatter);
}

// A sensor log with dropouts: the million points replaced in one bulk call
// as above, with a gap for each missing value, a coordinate that is no
// finite number. The project keeps a gap as an empty point, which its trace
// bridges; QCustomPlot is given a NaN value at the same points, its own gap,
// which breaks its line.
struct TGaps {
    int Every;
    // Where the project's gaps go, and what they hold: a NaN, or an infinity
    // whose sign alternates from one gap to the next.
    bool InX = false;
    bool Infinite = false;
};

template <typename ProjectPlot, typename PeerPlot>
void GappedReplaceRow(const char* work, double keyStep, double span, TGaps gaps) {
    if (!Wanted(work)) return;
    std::vector<double> k = Keys(1'000'000, keyStep);
    std::vector<double> v = Values(1'000'000);
    std::vector<double> peerValues = v;
    const auto every = static_cast<std::size_t>(gaps.Every);
    for (std::size_t i = every / 2, n = 0; i < v.size(); i += every, ++n) {
        const double gap = gaps.Infinite ? (n % 2 == 0 ? HUGE_VAL : -HUGE_VAL) : std::nan("");
        (gaps.InX ? k : v)[i] = gap;
        peerValues[i] = std::nan("");
    }
    const QVariant keys = QVariant::fromValue(QList<double>(k.begin(), k.end()));
    const QVariant values = QVariant::fromValue(QList<double>(v.begin(), v.end()));
    const std::vector<double> sortedKeys = Keys(1'000'000, keyStep);
    const QVector<double> peerKeys(sortedKeys.begin(), sortedKeys.end());
    const QVector<double> peerGappedValues(peerValues.begin(), peerValues.end());
    TimeRow(work,
            Holding<ProjectPlot>([=](ProjectPlot& p) { p.SetRange(0, span); },
                                 [=](ProjectPlot& p) {
                                     p.Channel->Clear();
                                     p.Channel->AddXYArrays(keys, values);
                                     p.Repaint();
                                 }),
            Holding<PeerPlot>([=](PeerPlot& p) { p.SetRange(0, span); },
                              [=](PeerPlot& p) {
                                  p.Graph->setData(peerKeys, peerGappedValues, true);
                                  p.Repaint();
                              }));
}

void GappedReplaceRows() {
    struct TRow {
        const char* Gaps;
        TGaps Pattern;
    };
    const TRow rows[] = {
        {"a NaN every 1000", {1'000}},
        {"a NaN every 100", {100}},
        {"a NaN every 10", {10}},
        {"±inf every 100 (QCustomPlot: NaN)", {100, false, true}},
        {"a NaN X every 100 (QCustomPlot: NaN Y)", {100, true}},
        {"one NaN in the middle", {1'000'000}},
    };
    for (const TRow& row : rows) {
        const std::string xy = std::string("replace 1M points with ") + row.Gaps + ", then repaint (XY plot)";
        const std::string time = std::string("replace 1M points with ") + row.Gaps + ", then repaint (time plot)";
        GappedReplaceRow<TProjectXY, TPeerXY>(xy.c_str(), 1, 1'000'000, row.Pattern);
        GappedReplaceRow<TProjectTime, TPeerTime>(time.c_str(), 0.001, 1000, row.Pattern);
    }
}

// ---- Adding ----

constexpr int kAddCount = 1'000'000;

void AddRows() {
    const TTiming once{1, 3, true};
    // Default tracking: both axes follow the data as it comes.
    TimeRow("add 1M points one at a time (AddXY, default tracking / addData(k, v))",
            Holding<TvXYPlot>([](TvXYPlot& plot) { plot.SetBounds(0, 0, kWidth, kHeight); },
                              [](TvXYPlot& plot) {
                                  TvXYPlotChannel* channel = plot.GetChannel(0);
                                  for (int i = 0; i < kAddCount; ++i) channel->AddXY(i, WaveY(i));
                              }),
            Holding<TPeerXY>([](TPeerXY&) {},
                             [](TPeerXY& p) {
                                 for (int i = 0; i < kAddCount; ++i) p.Graph->addData(i, WaveY(i));
                             }),
            once);

    // The arrays a caller naturally hands over: variants holding lists of
    // doubles.
    auto keys = std::make_shared<QVariant>();
    auto values = std::make_shared<QVariant>();
    auto peerKeys = std::make_shared<QVector<double>>();
    auto peerValues = std::make_shared<QVector<double>>();
    TimeRow("add 1M points at once, call only (AddXYArrays / setData)",
            Holding<TvXYPlot>(
                [=](TvXYPlot& plot) {
                    plot.SetBounds(0, 0, kWidth, kHeight);
                    const std::vector<double> k = Keys(kAddCount);
                    const std::vector<double> v = Values(kAddCount);
                    *keys = QVariant::fromValue(QList<double>(k.begin(), k.end()));
                    *values = QVariant::fromValue(QList<double>(v.begin(), v.end()));
                },
                [=](TvXYPlot& plot) { plot.GetChannel(0)->AddXYArrays(*keys, *values); }),
            Holding<TPeerXY>(
                [=](TPeerXY&) {
                    const std::vector<double> k = Keys(kAddCount);
                    const std::vector<double> v = Values(kAddCount);
                    *peerKeys = QVector<double>(k.begin(), k.end());
                    *peerValues = QVector<double>(v.begin(), v.end());
                },
                [=](TPeerXY& p) { p.Graph->setData(*peerKeys, *peerValues, true); }),
            once);
    TimeRow("add 1M points at once, building the arguments (AddXYArrays / setData)",
            Holding<TvXYPlot>([](TvXYPlot& plot) { plot.SetBounds(0, 0, kWidth, kHeight); },
                              [](TvXYPlot& plot) {
                                  QList<double> x(kAddCount);
                                  QList<double> y(kAddCount);
                                  for (int i = 0; i < kAddCount; ++i) {
                                      x[i] = i;
                                      y[i] = WaveY(i);
                                  }
                                  plot.GetChannel(0)->AddXYArrays(QVariant::fromValue(x), QVariant::fromValue(y));
                              }),
            Holding<TPeerXY>([](TPeerXY&) {},
                             [](TPeerXY& p) {
                                 QVector<double> x(kAddCount);
                                 QVector<double> y(kAddCount);
                                 for (int i = 0; i < kAddCount; ++i) {
                                     x[i] = i;
                                     y[i] = WaveY(i);
                                 }
                                 p.Graph->setData(x, y, true);
                             }),
            once);
}

// ---- Memory ----

// Every byte a side holds, by one rule for both, in a fresh process per side
// so that neither reuses what the other freed: the heap's bytes in use
// (malloc's arenas without their free space) plus the resident pages of every
// anonymous mapping outside the heap. The mappings hold malloc's own mapped
// blocks (large QVector buffers) and storage a library maps for itself (the
// project's large point columns, in huge pages where the system gives them);
// heap counters alone (mallinfo2) would miss the latter, and the resident set
// alone would charge a side with the free heap space malloc keeps after a
// block moved. The row shows how much this sum grows while the points are
// added. (One thread adds, so malloc's one arena is the heap.)
constexpr const char* kMemoryOfArgument = "--memory-of";

std::size_t HeapBytesInUse() { return mallinfo2().uordblks; }

std::size_t ResidentAnonymousMappingBytes() {
    std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps) return 0;
    std::size_t bytes = 0;
    bool anonymous = false;
    char line[512];
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long start = 0;
        unsigned long end = 0;
        int pathStart = 0;
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &pathStart) == 2 && pathStart > 0) {
            anonymous = line[pathStart] == '\0' || line[pathStart] == '\n';
            continue;
        }
        unsigned long kib = 0;
        if (anonymous && std::sscanf(line, "Rss: %lu kB", &kib) == 1) bytes += kib * 1024;
    }
    std::fclose(smaps);
    return bytes;
}

std::size_t BytesHeld() { return HeapBytesInUse() + ResidentAnonymousMappingBytes(); }

// In the fresh process: the side's growth in bytes while it adds count
// points one at a time to an XY plot or a time plot, on standard output.
int PrintMemoryOf(const std::string& side, const std::string& kind, int count) {
    WaveY(0);  // the wave's table is the bench's, not a side's
    const double unit = kind == "time" ? 0.001 : 1;
    std::size_t grown = 0;
    if (side == "project" && kind == "time") {
        TvPlot plot;
        TvPlotChannel* channel = ShownWithFixedAxes(plot);
        const std::size_t before = BytesHeld();
        for (int i = 0; i < count; ++i) channel->AddXY(i * unit, WaveY(i));
        grown = BytesHeld() - before;
    } else if (side == "project") {
        TProjectXY p;
        const std::size_t before = BytesHeld();
        for (int i = 0; i < count; ++i) p.Channel->AddXY(i, WaveY(i));
        grown = BytesHeld() - before;
    } else {
        TPeerXY p;
        const std::size_t before = BytesHeld();
        for (int i = 0; i < count; ++i) p.Graph->addData(i * unit, WaveY(i));
        grown = BytesHeld() - before;
    }
    std::printf("%zu\n", grown);
    return 0;
}

double MemoryOfMiB(const char* side, const char* kind, int count) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kMemoryOfArgument), QString::fromLatin1(side), QString::fromLatin1(kind),
                   QString::number(count)});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) return std::nan("");
    return process.readAllStandardOutput().trimmed().toDouble() / (1024.0 * 1024.0);
}

void MemoryRow(const char* work, const char* kind, int count) {
    if (!Wanted(work)) return;
    const double project = MemoryOfMiB("project", kind, count);
    const double peer = MemoryOfMiB("peer", kind, count);
    PrintRow(work, project, peer, "MiB");
}

void MemoryRows() {
    MemoryRow("memory holding 1M points (added one at a time)", "xy", kAddCount);
    // Counts that fill no whole number of large pages, from 10k to 10M.
    for (const int count : {10'000, 100'000, 1'050'000, 3'300'000, 10'000'000}) {
        const std::string work = "memory holding " + std::to_string(count) + " points (XY plot)";
        MemoryRow(work.c_str(), "xy", count);
    }
    MemoryRow("memory holding 1050000 points (time plot)", "time", 1'050'000);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc > 4 && std::string(argv[1]) == kMemoryOfArgument) return PrintMemoryOf(argv[2], argv[3], std::atoi(argv[4]));
    if (argc > 1) Filter = argv[1];
    PrintHeader();
    RepaintRows();
    StripChartRow();
    TimePlotRows();
    MarkerRows();
    LogAxisRows();
    ViewRows<TProjectXY, TPeerXY>("XY plot", 1);
    ViewRows<TProjectTimeFilled, TPeerTimeFilled>("time plot", 0.001);
    StepLineRow();
    AddRows();
    ReplaceRows();
    AlternatingReplaceRows();
    GappedReplaceRows();
    MemoryRows();
    return 0;
}
