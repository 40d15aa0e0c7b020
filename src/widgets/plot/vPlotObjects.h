#pragma once

#include <QAction>
#include <QObject>
#include <QString>

#include <algorithm>
#include <memory>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Cursors.h"
#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/plot/vPlotHost.h"

class QMenu;

namespace qv8 {
class TCanvas;
}

namespace qv8::plot {

class TvPlotMasterManager;

// The input a plot object is handed: client and screen pixels, the client
// pixels along the X and Y directions (swapped when the plot swaps its axes),
// the shift state and button.
struct TvPlotMouseData {
    int X = 0;
    int Y = 0;
    int ScreenX = 0;
    int ScreenY = 0;
    int XAxisPixels = 0;
    int YAxisPixels = 0;
    TShiftState Shift;
    TMouseButton Button = TMouseButton::mbLeft;
    bool DblClickActive = false;
};

// A hint an object asks the plot to show.
struct TvHintData {
    QString Text;
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
};

// Everything a plot shows is a plot object: a light object (not a window)
// owned by one plot, which it tells about changes through callbacks and
// whose per-kind events it fires through the host.
class TvPlotObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
    Q_PROPERTY(bool PopupEnabled READ PopupEnabled WRITE SetPopupEnabled)
    Q_PROPERTY(bool CanFocus READ CanFocus WRITE SetCanFocus)
    Q_CLASSINFO("default Visible", "True")
    Q_CLASSINFO("default Enabled", "True")
    Q_CLASSINFO("default Layer", "100")
    Q_CLASSINFO("default PopupEnabled", "True")
    Q_CLASSINFO("default CanFocus", "True")
public:
    // Every integer property of a plot object (a length, margin, width,
    // count, index or order) is held within a million either way: none
    // means anything past that, and the layout's sums and products of a few
    // of them then stay far from the integer limits.
    static constexpr int kMaxInteger = 1000000;
    // A margin or spacing counted in character widths or heights: a
    // thousand characters is past any screen, and the pixels made from it
    // stay in range.
    static constexpr double kMaxCharacters = 1000;
    // Missing callbacks are accepted here (see TvPlotManagerObject).
    TvPlotObject(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                 TNotifyEvent onRename);
    // Tells OnRemove, then asks for a new layout.
    ~TvPlotObject() override;

    IvPlotHost* Owner() const { return FOwner; }

    const QString& Name() const { return FName; }
    // Case-sensitive: renaming "a" to "A" is a change.
    void SetName(const QString& value);
    const QString& NameOld() const { return FNameOld; }
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    bool Enabled() const { return FEnabled; }
    // Disabling also ends a press and gives up the selection.
    virtual void SetEnabled(bool value);
    int Layer() const { return FLayer; }
    void SetLayer(int value);
    bool PopupEnabled() const { return FPopupEnabled; }
    void SetPopupEnabled(bool value);
    bool CanFocus() const { return FCanFocus; }
    void SetCanFocus(bool value);
    bool UserSelected() const { return FUserSelected; }
    void SetUserSelected(bool value);
    bool UserCanEdit() const { return FUserCanEdit; }
    void SetUserCanEdit(bool value) { FUserCanEdit = value; }
    bool XYAxesReversed() const { return FXYAxesReversed; }
    virtual void SetXYAxesReversed(bool value) { FXYAxesReversed = value; }
    TShiftState ShiftState() const { return FShiftState; }
    void SetShiftState(TShiftState shift) { FShiftState = shift; }
    bool CanDraw() const { return FCanDraw; }
    bool MouseDown() const { return FMouseDown; }
    bool MouseDownPopup() const { return FMouseDownPopup; }
    void ClearMouseDownPopup() { FMouseDownPopup = false; }

    void SetOnChange(TNotifyEvent value);
    void SetOnLayoutChange(TNotifyEvent value) { FOnLayoutChange = std::move(value); }
    void SetOnRemove(TNotifyEvent value) { FOnRemove = std::move(value); }
    void SetOnInsert(TNotifyEvent value) { FOnInsert = std::move(value); }
    void SetOnRename(TNotifyEvent value) { FOnRename = std::move(value); }
    void SetOnSetFocus(TNotifyEvent value) { FOnSetFocus = std::move(value); }
    void SetOnEdit(TNotifyEvent value) { FOnEdit = std::move(value); }
    void SetOnInvalidateNow(TNotifyEvent value) { FOnInvalidateNow = std::move(value); }

