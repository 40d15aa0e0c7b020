// The effect page's echo and reverb. The echo's words travel in two combined
// commands built from the model at each send, so each carries the latest
// value of every word in it; each reverb value has a command of its own,
// sent by its model setter. The delay-like sliders send when let go
// (SliderHold); the others at every step.
#include "mainwindow/LevelTexts.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/SliderHold.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

QString EchoLatin1(const char* text) { return QString::fromLatin1(text); }

// The echo sliders' read-outs, stores and texts by tag.
struct EchoWord {
    const char* readout;
    void (LUnitControl::*store)(std::uint16_t);
    QString (*text)(int);
};

const EchoWord* EchoLevelOfTag(int tag) {
    static const EchoWord kWords[] = {
        {"cvdEchoRepeat", &LUnitControl::SetEchoRepeat, &LevelTexts::Percent},
        {"cvdEchoDouble", &LUnitControl::SetEchoDouble, &LevelTexts::Percent},
        {"cvdEchoGain", &LUnitControl::SetEchoGain, &LevelTexts::Padded3},
        {"cvdEchoRepeat2", &LUnitControl::SetEchoRepeat2, &LevelTexts::Percent},
    };
    return tag >= 0 && tag < 4 ? &kWords[tag] : nullptr;
}

QString TwoPlaces(int value) { return QString::asprintf("%2d", value); }
QString StereoWidth(int value) { return QString::asprintf("%3d ms", value); }

}  // namespace

// Tag 3 is the right side's repeat, which goes with the second delay.
void TfmMain::isEchoGainChange(QObject* sender) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    const int tag = TagOf(*bar);
    const EchoWord* word = EchoLevelOfTag(tag);
    if (word == nullptr) return;
    auto* readout = ControlAs<ValueBox>(EchoLatin1(word->readout));
    if (readout == nullptr) return;
    const int value = bar->Position();
    (FUnitControl.get()->*word->store)(static_cast<std::uint16_t>(value));
    readout->SetText(word->text(value));
    if (NoSend()) return;
    SendEcho(tag == 3);
}

void TfmMain::isEchoDelayChange(QObject* sender) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    const bool right = TagOf(*bar) == 1;
    auto* readout = ControlAs<ValueBox>(right ? EchoLatin1("cvdEchoDelay2") : EchoLatin1("cvdEchoDelay"));
    if (readout == nullptr) return;
    const auto value = static_cast<std::uint16_t>(bar->Position());
    if (right) FUnitControl->SetEchoDelay2(value);
    else FUnitControl->SetEchoDelay(value);
    readout->SetText(LevelTexts::Milliseconds(value));
    if (NoSend() || FSliderHold->Holding()) return;
    SendEcho(right);
}

void TfmMain::SendEcho(bool secondCommand) {
    const EchoWords words = FUnitControl->GetEchoWords();
    if (secondCommand) SendCommand(CM_MCS_ECHO2(DeviceId(), words), kMayMerge, kFramed);
    else SendCommand(CM_MCS_ECHO(DeviceId(), words), kMayMerge, kFramed);
}

// The pre-delay is stored only when let go; the time and level at every step.
void TfmMain::isRvbPreDelayChange(QObject* sender) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    const int value = bar->Position();
    const auto word = static_cast<std::uint16_t>(value);
    switch (TagOf(*bar)) {
    case 0:
        if (auto* readout = ControlAs<ValueBox>(EchoLatin1("cvdRvbPreDelay"))) {
            readout->SetText(LevelTexts::Milliseconds(value));
            if (!FSliderHold->Holding()) FUnitControl->SetRvbPreDelay(word);
        }
        break;
    case 1:
        if (auto* readout = ControlAs<ValueBox>(EchoLatin1("cvdRvbTime"))) {
            FUnitControl->SetRvbTime(word);
            readout->SetText(LevelTexts::ReverbTime(value));
        }
        break;
    case 5:
        if (auto* readout = ControlAs<ValueBox>(EchoLatin1("cvdRvbGain"))) {
            FUnitControl->SetRvb(word);
            readout->SetText(TwoPlaces(value));
        }
        break;
    default: break;
    }
}

void TfmMain::isRvbStereoChange(QObject* sender) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    auto* readout = ControlAs<ValueBox>(EchoLatin1("cvdRvbStereo"));
    if (readout == nullptr) return;
    const int value = bar->Position();
    readout->SetText(StereoWidth(value));
    if (NoSend() || FSliderHold->Holding()) return;
    FUnitControl->SetRvbStereo(static_cast<std::uint16_t>(value));
}

// The high cut sends at every step and once more when let go; the low cut
// at every step.
void TfmMain::isRvbHighCutChange(QObject* sender) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    const int tag = TagOf(*bar);
    if (tag != 0 && tag != 1) return;
    auto* readout = ControlAs<ValueBox>(tag == 0 ? EchoLatin1("cvdRvbHighCut") : EchoLatin1("cvdRvbLowCut"));
    if (readout == nullptr) return;
    const int value = bar->Position();
    if (tag == 0) FUnitControl->SetRvbLowPass(static_cast<std::uint16_t>(value));
    else FUnitControl->SetRvbHighPass(static_cast<std::uint16_t>(value));
    readout->SetText(LevelTexts::ReverbCut(value));
}

