/*
 * Holds a position between FMin and FMax and turns keys, the wheel and the mouse into changes of
 * it. SetPosition stores the value, invalidates what changed and fires OnChange last. Travel,
 * ValueOffset and PositionFromOffset convert between values and pixels along the track. A press
 * starts a gesture, such as a thumb drag, paging toward the press point or a held end button;
 * flags record it, a timer repeats paging and button steps, and mouseReleaseEvent or EndPress
 * closes it. The press, release, wheel and timer code holds a QPointer, since a handler may free
 * the bar.
 */
#include "qv8/widgets/gdiplus/GpTrackBar.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>

#include <limits>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/PressEnd.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/SafeFormat.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/gdiplus/TrackHintWindow.h"

namespace qv8::gdiplus {

namespace {

// One notch of an ordinary wheel in angleDelta units, which are eighths of a degree: 15 degrees.
constexpr int kWheelNotch = 120;

}  // namespace

TCustomTrackBar::TCustomTrackBar(QWidget* parent) : TGuardedEvents(parent) {
    resize(150, 26);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    FBackGround = std::make_unique<TGDIPPicture>();
    FBackGroundDisabled = std::make_unique<TGDIPPicture>();
    FThumb = std::make_unique<TTrackBarThumb>();
    FSlider = std::make_unique<TTrackBarSlider>();
    FTickMark = std::make_unique<TTrackBarTick>();
    FRateActive = std::make_unique<TGDIPPicture>();
    FRateInActive = std::make_unique<TGDIPPicture>();
    FButtons = std::make_unique<TTrackBarButtons>();
    FTrackLabel = std::make_unique<TTrackBarLabel>();

    for (TGDIPPicture* picture : {FBackGround.get(), FBackGroundDisabled.get(), FRateActive.get(), FRateInActive.get()}) {
        picture->SetOnChange([this](TGraphic&) { update(); });
    }
    FThumb->SetGpTrackBar(this);
    FSlider->SetGpTrackBar(this);
    FButtons->SetGpTrackBar(this);
    const TNotifyEvent repaint = [this](QObject*) { PartChanged(); };
    FThumb->SetOnChange(repaint);
    FSlider->SetOnChange(repaint);
    FButtons->SetOnChange(repaint);
    FTrackLabel->SetOnChange(repaint);
    FTickMark->SetOnChange([this](QObject*) { MeasureTickText(); });
}

TCustomTrackBar::~TCustomTrackBar() = default;

int TCustomTrackBar::ClampToInt(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// ---- Value model ----

void TCustomTrackBar::SetPosition(int value) {
    if (value == FPosition) return;
    value = ClampToRange(value);
    if (IsRatingMode()) {
        FPosition = value;
        update();
        DoChange();
        return;
    }
    // The thumb's rectangle depends on FPosition, so it must be taken before the assignment and
    // again after it: the old place has to be erased and the new one drawn.
    const TRect oldThumb = GetThumbRect();
    FPosition = value;
    const TRect newThumb = GetThumbRect();
    QRegion region(ThumbPaintArea(oldThumb));
    region += ThumbPaintArea(newThumb);
    // When the completed part has its own colour or picture, the slider also changes between the
    // old and the new thumb place, so all of it is repainted.
    if (FSlider->ColorCompleted() != clNone || !FSlider->PictureCompleted().Empty()) {
        region += GetSliderRect().ToQRect();
    }
    if (FTickMark->ShowImageAtThumbOnly()) {
        const TRect track = GetTrackRect();
        for (const TRect& thumb : {oldThumb.Inflated(1, 1), newThumb.Inflated(1, 1)}) {
            const TRect strip = IsVertical() ? Rect(track.Left, thumb.Top, track.Right, thumb.Bottom)
                                             : Rect(thumb.Left, track.Top, thumb.Right, track.Bottom);
            region += strip.ToQRect();
        }
    }
    update(region);
    UpdateThumbHotAfterMove();
    InvalidateTrackLabel();
    DoChange();
}

void TCustomTrackBar::UpdateThumbHotAfterMove() {
    // The thumb can move away from or under a pointer that stands still, without a mouse event to
    // tell of it; FPointer, the last known place, settles the hot state. It is empty after
    // leaveEvent, which counts as not hot. During a drag the state is left alone.
    if (FSliding || !CanGrabThumb()) return;
    const bool hot = FPointer && GetThumbRect().Contains(FPointer->x(), FPointer->y());
    if (hot != FThumbHot) UpdateThumbState(hot, FThumbDown && hot);
}

QRect TCustomTrackBar::ThumbPaintArea(const TRect& thumb) const {
    QRect area = thumb.ToQRect();
    const TTrackBarThumb& t = *FThumb;
    for (const TGDIPPicture* picture : {&t.Picture(), &t.PictureHot(), &t.PictureDown(), &t.PictureDisabled()}) {
        // Each picture counts at its own size from the thumb's corner, and all four are joined so
        // that a change of state clears the old one too. A 12 by 20 thumb with a 16 by 24 picture
        // gives 18 by 26 with the one-pixel margin.
        if (!picture->Empty()) area |= QRect(thumb.Left, thumb.Top, picture->Width(), picture->Height());
    }
    return area.adjusted(-1, -1, 1, 1);
}

void TCustomTrackBar::DoChange() {
    if (OnChange) OnChange(this);
}

void TCustomTrackBar::SetMax(int value) {
    if (value == FMax) return;
    // FMax is stored before the position is corrected, so that the correction is made against the
    // new range. The closing update is needed even if the position stays, since the same value now
    // lies elsewhere on the track.
    FMax = value;
    if (value < FPosition) {
        SetPosition(value);
    } else {
        KeepPositionInRange();
    }
    update();
}

void TCustomTrackBar::SetMin(int value) {
    if (value == FMin) return;
    FMin = value;
    if (FPosition < value) {
        SetPosition(value);
    } else {
        KeepPositionInRange();
    }
    update();
}

void TCustomTrackBar::KeepPositionInRange() {
    if (!IsWithinRange(FPosition)) SetPosition(ClampToRange(FPosition));
}

void TCustomTrackBar::SetOrientation(TTrackBarOrientation value) {
    if (value == FOrientation) return;
    FOrientation = value;
    update();
}

bool TCustomTrackBar::AllowThumbPointerChange(TTrackBarThumb&, TThumbPointer&) { return true; }

void TCustomTrackBar::GetTrackLabelText(QString& text) const {
    text = SafeFormat(FTrackLabel->Format(), static_cast<long long>(FPosition));
    if (OnGetTrackLabelText) OnGetTrackLabelText(const_cast<TCustomTrackBar*>(this), FPosition, text);
}

void TCustomTrackBar::SetTickImages(TGpImageList* value) {
    if (value == FImages) return;
    if (FImages) disconnect(FImages, &QObject::destroyed, this, nullptr);
    FImages = value;
    if (value != nullptr) connect(value, &QObject::destroyed, this, [this] { update(); });
    update();
}

void TCustomTrackBar::Loaded() {
    MeasureTickText();
    FButtons->PictureChanged();
    FThumb->PictureChanged();
}

void TCustomTrackBar::MeasureTickText() {
    // The letters g and h reach below and above the line, so the height does not depend on the
    // tick texts; FTickTextOffset is added on both sides.
    FTextHeight = TextExtentOf(FTickMark->Font(), u"gh").height() + 2 * FTickTextOffset;
    update();
}

void TCustomTrackBar::PartChanged() { update(); }

// ---- Between values and pixels ----

int TCustomTrackBar::Travel() const {
    const TRect track = GetTrackRect();
    const int length = IsVertical() ? track.Height() : track.Width();
    // The pixels the thumb's start can move. The result is zero or negative when the thumb is as
    // long as the track or longer, which PositionFromOffset checks for.
    return length - GetThumbLength();
}

int TCustomTrackBar::ValueOffset() const {
    const double range = static_cast<double>(FMax) - FMin;
    if (range == 0) return 0;
    // The subtraction is done in double, so a wide range cannot overflow. With 0..100, position 25
    // and a travel of 120 the offset is 30.
    return Round((static_cast<double>(FPosition) - FMin) * Travel() / range);
}

int TCustomTrackBar::PointerOffset() const {
    const int width = FThumb->Width();
    if (width <= 0) return 0;
    switch (FThumb->ThumbPointer()) {
    case TThumbPointer::tpLeft: return 0;
    case TThumbPointer::tpCenter: return Div(width, 2);
    case TThumbPointer::tpRight: return width;
    }
    return 0;
}

int TCustomTrackBar::PositionFromOffset(int p) const {
    const int travel = Travel();
    const double range = static_cast<double>(FMax) - FMin;
    // This is the inverse of ValueOffset: 30 pixels of 120 over 0..100 give 25. Without room to
    // move, an offset cannot tell one value from another, so the position stays; an empty range
    // gives FMin. A value that IsValidPosition refuses also leaves the position as it was.
    if (travel <= 0 && range != 0) return FPosition;
    const int value = travel <= 0 ? FMin : ClampToRange(Round(p / static_cast<double>(travel) * range + FMin));
    return IsValidPosition(value) ? value : FPosition;
}

// ---- Keyboard and wheel ----

void TCustomTrackBar::keyPressEvent(QKeyEvent* event) {
    const int key = FireKeyEvent(OnKeyDown, this, *event);
    // A key that comes back as 0 does nothing more, and neither does one pressed with Shift;
    // unlike an unknown key, neither is passed on with ignore().
    if (key == 0 || (event->modifiers() & Qt::ShiftModifier)) return;
    switch (key) {
    case VK_PRIOR: RequestStepTowardMax(FPageSize); break;
    case VK_NEXT: RequestStepTowardMax(-static_cast<long long>(FPageSize)); break;
    // A vertical bar has its maximum at the top, so Home and End swap their ends.
    case VK_END: SetPosition(IsVertical() ? GetMinPosition() : GetMaxPosition()); break;
    case VK_HOME: SetPosition(IsVertical() ? GetMaxPosition() : GetMinPosition()); break;
    case VK_UP:
    case VK_RIGHT:
        if (FPosition != FMax) RequestStepTowardMax(1);
        break;
    case VK_LEFT:
    case VK_DOWN:
        if (FPosition != FMin) RequestStepTowardMax(-1);
        break;
    default: event->ignore(); return;
    }
}

void TCustomTrackBar::keyReleaseEvent(QKeyEvent* event) {
    if (IsHeldKeyRelease(*event)) return;
    FireKeyEvent(OnKeyUp, this, *event);
}

void TCustomTrackBar::wheelEvent(QWheelEvent* event) {
    event->accept();
    FWheelDelta += event->angleDelta().y();
    const QPointer<TCustomTrackBar> alive(this);
    // Small deltas of fine wheels add up to a full notch: three of 50 make 150, one step, with 30
    // kept. The notch is taken off before the step, as a change handler may free the bar, and also
    // when the position is at its end, so that no backlog builds up. alive is tested before
    // FWheelDelta is read.
    while (alive && FWheelDelta >= kWheelNotch) {
        FWheelDelta -= kWheelNotch;
        if (FPosition != FMax) RequestStepTowardMax(1);
    }
    while (alive && FWheelDelta <= -kWheelNotch) {
        FWheelDelta += kWheelNotch;
        if (FPosition != FMin) RequestStepTowardMax(-1);
    }
}

// ---- Mouse ----

void TCustomTrackBar::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    FPointer = point;
    const TMouseButton button = MouseButtonOf(event->button());
    // Every handler fired below may free the bar: nothing of it is touched
    // after one that did.
    const QPointer<TCustomTrackBar> alive(this);
    if (OnMouseDown) {
        OnMouseDown(this, button, ShiftStateFrom(event->modifiers(), event->buttons()), point.x(), point.y());
        if (!alive) return;
    }
    FMouseHeld = true;
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (!alive) return;
    bool onMin = false;
    bool onMax = false;
    if (FButtons->Visible()) {
        onMin = GetMinButtonRect().Contains(point.x(), point.y());
        onMax = GetMaxButtonRect().Contains(point.x(), point.y());
    }
    const TRect thumb = GetThumbRect();
    const bool onThumb = thumb.Contains(point.x(), point.y());
    const bool left = button == TMouseButton::mbLeft;
    const TRect track = GetTrackRect();
    if (!IsRatingMode() && left && !onThumb && FMoveOnClick != TMoveOnClick::mcStep && !onMin && !onMax) {
        // Puts the thumb's pointer tip under the cursor. On a horizontal bar with track.Left 10,
        // an 11-pixel tpCenter thumb and a click at 75, p is 75 - 10 - 5 = 60, half of a travel of
        // 120. A vertical bar counts from the bottom up.
        const int p = IsVertical() ? track.Bottom - FThumb->Width() - point.y() : point.x() - track.Left - PointerOffset();
        SetPosition(PositionFromOffset(p));
        if (alive && FMoveOnClick == TMoveOnClick::mcMoveSlide) {
            FThumbDown = true;
            FSliding = true;
            update(ThumbPaintArea(GetThumbRect()));
        }
        return;
    }
    if (!left || IsRatingMode()) return;
    if (!onThumb) {
        // The zone reaches 4 pixels past the track. The press point is kept for the timer ticks,
        // direction 0 lets the first page choose the way, and that page is made at once, before
        // the timer starts.
        if (track.Inflated(4, 4).Contains(point.x(), point.y()) && CanStepOnTrackClick()) {
            FSliderButtonDown = true;
            FSliderDownPt = point;
            FPageDirection = 0;
            PageTowardPressPoint();
            if (alive) StartRepeatTimer();
        } else if (FButtons->Visible()) {
            if (onMin && !FMinButtonDown) {
                // The press just marks the button: the step is made on release, or by timer ticks
                // when RepeatClick is on.
                FMinButtonDown = true;
                update(GetMinButtonRect().ToQRect());
                if (FButtons->RepeatClick()) StartRepeatTimer();
            }
            if (onMax && !FMaxButtonDown) {
                FMaxButtonDown = true;
                update(GetMaxButtonRect().ToQRect());
                if (FButtons->RepeatClick()) StartRepeatTimer();
            }
        }
        return;
    }
    if (CanGrabThumb()) {
        FSliding = true;
        FThumbDown = true;
        update(ThumbPaintArea(thumb));
        // The distance of the press from the thumb's centre is kept, so that the first move does
        // not make the thumb jump. A thumb at 60, 11 wide, pressed at 68 keeps 3; with the track
        // at 10 mouseMoveEvent gets 68 - 10 - 3 - 5 = 50, the offset the thumb already has.
        FThumbCenterOffsetX = point.x() - (thumb.Left + Div(thumb.Width(), 2));
        FThumbCenterOffsetY = point.y() - (thumb.Top + Div(thumb.Height(), 2));
    }
}

void TCustomTrackBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // Double clicks are not asked for: a quick second press is a press.
    mousePressEvent(event);
}