    virtual void DoChange();
    virtual void DoLayoutChange();
    // Kinds drop references to an object being destroyed, refresh a stored
    // name, or deselect themselves when another object got the focus.
    virtual void NotificationRemove(TvPlotObject* sender);
    virtual void NotificationRename(TvPlotObject* sender);
    virtual void NotificationSetFocus(TvPlotObject* sender);
    virtual void PrepareDraw(TCanvas& canvas);
    virtual void Draw(TCanvas& canvas, TColor backGroundColor);

    // Input from the plot's routing.
    virtual void vMouseDown(TMouseButton button, TShiftState shift, int x, int y, int screenX, int screenY,
                            QMenu* popupMenu);
    virtual void vMouseMove(TvHintData& hintData, TShiftState shift, int x, int y, int screenX, int screenY,
                            bool dblClickActive);
    virtual void vMouseUp(TMouseButton button, TShiftState shift, int x, int y, int screenX, int screenY,
                          bool dblClickActive, QMenu* popupMenu);
    virtual bool vMouseHitTest(const TvPlotMouseData& mouseData);
    virtual bool vMouseWheel(int wheelDelta, TShiftState shift, int x, int y);
    virtual void DoMouseHint(const TvPlotMouseData& mouseData, TvHintData& hintData);
    virtual void DoMouseLeft(const TvPlotMouseData& mouseData);
    virtual void DoMouseRight(const TvPlotMouseData& mouseData);
    virtual void DoMouseMove(const TvPlotMouseData& mouseData);
    virtual void DoMouseUp(const TvPlotMouseData& mouseData);
    virtual bool DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y);
    virtual void DoGotFocus();
    virtual void DoLostFocus();
    // The plot calls it when the mouse left the object.
    virtual void DoMouseNotOver();
    virtual TvPlotObject* GetMouseOverObject(int x, int y);
    virtual TCursor GetMouseCursor(const TvPlotMouseData& mouseData);
    // Shift+F10 and the context-menu key open the popup menu.
    virtual void vKeyDown(int& key, TShiftState shift, QMenu* popupMenu);
    virtual void DoInsert();
    // Frees every item, last first; kinds then add their own.
    virtual void ClearPopupMenu(QMenu* popupMenu);

    bool HitTest(int x, int y);
    void InvalidateNow();
    void DoSetFocus();
    void DoEdit();
    void DoEditMenuItemClick() { DoEdit(); }
    // (x, y), or (y, x) when the plot swaps its axes.
    QPoint GetAxisPixels(int x, int y) const;
    QString GetLayerSortKey() const;
    QString TranslateString(const QString& text) const;
    // Only when UserCanEdit: an "Edit..." item whose click fires OnEdit.
    void AddEditMenuItem(QMenu* popupMenu);

protected:
    // The setter convention: store a differing value, then tell (when a
    // notification is given).
    using TNotify = void (TvPlotObject::*)();
    template <typename T>
    bool SetProperty(T& field, const T& value, TNotify notify = &TvPlotObject::DoChange) {
        if (field == value) return false;
        field = value;
        if (notify) (this->*notify)();
        return true;
    }
    bool SetBooleanProperty(bool& field, bool value, TNotify notify = &TvPlotObject::DoChange) {
        return SetProperty(field, value, notify);
    }
    // Held to kMaxInteger either way.
    bool SetIntegerProperty(int& field, int value, TNotify notify = &TvPlotObject::DoChange) {
        return SetProperty(field, std::clamp(value, -kMaxInteger, kMaxInteger), notify);
    }
    bool SetColorProperty(TColor& field, TColor value, TNotify notify = &TvPlotObject::DoChange) {
        return SetProperty(field, value, notify);
    }
    bool SetDoubleProperty(double& field, double value, TNotify notify = &TvPlotObject::DoChange) {
        return SetProperty(field, value, notify);
    }
    // Held to kMaxCharacters either way.
    bool SetCharactersProperty(double& field, double value, TNotify notify = &TvPlotObject::DoChange) {
        return SetProperty(field, std::clamp(value, -kMaxCharacters, kMaxCharacters), notify);
    }
    bool SetStringProperty(QString& field, const QString& value, TNotify notify = &TvPlotObject::DoChange) {
        return SetProperty(field, value, notify);
    }

    void DoRename();
    // The master that DoChange hands changes to, if any.
    const TvPlotMasterManager* ChangeMaster() const { return FChangeMaster; }
    // OnLayoutChange alone, without the repaint of DoLayoutChange.
    void FireLayoutChange() {
        if (FOnLayoutChange) FOnLayoutChange(this);
    }
    TvPlotMouseData MakeMouseData(TShiftState shift, int x, int y, int screenX, int screenY) const;
    // Where a key-opened popup menu shows, in client pixels; false when the
    // menu is only prepared (kinds without a rectangle of their own).
    virtual bool GetKeyPopupPoint(QPoint& client) const;
    void SetCanDraw(bool value) { FCanDraw = value; }
    void ClearMouseDown() { FMouseDown = false; }
    TvPlotObject* MouseOverObject() const { return FMouseOverObject; }
    void SetMouseOverObject(TvPlotObject* value) { FMouseOverObject = value; }

