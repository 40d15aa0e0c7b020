/*
 * Gives the plot's objects their shared behaviour: property changes, notifications, selection,
 * mouse and key handling, and the popup menu. The vMouse methods build the mouse data, call the Do
 * hooks that a kind overrides, and then report to the plot through FOwner, which may be null.
 * Changes go straight to the master manager if the change handler is the master's own, otherwise
 * through the handler. Layout objects add a percent range and rectangles and also announce changes
 * that affect the layout. Buttons have neither owner nor notification handlers and work through
 * callbacks of their own, with a timer that repeats the click while the button is held.
 */
#include "qv8/widgets/plot/vPlotObjects.h"

#include <QMenu>
#include <QPointer>

#include <array>
#include <cmath>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotMaster.h"

namespace qv8::plot {
namespace {

// A button held for one second ticks at 500, 550 and so on up to 1000 milliseconds, which makes 11
// clicks before the release.
constexpr int kFirstRepeatMilliseconds = 500;
constexpr int kRepeatMilliseconds = 50;

// Padding makes text order equal number order: 7 and 12 at width 3 give "007" and "012". This
// holds for values from 0 up to as many digits as the width; longer numbers are not cut.
QString ZeroPadded(int value, int width) { return QString::number(value).rightJustified(width, QLatin1Char('0')); }

}  // namespace

// ---- TvPlotObject ----

TvPlotObject::TvPlotObject(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                           TNotifyEvent onRename)
    : FOwner(owner), FOnChange(std::move(onChange)), FChangeMaster(MasterOf(FOnChange)), FOnRemove(std::move(onRemove)),
      FOnInsert(std::move(onInsert)), FOnRename(std::move(onRename)) {}

// target() gives a pointer only if the handler holds exactly a TvPlotMasterChange. A lambda that
// wraps the master yields null, and the object then calls the handler as usual.
TvPlotMasterManager* TvPlotObject::MasterOf(const TNotifyEvent& onChange) {
    const auto* handler = onChange.target<TvPlotMasterChange>();
    return handler ? handler->Master : nullptr;
}

void TvPlotObject::SetOnChange(TNotifyEvent value) {
    FOnChange = std::move(value);
    // Must follow each new handler, since DoChange prefers FChangeMaster and would otherwise keep
    // notifying the former master.
    FChangeMaster = MasterOf(FOnChange);
}

// The derived parts are already gone here, so handlers can use the object only as a TvPlotObject
// or by its address. Removal is announced first, so that the layout and change handlers run after
// the receivers of the removal have dealt with it. FOnChange is called directly, without the
// pending-repaint test of DoChange.
TvPlotObject::~TvPlotObject() {
    if (FOnRemove) FOnRemove(this);
    if (FOnLayoutChange) FOnLayoutChange(this);
    if (FOnChange) FOnChange(this);
}

void TvPlotObject::SetName(const QString& value) {
    if (FName == value) return;
    // Both names are in place before the handlers run: after a rename from A to B they can read A
    // in FNameOld and B in FName.
    FNameOld = FName;
    FName = value;
    DoRename();
}

void TvPlotObject::DoRename() {
    if (FOnRename) FOnRename(this);
    DoChange();
}

void TvPlotObject::SetVisible(bool value) { SetBooleanProperty(FVisible, value); }

void TvPlotObject::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    // Disabling ends a press and a selection in progress. A later vMouseUp then finds no press and
    // does not report a mouse-up to the plot.
    if (!value) {
        FMouseDown = false;
        SetUserSelected(false);
    }
    DoChange();
}

void TvPlotObject::SetLayer(int value) { SetIntegerProperty(FLayer, value); }
void TvPlotObject::SetPopupEnabled(bool value) { SetBooleanProperty(FPopupEnabled, value); }
void TvPlotObject::SetCanFocus(bool value) { SetBooleanProperty(FCanFocus, value); }