void TCustomTrackBar::StartRepeatTimer() {
    if (FRepeatTimer == nullptr) {
        FRepeatTimer = new QTimer(this);
        connect(FRepeatTimer, &QTimer::timeout, this, Guarded(this, [this] { RepeatTimerTick(); }));
    }
    // The first wait is InitRepeatPause; the first tick then switches to RepeatPause.
    FRepeatTimer->setInterval(FButtons->InitRepeatPause());
    FRepeatTimer->start();
}

void TCustomTrackBar::RepeatTimerTick() {
    FRepeatTimer->setInterval(FButtons->RepeatPause());
    if (!FMouseHeld) return;
    const QPointer<TCustomTrackBar> alive(this);
    try {
        if (FSliderButtonDown) {
            PageTowardPressPoint();
        } else if (FMinButtonDown) {
            StepDown();
        } else if (FMaxButtonDown) {
            StepUp();
        } else {
            FRepeatTimer->stop();
        }
    } catch (...) {
        // A step that throws could throw again on each tick, so the timer is stopped before the
        // exception goes on. If a handler freed the bar, the timer, its child, went with it.
        if (alive) FRepeatTimer->stop();
        throw;
    }
}

void TCustomTrackBar::PageTowardPressPoint() {
    const double range = static_cast<double>(FMax) - FMin;
    const double unit = range == 0 ? 0 : Travel() / range;
    const TRect track = GetTrackRect();
    const int offset = Round((static_cast<double>(FPosition) - FMin) * unit);
    const long long page = FPageSize;
    // Paging goes one way: it stops once the thumb covers the press point
    // or has passed it (a page wider than the thumb jumps over the point),
    // else the thumb would jump to and fro across the point while the
    // button is held.
    const TRect thumb = GetThumbRect();
    // The direction is one on the screen: -1 is up or left, so on a vertical bar it leads toward
    // the maximum.
    const int pressed = IsVertical() ? FSliderDownPt.y() : FSliderDownPt.x();
    const int towardPoint = pressed < (IsVertical() ? thumb.Top : thumb.Left)     ? -1
                            : pressed >= (IsVertical() ? thumb.Bottom : thumb.Right) ? 1
                                                                                    : 0;
    if (towardPoint == 0 || (FPageDirection != 0 && towardPoint != FPageDirection)) return;
    FPageDirection = towardPoint;
    if (IsVertical()) {
        const int edge = track.Bottom - offset;
        int a = FSliderDownPt.y();
        if (a >= edge) a = FSliderDownPt.y() + PointerOffset();
        // Closer to the point than one value's pixels counts as arrived: a travel of 120 over
        // 0..100 gives a unit of 1.2, so a distance of 1 stops the paging and one of 30 asks for
        // another page.
        if (std::abs(a - edge) < std::abs(unit)) return;
        RequestStepTowardMax(FSliderDownPt.y() < edge ? page : -page);
    } else {
        const int edge = track.Left + offset;
        int a = FSliderDownPt.x();
        if (a < edge) a = FSliderDownPt.x() - PointerOffset();
        if (std::abs(a - edge) < std::abs(unit)) return;
        RequestStepTowardMax(FSliderDownPt.x() < edge ? -page : page);
    }
}

