// A user drags a slider of the main window with the mouse, through the
// window system's input path, while the editor is linked to the simulator.
#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QTimer>
#include <QTest>
#include <QWindow>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "../support/ScreenPicture.h"
#include "../support/SimulatorOnPort.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/TfmNetwork.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "sim/SimSettingBlock.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using test::RunLoopFor;
using test::RunLoopUntil;

class EditorSliderDrag : public ::testing::Test {
protected:
    sim::SimDevice device;
    TfmMain main;
    test::SimulatorOnPort simulator{device, main};
    EditorWindows windows{main};
};

TEST_F(EditorSliderDrag, TheMusicVolumeDraggedUpReachesTheDeviceAndLeavesNoTrace) {
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(simulator.Connect());
    RunLoopFor(200ms);
    device.ClearLog();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // The volume page shows at start; its music volume slider.
    auto* bar = main.ControlAs<TrackBar>(QStringLiteral("isGainBackupInB"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const int start = bar->Position();
    QWindow* window = main.windowHandle();
    const QPoint grab = bar->mapTo(&main, bar->GetThumbRect().ToQRect().center());
    QTest::mouseMove(window, grab);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grab);
    QPoint at = grab;
    for (int step = 0; step < 8; ++step) {
        at += QPoint(0, -6);
        QTest::mouseMove(window, at);
        RunLoopFor(20ms);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    const int end = bar->Position();
    ASSERT_GT(end, start + 10) << "the thumb follows the pointer up";
    EXPECT_TRUE(bar->hasFocus()) << "a press gives the slider the focus";

    // The device ends on the value the slider shows: music volume, channel 1.
    const Bytes last = LCmd(CM_MCS_GAIN(1, 1, static_cast<std::uint16_t>(end), 0)).ToBytes(kFramed);
    ASSERT_TRUE(RunLoopUntil([&] {
        const std::vector<Bytes> frames = test::FramesOf(device, Code::Gain);
        return !frames.empty() && frames.back() == last;
    }));
    EXPECT_EQ(main.UnitControl().GetGain(1), end);
    EXPECT_EQ(main.ControlAs<ValueBox>(QStringLiteral("cvdGainBackupInB"))->Text(), QString::number(end));

    // Nothing of the thumb's earlier places is left on the screen.
    QTest::mouseMove(window, QPoint(4, 4));
    const auto [after, fresh] = test::OnScreenAndFresh(*bar);
    EXPECT_TRUE(after == fresh) << test::Differences(after, fresh);
    main.grab().save(QStringLiteral(QV8_SCREENSHOT_DIR "/slider-dragged-on-volume-page.png"));
}

// The effect level's three sliders: the effect page's, the volume page's and
// the preset bar's.
constexpr const char* kEffectSliders[] = {"isGainOut4", "isGainBackupOut4", "isGainExtraOut4"};

// A press on the track below the volume page's effect thumb pages the level
// down while the button is held. The device goes silent while it is held,
// the link is dropped, and the button comes up while the "Link Broken"
// window is up, so the main window never sees the release: the paging ends
// with the link all the same, and after the next search and read every
// effect slider shows what the device holds.
TEST_F(EditorSliderDrag, APressOnTheTrackEndsWithTheLinkAndTheNextReadShowsTheDevice) {
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(simulator.Connect());
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible(); }));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.ControlAs<TTimer>(QStringLiteral("tmCheckLink"))->SetInterval(40);

    auto* bar = main.ControlAs<TrackBar>(QStringLiteral("isGainBackupOut4"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const int start = bar->Position();
    ASSERT_GT(start, 30);
    QWindow* window = main.windowHandle();
    // Far enough below the thumb that paging goes on for seconds while held.
    const QRect thumb = bar->GetThumbRect().ToQRect();
    const QPoint below = bar->mapTo(&main, QPoint(thumb.center().x(), std::min(bar->height() - 4, thumb.bottom() + 60)));
    QTest::mouseMove(window, below);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(bar->Position(), start - 1) << "the press pages one step at once";
    ASSERT_TRUE(RunLoopUntil([&] { return device.CurrentBlock().Word(sim::BlockOffset::EffectLevel) == start - 1; }));

    device.SetUnplugged(true);
    ASSERT_TRUE(RunLoopUntil([&] { return !main.IsLinked() && windows.Scan().isVisible(); }));
    const int atDrop = bar->Position();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, below);  // blocked: the scan window is modal
    RunLoopFor(1000ms);
    EXPECT_EQ(bar->Position(), atDrop) << "nothing pages on without the button held";
    ASSERT_NE(bar->RepeatTimer(), nullptr);
    EXPECT_FALSE(bar->RepeatTimer()->isActive());

    device.SetUnplugged(false);
    const int held = device.CurrentBlock().Word(sim::BlockOffset::EffectLevel);
    windows.Scan().findChild<TPbBmpButton*>(QStringLiteral("btnOK"))->Click();
    ASSERT_TRUE(RunLoopUntil([&] { return simulator.Ready() && !windows.Scan().isVisible(); }));
    RunLoopFor(500ms);
    for (const char* name : kEffectSliders) {
        EXPECT_EQ(main.ControlAs<TrackBar>(QString::fromLatin1(name))->Position(), held) << name;
    }
    EXPECT_EQ(device.CurrentBlock().Word(sim::BlockOffset::EffectLevel), held) << "the editor sent nothing more";
}

}  // namespace
}  // namespace qv8
