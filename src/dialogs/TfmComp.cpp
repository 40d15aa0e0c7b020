/*
 * Builds the compressor window and carries values both ways between its sliders and the main
 * window. ShowCompressor moves the sliders to a channel's words; a slider's change handler writes
 * the readout, redraws the curve where the value affects it, and passes the position to
 * SetCompParam. While FFilling is nonzero the handlers still update the display but send nothing,
 * so a caller loading values must set it first and clear it afterwards. Controls are found by
 * object name, so the names in the slider table and in the lookups must agree.
 */
#include "dialogs/TfmComp.h"

#include "mainwindow/ControlFactory.h"
#include "mainwindow/DynamicsReadouts.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/plot/controls/vLed.h"

namespace qv8 {

namespace style = MainWindowStyle;
using F = ControlFactory;

namespace {

// Both axes run from −40 dB to +20 dB.
constexpr double kAxisMin = -40;
constexpr double kAxisSpan = 60;
constexpr int kMainOutput = 2;

// The words SetCompParam changes.
enum CompWord { kThreshold = 0, kAttack = 1, kRelease = 2, kRatio = 3 };

// The four groups take 4 * 76 + 3 * 3 = 313 pixels, so they end at 617 and leave 8 of the window's
// 625; downwards 44 + 246 = 290 leaves 8 of 298.
constexpr int kGroupLeft = 304;
constexpr int kGroupWidth = 76;
constexpr int kGroupGap = 3;
constexpr int kLedGroupTop = 8;
constexpr int kLedGroupHeight = 30;
constexpr int kGroupTop = 44;
constexpr int kGroupHeight = 246;

}  // namespace

TfmComp::TfmComp(TfmMain& main, QWidget* parent)
    : DynamicsWindow(main, "fmComp", kClientWidth, kClientHeight, kMainOutput, parent) {
    AddPlot("ipComp", {8, 12, 288, 274}, kAxisMin, kAxisSpan);

    const int groupsWidth = 4 * kGroupWidth + 3 * kGroupGap;
    auto* ledGroup = F::Section(this, "grpCompLed", {kGroupLeft, kLedGroupTop, groupsWidth, kLedGroupHeight});
    F::Label(ledGroup, "lbCompLed", {8, 7, groupsWidth - 56, 16}, {}, Qt::AlignLeft, style::kText, style::kFontSize);
    F::Led(ledGroup, "ilrCompLed", {groupsWidth - 40, 8, 30, 14}, 0);

    // The numbers are the range and the start position, and the last text must suit that position.
    // Threshold counts half decibels, so 40 reads +20.0dB; the times read one above the position,
    // so 49 is 50ms and 499 is 500ms.
    const SliderGroup groups[] = {
        {"grpThreshold", "lbThreshold", "isThreshold", "cvdThreshold", -80, 40, 40, "+20.0dB"},
        {"grpAttack", "lbAttack", "isAttack", "cvdAttack", 0, 199, 49, "50ms"},
        {"grpRelease", "lbRelease", "isRelease", "cvdRelease", 0, 998, 499, "500ms"},
        {"grpRatio", "lbRatio", "isRatio", "cvdRatio", 0, 15, 7, "1:3.0"},
    };
    AddSliderRow(groups, {kGroupLeft, kGroupTop, kGroupWidth, kGroupHeight}, kGroupGap);
    // Draws into the plot, so it has to follow AddPlot.
    FormCreate();
}

// The layout's first drawing: a straight unity line with the marker in the
// top corner.
void TfmComp::FormCreate() { Plot().Show({{{{20, 20}, {-10, -10}, {-40, -40}}}, {19.8, 20.4}}); }

void TfmComp::FormShow() {
    ApplyText("SID_COMP_TITLE");
    ApplyLabelText("lbCompLed", "SID_COMP_LED");
    ApplyLabelText("lbThreshold", "SID_COMP_THRESHOLD");
    ApplyLabelText("lbAttack", "SID_COMP_ATTACK");
    ApplyLabelText("lbRelease", "SID_COMP_RELEASE");
    ApplyLabelText("lbRatio", "SID_COMP_RATIO");
}

void TfmComp::ShowCompressor(const CompressorWords& words) {
    auto* threshold = ControlAs<TrackBar>(QStringLiteral("isThreshold"));
    auto* attack = ControlAs<TrackBar>(QStringLiteral("isAttack"));
    auto* release = ControlAs<TrackBar>(QStringLiteral("isRelease"));
    auto* ratio = ControlAs<TrackBar>(QStringLiteral("isRatio"));
    // All four sliders are looked up before one is moved, so a missing control leaves the window
    // as it was instead of half filled.
    if (threshold == nullptr || attack == nullptr || release == nullptr || ratio == nullptr) return;
    // The stored threshold counts up from the slider's minimum: word 0 gives -80 and word 120
    // gives 40. The other three words are slider positions as they stand.
    threshold->SetPosition(words.threshold + threshold->Min());
    attack->SetPosition(words.attack);
    release->SetPosition(words.release);
    ratio->SetPosition(words.ratio);
}

bool TfmComp::LedActive() const {
    const auto* led = ControlAs<plot::TvLedRectangle>(QStringLiteral("ilrCompLed"));
    return led != nullptr && led->Active();
}

void TfmComp::SetLed(bool lit) {
    if (auto* led = ControlAs<plot::TvLedRectangle>(QStringLiteral("ilrCompLed"))) led->SetActive(lit);
}

// Reads both sliders afresh, so a move of either one draws with the current value of the other.
bool TfmComp::DrawCurve() {
    auto* threshold = ControlAs<TrackBar>(QStringLiteral("isThreshold"));
    auto* ratio = ControlAs<TrackBar>(QStringLiteral("isRatio"));
    if (threshold == nullptr || ratio == nullptr) return false;
    Plot().Show(CompressorTransferCurve(ThresholdDb(threshold->Position()), ratio->Position(), ratio->Max()));
    return true;
}

void TfmComp::isThresholdChange(QObject* sender) {
    auto* slider = qobject_cast<TrackBar*>(sender);
    if (slider == nullptr) return;
    auto* readout = ControlAs<ValueBox>(QStringLiteral("cvdThreshold"));
    if (readout == nullptr) return;
    readout->SetText(DynamicsReadouts::ThresholdText(slider->Position()));
    // When the curve cannot be drawn because a slider is missing, the new threshold is not sent
    // either.
    if (!DrawCurve()) return;
    if (FFilling == 0) FMain.SetCompParam(Channel(), kThreshold, slider->Position());
}

void TfmComp::isRatioChange(QObject* sender) {
    auto* slider = qobject_cast<TrackBar*>(sender);
    if (slider == nullptr) return;
    auto* readout = ControlAs<ValueBox>(QStringLiteral("cvdRatio"));
    // The threshold slider is checked before the readout changes, because the curve needs it as
    // well.
    if (readout == nullptr || Control(QStringLiteral("isThreshold")) == nullptr) return;
    readout->SetText(DynamicsReadouts::RatioText(slider->Position(), slider->Max()));
    DrawCurve();
    if (FFilling == 0) FMain.SetCompParam(Channel(), kRatio, slider->Position());
}

void TfmComp::isAttackChange(QObject* sender) { TimeChange(sender, "cvdAttack", kAttack); }
void TfmComp::isReleaseChange(QObject* sender) { TimeChange(sender, "cvdRelease", kRelease); }

// Attack and release share this path, and the selector tells SetCompParam which word changed. The
// curve depends only on threshold and ratio, so it is not redrawn.
void TfmComp::TimeChange(QObject* sender, const char* readoutName, int selector) {
    auto* slider = qobject_cast<TrackBar*>(sender);
    if (slider == nullptr) return;
    auto* readout = ControlAs<ValueBox>(QString::fromLatin1(readoutName));
    if (readout == nullptr) return;
    readout->SetText(DynamicsReadouts::MillisecondsText(slider->Position()));
    if (FFilling == 0) FMain.SetCompParam(Channel(), selector, slider->Position());
}

}  // namespace qv8
