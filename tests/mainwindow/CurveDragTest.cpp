// Dragging band and cut handles on the curve views: hit tests through the
// view's own page origin, the values a drag gives, the coalesced redraw,
// and how a drag ends.
#include "BandEditSupport.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <cmath>

#include "mainwindow/CutCurve.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Scales.h"

namespace qv8 {
namespace {

using test::BandEditFixture;
using test::SentFrame;
using test::TickCounter;

// Page index used by most tests here; HandleAt, Panel, View and Stored take the same number, so
// one constant keeps the pointer, the panel and the stored record on one page.
constexpr int kCentre = 3;  // a page with a low cut, a high cut and five bands
constexpr int kLowCutSlot = Plot::kLowCutSlot;

class CurveDrag : public BandEditFixture {
protected:
    void SetUp() override {
        // Band 0 of the centre page at 1 kHz, +6 dB; the others low and flat,
        // far from its handle.
        for (int row = 0; row < 5; ++row) {
            // Row 0 gets frequency index 170, rows 1 to 4 get 35, 40, 45 and 50. With their gain
            // at -9 dB as well, no other handle comes near the points these tests press.
            Panel(kCentre).SetNowIndex(row);
            Panel(kCentre).SetEqParamValue(row, FreqIndexToHz(row == 0 ? 170 : 30 + row * 5), 16,
                                           row == 0 ? 6.0 : -9.0, 0, false);
        }
        Settle();
    }
    BandSlot Stored(int page, int row) { return main.UnitControl().GetPeqBand(page, row); }
    // Starts a drag on band 0 of the centre page.
    void GrabBand0() {
        // An ASSERT in a helper returns from the helper only. After a failed grab the calling test
        // still runs on, so this message is the first one to read among several failures.
        Press(kCentre, HandleAt(kCentre, 0));
        ASSERT_EQ(main.DragHandle(), 0);
    }
    // The gain index a pointer at row y gives: the level under it, toward
    // zero to 0.1 dB, within +-12 dB.
    int GainIndexAtRow(int y) {
        // Clamping comes before the cut to tenths, so rows beyond the scale give exactly 0 or 240.
        // A level of -0.57 dB becomes -5.7, is cut to -5 and gives index 115; rounding down
        // instead would give 114.
        const double level = std::clamp(View(kCentre).PlotY(y), -12.0, 12.0);
        return static_cast<int>(std::trunc(level * 10.0)) + 120;
    }
    // Places the low cut of page at freqIndex, not bypassed.
    void PlaceLowCut(int page, int freqIndex) {
        // While the bypass button is down the slider stores slope 0, so the button goes up before
        // the slider moves. Settle then lets the pending redraw run, which puts the handle at the
        // new corner.
        OnPage<TPbBmpButton>("bmbLowCutBypass", page)->SetDown(false);
        Slider("isLowCutFreq", page).SetPosition(freqIndex);
        Settle();
    }
    TColor BoxColour(const char* prefix, int page) { return OnPage<ValueBox>(prefix, page)->Font().Color(); }
};

TEST_F(CurveDrag, ABandGoesToPlus12AtTheTopAndMinus12AtTheBottom) {
    GrabBand0();
    const QPoint grab = HandleAt(kCentre, 0);
    // The pointer is in view coordinates, so the plot's first row is DestRect.Top and not 0.
    const int top = View(kCentre).CurvePage().DestRect.Top;
    const int height = View(kCentre).GetPlotHeight();
    Move(kCentre, {grab.x(), top});
    Settle();
    // The index is ten times the level plus 120: +12 dB gives 240 and, at the last row below, -12
    // dB gives 0.
    EXPECT_EQ(Stored(kCentre, 0).gain, 240);
    EXPECT_DOUBLE_EQ(Panel(kCentre).GetGainValue(0), 12.0);
    EXPECT_EQ(ReadoutText("Gain", kCentre), QStringLiteral("+12.0dB")) << "the sliders follow the drag";
    Move(kCentre, {grab.x(), top + height - 1});
    Settle();
    EXPECT_EQ(Stored(kCentre, 0).gain, 0);
    EXPECT_EQ(ReadoutText("Gain", kCentre), QStringLiteral("-12.0dB"));
    // The block position is a whole pixel, so the expected row is cut to an integer in the same
    // way before comparing.
    EXPECT_EQ(View(kCentre).GetBlockPos(0).y(), static_cast<int>(View(kCentre).ScreenY(-12.0)));
}

TEST_F(CurveDrag, EveryRowGivesTheLevelUnderItInTenthsOfADecibel) {
    GrabBand0();
    const QPoint grab = HandleAt(kCentre, 0);
    const int top = View(kCentre).CurvePage().DestRect.Top;
    for (int y = top; y < top + View(kCentre).GetPlotHeight(); ++y) {
        // The column alternates between two neighbours to show that the gain depends on the row
        // alone. The stored record is read straight after each move, without Settle, because a
        // move stores at once and only the drawing waits.
        Move(kCentre, {grab.x() + (y & 1), y});
        const int expected = GainIndexAtRow(y);
        ASSERT_EQ(Stored(kCentre, 0).gain, expected) << "row " << y;
        // Tenths are not exact in binary, so the panel's value is rounded back to its index here;
        // cutting it off could land one step short.
        ASSERT_EQ(static_cast<int>(std::lround(Panel(kCentre).GetGainValue(0) * 10)) + 120, expected);
    }
}

TEST_F(CurveDrag, GrabbingABandBelowZeroKeepsItsLevelAndSmallCutsCanBeHeld) {
    Panel(kCentre).SetNowIndex(0);
    Panel(kCentre).SetGainValue(0, -3.0);
    GrabBand0();
    const QPoint grab = HandleAt(kCentre, 0);
    Move(kCentre, grab + QPoint(1, 0));
    // The handle sits on a whole pixel row whose level need not be exactly -3.0, hence the 0.2 dB
    // of play. Snapping to whole decibels on the grab would exceed it.
    EXPECT_NEAR(Panel(kCentre).GetGainValue(0), -3.0, 0.2) << "no jump of 1 dB on the grab";

    const int halfDbDown = RowOf(kCentre, -0.5);
    Move(kCentre, {grab.x(), halfDbDown});
    const int index = Stored(kCentre, 0).gain;
    // Indexes 111 to 119 stand for -0.9 to -0.1 dB. The range leaves out 110 (-1.0 dB) and 120 (0
    // dB), so a small cut may neither snap to a full decibel nor fall to zero.
    EXPECT_GE(index, 111);
    EXPECT_LE(index, 119);
    EXPECT_EQ(index, GainIndexAtRow(halfDbDown));
}

TEST_F(CurveDrag, FrequenciesAreGridValuesWithinTheScale) {
    GrabBand0();
    LMyFFTDraw& view = View(kCentre);
    const int row = HandleAt(kCentre, 0).y();
    const int left = view.CurvePage().DestRect.Left;
    // Where low equals high the index must be exact: the plot's first and last columns, and points
    // 40 columns outside it, give 0 and 300. The 1 kHz column allows one step either way, since a
    // whole pixel column rarely falls exactly on index 170.
    const struct {
        int x;
        int low, high;
    } cases[] = {{left - 40, 0, 0},
                 {left, 0, 0},
                 {ColumnOfHz(kCentre, 1000), 169, 171},
                 {left + view.GetPlotWidth() - 1, 300, 300},
                 {left + view.GetPlotWidth() + 40, 300, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Move(kCentre, {c.x, row});
        const int index = Stored(kCentre, 0).freq;
        EXPECT_GE(index, c.low);
        EXPECT_LE(index, c.high);
        // Compared exactly, because the panel must hold the frequency of the stored index and not
        // the raw frequency under the pointer; otherwise the two would drift apart.
        EXPECT_EQ(Panel(kCentre).GetFreqValue(0), FreqIndexToHz(index)) << "a grid value";
    }
    Settle();
    // The last case in the table left the pointer beyond the right edge, so the readout shows the
    // top of the scale without another move.
    EXPECT_EQ(ReadoutText("Freq", kCentre), QStringLiteral("20.16KHz"));
    Move(kCentre, {left - 40, row});
    Settle();
    EXPECT_EQ(ReadoutText("Freq", kCentre), QStringLiteral(" 19.7Hz"));
}

TEST_F(CurveDrag, OnlyALeftPressOnAShownHandleStartsADrag) {
    const QPoint handle = HandleAt(kCentre, 0);
    Press(kCentre, handle, TMouseButton::mbRight);
    EXPECT_EQ(main.DragHandle(), -1);
    // Rows grow downward, so the row of 3 dB minus the row of 6 dB is a positive offset. Added to
    // the handle at +6 dB it puts the pointer on the 3 dB row.
    Press(kCentre, handle + QPoint(0, RowOf(kCentre, 3.0) - RowOf(kCentre, 6.0)));
    EXPECT_EQ(main.DragHandle(), -1) << "3 dB below the handle";
    // A press 6 columns off misses and one 4 columns off holds, which places the edge of the grab
    // zone between them.
    Press(kCentre, handle + QPoint(6, 0));
    EXPECT_EQ(main.DragHandle(), -1) << "6 columns beside it";
    Press(kCentre, handle + QPoint(4, 0));
    EXPECT_EQ(main.DragHandle(), 0);
    // Ends the drag that did start, so that the -1 expected below comes from the refused press and
    // not from an earlier state.
    Release(kCentre, handle);

    // The volume page's views show sums: nothing there is dragged.
    auto* volume = Find<LMyFFTDraw>(QStringLiteral("fftGainInA"));
    // The handler is called directly with the volume view as its sender, at the same coordinates
    // that held a handle on the centre page.
    main.fftDrawInAMouseDown(volume, TMouseButton::mbLeft, {}, handle.x(), handle.y());
    EXPECT_EQ(main.DragHandle(), -1);
}

TEST_F(CurveDrag, APressOnABandSelectsItAndTheCursorShowsWhereAPressWouldHold) {
    // Another band is selected first, so that band 0 being down afterwards can only come from the
    // press.
    ClickBand(kCentre, 2);
    Press(kCentre, HandleAt(kCentre, 0));
    EXPECT_TRUE(BandButton(kCentre, 0).Down());
    EXPECT_FALSE(BandButton(kCentre, 2).Down());
    EXPECT_EQ(Panel(kCentre).GetNowIndex(), 0);
    Release(kCentre, HandleAt(kCentre, 0));

    // No button is held now: plain moves set the cursor, a cross 2 columns from the handle and an
    // arrow 40 columns away.
    Move(kCentre, HandleAt(kCentre, 0) + QPoint(2, 0));
    EXPECT_EQ(View(kCentre).cursor().shape(), Qt::CrossCursor);
    Move(kCentre, HandleAt(kCentre, 0) + QPoint(40, 0));
    EXPECT_EQ(View(kCentre).cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CurveDrag, FiftyMovesInOnePassStoreFiftyTimesAndRedrawOnce) {
    GrabBand0();
    TickCounter ticks(Timer("tmMouseEqCurve"));
    const QPoint grab = HandleAt(kCentre, 0);
    // A copy, not a reference, so it keeps the curve from before the moves for the comparison
    // below.
    const auto before = main.PlotAt(kCentre).Filter(0)->Response;
    main.sent.clear();
    // The column changes on every pass, so no two moves in a row hit the same pixel; a repeated
    // pixel would be dropped and the count would fall below 50.
    for (int i = 1; i <= 50; ++i) Move(kCentre, grab + QPoint(i, i % 7));
    const auto frames = main.Sent(Code::Peq);
    ASSERT_EQ(frames.size(), 50u);
    for (const SentFrame& frame : frames) ASSERT_EQ(frame.noMerge, 0) << "each may merge with the queued one";
    EXPECT_EQ(main.PlotAt(kCentre).Filter(0)->Response, before) << "no curve is computed by a move";
    Settle();
    EXPECT_EQ(ticks.ticks, 1);
    const BandSlot last = Stored(kCentre, 0);
    // The plot's frequency has been through single precision, so the expected value is narrowed
    // the same way before an exact comparison.
    EXPECT_EQ(main.PlotAt(kCentre).Filter(0)->Freq, static_cast<float>(FreqIndexToHz(last.freq)));
    EXPECT_EQ(View(kCentre).GetBlockPos(0).y(), static_cast<int>(View(kCentre).ScreenY((last.gain - 120) / 10.0)));
    EXPECT_EQ(Slider("isEqFreq", kCentre).Position(), last.freq);
}

// The view's own mouse events reach the drag: press, move with the button
// held, release.
TEST_F(CurveDrag, TheViewsMouseEventsDragABand) {
    LMyFFTDraw& view = View(kCentre);
    EXPECT_TRUE(view.hasMouseTracking()) << "moves without a button show the cross";
    const QPointF grab = HandleAt(kCentre, 0);
    // The offset cancels the grab row, which leaves the plot's top row as the target and therefore
    // index 240 at the end.
    const QPointF to = grab + QPointF(0, view.CurvePage().DestRect.Top - grab.y());
    // The held argument is the button state after the event, as Qt reports it: left for the press
    // and the move, none for the release. sendEvent delivers before it returns, so the event can
    // live on the stack.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    EXPECT_EQ(main.DragHandle(), 0);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_EQ(main.DragHandle(), -1);
    Settle();
    EXPECT_EQ(Stored(kCentre, 0).gain, 240);
}

TEST_F(CurveDrag, TwoMovesToOnePixelActOnce) {
    GrabBand0();
    const QPoint to = HandleAt(kCentre, 0) + QPoint(10, 10);
    main.sent.clear();
    Move(kCentre, to);
    Move(kCentre, to);
    EXPECT_EQ(main.Sent(Code::Peq).size(), 1u);
}

TEST_F(CurveDrag, ADraggedBypassedBandIsDrawnFlatWithItsValuesOnTheSliders) {
    Panel(kCentre).SetNowIndex(0);
    Panel(kCentre).SetBypassValue(0, true);
    GrabBand0();
    Move(kCentre, HandleAt(kCentre, 0) + QPoint(30, -10));
    Settle();
    // Bypass wins over the dragged values: each point must be exactly 0 dB although the band's
    // stored gain and frequency have changed.
    for (double value : main.PlotAt(kCentre).Filter(0)->Response) ASSERT_EQ(value, 0.0);
    EXPECT_EQ(main.UnitControl().GetPeqBypass(kCentre, 0), 1);
    EXPECT_EQ(Slider("isEqFreq", kCentre).Position(), Stored(kCentre, 0).freq);
}

TEST_F(CurveDrag, APanelChangeDuringADragIsIgnoredAndStoredAgainAfterIt) {
    GrabBand0();
    const BandSlot before = Stored(kCentre, 2);
    Panel(kCentre).SetNowIndex(2);
    Panel(kCentre).SetGainValue(2, 5.0);
    // While a handle is held, edits coming from the panel are not stored, so band 2's record must
    // be unchanged in every field.
    EXPECT_EQ(Stored(kCentre, 2), before);
    Release(kCentre, HandleAt(kCentre, 0));
    Panel(kCentre).SetNowIndex(2);
    // 4.0 differs from the ignored 5.0, so this is a real change even if the panel kept the
    // earlier value. It is stored as 4.0 * 10 + 120 = 160.
    Panel(kCentre).SetGainValue(2, 4.0);
    EXPECT_EQ(Stored(kCentre, 2).gain, 160);
}

TEST_F(CurveDrag, ALowCutHandleDragsTheCutInGreenAndSelectsNoBand) {
    PlaceLowCut(0, 60);
    ClickBand(0, 1);
    const QPoint handle = HandleAt(0, kLowCutSlot);
    Press(0, handle);
    EXPECT_EQ(main.DragHandle(), kLowCutSlot);
    EXPECT_TRUE(BandButton(0, 1).Down()) << "the press selects nothing";
    main.sent.clear();
    // Moving 25 columns right raises the frequency above index 60. The 30 rows down must have no
    // effect, since a cut has no gain to drag; the record's gain and q stay 0 below.
    Move(0, handle + QPoint(25, 30));
    // The press left band 1 selected; it is the first move that releases the band buttons.
    for (int band = 0; band < 9; ++band) EXPECT_FALSE(BandButton(0, band).Down()) << band;
    EXPECT_EQ(BoxColour("cvdLowCutFreq", 0), TColor(0x008000));
    const auto frames = main.Sent(Code::HighPass);
    ASSERT_FALSE(frames.empty());
    const BandSlot cut = main.UnitControl().GetHighPass(0);
    EXPECT_GT(cut.freq, 60);
    // For a cut, the slider and the value box follow within the move itself, so they are checked
    // before Settle; only the curve waits for it.
    EXPECT_EQ(Slider("isLowCutFreq", 0).Position(), cut.freq);
    EXPECT_EQ(OnPage<ValueBox>("cvdLowCutFreq", 0)->Text(), PageParts::FrequencyText(cut.freq));
    EXPECT_EQ(cut.gain, 0);
    EXPECT_EQ(cut.q, 0);
    EXPECT_TRUE(main.Sent(Code::Peq).empty()) << "no band moves";
    Settle();
    EXPECT_EQ(main.PlotAt(0).Filter(kLowCutSlot)->Freq, static_cast<float>(FreqIndexToHz(cut.freq)));
    Release(0, handle);
    EXPECT_EQ(main.DragHandle(), -1);
    EXPECT_EQ(BoxColour("cvdLowCutFreq", 0), TColor(clBlack));
}

TEST_F(CurveDrag, AHighCutHandleWinsOverABandBeneathIt) {
    // Index 170 is also band 0's frequency. With the band's gain set to 0 below, both handles lie
    // on the zero line at one point, and the press has to choose between them.
    Slider("isHighCutFreq", kCentre).SetPosition(170);
    OnPage<TPbBmpButton>("bmbHighCutBypass", kCentre)->SetDown(false);
    Settle();
    Panel(kCentre).SetNowIndex(0);
    Panel(kCentre).SetGainValue(0, 0.0);  // band 0 under the high cut's handle
    Press(kCentre, HandleAt(kCentre, Plot::kHighCutSlot));
    EXPECT_EQ(main.DragHandle(), Plot::kHighCutSlot);
    main.sent.clear();
    Move(kCentre, HandleAt(kCentre, Plot::kHighCutSlot) + QPoint(-30, 0));
    EXPECT_FALSE(main.Sent(Code::LowPass).empty());
    EXPECT_LT(main.UnitControl().GetLowPass(kCentre).freq, 170);
    EXPECT_EQ(BoxColour("cvdHighCutFreq", kCentre), TColor(0x008000));
    Release(kCentre, {});
    EXPECT_EQ(BoxColour("cvdHighCutFreq", kCentre), TColor(clBlack));
}

TEST_F(CurveDrag, ADragEndsOnReleaseEvenWithAControlMissing) {
    PlaceLowCut(kCentre, 60);
    Press(kCentre, HandleAt(kCentre, kLowCutSlot));
    ASSERT_EQ(main.DragHandle(), kLowCutSlot);
    // The value box turns green during a cut drag and black at its end. Deleting it in between
    // checks that the release gets past the missing box and still clears the held handle.
    delete OnPage<ValueBox>("cvdLowCutFreq", kCentre);
    Release(kCentre, {});
    EXPECT_EQ(main.DragHandle(), -1);
    Panel(kCentre).SetNowIndex(1);
    Panel(kCentre).SetGainValue(1, 2.0);
    EXPECT_EQ(Stored(kCentre, 1).gain, 140) << "later panel edits are stored";
}

TEST_F(CurveDrag, ADragEndsWhenTheWindowLosesTheFocusOrTheViewItsGrab) {
    for (QEvent::Type type : {QEvent::WindowDeactivate, QEvent::UngrabMouse}) {
        // Grabbing anew on each pass also shows that the previous loss left the window ready for
        // another drag.
        GrabBand0();
        QEvent lost(type);
        // Qt tells the window about deactivation and the widget about a lost mouse grab, so each
        // event goes to its own receiver. The cast gives both branches one pointer type.
        QObject* target = type == QEvent::WindowDeactivate ? static_cast<QObject*>(&main) : &View(kCentre);
        QCoreApplication::sendEvent(target, &lost);
        EXPECT_EQ(main.DragHandle(), -1) << type;
    }
}

// A picture of the centre page for a person to look at: band 1 dragged up
// and the low cut in the middle of a drag, its box green.
TEST_F(CurveDrag, Screenshot) {
    main.show();
    for (const char* s : {"Gain", "InA", "InB", "Out1", "Out2", "Out3", "Out4"}) {
        const bool shown = QString::fromLatin1(s) == PageParts::Suffix(kCentre);
        main.ControlAs<QWidget>(QStringLiteral("grpFft") + QString::fromLatin1(s))->setVisible(shown);
        main.ControlAs<QWidget>(QStringLiteral("grpParam") + QString::fromLatin1(s))->setVisible(shown);
    }
    main.ControlAs<QWidget>(QStringLiteral("grpFft") + PageParts::Suffix(kCentre))->raise();
    main.ControlAs<QWidget>(QStringLiteral("grpParam") + PageParts::Suffix(kCentre))->raise();
    // Lets the shown groups take their final layout before any handle position is read from the
    // view.
    QApplication::processEvents();
    GrabBand0();
    Move(kCentre, HandleAt(kCentre, 0) + QPoint(60, -20));
    Settle();
    // The band drag must end before the low cut is placed and grabbed. The second drag stays open
    // until the picture is saved, because a release would turn the box black again.
    Release(kCentre, {});
    PlaceLowCut(kCentre, 40);
    Press(kCentre, HandleAt(kCentre, kLowCutSlot));
    Move(kCentre, HandleAt(kCentre, kLowCutSlot) + QPoint(40, 10));
    Settle();
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("main-window-screenshots"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/main-window-drag-centre.png");
    EXPECT_TRUE(main.grab().save(file)) << file.toStdString();
    Release(kCentre, {});
}

// The window hides as it is destroyed; the drag-end watch must be gone by
// then, or it would end a drag on the part of the window already destroyed.
TEST(CurveDragTeardown, TheDragEndWatchIsGoneBeforeADestroyedWindowHides) {
    auto* main = new TfmMain;
    main->show();
    // A QPointer turns null when its object is destroyed, so it can be read safely after the
    // window is gone.
    QPointer<QObject> watch = main->findChild<QObject*>(QStringLiteral("CurveDragEndWatch"));
    ASSERT_FALSE(watch.isNull());
    class HideProbe : public QObject {
    public:
        // The probe keeps a reference to the test's own pointer, so it reads the watch's state at
        // the moment of the Hide event.
        explicit HideProbe(QPointer<QObject>& watched) : FWatch(watched) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide) WatchAtHide = !FWatch.isNull();
            return false;
        }
        bool WatchAtHide = false;

    private:
        QPointer<QObject>& FWatch;
    } probe(watch);
    main->installEventFilter(&probe);
    // Clears anything recorded before the deletion, so only a Hide sent while the window is being
    // destroyed counts.
    probe.WatchAtHide = false;
    delete main;
    EXPECT_FALSE(probe.WatchAtHide);
    EXPECT_TRUE(watch.isNull());
}

}  // namespace
}  // namespace qv8
