// The preset operations' host and the preset name lists: timers, meters,
// read-outs of the main window, and the secondary windows they reach.
#include <QString>

#include <string>

#include "controls/LProgressBar.h"
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMainLinkParts.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/platform/sys/AnsiCodePage.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/plot/controls/vLed.h"

namespace qv8 {

namespace {

constexpr const char* kLevelMeters[] = {"pbLevelBackupInA", "pbLevelBackupInB", "pbLevelOut1", "pbLevelBackupOut1",
                                        "pbLevelOut2",      "pbLevelBackupOut2", "pbLevelOut3", "pbLevelBackupOut3"};
constexpr const char* kCompressorLamps[] = {"ilrCompLedOut1", "ilrCompLedOut2", "ilrCompLedOut3",
                                            "ilrCompLedBackupOut1", "ilrCompLedBackupOut2", "ilrCompLedBackupOut3"};

// A slot name from the device's code page; a zero byte shows as a blank.
QString DeviceName(const std::string& bytes) {
    std::string name = bytes;
    for (char& c : name) {
        if (c == '\0') c = ' ';
    }
    return QString::fromStdString(FromAnsi(name));
}

}  // namespace

void TfmMain::StopMeterTimers() {
    for (const char* name : {"tmInLevelDet", "tmCheckSn"}) ControlAs<TTimer>(QString::fromLatin1(name))->SetEnabled(false);
}

void TfmMain::StartMeterTimers() {
    for (const char* name : {"tmInLevelDet", "tmCheckSn"}) ControlAs<TTimer>(QString::fromLatin1(name))->SetEnabled(true);
}

void TfmMain::ResetLevelMeters() {
    for (const char* name : kLevelMeters) {
        if (auto* meter = ControlAs<LProgressBar>(QString::fromLatin1(name))) meter->SetPosition(0);
    }
    for (const char* name : kCompressorLamps) {
        if (auto* lamp = ControlAs<plot::TvLedRectangle>(QString::fromLatin1(name))) lamp->SetActive(false);
    }
    for (const char* name : {"bmbIn1", "bmbBackupIn1"}) {
        if (auto* button = ControlAs<TPbBmpButton>(QString::fromLatin1(name))) {
            TFont font = button->Font();
            font.SetColor(0);
            button->SetFont(font);
        }
    }
}

void TfmMain::RestartPolling() { ControlAs<TTimer>(QStringLiteral("tmPolling"))->SetEnabled(true); }
void TfmMain::StartUploadTimer() { ControlAs<TTimer>(QStringLiteral("tmUpload"))->SetEnabled(true); }
void TfmMain::StartDisconnectTimer() { ControlAs<TTimer>(QStringLiteral("tmDisconnect"))->SetEnabled(true); }

void TfmMain::ShowProgress(std::string_view statusKey, int position, int maximum, bool modal) {
    if (FWindows != nullptr) FWindows->ShowProgress(GetText(QString::fromLatin1(statusKey.data(), qsizetype(statusKey.size()))), position, maximum, modal);
}

void TfmMain::SetProgressPosition(int position) {
    FLinkParts->progressPosition = position;
    if (FWindows != nullptr) FWindows->SetProgressPosition(position);
}

void TfmMain::FinishProgress() {
    if (FWindows != nullptr) FWindows->FinishProgress();
}

void TfmMain::CloseProgress() {
    if (FWindows != nullptr) FWindows->CloseProgress();
}

void TfmMain::HideProgress() {
    if (FWindows != nullptr) FWindows->HideProgress();
}

void TfmMain::ShowInformation(std::string_view key) {
    if (FWindows != nullptr) FWindows->ShowInformation(GetText(QString::fromLatin1(key.data(), qsizetype(key.size()))));
}

void TfmMain::ShowStoredPreset(int slot, std::span<const std::uint8_t, kNameLength> name) {
    const std::string bytes(reinterpret_cast<const char*>(name.data()), name.size());
    ControlAs<TLabel>(QStringLiteral("lbPstNum"))->SetCaption(QStringLiteral("U%1").arg(slot, 2, 10, QLatin1Char('0')));
    ControlAs<TLabel>(QStringLiteral("lbPstName"))->SetCaption(DeviceName(bytes));
    SetRecallName(slot, bytes);
    SetStoreName(slot - 1, bytes);
}

// Restarted at every step: a timer already running is not restarted by
// being enabled again.
void TfmMain::StartStepWatch() {
    TTimer* watch = LinkTimer("tmStepWatch");
    watch->SetEnabled(false);
    watch->SetEnabled(true);
}

void TfmMain::StopStepWatch() { LinkTimer("tmStepWatch")->SetEnabled(false); }

void TfmMain::OperationFailed(std::string_view messageKey) { GiveUpWait(messageKey); }

void TfmMain::SetPresetReadout() {
    const int slot = FPresets->PresetNo();
    ControlAs<TLabel>(QStringLiteral("lbPstNum"))
        ->SetCaption(slot >= 1 ? QStringLiteral("U%1").arg(slot, 2, 10, QLatin1Char('0'))
                               : QStringLiteral("F%1").arg(slot + 1, 2, 10, QLatin1Char('0')));
    const auto name = FUnitControl->GetName();
    std::string bytes(reinterpret_cast<const char*>(name.data()), name.size());
    bytes = bytes.substr(0, bytes.find('\0'));
    ControlAs<TLabel>(QStringLiteral("lbPstName"))->SetCaption(QString::fromStdString(FromAnsi(bytes)));
}

// The whole window, so that no menu, key, page or close request reaches it
// while a download runs (closeEvent refuses a close while it is disabled).
// Qt disables the windows a window owns with it; of those the progress
// window alone takes its own state again, so that the text and bar the user
// watches stay readable. Every other window stays disabled with the main
// window: a compressor window left open, say, must not send edits between
// the download's pages. Enabling the main window enables them all again.
// Disconnect and every ending of a download come through here.
void TfmMain::UpdateMainWindowEnabled() {
    const bool enabled = !FPresets->DisablesMainWindow();
    setEnabled(enabled);
    if (!enabled && FWindows != nullptr) FWindows->KeepProgressWindowEnabled();
}

void TfmMain::SetRecallName(int row, const std::string& name) {
    if (FWindows != nullptr) FWindows->SetRecallName(row, DeviceName(name));
}

void TfmMain::SetStoreName(int row, const std::string& name) {
    if (FWindows != nullptr) FWindows->SetStoreName(row, DeviceName(name));
}

}  // namespace qv8
