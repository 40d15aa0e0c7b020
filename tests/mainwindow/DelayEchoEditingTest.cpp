// The output delays, the echo and the reverb: read-outs, twins, what is sent
// and when, against a window whose sends are recorded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFocusEvent>

#include <string>

#include "LevelEditingSupport.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/SliderHold.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8::test {
namespace {

using Payload = std::vector<std::uint8_t>;

// One row per slider rather than per delay: each delay has a slider on its own page and one on the
// volume page, so it fills two rows with slider and twin swapped and the same selector. That way
// the mirroring is tried from both ends.
struct DelayCase {
    const char* slider;
    const char* twin;
    // Goes into the read-out names between the prefix and the word Delay or Meter, so it has to be
    // an empty string, not null, where there is no side: L with Out1 gives cvdLDelayOut1, an empty
    // side with Out2 gives cvdDelayOut2.
    const char* side;  // "L", "R" or none
    const char* page;  // the slider's own page part
    const char* twinPage;
    // First payload byte of the delay command and also the index for the model's SetDelay and
    // GetDelay, so one number checks both the frame and the stored value.
    std::uint8_t selector;
};

// Every delay slider, on its output page and on the volume page.
const DelayCase kDelays[] = {
    {"isLDelayOut1", "isLDelayBackupOut1", "L", "Out1", "BackupOut1", 7},
    {"isRDelayOut1", "isRDelayBackupOut1", "R", "Out1", "BackupOut1", 8},
    {"isLDelayBackupOut1", "isLDelayOut1", "L", "BackupOut1", "Out1", 7},
    {"isRDelayBackupOut1", "isRDelayOut1", "R", "BackupOut1", "Out1", 8},
    {"isDelayOut2", "isDelayBackupOut2", "", "Out2", "BackupOut2", 3},
    {"isDelayOut3", "isDelayBackupOut3", "", "Out3", "BackupOut3", 4},
    {"isDelayBackupOut2", "isDelayOut2", "", "BackupOut2", "Out2", 3},
    {"isDelayBackupOut3", "isDelayOut3", "", "BackupOut3", "Out3", 4},
};

using Delays = LevelEditingTest;

// Covers the whole path of one drag: the press starts a hold, each step updates both pages, and
// the release ends the hold and turns the last position into a single frame.
TEST_F(Delays, AMouseDragSendsOnlyTheFinalValueAtTheReleaseAndBothPagesFollowEveryStep) {
    TrackBar& bar = Bar("isLDelayOut1");
    PressThumb(bar);
    // Only 240 may reach the wire. The steps before it are there to show that the twin follows at
    // once and that no intermediate value is queued for later.
    for (int position : {48, 120, 240}) {
        bar.SetPosition(position);
        EXPECT_EQ(Bar("isLDelayBackupOut1").Position(), position);
    }
    EXPECT_TRUE(FWindow.SliderHolds().MouseHeld());
    EXPECT_TRUE(FWindow.SentWith(Code::Delay).empty()) << "nothing while the button is held";
    // The read-outs follow from 48 steps to the millisecond and 344 metres to the second: 240 / 48
    // = 5.00 ms, and 0.005 s * 344 = 1.72 m. Both pages have to agree while the button is still
    // down.
    for (const char* name : {"cvdLDelayOut1", "cvdLDelayBackupOut1"}) EXPECT_EQ(Text(name), QStringLiteral("5.00ms"));
    for (const char* name : {"cvdLMeterOut1", "cvdLMeterBackupOut1"}) EXPECT_EQ(Text(name), QStringLiteral("1.72M"));

    MouseRelease(bar);
    EXPECT_FALSE(FWindow.SliderHolds().Holding());
    ASSERT_EQ(FWindow.Sent.size(), 1U);
    EXPECT_EQ(FWindow.Sent[0].command, Code::Delay);
    // The position follows the selector as two bytes, low byte first: 240 is 0x00F0, so F0 comes
    // before 00.
    EXPECT_EQ(FWindow.Sent[0].payload, (Payload{7, 0xF0, 0x00}));
    EXPECT_EQ(FWindow.Sent[0].noMerge, kMayMerge);
    // The same three payload bytes inside the complete frame. The last byte is the exclusive or of
    // the eleven before it, which comes to 0xCA here, so a change to one of those bytes needs a
    // new last byte too.
    EXPECT_EQ(FWindow.Framed[0], (Bytes{0x10, 0x02, 0x00, 0x00, 0x04, 0x38, 0x07, 0xF0, 0x00, 0x10, 0x03, 0xCA}))
        << "receiver 0: not connected";
    EXPECT_EQ(Model().GetDelay(7), 240);
}

// A held key must count as one edit. The repeated release events Qt makes have to be told from the
// real one by their auto-repeat flag, or each of them would end the hold and send a frame.
TEST_F(Delays, EveryDelaySliderSendsItsSelectorOnceWhenItsKeyComesUpAndMirrorsItsTwin) {
    for (const DelayCase& c : kDelays) {
        SCOPED_TRACE(c.slider);
        // Two rows share each selector, so without this reset the second of them would start at
        // the 4 left by the first and end at 8. The refresh then brings the sliders to the model's
        // zero before the record is cleared.
        Craft([&](LUnitControl& m) { m.SetDelay(c.selector, 0); });
        RefreshAll();
        FWindow.ClearSent();
        TrackBar& bar = Bar(c.slider);
        const int start = 0;
        Key(bar, QEvent::KeyPress, Qt::Key_Up);
        for (int i = 0; i < 3; ++i) {
            // Qt reports a held key as repeated release and press pairs.
            Key(bar, QEvent::KeyRelease, Qt::Key_Up, true);
            Key(bar, QEvent::KeyPress, Qt::Key_Up, true);
        }
        EXPECT_TRUE(FWindow.SentWith(Code::Delay).empty());
        Key(bar, QEvent::KeyRelease, Qt::Key_Up);
        // One step from the first press and one from each of the three repeated presses.
        const int end = start + 4;
        EXPECT_EQ(Bar(c.twin).Position(), end);
        EXPECT_EQ(FWindow.Sent.size(), 1U);
        // The size check before this does not stop the test, so at() is used: with no frame
        // recorded it throws instead of reading past the end.
        EXPECT_EQ(FWindow.SentWith(Code::Delay).at(0).payload, (Payload{c.selector, std::uint8_t(end), 0}));
        EXPECT_EQ(Model().GetDelay(c.selector), end);
        for (const char* page : {c.page, c.twinPage}) {
            // Four steps are 4 / 48 = 0.083 ms and 0.0287 m, which also pins the rounding to two
            // decimals.
            EXPECT_EQ(Text((std::string("cvd") + c.side + "Delay" + page).c_str()), QStringLiteral("0.08ms"));
            EXPECT_EQ(Text((std::string("cvd") + c.side + "Meter" + page).c_str()), QStringLiteral("0.03M"));
        }
    }
}

// With no press or key before it, a position change has no hold to wait for and goes out directly.
// The slider used is the one on the volume page, so the twin is the output page's own.
TEST_F(Delays, AChangeWithNothingHeldSendsOnceAndTheLongestDelayReadsOneHundredMilliseconds) {
    Bar("isDelayBackupOut3").SetPosition(4800);
    ASSERT_EQ(FWindow.Sent.size(), 1U) << "the twin's handler shows the value without a second frame";
    // 4800 is 0x12C0, sent as C0 then 12. This is a case where the high byte is not zero, so
    // swapped or dropped bytes show up here.
    EXPECT_EQ(FWindow.Sent[0].payload, (Payload{4, 0xC0, 0x12}));
    for (const char* name : {"cvdDelayOut3", "cvdDelayBackupOut3"}) EXPECT_EQ(Text(name), QStringLiteral("100.00ms"));
    for (const char* name : {"cvdMeterOut3", "cvdMeterBackupOut3"}) EXPECT_EQ(Text(name), QStringLiteral("34.40M"));
    EXPECT_EQ(Bar("isDelayOut2").Position(), 0) << "the centre is left alone";
}

// A key held on a delay and released after the focus moved elsewhere, or a
// button held while the window went inactive, used to leave the edit shown
// but never sent.
TEST_F(Delays, LosingTheFocusOrTheWindowGoingInactiveCountsAsLettingGo) {
    TrackBar& centre = Bar("isDelayOut2");
    Key(centre, QEvent::KeyPress, Qt::Key_PageUp);
    // One page step moves the slider by 240, which still fits the low byte of the payload checked
    // below.
    EXPECT_EQ(centre.Position(), 240);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    // Sent straight to the slider, so the test needs no shown or active window to make it lose the
    // focus.
    QApplication::sendEvent(&centre, &focusOut);
    EXPECT_FALSE(FWindow.SliderHolds().Holding());
    ASSERT_EQ(FWindow.SentWith(Code::Delay).size(), 1U);
    EXPECT_EQ(FWindow.SentWith(Code::Delay)[0].payload, (Payload{3, 240, 0}));
    // The key then comes up elsewhere; sliders send again at once.
    Bar("isEchoDelay").SetPosition(12);
    // A hold left standing would keep this back as well, since the echo delay also waits for the
    // release of a held key. One frame at once therefore proves that the hold is over for the
    // other sliders too.
    EXPECT_EQ(FWindow.SentWith(Code::Echo).size(), 1U);

    FWindow.ClearSent();
    TrackBar& right = Bar("isRDelayBackupOut1");
    PressThumb(right);
    right.SetPosition(96);
    EXPECT_TRUE(FWindow.Sent.empty());
    QEvent deactivate(QEvent::WindowDeactivate);
    // The event goes to the window and not to the slider: the window itself has to end a hold that
    // one of its sliders started.
    QApplication::sendEvent(&FWindow, &deactivate);
    ASSERT_EQ(FWindow.Sent.size(), 1U);
    EXPECT_EQ(FWindow.Sent[0].payload, (Payload{8, 96, 0}));
    MouseRelease(right);
    EXPECT_EQ(FWindow.Sent.size(), 1U) << "a release already let go of sends nothing more";
}

// There is one hold for the window, not one per slider. Starting a new one has to finish the old
// one first, or the value edited with the key would be lost when the mouse takes over.
TEST_F(Delays, APressOnAnotherDelayLetsGoOfTheHeldOneFirst) {
    TrackBar& left = Bar("isLDelayOut1");
    Key(left, QEvent::KeyPress, Qt::Key_Up);
    PressThumb(Bar("isDelayOut3"));
    // The single frame belongs to the slider left behind, with the one step its key made. The
    // newly pressed slider has not moved and contributes nothing yet.
    ASSERT_EQ(FWindow.SentWith(Code::Delay).size(), 1U);
    EXPECT_EQ(FWindow.SentWith(Code::Delay)[0].payload, (Payload{7, 1, 0}));
    EXPECT_TRUE(FWindow.SliderHolds().MouseHeld());
    EXPECT_FALSE(FWindow.SliderHolds().KeyHeld());
}

// Filling the controls moves sliders, and their change handlers run as for a user's edit. The
// refresh has to keep those handlers from sending, or showing the model would echo its values back
// out.
TEST_F(Delays, TheRefreshShowsTheModelsDelaysOnBothPagesAndSendsNothing) {
    Craft([](LUnitControl& m) {
        m.SetDelay(8, 240);
        m.SetDelay(3, 4800);
    });
    RefreshAll();
    EXPECT_TRUE(FWindow.Sent.empty());
    // The read-outs are taken from alternate pages for the two delays, so a refresh that filled
    // just one page of the pair would fail here.
    EXPECT_EQ(Text("cvdRDelayOut1"), QStringLiteral("5.00ms"));
    EXPECT_EQ(Text("cvdRMeterBackupOut1"), QStringLiteral("1.72M"));
    EXPECT_EQ(Text("cvdDelayBackupOut2"), QStringLiteral("100.00ms"));
    EXPECT_EQ(Text("cvdMeterOut2"), QStringLiteral("34.40M"));
}

using Echo = LevelEditingTest;

// The echo settings share two commands, so moving one slider sends its neighbours' stored values
// along. A frame built from anything but the current model would overwrite settings that the user
// did not touch.
TEST_F(Echo, LevelSlidersSendTheirCombinedCommandAtEveryStepWithTheStoredWords) {
    Craft([](LUnitControl& m) {
        m.SetEchoDelay(300);
        m.SetEchoDelay2(260);
        m.SetEchoGain(0);
        m.SetEchoDouble(0);
        m.SetEchoStereo(1);
    });
    struct Case {
        const char* slider;
        const char* readout;
        const char* text;
        std::uint8_t code;
        Payload payload;
    };
    // Each row's payload carries the words set by the rows before it.
    const Case cases[] = {
        {"isEchoRepeat", "cvdEchoRepeat", "  48%", Code::Echo, {0x2C, 0x01, 48, 0, 0}},
        {"isEchoGain", "cvdEchoGain", "  7", Code::Echo, {0x2C, 0x01, 48, 7, 0}},
        {"isEchoDouble", "cvdEchoDouble", " 100%", Code::Echo, {0x2C, 0x01, 48, 7, 100}},
        {"isEchoRepeat2", "cvdEchoRepeat2", "   5%", Code::Echo2, {0x04, 0x01, 5, 1}},
    };
    // Matched to the rows above by index, so a row added or moved there needs the same change
    // here.
    const int values[] = {48, 7, 100, 5};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.slider);
        FWindow.ClearSent();
        // The press comes first to show that a held thumb does not delay these sliders, unlike the
        // delay sliders.
        PressThumb(Bar(c.slider));  // these sliders are not held back
        Bar(c.slider).SetPosition(values[i]);
        EXPECT_EQ(Text(c.readout), QString::fromLatin1(c.text));
        ASSERT_EQ(FWindow.Sent.size(), 1U);
        EXPECT_EQ(FWindow.Sent[0].command, c.code);
        EXPECT_EQ(FWindow.Sent[0].payload, c.payload);
        EXPECT_EQ(FWindow.Sent[0].noMerge, kMayMerge);
        // Ends the hold before the next row presses another thumb. The record is cleared at the
        // top of the loop, so whatever the release does is not counted.
        MouseRelease(Bar(c.slider));
    }
}

