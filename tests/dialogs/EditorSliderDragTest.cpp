// A user drags a slider of the main window with the mouse, through the
// window system's input path, while the editor is linked to the simulator.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWindow>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "../support/ScreenPicture.h"
#include "../support/SimulatorOnPort.h"
#include "dialogs/EditorWindows.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"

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

}  // namespace
}  // namespace qv8
