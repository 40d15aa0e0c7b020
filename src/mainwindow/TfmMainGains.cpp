// The level sliders: the master volumes of the microphone, the music and the
// effect (each on its channel page, the volume page and the preset bar, held
// at or below the channel's limit), the output gains (output page and volume
// page), the four microphone gains and the two source pre-gains.
//
// A slider moved by the user stores and sends its value once; the handler
// then moves the value's other sliders with sending held back, and their
// handlers show and store it (NoSendScope).
#include "mainwindow/LevelTexts.h"
#include "mainwindow/NoSendScope.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/StdLabel.h"

namespace qv8 {

namespace {

QString S(const char* text) { return QString::fromLatin1(text); }

// A master volume's three sliders (channel page, volume page, preset bar),
// its two read-outs and the preset bar's number.
struct VolumeGroup {
    int channel;
    const char* sliders[3];
    const char* readouts[2];
    const char* number;
};

// The effect level is model channel 5 whatever its sliders' tags.
constexpr VolumeGroup kVolumeGroups[] = {
    {0, {"isMicVol", "isMicVolBackup", "isMicVolExtra"}, {"cvdMicVol", "cvdMicVolBackup"}, "lbMicVolExtraNum"},
    {1, {"isGainInB", "isGainBackupInB", "isGainExtraInB"}, {"cvdGainInB", "cvdGainBackupInB"}, "lbGainExtraNumInB"},
    {5, {"isGainOut4", "isGainBackupOut4", "isGainExtraOut4"}, {"cvdGainOut4", "cvdGainBackupOut4"},
     "lbGainExtraNumOut4"},
};
constexpr int kMicrophoneVolume = 0;
constexpr int kMusicVolume = 1;
constexpr int kEffectLevel = 2;

}  // namespace

void TfmMain::isMicVolBackupChange(QObject* sender) { VolumeChange(kMicrophoneVolume, sender); }
void TfmMain::isGainInBChange(QObject* sender) { VolumeChange(kMusicVolume, sender); }
void TfmMain::isGainOut4Change(QObject* sender) { VolumeChange(kEffectLevel, sender); }

void TfmMain::VolumeChange(int groupIndex, QObject* sender) {
    const VolumeGroup& group = kVolumeGroups[groupIndex];
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    TrackBar* sliders[3];
    for (int i = 0; i < 3; ++i)
        if ((sliders[i] = ControlAs<TrackBar>(S(group.sliders[i]))) == nullptr) return;
    auto* pageReadout = ControlAs<ValueBox>(S(group.readouts[0]));
    auto* volumeReadout = ControlAs<ValueBox>(S(group.readouts[1]));
    auto* number = ControlAs<TLabel>(S(group.number));
    if (pageReadout == nullptr || volumeReadout == nullptr || number == nullptr) return;

    const int value = bar->Position();
    const QString text = QString::number(value);
    if (bar == sliders[0]) pageReadout->SetText(text);
    else if (bar == sliders[1]) volumeReadout->SetText(text);
    else number->SetCaption(text);
    // A volume above the limit is moved down to it; that move runs this
    // handler again, which completes the change.
    const int limit = FUnitControl->GetLimit(group.channel);
    if (value > limit) {
        bar->SetPosition(limit);
        return;
    }
    FUnitControl->SetGain(group.channel, static_cast<std::uint16_t>(value), 0);
    {
        const NoSendScope mirror(*this);
        for (TrackBar* other : sliders)
            if (other != bar) other->SetPosition(value);
    }
    pageReadout->SetText(text);
    volumeReadout->SetText(text);
    number->SetCaption(text);
}

void TfmMain::isGainLOut1Change(QObject* sender) { OutputGainChange("L", sender, false); }
void TfmMain::isGainROut1Change(QObject* sender) { OutputGainChange("R", sender, false); }
void TfmMain::isGainOut2Change(QObject* sender) { OutputGainChange("", sender, false); }
void TfmMain::isGainLBackupOut1Change(QObject* sender) { OutputGainChange("L", sender, true); }
void TfmMain::isGainRBackupOut1Change(QObject* sender) { OutputGainChange("R", sender, true); }
void TfmMain::isGainBackupOut2Change(QObject* sender) { OutputGainChange("", sender, true); }

// side is the main output's "L" or "R", or empty for the centre and woofer,
// whose sliders' tags are their channels. The gain word is the position less
// the slider's minimum, 0 to 102; the right side is sub-index 1.
void TfmMain::OutputGainChange(const char* side, QObject* sender, bool onVolumePage) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    const int channel = TagOf(*bar);
    if (channel < 2 || channel > 4) return;
    const QByteArray slider = QByteArray("isGain") + side;
    const QByteArray readout = QByteArray("cvdGain") + side;
    const int subIndex = QByteArray(side) == "R" ? 1 : 0;
    auto* own = PageControl<ValueBox>(readout.constData(), channel, onVolumePage);
    auto* twin = PageControl<TrackBar>(slider.constData(), channel, !onVolumePage);
    auto* twinReadout = PageControl<ValueBox>(readout.constData(), channel, !onVolumePage);
    if (own == nullptr || twin == nullptr || twinReadout == nullptr) return;

