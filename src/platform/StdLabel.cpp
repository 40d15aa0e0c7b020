/*
 * Draws a caption and keeps the widget's size in step with it. Setters that can change the size go
 * through AdjustSize, the others just ask for a repaint; painting reads the fields and never
 * resizes.
 */
#include "qv8/platform/StdLabel.h"

#include <QMouseEvent>
#include <QPainter>

#include "qv8/platform/Canvas.h"

namespace qv8 {

TLabel::TLabel(QWidget* parent) : TGuardedEvents(parent) { AdjustSize(); }

void TLabel::SetCaption(const QString& value) {
    if (value == FCaption) return;
    FCaption = value;
    AdjustSize();
    update();
}

void TLabel::SetAlignment(TAlignment value) {
    FAlignment = value;
    update();
}

void TLabel::SetAutoSize(bool value) {
    FAutoSize = value;
    AdjustSize();
}

void TLabel::SetTransparent(bool value) {
    FTransparent = value;
    update();
}

void TLabel::SetColor(TColor value) {
    FColor = value;
    update();
}

void TLabel::SetFont(const TFont& value) {
    FFont = value;
    AdjustSize();
    update();
}

void TLabel::AdjustSize() {
    if (!FAutoSize) return;
    // Measuring needs a canvas, and outside a paint event a one-pixel image provides it.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(scratch);
    canvas.Font() = FFont;
    resize(canvas.TextWidth(FCaption), canvas.TextHeight(FCaption.isEmpty() ? QStringLiteral("0") : FCaption));
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    if (!FTransparent) {
        canvas.Brush().SetColor(FColor);
        canvas.FillRect(TRect{0, 0, width(), height()});
    }
    // Cleared only after the background fill, which needs a solid brush; from here the text leaves
    // the pixels behind its letters alone.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font() = FFont;
    const int textWidth = canvas.TextWidth(FCaption);
    int x = 0;
    // Text 30 wide in a width of 100 starts at 35 centred and at 70 right-justified; text wider
    // than the label gets a negative x and loses its left part.
    if (FAlignment == TAlignment::taCenter) x = (width() - textWidth) / 2;
    if (FAlignment == TAlignment::taRightJustify) x = width() - textWidth;
    canvas.TextOut(x, 0, FCaption);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && FOnClick) FOnClick(this);
}

}  // namespace qv8
