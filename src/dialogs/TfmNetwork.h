#pragma once

#include <QDialog>

#include "links/ScanTryPlan.h"

class QLabel;
class QProgressBar;

namespace qv8 {

class TfmMain;
class TPbBmpButton;
class TTimer;

// The scan window: runs the device search try by try (USB or the network
// first when there is one, then each listed serial port), each try with its
// time limit, and shows which try runs. "Demo" closes it without a device.
class TfmNetwork : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 359;
    static constexpr int kClientHeight = 150;

    explicit TfmNetwork(TfmMain& main, QWidget* parent = nullptr);

    // A new search: buttons off, the port list made, the first try started.
    void StartScan();
    // The device answered (1), or the try failed (0): the try ends 100 ms later.
    void SetFound(bool found);
    bool Found() const { return FSearch.Found(); }
    // A link failed: "Link Broken", the buttons come on, no progress window.
    void LinkFailed();
    // Shown modally (the main window takes no input meanwhile).
    void ShowModal();
    void ResetProgress();

    QString ScanText() const;
    QString TryCounterText() const;
    const ScanSearch& Search() const { return FSearch; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ListPortsAndStart();
    void StartTry();
    void EndTry();
    void RunTry();
    void Demo();
    void SetButtonsEnabled(bool enabled);
    TTimer* Timer(const char* name) const;

    TfmMain& FMain;
    ScanSearch FSearch;
    QLabel* FScan = nullptr;
    QLabel* FDeviceId = nullptr;
    QProgressBar* FProgress = nullptr;
    TPbBmpButton* FOk = nullptr;
    TPbBmpButton* FExit = nullptr;
};

}  // namespace qv8
