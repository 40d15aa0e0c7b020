// Editing bands and cut filters by dragging their handles on the curve
// views. A press on a handle starts a drag; each move snaps the frequency to
// the 1/30-octave grid and a band's gain to 0.1 dB, writes them into the
// panel or the cut's controls and into the model (which sends at once), and
// leaves the redraw to a one-shot timer, so a burst of moves is drawn once.
//
// The pointer is mapped through the view's own curve-page origin (PlotX,
// PlotY), so the handle under the pointer is the one drawn there whatever
// the fonts make of the margins. A drag ends on the release, and also when
// the window loses the focus or the view loses the mouse grab, so no later
// panel edit is ever ignored for a drag that never saw its release.
#include <QCursor>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "controls/PlotFilter.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/BandControls.h"
#include "mainwindow/CutCurve.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Scales.h"
#include "qv8/platform/Cursors.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/StdContainers.h"
#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {

using namespace BandControls;

namespace {

constexpr int kNoDrag = -1;
// A handle is hit within this many columns of its centre and 2 dB of its level.
constexpr int kHitColumns = 5;
constexpr double kHitDb = 2.0;
constexpr double kDragGainMax = 12.0;
// The input panels' band rows are 24 pixels apart; their boxes show 240.
constexpr int kPanelRowPitch = 24;
constexpr int kPanelBoxHeight = 240;

// What lies under the pointer on a view.
struct PointerValues {
    int column = 0;     // column on the curve page, where handles are kept
    double level = 0;   // dB
    double hz = 0;      // frequency of the grid position
};

PointerValues Under(const LMyFFTDraw& view, int x, int y) {
    PointerValues values;
    const double position = view.PlotX(x);
    const double span = view.XMax() - view.XMin();
    values.column = span != 0 ? Trunc(view.GetPlotWidth() * (position - view.XMin()) / span) : 0;
    values.level = view.PlotY(y);
    values.hz = std::pow(10.0, std::log10(kNyquist) * position / kResponsePoints);
    return values;
}

// The frequency index under the pointer, held to the scale: beyond either
// end the band stays on the first or last grid value (19.7 Hz, 20.16 kHz),
// so the panel, the model and the read-outs always agree on a grid value.
int FrequencyIndexUnder(const PointerValues& at) {
    if (!(at.hz > 0)) return 0;
    return std::clamp(HzToFreqIndex(at.hz), 0, kFreqIndexMax);
}

bool HasCut(int page, int slot) {
    if (slot == Plot::kLowCutSlot) return page == 0 || page == 1 || page == 3 || page == 4;
    return page == 3 || page == 4;
}

bool Hits(const LMyFFTDraw& view, int slot, double gain, const PointerValues& at) {
    return std::abs(at.column - view.GetBlockPos(slot).x()) < kHitColumns && std::abs(at.level - gain) < kHitDb;
}

// The handle under the pointer: a cut handle wins over the bands (the high
// cut first), and of overlapping bands the lowest. Only handles the page
// shows take part: its panel's bands and its own cut filters. -1: none.
int HandleUnder(const LMyFFTDraw& view, const TMyPEQGain& panel, int page, const PointerValues& at) {
    for (int slot : {Plot::kHighCutSlot, Plot::kLowCutSlot})
        if (HasCut(page, slot) && Hits(view, slot, 0, at)) return slot;
    const int bands = std::min(panel.GetChannelNumber(), Plot::kLowCutSlot);
    for (int band = 0; band < bands; ++band)
        if (Hits(view, band, panel.GetGainValue(band), at)) return band;
    return kNoDrag;
}

// Ends a drag when the window loses the focus or a view its mouse grab.
class DragEndWatch : public QObject {
public:
    DragEndWatch(QObject* owner, std::function<void()> end) : QObject(owner), FEnd(std::move(end)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::WindowDeactivate:
            case QEvent::FocusOut:
            case QEvent::UngrabMouse:
            case QEvent::Hide: FEnd(); break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FEnd;
};

}  // namespace

void TfmMain::WireCurveDragEnd() {
    auto* watch = new DragEndWatch(this, [this] { EndCurveDrag(); });
    watch->setObjectName(QStringLiteral("CurveDragEndWatch"));
    installEventFilter(watch);
    for (LMyFFTDraw* view : findChildren<LMyFFTDraw*>()) view->installEventFilter(watch);
}

void TfmMain::fftDrawInAMouseDown(QObject* sender, TMouseButton button, TShiftState, int x, int y) {
    FDragHandle = kNoDrag;
    auto* view = qobject_cast<LMyFFTDraw*>(sender);
    if (view == nullptr || button != TMouseButton::mbLeft) return;
    const int page = EqPageOf(*view);
    // The volume page's views show sums, not handles to drag.
    if (page < 0 || PageControl<LMyFFTDraw>("fftDraw", page) != view) return;
    auto* panel = PageControl<TMyPEQGain>("peqPeq", page);
    if (panel == nullptr) return;
    const int handle = HandleUnder(*view, *panel, page, Under(*view, x, y));
    if (handle == kNoDrag) return;
    FDragHandle = handle;
    if (handle >= Plot::kLowCutSlot) return;
    auto* bandButton = ControlAs<TPbBmpButton>(BandButtonName(handle, page));
    if (bandButton == nullptr) return;
    bandButton->SetDown(true);
    SelectBand(page, handle);
    // The input pages' panels sit in scroll boxes: the band comes into view.
    if (auto* box = PageControl<TScrollBox>("scbPeq", page)) {
        QScrollBar* bar = box->verticalScrollBar();
        const int top = bandButton->Tag() * kPanelRowPitch;
        if (top < bar->value() || top >= bar->value() + kPanelBoxHeight) bar->setValue(top);
    }
}

void TfmMain::fftDrawInAMouseMove(QObject* sender, TShiftState, int x, int y) {
    auto* view = qobject_cast<LMyFFTDraw*>(sender);
    if (view == nullptr) return;
    if (x == FLastCurvePointerX && y == FLastCurvePointerY) return;
    FLastCurvePointerX = x;
    FLastCurvePointerY = y;
    const int page = EqPageOf(*view);
    if (page < 0 || PageControl<LMyFFTDraw>("fftDraw", page) != view) return;
    auto* panel = PageControl<TMyPEQGain>("peqPeq", page);
    if (panel == nullptr) return;
    const PointerValues at = Under(*view, x, y);
    if (FDragHandle == kNoDrag) {
        // The cross shows exactly where a press would take hold: the same
        // hit test, with no scaling of the columns by the screen's density.
        const bool over = HandleUnder(*view, *panel, page, at) != kNoDrag;
        view->setCursor(QCursor(CursorShapeOf(over ? crCross : crDefault)));
        return;
    }
    const float hz = static_cast<float>(FreqIndexToHz(FrequencyIndexUnder(at)));
    if (FDragHandle < Plot::kLowCutSlot) DragBand(page, FDragHandle, at.level, hz);
    else DragCut(page, FDragHandle, hz);
}

// The band follows the pointer: panel row, model (sent at once), and the
// redraw left for tmMouseEqCurve.
void TfmMain::DragBand(int page, int band, double levelDb, float hz) {
    auto* panel = PageControl<TMyPEQGain>("peqPeq", page);
    auto* button = ControlAs<TPbBmpButton>(BandButtonName(band, page));
    if (panel == nullptr || button == nullptr || PageControl<TLabel>("lbFftParam", page) == nullptr) return;
    // Levels between -0.1 and -0.9 dB are held like any other.
    const int steps = Trunc(std::clamp(levelDb, -kDragGainMax, kDragGainMax) * 10.0);
    const double gain = steps / 10.0;
    const double q = panel->GetQValue(band);
    const int type = std::max(panel->GetTypeValue(band), 0);
    panel->SetFreqValue(band, hz);
    panel->SetGainValue(band, gain);
    button->SetDown(true);
    const bool bypass = panel->GetBypassValue(band);

    BandDragEdit edit;
    edit.page = page;
    edit.band = band;
    edit.type = type;
    edit.bypass = bypass;
    edit.gainDb = gain;
    edit.q = static_cast<float>(q);
    edit.hz = hz;
    FRedraws.drag.Arm(edit);

    BandSlot slot;
    slot.gain = static_cast<std::uint16_t>(steps + kGainIndex0dB);
    slot.freq = static_cast<std::uint16_t>(std::clamp(HzToFreqIndex(hz), 0, kFreqIndexMax));
    slot.q = static_cast<std::uint8_t>(std::clamp(QToQPosition(q), 0, kQPositionMax));
    slot.type = static_cast<std::uint8_t>(type);
    panel->SetNowIndex(band);
    UnitControl().SetPeqBand(page, band, slot, bypass);
}

// The cut's corner follows the pointer: its slider (whose handler stores,
// sends and arms tmHpLpCurve), the model, and its box in green; the page's
// band is deselected while the cut is edited.
void TfmMain::DragCut(int page, int slot, float hz) {
    const bool lowCut = slot == Plot::kLowCutSlot;
    const QString name = QString::fromLatin1(lowCut ? "LowCut" : "HighCut");
    const QString sfx = PageParts::Suffix(page);
    auto* box = ControlAs<ValueBox>(QStringLiteral("cvd") + name + QStringLiteral("Freq") + sfx);
    auto* bypass = ControlAs<TPbBmpButton>(QStringLiteral("bmb") + name + QStringLiteral("Bypass") + sfx);
    auto* slope = ControlAs<TPbComboBox>(QStringLiteral("cmb") + name + QStringLiteral("Slop") + sfx);
    auto* slider = ControlAs<TrackBar>(QStringLiteral("is") + name + QStringLiteral("Freq") + sfx);
    if (box == nullptr || bypass == nullptr || slope == nullptr || slider == nullptr) return;
    const int index = std::clamp(HzToFreqIndex(hz), 0, kFreqIndexMax);
    box->SetText(PageParts::FrequencyText(index));
    slider->SetPosition(index);
    const int slopeByte = bypass->Down() ? 0 : slope->ItemIndex() + 1;

    CutCurveEdit edit;
    edit.kind = lowCut ? CutCurve::kLowCut : CutCurve::kHighCut;
    edit.page = page;
    edit.hz = hz;
    edit.slope = slopeByte;
    FRedraws.cut.Arm(edit);

    LUnitControl& model = UnitControl();
    BandSlot record = lowCut ? model.GetHighPass(page) : model.GetLowPass(page);
    record.freq = static_cast<std::uint16_t>(slider->Position());
    record.type = static_cast<std::uint8_t>(slopeByte);
    if (lowCut) model.SetHighPass(page, record);
    else model.SetLowPass(page, record);

    if (auto* panel = PageControl<TMyPEQGain>("peqPeq", page)) {
        const int selected = panel->GetNowIndex();
        if (selected >= 0) {
            auto* bandButton = ControlAs<TPbBmpButton>(BandButtonName(selected, page));
            panel->SetNowIndex(-1);
            if (bandButton != nullptr) ReleaseBandButton(*bandButton);
        }
    }
    SetValueBoxFontColor(*box, kDraggedCutColour);
}

void TfmMain::fftDrawInAMouseUp(QObject* sender, TMouseButton, TShiftState, int, int) {
    if (qobject_cast<LMyFFTDraw*>(sender) == nullptr) return;
    EndCurveDrag();
}

// The drag state goes first, whatever else is missing; then every cut box
// that may have turned green is black again.
void TfmMain::EndCurveDrag() {
    const bool dragging = FDragHandle != kNoDrag;
    FDragHandle = kNoDrag;
    if (!dragging) return;
    for (int page = 0; page < kEqChannelCount; ++page)
        for (const char* prefix : {"cvdLowCutFreq", "cvdHighCutFreq"})
            if (auto* box = PageControl<ValueBox>(prefix, page)) SetValueBoxFontColor(*box, clBlack);
}

void TfmMain::tmMouseEqCurveTimer(const BandDragEdit& edit) {
    if (edit.page < 0 || edit.page >= kEqChannelCount) return;
    ShowEqBandParams(edit.page, edit.q, edit.gainDb, edit.hz);
    Plot& plot = PlotAt(edit.page);
    PlotFilter* filter = plot.Filter(edit.band);
    if (filter == nullptr) return;
    if (edit.bypass) filter->Set(0, edit.hz, edit.q, 10);
    else filter->Set(edit.gainDb, edit.hz, edit.q, edit.type + 1);
    plot.DrawHandle(edit.band, static_cast<float>(edit.gainDb), 1);
    plot.ShowSelectedBand(edit.type, edit.band, static_cast<float>(edit.gainDb), edit.q, true);
    plot.DrawSum(edit.page);
    if (auto* help = PageControl<TLabel>("lbFftParam", edit.page)) {
        help->setVisible(true);
        if (auto* view = PageControl<LMyFFTDraw>("fftDraw", edit.page)) view->UpdateCurvePage();
    }
}

}  // namespace qv8