private:
    QString FName;
    QString FNameOld;
    IvPlotHost* FOwner;
    TShiftState FShiftState;
    static TvPlotMasterManager* MasterOf(const TNotifyEvent& onChange);
    TNotifyEvent FOnChange;
    // The master whose handler FOnChange is: changes go to it straight.
    TvPlotMasterManager* FChangeMaster = nullptr;
    TNotifyEvent FOnLayoutChange;
    TNotifyEvent FOnRemove;
    TNotifyEvent FOnInsert;
    TNotifyEvent FOnRename;
    TNotifyEvent FOnSetFocus;
    TNotifyEvent FOnEdit;
    TNotifyEvent FOnInvalidateNow;
    bool FVisible = true;
    bool FEnabled = true;
    int FLayer = 100;
    bool FPopupEnabled = true;
    bool FCanFocus = true;
    bool FUserSelected = false;
    bool FUserCanEdit = true;
    bool FXYAxesReversed = false;
    bool FCanDraw = false;
    TvPlotObject* FMouseOverObject = nullptr;
    bool FMouseDown = false;
    bool FMouseDownPopup = false;
};

// A plot object that its plot's managers own: every owner callback is
// required.
class TvPlotManagerObject : public TvPlotObject {
    Q_OBJECT
public:
    // Raises "Owner must be assigned", "OnChange event handler can not be
    // null", "OnInsert event handler can not be null", "OnRemove event
    // handler can not be null" or "AOnRename event handler can not be null",
    // checked in that order.
    TvPlotManagerObject(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                        TNotifyEvent onRename);

private:
    static IvPlotHost* Checked(IvPlotHost* owner, const TNotifyEvent& onChange, const TNotifyEvent& onInsert,
                               const TNotifyEvent& onRemove, const TNotifyEvent& onRename);
};

// An object the plot's layout places in a band beside the data view.
class TvPlotLayoutObject : public TvPlotManagerObject {
    Q_OBJECT
    Q_PROPERTY(bool Horizontal READ Horizontal WRITE SetHorizontal)
    Q_PROPERTY(int ZOrder READ ZOrder WRITE SetZOrder)
    Q_PROPERTY(double StartPercent READ StartPercent WRITE SetStartPercent)
    Q_PROPERTY(double StopPercent READ StopPercent WRITE SetStopPercent)
public:
    TvPlotLayoutObject(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                       TNotifyEvent onRename);

    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool value);
    int ZOrder() const { return FZOrder; }
    void SetZOrder(int value);
    double StartPercent() const { return FStartPercent; }
    // Clamped to 0..100, and kept at least 1 below StopPercent, which moves
    // without its own notification when needed.
    void SetStartPercent(double value);
    double StopPercent() const { return FStopPercent; }
    void SetStopPercent(double value);
    // Both stored unchanged (no clamping), then DoChange.
    void SetPercentRange(double start, double stop);
    bool ForceStacking() const { return FForceStacking; }
    void SetForceStacking(bool value);

    bool ReverseSide() const { return FReverseSide; }
    void SetReverseSide(bool value);
    bool StartStacked() const { return FStartStacked; }
    bool StopStacked() const { return FStopStacked; }
    void SetStartStacked(bool value) { FStartStacked = value; }
    void SetStopStacked(bool value) { FStopStacked = value; }

    TRect DrawRect() const { return {FLeft, FTop, FRight, FBottom}; }
    void SetDrawRect(const TRect& rect);
    void SetDrawLeft(int value) { FLeft = value; }
    void SetDrawTop(int value) { FTop = value; }
    void SetDrawRight(int value) { FRight = value; }
    void SetDrawBottom(int value) { FBottom = value; }
    TRect LayoutRect() const { return {FLayoutLeft, FLayoutTop, FLayoutRight, FLayoutBottom}; }
    void SetLayoutRect(const TRect& rect);
    int Width() const { return FRight - FLeft; }
    int Height() const { return FBottom - FTop; }
    int LayoutWidth() const { return FLayoutRight - FLayoutLeft; }
    int LayoutHeight() const { return FLayoutBottom - FLayoutTop; }

    virtual bool GetIsHorz() const { return FHorizontal; }
    virtual bool GetIsVert() const { return !FHorizontal; }
    bool IsHorz() const { return GetIsHorz(); }
    bool IsVert() const { return GetIsVert(); }
    // The thickness the object needs across its side of the plot, and the
    // room it needs beyond each end of its span.
    virtual int GetRequiredSize(TCanvas& canvas);
    virtual int GetRequiredEndMargin(TCanvas& canvas);

    QString GetZOrderSortKey() const;
    QString GetStartPercentSortKey() const;

    bool vMouseHitTest(const TvPlotMouseData& mouseData) override;
    void DoInsert() override;