void TfmMain::bmbEchoStereoClick(QObject* sender) {
    auto* button = qobject_cast<TPbBmpButton*>(sender);
    if (button == nullptr) return;
    const bool stereo = button->Down();
    ShowEchoLayout(stereo);
    FUnitControl->SetEchoStereo(stereo ? 1 : 0);
    SendCommand(CM_MCS_CMD(DeviceId(), Code::EchoStereo, static_cast<std::uint8_t>(stereo ? 1 : 0)), kNoMerge, kFramed);
}

void TfmMain::ShowEchoLayout(bool stereo) {
    // The page keeps the stereo and mono places of the first repeat and
    // delay pair; the stereo one leaves room for the second pair beside it.
    // They come from the effect page's own columns, not from fixed lefts
    // (620/696 and 670/800 in a layout this page does not share), so that
    // the groups stay in their columns at every window size.
    for (const char* name : {"grpEchoRepeat", "grpEchoDelay"})
        if (auto* group = ControlAs<QWidget>(EchoLatin1(name)))
            group->move(group->property(stereo ? kEchoStereoLeft : kEchoMonoLeft).toInt(), group->y());
    for (const char* name : {"grpEchoRepeat2", "grpEchoDelay2"})
        if (auto* group = ControlAs<QWidget>(EchoLatin1(name))) group->setVisible(stereo);
    if (auto* button = ControlAs<TPbBmpButton>(EchoLatin1("bmbEchoMono")))
        button->SetCaption(GetText(stereo ? EchoLatin1("SID_OUT5_ECHO_STEREO") : EchoLatin1("SID_OUT5_ECHO_MONO")));
    if (auto* label = ControlAs<TLabel>(EchoLatin1("lbEchoDelay")))
        label->SetCaption(GetText(stereo ? EchoLatin1("SID_OUT5_DELAY_STEREO") : EchoLatin1("SID_OUT5_DELAY_MONO")));
    if (auto* label = ControlAs<TLabel>(EchoLatin1("lbEchoRepeat")))
        label->SetCaption(GetText(stereo ? EchoLatin1("SID_OUT5_REPEAT_STEREO") : EchoLatin1("SID_OUT5_REPEAT_MONO")));
}

void TfmMain::bmbEchoInvClick(QObject* sender) {
    auto* button = qobject_cast<TPbBmpButton*>(sender);
    if (button == nullptr) return;
    const int tag = TagOf(*button);
    if (tag != 0 && tag != 1) return;
    const bool down = button->Down();
    const char* key = tag == 0 ? (down ? "SID_OUT5_ECHO_INV_ON" : "SID_OUT5_ECHO_INV_OFF")
                               : (down ? "SID_OUT5_RVB_INV_ON" : "SID_OUT5_RVB_INV_OFF");
    button->SetCaption(GetText(EchoLatin1(key)));
    FUnitControl->SetPolarity(tag == 0 ? 5 : 6, down ? 1 : 0, 0);
}

void TfmMain::BindEchoHandlers() {
    auto bind = [this](const char* name, void (TfmMain::*handler)(QObject*), bool guarded) {
        auto* bar = ControlAs<TrackBar>(EchoLatin1(name));
        if (bar == nullptr) return;
        bar->OnChange = [this, handler](QObject* sender) { (this->*handler)(sender); };
        if (guarded) FSliderHold->Guard(*bar);
    };
    for (const char* name : {"isEchoRepeat", "isEchoDouble", "isEchoGain", "isEchoRepeat2"})
        bind(name, &TfmMain::isEchoGainChange, false);
    bind("isEchoDelay", &TfmMain::isEchoDelayChange, true);
    bind("isEchoDelay2", &TfmMain::isEchoDelayChange, true);
    bind("isRvbPreDelay", &TfmMain::isRvbPreDelayChange, true);
    bind("isRvbTime", &TfmMain::isRvbPreDelayChange, false);
    bind("isRvbGain", &TfmMain::isRvbPreDelayChange, false);
    bind("isRvbStereo", &TfmMain::isRvbStereoChange, true);
    bind("isRvbHighCut", &TfmMain::isRvbHighCutChange, true);
    bind("isRvbLowCut", &TfmMain::isRvbHighCutChange, false);
    if (auto* button = ControlAs<TPbBmpButton>(EchoLatin1("bmbEchoMono")))
        button->SetOnClick([this](QObject* sender) { bmbEchoStereoClick(sender); });
    for (const char* name : {"bmbEchoInv", "bmbRvbInv"})
        if (auto* button = ControlAs<TPbBmpButton>(EchoLatin1(name)))
            button->SetOnClick([this](QObject* sender) { bmbEchoInvClick(sender); });
}

}  // namespace qv8
