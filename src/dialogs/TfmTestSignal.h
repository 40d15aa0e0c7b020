#pragma once

#include <QDialog>

#include <array>

class QRadioButton;

namespace qv8 {

class CommandSink;
class TComboBox;
class TPbBmpButton;

// The input-signal window ("Input Signal Select"): tells the device which
// signal to process - the analog inputs, pink or white noise, or a sine at
// one of 31 third-octave frequencies. Each choice is sent at once; showing
// and closing the window send nothing, and the device keeps the last choice.
// Its texts are fixed English.
class TfmTest : public QDialog {
    Q_OBJECT

public:
    enum Mode { AnalogIn = 0, PinkNoise = 1, WhiteNoise = 2, SineWave = 3 };
    static constexpr int kFrequencyCount = 31;
    static constexpr int kClientWidth = 280;
    static constexpr int kClientHeight = 210;

    TfmTest(CommandSink& sink, QWidget* parent = nullptr);

    QRadioButton* ModeButton(int mode) const { return FModes.at(static_cast<std::size_t>(mode)); }
    TComboBox* FrequencyList() const { return FFrequency; }
    // The list's items, index = the frequency index sent.
    static QStringList FrequencyNames();

private:
    void ModeClick(int mode);
    void FrequencyChange();
    void SendMode(int mode);

    CommandSink& FSink;
    std::array<QRadioButton*, 4> FModes{};
    TComboBox* FFrequency = nullptr;
    TPbBmpButton* FExit = nullptr;
};

}  // namespace qv8
