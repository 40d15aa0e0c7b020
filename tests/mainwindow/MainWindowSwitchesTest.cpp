// The pages' on/off switches, the page buttons and the language menu, driven
// by mouse clicks on the window's own controls. A recorder stands in for the
// send operation the model reaches, answering as the device at address 1.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/Plot.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Commands.h"
#include "protocol/LCmd.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

// One recorded send. The whole command is kept so a test can compare its code, its payload or its
// framed bytes, and noMerge is kept beside it because the lamp test checks that value.
struct SentFrame {
    LCmd cmd;
    std::uint8_t noMerge;
};

// Takes the window's place as the model's command sink. Frames from SendCommand and SendMute go
// into one list in the order they were sent, so a test can count them without caring which of the
// two calls the model used.
class SwitchSendRecorder : public CommandSink {
public:
    explicit SwitchSendRecorder(const TfmMain& window) : FWindow(window) {}
    // Passed through from the window and not stored here, so FWindow.SetNoSend(true) in a test is
    // what the model sees through this sink as well.
    bool NoSend() const override { return FWindow.NoSend(); }
    std::uint8_t DeviceId() const override { return 1; }
    void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t) override { Sent.push_back({cmd, noMerge}); }
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t) override { Sent.push_back({cmd, noMerge}); }
    std::vector<SentFrame> Sent;

private:
    const TfmMain& FWindow;
};

using Payload = std::vector<std::uint8_t>;

// Google Test builds a new fixture for every test, so each one starts from a newly shown window:
// Simplified Chinese, the volume page (6) in front and the stereo lamp lit. The tests rely on that
// starting state and need no clean-up for one another.
class MainWindowEdits : public ::testing::Test {
protected:
    MainWindowEdits() : FRecorder(FWindow) {
        // The recorder goes in before the window is shown, so frames sent during the opening would
        // be recorded too. Nothing empties the list afterwards, so a test that expects one frame
        // after its first click also relies on the opening sending none.
        FWindow.UnitControl().SetCommandSink(&FRecorder);
        FWindow.show();
        QApplication::processEvents();
    }
    // Members are destroyed in reverse order, so the recorder goes before the window. Handing the
    // model back to the window first keeps it from holding a pointer to a destroyed recorder while
    // the window is torn down.
    ~MainWindowEdits() override { FWindow.UnitControl().SetCommandSink(&FWindow); }

