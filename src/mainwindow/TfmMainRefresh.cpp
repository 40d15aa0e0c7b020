// The refresh of every control from the model: each page's control is set
// from the model and each twin (volume page "Backup", preset bar "Extra")
// from that control's resulting value. Nothing is sent: the no-send flag is
// set while the controls are filled, so the model's setters that the
// controls' handlers reach only store. A control that cannot be found (a
// value from a damaged file or device naming an FBT level or input that has
// no button) is skipped alone; the rest of the pages are still refreshed.
#include <QAction>
#include <QString>

#include <algorithm>
#include <cstdio>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/CompressorWindowFill.h"
#include "mainwindow/CurveDrawingHold.h"
#include "mainwindow/PageParts.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Constants.h"
#include "protocol/Scales.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {

namespace {

constexpr int kTypeIndexMax = 4;

QString RefreshPrintf(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// Clears the no-send flag on every way out. The flag is a byte, not a
// count: it is cleared, never put back to set.
class NoSendClear {
public:
    explicit NoSendClear(TfmMain& window) : FWindow(window) {}
    ~NoSendClear() { FWindow.SetNoSend(false); }
    NoSendClear(const NoSendClear&) = delete;
    NoSendClear& operator=(const NoSendClear&) = delete;

private:
    TfmMain& FWindow;
};

// Sets controls by name from the model; a missing control is passed over.
class ControlFiller {
public:
    ControlFiller(TfmMain& window, const LUnitControl& model) : W(window), M(model) {}

    template <typename T>
    T* Find(const QString& name) const {
        return W.ControlAs<T>(name);
    }

    // Sets a slider; returns its resulting position (or the value asked).
    int Slider(const QString& name, int value) const {
        auto* bar = Find<TrackBar>(name);
        if (bar == nullptr) return value;
        bar->SetPosition(value);
        return bar->Position();
    }
    // A slider whose stored word is an offset from its minimum.
    int OffsetSlider(const QString& name, int word) const {
        auto* bar = Find<TrackBar>(name);
        if (bar == nullptr) return word;
        bar->SetPosition(word + bar->Min());
        return bar->Position();
    }
    void Box(const QString& name, const QString& text) const {
        if (auto* box = Find<ValueBox>(name)) box->SetText(text);
    }
    void Label(const QString& name, const QString& text) const {
        if (auto* label = Find<TLabel>(name)) label->SetCaption(text);
    }
    // Sets a button's down state and returns the state it actually took.
    bool Button(const QString& name, bool down) const {
        auto* button = Find<TPbBmpButton>(name);
        if (button == nullptr) return down;
        button->SetDown(down);
        return button->Down();
    }
    void Caption(const QString& name, const QString& caption) const {
        if (auto* button = Find<TPbBmpButton>(name)) button->SetCaption(caption);
    }
    // An input gate button: its state and the caption that names it.
    void Gate(const QString& name, bool on) const { Caption(name, W.GateCaption(Button(name, on))); }
    QString CaptionOf(const QString& name) const {
        auto* button = Find<TPbBmpButton>(name);
        return button == nullptr ? QString() : button->Caption();
    }

    // Selects row 0, then fills the panel's rows from the channel's bands,
    // each value clamped to its scale.
    void EqRows(int channel) const {
        auto* panel = Find<TMyPEQGain>(QStringLiteral("peqPeq") + PageParts::Suffix(channel));
        if (panel == nullptr) return;
        panel->SetNowIndex(0);
        const int rows = std::min(panel->GetChannelNumber(), kMaxBandCount);
        for (int band = 0; band < rows; ++band) {
            const BandSlot slot = M.GetPeqBand(channel, band);
            const int freq = std::min<int>(slot.freq, kFreqIndexMax);
            const int gain = std::min<int>(slot.gain, kGainIndexMax);
            const int q = std::min<int>(slot.q, kQPositionMax);
            const int type = std::min<int>(slot.type, kTypeIndexMax);
            const float hz = static_cast<float>(FreqIndexToHz(freq));
            panel->SetEqParamValue(band, hz, q, (gain - 120) * 0.1, type, M.GetPeqBypass(channel, band) != 0);
        }
    }

    // A cut filter of channel: frequency slider and its read-out, slope box
    // and bypass button. kind is "Low" or "High".
    void Cut(const char* kind, const QString& sfx, const BandSlot& record) const {
        const QString k = QString::fromLatin1(kind);
        const int position =
            Slider(QStringLiteral("is") + k + QStringLiteral("CutFreq") + sfx, std::min<int>(record.freq, kFreqIndexMax));
        Box(QStringLiteral("cvd") + k + QStringLiteral("CutFreq") + sfx,
            PageParts::FrequencyText(std::clamp(position, 0, kFreqIndexMax)));
        const int slope = static_cast<std::int8_t>(record.type);
        auto* box = Find<TPbComboBox>(QStringLiteral("cmb") + k + QStringLiteral("CutSlop") + sfx);
        const QString bypass = QStringLiteral("bmb") + k + QStringLiteral("CutBypass") + sfx;
        if (slope == 0) {
            Button(bypass, true);
            return;
        }
        // A slope no item names (a damaged file or device) shows no item.
        if (box != nullptr) box->SetItemIndex(slope >= 1 && slope <= kSlopeCount ? slope - 1 : -1);
        Button(bypass, false);
    }

    void Limit(int channel, const QString& upDown, const QString& box, const QString& upDownBackup,
               const QString& boxBackup) const {
        int position = M.GetLimit(channel);
        if (auto* ud = Find<TUpDown>(upDown)) {
            ud->SetPosition(position);
            position = ud->Position();
        }
        const QString text = QStringLiteral("%1").arg(position, 3);
        Box(box, text);
        if (auto* ud = Find<TUpDown>(upDownBackup)) ud->SetPosition(position);
        Box(boxBackup, text);
    }

    void Polarity(const QString& name, bool inverted) const {
        const bool down = Button(name, inverted);
        Caption(name, W.GetText(down ? QStringLiteral("SID_MIC_INV_ON") : QStringLiteral("SID_MIC_INV_OFF")));
    }

    // Compressor threshold of an output (digit "1" to "3"): page slider,
    // backup slider, page read-out, backup read-out.
    void Threshold(int channel, const QString& digit) const {
        const QString page = QStringLiteral("Out") + digit;
        const QString backup = QStringLiteral("BackupOut") + digit;
        const int position = OffsetSlider(QStringLiteral("isCompThreshold") + page, M.GetComp(channel).threshold);
        Slider(QStringLiteral("isCompThreshold") + backup, position);
        const QString text = RefreshPrintf(" %+5.1fdB", static_cast<float>(position) * 0.5F);
        Box(QStringLiteral("cvdCompThreshold") + page, text);
        Box(QStringLiteral("cvdCompThreshold") + backup, text);
    }

    // Phase button and its backup twin: page state, twin state, page
    // caption, twin caption.
    void Phase(const QString& name, const QString& backup, bool inverted) const {
        const bool down = Button(name, inverted);
        Button(backup, down);
        Caption(name, W.GetText(down ? QStringLiteral("SID_OUT1_INV_ON") : QStringLiteral("SID_OUT1_INV_OFF")));
        Caption(backup, CaptionOf(name));
    }

    void Mute(const QString& name, const QString& backup, bool muted) const { Button(backup, Button(name, muted)); }

    TfmMain& W;
    const LUnitControl& M;

private:
    static constexpr int kMaxBandCount = 32;
    static constexpr int kSlopeCount = 10;
};

QString RefreshLatin1(const char* text) { return QString::fromLatin1(text); }

void RefreshMicrophonePage(const ControlFiller& f) {
    const LUnitControl& m = f.M;
    const QString title = f.W.GetText(RefreshLatin1("SID_PANEL_MIC"));
    f.Caption(RefreshLatin1("bmbMenuInA"), title);
    f.Label(RefreshLatin1("lbFftChannelInA"), title);
    f.EqRows(0);
    f.Cut("Low", RefreshLatin1("InA"), m.GetHighPass(0));
    f.Gate(RefreshLatin1("bmbGateInA"), m.GetAutoMute(0) != 0);
    const int volume = f.Slider(RefreshLatin1("isMicVol"), m.GetGain(0));
    f.Slider(RefreshLatin1("isMicVolExtra"), volume);
    f.Slider(RefreshLatin1("isMicVolBackup"), volume);
    f.Limit(0, RefreshLatin1("udMicLimit"), RefreshLatin1("cvdMicLimit"), RefreshLatin1("udMicLimitBackup"), RefreshLatin1("cvdMicLimitBackup"));
    f.Polarity(RefreshLatin1("bmbInvInA"), m.GetPolarity(0));
    f.Button(QStringLiteral("bmbFbtLevel%1InA").arg(m.GetFbt(0)), true);
    for (int mic = 0; mic < 4; ++mic) {
        f.Slider(QStringLiteral("isGain%1InA").arg(mic + 1), m.GetMicGain(mic));
        f.Button(QStringLiteral("bmbMute%1InA").arg(mic + 1), m.GetMicMute(mic) != 0);
    }
}

// The echo mode: mono (word 0) or stereo (any other word), its layout and texts.
void ShowEchoMode(const ControlFiller& f) {
    const bool stereo = f.M.GetEchoStereo() != 0;
    f.Button(RefreshLatin1("bmbEchoMono"), stereo);
    f.W.ShowEchoLayout(stereo);
}

void RefreshReverb(const ControlFiller& f) {
    const LUnitControl& m = f.M;
    f.Polarity(RefreshLatin1("bmbRvbInv"), m.GetPolarity(6));
    f.Slider(RefreshLatin1("isRvbGain"), m.GetRvb());
    f.Slider(RefreshLatin1("isRvbPreDelay"), m.GetRvbPreDelay());
    f.Slider(RefreshLatin1("isRvbTime"), m.GetRvbTime());
    f.Slider(RefreshLatin1("isRvbStereo"), m.GetRvbStereo());
    f.Slider(RefreshLatin1("isRvbHighCut"), m.GetRvbLowPass());
    f.Slider(RefreshLatin1("isRvbLowCut"), m.GetRvbHighPass());
}

void RefreshEffectLevel(const ControlFiller& f) {
    const int level = f.Slider(RefreshLatin1("isGainOut4"), f.M.GetGain(5));
    f.Slider(RefreshLatin1("isGainBackupOut4"), level);
    f.Slider(RefreshLatin1("isGainExtraOut4"), level);
}

void RefreshEffectLimit(const ControlFiller& f) {
    f.Limit(5, RefreshLatin1("udLimitOut4"), RefreshLatin1("cvdLimitOut4"), RefreshLatin1("udLimitBackupOut4"), RefreshLatin1("cvdLimitBackupOut4"));
}

void RefreshEffectPage(const ControlFiller& f) {
    const LUnitControl& m = f.M;
    f.EqRows(5);
    f.Slider(RefreshLatin1("isEchoDelay"), m.GetEchoDelay());
    f.Slider(RefreshLatin1("isEchoDelay2"), m.GetEchoDelay2());
    f.Slider(RefreshLatin1("isEchoGain"), m.GetEchoGain());
    f.Slider(RefreshLatin1("isEchoRepeat"), m.GetEchoRepeat());
    f.Slider(RefreshLatin1("isEchoRepeat2"), m.GetEchoRepeat2());
    f.Slider(RefreshLatin1("isEchoDouble"), m.GetEchoDouble());
    f.Polarity(RefreshLatin1("bmbEchoInv"), m.GetPolarity(5));
    ShowEchoMode(f);
    RefreshReverb(f);
    RefreshEffectLevel(f);
    RefreshEffectLimit(f);
}

void RefreshMusicPage(const ControlFiller& f) {
    const LUnitControl& m = f.M;
    f.EqRows(1);
    f.Cut("Low", RefreshLatin1("InB"), m.GetHighPass(1));
    f.Gate(RefreshLatin1("bmbGateInB"), m.GetAutoMute(1) != 0);
    const int gain = f.Slider(RefreshLatin1("isGainInB"), m.GetGain(1));
    f.Slider(RefreshLatin1("isGainBackupInB"), gain);
    f.Slider(RefreshLatin1("isGainExtraInB"), gain);
    f.Limit(1, RefreshLatin1("udLimitInB"), RefreshLatin1("cvdLimitInB"), RefreshLatin1("udLimitBackupInB"), RefreshLatin1("cvdLimitBackupInB"));
    const int input = m.GetInputSelect();
    f.Button(QStringLiteral("bmbIn%1").arg(input), true);
    f.Button(QStringLiteral("bmbBackupIn%1").arg(input), true);
    f.OffsetSlider(RefreshLatin1("isDvdGain"), m.GetPreGain(0));
    f.OffsetSlider(RefreshLatin1("isBgmGain"), m.GetPreGain(1));
}

void RefreshMainOutput(const ControlFiller& f) {
    const LUnitControl& m = f.M;
    // The main output's four rows come from the model like every channel's.
    f.EqRows(2);
    f.Threshold(2, RefreshLatin1("1"));
    f.Slider(RefreshLatin1("isGainLBackupOut1"), f.OffsetSlider(RefreshLatin1("isGainLOut1"), m.GetGain(7)));
    f.Slider(RefreshLatin1("isGainRBackupOut1"), f.OffsetSlider(RefreshLatin1("isGainROut1"), m.GetGain(8)));
    f.Phase(RefreshLatin1("bmbPhaseLOut1"), RefreshLatin1("bmbPhaseLBackupOut1"), m.GetPolarity(7));
    f.Phase(RefreshLatin1("bmbPhaseROut1"), RefreshLatin1("bmbPhaseRBackupOut1"), m.GetPolarity(8));
    f.Slider(RefreshLatin1("isLDelayBackupOut1"), f.Slider(RefreshLatin1("isLDelayOut1"), m.GetDelay(7)));
    f.Slider(RefreshLatin1("isRDelayBackupOut1"), f.Slider(RefreshLatin1("isRDelayOut1"), m.GetDelay(8)));
    f.Mute(RefreshLatin1("bmbMuteLOut1"), RefreshLatin1("bmbMuteLBackupOut1"), m.GetMute(2));
    f.Mute(RefreshLatin1("bmbMuteROut1"), RefreshLatin1("bmbMuteRBackupOut1"), m.GetMute(8));
    // The lamps follow the model too, so the page never shows stereo for a
    // device set to mono.
    const bool mono = m.GetOutputMono(2) != 0;
    if (auto* lamp = f.Find<TPxPowerButton>(RefreshLatin1("vrbMonoOut1"))) lamp->SetActive(mono);
    if (auto* lamp = f.Find<TPxPowerButton>(RefreshLatin1("vrbStereoOut1"))) lamp->SetActive(!mono);
}

void RefreshOutput(const ControlFiller& f, int channel) {
    const LUnitControl& m = f.M;
    const QString digit = QString::number(channel - 1);
    const QString sfx = QStringLiteral("Out") + digit;
    const QString backup = QStringLiteral("BackupOut") + digit;
    f.EqRows(channel);
    f.Cut("Low", sfx, m.GetHighPass(channel));
    f.Cut("High", sfx, m.GetLowPass(channel));
    f.Threshold(channel, digit);
    f.Slider(QStringLiteral("isGain") + backup, f.OffsetSlider(QStringLiteral("isGain") + sfx, m.GetGain(channel)));
    f.Phase(QStringLiteral("bmbPhase") + sfx, QStringLiteral("bmbPhase") + backup, m.GetPolarity(channel));
    f.Slider(QStringLiteral("isDelay") + backup, f.Slider(QStringLiteral("isDelay") + sfx, m.GetDelay(channel)));
    f.Mute(QStringLiteral("bmbMute") + sfx, QStringLiteral("bmbMute") + backup, m.GetMute(channel));
}

void RefreshBypassMarks(const ControlFiller& f) {
    const std::uint16_t bypassed = f.M.GetEqBypassMask();
    for (int channel = 0; channel < kEqChannelCount; ++channel) {
        auto* view = f.Find<LMyFFTDraw>(QStringLiteral("fftDraw") + PageParts::Suffix(channel));
        if (view == nullptr) continue;
        const bool marked = (bypassed >> channel & 1U) != 0;
        view->DrawTextA(view->width() / 2 - 180, view->height() / 2 - 60, 60, clBtnFace, "Times New Roman",
                        marked ? "BYPASS" : "");
    }
}

void RefreshWorkingStatus(const ControlFiller& f) {
    const char* const items[3] = {"Memorize", "Forget", "U01"};
    const char* const keys[3] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};
    for (const char* item : items)
        if (auto* action = f.Find<QAction>(RefreshLatin1(item))) action->setChecked(false);
    QString text = f.W.GetText(RefreshLatin1("SID_WORK_STATUS")) + QStringLiteral(" : ");
    const int status = f.M.GetWorkingStatus();
    if (status >= 0 && status <= 2) {
        if (auto* action = f.Find<QAction>(RefreshLatin1(items[status]))) action->setChecked(true);
        text += f.W.GetText(RefreshLatin1(keys[status]));
    }
    f.Label(RefreshLatin1("lbWorkingStatus"), text);
}

}  // namespace