// The flag is set before the notifications, so a nested call with the same value returns at once.
// On selection the FOnSetFocus handler runs before the plot hears of the got-focus.
void TvPlotObject::SetUserSelected(bool value) {
    if (FUserSelected == value) return;
    FUserSelected = value;
    InvalidateNow();
    if (!value) {
        DoLostFocus();
    } else {
        DoSetFocus();
        DoGotFocus();
    }
}

// Takes one of two routes: with a master known, FOnChange is not called at all, and the change is
// dropped if a repaint already held will show it.
void TvPlotObject::DoChange() {
    if (FChangeMaster) {
        // While the plot holds a repaint, a stream of changes (a point added
        // at a time) costs this test each.
        if (!FChangeMaster->ChangeJoinsPendingRepaint()) FChangeMaster->DoChange(this);
    } else if (FOnChange) {
        FOnChange(this);
    }
}

// The layout handler runs before the change is passed on, in the same order as in the destructor.
void TvPlotObject::DoLayoutChange() {
    if (FOnLayoutChange) FOnLayoutChange(this);
    DoChange();
}

void TvPlotObject::NotificationRemove(TvPlotObject*) {}
void TvPlotObject::NotificationRename(TvPlotObject*) {}
void TvPlotObject::NotificationSetFocus(TvPlotObject*) {}
void TvPlotObject::PrepareDraw(TCanvas&) { FCanDraw = true; }
void TvPlotObject::Draw(TCanvas&, TColor) {}

TvPlotMouseData TvPlotObject::MakeMouseData(TShiftState shift, int x, int y, int screenX, int screenY) const {
    TvPlotMouseData data;
    data.X = x;
    data.Y = y;
    data.ScreenX = screenX;
    data.ScreenY = screenY;
    const QPoint axisPixels = GetAxisPixels(x, y);
    data.XAxisPixels = axisPixels.x();
    data.YAxisPixels = axisPixels.y();
    data.Shift = shift;
    return data;
}

void TvPlotObject::vMouseDown(TMouseButton button, TShiftState shift, int x, int y, int screenX, int screenY,
                              QMenu*) {
    if (!FEnabled) return;
    TvPlotMouseData data = MakeMouseData(shift, x, y, screenX, screenY);
    data.Button = button;
    FMouseDownPopup = false;
    if (button == TMouseButton::mbRight) {
        // Only noted here; vMouseUp opens the menu, provided the button is released over the
        // object.
        FMouseDownPopup = FPopupEnabled;
        FMouseDown = true;
        DoMouseRight(data);
    } else if (button == TMouseButton::mbLeft) {
        FMouseDown = true;
        // The hook may lead to handlers that free this object, and the lines below still use its
        // members.
        const QPointer<TvPlotObject> alive(this);
        DoMouseLeft(data);
        if (!alive) return;
    }
    // The base vMouseHitTest answers false, so a kind that does not override it reports no mouse
    // events from here or from vMouseMove.
    if (vMouseHitTest(data) && FOwner) FOwner->DoObjectMouseDown(this, button, shift, x, y);
}

void TvPlotObject::vMouseMove(TvHintData& hintData, TShiftState shift, int x, int y, int screenX, int screenY,
                              bool dblClickActive) {
    TvPlotMouseData data = MakeMouseData(shift, x, y, screenX, screenY);
    data.DblClickActive = dblClickActive;
    // The kinds' handlers tell the plot, whose event handlers may free this
    // object.
    const QPointer<TvPlotObject> alive(this);
    // A press turns movement into a drag for the kind; without one the movement only asks for a
    // hint.
    if (FMouseDown) DoMouseMove(data);
    else DoMouseHint(data, hintData);
    if (!alive) return;
    if (vMouseHitTest(data) && FOwner) FOwner->DoObjectMouseMove(this, shift, x, y);
}

