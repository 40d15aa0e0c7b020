#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace qv8 {

// Watches a held button for the ways a hold ends without the button's
// release reaching it: the pointer moved off the button, the button hidden
// or disabled, its mouse grab taken away, or every press of its window
// ended (a modal window, the window deactivated, a lost link). Each
// of them ends the hold through onEnd, so a repeat the hold drives never
// runs on by itself.
class ButtonHoldWatch : public QObject {
public:
    ButtonHoldWatch(QWidget& window, std::function<void()> onEnd);

    // Starts watching button (and stops watching the one before).
    void Watch(QWidget& button);
    // Stops watching; the hold ended the ordinary way.
    void Stop();
    bool Watching() const { return FButton != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EndsHold(const QEvent& event) const;
    void End();

    std::function<void()> FOnEnd;
    QPointer<QWidget> FButton;
};

}  // namespace qv8
