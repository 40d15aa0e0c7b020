#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace qv8 {

// What the main window asks of its secondary windows (the scan, progress,
// information, confirmation and traffic-monitor windows, the preset lists).
// The windows implement it and the program's start-up hands it to the main
// window; until then the main window does without them.
class SecondaryWindows {
public:
    virtual ~SecondaryWindows() = default;

    // tmStartConnect found no link: the scan window starts the first attempt.
    virtual void StartConnect() = 0;

    // The scan window: whether it shows; shown (modally, unless it shows
    // already) with its progress bar at 0, or hidden; the found flag of its
    // try; a failed link ("Link Broken", buttons on, no progress window).
    virtual bool IsScanWindowVisible() const = 0;
    virtual void ShowScanWindow() = 0;
    virtual void HideScanWindow() = 0;
    virtual void SetScanFound(bool found) = 0;
    virtual void ScanLinkFailed() = 0;

    // The unlock window of a locked device, and the device's verdict on its password.
    virtual void ShowUnlockWindow() = 0;
    virtual void SetUnlockResult(std::uint8_t result) = 0;

    // The traffic monitor: whether it shows, and a line added and selected.
    virtual bool IsTrafficMonitorVisible() const = 0;
    virtual void AddTrafficLine(const QString& line) = 0;

    // The progress window.
    virtual void ShowProgress(const QString& status, int position, int maximum, bool modal) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void FinishProgress() = 0;
    virtual void CloseProgress() = 0;
    virtual void HideProgress() = 0;
    // The main window was disabled, which disables the windows it owns: the
    // progress window is enabled again on its own.
    virtual void KeepProgressWindowEnabled() = 0;

    // The exit window, not modal (the main window's close asks it first).
    virtual void ShowExitWindow() = 0;

    // The factory-default confirmation, modal; its OK runs FactoryReset.
    virtual void ShowFactoryWindow() = 0;

    // The equaliser reset confirmation for one page's equaliser, modal.
    virtual void ShowPeqResetWindow(int channel) = 0;

    // The information window with a message.
    virtual void ShowInformation(const QString& message) = 0;
    // The same, and onClosed runs once the user closed it.
    virtual void ShowInformationThen(const QString& message, std::function<void()> onClosed) = 0;

    // A slot name in the recall list (rows 1..16) and the store list (0..15).
    virtual void SetRecallName(int row, const QString& name) = 0;
    virtual void SetStoreName(int row, const QString& name) = 0;
};

}  // namespace qv8
