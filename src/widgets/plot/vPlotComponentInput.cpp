// Mouse, wheel and keys routed to the plot's objects; hints; the clipboard.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include "qv8/platform/Exception.h"
#include "qv8/platform/MouseCapture.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotToolBar.h"

namespace qv8::plot {
namespace {

// Data views, their layouts and legends count as areas, which GetObjectAt tries last so that
// objects lying over them get the mouse first. A null object gives false, as in IsButton.
bool IsAreaObject(const TvPlotObject* object) {
    return dynamic_cast<const TvPlotDataView*>(object) || dynamic_cast<const TvPlotDataViewLayout*>(object) ||
           dynamic_cast<const TvPlotLegend*>(object);
}

bool IsButton(const TvPlotObject* object) { return dynamic_cast<const TvPlotButton*>(object) != nullptr; }

}  // namespace

TvPlotMouseData TvPlotComponent::MakeMouseData(TShiftState shift, int x, int y) const {
    TvPlotMouseData mouseData;
    mouseData.X = x;
    mouseData.Y = y;
    // With reversed axes the x axis runs along the widget's height: a point at (30, 80) gives
    // XAxisPixels 80 and YAxisPixels 30. X and Y keep the widget's own coordinates.
    const QPoint axisPixels = XYAxesReverse() ? QPoint(y, x) : QPoint(x, y);
    mouseData.XAxisPixels = axisPixels.x();
    mouseData.YAxisPixels = axisPixels.y();
    const QPoint screen = ClientToScreen({x, y});
    mouseData.ScreenX = screen.x();
    mouseData.ScreenY = screen.y();
    mouseData.Shift = shift;
    return mouseData;
}

// The plot and the object manager each keep a copy of the shift state. The press, move and release
// handlers call this before they deliver anything, so that both copies agree by then.
void TvPlotComponent::PassShiftState(TShiftState shift) {
    FShiftState = shift;
    FMaster->ObjectManager()->SetShiftState(shift);
}

// Three passes set the priority: selected objects, then other objects, then areas. A selected
// object therefore keeps the mouse where it overlaps another. Disabled and hidden objects are
// skipped, and null means that nothing was hit.
TvPlotObject* TvPlotComponent::GetObjectAt(const TvPlotMouseData& mouseData) {
    // A local copy, so the loops do not depend on the manager's own list staying unchanged during
    // the hit tests.
    const std::deque<TvPlotObject*> objects = FMaster->ObjectManager()->Objects();
    const auto usable = [](TvPlotObject* object) { return object->Enabled() && object->Visible(); };
    for (TvPlotObject* object : objects)
        if (usable(object) && object->UserSelected() && !IsAreaObject(object) && object->vMouseHitTest(mouseData))
            return object->GetMouseOverObject(mouseData.X, mouseData.Y);
    for (TvPlotObject* object : objects)
        if (usable(object) && !IsAreaObject(object) && object->vMouseHitTest(mouseData))
            return object->GetMouseOverObject(mouseData.X, mouseData.Y);
    // A layout is an area, so the passes above skip it too; it is never hit-tested here. What is
    // returned is the hit object's GetMouseOverObject, which need not be the object itself.
    for (TvPlotObject* object : objects)
        if (usable(object) && IsAreaObject(object) && !dynamic_cast<TvPlotDataViewLayout*>(object) &&
            object->vMouseHitTest(mouseData))
            return object->GetMouseOverObject(mouseData.X, mouseData.Y);
    return nullptr;
}

// Shift is tested first and so wins when Ctrl is held as well. Shift selects, Ctrl toggles an axis
// but only selects anything else, and a plain press selects what can take the focus, apart from
// tool bars.
void TvPlotComponent::SelectOnPress(TvPlotObject* object, TShiftState shift) {
    const bool isAxis = dynamic_cast<TvPlotAxis*>(object) != nullptr;
    if (shift.Contains(TShiftStateItem::ssShift)) {
        object->SetUserSelected(true);
        // While this flag is set vMouseMove returns at once, so selecting axes with Shift or Ctrl
        // does not also drag them. vMouseUp clears it.
        FSelectingActive = isAxis;
    } else if (shift.Contains(TShiftStateItem::ssCtrl)) {
        if (isAxis) {
            object->SetUserSelected(!object->UserSelected());
            FSelectingActive = true;
        } else {
            object->SetUserSelected(true);
            FSelectingActive = false;
        }
    } else if (!dynamic_cast<TvPlotToolBar*>(object) && object->CanFocus()) {
        object->SetUserSelected(true);
    }
}

// The press goes to the object alone when it is no part of a selection.
bool TvPlotComponent::DeliversAlone(TvPlotObject* object) {
    // Everything else goes through the manager's focus objects, so that a drag reaches the whole
    // selection. The object must not be null.
    return IsButton(object) || dynamic_cast<TvPlotToolBar*>(object) || !object->CanFocus();
}

void TvPlotComponent::vMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    PassShiftState(shift);
    FMouseDown = true;
    const TvPlotMouseData mouseData = MakeMouseData(shift, x, y);
    FocusComponent(this);
    HideHint();
    // Comes before the hit test because GetObjectAt favours selected objects.
    if (button == TMouseButton::mbRight) FMaster->DeSelectAll();
    // Remembered until vMouseUp, so that moves with the button held and the release reach this
    // object even when the pointer has left it.
    FMouseDownObject = GetObjectAt(mouseData);
    FLastMouseClickObject = nullptr;
    if (!FMouseDownObject) {
        FMaster->DeSelectAll();
        return;
    }
    // Test this before any member after a call that may run handlers: once the plot is deleted,
    // reading FMouseDownObject would itself touch freed memory.
    const QPointer<TvPlotComponent> alive(this);
    SelectOnPress(FMouseDownObject, shift);
    // Selecting may have removed the object or the plot (a handler of the
    // focus event).
    if (!alive || !FMouseDownObject) return;
    // Held until the right button's release in vMouseUp.
    if (button == TMouseButton::mbRight) SetCapture(true);
    if (button == TMouseButton::mbRight || DeliversAlone(FMouseDownObject))
        FMouseDownObject->vMouseDown(button, shift, x, y, mouseData.ScreenX, mouseData.ScreenY, FPopupMenu);
    else
        FMaster->ObjectManager()->MouseDownFocusObjects(button, shift, x, y, mouseData.ScreenX, mouseData.ScreenY, FPopupMenu);
}

