#include <QString>

#include <cmath>
#include <cstdio>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/CutCurve.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "protocol/Scales.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include <algorithm>

namespace qv8 {

namespace {

// The curve view of each calculator, in the calculators' fixed order.
constexpr const char* kPlotViews[TfmMain::kPlotCount] = {
    "fftDrawInA",  "fftDrawInB",  "fftDrawOut1", "fftDrawOut2", "fftDrawOut3",
    "fftDrawOut4", "fftGainInA",  "fftGainInB",  "fftGainOut4"};

QString Printf(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// A band frequency as the band-parameter box shows it.
QString BandFrequencyText(double hz) {
    return hz >= 1000 ? Printf("%4.2f", hz * 0.001) + QStringLiteral("KHz") : Printf(" %4.1f", hz) + QStringLiteral("Hz");
}

// The page (0..5) of a curve view, or -1 when the object is none.
int ViewPage(QObject* view) {
    if (qobject_cast<LMyFFTDraw*>(view) == nullptr) return -1;
    const int page = TagOf(*view);
    return page >= 0 && page < kEqChannelCount ? page : -1;
}

void SetBoxOrLabel(QObject* control, const QString& text) {
    if (auto* box = qobject_cast<ValueBox*>(control)) box->SetText(text);
    else if (auto* label = qobject_cast<TLabel*>(control)) label->SetCaption(text);
}

// A band button of a radio group comes up only while its group allows all up.
void ReleaseBandButton(TPbBmpButton& button) {
    const bool allowAllUp = button.AllowAllUp();
    button.SetAllowAllUp(true);
    button.SetDown(false);
    button.SetAllowAllUp(allowAllUp);
}

}  // namespace

void TfmMain::SetupCurveViews() {
    for (const char* name : kPlotViews) {
        auto* view = ControlAs<LMyFFTDraw>(QString::fromLatin1(name));
        view->SetXAutoScale(false);
        view->SetYAutoScale(false);
        view->SampleRate = TSampleRate::n96000;
        view->SetXYMinMax(966, 3840, -18, 18);
        view->ResizePaintPage();
    }
}

void TfmMain::CreatePlots() {
    for (int i = 0; i < kPlotCount; ++i) {
        auto* view = ControlAs<LMyFFTDraw>(QString::fromLatin1(kPlotViews[i]));
        FCurveViews[static_cast<std::size_t>(i)] = view;
        FPlots[static_cast<std::size_t>(i)] = std::make_unique<Plot>(*view);
    }
}

void TfmMain::ResetChannelPeq(int channel) {
    auto* panel = ControlAs<TMyPEQGain>(QStringLiteral("peqPeq") + PageParts::Suffix(channel));
    if (panel == nullptr) return;
    panel->SetNowIndex(0);
    Plot& plot = PlotAt(channel);
    // The panel's rows: the shared band counts, except that the main output
    // resets its four rows like every other channel (its count there is 0).
    for (int band = panel->GetChannelNumber() - 1; band >= 0; --band) {
        const BandSlot slot = LUnitControl::GetDefaultPeqBand(channel, band);
        FUnitControl->SetPeqBand(channel, band, slot, false);
        // Queued on an open link whatever the no-send flag says; with no link
        // the send path drops it.
        SendMute(CM_MCS_PEQ(static_cast<std::uint8_t>(FDeviceId), static_cast<std::uint8_t>(channel),
                            static_cast<std::uint8_t>(band), slot.gain, slot.freq, slot.q, slot.type),
                 kNoMerge, 1);
        const double hz = FreqIndexToHz(slot.freq);
        const double db = static_cast<double>(GainIndexToDb(slot.gain));
        // The panel's change event stores its current row: make it this
        // band, so no other row's old values are sent meanwhile. Row 0 comes
        // last and stays selected.
        panel->SetNowIndex(band);
        panel->SetEqParamValue(band, hz, slot.q, db, slot.type, false);
        plot.Filter(band)->Set(db, hz, QPositionToQ(slot.q), slot.type + 1);
        plot.DrawHandle(band, static_cast<float>(db), 1);
    }
}

void TfmMain::ComputeCutCurve(int kind, int slope, double hz, int base, int page) {
    if (page < 0 || page >= kEqChannelCount) return;
    CutCurve::Compute(PlotAt(page), kind, slope, hz, base);
}

namespace {

// The slope value of a cut record: its type byte read as a signed byte.
int SlopeOf(const BandSlot& record) { return static_cast<std::int8_t>(record.type); }

// A cut record's corner in Hz, its index clamped to the scale.
double CornerOf(const BandSlot& record) {
    return static_cast<float>(FreqIndexToHz(std::min<int>(record.freq, kFreqIndexMax)));
}

}  // namespace

void TfmMain::DrawLowCutCurve(QObject* view) {
    const int page = ViewPage(view);
    if (page < 0) return;
    const BandSlot record = FUnitControl->GetHighPass(page);
    ComputeCutCurve(CutCurve::kLowCut, SlopeOf(record), CornerOf(record), Plot::kLowCutSlot, page);
    PlotAt(page).DrawSum(page);
}

void TfmMain::DrawHighCutCurve(QObject* view) {
    const int page = ViewPage(view);
    if (page < 0) return;
    const BandSlot record = FUnitControl->GetLowPass(page);
    ComputeCutCurve(CutCurve::kHighCut, SlopeOf(record), CornerOf(record), Plot::kLowCutSlot, page);
    PlotAt(page).DrawSum(page);
}

void TfmMain::DrawPeqCurve(QObject* view) {
    const int page = ViewPage(view);
    if (page < 0) return;
    auto* panel = ControlAs<TMyPEQGain>(QStringLiteral("peqPeq") + PageParts::Suffix(page));
    if (panel == nullptr) return;
    Plot& plot = PlotAt(page);
    for (int row = 0; row < panel->GetChannelNumber() && row < Plot::kLowCutSlot; ++row) {
        const double hz = panel->GetFreqValue(row);
        const double gain = panel->GetGainValue(row);
        const double q = panel->GetQValue(row);
        const int type = std::max(panel->GetTypeValue(row), 0);
        // A bypassed band adds nothing to the sum; its handle stays at its gain.
        if (panel->GetBypassValue(row)) plot.Filter(row)->Set(0, hz, q, 10);
        else plot.Filter(row)->Set(gain, hz, q, type + 1);
        plot.DrawHandle(row, static_cast<float>(gain), 1);
    }
    plot.DrawSum(page);
}

void TfmMain::SelectFirstBands() {
    for (int page = 0; page < kEqChannelCount; ++page) {
        const QString sfx = PageParts::Suffix(page);
        auto* panel = ControlAs<TMyPEQGain>(QStringLiteral("peqPeq") + sfx);
        auto* readout = ControlAs<TLabel>(QStringLiteral("lbFftParam") + sfx);
        auto* button = ControlAs<TPbBmpButton>(QStringLiteral("bmbEq1") + sfx);
        auto* view = ControlAs<LMyFFTDraw>(QStringLiteral("fftDraw") + sfx);
        if (panel == nullptr || readout == nullptr || button == nullptr || view == nullptr) return;
        button->SetDown(true);
        const double hz = panel->GetFreqValue(0);
        const double gain = panel->GetGainValue(0);
        const double q = panel->GetQValue(0);
        const int type = panel->GetTypeValue(0);
        panel->SetNowIndex(0);
        ShowEqBandParams(page, q, gain, hz);
        Plot& plot = PlotAt(page);
        plot.DrawHandle(0, static_cast<float>(gain), 1);
        plot.ShowSelectedBand(type, 0, static_cast<float>(gain), static_cast<float>(q), true);
        plot.DrawSum(0);
        ShowCurvePage(*view);
    }
}

void TfmMain::ResetEqSelection() {
    for (int page = 0; page < kEqChannelCount; ++page) {
        const QString sfx = PageParts::Suffix(page);
        auto* panel = ControlAs<TMyPEQGain>(QStringLiteral("peqPeq") + sfx);
        if (panel == nullptr) return;
        const int row = std::max(panel->GetNowIndex(), 0);
        auto* button = ControlAs<TPbBmpButton>(QStringLiteral("bmbEq%1").arg(row + 1) + sfx);
        auto* view = ControlAs<LMyFFTDraw>(QStringLiteral("fftDraw") + sfx);
        if (button == nullptr || view == nullptr) return;
        ReleaseBandButton(*button);
        ShowEqBandParams(page, 0.4, 0, 19.7);
        panel->SetNowIndex(0);
        panel->SetNowIndex(-1);
        Plot& plot = PlotAt(page);
        plot.ShowSelectedBand(1, 0, 0, 0.4F, false);
        plot.DrawSum(row);
        ShowCurvePage(*view);
    }
}

void TfmMain::ShowCurvePage(LMyFFTDraw& view) {
    if (view.AutoRedraw()) view.UpdateCurvePage();
}

void TfmMain::ShowEqBandParams(int page, double q, double gainDb, double hz) {
    if (FNoSend != 0 || page < 0 || page >= kEqChannelCount) return;
    const QString sfx = PageParts::Suffix(page);
    auto* freqSlider = ControlAs<TrackBar>(QStringLiteral("isEqFreq") + sfx);
    auto* bwSlider = ControlAs<TrackBar>(QStringLiteral("isEqBw") + sfx);
    auto* gainSlider = ControlAs<TrackBar>(QStringLiteral("isEqGain") + sfx);
    const QString boxPrefix = page == 5 ? QStringLiteral("lbEq") : QStringLiteral("cvdEq");
    QObject* freqBox = Control(boxPrefix + QStringLiteral("Freq") + sfx);
    QObject* bwBox = Control(boxPrefix + QStringLiteral("Bw") + sfx);
    QObject* gainBox = Control(boxPrefix + QStringLiteral("Gain") + sfx);
    if (freqSlider == nullptr || bwSlider == nullptr || gainSlider == nullptr || freqBox == nullptr ||
        bwBox == nullptr || gainBox == nullptr)
        return;
    // The sliders' own change handlers only show while the flag is set.
    FNoSend = 1;
    freqSlider->SetPosition(HzToFreqIndex(hz));
    // Nearest step: a gain of -9.1 dB is -9.0999... as a double, which a
    // truncation would show one step high.
    gainSlider->SetPosition(static_cast<int>(std::lround(gainDb * 10.0)) + kGainIndex0dB);
    bwSlider->SetPosition(QToQPosition(q));
    SetBoxOrLabel(freqBox, BandFrequencyText(hz));
    SetBoxOrLabel(gainBox, PageParts::GainText(gainSlider->Position()));
    SetBoxOrLabel(bwBox, PageParts::QText(std::clamp(bwSlider->Position(), 0, kQPositionMax)));
    FNoSend = 0;
}

QObject* TfmMain::FindEqFreqEdit(int page) const {
    if (page < 0 || page >= kEqChannelCount) return nullptr;
    return Control(QStringLiteral("cvdEqFreq") + PageParts::Suffix(page));
}
}  // namespace qv8
