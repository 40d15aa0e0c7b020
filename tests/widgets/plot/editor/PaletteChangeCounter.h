#pragma once

#include <QEvent>
#include <QObject>

namespace qv8::plot {

// Counts the palette changes of the widgets it is installed on: each is a
// restyle, which the editor's fields are meant to spare over enabling and
// disabling.
class PaletteChangeCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) ++Count;
        return false;
    }
    int Count = 0;
};

}  // namespace qv8::plot
