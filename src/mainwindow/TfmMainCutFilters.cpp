// The low-cut (high-pass) and high-cut (low-pass) filters of the pages:
// frequency sliders, slope boxes and bypass buttons. Every change is stored
// and sent at once; a slope or bypass change redraws at once, a slider move
// through the one-shot timer tmHpLpCurve.
#include <QString>

#include <algorithm>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "mainwindow/BandControls.h"
#include "mainwindow/CutCurve.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Scales.h"
#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {

using namespace BandControls;

namespace {

// The names of a cut filter's controls: "Low" + "CutFreq" and so on.
const char* CutName(int kind) { return kind == CutCurve::kLowCut ? "Low" : "High"; }

QString CutControlName(const char* prefix, int kind, const char* part, int page) {
    return QString::fromLatin1(prefix) + QString::fromLatin1(CutName(kind)) + QString::fromLatin1(part) +
           PageParts::Suffix(page);
}

// The slope byte of a cut: 0 while bypassed, else the slope item + 1.
int SlopeOf(const TPbBmpButton& bypass, const TPbComboBox& slope) {
    return bypass.Down() ? 0 : slope.ItemIndex() + 1;
}

// The record the model stores for a cut: its frequency index and slope, no
// gain and no Q.
BandSlot CutRecord(int position, int slope) {
    BandSlot record;
    record.freq = static_cast<std::uint16_t>(std::clamp(position, 0, kFreqIndexMax));
    record.type = static_cast<std::uint8_t>(slope);
    return record;
}

// The read-out mode and slot of a cut's selected band.
void ShowCutReadOut(Plot& plot, int kind) {
    if (kind == CutCurve::kLowCut) plot.ShowSelectedBand(5, Plot::kLowCutSlot, 0, 0, true);
    else if (kind == CutCurve::kHighCut) plot.ShowSelectedBand(6, Plot::kHighCutSlot, 0, 0, true);
}

// The pages that carry each cut filter.
constexpr int kLowCutPages[] = {0, 1, 3, 4};
constexpr int kHighCutPages[] = {3, 4};

}  // namespace

void TfmMain::WireCutFilters() {
    const auto wire = [this](int kind, int page) {
        if (auto* slider = ControlAs<TrackBar>(CutControlName("is", kind, "CutFreq", page)))
            slider->OnChange = kind == CutCurve::kLowCut
                                   ? TNotifyEvent([this](QObject* sender) { isLowCutFreqInAChange(sender); })
                                   : TNotifyEvent([this](QObject* sender) { isHighCutFreqOut3Change(sender); });
        if (auto* box = ControlAs<TPbComboBox>(CutControlName("cmb", kind, "CutSlop", page)))
            box->SetOnChange(kind == CutCurve::kLowCut
                                 ? TNotifyEvent([this](QObject* sender) { cmbLowCutSlopInAChange(sender); })
                                 : TNotifyEvent([this](QObject* sender) { cmbHighCutSlopOut3Change(sender); }));
        if (auto* button = ControlAs<TPbBmpButton>(CutControlName("bmb", kind, "CutBypass", page)))
            button->SetOnClick(kind == CutCurve::kLowCut
                                   ? TNotifyEvent([this](QObject* sender) { bmbLowCutBypassInAClick(sender); })
                                   : TNotifyEvent([this](QObject* sender) { bmbHighCutBypassOut3Click(sender); }));
    };
    for (int page : kLowCutPages) wire(CutCurve::kLowCut, page);
    for (int page : kHighCutPages) wire(CutCurve::kHighCut, page);
}

void TfmMain::isLowCutFreqInAChange(QObject* sender) { CutSliderChange(sender, CutCurve::kLowCut); }
void TfmMain::isHighCutFreqOut3Change(QObject* sender) { CutSliderChange(sender, CutCurve::kHighCut); }

