#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

#include <memory>

#include "dialogs/TransferPlot.h"
#include "qv8/platform/ComponentLookup.h"

namespace qv8 {

class TfmMain;
namespace gdiplus {
class TGpTrackBar;
}

// What the gate and compressor windows share: a fixed-size dialog whose
// frame offers closing only (no minimise or maximise), centred on the
// screen, holding a transfer plot beside four slider groups (caption,
// vertical slider, read-only read-out), and the channel its opener sets.
// Controls are found by name, as the handlers find them. Made hidden at
// start-up and kept for the run, so positions, read-outs and plot survive
// between showings.
class DynamicsWindow : public QDialog {
    Q_OBJECT

public:
    int Channel() const { return FChannel; }
    void SetChannel(int channel) { FChannel = channel; }
    QObject* Control(const QString& name) const { return FindComponent(*this, name); }
    template <typename T>
    T* ControlAs(const QString& name) const {
        return qobject_cast<T*>(Control(name));
    }
    TransferPlot& Plot() const { return *FPlot; }
    // Modal over the program, without a nested event loop.
    void ShowModal();

protected:
    DynamicsWindow(TfmMain& main, const char* name, int clientWidth, int clientHeight, int channel,
                   QWidget* parent);
    ~DynamicsWindow() override;

    struct SliderGroup {
        const char* group;
        const char* label;
        const char* slider;
        const char* readout;
        int min;
        int max;
        int position;
        const char* readoutText;
    };
    gdiplus::TGpTrackBar* AddSliderGroup(const SliderGroup& spec, QRect where);
    // The four slider groups side by side from first, gap pixels apart: the
    // threshold, attack, release and last (ratio or hold) sliders, each
    // bound to its change handler below.
    void AddSliderRow(const SliderGroup (&groups)[4], QRect first, int gap);
    virtual void isThresholdChange(QObject* sender) = 0;
    virtual void isAttackChange(QObject* sender) = 0;
    virtual void isReleaseChange(QObject* sender) = 0;
    virtual void isRatioChange(QObject* sender) = 0;
    void AddPlot(const char* name, QRect where, double axisMin, double axisSpan);
    // The caption and each label's text from the current language.
    void ApplyText(const char* key);
    void ApplyLabelText(const char* label, const char* key);

    // The show handler: each window takes its texts in the language current
    // at the time.
    virtual void FormShow() = 0;
    void showEvent(QShowEvent* event) override;

    TfmMain& FMain;

private:
    std::unique_ptr<TransferPlot> FPlot;
    bool FPlaced = false;  // centred at its first showing
    int FChannel;
};

}  // namespace qv8
