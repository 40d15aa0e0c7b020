#include "mainwindow/SliderHold.h"

#include <QEvent>
#include <QWidget>

#include "qv8/platform/PressEnd.h"

namespace qv8 {

SliderHold::SliderHold(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

void SliderHold::Guard(TrackBar& bar) {
    bar.OnKeyDown = [this](QObject* sender, int&, TShiftState) {
        if (auto* slider = qobject_cast<TrackBar*>(sender)) Press(*slider, FKeyHeld);
    };
    bar.OnKeyUp = [this](QObject* sender, int&, TShiftState) {
        if (auto* slider = qobject_cast<TrackBar*>(sender)) LetGo(*slider, FKeyHeld);
    };
    bar.OnMouseDown = [this](QObject* sender, TMouseButton, TShiftState, int, int) {
        if (auto* slider = qobject_cast<TrackBar*>(sender)) Press(*slider, FMouseHeld);
    };
    bar.OnMouseUp = [this](QObject* sender, TMouseButton, TShiftState, int, int) {
        if (auto* slider = qobject_cast<TrackBar*>(sender)) LetGo(*slider, FMouseHeld);
    };
    bar.installEventFilter(this);
}

bool SliderHold::eventFilter(QObject* watched, QEvent* event) {
    const bool heldBarLeft = event->type() == QEvent::FocusOut && watched == FHeld.data();
    if (heldBarLeft || EndsPress(*event)) LetGoHeld();
    return QObject::eventFilter(watched, event);
}

void SliderHold::Press(TrackBar& bar, bool& flag) {
    // A press on another slider while one is held lets go of the first.
    if (FHeld != &bar) LetGoHeld();
    flag = true;
    FHeld = &bar;
}

void SliderHold::LetGo(TrackBar& bar, bool& flag) {
    // A release whose press was already let go of (focus lost, window
    // inactive) has nothing left to send.
    if (!flag) return;
    flag = false;
    Release(bar);
}

void SliderHold::LetGoHeld() {
    if (!Holding()) return;
    FKeyHeld = false;
    FMouseHeld = false;
    if (FHeld != nullptr) Release(*FHeld);
}

void SliderHold::Release(TrackBar& bar) {
    if (bar.OnChange) bar.OnChange(&bar);
}

}  // namespace qv8
