/*
 * Grants the mouse to one widget at a time and takes it back when the desktop would. SetCapture
 * grabs the mouse and sets a watch on the holder and its window; a hide, deactivation or modal
 * block seen there leads to Lose, which releases the grab and then tells the former holder.
 */
#include "qv8/platform/MouseCapture.h"

#include <QCoreApplication>
#include <QWidget>

namespace qv8 {
namespace {

TMouseCapture* gCapture = nullptr;

}  // namespace

// Watches the holder and its window for what ends a capture on the desktop.
class TMouseCapture::TWatch : public QObject {
public:
    explicit TWatch(TMouseCapture& capture) : FCapture(capture) {}

    void Watch(QWidget* holder) {
        Unwatch();
        if (holder == nullptr) return;
        FWatched = {holder, holder->window()};
        for (QWidget* widget : FWatched) widget->installEventFilter(this);
    }
    void Unwatch() {
        // The entries are guarded pointers, so a widget destroyed while watched reads as null here
        // and is skipped.
        for (QWidget* widget : FWatched)
            if (widget != nullptr) widget->removeEventFilter(this);
        FWatched.clear();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Hide:
            case QEvent::WindowDeactivate:
            case QEvent::WindowBlocked: FCapture.Lose(); break;
            default: break;
        }
        // The event is only observed; the widget still receives it.
        return false;
    }

private:
    TMouseCapture& FCapture;
    QList<QPointer<QWidget>> FWatched;
};

TMouseCapture::TMouseCapture() : FWatch(std::make_unique<TWatch>(*this)) {}

TMouseCapture::~TMouseCapture() = default;

void TMouseCapture::SetCapture(QWidget* widget) {
    // A different holder is told of its loss before the new one is recorded; setting the same
    // widget again sends it nothing.
    if (FHolder != nullptr && FHolder != widget) Lose();
    FHolder = widget;
    if (widget == nullptr) return;
    widget->grabMouse();
    FWatch->Watch(widget);
}

void TMouseCapture::ReleaseCapture(QWidget* widget) {
    if (widget == nullptr || widget != FHolder) return;
    FWatch->Unwatch();
    widget->releaseMouse();
    FHolder = nullptr;
}

void TMouseCapture::Lose() {
    // Kept in a local because ReleaseCapture clears FHolder. Releasing before sending means the
    // handler finds the capture already gone.
    QWidget* holder = FHolder.data();
    if (holder == nullptr) return;
    ReleaseCapture(holder);
    QEvent lost(CaptureLostEvent());
    QCoreApplication::sendEvent(holder, &lost);
}

QEvent::Type CaptureLostEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TMouseCapture& MouseCapture() {
    static TMouseCapture desktop;
    return gCapture ? *gCapture : desktop;
}

TMouseCaptureOverride::TMouseCaptureOverride(TMouseCapture& capture) : FPrevious(gCapture) { gCapture = &capture; }

TMouseCaptureOverride::~TMouseCaptureOverride() { gCapture = FPrevious; }

}  // namespace qv8
