// The compressor groups of the output pages and of the volume page: the
// threshold sliders with their read-outs, and the settings buttons that open
// the compressor window on the group's channel.
#include "mainwindow/CompressorWindowFill.h"
#include "mainwindow/DynamicsReadouts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

// The output channels with a compressor; channel c's controls are on page c.
constexpr int kFirstCompChannel = 2;
constexpr int kLastCompChannel = 4;

}  // namespace

void TfmMain::BindCompressorControls() {
    for (int channel = kFirstCompChannel; channel <= kLastCompChannel; ++channel) {
        if (auto* slider = PageControl<TrackBar>("isCompThreshold", channel))
            slider->OnChange = [this](QObject* sender) { isCompThresholdOut1Change(sender); };
        if (auto* slider = PageControl<TrackBar>("isCompThreshold", channel, true))
            slider->OnChange = [this](QObject* sender) { isCompThresholdBackupOut1Change(sender); };
        if (auto* button = PageControl<TPbBmpButton>("bmbComp", channel))
            button->SetOnClick([this](QObject* sender) { bmbCompOut1Click(sender); });
        if (auto* button = PageControl<TPbBmpButton>("bmbComp", channel, true))
            button->SetOnClick([this](QObject* sender) { bmbCompBackupOut1Click(sender); });
    }
}

void TfmMain::isCompThresholdOut1Change(QObject* sender) { CompThresholdChange(sender, false); }

void TfmMain::isCompThresholdBackupOut1Change(QObject* sender) { CompThresholdChange(sender, true); }

void TfmMain::bmbCompOut1Click(QObject* sender) { CompSettingsClick(sender); }

void TfmMain::bmbCompBackupOut1Click(QObject* sender) { CompSettingsClick(sender); }

// A user's move refreshes the read-out and hands the position to
// SetCompParam, which moves the twin (whose handler then only refreshes its
// read-out), stores the threshold word and sends the compressor. A move made
// while the window fills its controls only refreshes the read-out.
void TfmMain::CompThresholdChange(QObject* sender, bool twin) {
    auto* slider = qobject_cast<TrackBar*>(sender);
    if (slider == nullptr) return;
    auto* readout = PageControl<ValueBox>("cvdCompThreshold", slider->Tag(), twin);
    if (readout == nullptr) return;
    readout->SetText(DynamicsReadouts::ThresholdText(slider->Position()));
    if (FNoSend != 0) return;
    SetCompParam(slider->Tag(), 0, slider->Position());
}

// Loads the channel's stored compressor into the compressor window while its
// filling flag is set (so the window only redraws), points the window at the
// channel, switches its lamp off and shows it. Whatever the user changes
// there is sent by the window itself.
void TfmMain::CompSettingsClick(QObject* sender) {
    auto* button = qobject_cast<TPbBmpButton*>(sender);
    if (button == nullptr || FCompWindow == nullptr) return;
    const int channel = button->Tag();
    FCompWindow->SetFilling(1);
    FCompWindow->ShowCompressor(FUnitControl->GetComp(channel));
    FCompWindow->SetFilling(0);
    FCompWindow->SetChannel(channel);
    FCompWindow->SetLed(false);
    FCompWindow->ShowModal();
}

}  // namespace qv8