// A move takes one of two ways. With the left or right button held on a pressed object it is a
// drag and returns early; otherwise it finishes any leftover press and then treats the object
// under the pointer as hovered.
void TvPlotComponent::vMouseMove(TShiftState shift, int x, int y) {
    if (IsDesigning() || FSelectingActive) return;
    try {
        // Outside the plot the capture is kept only during a press, so that a drag can go on
        // beyond the edge.
        if (!TRect{0, 0, width(), height()}.Contains(x, y) && !FMouseDown && HasCapture()) SetCapture(false);
        PassShiftState(shift);
        const TvPlotMouseData mouseData = MakeMouseData(shift, x, y);
        const bool buttonHeld =
            shift.Contains(TShiftStateItem::ssLeft) || shift.Contains(TShiftStateItem::ssRight);
        // Every object's handling may end in a handler that deletes the plot.
        const QPointer<TvPlotComponent> alive(this);
        if (buttonHeld && FMouseDownObject) {
            // Objects fill in hint data on every move, but a drag shows no hint, so it is dropped.
            TvHintData unused;
            if (DeliversAlone(FMouseDownObject))
                FMouseDownObject->vMouseMove(unused, shift, x, y, mouseData.ScreenX, mouseData.ScreenY, FDBLClickActive);
            else
                FMaster->ObjectManager()->MouseMoveFocusObjects(unused, shift, x, y, mouseData.ScreenX, mouseData.ScreenY,
                                                                FDBLClickActive);
            if (alive) SetCursor(crDefault);
            return;
        }
        // A release the plot never saw ends the press now.
        if (FMouseDownObject)
            FMouseDownObject->vMouseUp(TMouseButton::mbLeft, shift, x, y, mouseData.ScreenX, mouseData.ScreenY,
                                       FDBLClickActive, nullptr);
        if (!alive) return;
        // Sent on plain hover moves as well, with null where vMouseUp passes the popup menu.
        FMaster->ObjectManager()->MouseUpFocusObjects(TMouseButton::mbLeft, shift, x, y, mouseData.ScreenX, mouseData.ScreenY,
                                                      FDBLClickActive, nullptr);
        if (!alive) return;
        TvPlotObject* object = GetObjectAt(mouseData);
        if (FLastMouseOverObject && FLastMouseOverObject != object) FLastMouseOverObject->DoMouseNotOver();
        // Stays null until the new object has come through its handlers, so an early return or an
        // exception leaves no half-handled object remembered.
        FLastMouseOverObject = nullptr;
        if (!object) {
            SetCursor(crDefault);
            return;
        }
        // The cursor and move calls below can delete the object without the plot, so both are
        // tested after each.
        const QPointer<TvPlotObject> objectAlive(object);
        SetCursor(object->GetMouseCursor(mouseData));
        if (!alive || !objectAlive) return;
        TvHintData filled;
        object->vMouseMove(filled, shift, x, y, mouseData.ScreenX, mouseData.ScreenY, FDBLClickActive);
        if (!alive || !objectAlive) return;
        if (FHintsShow) UpdateHint(object, filled, x, y);
        FLastMouseOverObject = object;
    } catch (const Exception&) {
    }
}