    LUnitControl& Model() { return FWindow.UnitControl(); }
    template <typename T>
    T& Get(const char* name) {
        T* control = FWindow.ControlAs<T>(QString::fromLatin1(name));
        // ASSERT macros work only in functions that return void, so a lookup that finds nothing
        // throws. Google Test reports the exception as a failure of that test, with the control's
        // name in the text.
        if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }
    TPbBmpButton& Button(const char* name) { return Get<TPbBmpButton>(name); }
    // A left click in the middle of the control, as the mouse gives it.
    void Click(const char* name) {
        auto& widget = Get<QWidget>(name);
        const QPointF inside(widget.width() / 2.0, widget.height() / 2.0);
        // The event is sent straight to the widget with no hit test by position, so a control on a
        // page that is not in front can be clicked too. sendEvent returns after the handlers have
        // run, so callers can check the result at once.
        QMouseEvent press(QEvent::MouseButtonPress, inside, widget.mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        // The last button argument is the set still held after the event: the left button for the
        // press, none for the release.
        QMouseEvent release(QEvent::MouseButtonRelease, inside, widget.mapToGlobal(inside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &release);
    }
    QString Text(const char* key) { return FWindow.GetText(QString::fromLatin1(key)); }
    // The one frame sent since the last call, as code and payload.
    void ExpectOneFrame(std::uint8_t code, const Payload& payload) {
        // The count is checked first because the lines below index Sent[0]. A failed ASSERT leaves
        // only this helper: the calling test runs on, and the frames stay in the list.
        ASSERT_EQ(FRecorder.Sent.size(), 1u);
        EXPECT_EQ(FRecorder.Sent[0].cmd.Command(), code);
        EXPECT_EQ(FRecorder.Sent[0].cmd.Payload(), payload);
        // Emptying the list lets the next call count only what later clicks send. It is also why a
        // test that needs the bytes or noMerge must read Sent before calling this.
        FRecorder.Sent.clear();
    }

    // Must stay declared before FRecorder, whose constructor takes a reference to it.
    TfmMain FWindow;
    SwitchSendRecorder FRecorder;
};

// ---- channel switches ----

TEST_F(MainWindowEdits, TheRightMainMuteOnEitherPageSendsSelectorEightAndBothButtonsFollow) {
    Click("bmbMuteRBackupOut1");
    ASSERT_EQ(FRecorder.Sent.size(), 1u);
    // The full frame is spelled out once here. 0x35 is 53, the code the later mute checks use, and
    // the 0x08, 0x01 after it are the payload: selector 8, on.
    EXPECT_EQ(FRecorder.Sent[0].cmd.ToBytes(kFramed),
              (Bytes{0x10, 0x02, 0x00, 0x01, 0x03, 0x35, 0x08, 0x01, 0x10, 0x03, 0x3F}));
    FRecorder.Sent.clear();
    EXPECT_TRUE(Button("bmbMuteRBackupOut1").Down());
    EXPECT_TRUE(Button("bmbMuteROut1").Down());
    EXPECT_TRUE(Model().GetMute(8));
    // The right main mute has selector 8 and the left has 2. Checking the other side each time
    // shows that the two are not coupled.
    EXPECT_FALSE(Model().GetMute(2));

    Click("bmbMuteROut1");
    ExpectOneFrame(53, {8, 0});
    EXPECT_FALSE(Button("bmbMuteRBackupOut1").Down());
    EXPECT_FALSE(Button("bmbMuteROut1").Down());

    Click("bmbMuteLOut1");
    ExpectOneFrame(53, {2, 1});
    EXPECT_TRUE(Button("bmbMuteLBackupOut1").Down());
    EXPECT_TRUE(Model().GetMute(2));
    EXPECT_FALSE(Model().GetMute(8));
}

TEST_F(MainWindowEdits, CentreAndWooferMutesMirrorBetweenTheirPageAndTheVolumePage) {
    struct Case {
        const char* clicked;
        const char* twin;
        std::uint8_t selector;
    };
    // Each mute is switched on from one button and off from its twin. The second click can send 0
    // only if the twin had really followed, and the two rows start from opposite pages.
    for (const Case& c : {Case{"bmbMuteOut2", "bmbMuteBackupOut2", 3}, Case{"bmbMuteBackupOut3", "bmbMuteOut3", 4}}) {
        SCOPED_TRACE(c.clicked);
        Click(c.clicked);
        ExpectOneFrame(53, {c.selector, 1});
        EXPECT_TRUE(Button(c.twin).Down());
        EXPECT_TRUE(Model().GetMute(c.selector));
        Click(c.twin);
        ExpectOneFrame(53, {c.selector, 0});
        EXPECT_FALSE(Button(c.clicked).Down());
    }
}

TEST_F(MainWindowEdits, AVolumePagePhaseTwinMirrorsCaptionAndStateAndSendsPolarityForItsChannel) {
    struct Case {
        const char* twin;
        const char* page;
        std::uint8_t channel;
        std::uint8_t subIndex;
        int polaritySelector;  // where the model's getter reads it
    };
    // Left and right main share channel 2 and differ only in the sub-index, yet the model reads
    // them back at 7 and 8. For the second row, the click sends code 54 with {2, 1, 1} and then
    // GetPolarity(8) is true. The other channels use sub-index 0 and are read back at their own
    // number.
    const Case cases[] = {{"bmbPhaseLBackupOut1", "bmbPhaseLOut1", 2, 0, 7},
                          {"bmbPhaseRBackupOut1", "bmbPhaseROut1", 2, 1, 8},
                          {"bmbPhaseBackupOut2", "bmbPhaseOut2", 3, 0, 3},
                          {"bmbPhaseBackupOut3", "bmbPhaseOut3", 4, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twin);
        Click(c.twin);
        ExpectOneFrame(54, {c.channel, 1, c.subIndex});
        EXPECT_TRUE(Button(c.page).Down());
        EXPECT_EQ(Button(c.twin).Caption(), Text("SID_OUT1_INV_ON"));
        EXPECT_EQ(Button(c.page).Caption(), Text("SID_OUT1_INV_ON"));
        EXPECT_TRUE(Model().GetPolarity(c.polaritySelector));

        Click(c.page);
        ExpectOneFrame(54, {c.channel, 0, c.subIndex});
        EXPECT_FALSE(Button(c.twin).Down());
        EXPECT_EQ(Button(c.twin).Caption(), Text("SID_OUT1_INV_OFF"));
        EXPECT_FALSE(Model().GetPolarity(c.polaritySelector));
    }
}

TEST_F(MainWindowEdits, SwitchesWithoutATwinSetTheirOwnCaptionAndParameter) {
    Click("bmbInvInA");
    ExpectOneFrame(54, {0, 1, 0});
    EXPECT_EQ(Button("bmbInvInA").Caption(), Text("SID_MIC_INV_ON"));
    EXPECT_TRUE(Model().GetPolarity(0));

    Click("bmbGateInB");
    ExpectOneFrame(67, {1, 1});
    EXPECT_EQ(Button("bmbGateInB").Caption(), Text("SID_MUSIC_BBE_ON"));
    EXPECT_EQ(Model().GetAutoMute(1), 1);
    Click("bmbGateInB");
    ExpectOneFrame(67, {1, 0});
    EXPECT_EQ(Button("bmbGateInB").Caption(), Text("SID_MUSIC_BBE_OFF"));

    Click("bmbAllMute");
    ExpectOneFrame(53, {9, 1});
    EXPECT_TRUE(Model().GetMute(9));

    // The microphone in the payload counts from 0, so the button numbered 3 sends {2, 1} and is
    // read back with GetMicMute(2).
    Click("bmbMute3InA");
    ExpectOneFrame(66, {2, 1});
    EXPECT_EQ(Model().GetMicMute(2), 1);
    EXPECT_FALSE(Button("bmbMute1InA").Down()) << "each microphone's mute stands alone";
}

TEST_F(MainWindowEdits, TheFeedbackLevelSentIsTheClickedButtonsTagForTheMicrophone) {
    // The typed values make the loop variable a std::uint8_t that fits the payload without
    // narrowing. std::to_string still yields digits, so level 3 gives "bmbFbtLevel3InA". Level 6
    // is followed by others, so the last check can show that its button was released.
    for (const std::uint8_t level : {std::uint8_t{3}, std::uint8_t{6}, std::uint8_t{0}, std::uint8_t{1}}) {
        const std::string name = "bmbFbtLevel" + std::to_string(level) + "InA";
        Click(name.c_str());
        ExpectOneFrame(99, {0, level});
        EXPECT_EQ(Model().GetFbt(0), level);
        EXPECT_TRUE(Button(name.c_str()).Down());
    }
    EXPECT_FALSE(Button("bmbFbtLevel6InA").Down());
}

TEST_F(MainWindowEdits, ASourceButtonSendsOnceAndItsTwinFollowsButDuringAFillItDoesNothing) {
    // The click has to be a real change of source, so source 2 must not be selected already.
    ASSERT_NE(Model().GetInputSelect(), 2);
    Click("bmbIn2");
    // Exactly one frame, although two buttons change: moving the twin must not send the selection
    // a second time.
    ExpectOneFrame(43, {2});
    EXPECT_EQ(Model().GetInputSelect(), 2);
    EXPECT_TRUE(Button("bmbBackupIn2").Down());
    EXPECT_FALSE(Button("bmbBackupIn1").Down()) << "the twin's group lets its other source go";

    Click("bmbBackupIn3");
    ExpectOneFrame(43, {3});
    EXPECT_TRUE(Button("bmbIn3").Down());
    EXPECT_FALSE(Button("bmbIn2").Down());
    EXPECT_FALSE(FWindow.NoSend());

    // The flag stands for a fill in progress. A source click is then ignored completely and the
    // model stays at 3, unlike the other switches, which under the same flag still change the
    // model and only hold back the frame.
    FWindow.SetNoSend(true);
    Click("bmbBackupIn1");
    FWindow.SetNoSend(false);
    EXPECT_TRUE(FRecorder.Sent.empty());
    EXPECT_EQ(Model().GetInputSelect(), 3);
    EXPECT_TRUE(Button("bmbIn3").Down()) << "the twin is left alone";
}

TEST_F(MainWindowEdits, TheLampsActAsAPairAndTheLitOneSendsAgainUnmerged) {
    // The stereo lamp is lit from the start, so both passes of the loop click a lamp that is
    // already on, and each must still send.
    ASSERT_TRUE(Get<TPxPowerButton>("vrbStereoOut1").Active());
    for (int repeat = 0; repeat < 2; ++repeat) {
        Click("vrbStereoOut1");
        ASSERT_EQ(FRecorder.Sent.size(), 1u);
        // Read before ExpectOneFrame, which empties the list.
        EXPECT_EQ(FRecorder.Sent[0].noMerge, 1);
        ExpectOneFrame(78, {2, 0});
        EXPECT_TRUE(Get<TPxPowerButton>("vrbStereoOut1").Active());
        EXPECT_FALSE(Get<TPxPowerButton>("vrbMonoOut1").Active());
    }
    Click("vrbMonoOut1");
    ExpectOneFrame(78, {2, 1});
    EXPECT_TRUE(Get<TPxPowerButton>("vrbMonoOut1").Active());
    EXPECT_FALSE(Get<TPxPowerButton>("vrbStereoOut1").Active());
    EXPECT_EQ(Model().GetOutputMono(2), 1);
}

TEST_F(MainWindowEdits, TheRefreshLightsTheLampOfTheModelsChoice) {
    // Mono comes first because a new window shows stereo; the first pass then has to move the
    // lamps, and the second moves them back.
    for (const std::uint16_t mono : {std::uint16_t{1}, std::uint16_t{0}}) {
        FWindow.SetNoSend(true);
        Model().SetOutputMono(2, mono);
        FWindow.RefreshAllControls();
        EXPECT_EQ(Get<TPxPowerButton>("vrbMonoOut1").Active(), mono == 1);
        EXPECT_EQ(Get<TPxPowerButton>("vrbStereoOut1").Active(), mono == 0);
    }
    EXPECT_TRUE(FRecorder.Sent.empty());
}

TEST_F(MainWindowEdits, WithTheNoSendFlagSwitchesChangeModelAndTwinsAndSendNothing) {
    // A click toggles the gate, so its expected value depends on where it began: 0 if it was on, 1
    // if it was off. The start is read from the button and checked against the model instead of
    // being assumed.
    const bool gateWasOn = Button("bmbGateInA").Down();
    ASSERT_EQ(Model().GetAutoMute(0) != 0, gateWasOn);
    FWindow.SetNoSend(true);
    for (const char* name : {"bmbMuteLBackupOut1", "bmbPhaseOut2", "bmbAllMute", "bmbMute1InA", "bmbGateInA",
                             "bmbFbtLevel5InA", "vrbMonoOut1", "bmbInvInA"})
        Click(name);
    FWindow.SetNoSend(false);
    EXPECT_TRUE(FRecorder.Sent.empty());
    EXPECT_TRUE(Model().GetMute(2));
    EXPECT_TRUE(Button("bmbMuteLOut1").Down());
    EXPECT_TRUE(Model().GetPolarity(3));
    EXPECT_TRUE(Button("bmbPhaseBackupOut2").Down());
    EXPECT_TRUE(Model().GetMute(9));
    EXPECT_EQ(Model().GetMicMute(0), 1);
    EXPECT_EQ(Model().GetAutoMute(0), gateWasOn ? 0 : 1);
    EXPECT_EQ(Model().GetFbt(0), 5);
    EXPECT_EQ(Model().GetOutputMono(2), 1);
    EXPECT_TRUE(Model().GetPolarity(0));
}

TEST_F(MainWindowEdits, AMissingTwinOrAForeignSenderChangesNothing) {
    // Deleting a child widget also takes it out of its Qt parent, so the window will not delete it
    // again. The click on the remaining partner must then leave the model alone and send nothing,
    // not do half the work.
    delete &Button("bmbMuteRBackupOut1");
    Click("bmbMuteROut1");
    EXPECT_FALSE(Model().GetMute(8));
    delete &Button("bmbPhaseBackupOut3");
    Click("bmbPhaseOut3");
    EXPECT_FALSE(Model().GetPolarity(4));
    EXPECT_EQ(Button("bmbPhaseOut3").Caption(), Text("SID_OUT1_INV_OFF")) << "not even its own caption";
    delete &Get<QWidget>("vrbMonoOut1");
    Click("vrbStereoOut1");
    EXPECT_TRUE(FRecorder.Sent.empty());

    // A plain QObject that has a Tag but is not a button, passed directly to the click handlers.
    // Nothing may be sent, and the page must stay at 6, where the window opened.
    QObject stranger;
    stranger.setProperty("Tag", 3);
    FWindow.bmbMuteOut2Click(&stranger);
    FWindow.bmbIn0Click(&stranger);
    FWindow.bmbMenuInAClick(&stranger);
    EXPECT_TRUE(FRecorder.Sent.empty());
    EXPECT_EQ(FWindow.Page(), 6);
}

// ---- page switching ----

const char* const kSuffixes[7] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4", "Gain"};

// Builds a control name from the page number, so Named("bmbMenu", 3) is "bmbMenuOut2". The
// callers' c_str() stays valid because the temporary string lives until the end of the full
// expression.
std::string Named(const char* prefix, int page) { return prefix + std::string(kSuffixes[page]); }

TEST_F(MainWindowEdits, EachPageShowsExactlyOneCurveGroupAndOneParameterGroupWithItsButtonLime) {
    // Covers all seven pages with jumps in both directions, and returns to page 2 at the end so
    // that a page shown before is checked again.
    for (int page : {0, 3, 1, 5, 2, 4, 6, 2}) {
        SCOPED_TRACE(page);
        Click(Named("bmbMenu", page).c_str());
        EXPECT_EQ(FWindow.Page(), page);
        for (int other = 0; other <= 6; ++other) {
            const bool shown = other == page;
            EXPECT_EQ(Get<QWidget>(Named("grpFft", other).c_str()).isVisible(), shown) << other;
            EXPECT_EQ(Get<QWidget>(Named("grpParam", other).c_str()).isVisible(), shown) << other;
            const TPbBmpButton& button = Button(Named("bmbMenu", other).c_str());
            EXPECT_EQ(button.Font().Color(), shown ? 0x00FF00U : 0xFFFFFFU) << other;
            EXPECT_EQ(button.Down(), shown) << other;
        }
    }
    EXPECT_TRUE(FRecorder.Sent.empty());
}

TEST_F(MainWindowEdits, ThePageAlreadyShownChangesNothingAndTheVolumePageCopiesTheSumsOfPagesNeverShown) {
    // The microphone, music and effect sums change while the volume page shows.
    for (int page : {0, 1, 5}) {
        Plot& plot = FWindow.PlotAt(page);
        // Each page gets different values, 6 and 500 for page 0, 7 and 1000 for page 1, 11 and
        // 3000 for page 5, so a sum copied from the wrong page would not match.
        plot.Filter(0)->Set(6.0 + page, 500.0 * (page + 1), 2.0, 1);
        plot.DrawSum(0);
    }
    const auto before = FWindow.PlotAt(6).Filter(0)->Response;
    // The window opens on the volume page, so this click asks for the page already in front.
    Click("bmbMenuGain");
    EXPECT_EQ(FWindow.PlotAt(6).Filter(0)->Response, before) << "no copy for the page already shown";
    EXPECT_TRUE(Button("bmbMenuGain").Down());
    EXPECT_EQ(Button("bmbMenuGain").Font().Color(), 0x00FF00U);

    Click("bmbMenuOut2");
    Click("bmbMenuGain");
    // Plots 6, 7 and 8 belong to the volume page and take the sum slots of plots 0, 1 and 5. The
    // copy is made on entering the page, which is why the test has to leave it and come back.
    EXPECT_EQ(FWindow.PlotAt(6).Filter(0)->Response, FWindow.PlotAt(0).Filter(Plot::kSumSlot)->Response);
    EXPECT_EQ(FWindow.PlotAt(7).Filter(0)->Response, FWindow.PlotAt(1).Filter(Plot::kSumSlot)->Response);
    EXPECT_EQ(FWindow.PlotAt(8).Filter(0)->Response, FWindow.PlotAt(5).Filter(Plot::kSumSlot)->Response);
    // Guards against a pass in which the curve never changed at all.
    EXPECT_NE(FWindow.PlotAt(6).Filter(0)->Response, before);
}

// ---- language ----

TEST_F(MainWindowEdits, ChoosingTheCheckedLanguageRewritesNothing) {
    // The same whether the items flip their own check marks or stand in an
    // exclusive group that keeps one checked.
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        QActionGroup group(nullptr);
        if (grouped)
            for (const char* item : {"ChineseSimplified", "ChineseTraditional", "English"}) group.addAction(&Get<QAction>(item));
        // Rewriting the window's texts would replace this caption, so the marker survives only if
        // the choice was ignored.
        Button("bmbMenuGain").SetCaption(QStringLiteral("marker"));
        // Outside a group, triggering a checked item clears its own mark; an exclusive group keeps
        // it set. The item must end up checked in both cases.
        Get<QAction>("ChineseSimplified").trigger();
        EXPECT_EQ(Button("bmbMenuGain").Caption(), QStringLiteral("marker"));
        EXPECT_TRUE(Get<QAction>("ChineseSimplified").isChecked());
        EXPECT_FALSE(Get<QAction>("English").isChecked());
        EXPECT_EQ(FWindow.Language(), QStringLiteral("ChineseGB"));

        // A real change does replace the marker, which shows that the check above could have
        // failed.
        Get<QAction>("English").trigger();
        EXPECT_EQ(Button("bmbMenuGain").Caption(), QStringLiteral("Gain"));
        EXPECT_TRUE(Get<QAction>("English").isChecked());
        EXPECT_FALSE(Get<QAction>("ChineseSimplified").isChecked());
        Get<QAction>("ChineseSimplified").trigger();
        // The next pass starts by choosing Chinese as the current language, so it must be restored
        // here.
        ASSERT_EQ(FWindow.Language(), QStringLiteral("ChineseGB"));
        for (const char* item : {"ChineseSimplified", "ChineseTraditional", "English"}) group.removeAction(&Get<QAction>(item));
    }
}

TEST_F(MainWindowEdits, EnglishRewritesTheWindowAndTheLanguageMenuNamesTheOtherLanguage) {
    auto& panel = Get<TMyPEQGain>("peqPeqOut2");
    // A type other than the first is selected, so that a list refilled without restoring its
    // selection would be noticed below.
    panel.TypeBox(1)->SetItemIndex(2);
    Click("bmbEchoMono");  // stereo echo
    Click("bmbPhaseOut3");
    // The two invert buttons are put in opposite states, so captions taken from one shared state
    // would fail for one of them.
    Button("bmbEchoInv").SetDown(true);
    Button("bmbRvbInv").SetDown(false);
    // The clicks above sent frames of their own. Emptying the list here makes the later check
    // speak for the language change alone.
    FRecorder.Sent.clear();

    Get<QAction>("English").trigger();
    EXPECT_EQ(FWindow.Language(), QStringLiteral("English"));
    EXPECT_TRUE(Get<QAction>("English").isChecked());
    EXPECT_FALSE(Get<QAction>("ChineseSimplified").isChecked());
    EXPECT_EQ(Get<QAction>("Connect").text(), QStringLiteral("Connect"));
    EXPECT_EQ(Button("bmbMenuLink").Caption(), QStringLiteral("Disconnected"));
    EXPECT_EQ(Get<TLabel>("lbAllMute").Caption(), QStringLiteral("Mic&Music"));
    // The menu title is written in the language one could switch to, Chinese while the window is
    // English and the reverse, while the items keep the same names in both.
    EXPECT_EQ(Get<QMenu>("LanguageSel").title(), QStringLiteral("语言"));
    EXPECT_EQ(Get<QAction>("ChineseSimplified").text(), QStringLiteral("中文"));
    EXPECT_EQ(Get<QAction>("English").text(), QStringLiteral("English"));
    EXPECT_EQ(Button("bmbMenuGain").Caption(), Text("SID_PANEL_GAIN"));
    EXPECT_EQ(Button("bmbEchoMono").Caption(), QStringLiteral("Stereo"));
    EXPECT_EQ(Get<TLabel>("lbEchoRepeat").Caption(), QStringLiteral("LRepeat"));
    EXPECT_EQ(Button("bmbPhaseOut3").Caption(), Text("SID_OUT4_INV_ON"));
    EXPECT_EQ(Button("bmbEchoInv").Caption(), Text("SID_OUT5_ECHO_INV_ON"));
    EXPECT_EQ(Button("bmbRvbInv").Caption(), Text("SID_OUT5_RVB_INV_OFF")) << "each follows its own state";

    const QStringList types = panel.TypeBox(1)->Items();
    // The size must hold before the loop indexes entries 0 to 4.
    ASSERT_EQ(types.size(), 5);
    for (int type = 0; type < 5; ++type) EXPECT_EQ(types[type], Text(("SID_EQ_TYPE" + std::to_string(type)).c_str()));
    EXPECT_EQ(panel.TypeBox(1)->ItemIndex(), 2) << "the row keeps its type";
    EXPECT_EQ(panel.BypassButton(0)->Caption(), Text("SID_EQ_BYPASS"));
    EXPECT_TRUE(FRecorder.Sent.empty());

    Get<QAction>("ChineseSimplified").trigger();
    EXPECT_EQ(Get<QMenu>("LanguageSel").title(), QStringLiteral("Language"));
    EXPECT_EQ(Get<QAction>("ChineseSimplified").text(), QStringLiteral("中文"));
    EXPECT_EQ(Get<QAction>("English").text(), QStringLiteral("English"));
    EXPECT_EQ(Button("bmbMenuGain").Caption(), QStringLiteral("音量控制"));
    EXPECT_TRUE(Get<QAction>("ChineseSimplified").isChecked());
    EXPECT_FALSE(Get<QAction>("English").isChecked());
}

}  // namespace
}  // namespace qv8