// Storing and sending are separate here: the model follows each step of the drag, while the frame
// waits for the release.
TEST_F(Echo, TheSecondDelayIsStoredAtEveryStepAndSentOnceAtTheRelease) {
    Craft([](LUnitControl& m) {
        m.SetEchoRepeat2(30);
        m.SetEchoStereo(1);
    });
    TrackBar& bar = Bar("isEchoDelay2");
    PressThumb(bar);
    bar.SetPosition(100);
    // Read in the middle of the drag, before the position that is finally sent, so a model updated
    // just at the release would fail.
    EXPECT_EQ(Model().GetEchoDelay2(), 100);
    bar.SetPosition(290);
    EXPECT_EQ(Text("cvdEchoDelay2"), QStringLiteral(" 290 ms"));
    EXPECT_TRUE(FWindow.Sent.empty());
    MouseRelease(bar);
    ASSERT_EQ(FWindow.Sent.size(), 1U);
    EXPECT_EQ(FWindow.Sent[0].command, Code::Echo2);
    // 290 is 0x0122, low byte first. The repeat of 30 and the stereo flag come from the model as
    // set up above.
    EXPECT_EQ(FWindow.Sent[0].payload, (Payload{0x22, 0x01, 30, 1}));
}

TEST_F(Echo, TheStereoSwitchMovesTheGroupsShowsTheRightSideAndSendsItsFlagOnceUnmerged) {
    auto& button = Get<TPbBmpButton>("bmbEchoMono");
    auto& repeat = Get<QWidget>("grpEchoRepeat");
    auto& delay = Get<QWidget>("grpEchoDelay");
    // The order relies on the button starting up: the first pass flips it down to stereo, the
    // second flips it back. The check of Down right after the click catches a different starting
    // state.
    for (bool stereo : {true, false}) {
        SCOPED_TRACE(stereo);
        FWindow.ClearSent();
        // What a user's click does.
        button.SetDown(!button.Down());
        // Click runs the handler on the state already set, so the flip has to come first; in the
        // other order the handler would act on the old layout.
        button.Click();
        EXPECT_EQ(button.Down(), stereo);
        // The name of a property, not a coordinate: each group carries its own left edge for both
        // layouts, and the handler is expected to have moved it to the matching one.
        const char* place = stereo ? kEchoStereoLeft : kEchoMonoLeft;
        EXPECT_EQ(repeat.x(), repeat.property(place).toInt());
        EXPECT_EQ(delay.x(), delay.property(place).toInt());
        // isHidden reports whether the group itself was hidden, so the check holds even when the
        // window is not on screen, where isVisible would be false for both layouts.
        EXPECT_EQ(!Get<QWidget>("grpEchoRepeat2").isHidden(), stereo);
        EXPECT_EQ(!Get<QWidget>("grpEchoDelay2").isHidden(), stereo);
        EXPECT_EQ(button.Caption(), FWindow.GetText(stereo ? QStringLiteral("SID_OUT5_ECHO_STEREO")
                                                           : QStringLiteral("SID_OUT5_ECHO_MONO")));
        const QString delayKey = stereo ? QStringLiteral("SID_OUT5_DELAY_STEREO") : QStringLiteral("SID_OUT5_DELAY_MONO");
        EXPECT_EQ(Get<TLabel>("lbEchoDelay").Caption(), FWindow.GetText(delayKey));
        EXPECT_EQ(Model().GetEchoStereo(), stereo ? 1 : 0);
        ASSERT_EQ(FWindow.Sent.size(), 1U);
        EXPECT_EQ(FWindow.Sent[0].command, Code::EchoStereo);
        EXPECT_EQ(FWindow.Sent[0].payload, (Payload{std::uint8_t(stereo ? 1 : 0)}));
        // Unlike the sliders' frames, this one is marked as not to be merged with others.
        EXPECT_EQ(FWindow.Sent[0].noMerge, kNoMerge);
    }
    // Stereo and mono keep the first pair clear of the second.
    EXPECT_LT(repeat.property(kEchoStereoLeft).toInt() + repeat.width(), Get<QWidget>("grpEchoRepeat2").x() + 1);
}