void TvPlotComponent::SetCapture(bool value) {
    if (value)
        MouseCapture().SetCapture(this);
    else
        MouseCapture().ReleaseCapture(this);
}

bool TvPlotComponent::HasCapture() const { return MouseCapture().Capture() == this; }

// Starts the hint timer anew, also when it runs.
void TvPlotComponent::StartHintTimer(int interval) {
    // One timer serves both the wait before a hint and the time it stays up; FHintData.Visible
    // tells HintTimerTick which of the two has run out.
    FHintTimerInterval = interval;
    TimerStop();
    TimerStart(interval, interval);
}

void TvPlotComponent::UpdateHint(TvPlotObject* object, const TvHintData& filled, int x, int y) {
    // Visible is left out of the copy because the timer and HideHint decide it, not the hovered
    // object.
    FHintData.Text = filled.Text;
    FHintData.Left = filled.Left;
    FHintData.Top = filled.Top;
    FHintData.Width = filled.Width;
    FHintData.Height = filled.Height;
    if (FMouseDown) {
        HideHint();
    } else if (!filled.Text.isEmpty()) {
        const bool rememberedIsButton = IsButton(FLastHintObject);
        if (FLastHintObject && FLastHintObject != object && !rememberedIsButton) {
            // The remembered object is only forgotten here; a later move over the new one starts
            // its wait.
            HideHint();
            FLastHintObject = nullptr;
        } else if (TimerActive() && !FHintData.Visible) {
            // Each move restarts the wait, so the hint appears once the pointer rests. With a
            // pause of 500, moves at 0 and 300 show it at 800.
            StartHintTimer(FHintsPause);
        } else if (TimerActive() && FHintData.Visible) {
            // Over a button or channel a visible hint stays up while the pointer moves, its time
            // starting afresh; over other objects the first move hides it.
            if (rememberedIsButton || dynamic_cast<TvPlotChannelCustom*>(FLastHintObject.data()))
                StartHintTimer(FHintsHidePause);
            else
                HideHint();
        } else if (!TimerActive() && !FLastHintShowRect.Contains(x, y) && object != FLastHintObject) {
            // Reached only for an object not yet remembered and outside the last hint's rectangle.
            // A hint that has timed out therefore does not return while the pointer stays on the
            // same object.
            FLastHintX = x;
            FLastHintY = y;
            FLastHintObject = object;
            StartHintTimer(FHintsPause);
        }
    } else {
        // No text means no hint here. Forgetting the object and the rectangle lets the same spot
        // show its hint again later.
        HideHint();
        FLastHintObject = nullptr;
        FLastHintShowRect = {};
    }
    // Still visible here means the hint was prolonged, and its text or place may have changed with
    // this move.
    if (FHintData.Visible) RepaintNow();
}

