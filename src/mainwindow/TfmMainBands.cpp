// Editing the equaliser bands: selecting a band (band buttons, panel rows),
// the three band sliders and the keys on the frequency read-out, the
// panels' change event that stores a band and draws it, the whole-channel
// bypass, and the wheel guards. Slider moves reach the panel through the
// one-shot timer tmEqCurve, so a burst of moves is applied once.
#include <QString>

#include <algorithm>
#include <cmath>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/BandControls.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Commands.h"
#include "protocol/Scales.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {

using namespace BandControls;

namespace {

// The keys of the frequency read-out besides the arrows: plus and minus of
// the number pad and of the main keyboard.
constexpr int kVkOemPlus = 187;
constexpr int kVkOemMinus = 189;

enum BandSliderKind { kFrequency = 0, kQ = 1, kGain = 2 };

const char* const kSliderKinds[3] = {"Freq", "Bw", "Gain"};

QString SliderReadoutText(int kind, int position) {
    switch (kind) {
        case kFrequency: return PageParts::FrequencyText(std::clamp(position, 0, kFreqIndexMax));
        case kQ: return PageParts::QText(std::clamp(position, 0, kQPositionMax));
        default: return PageParts::GainText(position);
    }
}

}  // namespace

int BandControls::GainIndexOfPanelGain(double db) {
    return std::clamp(static_cast<int>(std::lround(db * 10.0)) + kGainIndex0dB, 0, kGainIndexMax);
}

void TfmMain::WireBandEditing() {
    for (int page = 0; page < kEqChannelCount; ++page) {
        if (auto* panel = PageControl<TMyPEQGain>("peqPeq", page)) {
            panel->SetOnChange([this](QObject* sender) { peqPeqInAChange(sender); });
            panel->SetOnEditMouseDown(
                [this](QObject* sender, TMouseButton, TShiftState, int, int) { peqPeqInAEditMouseDown(sender); });
            // The wheel never changes a band's type.
            panel->SetOnPeqTypeMouseWheel([](QObject*, TShiftState, int, QPoint, bool& handled) { handled = true; });
            for (int band = 0; band < panel->GetChannelNumber(); ++band)
                if (auto* button = ControlAs<TPbBmpButton>(BandButtonName(band, page)))
                    button->SetOnClick([this](QObject* sender) { bmbEq1InAClick(sender); });
        }
        if (auto* slider = PageControl<TrackBar>("isEqFreq", page))
            slider->OnChange = [this](QObject* sender) { isEqFreqInAChange(sender); };
        if (auto* slider = PageControl<TrackBar>("isEqBw", page))
            slider->OnChange = [this](QObject* sender) { isEqBwInAChange(sender); };
        if (auto* slider = PageControl<TrackBar>("isEqGain", page))
            slider->OnChange = [this](QObject* sender) { isEqGainInAChange(sender); };
        if (auto* box = PageControl<ValueBox>("cvdEqFreq", page))
            box->OnKeyDown = [this](QObject* sender, int& key, TShiftState) { cvdEqFreqInAKeyDown(sender, key); };
        if (auto* button = PageControl<TPxDemoButton>("vrbEqBypass", page))
            button->SetOnClick([this](QObject* sender) { vrbEqBypassOut1Click(sender); });
        if (auto* button = PageControl<TPxDemoButton>("vrbEqReset", page))
            button->SetOnClick([this](QObject* sender) { vrbEqResetInAClick(sender); });
        if (auto* lamp = PageControl<TPxPowerButton>("vrbEqShowAll", page))
            lamp->SetOnClick([this](QObject* sender) { vrbEqShowAllInAClick(sender); });
    }
    // The slope boxes whose wheel is held back (the woofer's two are not).
    for (const char* name : {"cmbLowCutSlopInA", "cmbLowCutSlopInB", "cmbLowCutSlopOut2", "cmbHighCutSlopOut2"})
        if (auto* box = ControlAs<TPbComboBox>(QString::fromLatin1(name)))
            box->SetOnMouseWheel([](QObject*, TShiftState, int, QPoint, bool& handled) { handled = true; });

    for (const char* name : {"fftDrawInA", "fftDrawInB", "fftDrawOut1", "fftDrawOut2", "fftDrawOut3", "fftDrawOut4",
                             "fftGainInA", "fftGainInB", "fftGainOut4"}) {
        auto* view = ControlAs<LMyFFTDraw>(QString::fromLatin1(name));
        if (view == nullptr) continue;
        // Moves without a button show the cross over a handle.
        view->setMouseTracking(true);
        view->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            fftDrawInAMouseDown(s, b, sh, x, y);
        };
        view->OnMouseMove = [this](QObject* s, TShiftState sh, int x, int y) { fftDrawInAMouseMove(s, sh, x, y); };
        view->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            fftDrawInAMouseUp(s, b, sh, x, y);
        };
    }
    WireCutFilters();
    WireCurveDragEnd();

    FRedraws.eq.Attach(*ControlAs<TTimer>(QStringLiteral("tmEqCurve")),
                       [this](const EqSliderEdit& edit) { tmEqCurveTimer(edit); });
    FRedraws.cut.Attach(*ControlAs<TTimer>(QStringLiteral("tmHpLpCurve")),
                        [this](const CutCurveEdit& edit) { tmHpLpCurveTimer(edit); });
    FRedraws.drag.Attach(*ControlAs<TTimer>(QStringLiteral("tmMouseEqCurve")),
                         [this](const BandDragEdit& edit) { tmMouseEqCurveTimer(edit); });
}

