#pragma once

// A main window whose sends are recorded (and then go on to the send path,
// which drops them without a link), with short ways to the page controls the
// band and cut-filter tests work with.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <vector>

#include "EventLoopWait.h"
#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "controls/PlotFilter.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8::test {

struct SentFrame {
    std::uint8_t code = 0;
    Bytes payload;
    std::uint8_t noMerge = 0;
};

class RecordingMain : public TfmMain {
public:
    void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        sent.push_back({cmd.Command(), cmd.Payload(), noMerge});
        TfmMain::SendCommand(cmd, noMerge, framed);
    }
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        sent.push_back({cmd.Command(), cmd.Payload(), noMerge});
        TfmMain::SendMute(cmd, noMerge, framed);
    }
    std::vector<SentFrame> Sent(std::uint8_t code) const {
        std::vector<SentFrame> frames;
        for (const SentFrame& frame : sent)
            if (frame.code == code) frames.push_back(frame);
        return frames;
    }
    std::vector<SentFrame> sent;
};

// Counts the ticks of a window timer (each tick is one redraw).
class TickCounter : public QObject {
public:
    explicit TickCounter(TTimer& timer) {
        for (QTimer* inner : timer.findChildren<QTimer*>()) inner->installEventFilter(this);
    }
    int ticks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++ticks;
        return QObject::eventFilter(watched, event);
    }
};

class BandEditFixture : public ::testing::Test {
protected:
    template <typename T>
    T* Find(const QString& name) {
        T* control = main.ControlAs<T>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    template <typename T>
    T* OnPage(const char* prefix, int page) {
        return Find<T>(QString::fromLatin1(prefix) + PageParts::Suffix(page));
    }
    TMyPEQGain& Panel(int page) { return *OnPage<TMyPEQGain>("peqPeq", page); }
    LMyFFTDraw& View(int page) { return *OnPage<LMyFFTDraw>("fftDraw", page); }
    TrackBar& Slider(const char* prefix, int page) { return *OnPage<TrackBar>(prefix, page); }
    TPbBmpButton& BandButton(int page, int band) {
        return *Find<TPbBmpButton>(QStringLiteral("bmbEq%1").arg(band + 1) + PageParts::Suffix(page));
    }
    // A user's click: the button goes down, then its click handler runs.
    void ClickBand(int page, int band) {
        BandButton(page, band).SetDown(true);
        BandButton(page, band).Click();
    }
    TTimer& Timer(const char* name) { return *Find<TTimer>(QString::fromLatin1(name)); }
    // A band read-out ("Freq", "Bw", "Gain"): a box, or a label on the effect page.
    QString ReadoutText(const char* kind, int page) {
        const QString name = QString::fromLatin1(page == 5 ? "lbEq" : "cvdEq") + QString::fromLatin1(kind) +
                             PageParts::Suffix(page);
        if (page == 5) return Find<TLabel>(name)->Caption();
        return Find<ValueBox>(name)->Text();
    }
    // Lets the one-shot timers fire.
    void Settle() {
        ASSERT_TRUE(RunLoopUntil([&] {
            return !Timer("tmEqCurve").Enabled() && !Timer("tmHpLpCurve").Enabled() &&
                   !Timer("tmMouseEqCurve").Enabled();
        }));
    }
    // The view pixel of a curve-page point.
    static QPoint OnView(LMyFFTDraw& view, QPoint page) {
        return page + QPoint(view.CurvePage().DestRect.Left, view.CurvePage().DestRect.Top);
    }
    // The view pixel of a handle.
    QPoint HandleAt(int page, int slot) { return OnView(View(page), View(page).GetBlockPos(slot)); }
    // The view row of a level in dB.
    int RowOf(int page, double db) {
        LMyFFTDraw& view = View(page);
        return view.CurvePage().DestRect.Top + static_cast<int>(view.ScreenY(db));
    }
    int ColumnOfHz(int page, double hz) {
        LMyFFTDraw& view = View(page);
        return view.CurvePage().DestRect.Left + static_cast<int>(view.ScreenX(GridPosition(hz))) + 1;
    }
    void Press(int page, QPoint at, TMouseButton button = TMouseButton::mbLeft) {
        main.fftDrawInAMouseDown(&View(page), button, {}, at.x(), at.y());
    }
    void Move(int page, QPoint at) { main.fftDrawInAMouseMove(&View(page), {}, at.x(), at.y()); }
    void Release(int page, QPoint at) {
        main.fftDrawInAMouseUp(&View(page), TMouseButton::mbLeft, {}, at.x(), at.y());
    }

    RecordingMain main;
};

}  // namespace qv8::test
