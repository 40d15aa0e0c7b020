#pragma once

#include <QObject>

namespace qv8 {

// Keeps the keyboard with the modal window while one is open.
// A window manager lets a click activate a window that the modal window
// blocks; its keys would then go nowhere, Esc included, until the modal
// window was clicked. Here the modal window takes the activation back, and
// a modal window that opens (an information box over a modal window) is
// activated as it shows, and the one beneath when it closes. Lives as long as its parent; one is enough for the
// whole application.
class ModalFocusKeeper : public QObject {
public:
    explicit ModalFocusKeeper(QObject* parent);
    ~ModalFocusKeeper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qv8
