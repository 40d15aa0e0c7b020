/*
 * Drives the blinking of labels without real time. A test clock hands out a timer factory that
 * captures the tick callback and logs each period asked for, so a test fires ticks by hand and
 * then checks states, colours and periods. The first tests give that factory to a list of their
 * own with fake controls. The label tests install it globally before any label exists, because the
 * labels share one list that lives only as long as they do.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "qv8/widgets/panels/PbBlink.h"
#include "qv8/widgets/panels/PbLabel.h"

namespace qv8 {
namespace {

// Stands in for the platform timer: records the periods it is given; the
// test fires the ticks.
class TRecordingTimer : public TBlinkTimer {
public:
    explicit TRecordingTimer(std::vector<int>& intervals) : FIntervals(intervals) {}
    void SetInterval(int milliseconds) override { FIntervals.push_back(milliseconds); }

private:
    std::vector<int>& FIntervals;
};

class TestClock {
public:
    // The returned factory holds this clock's address, so the clock must stay in place and outlive
    // the list and timer made from it. A second call of the factory would replace the stored
    // callback.
    TBlinkTimerFactory Factory() {
        return [this](std::function<void()> onTick) {
            FTick = std::move(onTick);
            return std::make_unique<TRecordingTimer>(FIntervals);
        };
    }
    // Needs a list built from the factory first; calling an empty std::function throws.
    void Tick() const { FTick(); }
    const std::vector<int>& Intervals() const { return FIntervals; }

private:
    std::function<void()> FTick;
    std::vector<int> FIntervals;
};

// Fakes given the same vector log themselves into it, which shows the order across controls, while
// States keeps what each one was told.
class TFakeBlinker : public IBlinkingControl {
public:
    TFakeBlinker(bool blinking, std::vector<const TFakeBlinker*>& told) : FBlinking(blinking), FTold(told) {}
    bool IsBlinking() const override { return FBlinking; }
    void BlinkStateChanged(TBlinkState state) override {
        FTold.push_back(this);
        States.push_back(state);
    }
    std::vector<TBlinkState> States;

private:
    bool FBlinking;
    std::vector<const TFakeBlinker*>& FTold;
};

TEST(PbBlinkList, EachTickTogglesAndSetsTheNextPhasePeriod) {
    TestClock clock;
    TPbBlinkingControlsList list(clock.Factory());
    EXPECT_EQ(list.State(), TBlinkState::bsOff);
    EXPECT_EQ(clock.Intervals(), std::vector<int>{500});

    list.SetIntervalOn(200);
    list.SetIntervalOff(700);
    clock.Tick();
    EXPECT_EQ(list.State(), TBlinkState::bsOn);
    clock.Tick();
    EXPECT_EQ(list.State(), TBlinkState::bsOff);
    // Setting the periods records nothing by itself. The tick into bsOn asks for 700, the off
    // period, and the tick into bsOff for 200, the on period. This fits the labels, which show
    // their font colour after the first tick and their blink colour after the second.
    EXPECT_EQ(clock.Intervals(), (std::vector<int>{500, 700, 200}));
}

TEST(PbBlinkList, TellsOnlyBlinkingControlsInListOrder) {
    TestClock clock;
    TPbBlinkingControlsList list(clock.Factory());
    std::vector<const TFakeBlinker*> told;
    TFakeBlinker first(true, told), idle(false, told), last(true, told);
    list.Add(&first);
    list.Add(&idle);
    list.Add(&last);

    clock.Tick();
    EXPECT_EQ(told, (std::vector<const TFakeBlinker*>{&first, &last}));
    EXPECT_EQ(first.States, std::vector<TBlinkState>{TBlinkState::bsOn});
    EXPECT_TRUE(idle.States.empty());

    list.Remove(&first);
    told.clear();
    clock.Tick();
    EXPECT_EQ(told, std::vector<const TFakeBlinker*>{&last});
    // The idle control is never told but still counts, so removing one of three leaves two.
    EXPECT_EQ(list.GetCount(), 2);
}

class PbLabelBlink : public testing::Test {
protected:
    void SetUp() override {
        // A surviving list would keep the timer it already has and never use this test's clock.
        ASSERT_EQ(BlinkingControlsList(), nullptr) << "a label of another test is still alive";
        SetBlinkTimerFactory(FClock.Factory());
    }
    // The installed factory points into FClock, which dies with the fixture.
    void TearDown() override { SetBlinkTimerFactory({}); }

    static void SetFontColor(TPbLabel& label, TColor color) {
        TFont font = label.Font();
        font.SetColor(color);
        label.SetFont(font);
    }

    TestClock FClock;
    QWidget FParent;
};

TEST_F(PbLabelBlink, SharedListLivesFromTheFirstLabelToTheLast) {
    auto first = std::make_unique<TPbLabel>(&FParent);
    TPbBlinkingControlsList* list = BlinkingControlsList();
    ASSERT_NE(list, nullptr);
    auto second = std::make_unique<TPbLabel>(&FParent);
    EXPECT_EQ(BlinkingControlsList(), list);
    EXPECT_EQ(list->GetCount(), 2);
    first.reset();
    EXPECT_EQ(BlinkingControlsList(), list);
    second.reset();
    EXPECT_EQ(BlinkingControlsList(), nullptr);
}

TEST_F(PbLabelBlink, TwoLabelsBlinkInStepAndAThirdStaysInItsFontColour) {
    TPbLabel a(&FParent), b(&FParent), still(&FParent);
    SetFontColor(a, clRed);
    SetFontColor(b, clBlue);
    SetFontColor(still, clGreen);
    a.SetBlinkColor(clYellow);
    b.SetBlinkColor(clAqua);
    still.SetBlinkColor(clYellow);
    a.SetBlinking(true);
    b.SetBlinking(true);

    // The first tick leaves the labels in their font colour.
    FClock.Tick();
    EXPECT_EQ(a.TextColor(), clRed);
    EXPECT_EQ(b.TextColor(), clBlue);
    // The list itself enters bsOn on its first tick, so a label's own state runs one tick behind
    // it.
    EXPECT_EQ(a.BlinkState(), TBlinkState::bsOff);

    FClock.Tick();
    EXPECT_EQ(a.TextColor(), clYellow);
    EXPECT_EQ(b.TextColor(), clAqua);
    EXPECT_EQ(a.BlinkState(), TBlinkState::bsOn);
    EXPECT_EQ(b.BlinkState(), TBlinkState::bsOn);
    EXPECT_EQ(still.TextColor(), clGreen);
    EXPECT_EQ(still.BlinkState(), TBlinkState::bsOff);

    FClock.Tick();
    EXPECT_EQ(a.TextColor(), clRed);
    EXPECT_EQ(b.TextColor(), clBlue);
}

TEST_F(PbLabelBlink, IntervalsSetOnOneLabelAreEveryLabels) {
    TPbLabel a(&FParent), b(&FParent);
    EXPECT_EQ(b.BlinkIntervalOn(), 500);
    a.SetBlinkIntervalOn(250);
    b.SetBlinkIntervalOff(900);
    EXPECT_EQ(b.BlinkIntervalOn(), 250);
    EXPECT_EQ(a.BlinkIntervalOff(), 900);

    // The new periods take effect from the next tick.
    FClock.Tick();
    FClock.Tick();
    // The 500 was asked for when the first label brought the list into being, before either setter
    // ran.
    EXPECT_EQ(FClock.Intervals(), (std::vector<int>{500, 900, 250}));
}

TEST_F(PbLabelBlink, StoppingMidBlinkRestoresTheFontColour) {
    TPbLabel label(&FParent);
    SetFontColor(label, clNavy);
    label.SetBlinkColor(clFuchsia);
    label.SetBlinking(true);
    FClock.Tick();
    FClock.Tick();
    ASSERT_EQ(label.TextColor(), clFuchsia);

    // The font colour must return at once, with no tick in between. The two ticks that follow
    // cover both phases, so neither may bring the blink colour back.
    label.SetBlinking(false);
    EXPECT_EQ(label.TextColor(), clNavy);
    EXPECT_EQ(label.BlinkState(), TBlinkState::bsOff);
    FClock.Tick();
    FClock.Tick();
    EXPECT_EQ(label.TextColor(), clNavy);
}

}  // namespace
}  // namespace qv8
