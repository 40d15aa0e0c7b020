/*
 * Builds the noise gate window and sends its settings whenever a slider changes. Each handler
 * first writes its own readout, the threshold also redraws the curve, and SendGate then collects
 * all four positions for the main window. There is no filling flag here, so moving a slider from
 * code sends just as a user's move does if it raises the change handler.
 */
#include "dialogs/TfmGate.h"

#include "mainwindow/DynamicsReadouts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"

namespace qv8 {

namespace {

// Both axes run from −100 dB to 0 dB.
constexpr double kGateAxisMin = -100;
constexpr double kGateAxisSpan = 100;
constexpr int kMicrophone = 0;

// The groups end at 298 + 4 * 78 + 3 * 3 = 619 of the window's 625 pixels, and at 8 + 247 = 255 of
// its 263 downwards.
constexpr int kGateGroupTop = 8;
constexpr int kGateGroupLeft = 298;
constexpr int kGateGroupWidth = 78;
constexpr int kGateGroupGap = 3;
constexpr int kGateGroupHeight = 247;

}  // namespace

TfmGate::TfmGate(TfmMain& main, QWidget* parent)
    : DynamicsWindow(main, "fmGate", kClientWidth, kClientHeight, kMicrophone, parent) {
    AddPlot("ipGate", {10, 14, 279, 236}, kGateAxisMin, kGateAxisSpan);
    // The threshold counts half decibels, so its start at -180 reads -90.0dB, the same value
    // FormCreate draws. The three times read one above the position: 19 is 20ms.
    const SliderGroup groups[] = {
        {"grpThreshold", "lbThreshold", "isThreshold", "cvdThreshold", -180, 0, -180, "-90.0dB"},
        {"grpAttack", "lbAttack", "isAttack", "cvdAttack", 0, 199, 49, "50ms"},
        {"grpRelease", "lbRelease", "isRelease", "cvdRelease", 0, 998, 499, "500ms"},
        {"grpRatio", "lbRatio", "isRatio", "cvdRatio", 0, 199, 19, "20ms"},
    };
    AddSliderRow(groups, {kGateGroupLeft, kGateGroupTop, kGateGroupWidth, kGateGroupHeight}, kGateGroupGap);
    FormCreate();
}

// The drawing of the start threshold, −90 dB.
void TfmGate::FormCreate() { Plot().Show(GateTransferCurve(-90)); }

void TfmGate::FormShow() {
    ApplyText("SID_GATE_TITLE");
    ApplyLabelText("lbThreshold", "SID_COMP_THRESHOLD");
    ApplyLabelText("lbAttack", "SID_COMP_ATTACK");
    ApplyLabelText("lbRelease", "SID_COMP_RELEASE");
    ApplyLabelText("lbRatio", "SID_GATE_HOLD");
}

void TfmGate::isThresholdChange(QObject* sender) {
    auto* slider = qobject_cast<TrackBar*>(sender);
    if (slider == nullptr) return;
    auto* readout = ControlAs<ValueBox>(QStringLiteral("cvdThreshold"));
    if (readout == nullptr) return;
    readout->SetText(DynamicsReadouts::ThresholdText(slider->Position()));
    Plot().Show(GateTransferCurve(ThresholdDb(slider->Position())));
    SendGate();
}

void TfmGate::isAttackChange(QObject* sender) { TimeChange(sender, "cvdAttack"); }
void TfmGate::isReleaseChange(QObject* sender) { TimeChange(sender, "cvdRelease"); }
void TfmGate::isRatioChange(QObject* sender) { TimeChange(sender, "cvdRatio"); }

// Serves attack, release and hold alike. The curve is computed from the threshold alone, so it
// stays as drawn.
void TfmGate::TimeChange(QObject* sender, const char* readoutName) {
    auto* slider = qobject_cast<TrackBar*>(sender);
    if (slider == nullptr) return;
    auto* readout = ControlAs<ValueBox>(QString::fromLatin1(readoutName));
    if (readout == nullptr) return;
    readout->SetText(DynamicsReadouts::MillisecondsText(slider->Position()));
    SendGate();
}

// All four words go out on every move, in the device's order hold, attack,
// release, threshold.
void TfmGate::SendGate() {
    auto* threshold = ControlAs<TrackBar>(QStringLiteral("isThreshold"));
    auto* attack = ControlAs<TrackBar>(QStringLiteral("isAttack"));
    auto* release = ControlAs<TrackBar>(QStringLiteral("isRelease"));
    auto* hold = ControlAs<TrackBar>(QStringLiteral("isRatio"));
    // The words only go out as a full set; if one slider is missing, nothing is sent.
    if (threshold == nullptr || attack == nullptr || release == nullptr || hold == nullptr) return;
    // The times go out as plain slider positions, but the threshold's position runs below zero and
    // is first turned into a word by GateThresholdWord.
    FMain.SetGateParam(Channel(), hold->Position(), attack->Position(), release->Position(),
                       GateThresholdWord(threshold->Position()));
}

}  // namespace qv8