void TvPlotObject::vMouseUp(TMouseButton button, TShiftState shift, int x, int y, int screenX, int screenY,
                            bool dblClickActive, QMenu* popupMenu) {
    TvPlotMouseData data = MakeMouseData(shift, x, y, screenX, screenY);
    data.Button = button;
    data.DblClickActive = dblClickActive;
    // Handled before DoMouseUp, and only if the press was a right click with the popup enabled and
    // the pointer is still over the object. The plot can veto the menu through cancel.
    if (FMouseDownPopup && vMouseHitTest(data)) {
        bool cancel = false;
        if (FOwner) FOwner->DoObjectPopupMenu(this, cancel, screenX, screenY);
        if (!cancel && popupMenu) {
            // The menu is passed in by the caller, so items left from an earlier use are taken out
            // before it is shown.
            ClearPopupMenu(popupMenu);
            if (FOwner) FOwner->PopupMenu(*popupMenu, QPoint(screenX, screenY));
        }
    }
    FMouseDownPopup = false;
    const QPointer<TvPlotObject> alive(this);
    DoMouseUp(data);
    if (!alive) return;
    // Not set if DoMouseUp or a handler has ended the press already; the plot then gets no
    // mouse-up. The flag is cleared before the call, so the plot's handler sees the press as
    // finished.
    if (FMouseDown) {
        FMouseDown = false;
        if (FOwner) FOwner->DoObjectMouseUp(this, button, shift, x, y);
    }
}

bool TvPlotObject::vMouseHitTest(const TvPlotMouseData&) { return false; }

bool TvPlotObject::vMouseWheel(int wheelDelta, TShiftState shift, int x, int y) {
    const bool handled = DoMouseWheel(wheelDelta, shift, x, y);
    // The plot is told whether or not the object used the wheel; the result is the object's answer
    // alone.
    if (FOwner) FOwner->DoObjectMouseWheel(this, wheelDelta, shift, x, y);
    return handled;
}

void TvPlotObject::DoMouseHint(const TvPlotMouseData&, TvHintData&) {}
void TvPlotObject::DoMouseLeft(const TvPlotMouseData&) {}
void TvPlotObject::DoMouseRight(const TvPlotMouseData&) {}
void TvPlotObject::DoMouseMove(const TvPlotMouseData&) {}
void TvPlotObject::DoMouseUp(const TvPlotMouseData&) {}
bool TvPlotObject::DoMouseWheel(int, TShiftState, int, int) { return false; }

void TvPlotObject::DoGotFocus() {
    if (FOwner) FOwner->DoObjectGotFocus(this);
}

void TvPlotObject::DoLostFocus() {
    if (FOwner) FOwner->DoObjectLostFocus(this);
}

void TvPlotObject::DoMouseNotOver() {}

TvPlotObject* TvPlotObject::GetMouseOverObject(int, int) {
    FMouseOverObject = this;
    return this;
}

TCursor TvPlotObject::GetMouseCursor(const TvPlotMouseData& mouseData) {
    // With no object noted under the mouse, this one stands in. The comparison with this below
    // also prevents the method from calling itself without end.
    if (!FMouseOverObject) FMouseOverObject = this;
    if (FMouseOverObject != this) return FMouseOverObject->GetMouseCursor(mouseData);
    return crDefault;
}

bool TvPlotObject::GetKeyPopupPoint(QPoint&) const { return false; }

void TvPlotObject::vKeyDown(int& key, TShiftState shift, QMenu* popupMenu) {
    // Function keys have consecutive codes, so F1 plus 9 is F10. Shift+F10 and the menu key are
    // the usual keyboard ways to a context menu.
    const bool shiftF10 = key == VK_F1 + 9 && shift.Contains(TShiftStateItem::ssShift);
    if (!(shiftF10 || key == VK_APPS) || !FPopupEnabled) return;
    bool cancel = false;
    // A key has no mouse position, so the plot is asked with 0, 0; the place of the menu comes
    // from GetKeyPopupPoint below.
    if (FOwner) FOwner->DoObjectPopupMenu(this, cancel, 0, 0);
    if (cancel || !popupMenu) return;
    ClearPopupMenu(popupMenu);
    QPoint client;
    // The base GetKeyPopupPoint returns false, so a kind without a point of its own empties the
    // menu but shows none.
    if (GetKeyPopupPoint(client) && FOwner) FOwner->PopupMenu(*popupMenu, FOwner->ClientToScreen(client));
}

