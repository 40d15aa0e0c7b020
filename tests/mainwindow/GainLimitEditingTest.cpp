// The volume, output, microphone and pre-gain sliders and the limiters,
// against a window whose sends are recorded.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>

#include "EventLoopWait.h"
#include "LevelEditingSupport.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8::test {
namespace {

using Payload = std::vector<std::uint8_t>;

// One volume and all the controls that show it. The three sliders are equals: whichever is moved,
// the others, both read-outs and the number label have to follow.
struct VolumeCase {
    int channel;
    const char* sliders[3];
    const char* readouts[2];
    // A plain label, read through its Caption, while the two read-outs above are read with Text.
    const char* number;
    // Differs by channel: channels 0 and 1 go out as a gain with four payload bytes, channel 5 as
    // a percentage with two. A test that fixed one command would miss the other path.
    std::uint8_t code;
    Payload sent;  // for the value 60
};

const VolumeCase kVolumes[] = {
    {0, {"isMicVol", "isMicVolBackup", "isMicVolExtra"}, {"cvdMicVol", "cvdMicVolBackup"}, "lbMicVolExtraNum",
     Code::Gain, {0, 60, 0, 0}},
    {1, {"isGainInB", "isGainBackupInB", "isGainExtraInB"}, {"cvdGainInB", "cvdGainBackupInB"}, "lbGainExtraNumInB",
     Code::Gain, {1, 60, 0, 0}},
    {5, {"isGainOut4", "isGainBackupOut4", "isGainExtraOut4"}, {"cvdGainOut4", "cvdGainBackupOut4"},
     "lbGainExtraNumOut4", Code::VolPercent, {5, 60}},
};

using Gains = LevelEditingTest;

// Correcting a slider that went too far moves it again and runs its handler again. The test pins
// that this correction, and the copying to the other two sliders, still ends in a single frame
// with the capped value.
TEST_F(Gains, AVolumeMovedAboveItsLimitStopsThereOnEverySliderWithOneFrame) {
    for (const VolumeCase& c : kVolumes) {
        for (const char* moved : c.sliders) {
            SCOPED_TRACE(moved);
            Craft([&](LUnitControl& m) {
                m.SetLimit(c.channel, 60);
                // Puts the volume back to 10 before each pass. Otherwise the sliders would already
                // stand at 60 from the pass before, and the capped value would be no change at
                // all.
                m.SetGain(c.channel, 10, 0);
            });
            RefreshAll();
            FWindow.ClearSent();
            // 80 is above the limit of 60, so the moved slider itself has to come back to 60 as
            // well, not just its copies.
            Bar(moved).SetPosition(80);
            for (const char* slider : c.sliders) EXPECT_EQ(Bar(slider).Position(), 60) << slider;
            for (const char* readout : c.readouts) EXPECT_EQ(Text(readout), QStringLiteral("60")) << readout;
            EXPECT_EQ(Get<TLabel>(c.number).Caption(), QStringLiteral("60"));
            EXPECT_EQ(Model().GetGain(c.channel), 60);
            ASSERT_EQ(FWindow.Sent.size(), 1U);
            EXPECT_EQ(FWindow.Sent[0].command, c.code);
            EXPECT_EQ(FWindow.Sent[0].payload, c.sent);
        }
    }
}

// Relies on the channel's starting limit being at least 37, since the test sets none. The slider
// moved is the third copy, and the checks pick one control from each of the other pages.
TEST_F(Gains, BelowTheLimitEveryCopyShowsTheValue) {
    Bar("isGainExtraInB").SetPosition(37);
    EXPECT_EQ(Bar("isGainInB").Position(), 37);
    EXPECT_EQ(Text("cvdGainBackupInB"), QStringLiteral("37"));
    EXPECT_EQ(Model().GetGain(1), 37);
    EXPECT_EQ(FWindow.Sent.size(), 1U);
}

// Loading can bring in a volume above its limit. The refresh repairs it in the model as well as on
// screen: with a limit of 30, a stored 90 becomes 30, but no frame goes out for it.
TEST_F(Gains, TheRefreshLowersAVolumeAboveItsLimitStoresItAndSendsNothing) {
    Craft([](LUnitControl& m) {
        m.SetLimit(1, 30);
        m.SetGain(1, 90, 0);
    });
    RefreshAll();
    EXPECT_TRUE(FWindow.Sent.empty());
    EXPECT_EQ(Model().GetGain(1), 30);
    EXPECT_EQ(Text("cvdGainInB"), QStringLiteral("30"));
    EXPECT_EQ(Get<TLabel>("lbGainExtraNumInB").Caption(), QStringLiteral("30"));
}

// The stored word is the position plus 90 over the whole range, while the decibels change their
// step at -60: half a decibel for each position above it, a whole one below.
TEST_F(Gains, OutputPositionsReadInHalfDecibelsThenWholeOnesAndStoreTheirWords) {
    const struct {
        int position;
        const char* text;
        // Worked through: 12 gives 12 / 2 = +6.0 dB and word 102; -61 is one whole decibel under
        // -30.0 and word 29; -90 is thirty under it, -60.0 dB and word 0.
        std::uint16_t word;
    } cases[] = {{12, "+6.0dB", 102}, {0, "+0.0dB", 90}, {-1, "-0.5dB", 89},
                 {-60, "-30.0dB", 30}, {-61, "-31.0dB", 29}, {-90, "-60.0dB", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        FWindow.ClearSent();
        // Moved on the volume page and checked on the output page, so the copying is covered
        // together with the formats.
        Bar("isGainBackupOut2").SetPosition(c.position);
        EXPECT_EQ(Bar("isGainOut2").Position(), c.position);
        EXPECT_EQ(Text("cvdGainOut2"), QString::fromLatin1(c.text));
        EXPECT_EQ(Text("cvdGainBackupOut2"), QString::fromLatin1(c.text));
        EXPECT_EQ(Model().GetGain(3), c.word);
        ASSERT_EQ(FWindow.Sent.size(), 1U);
        // The highest word is 102, so one byte holds it and the byte after it stays zero.
        EXPECT_EQ(FWindow.Sent[0].payload, (Payload{3, std::uint8_t(c.word), 0, 0}));
    }
}

// Left and right are stored under channels 7 and 8 but sent under channel 2, with the last payload
// byte telling the side: 0 for left, 1 for right.
TEST_F(Gains, TheMainOutputsSidesStoreTheirOwnWordsFromEitherPage) {
    Bar("isGainROut1").SetPosition(-10);
    EXPECT_EQ(Bar("isGainRBackupOut1").Position(), -10);
    EXPECT_EQ(Model().GetGain(8), 80);
    // The other side keeps its 90, which reads +0.0dB; moving one side must not drag the other
    // along.
    EXPECT_EQ(Model().GetGain(7), 90);
    Bar("isGainLBackupOut1").SetPosition(4);
    EXPECT_EQ(Bar("isGainLOut1").Position(), 4);
    EXPECT_EQ(Text("cvdGainLOut1"), QStringLiteral("+2.0dB"));
    EXPECT_EQ(Model().GetGain(7), 94);
    EXPECT_EQ(Bar("isGainROut1").Position(), -10);
    ASSERT_EQ(FWindow.Sent.size(), 2U);
    // -10 gives 90 - 10 = 80 for the right side. The frame after it has 90 + 4 = 94 for the left.
    EXPECT_EQ(FWindow.Sent[0].payload, (Payload{2, 80, 0, 1}));
    EXPECT_EQ(FWindow.Sent[1].payload, (Payload{2, 94, 0, 0}));
}

// The microphone number in the control's name starts at one and the index in the model and the
// payload at zero, so the third slider uses index 2.
TEST_F(Gains, MicrophoneGainsAndPreGainsShowAndSendTheirPositions) {
    Bar("isGain3InA").SetPosition(55);
    EXPECT_EQ(Text("cvdGain3InA"), QStringLiteral("55"));
    EXPECT_EQ(Model().GetMicGain(2), 55);
    Bar("isBgmGain").SetPosition(5);
    EXPECT_EQ(Text("cvdBgmGain"), QStringLiteral("  5"));
    EXPECT_EQ(Model().GetPreGain(1), 5);
    ASSERT_EQ(FWindow.Sent.size(), 2U);
    EXPECT_EQ(FWindow.Sent[0].command, Code::MicGain);
    EXPECT_EQ(FWindow.Sent[0].payload, (Payload{2, 55}));
    EXPECT_EQ(FWindow.Sent[1].command, Code::PreGain);
    EXPECT_EQ(FWindow.Sent[1].payload, (Payload{1, 5}));

    // While the window fills its controls the pre-gain leaves the model alone.
    FWindow.SetNoSend(true);
    // Sending is switched off around this one change, as it is while controls are being filled.
    // The read-out still has to follow the slider.
    Bar("isDvdGain").SetPosition(20);
    FWindow.SetNoSend(false);
    EXPECT_EQ(Text("cvdDvdGain"), QStringLiteral(" 20"));
    // Still the value from before the move, not the 20 on the slider. Storing it here would let
    // the filling of the controls overwrite the model.
    EXPECT_EQ(Model().GetPreGain(0), 100);
    EXPECT_EQ(FWindow.Sent.size(), 2U);
}

// One limiter with the controls of both its pages. Both pages share the range of 0 to 100 and the
// lower bound given by the channel's current volume.
struct LimitCase {
    int channel;
    const char* upDowns[2];
    const char* readouts[2];
    const char* buttons[4];  // page "-", page "+", volume page "-", volume page "+"
    // The same control as the second read-out in each row: the box on the volume page both shows
    // the limit and takes typed text.
    const char* edit;
};

// Some tests pick a row by its index and then check a fixed channel, for example row 1 with
// channel 1 and row 2 with channel 5. Moving a row means changing those tests too.
const LimitCase kLimits[] = {
    {0, {"udMicLimit", "udMicLimitBackup"}, {"cvdMicLimit", "cvdMicLimitBackup"},
     {"bmbMicLimitSub", "bmbMicLimitAdd", "bmbMicLimitSubBackup", "bmbMicLimitAddBackup"}, "cvdMicLimitBackup"},
    {1, {"udLimitInB", "udLimitBackupInB"}, {"cvdLimitInB", "cvdLimitBackupInB"},
     {"shpLimitSubInB", "shpLimitAddInB", "shpLimitSubBackupInB", "shpLimitAddBackupInB"}, "cvdLimitBackupInB"},
    {5, {"udLimitOut4", "udLimitBackupOut4"}, {"cvdLimitOut4", "cvdLimitBackupOut4"},
     {"shpLimitSubOut4", "shpLimitAddOut4", "shpLimitSubBackupOut4", "shpLimitAddBackupOut4"}, "cvdLimitBackupOut4"},
};

// Helpers shared by the limiter tests: set a known state, act, then compare both pages, the model
// and the last limit frame.
class Limiters : public LevelEditingTest {
protected:
    // The volume should not be above the limit, because the refresh would lower it and the test
    // would run on a different volume. The record is cleared last, so the frames counted later
    // come from the test's own steps.
    void SetChannel(const LimitCase& c, int limit, int volume) {
        Craft([&](LUnitControl& m) {
            m.SetLimit(c.channel, static_cast<std::uint8_t>(limit));
            m.SetGain(c.channel, static_cast<std::uint16_t>(volume), 0);
        });
        RefreshAll();
        FWindow.ClearSent();
    }
    void ExpectLimit(const LimitCase& c, int value) {
        for (const char* name : c.upDowns) EXPECT_EQ(Get<TUpDown>(name).Position(), value) << name;
        // Read-outs are padded to three characters, so 49 is expected as a space and 49, and 100
        // fills the width.
        for (const char* name : c.readouts) EXPECT_EQ(Text(name), QStringLiteral("%1").arg(value, 3)) << name;
        EXPECT_EQ(Model().GetLimit(c.channel), value);
    }
    Payload LastLimitSent() const {
        const auto frames = FWindow.SentWith(Code::Limit);
        // With no limit frame recorded, this gives an empty payload, so the comparison fails with
        // a readable message instead of reading from an empty list.
        return frames.empty() ? Payload{} : frames.back().payload;
    }
    void Type(const LimitCase& c, const QString& text) {
        Get<ValueBox>(c.edit).Edit().setText(text);
        // Return goes directly to the line edit, so the box needs neither the focus nor a shown
        // window, and no exit handler gets mixed in.
        Key(Get<ValueBox>(c.edit).Edit(), QEvent::KeyPress, Qt::Key_Return);
    }
};

// A step that the range or the volume blocks still sends the unchanged limit, so the count of
// frames cannot be used to tell whether a step moved anything.
TEST_F(Limiters, StepsStayWithinTheRangeAndNotBelowTheVolumeAndAreSentEvenWhenUnchanged) {
    for (const LimitCase& c : kLimits) {
        SCOPED_TRACE(c.channel);
        const auto ch = static_cast<std::uint8_t>(c.channel);
        for (const char* name : c.buttons) {
            SetChannel(c, 50, 20);
            Get<TPbBmpButton>(name).Click();
            // The direction is read from the button's name, since each row lists subtract and add
            // buttons in turn: from 50, an add button gives 51 and a subtract button 49.
            ExpectLimit(c, QByteArray(name).contains("Add") ? 51 : 49);
        }
        SetChannel(c, 100, 20);
        Get<TPbBmpButton>(c.buttons[3]).Click();
        ExpectLimit(c, 100);
        EXPECT_EQ(LastLimitSent(), (Payload{ch, 100}));
        // Limit and volume are both 20, so a step down is blocked by the volume although the range
        // itself goes lower.
        SetChannel(c, 20, 20);
        Get<TPbBmpButton>(c.buttons[2]).Click();
        ExpectLimit(c, 20);
        EXPECT_EQ(LastLimitSent(), (Payload{ch, 20}));
        // Counts just the blocked step down, because SetChannel cleared the record before it.
        EXPECT_EQ(FWindow.SentWith(Code::Limit).size(), 1U);
    }
}

// Typed numbers are brought into the range between the volume and 100 instead of being refused.
// With a volume of 40, 10 becomes 40 and 150 becomes 100.
TEST_F(Limiters, ATypedLimitIsCappedAtTheTopAndRaisedToTheVolume) {
    for (const LimitCase& c : kLimits) {
        SCOPED_TRACE(c.channel);
        const auto ch = static_cast<std::uint8_t>(c.channel);
        SetChannel(c, 70, 40);
        Type(c, QStringLiteral("10"));
        ExpectLimit(c, 40);
        // The box shows the corrected number afterwards, not the text that was typed.
        EXPECT_EQ(Text(c.edit), QStringLiteral(" 40"));
        EXPECT_EQ(LastLimitSent(), (Payload{ch, 40}));
        Type(c, QStringLiteral("150"));
        ExpectLimit(c, 100);
        // A minus sign with a leading space is still a number: it reads as -5 and is raised to the
        // volume. The next entry does the same for a plus sign and a trailing space.
        Type(c, QStringLiteral(" -5"));
        ExpectLimit(c, 40);
        Type(c, QStringLiteral("+64 "));
        ExpectLimit(c, 64);
        EXPECT_EQ(FWindow.SentWith(Code::Limit).size(), 4U);
        // Leaving the box applies what it shows once more.
        FWindow.cvdLimitBackupInBExit(&Get<ValueBox>(c.edit));
        // The value has not changed since the last Enter, yet a fifth frame goes out. The same
        // exit handler is used for all three rows and finds the channel from the box passed to it.
        EXPECT_EQ(FWindow.SentWith(Code::Limit).size(), 5U);
        EXPECT_EQ(LastLimitSent(), (Payload{ch, 64}));
        ExpectLimit(c, 64);
    }
}

// Three kinds of input are kept apart: nothing typed brings back the stored limit silently, a
// number is applied, and other text gives a message and changes neither the limit nor the
// up-downs.
TEST_F(Limiters, AnEmptyBoxShowsTheStoredLimitAndTextThatIsNoNumberIsRefusedByName) {
    const LimitCase& c = kLimits[1];
    SetChannel(c, 70, 40);
    Type(c, QString());
    EXPECT_EQ(Text(c.edit), QStringLiteral(" 70"));
    Type(c, QStringLiteral("12a"));
    ASSERT_EQ(FMessages.Messages.size(), 1U);
    EXPECT_TRUE(FMessages.Messages[0].contains(QStringLiteral("'12a'"))) << FMessages.Messages[0].toStdString();
    // The refused text stays in the box. The model and both up-downs keep 70, so the box and the
    // stored limit differ until the next valid entry.
    EXPECT_EQ(Text(c.edit), QStringLiteral("12a"));
    for (const char* name : c.upDowns) EXPECT_EQ(Get<TUpDown>(name).Position(), 70);
    EXPECT_EQ(Model().GetLimit(1), 70);
    // One entry for each way to fail: too large for a 32-bit integer, a space between digits, a
    // sign without digits, and hexadecimal notation.
    for (const char* refused : {"99999999999", "1 2", "-", "0x10"}) {
        Type(c, QString::fromLatin1(refused));
        EXPECT_EQ(Model().GetLimit(1), 70) << refused;
    }
    // One message for 12a and one for each of the four entries in the loop; the empty box gave
    // none.
    EXPECT_EQ(FMessages.Messages.size(), 5U);
    EXPECT_TRUE(FWindow.Sent.empty());
}

// The step takes the focus from the box, whose exit handler applies the
// typed text before the step reads the value.
TEST_F(Limiters, AStepAppliesTypedTextFirst) {
    FWindow.show();
    FWindow.activateWindow();
    // The box must really hold the focus for the click to take it away, and that needs an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow));
    const LimitCase& c = kLimits[2];
    SetChannel(c, 50, 10);
    auto& edit = Get<ValueBox>(c.edit);
    edit.SetFocus();
    edit.Edit().setText(QStringLiteral("70"));
    Get<TPbBmpButton>(c.buttons[3]).Click();
    // 70 from the typed text plus one step. Had the step read the stored limit first, the result
    // would have been based on 50.
    ExpectLimit(c, 71);
    const auto frames = FWindow.SentWith(Code::Limit);
    ASSERT_EQ(frames.size(), 2U);
    // The order of the two frames matters as well: the typed value goes out before the stepped
    // one.
    EXPECT_EQ(frames[0].payload, (Payload{5, 70}));
    EXPECT_EQ(frames[1].payload, (Payload{5, 71}));
}

// Typed as the user types, through the window: Enter applies the value, and
// leaving the box, by Tab or by a click on another box, applies it again.
TEST_F(Limiters, ATypedLimitGoesOutOnEnterAndAgainWhenTheBoxIsLeft) {
    FWindow.show();
    FWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow));
    // Keys and clicks are sent to the native window, so they travel the same way as a user's
    // input. The handle exists once the window has been shown.
    QWindow* keyboard = FWindow.windowHandle();
    const auto clickOn = [&](QLineEdit& box) {
        // The click is given in the coordinates of the main window, so the centre of the box has
        // to be mapped up through its parents.
        QTest::mouseClick(keyboard, Qt::LeftButton, Qt::NoModifier, box.mapTo(&FWindow, box.rect().center()));
    };
    enum class Leave { Tab, ClickElsewhere };
    for (const LimitCase& c : kLimits) {
        for (const Leave leave : {Leave::Tab, Leave::ClickElsewhere}) {
            SCOPED_TRACE(std::to_string(c.channel) + (leave == Leave::Tab ? " left by Tab" : " left by a click"));
            const auto ch = static_cast<std::uint8_t>(c.channel);
            QLineEdit& box = Get<ValueBox>(c.edit).Edit();
            clickOn(box);
            ASSERT_TRUE(RunLoopUntil([&] { return box.hasFocus(); }));
            SetChannel(c, 50, 10);  // after the box left before has applied its value
            // Selects the old text, so the two digits replace it. Without this they would be added
            // to the 50 already in the box.
            QTest::keyClick(keyboard, Qt::Key_A, Qt::ControlModifier);
            for (const char digit : {'6', '4'}) QTest::keyClick(keyboard, digit);
            QTest::keyClick(keyboard, Qt::Key_Return);
            ASSERT_EQ(FWindow.SentWith(Code::Limit).size(), 1U) << "Enter applies the value";
            EXPECT_EQ(LastLimitSent(), (Payload{ch, 64}));

            // A click needs another box to land in: the first row goes to the second row's box,
            // the others to the first row's.
            if (leave == Leave::Tab) QTest::keyClick(keyboard, Qt::Key_Tab);
            else clickOn(Get<ValueBox>(c.edit == kLimits[0].edit ? kLimits[1].edit : kLimits[0].edit).Edit());
            ASSERT_TRUE(RunLoopUntil([&] { return !box.hasFocus(); }));
            // Waits for the second frame instead of reading the count once, because the click and
            // the focus change may need some turns of the event loop.
            EXPECT_TRUE(RunLoopUntil([&] { return FWindow.SentWith(Code::Limit).size() == 2U; }))
                << FWindow.SentWith(Code::Limit).size() << " limit frames";
            EXPECT_EQ(LastLimitSent(), (Payload{ch, 64}));
            ExpectLimit(c, 64);
        }
    }
}

