// The reply dispatch and what follows the device: received frames and link
// errors, the meters and lamps, the link watchdog and the window's link
// timers.
#include <QColor>

#include "controls/LProgressBar.h"
#include "mainwindow/CompressorWindowFill.h"
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMainLinkParts.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/plot/controls/vLed.h"

namespace qv8 {

namespace {

// One row of the meter table: up to two bars that show the same level, and the label that takes
// its dB text. A null second name means the meter has one bar, so a loop over the names must skip
// null.
struct MeterNames {
    const char* meters[2];
    const char* readout;
};

// Meter index 0 microphone, 1 music, 2 to 4 outputs 1 to 3.
constexpr MeterNames kMeters[kLevelMeterCount] = {
    {{"pbLevelBackupInA", nullptr}, "LabelA"},
    {{"pbLevelBackupInB", nullptr}, "LabelB"},
    {{"pbLevelOut1", "pbLevelBackupOut1"}, "Label1"},
    {{"pbLevelOut2", "pbLevelBackupOut2"}, "Label2"},
    {{"pbLevelOut3", "pbLevelBackupOut3"}, "Label3"},
};

// Changes a copy of the button's font and sets it back, so only the colour differs. Null is
// accepted, which lets callers pass a ControlAs result straight in.
void SetCaptionColour(TPbBmpButton* button, std::uint32_t colour) {
    if (button == nullptr) return;
    TFont font = button->Font();
    font.SetColor(static_cast<TColor>(colour));
    button->SetFont(font);
}

}  // namespace

// The hidden read-outs of the meters' levels in dB.
void TfmMain::BuildMeterReadouts() {
    for (const MeterNames& names : kMeters) {
        auto* label = new TLabel(FClient);
        label->setObjectName(QString::fromLatin1(names.readout));
        label->setVisible(false);
    }
    // Runs after the loop, when the labels carry their object names; SetMeter later looks them up
    // by those names.
    IndexControls();
}

// Handlers that act once per arming switch their timer off as their first step. Those of
// tmCheckLink, tmInLevelDet and tmProcessShow leave their timer's state alone.
void TfmMain::BuildLinkTimers() {
    LinkTimer("tmCheckLink")->SetOnTimer([this](QObject*) {
        LinkWatchdog& watchdog = FLinkParts->watchdog;
        // The limit is copied in at each tick, so a changed FWatchdogLimit counts from the next
        // tick on.
        watchdog.SetLimit(FWatchdogLimit);
        const bool watched = FSendPath.CommProc() != nullptr || FSendPath.UsbProc() != nullptr;
        const bool drop = watchdog.Tick(watched, FLinkParts->connect.Linked());
        // Copied back before LinkLost, so the field already holds this tick's count when the link
        // is dropped.
        FWatchdogCount = watchdog.Count();
        if (drop) LinkLost();
    });
    LinkTimer("tmInLevelDet")->SetOnTimer([this](QObject*) {
        SendCommand(CM_MCS_CMD(DeviceId(), Code::Meters), kMayMerge, kFramed);
    });
    LinkTimer("tmPolling")->SetOnTimer([this](QObject*) {
        // One arming gives one Polling and one KeepAlive command; PresetFileSettled arms the timer
        // again.
        LinkTimer("tmPolling")->SetEnabled(false);
        SendCommand(CM_MCS_CMD(DeviceId(), Code::Polling), kNoMerge, kFramed);
        SendCommand(CM_MCS_CMD(DeviceId(), Code::KeepAlive), kMayMerge, kFramed);
    });
    LinkTimer("tmComScan")->SetOnTimer([this](QObject*) {
        LinkTimer("tmComScan")->SetEnabled(false);
        // Checked when the timer fires, not when OnForeignSender arms it: by then the scan window
        // may be closed or the transport gone.
        if (FWindows == nullptr || !FWindows->IsScanWindowVisible() || !FSendPath.AnyTransport()) return;
        FLinkParts->connector.DropAll();
        SyncLinkFields();
        FWindows->SetScanFound(false);
    });
    LinkTimer("tmDisconnect")->SetOnTimer([this](QObject*) {
        LinkTimer("tmDisconnect")->SetEnabled(false);
        if (!FSendPath.AnyTransport()) return;
        Disconnect();
        if (FWindows != nullptr) FWindows->ScanLinkFailed();
    });
    LinkTimer("tmLinkBroken")->SetOnTimer([this](QObject*) {
        LinkTimer("tmLinkBroken")->SetEnabled(false);
        if (FSendPath.AnyTransport()) LinkLost();
    });
    LinkTimer("tmProcessShow")->SetOnTimer([this](QObject*) { ShowPendingProgress(); });
    LinkTimer("tmStepWatch")->SetOnTimer([this](QObject*) {
        // Off before the call, so that a step watch started from within OnStepTimeout would not be
        // switched off again here.
        LinkTimer("tmStepWatch")->SetEnabled(false);
        FLinkParts->dispatcher.OnStepTimeout();
    });
    LinkTimer("tmPts")->SetOnTimer([this](QObject*) {
        LinkTimer("tmPts")->SetEnabled(false);
        // The unlock window opens only if the link is up and the presets are still at the Unlock
        // step when the timer fires.
        if (FWindows != nullptr && FLinkParts->connect.Linked() && FPresets->StepState() == StepState::Unlock) {
            FWindows->ShowUnlockWindow();
        }
    });
}

// A frame delivered by a transport: the bytes are the transport's and valid
// only during the call, so they are parsed at once.
void TfmMain::OnLinkFrame(LinkId, const Bytes& frame, std::uint32_t) {
    FLinkParts->dispatcher.OnFrame(frame);
    // Follows the dispatcher because handling a frame can change the link state that the window's
    // fields mirror.
    SyncLinkFields();
}

void TfmMain::OnLinkError(const LinkError& error) {
    // The two flags are independent: one error can end a connection attempt, drop the link, do
    // both or do neither. The attempt is ended first.
    const LinkLossResponse response = FLinkParts->connect.OnLinkError(error.code);
    if (response.endTry) {
        FLinkParts->connector.DropAll();
        SyncLinkFields();
        if (FWindows != nullptr) FWindows->SetScanFound(false);
    }
    if (response.dropLink) LinkLost();
}

// --- ReplyHost

void TfmMain::OnForeignSender() { LinkTimer("tmComScan")->SetEnabled(true); }

void TfmMain::SetScanFound(bool found) {
    // Only ever set here; a false result goes to the windows but does not clear the flag.
    if (found) FLinkParts->deviceAnswered = true;
    if (FWindows != nullptr) FWindows->SetScanFound(found);
}

void TfmMain::SetUnlockResult(std::uint8_t result) {
    if (FWindows != nullptr) FWindows->SetUnlockResult(result);
}

// The step watch stops first, so it cannot time out a step that is already settled; polling then
// resumes and the progress display closes.
void TfmMain::PresetFileSettled() {
    StopStepWatch();
    LinkTimer("tmPolling")->SetEnabled(true);
    CloseProgress();
}

// Unlike PresetFileSettled, this does not itself stop the step watch or enable tmPolling; it
// closes the progress display, then hands the failure text's key to GiveUpWait.
void TfmMain::PresetFileFailed() {
    CloseProgress();
    GiveUpWait(kPresetFileFailedKey);
}

// --- MeterDisplay

void TfmMain::SetMeter(int index, int position, const std::string& dbText) {
    // An index outside the table is ignored. Index 2, for example, moves pbLevelOut1 and
    // pbLevelBackupOut1 and writes the text to Label1.
    if (index < 0 || index >= kLevelMeterCount) return;
    const MeterNames& names = kMeters[index];
    for (const char* name : names.meters) {
        if (name == nullptr) continue;
        if (auto* meter = ControlAs<LProgressBar>(QString::fromLatin1(name))) meter->SetPosition(position);
    }
    if (auto* label = ControlAs<TLabel>(QString::fromLatin1(names.readout))) {
        label->SetCaption(QString::fromStdString(dbText));
    }
}

void TfmMain::SetCompressorLamp(int output, bool lit) {
    if (output < 0 || output >= kCompressorLampCount) return;
    for (const QString& name : {QStringLiteral("ilrCompLedOut%1"), QStringLiteral("ilrCompLedBackupOut%1")}) {
        // Outputs count from 0 but control names from 1: output 1 sets ilrCompLedOut2 and
        // ilrCompLedBackupOut2, and below it matches a compressor window on channel 3.
        if (auto* lamp = ControlAs<plot::TvLedRectangle>(name.arg(output + 1))) lamp->SetActive(lit);
    }
    // Outputs 0..2 are channels 2..4; the compressor window shows its own channel's.
    if (FCompWindow != nullptr && FCompWindow->GetChannel() == output + 2) FCompWindow->SetLed(lit);
}

void TfmMain::SetInputColours(const InputSourceColours& colours) {
    SetCaptionColour(ControlAs<TPbBmpButton>(QStringLiteral("bmbIn1")), colours.in1);
    SetCaptionColour(ControlAs<TPbBmpButton>(QStringLiteral("bmbIn2")), colours.in2);
}

}  // namespace qv8
