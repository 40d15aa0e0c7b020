#include <QString>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "protocol/Scales.h"

namespace qv8 {

namespace {

// The curve view of each calculator, in the calculators' fixed order.
constexpr const char* kPlotViews[TfmMain::kPlotCount] = {
    "fftDrawInA",  "fftDrawInB",  "fftDrawOut1", "fftDrawOut2", "fftDrawOut3",
    "fftDrawOut4", "fftGainInA",  "fftGainInB",  "fftGainOut4"};

// The page suffix of channel c (0..5): "InA", "InB", "Out1" .. "Out4".
QString PageSuffix(int channel) {
    return channel < 2 ? QStringLiteral("In") + QChar(u'A' + channel) : QStringLiteral("Out") + QChar(u'1' + channel - 2);
}

// The volume page's views copy the sum of these pages, in view order 6, 7, 8.
constexpr int kVolumeSources[3] = {0, 1, 5};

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
        FPlots[static_cast<std::size_t>(i)] = std::make_unique<Plot>(*view);
    }
}

void TfmMain::ResetChannelPeq(int channel) {
    auto* panel = ControlAs<TMyPEQGain>(QStringLiteral("peqPeq") + PageSuffix(channel));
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
        panel->SetEqParamValue(band, hz, slot.q, db, slot.type, false);
        plot.Filter(band)->Set(db, hz, QPositionToQ(slot.q), slot.type + 1);
        plot.DrawHandle(band, static_cast<float>(db), 1);
    }
}

void TfmMain::RefreshAllControls() {
    SetPresetReadout();
    DrawPageCurves();
}

void TfmMain::DrawPageCurves() {
    for (int page = 0; page < kEqChannelCount; ++page) PlotAt(page).DrawSum(page);
    for (int i = 0; i < 3; ++i) {
        Plot& source = PlotAt(kVolumeSources[i]);
        Plot& target = PlotAt(6 + i);
        target.Filter(0)->Response = source.Filter(Plot::kSumSlot)->Response;
        target.DrawCurve(0, kCurveColours[static_cast<std::size_t>(kVolumeSources[i])]);
    }
}

}  // namespace qv8