// A press starts the window's timer, each tick is one step, and a release on the button adds the
// step of an ordinary click. A release beside the button stops the timer without that step.
TEST_F(Limiters, HoldingAStepButtonRepeatsOnTheChannelsPageButtonUntilReleased) {
    FWindow.show();  // a button takes a press only in a window on screen
    QApplication::processEvents();
    const LimitCase& c = kLimits[2];
    SetChannel(c, 50, 10);
    auto& add = Get<TPbBmpButton>(c.buttons[3]);
    auto& up = Get<TTimer>("tmLimitUp");
    EXPECT_EQ(up.Interval(), 200);
    MousePress(add);
    EXPECT_TRUE(up.Enabled());
    // The tick is called by hand, so the number of steps is known exactly: two ticks take 50 to
    // 52, and the release makes it 53.
    FWindow.tmLimitUpTimer();
    FWindow.tmLimitUpTimer();
    ExpectLimit(c, 52);
    MouseRelease(add);
    EXPECT_FALSE(up.Enabled());
    ExpectLimit(c, 53);  // the release completes the click

    auto& sub = Get<TPbBmpButton>(kLimits[0].buttons[2]);
    SetChannel(kLimits[0], 50, 10);
    MousePress(sub);
    EXPECT_TRUE(Get<TTimer>("tmLimitDown").Enabled());
    FWindow.tmLimitDownTimer();
    ExpectLimit(kLimits[0], 49);
    // A point left of and above the button's corner, so the release does not count as a click and
    // the limit stays at the 49 of the single tick.
    SendMouse(sub, QEvent::MouseButtonRelease, {-5, -5});
    EXPECT_FALSE(Get<TTimer>("tmLimitDown").Enabled());
    ExpectLimit(kLimits[0], 49);  // a release off the button gives no step

    // The window's timer drives the steps while the button is held.
    SetChannel(kLimits[1], 50, 10);
    auto& music = Get<TPbBmpButton>(kLimits[1].buttons[3]);
    MousePress(music);
    // At least 52 and not exactly 52: on a slow machine more than one tick may pass before the
    // condition is looked at again.
    EXPECT_TRUE(RunLoopUntil([&] { return Model().GetLimit(1) >= 52; }));
    SendMouse(music, QEvent::MouseButtonRelease, {-5, -5});
    const int held = Model().GetLimit(1);
    // More than two intervals of 200 ms, so a timer still running would have made a visible step
    // by then.
    RunLoopFor(std::chrono::milliseconds(450));
    EXPECT_EQ(Model().GetLimit(1), held) << "no step after the release";
}

