#include "qv8/widgets/plot/editor/vEditorContainers.h"

#include <QFontMetrics>
#include <QPainter>

#include "qv8/platform/Color.h"

namespace qv8::plot {

QRect TvComponentEditorGroupBox::CaptionRect() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("A")), 0, metrics.horizontalAdvance(title()), metrics.height()};
}

void TvComponentEditorGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QRect caption = CaptionRect();
    const int hh = caption.height() / 2;
    // The line leaves a gap of two pixels either side of the caption.
    if (!title().isEmpty())
        painter.setClipRegion(QRegion(rect()) - QRegion(caption.adjusted(-2, 0, 2, 0)));
    const QColor highlight = ToQColor(clBtnHighlight);
    const QColor shadow = ToQColor(clBtnShadow);
    // Shadow ring on the outer pixels, highlight ring one pixel in and on
    // the right and bottom edges: the etched look.
    painter.fillRect(QRect(0, hh, w - 1, 1), shadow);
    painter.fillRect(QRect(0, hh, 1, h - hh - 1), shadow);
    painter.fillRect(QRect(w - 2, hh, 1, h - hh - 1), shadow);
    painter.fillRect(QRect(0, h - 2, w - 1, 1), shadow);
    painter.fillRect(QRect(1, hh + 1, w - 3, 1), highlight);
    painter.fillRect(QRect(1, hh + 1, 1, h - hh - 3), highlight);
    painter.fillRect(QRect(w - 1, hh, 1, h - hh), highlight);
    painter.fillRect(QRect(0, h - 1, w, 1), highlight);
    painter.setClipping(false);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, title());
}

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
