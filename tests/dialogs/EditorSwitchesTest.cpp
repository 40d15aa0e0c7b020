// Switches and page buttons of the connected editor, with the simulator on a
// pseudo-terminal as its only serial port: what a click puts on the wire.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <vector>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "../support/SimulatorOnPort.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/TfmNetwork.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PxButtons.h"
#include "sim/SimDevice.h"

namespace qv8 {
namespace {

using test::RunLoopUntil;

class ConnectedEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // A button takes a click only in a shown window, where it can take the focus.
        main.show();
        ASSERT_TRUE(simulator.Connect());
        // The scan window closes a moment after the read.
        ASSERT_TRUE(RunLoopUntil([this] { return !windows.Scan().isVisible(); }));
        device.ClearLog();
    }

    void Click(const char* name) {
        auto* widget = main.ControlAs<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, inside, widget->mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, widget->mapToGlobal(inside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
    // The frames of one command code the device has received, as they arrived.
    std::vector<Bytes> FramesOf(std::uint8_t code) const { return test::FramesOf(device, code); }

    sim::SimDevice device;
    TfmMain main;
    test::SimulatorOnPort simulator{device, main};
    EditorWindows windows{main};
};

TEST_F(ConnectedEditor, TheRightMainMuteOnTheVolumePageReachesTheDeviceAsOneFrame) {
    Click("bmbMuteRBackupOut1");
    ASSERT_TRUE(RunLoopUntil([this] { return !FramesOf(Code::Mute).empty(); }));
    test::RunLoopFor(std::chrono::milliseconds(100));
    EXPECT_EQ(FramesOf(Code::Mute),
              (std::vector<Bytes>{{0x10, 0x02, 0x00, 0x01, 0x03, 0x35, 0x08, 0x01, 0x10, 0x03, 0x3F}}));
    EXPECT_TRUE(main.ControlAs<TPbBmpButton>(QStringLiteral("bmbMuteROut1"))->Down());
    EXPECT_TRUE(main.ControlAs<TPbBmpButton>(QStringLiteral("bmbMuteRBackupOut1"))->Down());
}

TEST_F(ConnectedEditor, TheLitStereoLampClickedTwiceSendsTheStereoChoiceTwice) {
    Click("bmbMenuOut1");
    ASSERT_EQ(main.Page(), 2);
    Click("vrbStereoOut1");
    Click("vrbStereoOut1");
    ASSERT_TRUE(RunLoopUntil([this] { return FramesOf(Code::OutputMono).size() >= 2; }));
    test::RunLoopFor(std::chrono::milliseconds(100));
    EXPECT_EQ(FramesOf(Code::OutputMono).size(), 2u);
    for (const Bytes& frame : FramesOf(Code::OutputMono)) {
        ASSERT_EQ(frame.size(), 11u);  // two payload bytes: channel and flag
        EXPECT_EQ(frame[6], 2);
        EXPECT_EQ(frame[7], 0);
    }
    EXPECT_TRUE(main.ControlAs<TPxPowerButton>(QStringLiteral("vrbStereoOut1"))->Active());
    EXPECT_TRUE(main.IsConnected());
}

TEST_F(ConnectedEditor, APageSwitchOrAResizeStartsTheWatchdogsCountAfresh) {
    TTimer* checkLink = main.ControlAs<TTimer>(QStringLiteral("tmCheckLink"));
    checkLink->SetInterval(40);
    // Replies now claim another sender: none is accepted, so the ticks add up.
    device.Inject(sim::SimFault::OtherSender(2).Always());
    main.SetLinkWatchdogLimit(1000);
    const std::function<void()> steps[] = {[this] { Click("bmbMenuInB"); },
                                           [this] { main.resize(main.width() + 10, main.height()); }};
    for (const auto& step : steps) {
        checkLink->SetEnabled(true);
        ASSERT_TRUE(RunLoopUntil([this] { return main.WatchdogCount() >= 3; }));
        checkLink->SetEnabled(false);
        step();
        EXPECT_EQ(main.WatchdogCount(), 0);
        // The watchdog itself starts again from nothing: its next tick counts one.
        checkLink->SetEnabled(true);
        ASSERT_TRUE(RunLoopUntil([this] { return main.WatchdogCount() >= 1; }));
        checkLink->SetEnabled(false);
        EXPECT_EQ(main.WatchdogCount(), 1);
    }
    EXPECT_EQ(main.Page(), 1);
}

}  // namespace
}  // namespace qv8
