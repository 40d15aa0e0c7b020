// Switches and page buttons of the connected editor, with the simulator on a
// pseudo-terminal as its only serial port: what a click puts on the wire.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <memory>
#include <vector>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "dialogs/EditorWindows.h"
#include "mainwindow/TfmMain.h"
#include "platform/StdTimer.h"
#include "protocol/Commands.h"
#include "sim/PtyServer.h"
#include "widgets/panels/PbBmpBtn.h"
#include "widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

using test::RunLoopUntil;

class ConnectedEditor : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<sim::PtyServer>(device);
        main.SetPortLister(&ports);
        main.ControlAs<TTimer>(QStringLiteral("tmStartConnect"))->SetEnabled(false);
        ports.ports = {{1, server->Path()}};
        // A button takes a click only in a shown window, where it can take the focus.
        main.show();
        main.LinkButtonClick();
        ASSERT_TRUE(RunLoopUntil([this] {
            return main.IsConnected() && main.ControlAs<TTimer>(QStringLiteral("tmInLevelDet"))->Enabled();
        }));
        device.ClearLog();
    }
    void TearDown() override {
        main.Disconnect();
        server.reset();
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
    std::vector<Bytes> FramesOf(std::uint8_t code) const {
        std::vector<Bytes> frames;
        for (const auto& entry : device.ReceivedFrames())
            if (entry.frame.command == code) frames.push_back(entry.bytes);
        return frames;
    }

    sim::SimDevice device;
    std::unique_ptr<sim::PtyServer> server;
    test::PortList ports;
    TfmMain main;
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

}  // namespace
}  // namespace qv8
