/*
 * Drives an up-down control joined to an edit and checks where it sits, which values it lets
 * through and how a held mouse button repeats. The number lives in the edit: the control reads and
 * writes it there, so the tests look at both the stored value and the commits the edit reports.
 * Each test starts from a fresh fixture whose timers run on a clock the test moves by hand, so
 * repeats come at exact moments without waiting.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <memory>
#include <vector>

#include "EditorFormSpy.h"
#include "qv8/platform/IntervalTimer.h"
#include "qv8/widgets/plot/editor/vUpDown.h"

namespace qv8::plot {
namespace {

class vUpDownTest : public ::testing::Test {
protected:
    // FUpdates gets a value only when the edit fires its update handler, so an empty list means
    // that nothing was committed, even if the text changed.
    vUpDownTest() {
        FEdit.setGeometry(10, 20, 60, 21);
        FEdit.SetOnUpdate([this](QObject*) { FUpdates.push_back(FEdit.AsInteger()); });
        FUpDown.SetAssociate(&FEdit);
    }
    // At the fixture's height of 21 the upper button ends at 10 and the lower one starts at 11, so
    // y 3 and y 17 each fall well inside one half.
    static constexpr QPoint kUpHalf{7, 3};
    static constexpr QPoint kDownHalf{7, 17};

    // Declaration order matters: the override must be in force before the up-down is built and
    // outlast it, and the form must outlive the two controls that are given its address.
    TManualTimerSource FClock;
    TTimerSourceOverride FClockInForce{FClock};
    EditorFormSpy FForm;
    TvComponentEditorEdit FEdit{&FForm};
    TvUpDown FUpDown{&FForm};
    std::vector<int> FUpdates;
};

// The edit starts at x 10 and is 60 wide, so the up-down begins at 70 and takes over the top of 20
// and the height of 21.
TEST_F(vUpDownTest, SitsAtTheRightOfItsEditAtItsHeight) {
    EXPECT_EQ(FUpDown.geometry(), QRect(70, 20, TvUpDown::kDefaultWidth, 21));
    EXPECT_EQ(FUpDown.Max(), 100);
    EXPECT_EQ(FUpDown.Increment(), 1);
}

struct ClampCase {
    int min;
    int max;
    int written;
    int stored;
};

// Min and Max both 0 mean no limits, so 50000 is stored as it is. One nonzero limit puts both in
// force: with -5..0, writing 3 stores 0.
TEST_F(vUpDownTest, CodeWritesClampOnlyWhenALimitIsSetAndStaySilent) {
    const std::vector<ClampCase> cases{
        {0, 0, 50000, 50000}, {0, 0, -50000, -50000}, {0, 100, 150, 100}, {0, 100, -3, 0},
        {10, 100, 5, 10},     {-5, 0, -10, -5},       {-5, 0, 3, 0},      {1, 20000, 20000, 20000},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " <- " << c.written);
        FUpDown.SetMin(c.min);
        FUpDown.SetMax(c.max);
        FUpDown.SetAsInteger(c.written);
        EXPECT_EQ(FUpDown.AsInteger(), c.stored);
    }
    EXPECT_TRUE(FUpdates.empty());
    EXPECT_EQ(FForm.UserChanges, 0);
}

// The inner block destroys the edit while it is still associated; the up-down must then drop its
// pointer and read 0 again.
TEST_F(vUpDownTest, WithoutAnAssociateReadsZeroAndIgnoresWrites) {
    TvUpDown lone;
    lone.SetAsInteger(7);
    EXPECT_EQ(lone.AsInteger(), 0);
    {
        TvComponentEditorEdit shortLived;
        lone.SetAssociate(&shortLived);
        lone.SetAsInteger(7);
        EXPECT_EQ(lone.AsInteger(), 7);
    }
    EXPECT_EQ(lone.Associate(), nullptr);
    EXPECT_EQ(lone.AsInteger(), 0);
}

struct GeometryCase {
    int width;
    int height;
    TRect up;
    TRect down;
};

// The expected rects follow (height - 1) / 2 for each button: 21 gives 10 and leaves out row 10,
// 20 gives 9 and leaves out rows 9 and 10, and 2 gives buttons of no height.
TEST_F(vUpDownTest, ButtonsSplitTheHeightLeavingTheOddMiddleRowOut) {
    const std::vector<GeometryCase> cases{
        {15, 21, {0, 0, 15, 10}, {0, 11, 15, 21}},
        {15, 20, {0, 0, 15, 9}, {0, 11, 15, 20}},
        {30, 2, {0, 0, 30, 0}, {0, 2, 30, 2}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        FUpDown.resize(c.width, c.height);
        QTest::mousePress(&FUpDown, Qt::LeftButton, {}, QPoint(0, 0));
        QTest::mouseRelease(&FUpDown, Qt::LeftButton, {}, QPoint(0, 0));
        EXPECT_EQ(FUpDown.UpButtonRect(), c.up);
        EXPECT_EQ(FUpDown.DownButtonRect(), c.down);
    }
}

TEST_F(vUpDownTest, AHeldButtonRepeatsAfterTheFirstDelayAndStopsAtMax) {
    FUpDown.SetMax(20000);
    FUpDown.SetIncrement(100);
    FUpDown.SetAsInteger(19000);
    QTest::mousePress(&FUpDown, Qt::LeftButton, {}, kUpHalf);
    EXPECT_EQ(FUpdates, std::vector<int>{19100}) << "the press itself steps once";
    EXPECT_TRUE(FUpDown.UpButtonPressed());
    FClock.Advance(TvUpDown::kFirstRepeatDelay - 1);
    EXPECT_EQ(FUpDown.AsInteger(), 19100);
    FClock.Advance(1);
    EXPECT_EQ(FUpDown.AsInteger(), 19200);
    FClock.Advance(TvUpDown::kRepeatInterval);
    EXPECT_EQ(FUpDown.AsInteger(), 19300);
    // Seven of these twenty intervals lead from 19300 to 20000 and the rest change nothing. With
    // the three earlier steps that makes ten commits.
    FClock.Advance(TvUpDown::kRepeatInterval * 20);
    EXPECT_EQ(FUpDown.AsInteger(), 20000);
    EXPECT_EQ(FUpdates.back(), 20000);
    EXPECT_EQ(FUpdates.size(), 10u) << "steps that leave the value at Max commit nothing";
    QTest::mouseRelease(&FUpDown, Qt::LeftButton, {}, kUpHalf);
    EXPECT_FALSE(FUpDown.RepeatTimerActive());
    EXPECT_FALSE(FUpDown.UpButtonPressed());
    FClock.Advance(1000);
    EXPECT_EQ(FUpdates.size(), 10u);
}

TEST_F(vUpDownTest, DraggingOffTheUpperHalfTurnsTheRepeatsDownwards) {
    // With Min also 0 this lifts the limits, so 10 can be stored and stepped past.
    FUpDown.SetMax(0);
    FUpDown.SetAsInteger(10);
    QTest::mousePress(&FUpDown, Qt::LeftButton, {}, kUpHalf);
    QTest::mouseMove(&FUpDown, kDownHalf);
    EXPECT_TRUE(FUpDown.DownButtonPressed());
    EXPECT_FALSE(FUpDown.UpButtonPressed());
    // Time enough for two repeats: the press made 11, and these give 10 and 9.
    FClock.Advance(TvUpDown::kFirstRepeatDelay + TvUpDown::kRepeatInterval);
    EXPECT_EQ(FUpdates, (std::vector<int>{11, 10, 9}));
    QTest::mouseMove(&FUpDown, QPoint(7, 10));
    FClock.Advance(TvUpDown::kRepeatInterval);
    EXPECT_EQ(FUpdates.back(), 8) << "between the halves no button is pressed: the step goes down";
    QTest::mouseRelease(&FUpDown, Qt::LeftButton, {}, kDownHalf);
}

TEST_F(vUpDownTest, MouseStepsAreUserChangesOfTheEdit) {
    FUpDown.SetAsInteger(0);
    QTest::mouseClick(&FUpDown, Qt::LeftButton, {}, kDownHalf);
    EXPECT_EQ(FEdit.AsInteger(), 0) << "Min 0 holds the step down";
    EXPECT_TRUE(FUpdates.empty()) << "the clamped step leaves the committed text";
    EXPECT_EQ(FForm.UserChanges, 1) << "a step always counts as the user's change";
    QTest::mouseClick(&FUpDown, Qt::LeftButton, {}, kUpHalf);
    EXPECT_EQ(FUpdates, std::vector<int>{1});
    EXPECT_EQ(FForm.UserChanges, 3) << "the edit's change and its commit";
}

TEST_F(vUpDownTest, OnlyTheLeftButtonSteps) {
    FUpDown.SetAsInteger(5);
    QTest::mousePress(&FUpDown, Qt::RightButton, {}, kUpHalf);
    QTest::mouseRelease(&FUpDown, Qt::RightButton, {}, kUpHalf);
    EXPECT_EQ(FUpDown.AsInteger(), 5);
    EXPECT_FALSE(FUpDown.RepeatTimerActive());
}

// The empty FUpdates at the end shows that clearing the text on disabling is not a commit; the 42
// is gone for good.
TEST_F(vUpDownTest, DisableEmptiesAndGreysTheEditAndEnableRestoresOnlyTheColour) {
    FUpDown.SetAsInteger(42);
    FUpDown.Disable();
    EXPECT_FALSE(FUpDown.isEnabled());
    EXPECT_FALSE(FEdit.isEnabled());
    EXPECT_EQ(FEdit.text(), "");
    EXPECT_EQ(FEdit.Color(), clBtnFace);
    FUpDown.Enable();
    EXPECT_TRUE(FEdit.isEnabled());
    EXPECT_EQ(FEdit.Color(), clWindow);
    EXPECT_EQ(FEdit.text(), "");
    EXPECT_TRUE(FUpdates.empty());
}

struct ArrowCase {
    bool enabled;
    QRgb colour;
};

TEST_F(vUpDownTest, ArrowsAreBlackWhenEnabledAndGreyWhenDisabled) {
    FUpDown.resize(28, 42);
    // The arrow size is min(42 / 2, 28) / 7 = 3; the up arrow's triangle runs
    // from (8, 13) over (14, 7) to (20, 13), the down arrow's from (8, 29) over
    // (14, 35) to (20, 29).
    for (const ArrowCase& c : {ArrowCase{true, qRgb(0, 0, 0)}, ArrowCase{false, qRgb(0x80, 0x80, 0x80)}}) {
        SCOPED_TRACE(c.enabled);
        FUpDown.setEnabled(c.enabled);
        const QImage picture = FUpDown.grab().toImage();
        // Both samples lie on the arrows' centre line, x 14: y 11 is between the up arrow's tip at
        // 7 and its base at 13, y 30 between the down arrow's base at 29 and its tip at 35.
        EXPECT_EQ(picture.pixel(14, 11), c.colour);
        EXPECT_EQ(picture.pixel(14, 30), c.colour);
        EXPECT_NE(picture.pixel(14, 5), c.colour) << "above the up arrow's tip";
        EXPECT_NE(picture.pixel(14, 36), c.colour) << "below the down arrow's tip";
    }
}

}  // namespace
}  // namespace qv8::plot