void TCustomTrackBar::StepDown() {
    if (FPosition != FMin) RequestStepTowardMax(-static_cast<long long>(FButtons->Step()));
}

void TCustomTrackBar::StepUp() {
    if (FPosition != FMax) RequestStepTowardMax(FButtons->Step());
}

void TCustomTrackBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    FPointer = point;
    if (OnMouseMove) OnMouseMove(this, ShiftStateFrom(event->modifiers(), event->buttons()), point.x(), point.y());
    if (IsRatingMode()) return;
    if (FSliding) {
        const TRect track = GetTrackRect();
        const int width = FThumb->Width();
        const int p = IsVertical() ? track.Bottom - (width - Div(width, 2)) + FThumbCenterOffsetY - point.y()
                                   : point.x() - track.Left - FThumbCenterOffsetX - Div(width, 2);
        const int value = PositionFromOffset(p);
        if (value != FPosition && FTrackHint && value != FHintTickIndex) {
            ShowDragHint(value, event->globalPosition().toPoint());
        }
        FSliderButtonDown = false;
        SetPosition(value);
        return;
    }
    if (FButtons->Visible()) {
        const auto hover = [this, point](const TRect& rect, bool& hot, bool& down) {
            const bool inside = rect.Contains(point.x(), point.y());
            if (inside && !hot) {
                hot = true;
                update(rect.ToQRect());
            } else if (!inside && hot) {
                // Leaving a button also lets go of it, so a release outside makes no step and the
                // next timer tick finds nothing held and stops.
                hot = false;
                down = false;
                update(rect.ToQRect());
            }
        };
        hover(GetMinButtonRect(), FMinButtonHot, FMinButtonDown);
        hover(GetMaxButtonRect(), FMaxButtonHot, FMaxButtonDown);
    }
    if (!CanGrabThumb()) return;
    const bool inside = GetThumbRect().Contains(point.x(), point.y());
    if (inside && !FThumbHot) {
        UpdateThumbState(true, FThumbDown);
    } else if (!inside && FThumbHot) {
        UpdateThumbState(false, false);
    }
}