void TfmMain::RefreshAllControls() {
    const CurveDrawingHold hold(FCurveViews);
    ResetEqSelection();
    FNoSend = 1;
    {
        NoSendClear clear(*this);
        const ControlFiller filler(*this, *FUnitControl);
        SetPresetReadout();
        RefreshMicrophonePage(filler);
        RefreshEffectPage(filler);
        RefreshMusicPage(filler);
        RefreshMainOutput(filler);
        RefreshOutput(filler, 3);
        RefreshOutput(filler, 4);
        filler.Button(QStringLiteral("bmbAllMute"), FUnitControl->GetMute(9));
        RefreshBypassMarks(filler);
        RefreshWorkingStatus(filler);
        RefreshCompressorWindow();
    }
    DrawPageCurves();
    DrawVolumeCurves();
}

void TfmMain::RefreshEffectControls() {
    const CurveDrawingHold hold(FCurveViews);
    ResetEqSelection();
    FNoSend = 1;
    {
        NoSendClear clear(*this);
        const ControlFiller f(*this, *FUnitControl);
        f.EqRows(5);
        RefreshEffectLimit(f);
        f.Slider(RefreshLatin1("isEchoDelay"), FUnitControl->GetEchoDelay());
        f.Slider(RefreshLatin1("isEchoDelay2"), FUnitControl->GetEchoDelay2());
        f.Slider(RefreshLatin1("isEchoGain"), FUnitControl->GetEchoGain());
        f.Slider(RefreshLatin1("isEchoRepeat"), FUnitControl->GetEchoRepeat());
        f.Slider(RefreshLatin1("isEchoRepeat2"), FUnitControl->GetEchoRepeat2());
        // As the full refresh: the echo double and the polarity caption too.
        f.Slider(RefreshLatin1("isEchoDouble"), FUnitControl->GetEchoDouble());
        f.Polarity(RefreshLatin1("bmbEchoInv"), FUnitControl->GetPolarity(5));
        ShowEchoMode(f);
        RefreshReverb(f);
        RefreshEffectLevel(f);
    }
    DrawPeqCurve(Control(RefreshLatin1("fftDrawOut4")));
    SelectFirstBands();
    if (auto* group = ControlAs<QWidget>(RefreshLatin1("grpFftOut4"))) group->update();
    Plot& effect = PlotAt(5);
    Plot& volume = PlotAt(8);
    volume.Filter(0)->Response = effect.Filter(Plot::kSumSlot)->Response;
    volume.DrawCurve(0, kSkyBlue);
    if (auto* view = ControlAs<LMyFFTDraw>(RefreshLatin1("fftGainOut4"))) ShowCurvePage(*view);
}