// Does not use the fixture because the window has to be destroyed inside the test, while the limit
// box still has the focus and holds text not yet applied.
TEST(LimiterTeardown, DestroyingTheWindowWithTheFocusInALimitBoxRunsItsExitWhileTheWindowStands) {
    auto window = std::make_unique<RecordingMain>();
    window->show();
    QApplication::processEvents();
    window->activateWindow();
    QApplication::processEvents();
    auto* edit = window->ControlAs<ValueBox>(QStringLiteral("cvdLimitBackupInB"));
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    edit->Edit().setText(QStringLiteral("80"));
    // Without the focus the box would have nothing to lose during the teardown, and the test would
    // pass without reaching the exit handler.
    ASSERT_TRUE(edit->Edit().hasFocus());
    window.reset();  // the box loses the focus as the window goes
    // Getting here is the result: the exit handler reads and changes the window's controls, so
    // running it on a half-destroyed window would crash.
    SUCCEED();
}

// The repeat used to run on when its button never got the release.
TEST_F(Limiters, TheRepeatStopsWhenTheButtonLosesTheMouseOrTheWindowGoesInactive) {
    const LimitCase& c = kLimits[1];
    auto& add = Get<TPbBmpButton>(c.buttons[3]);
    auto& up = Get<TTimer>("tmLimitUp");

    MousePress(add);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&FWindow, &deactivate);
    EXPECT_FALSE(up.Enabled());

    MousePress(add);
    // Ten pixels past the right edge. Dragging off the button ends the repeat even though the
    // mouse button is still down.
    SendMouse(add, QEvent::MouseMove, {add.width() + 10, 2});
    EXPECT_FALSE(up.Enabled());

    MousePress(add);
    QEvent ungrab(QEvent::UngrabMouse);
    // Qt sends this event when a widget loses the mouse grab; sending it directly tests that path
    // without another widget taking the mouse.
    QApplication::sendEvent(&add, &ungrab);
    EXPECT_FALSE(up.Enabled());

    MousePress(add);
    SendMouse(add, QEvent::MouseMove, {2, 2});
    EXPECT_TRUE(up.Enabled()) << "moving on the button goes on";
    MouseRelease(add);
    EXPECT_FALSE(up.Enabled());
}