// Both buttons go through the same steps and differ in channel and caption text. The channel must
// agree in the model and in the first payload byte, with 1 after it for the switched-on state.
TEST_F(Echo, PolaritySwitchesSetTheirCaptionAndSendTheirChannel) {
    for (const auto& [name, channel, onKey] :
         {std::tuple{"bmbEchoInv", 5, "SID_OUT5_ECHO_INV_ON"}, std::tuple{"bmbRvbInv", 6, "SID_OUT5_RVB_INV_ON"}}) {
        SCOPED_TRACE(name);
        FWindow.ClearSent();
        auto& button = Get<TPbBmpButton>(name);
        button.SetDown(true);
        button.Click();
        EXPECT_TRUE(button.Down());
        EXPECT_EQ(button.Caption(), FWindow.GetText(QString::fromLatin1(onKey)));
        EXPECT_TRUE(Model().GetPolarity(channel));
        ASSERT_EQ(FWindow.Sent.size(), 1U);
        EXPECT_EQ(FWindow.Sent[0].command, Code::Polarity);
        EXPECT_EQ(FWindow.Sent[0].payload, (Payload{std::uint8_t(channel), 1, 0}));
    }
}

using Reverb = LevelEditingTest;

TEST_F(Reverb, TheTimeReadsInTenthsMillisecondsOrSecondsAndSendsAtEveryStep) {
    TrackBar& bar = Bar("isRvbTime");
    // The rows change format at the borders: tenths below one millisecond, whole milliseconds from
    // there, seconds with two decimals from 1.00s. Neighbouring rows hold different positions, so
    // each pass after the first is a real change with its own frame.
    const std::pair<int, const char*> cases[] = {{2, "0.9ms"}, {0, "0.1ms"}, {1, "0.4ms"}, {3, "1ms"},
                                                 {93, "883ms"}, {99, "1.00s"}, {199, "4.00s"}};
    for (const auto& [position, text] : cases) {
        FWindow.ClearSent();
        bar.SetPosition(position);
        EXPECT_EQ(Text("cvdRvbTime"), QString::fromLatin1(text)) << position;
        ASSERT_EQ(FWindow.Sent.size(), 1U);
        EXPECT_EQ(FWindow.Sent[0].command, Code::ReverbTime);
        EXPECT_EQ(FWindow.Sent[0].payload, (Payload{std::uint8_t(position)}));
    }
}