void TfmMain::RefreshCompressorWindow() {
    if (FCompWindow == nullptr) return;
    const int channel = FCompWindow->GetChannel();
    FCompWindow->SetFilling(1);
    FCompWindow->ShowCompressor(FUnitControl->GetComp(channel));
    FCompWindow->SetFilling(0);
}

void TfmMain::DrawPageCurves() {
    DrawPeqCurve(Control(RefreshLatin1("fftDrawInA")));
    DrawLowCutCurve(Control(RefreshLatin1("fftDrawInA")));
    DrawPeqCurve(Control(RefreshLatin1("fftDrawInB")));
    // The main output's rows are shown from the model, so its curve follows them.
    DrawPeqCurve(Control(RefreshLatin1("fftDrawOut1")));
    DrawPeqCurve(Control(RefreshLatin1("fftDrawOut2")));
    DrawLowCutCurve(Control(RefreshLatin1("fftDrawOut2")));
    // The centre output has a high cut of its own too: its curve is drawn
    // from the model like the subwoofer's, not left as it was.
    DrawHighCutCurve(Control(RefreshLatin1("fftDrawOut2")));
    DrawPeqCurve(Control(RefreshLatin1("fftDrawOut3")));
    DrawLowCutCurve(Control(RefreshLatin1("fftDrawOut3")));
    DrawHighCutCurve(Control(RefreshLatin1("fftDrawOut3")));
    DrawPeqCurve(Control(RefreshLatin1("fftDrawOut4")));
    SelectFirstBands();
    for (int page = 0; page < kEqChannelCount; ++page)
        if (auto* group = ControlAs<QWidget>(QStringLiteral("grpFft") + PageParts::Suffix(page))) group->update();
}

void TfmMain::DrawVolumeCurves() {
    // The volume page's views copy the sum of the microphone, music and effect pages.
    constexpr int kSources[3] = {0, 1, 5};
    for (int i = 0; i < 3; ++i) {
        PlotAt(6 + i).Filter(0)->Response = PlotAt(kSources[i]).Filter(Plot::kSumSlot)->Response;
    }
    PlotAt(6).DrawSum(0);
    PlotAt(7).DrawSum(0);
    PlotAt(8).DrawCurve(0, kSkyBlue);
    for (const char* name : {"fftGainInA", "fftGainInB", "fftGainOut4"})
        if (auto* view = ControlAs<LMyFFTDraw>(RefreshLatin1(name))) ShowCurvePage(*view);
}

}  // namespace qv8
