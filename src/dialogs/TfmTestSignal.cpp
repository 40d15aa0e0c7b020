/*
 * Offers four signal modes and a list of sine frequencies, and sends the choice to the command
 * sink as soon as the user makes it. Mode clicks and list changes both end in SendMode, which
 * packs the mode together with the current list index. The table positions double as the values
 * sent, so their order is part of the protocol.
 */
#include "dialogs/TfmTestSignal.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "mainwindow/ButtonFaces.h"
#include "protocol/CommandSink.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdChoices.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

struct ModeSpec {
    const char* name;
    const char* caption;
};

// Indexed by the Mode values, so the entries must keep the order of that enum.
constexpr ModeSpec kModes[] = {{"rbAnalogIn", "Analog Input"},
                               {"rbPinkNoise", "Pink Noise"},
                               {"rbWhiteNoise", "White Noise"},
                               {"rbSineWave", "Sine Wave"}};

// The position is the index sent to the device: 1KHz, for example, is sent as 17. Reordering the
// list would select other frequencies without any visible sign.
constexpr const char* kFrequencies[TfmTest::kFrequencyCount] = {
    "20Hz",   "25Hz",    "31.5Hz", "40Hz",   "50Hz",   "63Hz",    "80Hz",   "100Hz",   "125Hz", "160Hz", "200Hz",
    "250Hz",  "315Hz",   "400Hz",  "500Hz",  "630Hz",  "800Hz",   "1KHz",   "1.25KHz", "1.6KHz", "2KHz", "2.5KHz",
    "3.15KHz", "4KHz",   "5KHz",   "6.3KHz", "8KHz",   "10KHz",   "12.5KHz", "16KHz",  "20KHz"};

}  // namespace

QStringList TfmTest::FrequencyNames() {
    QStringList names;
    for (const char* name : kFrequencies) names << QString::fromLatin1(name);
    return names;
}

TfmTest::TfmTest(CommandSink& sink, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FSink(sink) {
    setObjectName(QStringLiteral("fmTest"));
    setWindowTitle(QStringLiteral("Input Signal Select"));
    setFixedSize(kClientWidth, kClientHeight);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grpSignal"));
    group->setGeometry(12, 8, kClientWidth - 24, 148);
    int top = 18;
    for (int mode = AnalogIn; mode <= SineWave; ++mode) {
        auto* button = new QRadioButton(QString::fromLatin1(kModes[mode].caption), group);
        button->setObjectName(QString::fromLatin1(kModes[mode].name));
        button->setProperty("Tag", mode);
        button->setGeometry(16, top, 120, 22);
        // clicked is raised by the user and not by setChecked, so checking a button from code
        // sends nothing. The initial selection below relies on this.
        connect(button, &QRadioButton::clicked, this, [this, mode] { ModeClick(mode); });
        FModes[static_cast<std::size_t>(mode)] = button;
        top += 30;
    }
    FModes[AnalogIn]->setChecked(true);

    FFrequency = new TComboBox(group);
    FFrequency->setObjectName(QStringLiteral("cbSineFreq"));
    FFrequency->SetItems(FrequencyNames());
    // The first item is chosen before the change handler is attached, so building the window
    // cannot send a command.
    FFrequency->SetItemIndex(0);
    // 18 + 3 * 30 = 108 is the top of the fourth radio button, which puts the list beside Sine
    // Wave.
    FFrequency->setGeometry(140, 18 + 3 * 30, 100, 22);
    FFrequency->SetOnChange([this](QObject*) { FrequencyChange(); });

    FExit = new TPbBmpButton(this);
    FExit->setObjectName(QStringLiteral("bnExit"));
    FExit->setGeometry((kClientWidth - 90) / 2, 168, 90, 30);
    ButtonFaces::Apply(*FExit);
    FExit->SetCaption(QStringLiteral("OK"));
    FExit->SetOnClick([this](QObject*) { accept(); });
}

// The frequency index goes out with every mode, including those that are not a sine.
void TfmTest::SendMode(int mode) {
    FSink.SendCommand(CM_MCS_WORK_MODE(FSink.DeviceId(), static_cast<std::uint8_t>(mode),
                                       static_cast<std::uint8_t>(FFrequency->ItemIndex())),
                      kNoMerge, kFramed);
}

void TfmTest::ModeClick(int mode) { SendMode(mode); }

// Selecting the sine button runs its click handler, as a classic radio
// button does when code checks it; Qt's does not, so the click is run here.
void TfmTest::FrequencyChange() {
    // Picking 1KHz while Pink Noise is selected sends mode 3 with index 17 twice, once for the
    // simulated click and once for the change itself. With the sine already selected it is sent
    // once.
    QRadioButton* sine = FModes[SineWave];
    if (!sine->isChecked()) {
        sine->setChecked(true);
        ModeClick(SineWave);
    }
    SendMode(SineWave);
}

}  // namespace qv8
