// The channel switches: polarity, mutes, all-mute, microphone mutes, the
// feedback suppression level, the music source, the input gates and the main
// output's mono and stereo lamps. A switch on a channel page and its twin on
// the volume page share one handler family: the sender's tag names the page,
// the twin is found by name, and the twin is mirrored without raising its own
// handler (SetDown never clicks). Every twin is found before anything
// changes, so a missing one leaves the page and the model as they were.
#include <QString>

#include "mainwindow/TfmMain.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {

namespace {

// The main output's channel; its left and right sides are polarity
// sub-indices 0 and 1 and mute selectors 2 and 8.
constexpr int kMainOutput = 2;
constexpr int kMainLeftMute = 2;
constexpr int kMainRightMute = 8;
constexpr int kAllMute = 9;

std::uint8_t Flag(bool on) { return on ? 1 : 0; }

// A bitmap button that sent a click, with its tag: the page of a phase or
// mute, the microphone, the feedback level or the source of the others.
// button is null for a sender of another class.
struct Switch {
    TPbBmpButton* button;
    int tag;
};

Switch SenderSwitch(QObject* sender) {
    auto* button = qobject_cast<TPbBmpButton*>(sender);
    return {button, button != nullptr ? TagOf(*button) : -1};
}

// A phase switch of an output page or its twin: the caption follows the
// state, the twin takes caption and state, and the model the polarity of the
// page's channel. toTwin: the sender is on the output page, so its twin is
// the volume page's "Backup" button.
void PhaseClick(TfmMain& window, QObject* sender, const char* prefix, bool toTwin, int subIndex) {
    const Switch s = SenderSwitch(sender);
    if (s.button == nullptr) return;
    auto* twin = window.PageControl<TPbBmpButton>(prefix, s.tag, toTwin);
    if (twin == nullptr) return;
    const bool down = s.button->Down();
    s.button->SetCaption(window.GetText(down ? QStringLiteral("SID_OUT1_INV_ON") : QStringLiteral("SID_OUT1_INV_OFF")));
    twin->SetCaption(s.button->Caption());
    twin->SetDown(down);
    window.UnitControl().SetPolarity(s.tag, Flag(down), subIndex);
}

// A main-output mute (left or right) on either page: twinName is the other
// page's button of the same side.
void MainMuteClick(TfmMain& window, QObject* sender, const char* twinName, int selector) {
    const Switch s = SenderSwitch(sender);
    if (s.button == nullptr || s.tag != kMainOutput) return;
    auto* twin = window.ControlAs<TPbBmpButton>(QString::fromLatin1(twinName));
    if (twin == nullptr) return;
    const bool down = s.button->Down();
    window.UnitControl().SetMute(selector, Flag(down));
    twin->SetDown(down);
}

// A centre or woofer mute; the page's button sets the model first, the
// volume page's twin mirrors first.
void OutputMuteClick(TfmMain& window, QObject* sender, bool toTwin) {
    const Switch s = SenderSwitch(sender);
    if (s.button == nullptr) return;
    auto* twin = window.PageControl<TPbBmpButton>("bmbMute", s.tag, toTwin);
    if (twin == nullptr) return;
    const bool down = s.button->Down();
    if (toTwin) window.UnitControl().SetMute(s.tag, Flag(down));
    twin->SetDown(down);
    if (!toTwin) window.UnitControl().SetMute(s.tag, Flag(down));
}

// A music source button; its twin is the other page's button of the same
// source ("bmbIn" + digit or "bmbBackupIn" + digit). During a fill from the
// model it does nothing: the fill sets both pages itself.
void SourceClick(TfmMain& window, QObject* sender, const char* twinPrefix) {
    if (window.NoSend()) return;
    const Switch s = SenderSwitch(sender);
    if (s.button == nullptr) return;
    auto* twin = window.ControlAs<TPbBmpButton>(QString::fromLatin1(twinPrefix) + QChar(u'0' + s.tag));
    if (twin == nullptr) return;
    window.UnitControl().SetInputSelect(static_cast<std::uint16_t>(s.tag));
    // Putting the twin down releases the other source of its group; the
    // flag keeps anything that mirroring reaches from sending again.
    window.SetNoSend(true);
    twin->SetDown(true);
    window.SetNoSend(false);
}

}  // namespace

void TfmMain::bmbInvInAClick(QObject* sender) {
    const Switch s = SenderSwitch(sender);
    if (s.button == nullptr) return;
    const bool down = s.button->Down();
    s.button->SetCaption(GetText(down ? QStringLiteral("SID_MIC_INV_ON") : QStringLiteral("SID_MIC_INV_OFF")));
    FUnitControl->SetPolarity(s.tag, Flag(down), 0);
}

