/*
 * Keeps a bounded number and steps it from mouse presses: the press picks a half, Click moves the
 * position through SetPosition, which clamps and repaints, and then calls the handler.
 */
#include "qv8/platform/StdUpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace qv8 {

TUpDown::TUpDown(QWidget* parent) : TGuardedEvents(parent) { resize(17, 25); }

void TUpDown::SetMin(int value) {
    FMin = value;
    SetPosition(FPosition);
}

void TUpDown::SetMax(int value) {
    FMax = value;
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int value) {
    // std::clamp is undefined for Min above Max, which can occur between setting the two; the
    // value then passes unclamped.
    FPosition = FMin <= FMax ? std::clamp(value, FMin, FMax) : value;
    update();
}

void TUpDown::Click(TUDBtnType button) {
    SetPosition(FPosition + (button == TUDBtnType::btNext ? FIncrement : -FIncrement));
    if (FOnClick) FOnClick(this, button);
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(0, 0, width(), half);
    style()->drawPrimitive(QStyle::PE_IndicatorSpinUp, &option, &painter, this);
    // The lower half takes the odd pixel: a height of 25 splits into 12 and 13.
    option.rect = QRect(0, half, width(), height() - half);
    style()->drawPrimitive(QStyle::PE_IndicatorSpinDown, &option, &painter, this);
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Click(event->position().y() < height() / 2.0 ? TUDBtnType::btNext : TUDBtnType::btPrev);
}

}  // namespace qv8