void TCustomTrackBar::UpdateThumbState(bool hot, bool down) {
    FThumbHot = hot;
    FThumbDown = down;
    update(ThumbPaintArea(GetThumbRect()));
}

void TCustomTrackBar::ShowDragHint(int value, QPoint globalPos) {
    FHintTickIndex = value;
    QString text = QString::number(value);
    if (OnGetTrackHint) OnGetTrackHint(this, value, text);
    // Made on first use: most bars never show a hint.
    if (!FTrackHintWnd) FTrackHintWnd = std::make_unique<TTrackHintWindow>();
    TRect rect = FTrackHintWnd->CalcHintRect(100, text);
    rect = rect.Offset(globalPos.x() + 10, globalPos.y());
    FTrackHintWnd->SetColor(clInfoBk);
    FTrackHintWnd->ActivateHint(rect, text);
    FTrackHintShow = true;
}

void TCustomTrackBar::HideDragHint() {
    if (!FTrackHintShow) return;
    FTrackHintWnd->ReleaseHandle();
    FTrackHintShow = false;
}

void TCustomTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const TMouseButton button = MouseButtonOf(event->button());
    const QPointer<TCustomTrackBar> alive(this);
    FMouseHeld = false;
    if (FRepeatTimer != nullptr) FRepeatTimer->stop();
    FSliderButtonDown = false;
    if (IsRatingMode()) {
        if (button == TMouseButton::mbLeft) {
            const int value = RatingItemAt(point);
            if (value > FMin) {
                SetPosition(value);
            } else {
                // RatingItemAt reports a miss with a value not above FMin. The 4 pixels left of
                // the first item then select FMin, a rating without items: with the item at 20,
                // that is x from 16 to 19.
                const TRect first = RatingItemRect(FMin + 1);
                if (first.Left != kEmptyCoordinate && first.Left - 4 <= point.x() && point.x() < first.Left &&
                    first.Top <= point.y() && point.y() <= first.Bottom) {
                    SetPosition(FMin);
                }
            }
        }
    } else if (button == TMouseButton::mbLeft) {
        HideDragHint();
        FSliding = false;
        if (FThumbDown) {
            const bool inside = GetThumbRect().Contains(point.x(), point.y());
            UpdateThumbState(FThumbHot && inside, false);
        }
        if (FButtons->Visible()) {
            if (FMinButtonDown && GetMinButtonRect().Contains(point.x(), point.y())) {
                // The flag is cleared before the step, as the step's handler may free the bar.
                // With RepeatClick the release adds one step to those the ticks have made.
                FMinButtonDown = false;
                update(GetMinButtonRect().ToQRect());
                StepDown();
                if (!alive) return;
            }
            if (FMaxButtonDown && GetMaxButtonRect().Contains(point.x(), point.y())) {
                FMaxButtonDown = false;
                update(GetMaxButtonRect().ToQRect());
                StepUp();
                if (!alive) return;
            }
        }
    }
    if (!alive) return;
    if (OnMouseUp) {
        OnMouseUp(this, button, ShiftStateFrom(event->modifiers(), event->buttons()), point.x(), point.y());
    }
}