void TfmMain::bmbPhaseLOut1Click(QObject* sender) { PhaseClick(*this, sender, "bmbPhaseL", true, 0); }
void TfmMain::bmbPhaseROut1Click(QObject* sender) { PhaseClick(*this, sender, "bmbPhaseR", true, 1); }
void TfmMain::bmbPhaseOut2Click(QObject* sender) { PhaseClick(*this, sender, "bmbPhase", true, 0); }
void TfmMain::bmbPhaseLBackupOut1Click(QObject* sender) { PhaseClick(*this, sender, "bmbPhaseL", false, 0); }
void TfmMain::bmbPhaseRBackupOut1Click(QObject* sender) { PhaseClick(*this, sender, "bmbPhaseR", false, 1); }
void TfmMain::bmbPhaseBackupOut2Click(QObject* sender) { PhaseClick(*this, sender, "bmbPhase", false, 0); }

void TfmMain::bmbMuteLOut1Click(QObject* sender) {
    MainMuteClick(*this, sender, "bmbMuteLBackupOut1", kMainLeftMute);
}
void TfmMain::bmbMuteROut1Click(QObject* sender) {
    MainMuteClick(*this, sender, "bmbMuteRBackupOut1", kMainRightMute);
}
void TfmMain::bmbMuteLBackupOut1Click(QObject* sender) { MainMuteClick(*this, sender, "bmbMuteLOut1", kMainLeftMute); }
void TfmMain::bmbMuteRBackupOut1Click(QObject* sender) { MainMuteClick(*this, sender, "bmbMuteROut1", kMainRightMute); }
void TfmMain::bmbMuteOut2Click(QObject* sender) { OutputMuteClick(*this, sender, true); }
void TfmMain::bmbMuteBackupOut2Click(QObject* sender) { OutputMuteClick(*this, sender, false); }

void TfmMain::bmbAllMuteClick(QObject* sender) {
    if (qobject_cast<TPbBmpButton*>(sender) == nullptr) return;
    auto* allMute = ControlAs<TPbBmpButton>(QStringLiteral("bmbAllMute"));
    if (allMute == nullptr) return;
    FUnitControl->SetMute(kAllMute, Flag(allMute->Down()));
}

void TfmMain::bmbMute1InAClick(QObject* sender) {
    const Switch s = SenderSwitch(sender);
    if (s.button == nullptr) return;
    FUnitControl->SetMicMute(s.tag, Flag(s.button->Down()));
}

void TfmMain::bmbFbtLevel0InAClick(QObject* sender) {
    const Switch s = SenderSwitch(sender);
    if (s.button == nullptr) return;
    // The buttons' group index names the channel: group 1 is the microphone input.
    FUnitControl->SetFbt(s.button->GroupIndex() - 1, static_cast<std::uint8_t>(s.tag));
}

void TfmMain::bmbIn0Click(QObject* sender) { SourceClick(*this, sender, "bmbBackupIn"); }
void TfmMain::bmbBackupIn0Click(QObject* sender) { SourceClick(*this, sender, "bmbIn"); }

QString TfmMain::GateCaption(bool on) const {
    return GetText(on ? QStringLiteral("SID_MUSIC_BBE_ON") : QStringLiteral("SID_MUSIC_BBE_OFF"));
}

void TfmMain::bmbGateInAClick(QObject* sender) {
    const Switch s = SenderSwitch(sender);
    if (s.button == nullptr) return;
    const bool down = s.button->Down();
    s.button->SetCaption(GateCaption(down));
    FUnitControl->SetAutoMute(s.tag, Flag(down));
}

// The two lamps act as a pair of radio buttons: the clicked one is lit, the
// other put out, and the choice is sent even when it did not change.
void TfmMain::vrbMonoOut1Click(QObject* sender) {
    if (qobject_cast<TPxPowerButton*>(sender) == nullptr) return;
    auto* mono = ControlAs<TPxPowerButton>(QStringLiteral("vrbMonoOut1"));
    auto* stereo = ControlAs<TPxPowerButton>(QStringLiteral("vrbStereoOut1"));
    if (mono == nullptr || stereo == nullptr) return;
    mono->SetActive(false);
    stereo->SetActive(false);
    const bool toStereo = TagOf(*sender) != 0;
    (toStereo ? stereo : mono)->SetActive(true);
    FUnitControl->SetOutputMono(kMainOutput, toStereo ? 0 : 1);
}