// A slider move is stored and sent at once and drawn by tmHpLpCurve. While
// the controls are filled from the model the slider only moves.
void TfmMain::CutSliderChange(QObject* sender, int kind) {
    if (NoSend()) return;
    auto* slider = qobject_cast<TrackBar*>(sender);
    if (slider == nullptr) return;
    const int page = EqPageOf(*slider);
    if (page < 0) return;
    auto* readout = ControlAs<ValueBox>(CutControlName("cvd", kind, "CutFreq", page));
    auto* slope = ControlAs<TPbComboBox>(CutControlName("cmb", kind, "CutSlop", page));
    auto* bypass = ControlAs<TPbBmpButton>(CutControlName("bmb", kind, "CutBypass", page));
    if (readout == nullptr || slope == nullptr || bypass == nullptr) return;
    const int position = std::clamp(slider->Position(), 0, kFreqIndexMax);
    readout->SetText(PageParts::FrequencyText(position));
    const int slopeByte = SlopeOf(*bypass, *slope);
    const BandSlot record = CutRecord(position, slopeByte);
    if (kind == CutCurve::kLowCut) UnitControl().SetHighPass(page, record);
    else UnitControl().SetLowPass(page, record);
    CutCurveEdit edit;
    edit.kind = kind;
    edit.page = page;
    edit.hz = static_cast<float>(FreqIndexToHz(position));
    edit.slope = slopeByte;
    FRedraws.cut.Arm(edit);
}

void TfmMain::cmbLowCutSlopInAChange(QObject* sender) {
    if (qobject_cast<TPbComboBox*>(sender) == nullptr) return;
    CutSlopeOrBypassChange(CutCurve::kLowCut, EqPageOf(*sender), false);
}

void TfmMain::cmbHighCutSlopOut3Change(QObject* sender) {
    if (qobject_cast<TPbComboBox*>(sender) == nullptr) return;
    CutSlopeOrBypassChange(CutCurve::kHighCut, EqPageOf(*sender), false);
}

// The low cut's bypass is never merged with a queued frame, so a quick
// second click cannot swallow the first; the high cut's may be.
void TfmMain::bmbLowCutBypassInAClick(QObject* sender) {
    if (qobject_cast<TPbBmpButton*>(sender) == nullptr) return;
    CutSlopeOrBypassChange(CutCurve::kLowCut, EqPageOf(*sender), true);
}

void TfmMain::bmbHighCutBypassOut3Click(QObject* sender) {
    if (qobject_cast<TPbBmpButton*>(sender) == nullptr) return;
    CutSlopeOrBypassChange(CutCurve::kHighCut, EqPageOf(*sender), false);
}

// A new slope or bypass state: drawn, stored and sent at once.
void TfmMain::CutSlopeOrBypassChange(int kind, int page, bool urgent) {
    if (page < 0) return;
    auto* slider = ControlAs<TrackBar>(CutControlName("is", kind, "CutFreq", page));
    auto* slope = ControlAs<TPbComboBox>(CutControlName("cmb", kind, "CutSlop", page));
    auto* bypass = ControlAs<TPbBmpButton>(CutControlName("bmb", kind, "CutBypass", page));
    if (slider == nullptr || slope == nullptr || bypass == nullptr) return;
    const int position = std::clamp(slider->Position(), 0, kFreqIndexMax);
    const int slopeByte = SlopeOf(*bypass, *slope);
    ComputeCutCurve(kind, slopeByte, static_cast<float>(FreqIndexToHz(position)), Plot::kLowCutSlot, page);
    Plot& plot = PlotAt(page);
    ShowCutReadOut(plot, kind);
    const BandSlot record = CutRecord(position, slopeByte);
    if (kind == CutCurve::kHighCut) UnitControl().SetLowPass(page, record);
    else if (urgent) UnitControl().SetHighPassNow(page, record);
    else UnitControl().SetHighPass(page, record);
    plot.DrawSum(page);
    if (auto* view = PageControl<LMyFFTDraw>("fftDraw", page)) view->UpdateCurvePage();
}

void TfmMain::tmHpLpCurveTimer(const CutCurveEdit& edit) {
    if (edit.page < 0 || edit.page >= kEqChannelCount) return;
    ComputeCutCurve(edit.kind, edit.slope, edit.hz, Plot::kLowCutSlot, edit.page);
    Plot& plot = PlotAt(edit.page);
    ShowCutReadOut(plot, edit.kind);
    plot.DrawSum(edit.page);
    if (auto* view = PageControl<LMyFFTDraw>("fftDraw", edit.page)) view->UpdateCurvePage();
}

}  // namespace qv8
