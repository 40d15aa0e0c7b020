/*
 * Two widgets that draw themselves from stored values. The setters here store a value and call
 * update(), so nothing is drawn until Qt delivers a paint event, which rebuilds the drawing from
 * the fields alone. The image also turns a left-button release into its click event.
 */
#include "qv8/platform/StdGraphics.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "qv8/platform/Canvas.h"

namespace qv8 {

TShape::TShape(QWidget* parent) : QWidget(parent) {
    FPen.SetColor(clBlack);
    FBrush.SetColor(clWhite);
    resize(65, 65);
}

void TShape::SetShape(TShapeType value) {
    FShape = value;
    update();
}

void TShape::SetBrush(const TBrush& value) {
    FBrush = value;
    update();
}

void TShape::SetBrushColor(TColor value) {
    if (value == FBrush.Color()) return;
    FBrush.SetColor(value);
    update();
}

void TShape::SetPen(const TPen& value) {
    FPen = value;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    canvas.Pen() = FPen;
    canvas.Brush() = FBrush;
    // The pen lies inside the control: the figure is inset by half its width.
    const int inset = FPen.Width() / 2;
    // A control 65 wide with a pen of 3 gives inset 1 and w 63, so the figure runs from 1 to 64.
    int w = width() - FPen.Width() + 1;
    int h = height() - FPen.Width() + 1;
    int x = inset;
    int y = inset;
    const bool square = FShape == TShapeType::stSquare || FShape == TShapeType::stRoundSquare ||
                        FShape == TShapeType::stCircle;
    if (square) {
        // 65 by 41 with a pen of 1 gives side 41, moved right by 12 to stay centred.
        const int side = std::min(w, h);
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    switch (FShape) {
        case TShapeType::stEllipse:
        case TShapeType::stCircle: canvas.Ellipse(x, y, x + w, y + h); break;
        case TShapeType::stRoundRect:
        case TShapeType::stRoundSquare: {
            // Corners of a radius of an eighth of the shorter side.
            const int corner = std::min(w, h) / 8;
            // RoundRect takes the full width and height of the corner ellipse, hence twice the
            // radius.
            canvas.RoundRect(x, y, x + w, y + h, 2 * corner, 2 * corner);
            break;
        }
        default: canvas.Rectangle(x, y, x + w, y + h); break;
    }
}

void TImage::SetPicture(const QImage& value) {
    FPicture = value;
    update();
}

void TImage::SetStretch(bool value) {
    FStretch = value;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (FPicture.isNull()) return;
    QPainter painter(this);
    if (FStretch)
        painter.drawImage(rect(), FPicture);
    else
        painter.drawImage(0, 0, FPicture);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Qt keeps sending the mouse to the widget that was pressed, so the release may lie outside
    // it; that is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && FOnClick) FOnClick(this);
}

}  // namespace qv8
