// Level edits of the whole editor reaching the device simulator over a
// serial link: what the device receives for a drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <memory>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "../support/SimulatorOnPort.h"
#include "dialogs/EditorWindows.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdTimer.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using test::RunLoopFor;
using test::RunLoopUntil;

// Drags a slider of the linked editor and judges the result by the frames the simulated device has
// logged. A test connects first, sends press and release straight to the slider, and moves it in
// between by setting its position. The event loop has to run between steps, or timers and serial
// traffic stand still.
class EditorLevelsAgainstSimulator : public ::testing::Test {
protected:
    bool Connect() { return simulator.Connect(); }
    std::vector<Bytes> ReceivedWith(std::uint8_t code) const { return test::FramesOf(device, code); }
    static void Mouse(TrackBar& bar, QEvent::Type type) {
        // Read afresh at each call, so the release lands on the thumb where the drag has left it.
        const TRect thumb = bar.GetThumbRect();
        const QPointF at((thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2);
        // Qt's buttons() gives the state after the event: left is held after a press, nothing
        // after a release.
        QMouseEvent event(type, at, bar.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
    }

    // Declaration order matters: simulator and windows are built from the members above them and
    // destroyed before them.
    sim::SimDevice device;
    TfmMain main;
    test::SimulatorOnPort simulator{device, main};
    EditorWindows windows{main};
};

TEST_F(EditorLevelsAgainstSimulator, ADelayDraggedTo240ReachesTheDeviceOnceAtTheRelease) {
    ASSERT_TRUE(Connect());
    RunLoopFor(200ms);
    auto* bar = main.ControlAs<TrackBar>(QStringLiteral("isLDelayOut1"));
    ASSERT_NE(bar, nullptr);
    Mouse(*bar, QEvent::MouseButtonPress);
    for (int position = 16; position <= 240; position += 16) {
        bar->SetPosition(position);
        RunLoopFor(10ms);
    }
    // Time for a frame sent late during the drag to show up before the log is checked for none.
    RunLoopFor(300ms);
    EXPECT_TRUE(ReceivedWith(Code::Delay).empty());
    Mouse(*bar, QEvent::MouseButtonRelease);
    ASSERT_TRUE(RunLoopUntil([this] { return !ReceivedWith(Code::Delay).empty(); }));
    // A repeated frame would arrive in this time and fail the count below.
    RunLoopFor(300ms);
    const std::vector<Bytes> frames = ReceivedWith(Code::Delay);
    ASSERT_EQ(frames.size(), 1U);
    // 0xF0 0x00 is 240, low byte first; the closing 0xCB is the XOR of the eleven bytes before it.
    EXPECT_EQ(frames[0], (Bytes{0x10, 0x02, 0x00, 0x01, 0x04, 0x38, 0x07, 0xF0, 0x00, 0x10, 0x03, 0xCB}));
    // 240 steps at 48 to the millisecond make 5.00ms, in which sound travels about 1.72 m.
    EXPECT_EQ(main.ControlAs<ValueBox>(QStringLiteral("cvdLDelayBackupOut1"))->Text(), QStringLiteral("5.00ms"));
    EXPECT_EQ(main.ControlAs<ValueBox>(QStringLiteral("cvdLMeterOut1"))->Text(), QStringLiteral("1.72M"));
}

}  // namespace
}  // namespace qv8
