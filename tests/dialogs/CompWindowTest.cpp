// The compressor window: loaded by the settings buttons, its read-outs and
// curve, the compressor words it changes through the main window, its lamp,
// and a run against the device simulator.
#include <QApplication>

#include <memory>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "../support/SimulatorOnPort.h"
#include "DynamicsTestSupport.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmGate.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;

// The tests store compressor words, open the window by a button of the main window, move its
// sliders and compare read-outs, curve, model and recorded frames. Two scales recur. The threshold
// word is the slider position + 80, with two positions to the decibel, so word 50 is position -30
// and -15.0dB. Attack and release words are one less than the milliseconds shown.
class CompWindow : public test::DynamicsWindowTest {
protected:
    TfmComp& Comp() { return windows.Comp(); }
    TrackBar& MainSlider(const char* name) { return *main.ControlAs<TrackBar>(QString::fromLatin1(name)); }
    // Changes the model without anything being recorded.
    void Store(int channel, const CompressorWords& words) {
        main.SetNoSend(true);
        main.UnitControl().SetComp(channel, words);
        main.SetNoSend(false);
    }
    // Drops whatever opening recorded, so a test sees only the frames of its own edits. A test
    // about opening itself has to click the button directly.
    void Open(const char* button) {
        main.ControlAs<TPbBmpButton>(QString::fromLatin1(button))->Click();
        sent.Clear();
    }
    static CM_MCS_COMP CompFrame(int channel, const CompressorWords& w) {
        return CM_MCS_COMP(0, static_cast<std::uint8_t>(channel), w.ratio, w.attack, w.release, w.threshold);
    }
};

