#include "qv8/platform/WindowPlace.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace qv8 {

namespace {

class WindowPlaceKeeper : public QObject {
public:
    explicit WindowPlaceKeeper(QWidget& window) : QObject(&window), FWindow(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &FWindow) return false;
        // The show event comes before the window is mapped, so the window
        // appears at once where it was.
        if (event->type() == QEvent::Hide && !FWindow.isMinimized()) FPlace = FWindow.geometry().topLeft();
        if (event->type() == QEvent::Show && FPlace) FWindow.setGeometry(QRect(*FPlace, FWindow.size()));
        return false;
    }

private:
    QWidget& FWindow;
    std::optional<QPoint> FPlace;
};

// The frame's width beyond the window on each side: as the window system
// last reported it for this window, none before it was first framed.
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// The window's inside, within the area with its frame: a side longer than
// the area's is cut to it, and the window moved no further than needed.
QRect WithinArea(const QRect& inside, const QMargins& frame, const QRect& area) {
    const QRect room = area.marginsRemoved(frame);
    if (room.isEmpty()) return inside;
    const QSize size = inside.size().boundedTo(room.size());
    const int left = std::clamp(inside.left(), room.left(), room.right() + 1 - size.width());
    const int top = std::clamp(inside.top(), room.top(), room.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

class ScreenFitKeeper : public QObject {
public:
    explicit ScreenFitKeeper(QWidget& window) : QObject(&window), FWindow(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &FWindow && event->type() == QEvent::Show) {
            Fit();
            WatchFirstExpose();
        } else if (watched == FWatched && event->type() == QEvent::Expose && FWindow.isVisible()) {
            FWatched->removeEventFilter(this);
            FWatched = nullptr;
            Fit();
        }
        return false;
    }

private:
    void Fit() {
        if (FWindow.isMaximized() || FWindow.isFullScreen() || FWindow.isMinimized()) return;
        const QScreen* screen = FWindow.screen();
        if (screen == nullptr) return;
        const QRect inside = FWindow.geometry();
        const QRect fitted = WithinArea(inside, FrameMargins(FWindow), screen->availableGeometry());
        if (fitted != inside) FWindow.setGeometry(fitted);
    }

    void WatchFirstExpose() {
        QWindow* handle = FWindow.windowHandle();
        if (handle == nullptr || handle == FWatched) return;
        if (FWatched != nullptr) FWatched->removeEventFilter(this);
        FWatched = handle;
        handle->installEventFilter(this);
    }

    QWidget& FWindow;
    QPointer<QWindow> FWatched;
};

}  // namespace

void KeepPlaceWhenShownAgain(QWidget& window) { new WindowPlaceKeeper(window); }

void KeepWithinScreen(QWidget& window) { new ScreenFitKeeper(window); }

}  // namespace qv8