// How every press of the window ends without its release: a modal window
// opens over it (the release goes to that window), the window goes
// inactive, or the link is lost.
struct PressEnd {
    // Used as the trace text, so a failure names the cause together with the kind of press.
    const char* cause;
    // Called several times for each row, once after each kind of press, so it has to work again on
    // a window whose presses it has already ended.
    std::function<void(RecordingMain&)> end;
};

// The modal window is shown without running its own loop, so the test goes on while it is open.
// Its modality is set before it is shown, and a turn of the event loop lets the main window learn
// that it is blocked.
const PressEnd kPressEnds[] = {
    {"a modal window",
     [](RecordingMain& window) {
         QDialog modal(&window);
         modal.setWindowModality(Qt::ApplicationModal);
         modal.show();
         QApplication::processEvents();
         modal.hide();
     }},
    {"the window deactivated",
     [](RecordingMain& window) {
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(&window, &deactivate);
     }},
    {"the link lost", [](RecordingMain& window) { window.Disconnect(); }},
};

// Shows a page as a click on its button does.
void ShowPage(RecordingMain& window, const char* button) {
    auto& pageButton = *window.ControlAs<TPbBmpButton>(QString::fromLatin1(button));
    pageButton.SetDown(true);
    // One handler serves the page buttons and tells them apart by the sender. The button is set
    // down first, since that is the state a real click leaves for the handler.
    window.bmbMenuInAClick(&pageButton);
}