// The record is not cleared between the three edits, so the list of commands at the end proves
// both their order and that nothing extra went out during the two holds.
TEST_F(Reverb, HeldPreDelayAndStereoWidthSendWhenLetGoTheLevelAtOnce) {
    TrackBar& preDelay = Bar("isRvbPreDelay");
    const int before = Model().GetRvbPreDelay();
    PressThumb(preDelay);
    preDelay.SetPosition(125);
    EXPECT_EQ(Text("cvdRvbPreDelay"), QStringLiteral(" 125 ms"));
    // The read-out already shows 125 while the model keeps the old value. The second echo delay
    // behaves differently and is stored during the drag.
    EXPECT_EQ(Model().GetRvbPreDelay(), before) << "stored when let go";
    MouseRelease(preDelay);
    EXPECT_EQ(Model().GetRvbPreDelay(), 125);

    TrackBar& width = Bar("isRvbStereo");
    Key(width, QEvent::KeyPress, Qt::Key_Up);
    // The auto-repeated press counts as a second step, so the width reads 2 while the key is still
    // down.
    Key(width, QEvent::KeyPress, Qt::Key_Up, true);
    EXPECT_EQ(Text("cvdRvbStereo"), QStringLiteral("  2 ms"));
    Key(width, QEvent::KeyRelease, Qt::Key_Up);

    Bar("isRvbGain").SetPosition(5);
    EXPECT_EQ(Text("cvdRvbGain"), QStringLiteral(" 5"));
    const std::vector<std::uint8_t> codes = [&] {
        std::vector<std::uint8_t> c;
        for (const SentFrame& f : FWindow.Sent) c.push_back(f.command);
        return c;
    }();
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{Code::ReverbPreDelay, Code::ReverbStereo, Code::Reverb}));
    // The width's frame carries the final 2; a frame sent at the first press would carry 1.
    EXPECT_EQ(FWindow.Sent[1].payload, (Payload{2}));
}