void TvPlotObject::DoInsert() {
    if (FOnInsert) FOnInsert(this);
}

void TvPlotObject::ClearPopupMenu(QMenu* popupMenu) {
    // A copy of the list, so removing actions from the menu does not disturb the loop.
    const QList<QAction*> items = popupMenu->actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        popupMenu->removeAction(*it);
        // Only actions the menu owns are deleted; one with another parent is just taken out and
        // stays with its owner.
        if ((*it)->parent() == popupMenu) delete *it;
    }
}

// Fills in only X and Y; the remaining mouse data, axis pixels included, keep their defaults.
bool TvPlotObject::HitTest(int x, int y) {
    TvPlotMouseData data;
    data.X = x;
    data.Y = y;
    return vMouseHitTest(data);
}

void TvPlotObject::InvalidateNow() {
    if (FOnInvalidateNow) FOnInvalidateNow(this);
}

void TvPlotObject::DoSetFocus() {
    if (FOnSetFocus) FOnSetFocus(this);
}

void TvPlotObject::DoEdit() {
    if (FOnEdit) FOnEdit(this);
}

// With reversed axes the point 30, 80 gives 80 along the X axis and 30 along the Y axis.
QPoint TvPlotObject::GetAxisPixels(int x, int y) const { return FXYAxesReversed ? QPoint(y, x) : QPoint(x, y); }

// Layer 42 becomes "000042", so that sorting by text sorts by layer.
QString TvPlotObject::GetLayerSortKey() const { return ZeroPadded(FLayer, 6); }

QString TvPlotObject::TranslateString(const QString& text) const {
    return FOwner ? FOwner->TranslateString(text) : text;
}

void TvPlotObject::AddEditMenuItem(QMenu* popupMenu) {
    if (!FUserCanEdit || !popupMenu) return;
    // The menu is the item's parent, so ClearPopupMenu deletes the item later.
    auto* item = new TvMenuItem(TranslateString(QStringLiteral("Edit...")), popupMenu);
    item->setVisible(true);
    // This object is the connection's context, so Qt drops the connection if the object is
    // destroyed while the menu still has the item.
    QObject::connect(item, &QAction::triggered, this, Guarded(this, [this] { DoEditMenuItemClick(); }));
    popupMenu->addAction(item);
}

// ---- TvPlotManagerObject ----

TvPlotManagerObject::TvPlotManagerObject(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                         TNotifyEvent onRemove, TNotifyEvent onRename)
    // Copied, not moved: the order in which arguments are evaluated is open,
    // and the check must see them all.
    : TvPlotObject(Checked(owner, onChange, onInsert, onRemove, onRename), onChange, onInsert, onRemove, onRename) {}

// Runs while the base constructor's arguments are evaluated. A throw therefore leaves no
// TvPlotObject behind, and its destructor, which would send notifications, does not run.
IvPlotHost* TvPlotManagerObject::Checked(IvPlotHost* owner, const TNotifyEvent& onChange,
                                         const TNotifyEvent& onInsert, const TNotifyEvent& onRemove,
                                         const TNotifyEvent& onRename) {
    if (!owner) throw Exception(QStringLiteral("Owner must be assigned"));
    if (!onChange) throw Exception(QStringLiteral("OnChange event handler can not be null"));
    if (!onInsert) throw Exception(QStringLiteral("OnInsert event handler can not be null"));
    if (!onRemove) throw Exception(QStringLiteral("OnRemove event handler can not be null"));
    if (!onRename) throw Exception(QStringLiteral("AOnRename event handler can not be null"));
    return owner;
}

// ---- TvPlotLayoutObject ----

TvPlotLayoutObject::TvPlotLayoutObject(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                       TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotManagerObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)) {}

void TvPlotLayoutObject::SetHorizontal(bool value) {
    // Orientation, order and stacking go through DoLayoutChange, so the layout handler is called
    // as well; the percent range and the reversed side send a plain change.
    SetBooleanProperty(FHorizontal, value, &TvPlotObject::DoLayoutChange);
}