// ---- Selecting a band ----

void TfmMain::bmbEq1InAClick(QObject* sender) {
    auto* button = qobject_cast<TPbBmpButton*>(sender);
    if (button == nullptr) return;
    SelectBand(button->GroupIndex() - 1, button->Tag());
}

void TfmMain::peqPeqInAEditMouseDown(QObject* sender) {
    auto* panel = qobject_cast<TMyPEQGain*>(sender);
    if (panel == nullptr) return;
    const int page = EqPageOf(*panel);
    const int band = panel->GetNowIndex();
    if (page < 0) return;
    auto* button = ControlAs<TPbBmpButton>(BandButtonName(band, page));
    if (button == nullptr || PageControl<TLabel>("lbFftParam", page) == nullptr) return;
    button->SetDown(true);
    SelectBand(page, band);
}

// The band's values go onto the sliders and read-outs without sending, and
// the view shows its handle, read-out and fill.
void TfmMain::SelectBand(int page, int band) {
    if (page < 0 || page >= kEqChannelCount) return;
    auto* panel = PageControl<TMyPEQGain>("peqPeq", page);
    auto* help = PageControl<TLabel>("lbFftParam", page);
    if (panel == nullptr || help == nullptr) return;
    const double hz = panel->GetFreqValue(band);
    const double gain = panel->GetGainValue(band);
    const double q = panel->GetQValue(band);
    const int type = panel->GetTypeValue(band);
    panel->SetNowIndex(band);
    ShowEqBandParams(page, q, gain, hz);
    Plot& plot = PlotAt(page);
    plot.DrawHandle(band, static_cast<float>(gain), 1);
    plot.ShowSelectedBand(type, band, static_cast<float>(gain), static_cast<float>(q), true);
    plot.DrawSum(band);
    if (auto* view = PageControl<LMyFFTDraw>("fftDraw", page)) view->UpdateCurvePage();
    help->setVisible(true);
}

// ---- The band sliders ----

void TfmMain::isEqFreqInAChange(QObject* sender) { BandSliderChange(sender, kFrequency); }
void TfmMain::isEqBwInAChange(QObject* sender) { BandSliderChange(sender, kQ); }
void TfmMain::isEqGainInAChange(QObject* sender) { BandSliderChange(sender, kGain); }

