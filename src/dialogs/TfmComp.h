#pragma once

#include "dialogs/DynamicsWindow.h"
#include "mainwindow/CompressorWindowFill.h"

namespace qv8 {

// The compressor of one output channel (main 2, centre 3, woofer 4):
// threshold, attack, release and ratio on four sliders, the compressor's
// transfer curve and its activity lamp. The settings buttons of the main
// window load the channel's stored values into it with the filling flag set;
// after that each slider move changes one compressor word in the model and
// sends the channel's whole compressor.
//
// The channel starts at the main output (2), so a full refresh before the
// first opening fills the window from a channel that has a compressor.
class TfmComp : public DynamicsWindow, public CompressorWindowFill {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 625;
    static constexpr int kClientHeight = 298;

    explicit TfmComp(TfmMain& main, QWidget* parent = nullptr);

    void FormCreate();
    void isThresholdChange(QObject* sender) override;
    void isAttackChange(QObject* sender) override;
    void isReleaseChange(QObject* sender) override;
    void isRatioChange(QObject* sender) override;

    bool Filling() const { return FFilling != 0; }
    bool LedActive() const;

    // --- CompressorWindowFill
    int GetChannel() const override { return Channel(); }
    void SetChannel(int channel) override { DynamicsWindow::SetChannel(channel); }
    void SetFilling(int filling) override { FFilling = filling; }
    void ShowCompressor(const CompressorWords& words) override;
    void SetLed(bool lit) override;
    void ShowModal() override { DynamicsWindow::ShowModal(); }

protected:
    void FormShow() override;

private:
    // Draws the curve of the threshold and ratio sliders; false when one is missing.
    bool DrawCurve();
    void TimeChange(QObject* sender, const char* readout, int selector);

    int FFilling = 0;
};

}  // namespace qv8
