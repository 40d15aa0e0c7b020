#pragma once

#include <QObject>

class QWidget;

namespace qv8 {

// Keeps the keyboard with the window the user works in.
// - While a modal window is open it keeps the keyboard: a window manager
//   lets a click activate a window that the modal window blocks, whose keys
//   would then go nowhere, Esc included, until the modal window was clicked.
//   Here the modal window takes the activation back, and a modal window that
//   opens (an information box over a modal window) is activated as it shows.
// - A window that closes hands the keyboard on: to the modal window still
//   open beneath it, or else to the window it belongs to, which comes back
//   from the task bar if need be and gets its focus back where it was. The
//   program never relies on the window manager to pick the next window; one
//   that picks none, or one the program has just hidden, would leave the
//   main window taking no key.
// - A hidden window never takes a key: a key the window system still
//   delivers to a window the program has hidden (its focus not yet moved on)
//   goes to the window that should have it, as above, and never to the
//   hidden window's controls.
// - A window whose native window goes while it has the keyboard (a dialog
//   that its buttons close) leaves nothing of the application's focus
//   tracking behind.
// Watches the whole application; lives as long as its parent, and one is
// enough.
class ModalFocusKeeper : public QObject {
public:
    explicit ModalFocusKeeper(QObject* parent);
    ~ModalFocusKeeper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HandOnFrom(QWidget& hidden);
    static bool RedirectKey(QWidget& hiddenWindow, QEvent& event);
};

}  // namespace qv8