void TCustomTrackBar::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    FPointer.reset();
    if (FMinButtonHot || FMinButtonDown) {
        FMinButtonHot = FMinButtonDown = false;
        update(GetMinButtonRect().ToQRect());
    }
    if (FMaxButtonHot || FMaxButtonDown) {
        FMaxButtonHot = FMaxButtonDown = false;
        update(GetMaxButtonRect().ToQRect());
    }
    // A drag goes on outside the bar, so its thumb state is kept.
    if ((FThumbHot || FThumbDown) && !FSliding) UpdateThumbState(false, false);
}

void TCustomTrackBar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FireAfterCrossing(this, TCrossing::FocusEnter, OnEnter);
    repaint();
}

void TCustomTrackBar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    FireAfterCrossing(this, TCrossing::FocusLeave, OnExit);
    repaint();
}

void TCustomTrackBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
}

bool TCustomTrackBar::event(QEvent* event) {
    // Runs before the event is dispatched, so that handlers reached through it find the press
    // already closed.
    if (EndsPress(*event)) EndPress();
    return TGuardedEvents::event(event);
}

// Ends a press without a result: no button step, no change of the position and no OnMouseUp. The
// thumb loses its down state but keeps its hot one.
void TCustomTrackBar::EndPress() {
    FMouseHeld = false;
    if (FRepeatTimer != nullptr) FRepeatTimer->stop();
    FSliderButtonDown = false;
    HideDragHint();
    if (FSliding || FThumbDown) {
        FSliding = false;
        UpdateThumbState(FThumbHot, false);
    }
    if (FMinButtonDown) {
        FMinButtonDown = false;
        update(GetMinButtonRect().ToQRect());
    }
    if (FMaxButtonDown) {
        FMaxButtonDown = false;
        update(GetMaxButtonRect().ToQRect());
    }
}

