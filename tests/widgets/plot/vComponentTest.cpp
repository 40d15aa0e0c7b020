/*
 * Checks when a component asks for a repaint, and what it does with failed paints, timers and
 * exports. The test component counts repaint requests instead of passing them to the window, so
 * tests force a real paint with grab. Requests are held inside an update bracket, or until the
 * next frame when the automatic frame rate is on, and the shared update object's tick then sends
 * the last one. A manual clock drives the frame timing, so these tests need no waiting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

#include "qv8/platform/Clock.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/Metafile.h"
#include "qv8/widgets/plot/base/vComponent.h"

namespace qv8::plot {
namespace {

// A component that counts the repaints reaching its window and paints a
// plain face, or fails when asked to.
class TCountingComponent : public TvCustomComponent {
public:
    // Counted in InvalidateWindow, which does not call the base class. Painting through grab
    // leaves it unchanged.
    int Invalidations = 0;
    bool Fail = false;
    int Painted = -1;  // the value the last paint showed
    int Value = 0;

    void SetValue(int value) {
        // Without this check, writing the same value would ask for a repaint.
        if (Value == value) return;
        Value = value;
        InvalidateChange();
    }
    void vPaintTo(TCanvas& canvas) override {
        // Thrown before Painted is set, so after a failure Painted still holds the value of the
        // last good paint.
        if (Fail) throw Exception("Broken paint");
        Painted = Value;
        PaintBackGround(canvas, clLime);
    }

protected:
    void InvalidateWindow() override { ++Invalidations; }
};

// The order matters: the override needs the clock, and the component must be created while the
// override is in force. Destruction runs the other way round.
class vComponentTest : public testing::Test {
protected:
    TManualClock FClock;
    TClockOverride FOverride{FClock};
    TCountingComponent FComponent;
};

// The frame rate and border style written here are the ones the component already has, so they
// request nothing either.
TEST_F(vComponentTest, WritingTheSameValueRequestsNoRepaint) {
    FComponent.SetValue(1);
    EXPECT_EQ(FComponent.Invalidations, 1);
    FComponent.SetValue(1);
    FComponent.SetUpdateFrameRate(60);
    FComponent.SetBorderStyle(ibsNone);
    EXPECT_EQ(FComponent.Invalidations, 1);
}

// The bracket is a switch and not a counter, so a single EndUpdate closes it after two calls of
// BeginUpdate. The ten changes inside it are merged into one repaint.
TEST_F(vComponentTest, AnUpdateBracketCostsOneRepaintAndDoesNotNest) {
    FComponent.BeginUpdate();
    FComponent.BeginUpdate();
    for (int i = 1; i <= 10; ++i) FComponent.SetValue(i);
    EXPECT_EQ(FComponent.Invalidations, 0);
    FComponent.EndUpdate();
    EXPECT_EQ(FComponent.Invalidations, 1);
    EXPECT_FALSE(FComponent.UpdateActive());
    FComponent.SetValue(11);
    EXPECT_EQ(FComponent.Invalidations, 2);
}

// At 60 frames a second a frame lasts about 16.7 ms. The loop writes 21 values over 105 ms, which
// leaves room for six repaints, and the tick adds one for the held value, hence the limit of 7.
TEST_F(vComponentTest, AutoFrameRateHoldsRequestsAndTheSharedTimerFlushesTheLast) {
    FComponent.SetAutoFrameRate(true);
    FComponent.RepaintNow();
    const int before = FComponent.Invalidations;
    for (int t = 0; t <= 100; t += 5) {
        FComponent.SetValue(t + 1);
        FClock.Advance(5);
    }
    // The final value waits at most one frame for the shared timer.
    FClock.Advance(17);
    TvUpdateObject::Instance().Tick();
    EXPECT_LE(FComponent.Invalidations - before, 7);
    EXPECT_FALSE(FComponent.NeedsRepaint());
    FComponent.grab();
    EXPECT_EQ(FComponent.Painted, 101);
    // With nothing waiting, a tick must not ask for a repaint.
    FComponent.Invalidations = 0;
    TvUpdateObject::Instance().Tick();
    EXPECT_EQ(FComponent.Invalidations, 0);
}

// Frames are timed by the monotonic clock. The 20 ms step is longer than one frame, so the request
// passes at once although the date went back.
TEST_F(vComponentTest, AWallClockSetBackNeverHoldsRepaints) {
    FComponent.SetAutoFrameRate(true);
    FComponent.RepaintNow();
    FClock.SetNow(-100000);  // the wall clock jumps back; the monotonic one does not
    FClock.Advance(20);
    const int before = FComponent.Invalidations;
    FComponent.SetValue(5);
    EXPECT_EQ(FComponent.Invalidations, before + 1);
}

// A rate of 0 means no limit, so the five changes make five requests even with the automatic frame
// rate on.
TEST_F(vComponentTest, FrameRateZeroRepaintsEveryRequest) {
    FComponent.SetAutoFrameRate(true);
    FComponent.SetUpdateFrameRate(0);
    const int before = FComponent.Invalidations;
    for (int i = 1; i <= 5; ++i) FComponent.SetValue(i);
    EXPECT_EQ(FComponent.Invalidations, before + 5);
}

// Otherwise the held change would stay unseen, since nothing in the test ends the bracket.
TEST_F(vComponentTest, SwitchingAutoFrameRateOffClosesTheBracketAndPaints) {
    FComponent.SetAutoFrameRate(true);
    FComponent.BeginUpdate();
    FComponent.SetValue(3);
    const int before = FComponent.Invalidations;
    FComponent.SetAutoFrameRate(false);
    EXPECT_FALSE(FComponent.UpdateActive());
    EXPECT_EQ(FComponent.Invalidations, before + 1);
}

// The two ways of painting treat a failure differently. Painting onto a foreign painter leaves the
// target untouched, so it stays red. The component's own paint fills its face black and writes the
// message in white.
TEST_F(vComponentTest, AFailingPaintShowsItsMessageWhiteOnBlackUntilAGoodPaint) {
    FComponent.resize(120, 40);
    FComponent.Fail = true;
    QImage window(120, 40, QImage::Format_RGB32);
    window.fill(Qt::red);
    {
        QPainter painter(&window);
        FComponent.vPaintToDC(0, 0, false, painter);  // swallowed, nothing drawn
    }
    EXPECT_EQ(window.pixel(60, 35), qRgb(255, 0, 0));
    const QImage failed = FComponent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(failed.pixel(119, 39), qRgb(0, 0, 0));
    // The exact pixels depend on the font, so any white pixel in the top left area counts as the
    // message.
    bool white = false;
    for (int y = 0; y < 20 && !white; ++y)
        for (int x = 0; x < 80 && !white; ++x) white = failed.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);
    FComponent.Fail = false;
    const QImage good = FComponent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(good.pixel(60, 20), qRgb(0, 255, 0));
}

// This timer runs in real time, as the fixture replaces only the clock. The wait ends after two
// ticks or 5 seconds, so a timer that never fires fails the test instead of hanging it.
TEST_F(vComponentTest, PrivateTimerStartsWithItsFirstInterval) {
    int ticks = 0;
    FComponent.SetOnInternalTimer([&](QObject*) { ++ticks; });
    FComponent.TimerStart(1, 5);
    EXPECT_TRUE(FComponent.TimerActive());
    FComponent.TimerStart(1000, 1000);  // already running: nothing
    QElapsedTimer waited;
    waited.start();
    while (ticks < 2 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 2);
    FComponent.TimerStop();
    EXPECT_FALSE(FComponent.TimerActive());
}

// The hint delays: shown after the first interval, then every later one,
// on the test's own clock.
TEST(vComponentTimer, RunsOnTheTimerSourceInForce) {
    TManualTimerSource clock;
    TTimerSourceOverride useClock(clock);
    TCountingComponent component;
    std::vector<long long> ticks;
    component.SetOnInternalTimer([&](QObject*) { ticks.push_back(clock.Now()); });
    component.TimerStart(500, 2500);
    // Ticks are due at 500, 3000 and 5500. Stopping at 5499 is one millisecond before the third,
    // which proves the exact spacing.
    clock.Advance(5499);
    EXPECT_EQ(ticks, (std::vector<long long>{500, 3000}));
    component.TimerStop();
    clock.Advance(10000);
    EXPECT_EQ(ticks.size(), 2u);
}

// The metafile is played at twice its size onto black, so the green at (15, 15) can only come from
// the recording, scaled from 10 to 20 pixels. A path in a folder that does not exist must throw
// and not fail silently.
TEST_F(vComponentTest, ExportsBitmapAndMetafile) {
    FComponent.resize(10, 10);
    QTemporaryDir dir;
    FComponent.SaveImageToBitmap(dir.filePath("a.bmp"));
    QImage bitmap(dir.filePath("a.bmp"));
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.pixel(5, 5), qRgb(0, 255, 0));
    FComponent.SaveImageToMetaFile(dir.filePath("a.emf"));
    TMetafile metafile;
    metafile.LoadFromFile(dir.filePath("a.emf"));
    QImage played(20, 20, QImage::Format_RGB32);
    played.fill(Qt::black);
    QPainter painter(&played);
    metafile.Draw(painter, {0, 0, 20, 20});
    painter.end();
    EXPECT_EQ(played.pixel(15, 15), qRgb(0, 255, 0));
    EXPECT_THROW(FComponent.SaveImageToBitmap(dir.filePath("no/such/folder.bmp")), Exception);
}

// The centre is rounded down: 31 / 2 is 15. Kind 2 requests nothing here, while kind 1 marks the
// background as changed and asks for a repaint.
TEST_F(vComponentTest, CenterPointAndKindsOfRepaint) {
    FComponent.resize(31, 12);
    EXPECT_EQ(FComponent.GetCenterPoint(), QPoint(15, 6));
    const int before = FComponent.Invalidations;
    FComponent.InvalidateKind(2);
    EXPECT_EQ(FComponent.Invalidations, before);
    FComponent.InvalidateKind(1);
    EXPECT_TRUE(FComponent.BackGroundChanged());
    EXPECT_EQ(FComponent.Invalidations, before + 1);
}

}  // namespace
}  // namespace qv8::plot
