#include "widgets/plot/editor/vEditorContainers.h"

#include <QPainter>

namespace qv8::plot {

TvPaintBox::TvPaintBox(QWidget* parent) : TGuardedEvents(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TvPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    FCanvas = &canvas;
    // As everywhere in the library, a failing paint must not take the
    // window down; the canvas is gone after the paint in every case.
    try {
        if (FOnPaint) FOnPaint(this);
    } catch (...) {
    }
    FCanvas = nullptr;
}

}  // namespace qv8::plot
