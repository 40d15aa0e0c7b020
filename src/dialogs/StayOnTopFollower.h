#pragma once

#include <QObject>

class QWidget;

namespace qv8 {

// Opens every dialog above a stay-on-top window that is showing. The scan,
// progress and name windows stay on top of the program; a message or modal
// window opened while one of them shows (the link dropped during a store,
// say) would otherwise open beneath it, in the window manager's normal
// layer, with the keyboard focus in a window the user cannot see. While such
// a window shows, a dialog that opens (the program's own, a message box, a
// file dialog) is made transient for it and stays on top too, so the window
// manager stacks it above; opened with none showing, the dialog takes back
// its own flags and its usual owner. Watches the whole application; lives as
// long as its parent, and one is enough.
class StayOnTopFollower : public QObject {
public:
    explicit StayOnTopFollower(QObject* parent);
    ~StayOnTopFollower() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void PlaceInLayer(QWidget& dialog);
};

}  // namespace qv8
