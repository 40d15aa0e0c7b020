#pragma once

#include <QTabWidget>
#include <QWidget>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/StdContainers.h"

namespace qv8::plot {

// The editors' tabbed pages. TabIndex is a plain stored number kept with
// the layout; it does not choose the page shown.
class TvComponentEditorPageControl : public TGuardedEvents<QTabWidget> {
    Q_OBJECT
    Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)

public:
    using TGuardedEvents::TGuardedEvents;

    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int value) { FTabIndex = value; }
    void Disable() { setEnabled(false); }
    void Enable() { setEnabled(true); }

private:
    int FTabIndex = 0;
};

// A frame with a caption round a group of the editors' widgets: an etched
// line, as the editors' radio groups draw theirs, with the caption standing
// in its top edge. Inside the frame the group paints nothing, so what lies
// beneath (the page) shows through.
class TvComponentEditorGroupBox : public TGroupBox {
    Q_OBJECT

public:
    using TGroupBox::TGroupBox;
    void Disable() { setEnabled(false); }
    void Enable() { setEnabled(true); }

    // Where the caption stands, in the group's coordinates.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A double-buffered surface whose owner draws it in OnPaint, on Canvas.
// (The dashed outline shown only while designing a form has no
// counterpart: forms are not designed inside this program.)
class TvPaintBox : public TGuardedEvents<QWidget> {
    Q_OBJECT

public:
    explicit TvPaintBox(QWidget* parent = nullptr);

    // The surface being painted; only valid inside OnPaint.
    TCanvas& Canvas() { return *FCanvas; }
    void SetOnPaint(TNotifyEvent value) { FOnPaint = std::move(value); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TCanvas* FCanvas = nullptr;
    TNotifyEvent FOnPaint;
};

}  // namespace qv8::plot