void TvPlotLayoutObject::SetZOrder(int value) { SetIntegerProperty(FZOrder, value, &TvPlotObject::DoLayoutChange); }

void TvPlotLayoutObject::SetForceStacking(bool value) {
    SetBooleanProperty(FForceStacking, value, &TvPlotObject::DoLayoutChange);
}

namespace {
// Brings a value into 0 to 100: -5 gives 0 and 130 gives 100.
double ClampPercent(double value) {
    if (!(value >= 0)) return 0;  // not a number too
    return value > 100 ? 100 : value;
}
}  // namespace

// Keeps the range at least 1 percent long by pushing the stop ahead. With the stop at 50, a start
// of 60 moves the stop to 61. With the stop at 100, a start of 99.5 would need 100.5, so the range
// becomes 99 to 100.
void TvPlotLayoutObject::SetStartPercent(double value) {
    value = ClampPercent(value);
    if (!(FStopPercent - value >= 1)) {
        FStopPercent = value + 1;
        if (FStopPercent > 100) {
            FStopPercent = 100;
            value = 99;
        }
    }
    SetDoubleProperty(FStartPercent, value);
}

// The mirror of SetStartPercent: with the start at 40, a stop of 30 moves the start to 29. With
// the start at 0, a stop of 0.4 would need -0.6, so the range becomes 0 to 1.
void TvPlotLayoutObject::SetStopPercent(double value) {
    value = ClampPercent(value);
    if (!(value - FStartPercent >= 1)) {
        FStartPercent = value - 1;
        if (FStartPercent < 0) {
            FStartPercent = 0;
            value = 1;
        }
    }
    SetDoubleProperty(FStopPercent, value);
}

// Sets both ends with one change. Going from 0-50 to 50-100 through the setters would first push
// the stop to 51 and send two changes. Nothing is clamped here, so the caller must pass a range
// that keeps the limits of the setters.
void TvPlotLayoutObject::SetPercentRange(double start, double stop) {
    FStartPercent = start;
    FStopPercent = stop;
    DoChange();
}

void TvPlotLayoutObject::SetReverseSide(bool value) { SetBooleanProperty(FReverseSide, value); }

// Stores the bounds without any notification; hit testing and the keyboard popup point read them.
void TvPlotLayoutObject::SetDrawRect(const TRect& rect) {
    FLeft = rect.Left;
    FTop = rect.Top;
    FRight = rect.Right;
    FBottom = rect.Bottom;
}

// Kept apart from the drawing bounds, and also stored without a notification.
void TvPlotLayoutObject::SetLayoutRect(const TRect& rect) {
    FLayoutLeft = rect.Left;
    FLayoutTop = rect.Top;
    FLayoutRight = rect.Right;
    FLayoutBottom = rect.Bottom;
}

int TvPlotLayoutObject::GetRequiredSize(TCanvas&) { return 0; }
int TvPlotLayoutObject::GetRequiredEndMargin(TCanvas&) { return 0; }

QString TvPlotLayoutObject::GetZOrderSortKey() const { return ZeroPadded(FZOrder, 3); }

// Rounded to whole percents first: 7.6 gives "008". Three digits are enough for the 0 to 100 that
// the setters allow.
QString TvPlotLayoutObject::GetStartPercentSortKey() const { return ZeroPadded(Round(FStartPercent), 3); }

bool TvPlotLayoutObject::vMouseHitTest(const TvPlotMouseData& mouseData) {
    return DrawRect().Contains(mouseData.X, mouseData.Y);
}

void TvPlotLayoutObject::DoInsert() {
    // The insertion is announced first, so the layout handler runs after the receivers have taken
    // the object in.
    TvPlotObject::DoInsert();
    FireLayoutChange();
}

bool TvPlotLayoutObject::GetKeyPopupPoint(QPoint& client) const {
    // The menu opened by key appears at the centre of the object: 10 to 110 across and 20 to 40
    // down give 60, 30.
    client = QPoint(Div(FLeft + FRight, 2), Div(FTop + FBottom, 2));
    return true;
}

