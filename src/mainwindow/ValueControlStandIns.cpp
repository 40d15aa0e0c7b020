/*
 * Draws a slider and a rounded edit box and handles the slider's input. Mouse, wheel and keys all
 * end in SetPosition, which clamps, repaints and raises OnChange. ThumbRect turns the position
 * into pixels for painting and PositionAt turns a pixel back into a position, so the two must keep
 * the same thumb length and direction. The edit box paints only its frame; a QLineEdit child laid
 * inside it holds and shows the text.
 */
#include "mainwindow/ValueControlStandIns.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

namespace qv8::standin {

namespace {
// The thumb's centre can travel the bar's length less this: a bar 112 long has 100 pixels of
// travel.
constexpr int kThumbLength = 12;
constexpr int kGrooveWidth = 4;
}  // namespace

TGpTrackBar::TGpTrackBar(QWidget* parent) : QWidget(parent) {
    // Without a focus policy the slider would get no key presses; this one takes focus by Tab and
    // by click.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

// A position below the new minimum is moved up silently: OnChange is raised by SetPosition alone.
void TGpTrackBar::SetMin(int value) {
    FMin = value;
    if (FPosition < FMin) FPosition = FMin;
    update();
}

void TGpTrackBar::SetMax(int value) {
    FMax = value;
    if (FPosition > FMax) FPosition = FMax;
    update();
}

void TGpTrackBar::SetPosition(int value) {
    // The value is compared before it is clamped. At Max 10 and position 10, asking for 11 passes
    // this test, is clamped to 10 and still raises OnChange.
    if (value == FPosition) return;
    // Max may be below Min while the limits are being set one after the other, and std::clamp
    // needs its bounds in order.
    FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
    update();
    // Raised last, so a handler reads the new position; one that sets that same position again
    // returns at the first test.
    if (OnChange) OnChange(this);
}

void TGpTrackBar::SetVertical(bool value) {
    FVertical = value;
    update();
}

// Vertical bars count from the bottom. With height 112, range 0 to 100 and position 75, travel is
// 100 and the thumb's top is at 0.25 * 100 = 25. An empty range puts the thumb at the Min end.
QRect TGpTrackBar::ThumbRect() const {
    const int span = FMax - FMin;
    const double fraction = span > 0 ? double(FPosition - FMin) / span : 0.0;
    if (FVertical) {
        const int travel = height() - kThumbLength;
        const int top = int((1.0 - fraction) * travel);
        return {1, top, width() - 2, kThumbLength};
    }
    const int travel = width() - kThumbLength;
    return {int(fraction * travel), 1, kThumbLength, height() - 2};
}

int TGpTrackBar::PositionAt(QPoint point) const {
    const int span = FMax - FMin;
    const int travel = (FVertical ? height() : width()) - kThumbLength;
    if (travel <= 0 || span <= 0) return FMin;
    // Half a thumb is taken off so that the thumb's centre lands under the pointer. On the 112
    // pixel bar, y 31 gives 100 - (31 - 6) = 75.
    const int along = FVertical ? travel - (point.y() - kThumbLength / 2) : point.x() - kThumbLength / 2;
    const double fraction = std::clamp(double(along) / travel, 0.0, 1.0);
    // The added half makes the cut to int round to the nearest position.
    return FMin + int(fraction * span + 0.5);
}

void TGpTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect thumb = ThumbRect();
    QRect groove;
    QRect filled;
    if (FVertical) {
        groove = QRect(width() / 2 - kGrooveWidth / 2, kThumbLength / 2, kGrooveWidth, height() - kThumbLength);
        // The coloured part runs from the thumb's centre to the Min end, which is the bottom here
        // and the left on a horizontal bar.
        filled = QRect(groove.left(), thumb.center().y(), kGrooveWidth, groove.bottom() - thumb.center().y());
    } else {
        groove = QRect(kThumbLength / 2, height() / 2 - kGrooveWidth / 2, width() - kThumbLength, kGrooveWidth);
        filled = QRect(groove.left(), groove.top(), thumb.center().x() - groove.left(), kGrooveWidth);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 22, 26));
    painter.drawRoundedRect(groove, 2, 2);
    painter.setBrush(isEnabled() ? QColor(64, 160, 255) : QColor(110, 110, 110));
    painter.drawRoundedRect(filled, 2, 2);
    QLinearGradient face(thumb.topLeft(), FVertical ? thumb.bottomLeft() : thumb.topRight());
    face.setColorAt(0, QColor(235, 238, 242));
    face.setColorAt(1, QColor(170, 176, 186));
    painter.setBrush(face);
    painter.setPen(QColor(60, 64, 72));
    painter.drawRoundedRect(QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (hasFocus()) {
        painter.setPen(QColor(64, 160, 255));
        if (FVertical)
            painter.drawLine(thumb.left() + 3, thumb.center().y(), thumb.right() - 3, thumb.center().y());
        else
            painter.drawLine(thumb.center().x(), thumb.top() + 3, thumb.center().x(), thumb.bottom() - 3);
    }
}

void TGpTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SetPosition(PositionAt(event->position().toPoint()));
}

void TGpTrackBar::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the held ones are asked; dragging past an end stays
    // at that end through PositionAt.
    if (event->buttons() & Qt::LeftButton) SetPosition(PositionAt(event->position().toPoint()));
}

void TGpTrackBar::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units. Smaller steps divide to 0 and are not added up.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) SetPosition(FPosition + notches);
    // Taken even when nothing moved, so a scrolling parent does not scroll as well.
    event->accept();
}

// Arrow keys across the bar's direction go to QWidget, as do all keys not handled here.
void TGpTrackBar::keyPressEvent(QKeyEvent* event) {
    const bool up = FVertical ? event->key() == Qt::Key_Up : event->key() == Qt::Key_Right;
    const bool down = FVertical ? event->key() == Qt::Key_Down : event->key() == Qt::Key_Left;
    if (up) SetPosition(FPosition + 1);
    else if (down) SetPosition(FPosition - 1);
    else if (event->key() == Qt::Key_PageUp) SetPosition(FPosition + FPageSize);
    else if (event->key() == Qt::Key_PageDown) SetPosition(FPosition - FPageSize);
    else QWidget::keyPressEvent(event);
}

TRoundEdit::TRoundEdit(QWidget* parent) : QWidget(parent), FEdit(new QLineEdit(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    FEdit->setFrame(false);
    FEdit->setAlignment(Qt::AlignCenter);
    FEdit->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
}

void TRoundEdit::SetFontColor(TColor value) {
    FFontColor = value;
    const QColor colour = ToQColor(value);
    // A new style sheet replaces the whole old one, so the transparent background has to be
    // repeated or the painted frame would be covered.
    FEdit->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(colour.name()));
}

void TRoundEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 96, 108));
    painter.setBrush(isEnabled() ? QColor(250, 250, 246) : QColor(200, 200, 200));
    // The corners are half circles up to a height of 16: 12 high gives radius 6, 20 high gives 8.
    const qreal radius = std::min(height(), 16) / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void TRoundEdit::resizeEvent(QResizeEvent*) {
    const int inset = std::min(height() / 2, 3);
    // The text stays clear of the frame by one pixel above and below; the floors at 0 keep a tiny
    // box from giving a negative size.
    FEdit->setGeometry(inset, 1, std::max(0, width() - 2 * inset), std::max(0, height() - 2));
}

}  // namespace qv8::standin
