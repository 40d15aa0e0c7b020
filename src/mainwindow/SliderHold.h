#pragma once

#include <QObject>
#include <QPointer>

#include "mainwindow/ValueControls.h"

class QWidget;

namespace qv8 {

// The key-held and mouse-held flags of the sliders that send their value
// only when the user lets go of them (delays, echo delays, reverb
// pre-delay, stereo width and high cut). While a key or a mouse button is
// held on a guarded slider, their change handlers only show the value; the
// release runs the released slider's change handler once more, which then
// sends the final value.
//
// One pair of flags serves every guarded slider of the window. A key that
// auto-repeats is still held. Losing the focus, the end of every press of
// the window (a modal window, the window going inactive, a lost link) or a
// press on another guarded slider counts as letting go, so an edit is
// never left shown but unsent because the key or button came up somewhere
// else.
class SliderHold : public QObject {
public:
    // Watches window for its deactivation.
    explicit SliderHold(QWidget& window);

    // Hooks the slider's key and mouse events and its loss of focus.
    void Guard(TrackBar& bar);

    bool KeyHeld() const { return FKeyHeld; }
    bool MouseHeld() const { return FMouseHeld; }
    bool Holding() const { return FKeyHeld || FMouseHeld; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Press(TrackBar& bar, bool& flag);
    void LetGo(TrackBar& bar, bool& flag);
    // Clears both flags and sends the held slider's value.
    void LetGoHeld();
    static void Release(TrackBar& bar);

    bool FKeyHeld = false;
    bool FMouseHeld = false;
    QPointer<TrackBar> FHeld;  // the slider the flags were set on
};

}  // namespace qv8
