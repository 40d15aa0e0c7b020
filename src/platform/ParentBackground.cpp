#include "qv8/platform/ParentBackground.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace qv8 {


void PaintParentBackground(const QWidget* control, QPainter& painter, bool /*invalidateParent*/) {
    // Invalidating the parent afterwards was for parents that do not paint
    // themselves; every Qt widget does, and is repainted together with its
    // children, so the request needs nothing here (and would repaint the
    // child again in a loop).
    if (control == nullptr) return;
    QWidget* parent = control->parentWidget();
    if (parent == nullptr) return;
    painter.save();
    parent->render(&painter, -control->pos(), QRegion(parent->rect()), QWidget::DrawWindowBackground);
    painter.restore();
}

void PaintParentBackgroundCanvas(const QWidget* control, TCanvas& canvas, bool invalidateParent) {
    PaintParentBackground(control, canvas.Painter(), invalidateParent);
}

}  // namespace qv8
