#pragma once

#include <QPointer>
#include <QWidget>

namespace qv8 {

// The classic mouse capture: while a control holds it, every mouse event
// goes to that control, also outside it. The desktop answer grabs the mouse
// through Qt; tests put a recorder in force with TMouseCaptureOverride, so
// that no test grabs the real mouse.
class TMouseCapture {
public:
    virtual ~TMouseCapture() = default;
    virtual void SetCapture(QWidget* widget);
    // Only the holder's release counts.
    virtual void ReleaseCapture(QWidget* widget);
    // None also once the holder is gone.
    virtual QWidget* Capture() const { return FHolder.data(); }

protected:
    QPointer<QWidget> FHolder;
};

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
