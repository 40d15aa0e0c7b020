// The gate window: its read-outs, its curve and the gate words it sends.
#include <QAction>

#include "DynamicsTestSupport.h"
#include "dialogs/TfmGate.h"
#include "protocol/Commands.h"

namespace qv8 {
namespace {

// Positions, words and read-outs differ by fixed steps. A threshold position counts half decibels
// and its word adds 180: -41 reads -20.5 dB and is sent as 139. A time word equals its slider
// position, and the read-out is one more: 19 is sent for 20 ms.
class GateWindow : public test::DynamicsWindowTest {
protected:
    TfmGate& Gate() { return windows.Gate(); }
    // The arguments follow the order of the words in the command, hold first and threshold last,
    // not the order of the window's controls.
    static CM_MCS_GATE GateFrame(std::uint16_t hold, std::uint16_t attack, std::uint16_t release,
                                 std::uint16_t threshold) {
        return CM_MCS_GATE(0, 0, hold, attack, release, threshold);
    }
};

TEST_F(GateWindow, OpeningFromTheMenuShowsTheStartDrawingAndSendsNothing) {
    main.ControlAs<QAction>(QStringLiteral("MicGate"))->trigger();
    ASSERT_TRUE(Gate().isVisible());
    EXPECT_EQ(Gate().windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(Gate().Channel(), 0);
    EXPECT_EQ(Gate().size(), QSize(TfmGate::kClientWidth, TfmGate::kClientHeight));
    EXPECT_EQ(Gate().windowTitle(), Key("SID_GATE_TITLE"));
    EXPECT_EQ(Caption(Gate(), "lbThreshold"), Key("SID_COMP_THRESHOLD"));
    EXPECT_EQ(Caption(Gate(), "lbAttack"), Key("SID_COMP_ATTACK"));
    EXPECT_EQ(Caption(Gate(), "lbRelease"), Key("SID_COMP_RELEASE"));
    EXPECT_EQ(Caption(Gate(), "lbRatio"), Key("SID_GATE_HOLD")) << "the fourth group edits the hold time";
    // The start texts carry no padding. Once a slider has moved, the number is padded on the left,
    // so the same threshold later reads " -90.0dB".
    EXPECT_EQ(Text(Gate(), "cvdThreshold"), QStringLiteral("-90.0dB"));
    EXPECT_EQ(Text(Gate(), "cvdRatio"), QStringLiteral("20ms"));
    ExpectCurve(Gate().Plot().Shown(), GateTransferCurve(-90));
    Gate().close();
    EXPECT_FALSE(Gate().isVisible());
    EXPECT_TRUE(sent.sent.empty());
}

TEST_F(GateWindow, TheThresholdEndsReadSendAndDrawTheirValues) {
    Slider(Gate(), "isThreshold").SetPosition(0);
    EXPECT_EQ(Text(Gate(), "cvdThreshold"), QStringLiteral("  +0.0dB"));
    // The three time words keep their start values 19, 49 and 499, since a move of one slider
    // sends the whole command.
    ExpectSent({GateFrame(19, 49, 499, 180)});
    ExpectCurve(Gate().Plot().Shown(), {{{{20, 20}, {0, 0}, {0, -100}}}, {0.2, -0.4}});
    EXPECT_EQ(Gate().Plot().CurvePointCount(), 3);
    EXPECT_EQ(Gate().Plot().MarkerPointCount(), 1);

    sent.Clear();
    Slider(Gate(), "isThreshold").SetPosition(-180);
    EXPECT_EQ(Text(Gate(), "cvdThreshold"), QStringLiteral(" -90.0dB"));
    ExpectSent({GateFrame(19, 49, 499, 0)});
    // The curve bends at the threshold and then drops straight to -100. The marker sits 0.2 to the
    // right of the bend and 0.4 below it: -90 gives -89.8 and -90.4.
    ExpectCurve(Gate().Plot().Shown(), {{{{20, 20}, {-90, -90}, {-90, -100}}}, {-89.8, -90.4}});
    EXPECT_EQ(Gate().Plot().CurvePointCount(), 3);
}

TEST_F(GateWindow, EachTimeSliderSendsAllFourWords) {
    // Sets the threshold word that the frames below share: -41 + 180 = 139.
    Slider(Gate(), "isThreshold").SetPosition(-41);
    sent.Clear();
    struct Case {
        const char* slider;
        int position;
        const char* readout;
        const char* text;
        CM_MCS_GATE frame;
    };
    // The rows build on one another and must keep their order. Attack 0 from the first row and
    // release 998 from the second reappear in the later frames.
    const Case cases[] = {
        {"isAttack", 0, "cvdAttack", "  1ms", GateFrame(19, 0, 499, 139)},
        {"isRelease", 998, "cvdRelease", "999ms", GateFrame(19, 0, 998, 139)},
        {"isRatio", 199, "cvdRatio", "200ms", GateFrame(199, 0, 998, 139)},
        {"isRatio", 8, "cvdRatio", "  9ms", GateFrame(8, 0, 998, 139)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        sent.Clear();
        Slider(Gate(), c.slider).SetPosition(c.position);
        EXPECT_EQ(Text(Gate(), c.readout), QString::fromLatin1(c.text));
        ExpectSent({c.frame});
    }
    // Only the threshold redraws the curve.
    ExpectCurve(Gate().Plot().Shown(), GateTransferCurve(-20.5));
}

TEST_F(GateWindow, ValuesSetInTheWindowStayForTheNextShowing) {
    Gate().ShowModal();
    // Position 99 is expected back as "100ms" after the window has been closed and opened again by
    // the menu.
    Slider(Gate(), "isRelease").SetPosition(99);
    Gate().close();
    // Drops the frame sent by the slider move, so that the last check speaks for the reopening
    // alone.
    sent.Clear();
    main.ControlAs<QAction>(QStringLiteral("MicGate"))->trigger();
    EXPECT_EQ(Text(Gate(), "cvdRelease"), QStringLiteral("100ms"));
    EXPECT_EQ(Slider(Gate(), "isRelease").Position(), 99);
    EXPECT_TRUE(sent.sent.empty());
}

}  // namespace
}  // namespace qv8