// Shows the slider's value and leaves it for tmEqCurve, which writes it into
// the selected row; the panel's change event then stores, sends and draws.
// While the no-send flag is set (the sliders are being put on a band) the
// slider only moves.
void TfmMain::BandSliderChange(QObject* sender, int kind) {
    auto* slider = qobject_cast<TrackBar*>(sender);
    if (slider == nullptr || NoSend()) return;
    const int page = EqPageOf(*slider);
    if (page < 0) return;
    QObject* readout = Control(QString::fromLatin1(ReadoutPrefix(page)) + QString::fromLatin1(kSliderKinds[kind]) +
                               PageParts::Suffix(page));
    auto* panel = PageControl<TMyPEQGain>("peqPeq", page);
    if (readout == nullptr || panel == nullptr) return;
    const int row = panel->GetNowIndex();
    if (kind == kQ && row >= 0 && panel->GetTypeValue(row) != kPeak && slider->Position() > kShelfQPositionMax) {
        // Shelves and cuts keep Q 3.00 at most; the move raises this
        // handler again with the limit.
        slider->SetPosition(kShelfQPositionMax);
        return;
    }
    const int position = slider->Position();
    SetBoxOrLabel(readout, SliderReadoutText(kind, position));
    EqSliderEdit edit;
    edit.kind = kind;
    edit.page = page;
    edit.hz = static_cast<float>(FreqIndexToHz(std::clamp(position, 0, kFreqIndexMax)));
    edit.qPosition = static_cast<float>(position);
    edit.gainDb = (position - kGainIndex0dB) / 10.0;
    FRedraws.eq.Arm(edit);
}

void TfmMain::tmEqCurveTimer(const EqSliderEdit& edit) {
    auto* panel = PageControl<TMyPEQGain>("peqPeq", edit.page);
    if (panel == nullptr || edit.page < 0 || edit.page >= kEqChannelCount) return;
    const int row = panel->GetNowIndex();
    switch (edit.kind) {
        case kFrequency: panel->SetFreqValue(row, edit.hz); break;
        case kQ: panel->SetQValue(row, edit.qPosition); break;
        case kGain: panel->SetGainValue(row, edit.gainDb); break;
        default: break;
    }
}

// The read-outs are read-only: these keys step the selected band's sliders,
// which show and apply the step as a drag would. A key that steps is taken
// here, so it never goes on to scroll the page behind the read-out.
void TfmMain::cvdEqFreqInAKeyDown(QObject* sender, int& key) {
    if (sender == nullptr) return;
    const int page = EqPageOf(*sender);
    if (page < 0) return;
    auto* freq = PageControl<TrackBar>("isEqFreq", page);
    auto* bw = PageControl<TrackBar>("isEqBw", page);
    auto* gain = PageControl<TrackBar>("isEqGain", page);
    if (freq == nullptr || bw == nullptr || gain == nullptr || PageControl<TMyPEQGain>("peqPeq", page) == nullptr ||
        PageControl<TLabel>("lbFftParam", page) == nullptr)
        return;
    const auto step = [](TrackBar& slider, int by) { slider.SetPosition(slider.Position() + by); };
    switch (key) {
        case VK_LEFT: step(*freq, -1); break;
        case VK_RIGHT: step(*freq, 1); break;
        case VK_ADD:
        case kVkOemPlus: step(*bw, 1); break;
        case VK_SUBTRACT:
        case kVkOemMinus: step(*bw, -1); break;
        case VK_UP: step(*gain, 1); break;
        case VK_DOWN: step(*gain, -1); break;
        default: return;
    }
    key = 0;
}

// ---- The panels ----