// ---- Rating mode ----

TRect TCustomTrackBar::RatingItemRect(int value) const {
    constexpr TRect none{kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate};
    if (value <= FMin || value > FMax) return none;
    // A cell has the larger size of the two pictures, so an item keeps its place whether it is
    // active or not.
    const int width = std::max(FRateActive->Width(), FRateInActive->Width());
    const int height = std::max(FRateActive->Height(), FRateInActive->Height());
    const TRect track = GetTrackRect();
    int x = track.Left;
    int y = track.Top;
    // Walks the cells from the first item, FMin + 1, up to the wanted one. A row breaks when the
    // next cell would not fit: with a track from 0 to 50 and 16-pixel cells, they start at 0, 16
    // and 32, and the fourth opens a new row.
    for (long long v = static_cast<long long>(FMin) + 1; v <= value - 1LL; ++v) {
        if (track.Right < x + 2 * width) {
            x = track.Left;
            y += height;
        } else {
            x += width;
        }
        if (y > track.Bottom) return none;
    }
    if (y > track.Bottom) return none;
    return {x, y, x + width, y + height};
}

int TCustomTrackBar::RatingItemAt(QPoint point) const {
    // The 64-bit counter can pass FMax even when that is the largest int, where an int would
    // overflow. The first item without a place ends the search, since later ones would lie below
    // the track too.
    for (long long v = static_cast<long long>(FMin) + 1; v <= FMax; ++v) {
        const TRect item = RatingItemRect(static_cast<int>(v));
        if (item.Left == kEmptyCoordinate) break;
        if (item.Contains(point.x(), point.y())) return static_cast<int>(v);
    }
    // FMin - 1 marks a miss but would overflow for the smallest int. FMin serves there, as
    // mouseReleaseEvent just asks whether the value is above FMin.
    return FMin == std::numeric_limits<int>::min() ? FMin : FMin - 1;
}

}  // namespace qv8::gdiplus
