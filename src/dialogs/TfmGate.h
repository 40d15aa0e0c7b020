#pragma once

#include "dialogs/DynamicsWindow.h"

namespace qv8 {

// The noise gate of the microphone input: threshold, attack, release and
// hold on four sliders, and the gate's transfer curve. Every slider move
// sends all four gate words through the main window. The model keeps no copy
// of the gate, so the window never loads values: it shows what was last set
// in it during the run, and opening it sends nothing.
//
// The fourth group carries a ratio control's names but edits the hold time.
class TfmGate : public DynamicsWindow {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 625;
    static constexpr int kClientHeight = 263;

    explicit TfmGate(TfmMain& main, QWidget* parent = nullptr);

    void FormCreate();
    void isThresholdChange(QObject* sender) override;
    void isAttackChange(QObject* sender) override;
    void isReleaseChange(QObject* sender) override;
    void isRatioChange(QObject* sender) override;

protected:
    void FormShow() override;

private:
    void TimeChange(QObject* sender, const char* readout);
    void SendGate();
};

}  // namespace qv8