    const int position = bar->Position();
    FUnitControl->SetGain(channel, static_cast<std::uint16_t>(position - bar->Min()), subIndex);
    const QString text = PageParts::OutputGainText(position);
    own->SetText(text);
    {
        const NoSendScope mirror(*this);
        twin->SetPosition(position);
    }
    twinReadout->SetText(text);
}

void TfmMain::isGain1InAChange(QObject* sender) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    const int microphone = TagOf(*bar);
    if (microphone < 0 || microphone > 3) return;
    auto* readout = ControlAs<ValueBox>(QStringLiteral("cvdGain%1InA").arg(microphone + 1));
    if (readout == nullptr) return;
    readout->SetText(QString::number(bar->Position()));
    FUnitControl->SetMicGain(microphone, static_cast<std::uint8_t>(bar->Position()));
}

// The pre-gain is left alone in the model while the window fills its controls.
void TfmMain::isDvdGainChange(QObject* sender) {
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (bar == nullptr) return;
    const int input = TagOf(*bar) != 0 ? 1 : 0;
    auto* readout = ControlAs<ValueBox>(input != 0 ? S("cvdBgmGain") : S("cvdDvdGain"));
    if (readout == nullptr) return;
    if (!NoSend()) FUnitControl->SetPreGain(input, static_cast<std::uint8_t>(bar->Position() - bar->Min()));
    readout->SetText(LevelTexts::Padded3(bar->Position()));
}

void TfmMain::BindGainHandlers() {
    auto bind = [this](const char* name, void (TfmMain::*handler)(QObject*)) {
        if (auto* bar = ControlAs<TrackBar>(S(name)))
            bar->OnChange = [this, handler](QObject* sender) { (this->*handler)(sender); };
    };
    for (const char* name : kVolumeGroups[kMicrophoneVolume].sliders) bind(name, &TfmMain::isMicVolBackupChange);
    for (const char* name : kVolumeGroups[kMusicVolume].sliders) bind(name, &TfmMain::isGainInBChange);
    for (const char* name : kVolumeGroups[kEffectLevel].sliders) bind(name, &TfmMain::isGainOut4Change);
    bind("isGainLOut1", &TfmMain::isGainLOut1Change);
    bind("isGainROut1", &TfmMain::isGainROut1Change);
    bind("isGainOut2", &TfmMain::isGainOut2Change);
    bind("isGainOut3", &TfmMain::isGainOut2Change);
    bind("isGainLBackupOut1", &TfmMain::isGainLBackupOut1Change);
    bind("isGainRBackupOut1", &TfmMain::isGainRBackupOut1Change);
    bind("isGainBackupOut2", &TfmMain::isGainBackupOut2Change);
    bind("isGainBackupOut3", &TfmMain::isGainBackupOut2Change);
    for (const char* name : {"isGain1InA", "isGain2InA", "isGain3InA", "isGain4InA"})
        bind(name, &TfmMain::isGain1InAChange);
    bind("isDvdGain", &TfmMain::isDvdGainChange);
    bind("isBgmGain", &TfmMain::isDvdGainChange);
}

}  // namespace qv8