void TvPlotComponent::HintTimerTick() {
    // The timer would repeat, so each tick stops it and starts it again only for the showing time.
    TimerStop();
    if (FHintData.Visible) {
        HideHint();
        if (HasCapture()) SetCapture(false);
    } else {
        FHintData.Visible = true;
        // For a last position of (100, 50) this is 97, 47 to 103, 53. UpdateHint starts no new
        // hint inside it, so a slight tremble of the pointer does not bring the hint back.
        FLastHintShowRect = {FLastHintX - 3, FLastHintY - 3, FLastHintX + 3, FLastHintY + 3};
        StartHintTimer(FHintsHidePause);
        if (!HasCapture() && HintMayHoldMouse()) {
            SetCapture(true);
            // Set only when the hint itself took the capture, so that HideHint does not give back
            // one held for a right press.
            FHintHoldsCapture = true;
        }
    }
    RepaintNow();
}

// The hint holds the mouse (so it hides when the pointer leaves the plot)
// only while the plot could take a click anyway: its window active and not
// blocked by a modal window, and the pointer still over it. Taken from
// another window, the capture would send that window's clicks to the plot.
bool TvPlotComponent::HintMayHoldMouse() const {
    const QWidget* own = window();
    if (!own->isActiveWindow() || !underMouse()) return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == own || modal->isAncestorOf(own);
}

// A capture the hint took ends with the hint, whatever hides it: held on, it
// would send a click meant for another window to the plot.
void TvPlotComponent::HideHint() {
    // Also cancels a hint that is still waiting to appear.
    TimerStop();
    FHintData.Visible = false;
    if (FHintHoldsCapture) {
        // Cleared before the release, so that a HideHint reached through the release would not
        // release again.
        FHintHoldsCapture = false;
        if (HasCapture()) SetCapture(false);
    }
    if (FHintShowing) RepaintNow();
}

void TvPlotComponent::customEvent(QEvent* event) {
    if (event->type() != CaptureLostEvent()) return TvCustomComponent::customEvent(event);
    // The capture is already gone, so HideHint must not try to give it back.
    FHintHoldsCapture = false;
    HideHint();
    // Without the capture no further move may arrive, so the hovered object is told now that the
    // pointer has left.
    if (FLastMouseOverObject) FLastMouseOverObject->DoMouseNotOver();
    FLastMouseOverObject = nullptr;
}

void TvPlotComponent::vMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (IsDesigning()) return;
    FMouseDown = false;
    PassShiftState(shift);
    HideHint();
    FSelectingActive = false;
    const TvPlotMouseData mouseData = MakeMouseData(shift, x, y);
    // A click handler may delete the plot.
    const QPointer<TvPlotComponent> alive(this);
    // The release goes to the pressed object wherever the pointer is; there is no new hit test.
    if (FMouseDownObject)
        FMouseDownObject->vMouseUp(button, shift, x, y, mouseData.ScreenX, mouseData.ScreenY, FDBLClickActive, FPopupMenu);
    if (!alive) return;
    FMaster->ObjectManager()->MouseUpFocusObjects(button, shift, x, y, mouseData.ScreenX, mouseData.ScreenY, FDBLClickActive,
                                                  FPopupMenu);
    if (!alive) return;
    FLastMouseClickObject = FMouseDownObject;
    FMouseDownObject = nullptr;
    // Cleared last because both deliveries above still pass it on.
    FDBLClickActive = false;
    if (button == TMouseButton::mbRight) SetCapture(false);
}

// Only marks the press: the following moves and the release carry the flag to the objects, and
// that release clears it.
void TvPlotComponent::vDoubleClick() { FDBLClickActive = true; }

bool TvPlotComponent::vMouseWheel(int wheelDelta, TShiftState shift, QPoint mousePos) {
    // The wheel acts on the focus objects, not on whatever lies under the pointer.
    FMaster->ObjectManager()->MouseWheelFocusObjects(wheelDelta, shift, mousePos);
    return true;
}

void TvPlotComponent::vWantSpecialKey(int& charCode, int& result) {
    // The range covers the left, up, right and down arrows, which have consecutive codes. For
    // other keys the result is left as it came.
    if (charCode >= VK_LEFT && charCode <= VK_DOWN) result = 1;
}

