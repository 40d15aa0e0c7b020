#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace qv8 {

// The classic mouse capture: while a control holds it, every mouse event
// goes to that control, also outside it. The desktop answer grabs the mouse
// through Qt and ends the capture as the desktop ends it: when the holder
// hides, or its window is deactivated or blocked by a modal window, so that
// no window is left deaf to the mouse. A holder that loses the capture other
// than by its own release is sent CaptureLostEvent(). Tests put a recorder in
// force with TMouseCaptureOverride, so that no test grabs the real mouse.
class TMouseCapture {
public:
    TMouseCapture();
    virtual ~TMouseCapture();
    TMouseCapture(const TMouseCapture&) = delete;
    TMouseCapture& operator=(const TMouseCapture&) = delete;
    virtual void SetCapture(QWidget* widget);
    // Only the holder's release counts.
    virtual void ReleaseCapture(QWidget* widget);
    // None also once the holder is gone.
    virtual QWidget* Capture() const { return FHolder.data(); }

protected:
    QPointer<QWidget> FHolder;

private:
    class TWatch;
    void Lose();
    std::unique_ptr<TWatch> FWatch;
};

// The event a holder receives when the capture is taken from it.
QEvent::Type CaptureLostEvent();

TMouseCapture& MouseCapture();

class TMouseCaptureOverride {
public:
    explicit TMouseCaptureOverride(TMouseCapture& capture);
    ~TMouseCaptureOverride();
    TMouseCaptureOverride(const TMouseCaptureOverride&) = delete;
    TMouseCaptureOverride& operator=(const TMouseCaptureOverride&) = delete;

private:
    TMouseCapture* FPrevious;
};

// Holds the capture in name only: for tests.
class TRecordedMouseCapture : public TMouseCapture {
public:
    void SetCapture(QWidget* widget) override { FHolder = widget; }
    void ReleaseCapture(QWidget* widget) override {
        if (widget == FHolder) FHolder = nullptr;
    }
};

}  // namespace qv8