// The high cut sends while it is dragged and again at the release, so one step gives two equal
// frames, where the pre-delay would give one.
TEST_F(Reverb, TheCutsReadTheirFrequencyAndTheHighCutSendsOnceMoreWhenLetGo) {
    TrackBar& high = Bar("isRvbHighCut");
    PressThumb(high);
    high.SetPosition(200);
    EXPECT_EQ(Text("cvdRvbHighCut"), QStringLiteral("2.00K"));
    MouseRelease(high);
    ASSERT_EQ(FWindow.Sent.size(), 2U);
    for (const SentFrame& frame : FWindow.Sent) {
        EXPECT_EQ(frame.command, Code::ReverbLowPass);
        EXPECT_EQ(frame.payload, (Payload{200, 0}));
    }
    Bar("isRvbLowCut").SetPosition(0);
    // The readings fit thirty positions to the octave: position 131 is a factor of about 20.6
    // above position 0, and 19.7 times that is about 406.
    EXPECT_EQ(Text("cvdRvbLowCut"), QStringLiteral("19.7"));
    Bar("isRvbLowCut").SetPosition(131);
    EXPECT_EQ(Text("cvdRvbLowCut"), QStringLiteral("406.1"));
    // Both low cut moves above may have sent a frame, so the last one is compared.
    EXPECT_EQ(FWindow.SentWith(Code::ReverbHighPass).back().payload, (Payload{131, 0}));
}