void TfmMain::WireSwitches() {
    using Handler = void (TfmMain::*)(QObject*);
    struct Binding {
        const char* control;
        Handler handler;
    };
    static constexpr Binding kBindings[] = {
        {"bmbInvInA", &TfmMain::bmbInvInAClick},
        {"bmbPhaseLOut1", &TfmMain::bmbPhaseLOut1Click},
        {"bmbPhaseROut1", &TfmMain::bmbPhaseROut1Click},
        {"bmbPhaseOut2", &TfmMain::bmbPhaseOut2Click},
        {"bmbPhaseOut3", &TfmMain::bmbPhaseOut2Click},
        {"bmbPhaseLBackupOut1", &TfmMain::bmbPhaseLBackupOut1Click},
        {"bmbPhaseRBackupOut1", &TfmMain::bmbPhaseRBackupOut1Click},
        {"bmbPhaseBackupOut2", &TfmMain::bmbPhaseBackupOut2Click},
        {"bmbPhaseBackupOut3", &TfmMain::bmbPhaseBackupOut2Click},
        {"bmbMuteLOut1", &TfmMain::bmbMuteLOut1Click},
        {"bmbMuteROut1", &TfmMain::bmbMuteROut1Click},
        {"bmbMuteLBackupOut1", &TfmMain::bmbMuteLBackupOut1Click},
        {"bmbMuteRBackupOut1", &TfmMain::bmbMuteRBackupOut1Click},
        {"bmbMuteOut2", &TfmMain::bmbMuteOut2Click},
        {"bmbMuteOut3", &TfmMain::bmbMuteOut2Click},
        {"bmbMuteBackupOut2", &TfmMain::bmbMuteBackupOut2Click},
        {"bmbMuteBackupOut3", &TfmMain::bmbMuteBackupOut2Click},
        {"bmbAllMute", &TfmMain::bmbAllMuteClick},
        {"bmbMute1InA", &TfmMain::bmbMute1InAClick},
        {"bmbMute2InA", &TfmMain::bmbMute1InAClick},
        {"bmbMute3InA", &TfmMain::bmbMute1InAClick},
        {"bmbMute4InA", &TfmMain::bmbMute1InAClick},
        {"bmbFbtLevel0InA", &TfmMain::bmbFbtLevel0InAClick},
        {"bmbFbtLevel1InA", &TfmMain::bmbFbtLevel0InAClick},
        {"bmbFbtLevel2InA", &TfmMain::bmbFbtLevel0InAClick},
        {"bmbFbtLevel3InA", &TfmMain::bmbFbtLevel0InAClick},
        {"bmbFbtLevel4InA", &TfmMain::bmbFbtLevel0InAClick},
        {"bmbFbtLevel5InA", &TfmMain::bmbFbtLevel0InAClick},
        {"bmbFbtLevel6InA", &TfmMain::bmbFbtLevel0InAClick},
        {"bmbIn0", &TfmMain::bmbIn0Click},
        {"bmbIn1", &TfmMain::bmbIn0Click},
        {"bmbIn2", &TfmMain::bmbIn0Click},
        {"bmbIn3", &TfmMain::bmbIn0Click},
        {"bmbIn4", &TfmMain::bmbIn0Click},
        {"bmbBackupIn0", &TfmMain::bmbBackupIn0Click},
        {"bmbBackupIn1", &TfmMain::bmbBackupIn0Click},
        {"bmbBackupIn2", &TfmMain::bmbBackupIn0Click},
        {"bmbBackupIn3", &TfmMain::bmbBackupIn0Click},
        {"bmbBackupIn4", &TfmMain::bmbBackupIn0Click},
        {"bmbGateInA", &TfmMain::bmbGateInAClick},
        {"bmbGateInB", &TfmMain::bmbGateInAClick},
        {"vrbMonoOut1", &TfmMain::vrbMonoOut1Click},
        {"vrbStereoOut1", &TfmMain::vrbMonoOut1Click},
    };
    for (const Binding& binding : kBindings) {
        QObject* control = Control(QString::fromLatin1(binding.control));
        const Handler handler = binding.handler;
        auto click = [this, handler](QObject* sender) { (this->*handler)(sender); };
        if (auto* button = qobject_cast<TPbBmpButton*>(control)) button->SetOnClick(click);
        else if (auto* lamp = qobject_cast<TPxButtonControl*>(control)) lamp->SetOnClick(click);
    }
}

}  // namespace qv8