// Finds the first control of a type on the current page. A control counts as visible just when its
// parents are too, so the window and the right page must be shown first; otherwise the result is
// null, which the callers check.
template <typename Control>
Control* FirstShown(QWidget& window) {
    for (auto* control : window.findChildren<Control*>())
        if (control->isVisible()) return control;
    return nullptr;
}

// A press paging a slider's track, a thumb being dragged, a held step
// button, pressed push and lamp buttons and a key held on a slider that
// sends on release: each lets go
// when its window's presses end, and nothing moves afterwards.
TEST_F(Limiters, EveryPressEndsOnAModalWindowADeactivationAndALostLink) {
    FWindow.show();
    QApplication::processEvents();
    for (const PressEnd& row : kPressEnds) {
        SCOPED_TRACE(row.cause);
        TrackBar& bar = Bar("isGainBackupOut4");
        // Sixty pixels under the thumb's centre lies on the track, so the press pages towards that
        // point and starts the repeat timer instead of taking hold of the thumb.
        const QPoint below = ThumbCentre(bar) + QPoint(0, 60);
        SendMouse(bar, QEvent::MouseButtonPress, below);
        ASSERT_NE(bar.RepeatTimer(), nullptr);
        ASSERT_TRUE(bar.RepeatTimer()->isActive());
        row.end(FWindow);
        EXPECT_FALSE(bar.RepeatTimer()->isActive()) << "paging";
        const int paged = bar.Position();
        // Calls the tick by hand after the timer was stopped, which covers a tick already on its
        // way: it must not page any further.
        bar.RepeatTimerTick();
        EXPECT_EQ(bar.Position(), paged) << "paging";

        PressThumb(bar);
        row.end(FWindow);
        // The mouse moves on although the press has been ended. A slider still dragging would
        // follow the forty pixels and leave the position reached by paging.
        SendMouse(bar, QEvent::MouseMove, ThumbCentre(bar) - QPoint(0, 40));
        EXPECT_EQ(bar.Position(), paged) << "dragging";

        const LimitCase& c = kLimits[1];
        auto& add = Get<TPbBmpButton>(c.buttons[3]);
        MousePress(add);
        ASSERT_TRUE(Get<TTimer>("tmLimitUp").Enabled());
        row.end(FWindow);
        EXPECT_FALSE(Get<TTimer>("tmLimitUp").Enabled()) << "step button";
        EXPECT_EQ(add.State(), TButtonState::bsUp) << "the step button comes up";

        ShowPage(FWindow, "bmbMenuInA");
        // Push and lamp buttons are looked up by type on the page just opened, so the test depends
        // on there being at least one of each on it.
        auto* demo = FirstShown<TPxDemoButton>(FWindow);
        ASSERT_NE(demo, nullptr);
        MousePress(*demo);
        ASSERT_TRUE(demo->Down());
        row.end(FWindow);
        EXPECT_FALSE(demo->Down()) << "push button";

        auto* lamp = FirstShown<TPxPowerButton>(FWindow);
        ASSERT_NE(lamp, nullptr);
        // The state before the press, which may be on or off; the later release must leave it as
        // it was.
        const bool active = lamp->Active();
        MousePress(*lamp);
        ASSERT_TRUE(lamp->Pressed());
        row.end(FWindow);
        EXPECT_FALSE(lamp->Pressed()) << "lamp button";
        MouseRelease(*lamp);
        EXPECT_EQ(lamp->Active(), active) << "a release after the end toggles nothing";
        // The next cause begins with the volume slider again, so the page is switched back before
        // the loop comes round.
        ShowPage(FWindow, "bmbMenuGain");

        TrackBar& delay = Bar("isEchoDelay");
        // The echo delay sends when its key comes up, so a key press leaves a hold behind that
        // each of the causes has to end without a key release.
        Key(delay, QEvent::KeyPress, Qt::Key_Up);
        ASSERT_TRUE(FWindow.SliderHolds().KeyHeld());
        row.end(FWindow);
        EXPECT_FALSE(FWindow.SliderHolds().Holding()) << "held key";
        // The presses and the paging have changed values along the way, so the controls are
        // brought back in line with the model before the next cause.
        RefreshAll();
    }
}

}  // namespace
}  // namespace qv8::test
