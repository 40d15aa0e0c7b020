#include "platform/WindowPlace.h"

#include <QEvent>
#include <QWidget>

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

}  // namespace

void KeepPlaceWhenShownAgain(QWidget& window) { new WindowPlaceKeeper(window); }

}  // namespace qv8