void TvPlotComponent::vKeyDown(int& key, TShiftState shift) {
    FMaster->ObjectManager()->KeyDownFocusObjects(key, shift, FPopupMenu);
}

// ---- Axis input repeated on the other axes of one direction ----

template <typename F>
void TvPlotComponent::RepeatOnSiblings(TvPlotAxis* axis, F action) {
    // Handling input on a sibling may ask for a repeat in turn. The flag stops that, so input on
    // axis A of A, B and C runs once on B and once on C instead of circling.
    if (FMasterAxisBlock) return;
    FMasterAxisBlock = true;
    try {
        for (TvPlotAxis* other : AxesOfKind(axis->IsXAxis()))
            if (other != axis) action(other);
    } catch (...) {
        // Left set after an exception, the flag would block all later repeats.
        FMasterAxisBlock = false;
        throw;
    }
    FMasterAxisBlock = false;
}

void TvPlotComponent::RepeatAxisMouseLeft(TvPlotAxis* axis, const TvPlotMouseData& mouseData) {
    RepeatOnSiblings(axis, [&](TvPlotAxis* other) { other->DoMouseLeft(mouseData); });
}

void TvPlotComponent::RepeatAxisMouseMove(TvPlotAxis* axis, const TvPlotMouseData& mouseData) {
    RepeatOnSiblings(axis, [&](TvPlotAxis* other) { other->DoMouseMove(mouseData); });
}

void TvPlotComponent::RepeatAxisMouseUp(TvPlotAxis* axis, const TvPlotMouseData& mouseData) {
    RepeatOnSiblings(axis, [&](TvPlotAxis* other) { other->DoMouseUp(mouseData); });
}

void TvPlotComponent::RepeatAxisMouseWheel(TvPlotAxis* axis, int wheelDelta, TShiftState shift, int x, int y) {
    RepeatOnSiblings(axis, [&](TvPlotAxis* other) { other->DoMouseWheel(wheelDelta, shift, x, y); });
}

void TvPlotComponent::RepeatAxisKeyDown(TvPlotAxis* axis, int key, TShiftState shift) {
    RepeatOnSiblings(axis, [&](TvPlotAxis* other) {
        // vKeyDown takes the key by reference; a fresh copy for each axis keeps a change made by
        // one from reaching the next.
        int repeated = key;
        other->vKeyDown(repeated, shift, FPopupMenu);
    });
}

// ---- Clipboard ----

void TvPlotComponent::CopyToClipBoard() {
    BeginUpdate();
    std::vector<bool> toolBarsVisible;
    // Each tool bar's own state is kept, because hiding them all loses which ones were hidden
    // before.
    for (int i = 0; i < ToolBarCount(); ++i) toolBarsVisible.push_back(GetToolBar(i)->Visible());
    const auto restore = [&] {
        // The second bound covers a tool bar added since the states were stored.
        for (int i = 0; i < ToolBarCount() && i < static_cast<int>(toolBarsVisible.size()); ++i)
            GetToolBar(i)->SetVisible(toolBarsVisible[static_cast<std::size_t>(i)]);
        EndUpdate();
    };
    try {
        FMaster->ShowToolBars(false);
        // Takes the selection out of the copied picture. Unlike the tool bars, it is not brought
        // back afterwards.
        FMaster->DeSelectAll();
        if (FCopyToClipBoardFormat == ipefJPEG) {
            const QByteArray jpeg = CreateJPEGImage(100, false);
            // An empty result leaves the clipboard's present content alone.
            if (!jpeg.isEmpty()) {
                auto* mime = new QMimeData();
                mime->setData(QStringLiteral("image/jpeg"), jpeg);
                // The clipboard takes ownership of the data, so it is not deleted here.
                QGuiApplication::clipboard()->setMimeData(mime);
            }
        } else {
            QGuiApplication::clipboard()->setImage(PaintedImage());
        }
    } catch (...) {
        // Runs on failure as well, or the tool bars would stay hidden and BeginUpdate would have
        // no matching EndUpdate.
        restore();
        throw;
    }
    restore();
}

}  // namespace qv8::plot