protected:
    bool GetKeyPopupPoint(QPoint& client) const override;

private:
    double FStopPercent = 100;
    double FStartPercent = 0;
    int FZOrder = 0;
    bool FHorizontal = false;
    bool FReverseSide = false;
    int FBottom = 0;
    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    bool FStartStacked = false;
    bool FStopStacked = false;
    int FLayoutBottom = 0;
    int FLayoutLeft = 0;
    int FLayoutTop = 0;
    int FLayoutRight = 0;
    bool FForceStacking = false;
};

// A small clickable part of a legend, table or toolbar, with a down state
// and optional auto-repeat while held (after 500 ms, then every 50 ms), on a
// timer of the platform's timer source (which tests drive by hand).
class TvPlotButton : public TvPlotObject {
    Q_OBJECT
public:
    TvPlotButton();
    ~TvPlotButton() override;

    int Top = 0;
    int Bottom = 0;
    int Right = 0;
    int Left = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    TRect DrawRect() const { return {Left, Top, Right, Bottom}; }
    void SetDrawRect(const TRect& rect);

    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool TimerEnabled() const { return FTimerEnabled; }
    void SetTimerEnabled(bool value) { FTimerEnabled = value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value) { FGroupIndex = value; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    void SetOnGroupClick(TNotifyEvent value) { FOnGroupClick = std::move(value); }
    void SetOnInvalidate(TNotifyEvent value) { FOnInvalidate = std::move(value); }
    void SetOnDownChange(TNotifyEvent value) { FOnDownChange = std::move(value); }

    void SetEnabled(bool value) override;
    void DoMouseLeft(const TvPlotMouseData& mouseData) override;
    void DoMouseMove(const TvPlotMouseData& mouseData) override;
    void DoMouseUp(const TvPlotMouseData& mouseData) override;

    // The repeat timer's tick.
    void TimerTick();
    void FreeTimer();
    // The repeat timer's interval, 0 when there is none.
    int TimerInterval() const;
    void DoInvalidate();

private:
    bool FDown = false;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnGroupClick;
    TNotifyEvent FOnInvalidate;
    TNotifyEvent FOnDownChange;
    std::unique_ptr<TIntervalTimer> FTimer;
    bool FFirstTimerMessage = false;
    bool FTimerEnabled = false;
    int FGroupIndex = 0;
};

// A scroll button of a legend or table: a bevelled face with a triangle
// pointing up or down, grey while disabled.
class TvPlotScrollButton : public TvPlotButton {
    Q_OBJECT
public:
    explicit TvPlotScrollButton(bool up) : FUp(up) {}
    void Draw(TCanvas& canvas, TColor backGroundColor) override;

private:
    bool FUp;
};

// A rectangle held as an object (in lists of rectangles).
class TvPlotRectObject {
public:
    TRect ARect;
};

// A popup menu item that carries a text for its click handler.
class TvMenuItem : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    QString AString;
};

}  // namespace qv8::plot
