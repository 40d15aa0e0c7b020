/*
 * Runs a spinner from mouse events and a repeat timer. A left press takes one step and starts the
 * timer, whose ticks take further steps until the release stops it. ComputeButtons turns the
 * widget's size and the last pointer position into button rectangles and pressed flags; stepping
 * and painting read these, so it has to run after those inputs change. Steps go through
 * SetAsInteger, which applies the limits and chooses between a silent write and one with events by
 * FUserGenerated.
 */
#include "qv8/widgets/plot/editor/vUpDown.h"

#include <algorithm>
#include <array>

#include <QMouseEvent>
#include <QPainter>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/editor/vEventBlocker.h"

namespace qv8::plot {

namespace {
constexpr int kSunkenEdge = 0;
constexpr int kRaisedEdge = 1;
constexpr TColor kDisabledArrowColor = 0x808080;

bool Contains(const TRect& rect, int x, int y) {
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

void DrawArrow(TCanvas& canvas, const TRect& button, bool up, TColor color, int size) {
    const int cx = (button.Left + button.Right) / 2;
    const int cy = (button.Top + button.Bottom) / 2;
    // Since y grows downward, a negative tip puts the point above the centre and the base below
    // it. With centre (7, 5) and size 1, the up arrow has its point at y 4 and its base at y 6,
    // from x 5 to 9.
    const int tip = up ? -size : size;
    const std::array<QPoint, 3> points{QPoint(cx - 2 * size, cy - tip), QPoint(cx, cy + tip),
                                       QPoint(cx + 2 * size, cy - tip)};
    canvas.Pen().SetColor(color);
    canvas.Brush().SetColor(color);
    canvas.Polygon(points);
}
}  // namespace

TvUpDown::TvUpDown(QWidget* parent) : TGuardedEvents(parent), FTimer(CreateIntervalTimer()) {
    resize(kDefaultWidth, kDefaultHeight);
    FTimer->SetOnTimeout([this] { TimerTick(); });
    ComputeButtons();
}

TvUpDown::~TvUpDown() = default;

void TvUpDown::SetAssociate(TvComponentEditorEdit* value) {
    FAssociate = value;
    if (!value) return;
    // Keeps the spinner's own width and takes the edit's height. The coordinates are relative to
    // the parent, so the two line up when they share one.
    setGeometry(value->x() + value->width(), value->y(), width(), value->height());
}

int TvUpDown::AsInteger() const { return FAssociate ? FAssociate->AsInteger() : 0; }

void TvUpDown::SetAsInteger(int value) {
    if (!FAssociate) return;
    // The lower limit is applied last and wins if the two cross. A range of -5 to 0 still limits,
    // because one bound differs from zero.
    if (FMax != 0 || FMin != 0) value = std::max<int>(std::min<int>(value, FMax), FMin);
    if (FUserGenerated) {
        FAssociate->SetIntegerWithEvent(value);
    } else {
        FAssociate->SetAsInteger(value);
    }
}

void TvUpDown::Disable() {
    setEnabled(false);
    if (FAssociate) FAssociate->Disable();
    update();
}

void TvUpDown::Enable() {
    setEnabled(true);
    if (FAssociate) FAssociate->Enable();
    update();
}

void TvUpDown::ComputeButtons() {
    const int w = width();
    const int h = height();
    // At height 21 each half gets 10 rows, and row 10 between them belongs to neither button.
    const int half = (h - 1) / 2;
    FUpButtonRect = {0, 0, w, half};
    FDownButtonRect = {0, h - half, w, h};
    FUpButtonPressed = FMouseDown && Contains(FUpButtonRect, FMouseDownX, FMouseDownY);
    FDownButtonPressed = FMouseDown && Contains(FDownButtonRect, FMouseDownX, FMouseDownY);
}

void TvUpDown::StepAsUser() {
    TvEventBlocker userGenerated(FUserGenerated);
    // The direction comes from the stored flag, so callers need ComputeButtons to have run for the
    // current pointer position.
    SetAsInteger(FUpButtonPressed ? AsInteger() + FIncrement : AsInteger() - FIncrement);
}

void TvUpDown::TimerTick() {
    // The first tick swaps the long delay for the short interval. A button held for 620 ms steps
    // four times: at the press and after 500, 550 and 600 ms.
    if (FFirstTimerMessage) {
        FFirstTimerMessage = false;
        FTimer->Start(kRepeatInterval);
    }
    StepAsUser();
}

void TvUpDown::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    FMouseDown = true;
    FMouseDownX = event->position().toPoint().x();
    FMouseDownY = event->position().toPoint().y();
    ComputeButtons();
    FTimer->Start(kFirstRepeatDelay);
    FFirstTimerMessage = true;
    StepAsUser();
    update();
}

void TvUpDown::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    FMouseDownX = event->position().toPoint().x();
    FMouseDownY = event->position().toPoint().y();
    if (!FMouseDown) return;
    // The pressed look and the direction of the next repeats follow the
    // pointer; they are taken at once rather than at the coming repaint.
    ComputeButtons();
    update();
}

void TvUpDown::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Releasing another button while the left one is held does not stop the repeat.
    if (event->button() != Qt::LeftButton || !FMouseDown) return;
    FMouseDown = false;
    FTimer->Stop();
    ComputeButtons();
    update();
}

void TvUpDown::paintEvent(QPaintEvent*) {
    // Picks up a changed widget size, since no resize handler recomputes the rectangles.
    ComputeButtons();
    QPainter painter(this);
    TCanvas canvas(painter);
    DrawBevelBorder(canvas, FUpButtonRect, FUpButtonPressed ? kSunkenEdge : kRaisedEdge);
    DrawBevelBorder(canvas, FDownButtonRect, FDownButtonPressed ? kSunkenEdge : kRaisedEdge);
    const TColor arrowColor = isEnabled() ? clBlack : kDisabledArrowColor;
    // Whole-number division: 15 by 21 pixels gives min(10, 15) / 7 = 1.
    const int size = std::min(height() / 2, width()) / 7;
    DrawArrow(canvas, FUpButtonRect, true, arrowColor, size);
    DrawArrow(canvas, FDownButtonRect, false, arrowColor, size);
}

}  // namespace qv8::plot