TEST_F(CompWindow, TheSettingsButtonShowsTheWoofersStoredValuesAndClosingSendsNothing) {
    Store(4, CompressorWords{9, 10, 20, 50});
    const int mainPosition = MainSlider("isCompThresholdOut3").Position();
    // Lit beforehand, so the check below proves that opening the window puts the lamp out.
    Comp().SetLed(true);
    main.ControlAs<TPbBmpButton>(QStringLiteral("bmbCompOut3"))->Click();

    ASSERT_TRUE(Comp().isVisible());
    EXPECT_EQ(Comp().windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(Comp().size(), QSize(TfmComp::kClientWidth, TfmComp::kClientHeight));
    EXPECT_EQ(Comp().Channel(), 4);
    EXPECT_FALSE(Comp().Filling());
    EXPECT_FALSE(Comp().LedActive());
    EXPECT_EQ(Comp().windowTitle(), Key("SID_COMP_TITLE"));
    EXPECT_EQ(Caption(Comp(), "lbCompLed"), Key("SID_COMP_LED"));
    EXPECT_EQ(Caption(Comp(), "lbRatio"), Key("SID_COMP_RATIO"));
    EXPECT_EQ(Slider(Comp(), "isThreshold").Position(), -30);
    EXPECT_EQ(Slider(Comp(), "isAttack").Position(), 10);
    EXPECT_EQ(Slider(Comp(), "isRelease").Position(), 20);
    EXPECT_EQ(Slider(Comp(), "isRatio").Position(), 9);
    EXPECT_EQ(Text(Comp(), "cvdThreshold"), QStringLiteral(" -15.0dB"));
    EXPECT_EQ(Text(Comp(), "cvdAttack"), QStringLiteral(" 11ms"));
    EXPECT_EQ(Text(Comp(), "cvdRelease"), QStringLiteral(" 21ms"));
    EXPECT_EQ(Text(Comp(), "cvdRatio"), QStringLiteral("1:4.0"));
    // Above the threshold the output rises by the excess divided by the ratio: at 20 the excess is
    // 35, 35 / 4 = 8.75, and -15 + 8.75 = -6.25. The marker sits 0.2 to the right of the knee and
    // 0.4 below it.
    ExpectCurve(Comp().Plot().Shown(), {{{{20, -6.25}, {-15, -15}, {-40, -40}}}, {-14.8, -15.4}});
    EXPECT_EQ(MainSlider("isCompThresholdOut3").Position(), mainPosition) << "loading moves no main slider";
    EXPECT_EQ(main.UnitControl().GetComp(4), (CompressorWords{9, 10, 20, 50}));

    Comp().close();
    EXPECT_FALSE(Comp().isVisible());
    EXPECT_TRUE(sent.sent.empty());
}

TEST_F(CompWindow, ThresholdAndRatioDrawTheTransferCurve) {
    // The values the window shows from its creation: no slider moves, the
    // creation drawing stays.
    Store(2, CompressorWords{7, 49, 499, 120});
    Open("bmbCompOut1");
    // These points lie on one straight line, output equal to input; the middle one is at -10
    // although the read-out says +20.0dB.
    ExpectCurve(Comp().Plot().Shown(), {{{{20, 20}, {-10, -10}, {-40, -40}}}, {19.8, 20.4}});
    EXPECT_EQ(Text(Comp(), "cvdThreshold"), QStringLiteral("+20.0dB"));

    Slider(Comp(), "isThreshold").SetPosition(-20);
    Slider(Comp(), "isRatio").SetPosition(9);
    EXPECT_EQ(Text(Comp(), "cvdRatio"), QStringLiteral("1:4.0"));
    // Position -20 is -10 dB. An input of 20 is 30 above it, 30 / 4 = 7.5, and -10 + 7.5 = -2.5.
    ExpectCurve(Comp().Plot().Shown(), {{{{20, -2.5}, {-10, -10}, {-40, -40}}}, {-9.8, -10.4}});

    // At Limit the output does not rise above the threshold, so the right end of the curve falls
    // to -10.
    Slider(Comp(), "isRatio").SetPosition(15);
    EXPECT_EQ(Text(Comp(), "cvdRatio"), QStringLiteral("Limit"));
    ExpectCurve(Comp().Plot().Shown(), {{{{20, -10}, {-10, -10}, {-40, -40}}}, {-9.8, -10.4}});
    // After three slider moves the counts are still those of one curve: a redraw replaces the
    // points and does not add to them.
    EXPECT_EQ(Comp().Plot().CurvePointCount(), 3);
    EXPECT_EQ(Comp().Plot().MarkerPointCount(), 1);
    EXPECT_EQ(main.UnitControl().GetComp(2).ratio, 15);
}

TEST_F(CompWindow, AThresholdOfMinus20dBMovesTheMainSlidersAndSendsOneFrame) {
    Store(2, CompressorWords{5, 6, 7, 100});
    // The backup button opens channel 2, the same as bmbCompOut1, which is why both main sliders
    // have to follow.
    Open("bmbCompBackupOut1");
    Slider(Comp(), "isThreshold").SetPosition(-40);
    EXPECT_EQ(Text(Comp(), "cvdThreshold"), QStringLiteral(" -20.0dB"));
    EXPECT_EQ(MainSlider("isCompThresholdOut1").Position(), -40);
    EXPECT_EQ(MainSlider("isCompThresholdBackupOut1").Position(), -40);
    EXPECT_EQ(main.ControlAs<ValueBox>(QStringLiteral("cvdCompThresholdOut1"))->Text(), QStringLiteral(" -20.0dB"));
    EXPECT_EQ(main.ControlAs<ValueBox>(QStringLiteral("cvdCompThresholdBackupOut1"))->Text(),
              QStringLiteral(" -20.0dB"));
    EXPECT_EQ(main.UnitControl().GetComp(2), (CompressorWords{5, 6, 7, 40}));
    // Two main sliders have moved, yet one frame is expected: a slider that merely follows must
    // not send again.
    ExpectSent({CompFrame(2, CompressorWords{5, 6, 7, 40})});
}

TEST_F(CompWindow, EachTimeOrRatioMoveChangesOneWordOfTheStoredCompressor) {
    Store(3, CompressorWords{1, 2, 3, 4});
    Open("bmbCompOut2");
    struct Case {
        const char* slider;
        int position;
        const char* readout;
        const char* text;
        CompressorWords words;
    };
    // The words build up from {1, 2, 3, 4}: each row keeps the changes of the rows before it, so
    // their order matters.
    const Case cases[] = {
        {"isAttack", 100, "cvdAttack", "101ms", {1, 100, 3, 4}},
        {"isRelease", 0, "cvdRelease", "  1ms", {1, 100, 0, 4}},
        {"isRatio", 0, "cvdRatio", "1:1.0", {0, 100, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        sent.Clear();
        Slider(Comp(), c.slider).SetPosition(c.position);
        EXPECT_EQ(Text(Comp(), c.readout), QString::fromLatin1(c.text));
        EXPECT_EQ(main.UnitControl().GetComp(3), c.words);
        ExpectSent({CompFrame(3, c.words)});
    }
}

TEST_F(CompWindow, AFullRefreshFillsTheOpenWindowWithoutSending) {
    Open("bmbCompOut2");
    // Stored after opening, so only the refresh can bring these values into the window. Threshold
    // word 0 must arrive as position -80.
    Store(3, CompressorWords{13, 30, 40, 0});
    main.SetNoSend(true);
    main.RefreshAllControls();
    main.SetNoSend(false);
    EXPECT_EQ(Slider(Comp(), "isThreshold").Position(), -80);
    EXPECT_EQ(Text(Comp(), "cvdRatio"), QStringLiteral("1:10.0"));
    EXPECT_FALSE(Comp().Filling());
    EXPECT_TRUE(sent.sent.empty());
}

// The whole editor linked to the simulator: the window's edits reach the
// device's settings, and the device's compressor activity lights the lamp of
// the channel the window edits.
TEST(CompWindowAgainstSimulator, EditsReachTheDeviceAndItsActivityLightsTheLamp) {
    // The order of declaration matters: the simulator link and the windows are built on the device
    // and the main window, so they have to be destroyed before them.
    sim::SimDevice device;
    TfmMain main;
    test::SimulatorOnPort simulator(device, main);
    EditorWindows windows(main);
    ASSERT_TRUE(simulator.Connect());
    device.ClearLog();

    main.ControlAs<TPbBmpButton>(QStringLiteral("bmbCompOut3"))->Click();
    TfmComp& comp = windows.Comp();
    comp.ControlAs<TrackBar>(QStringLiteral("isRatio"))->SetPosition(9);
    comp.ControlAs<TrackBar>(QStringLiteral("isThreshold"))->SetPosition(-20);
    // Outputs count from 0 here, so index 2 is the third output, channel 4 in the model. The
    // threshold lies three two-byte words after the ratio, hence the + 6 below, and position -20
    // arrives as 60.
    const std::size_t ratioAt = sim::BlockOffset::Output[2] + sim::OutputField::Ratio;
    // The edits travel while the event loop runs, so the block is read again until both words have
    // arrived.
    ASSERT_TRUE(test::RunLoopUntil([&] {
        const sim::SimSettingBlock block = device.CurrentBlock();
        return block.Word(ratioAt) == 9 && block.Word(ratioAt + 6) == 60;
    }));

    device.SetCompressorFlags(8);  // the woofer's compressor works
    // Waits for both changes: the lamp has to go out with the flags as well as come on with them.
    EXPECT_TRUE(test::RunLoopUntil([&] { return comp.LedActive(); }));
    device.SetCompressorFlags(0);
    EXPECT_TRUE(test::RunLoopUntil([&] { return !comp.LedActive(); }));
    comp.close();
}

// Pictures of both windows for a person to look at.
TEST_F(CompWindow, Screenshots) {
    const QString folder = QStringLiteral(QV8_SCREENSHOT_DIR);
    Store(3, CompressorWords{9, 49, 499, 60});
    Open("bmbCompOut2");
    Comp().SetLed(true);
    test::RunLoopFor(50ms);
    // Saving returns false when the folder is missing or cannot be written, so a lost picture
    // fails the test.
    EXPECT_TRUE(Comp().grab().save(folder + QStringLiteral("/compressor-window.png")));
    Comp().close();

    windows.Gate().ShowModal();
    Slider(windows.Gate(), "isThreshold").SetPosition(-100);
    test::RunLoopFor(50ms);
    EXPECT_TRUE(windows.Gate().grab().save(folder + QStringLiteral("/gate-window.png")));
}

}  // namespace
}  // namespace qv8