// A refresh sets echo and reverb controls together, including the stereo layout. A handler that
// took this for a user's edit would leave a frame in the record.
TEST_F(Echo, TheRefreshShowsEchoAndReverbAndSendsNothing) {
    Craft([](LUnitControl& m) {
        m.SetEchoRepeat(48);
        m.SetEchoDelay(5);
        m.SetRvbTime(93);
        m.SetRvbLowPass(250);
        m.SetEchoStereo(1);
    });
    RefreshAll();
    EXPECT_TRUE(FWindow.Sent.empty());
    EXPECT_EQ(Text("cvdEchoRepeat"), QStringLiteral("  48%"));
    EXPECT_EQ(Text("cvdEchoDelay"), QStringLiteral("   5 ms"));
    EXPECT_EQ(Text("cvdRvbTime"), QStringLiteral("883ms"));
    EXPECT_EQ(Text("cvdRvbHighCut"), QStringLiteral("6.35K"));
    // The second delay group must appear from the stored stereo flag alone, without a click on the
    // switch.
    EXPECT_FALSE(Get<QWidget>("grpEchoDelay2").isHidden());
}

// Pictures of the effect page in both echo layouts and of the main output
// page after edits, for a person to look at (as the page screenshots go).
TEST_F(Echo, ScreenshotsOfTheEffectAndMainOutputPagesAfterEdits) {
    // A relative default, so the pictures land under the directory the test is run from unless the
    // variable names another.
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("main-window-screenshots"));
    QDir().mkpath(folder);
    FWindow.show();
    const auto save = [&](int page, const char* name) {
        // The page switch has to be followed by a turn of the event loop, so that pending layout
        // and paint work is done before the window is grabbed.
        ShowOnlyPage(FWindow, page);
        QApplication::processEvents();
        const QString file = folder + QStringLiteral("/edited-%1.png").arg(QString::fromLatin1(name));
        // A picture that cannot be written fails the test; its content is not compared with
        // anything.
        EXPECT_TRUE(FWindow.grab().save(file)) << file.toStdString();
    };
    for (const auto& [slider, position] : {std::pair{"isEchoRepeat", 48}, std::pair{"isEchoDelay", 400},
                                           std::pair{"isEchoGain", 100}, std::pair{"isRvbTime", 199},
                                           std::pair{"isRvbHighCut", 300}, std::pair{"isRvbStereo", 50},
                                           std::pair{"isRvbPreDelay", 250}, std::pair{"isRvbLowCut", 131}})
        Bar(slider).SetPosition(position);
    save(5, "effect-mono");
    auto& mode = Get<TPbBmpButton>("bmbEchoMono");
    mode.SetDown(true);
    mode.Click();
    // These two belong to the groups that appear in stereo, so they are set after the switch and
    // show up in the second picture.
    Bar("isEchoRepeat2").SetPosition(100);
    Bar("isEchoDelay2").SetPosition(399);
    save(5, "effect-stereo");
    Bar("isLDelayOut1").SetPosition(4800);
    Bar("isRDelayOut1").SetPosition(240);
    // One step past the half-decibel range and the top of the range, so the pictures show both
    // ways of reading a level.
    Bar("isGainLOut1").SetPosition(-61);
    Bar("isGainROut1").SetPosition(12);
    save(2, "main-output");
    save(6, "volume");
}

}  // namespace
}  // namespace qv8::test
