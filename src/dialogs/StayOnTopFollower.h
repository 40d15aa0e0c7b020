#pragma once

#include <QObject>

class QWidget;

namespace qv8 {

// Opens a window above a stay-on-top window that is showing. The scan,
// progress and name windows stay on top of the program; a message or modal
// window opened while one of them shows (the link dropped during a store,
// say) would otherwise open beneath it, in the window manager's normal layer,
// with the keyboard focus in a window the user cannot see. While such a
// window shows, the window that opens is made transient for it and stays on
// top too, so the window manager stacks it above; opened with none showing,
// it takes back its own flags and its usual owner.
class StayOnTopFollower : public QObject {
public:
    // The follower lives with the window.
    static void Follow(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StayOnTopFollower(QWidget& window);
    void PlaceInLayer();

    QWidget& FWindow;
};

}  // namespace qv8