// A row of a panel changed (by the user or a program setter): the row is
// stored in the model (sent unless the no-send flag is set) and, unless the
// flag is set, selected and drawn. A drag on a curve view stores its band
// itself, so its panel changes are passed over here.
void TfmMain::peqPeqInAChange(QObject* sender) {
    if (FDragHandle != -1) return;
    auto* panel = qobject_cast<TMyPEQGain*>(sender);
    if (panel == nullptr) return;
    const int page = EqPageOf(*panel);
    if (page < 0) return;
    const int row = panel->GetNowIndex();
    auto* view = PageControl<LMyFFTDraw>("fftDraw", page);
    auto* button = ControlAs<TPbBmpButton>(BandButtonName(row, page));
    if (view == nullptr || button == nullptr || PageControl<TLabel>("lbFftParam", page) == nullptr) return;
    panel->SetNowIndex(row);

    const double hz = panel->GetFreqValue(row);
    const double gain = panel->GetGainValue(row);
    double q = panel->GetQValue(row);
    const int type = std::max(panel->GetTypeValue(row), 0);
    const bool bypass = panel->GetBypassValue(row);
    LUnitControl& model = UnitControl();
    const bool bypassClick = (model.GetPeqBypass(page, row) != 0) != bypass;
    if (!bypassClick) {
        const int storedType = model.GetPeqBand(page, row).type;
        if (type == kPeak) {
            if (storedType != kPeak) {
                // Back to a peak: the band's factory Q.
                const int position = std::min<int>(LUnitControl::GetDefaultPeqBand(page, row).q, kQPositionMax);
                const double factoryQ = kQTable[static_cast<std::size_t>(position)];
                if (q != factoryQ) {
                    q = factoryQ;
                    panel->SetQValue(row, position);
                }
            }
        } else if (storedType == type) {
            if (q > kShelfQMax) {
                q = kShelfQMax;
                panel->SetQValue(row, QToQPosition(kShelfQMax));
            }
        } else if (q != kShelfQ) {
            q = kShelfQ;
            panel->SetQValue(row, kShelfQPosition);
        }
    }

    BandSlot slot;
    slot.gain = static_cast<std::uint16_t>(GainIndexOfPanelGain(gain));
    slot.freq = static_cast<std::uint16_t>(std::clamp(HzToFreqIndex(hz), 0, kFreqIndexMax));
    slot.q = static_cast<std::uint8_t>(std::clamp(QToQPosition(q), 0, kQPositionMax));
    slot.type = static_cast<std::uint8_t>(type);
    if (bypassClick) model.SetPeqBandNow(page, row, slot, bypass);
    else model.SetPeqBand(page, row, slot, bypass);
    if (NoSend()) return;

    button->SetDown(true);
    Plot& plot = PlotAt(page);
    if (bypass) plot.Filter(row)->Set(0, hz, q, 10);
    else plot.Filter(row)->Set(gain, hz, q, type + 1);
    plot.DrawHandle(row, static_cast<float>(gain), 1);
    plot.ShowSelectedBand(type, row, static_cast<float>(gain), static_cast<float>(q), true);
    plot.DrawSum(page);
    view->UpdateCurvePage();
    ShowEqBandParams(page, q, gain, hz);
}

// ---- The whole channel's bypass ----

void TfmMain::vrbEqBypassOut1Click(QObject* sender) {
    if (sender == nullptr) return;
    const int page = EqPageOf(*sender);
    if (page < 0) return;
    auto* view = PageControl<LMyFFTDraw>("fftDraw", page);
    if (view == nullptr) return;
    LUnitControl& model = UnitControl();
    std::uint16_t mask = model.GetEqBypassMask();
    const std::uint16_t bit = static_cast<std::uint16_t>(1U << page);
    const bool bypassed = (mask & bit) == 0;
    mask = bypassed ? static_cast<std::uint16_t>(mask | bit) : static_cast<std::uint16_t>(mask & ~bit);
    view->DrawTextA(view->width() / 2 - 180, view->height() / 2 - 60, 60, clBtnFace, "Times New Roman",
                    bypassed ? "BYPASS" : "");
    model.SetEqBypassMask(mask);
    view->UpdateCurvePage();
    // The store sends nothing: the command goes from here, whatever the
    // no-send flag says.
    SendCommand(CM_MCS_CMD(DeviceId(), Code::EqBypass, static_cast<std::uint8_t>(page),
                           static_cast<std::uint8_t>(bypassed ? 1 : 0)),
                kMayMerge, kFramed);
}

}  // namespace qv8