// ---- TvPlotButton ----

TvPlotButton::TvPlotButton() : TvPlotObject(nullptr, {}, {}, {}, {}) {}

// The timer's callback captures this button, so the timer must not outlive it.
TvPlotButton::~TvPlotButton() { FreeTimer(); }

void TvPlotButton::SetDrawRect(const TRect& rect) {
    Left = rect.Left;
    Top = rect.Top;
    Right = rect.Right;
    Bottom = rect.Bottom;
}

void TvPlotButton::SetDown(bool value) {
    if (FDown == value) return;
    FDown = value;
    DoInvalidate();
    if (FOnDownChange) FOnDownChange(this);
}

void TvPlotButton::SetEnabled(bool value) {
    TvPlotObject::SetEnabled(value);
    // Without this a button disabled while held would go on clicking, since the ticks do not look
    // at the enabled state.
    if (!Enabled()) FreeTimer();
}

// The press itself does not click. The click comes from DoMouseUp at the release and, with the
// timer enabled, from TimerTick while the button is held.
void TvPlotButton::DoMouseLeft(const TvPlotMouseData&) {
    if (FTimerEnabled) {
        if (!FTimer) {
            FTimer = CreateIntervalTimer();
            FTimer->SetOnTimeout([this] { TimerTick(); });
        }
        FTimer->Start(kFirstRepeatMilliseconds);
        FFirstTimerMessage = true;
    }
    DoInvalidate();
}

void TvPlotButton::DoMouseMove(const TvPlotMouseData&) {}

void TvPlotButton::TimerTick() {
    // The first tick ends the long initial wait and restarts the timer at the short interval;
    // later ticks leave it running.
    if (FFirstTimerMessage) {
        if (FTimer) FTimer->Start(kRepeatMilliseconds);
        FFirstTimerMessage = false;
    }
    if (FOnClick) FOnClick(this);
    DoInvalidate();
}

void TvPlotButton::DoMouseUp(const TvPlotMouseData& mouseData) {
    // A release without a press, for instance after the button was disabled while held, does
    // nothing.
    if (!MouseDown()) return;
    ClearMouseDown();
    // Stopped before the handlers run, so no repeat click can follow the release.
    FreeTimer();
    DoInvalidate();
    // Releasing outside the button gives up the click.
    if (!DrawRect().Contains(mouseData.X, mouseData.Y)) return;
    // Index 0 means the button is in no group. The group handler comes first, so the click handler
    // runs after the group has been dealt with.
    if (FGroupIndex != 0 && FOnGroupClick) FOnGroupClick(this);
    if (FOnClick) FOnClick(this);
}

void TvPlotButton::FreeTimer() { FTimer.reset(); }

// 0 means that no timer exists, as before a press and after a release.
int TvPlotButton::TimerInterval() const { return FTimer ? FTimer->Interval() : 0; }

void TvPlotButton::DoInvalidate() {
    if (FOnInvalidate) FOnInvalidate(this);
}

// ---- Scroll buttons ----

void TvPlotScrollButton::Draw(TCanvas& canvas, TColor) {
    if (!Visible()) return;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(DrawRect());
    DrawBevelBorder(canvas, DrawRect(), Down() ? ibsLowered : ibsRaised);
    const TColor arrow = Enabled() ? clBlack : clGray;
    canvas.Pen().SetColor(arrow);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(0);
    canvas.Brush().SetColor(arrow);
    const int cx = (Left + Right) / 2;
    const int cy = (Top + Bottom) / 2;
    // Turns the arrow over. Around the centre 10, 10 the up arrow has its base at y = 12 and its
    // tip at y = 8; the down arrow has its base at 8 and its tip at 12.
    const int d = FUp ? 1 : -1;
    const std::array<QPoint, 3> points{QPoint(cx - 4, cy + 2 * d), QPoint(cx + 4, cy + 2 * d), QPoint(cx, cy - 2 * d)};
    canvas.Polygon(points);
}

}  // namespace qv8::plot
