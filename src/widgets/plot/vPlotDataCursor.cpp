/*
 * Draws a plot's data cursor, one or two pointer lines with a hint box, and lets mouse, keys and a
 * popup menu move and restyle it. Pointer and hint places are kept as percents of the data view
 * and become pixels for drawing and dragging. ApplyStyle turns the style into flags for which
 * pointers show and how they lie, and drawing, mouse and key handling follow these flags.
 * UpdateCursor has the channels compute the values that the hint shows. Draw stores the rectangles
 * that the mouse methods test, so hits refer to the last drawing. On strip charts pointers can
 * snap to data points.
 */
#include "qv8/widgets/plot/vPlotDataCursor.h"

#include <QMenu>

#include <algorithm>
#include <cmath>
#include <functional>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/FocusRect.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataView.h"

namespace qv8::plot {

using namespace vPlotCursorEnums;

namespace {

// Stored in FChannelName to mean all channels. The menu translates it for display only; the stored
// name stays as it is here, because AllChannels compares against it.
const QString kAll = QStringLiteral("<All>");
// Half the width of a pointer's grip.
constexpr int kGrip = 5;
// Space between a pointer and its hint box.
constexpr int kHintGap = 5;

double Clamp100(double value) { return std::clamp(value, 0.0, 100.0); }

// Integer division drops the extra pixel that PointerHitRect adds: Left 195 and Right 206 give
// 200, the line's own place.
QPoint Middle(const TRect& rect) { return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }

// Undoes a change on every way out, a throw included.
template <typename TRestore>
class TScopeRestore {
public:
    explicit TScopeRestore(TRestore restore) : FRestore(std::move(restore)) {}
    // Runs during stack unwinding too, so the restore function must not throw: an exception
    // leaving a destructor ends the program.
    ~TScopeRestore() { FRestore(); }
    // A copy would run the same restore a second time.
    TScopeRestore(const TScopeRestore&) = delete;
    TScopeRestore& operator=(const TScopeRestore&) = delete;

private:
    TRestore FRestore;
};

}  // namespace

TvPlotDataCursor::TvPlotDataCursor(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                   TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotManagerObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                          std::move(onRename)) {
    TvPlotObject::SetVisible(false);
    FFont.SetOnChange([this] { DoChange(); });
    // Sets the shown and direction flags from the initial style, so they are valid before any
    // setter is called.
    ApplyStyle();
}

// The font's handler captures this object, so it is detached before the members are torn down.
TvPlotDataCursor::~TvPlotDataCursor() { FFont.SetOnChange(nullptr); }

bool TvPlotDataCursor::AllChannels() const { return FChannelName.compare(kAll, Qt::CaseInsensitive) == 0; }

void TvPlotDataCursor::SetChannelName(const QString& value) {
    if (FChannelName == value) return;
    FChannelName = value;
    // FChannel caches the result of the name lookup. Clearing it makes Channel() search again
    // under the new name.
    FChannel = nullptr;
    DoChange();
}

void TvPlotDataCursor::SetStyle(TvPlotDataCursorStyle value) {
    if (FStyle == value) return;
    FStyle = value;
    // Before DoChange, so that whoever is told of the change already sees the flags of the new
    // style.
    ApplyStyle();
    DoChange();
}

void TvPlotDataCursor::SetPointer1Position(double value) { SetDoubleProperty(FPointer1Position, Clamp100(value)); }
void TvPlotDataCursor::SetPointer2Position(double value) { SetDoubleProperty(FPointer2Position, Clamp100(value)); }

void TvPlotDataCursor::SetVisible(bool value) {
    TvPlotManagerObject::SetVisible(value);
    // Brings the values up to date as soon as the cursor is shown, without waiting for the next
    // drawing.
    if (value) UpdateCursor();
}

void TvPlotDataCursor::SetXYAxesReversed(bool value) {
    TvPlotManagerObject::SetXYAxesReversed(value);
    // The flags depend on the orientation, so they are derived again.
    ApplyStyle();
}

bool TvPlotDataCursor::IsDifferenceStyle() const {
    // These styles measure between two pointers; PlaceHint centres the box between them and
    // DrawHint joins them with a dotted line.
    return FStyle == vPlotCursorEnums::ipcsDeltaX || FStyle == vPlotCursorEnums::ipcsDeltaY || FStyle == vPlotCursorEnums::ipcsInverseDeltaX;
}

void TvPlotDataCursor::ApplyStyle() {
    // A cursor without owner is treated as one on an XY plot.
    const bool xyPlot = !Owner() || !Owner()->IsStripChart();
    // (pointer 1 shown, vertical; pointer 2 shown, vertical; hint vertical)
    bool shown1 = true, vertical1 = true, shown2 = true, vertical2 = true, hintVertical = true;
    // The cases describe a plot whose axes are not reversed. The XY style shows a vertical and a
    // horizontal pointer on an XY plot but the vertical one alone on a strip chart. The Y style
    // uses the horizontal pointer 2 on an XY plot, yet the vertical pointer 1 on a strip chart.
    switch (FStyle) {
    case vPlotCursorEnums::ipcsValueXY:
        vertical2 = false;
        shown2 = xyPlot;
        break;
    case vPlotCursorEnums::ipcsValueX: shown2 = false; break;
    case vPlotCursorEnums::ipcsValueY:
        if (xyPlot) {
            shown1 = false;
            vertical2 = false;
            hintVertical = false;
        } else {
            shown2 = false;
        }
        break;
    case vPlotCursorEnums::ipcsDeltaX:
    case vPlotCursorEnums::ipcsInverseDeltaX: break;
    case vPlotCursorEnums::ipcsDeltaY: vertical1 = vertical2 = hintVertical = false; break;
    }
    // Reversed axes turn every line and the hint by a quarter, whichever case was taken; which
    // pointers show stays the same.
    if (XYAxesReversed()) {
        vertical1 = !vertical1;
        vertical2 = !vertical2;
        hintVertical = !hintVertical;
    }
    FPointer1Shown = shown1;
    FPointer2Shown = shown2;
    FPointer1Vertical = vertical1;
    FPointer2Vertical = vertical2;
    FHintVertical = hintVertical;
}

std::vector<TvPlotChannelCustom*> TvPlotDataCursor::PlotChannels() const {
    std::vector<TvPlotChannelCustom*> channels;
    if (!Owner()) return channels;
    // Owner channels of another type are left out, so a position in this list can differ from the
    // owner's. FSnapChannelIndex counts in this list.
    for (IvPlotChannelData* data : Owner()->Channels())
        if (auto* channel = dynamic_cast<TvPlotChannelCustom*>(data)) channels.push_back(channel);
    return channels;
}

TvPlotChannelCustom* TvPlotDataCursor::Channel() {
    // The lookup runs once per name and its result is kept. A name that matches no channel is
    // searched again at each call, so a channel added later under that name is found.
    if (FChannel || AllChannels()) return FChannel;
    for (TvPlotChannelCustom* channel : PlotChannels())
        if (channel->Name().compare(FChannelName, Qt::CaseInsensitive) == 0) return FChannel = channel;
    return nullptr;
}

bool TvPlotDataCursor::PositionPercentToPixelsX(double percent, int& pixels) const {
    // Without a data view the caller's pixels stay untouched, so the result has to be checked
    // before they are used.
    if (!FDataView) return false;
    pixels = FDataView->PositionPercentToPixelsX(percent);
    return true;
}

bool TvPlotDataCursor::PositionPercentToPixelsY(double percent, int& pixels) const {
    if (!FDataView) return false;
    pixels = FDataView->PositionPercentToPixelsY(percent);
    return true;
}

bool TvPlotDataCursor::KeepsSelected(const TvPlotChannelCustom* channel) const {
    // Compares names, not FChannel, so it also works while the lookup has not been made yet.
    return channel && channel->Name().compare(FChannelName, Qt::CaseInsensitive) == 0;
}

void TvPlotDataCursor::SetCursorValues(TvPlotDataPointStatus status, double y, double x) {
    // Draw updates the cursor at every painting; without this test each painting would raise the
    // change event even when nothing moved.
    if (status == FStatus && y == FValueY && x == FValueX) return;
    FStatus = status;
    FValueY = y;
    FValueX = x;
    if (Owner()) Owner()->DoDataCursorChange(this);
}

void TvPlotDataCursor::UpdateCursor() {
    // Raised before the channels are asked, so what a handler changes on the cursor counts in this
    // same update.
    if (Owner()) Owner()->DoBeforeDataCursorUpdate(this);
    if (AllChannels()) {
        for (TvPlotChannelCustom* channel : PlotChannels()) channel->UpdateDataCursor(*this);
    } else if (TvPlotChannelCustom* channel = Channel()) {
        channel->UpdateDataCursor(*this);
    }
}

// ---- Drawing ----

TRect TvPlotDataCursor::PointerHitRect(bool vertical, double position) const {
    const TRect view = FDataView->DrawRect();
    if (vertical) {
        const int x = FDataView->PositionPercentToPixelsX(position);
        // The grip reaches kGrip pixels to each side of the line and over the full height of the
        // view: a line at 200 gets Left 195 and Right 206.
        return {x - kGrip, view.Top, x + kGrip + 1, view.Bottom};
    }
    const int y = FDataView->PositionPercentToPixelsY(position);
    return {view.Left, y - kGrip, view.Right, y + kGrip + 1};
}

void TvPlotDataCursor::DrawPointer(TCanvas& canvas, bool vertical, double position, bool dragged, TRect& hitRect) {
    // Returned to the caller as well as used here, so the area that reacts to the mouse is centred
    // on the line drawn.
    hitRect = PointerHitRect(vertical, position);
    const TRect view = FDataView->DrawRect();
    canvas.Pen().SetWidth(dragged ? 0 : FPointerPenWidth);
    const QPoint middle = Middle(hitRect);
    if (vertical) {
        canvas.MoveTo(middle.x(), view.Top);
        canvas.LineTo(middle.x(), view.Bottom);
    } else {
        canvas.MoveTo(view.Left, middle.y());
        canvas.LineTo(view.Right, middle.y());
    }
}

void TvPlotDataCursor::Draw(TCanvas& canvas, TColor) {
    if (!FDataView || !Visible()) return;
    // Before the hint is drawn, since its text comes from the values computed here.
    UpdateCursor();
    TvPlotChannelCustom* channel = AllChannels() ? nullptr : Channel();
    const TColor penColor = FUseChannelColor && channel ? channel->Color() : FColor;
    canvas.Pen().SetColor(penColor);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    // Emptied first, so a pointer that is not shown keeps no area from an earlier style. Both must
    // be filled before DrawHint, because PlaceHint positions the box by them.
    FPointer1Rect = FPointer2Rect = TRect{};
    if (FPointer1Shown) DrawPointer(canvas, FPointer1Vertical, FPointer1Position, FDrag == TDrag::Pointer1, FPointer1Rect);
    if (FPointer2Shown) DrawPointer(canvas, FPointer2Vertical, FPointer2Position, FDrag == TDrag::Pointer2, FPointer2Rect);
    const bool dragging = FDrag == TDrag::Pointer1 || FDrag == TDrag::Pointer2;
    // There is no hint for all channels together. With hide on release it shows while a pointer is
    // dragged, but dragging the hint itself does not count. The result is kept for the hit tests.
    FHintShowing = FHintShow && !AllChannels() && (!FHintHideOnRelease || dragging);
    if (FHintShowing) DrawHint(canvas, penColor, channel != nullptr);
}

TRect TvPlotDataCursor::PlaceHint(int w, int h, int a) {
    const TRect view = FDataView->DrawRect();
    const int width = w + a;
    const int height = a / 2 + h;
    // The box stands beside pointer 1, or beside pointer 2 when the style hides the first.
    const TRect& reference = FPointer1Shown ? FPointer1Rect : FPointer2Rect;
    TRect box;
    if (FHintVertical) {
        const int c = Middle(reference).x();
        // Changes sides when the box would leave the view: with the pointer at 450, a text width
        // of 60 and a of 8, 450 + 8 + 60 + 5 = 523 passes a right edge of 500, so the box goes
        // left. The choice is stored, so the box stays there after the pointer moves back. If
        // neither side has room, the second test wins.
        if (c + a + w + kHintGap > view.Right) FHintSide = iosTopLeft;
        if (c - a - w - kHintGap < view.Left) FHintSide = iosBottomRight;
        const int y = FDataView->PositionPercentToPixelsY(FHintPosition);
        if (IsDifferenceStyle()) {
            // The four edges add up to twice the sum of the two middles: pointers at 200 and 300
            // give 1002 / 4 = 250, halfway between them.
            const int x = (FPointer1Rect.Left + FPointer1Rect.Right + FPointer2Rect.Left + FPointer2Rect.Right) / 4;
            box = {x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height};
        } else if (FHintSide == iosBottomRight) {
            box = {c + kHintGap, y - height / 2, c + w + a + kHintGap, y + height / 2};
        } else {
            box = {c - w - a - kHintGap, y - height / 2, c - kHintGap, y + height / 2};
        }
    } else {
        const int c = Middle(reference).y();
        if (c + a + h > view.Bottom) FHintSide = iosTopLeft;
        if (c - a - h < view.Top) FHintSide = iosBottomRight;
        const int x = FDataView->PositionPercentToPixelsX(FHintPosition);
        if (IsDifferenceStyle()) {
            const int y = (FPointer1Rect.Top + FPointer1Rect.Bottom + FPointer2Rect.Top + FPointer2Rect.Bottom) / 4;
            box = {x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height};
        } else if (FHintSide == iosBottomRight) {
            box = {x - width / 2, c + kHintGap, x + width / 2, c + height + kHintGap};
        } else {
            box = {x - width / 2, c - height - kHintGap, x + width / 2, c - kHintGap};
        }
    }
    // Moved, not resized, into the data view.
    if (box.Left < view.Left) box = box.Offset(view.Left - box.Left, 0);
    else if (box.Right > view.Right) box = box.Offset(view.Right - box.Right, 0);
    if (box.Top < view.Top) box = box.Offset(0, view.Top - box.Top);
    else if (box.Bottom > view.Bottom) box = box.Offset(0, view.Bottom - box.Bottom);
    return box;
}

void TvPlotDataCursor::DrawHint(TCanvas& canvas, TColor penColor, bool channelExists) {
    QString text = channelExists ? FDisplayText : TranslateString(QStringLiteral("No Channel"));
    // The handler may replace the text, so it runs before the measuring below and the box fits the
    // final words.
    if (Owner()) Owner()->DoDataCursorCustomizeHint(this, text);
    // The font must be in place before the text is measured.
    canvas.Font() = FFont;
    const int w = GetMultiLineTextWidth(canvas, text);
    TRect measure{0, 0, w, 0};
    // Measures only: CalcRect returns the height the text takes at width w and draws nothing.
    const int h = DrawTextWithFlags(canvas, text, measure, clInfoBk, true, TextFlags::CalcRect | TextFlags::WordBreak);
    const int a = canvas.TextWidth(QStringLiteral("A"));
    FHintRect = PlaceHint(w, h, a);
    // Drawn before the box, whose solid fill then covers the middle of the dotted line.
    if (IsDifferenceStyle()) {
        canvas.Pen().SetColor(penColor);
        canvas.Pen().SetStyle(TPenStyle::psDot);
        canvas.Pen().SetWidth(0);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        const QPoint p1 = Middle(FPointer1Rect);
        const QPoint p2 = Middle(FPointer2Rect);
        const QPoint box = Middle(FHintRect);
        if (FHintVertical) {
            canvas.MoveTo(p1.x(), box.y());
            canvas.LineTo(p2.x(), box.y());
        } else {
            canvas.MoveTo(box.x(), p1.y());
            canvas.LineTo(box.x(), p2.y());
        }
    }
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(0);
    canvas.Pen().SetColor(FUseChannelColor && channelExists ? penColor : clBlack);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clInfoBk);
    // Set after FFont was assigned to the canvas, so the hint uses the system's hint colour
    // instead of the font's own.
    canvas.Font().SetColor(clInfoText);
    canvas.Rectangle(FHintRect);
    TRect textRect{FHintRect.Left + 2, FHintRect.Top + 1, FHintRect.Right, FHintRect.Bottom};
    DrawTextWithFlags(canvas, text, textRect, clInfoBk, true, TextFlags::Left | TextFlags::VCenter);
    // With a clear brush this draws the outline again, over anything the text covered, and leaves
    // the text standing.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Rectangle(FHintRect);
    if (UserSelected()) {
        canvas.Font().SetColor(clWhite);
        canvas.Pen().SetColor(clWhite);
        DrawFocusRect(canvas, {FHintRect.Left - 2, FHintRect.Top - 2, FHintRect.Right + 2, FHintRect.Bottom + 2});
    }
}

// ---- Mouse and keys ----

bool TvPlotDataCursor::vMouseHitTest(const TvPlotMouseData& mouseData) {
    if (!FDataView) return false;
    if (FPointer1Shown && FPointer1Rect.Contains(mouseData.X, mouseData.Y)) return true;
    if (FPointer2Shown && FPointer2Rect.Contains(mouseData.X, mouseData.Y)) return true;
    return FHintShowing && FHintRect.Contains(mouseData.X, mouseData.Y);
}

void TvPlotDataCursor::DoMouseLeft(const TvPlotMouseData& mouseData) {
    TvPlotManagerObject::DoMouseLeft(mouseData);
    if (!FDataView) return;
    FDownX = mouseData.X;
    FDownY = mouseData.Y;
    // The hint is tested before the pointers, so where it overlaps a grip the press takes hold of
    // the box.
    if (FHintShowing && FHintRect.Contains(mouseData.X, mouseData.Y)) {
        FDrag = TDrag::Hint;
        // The drag starts from the object's own pixel, not the mouse's. A vertical hint moves
        // along Y, unlike a vertical pointer, which moves along X.
        FDragStartPixels = FHintVertical ? FDataView->PositionPercentToPixelsY(FHintPosition)
                                         : FDataView->PositionPercentToPixelsX(FHintPosition);
        return;
    }
    const auto start = [&](TDrag drag, bool vertical, double position) {
        // Set before the redraw, because Draw gives the dragged pointer another pen width and
        // decides by FDrag whether to show a hint that hides on release.
        FDrag = drag;
        FDragStartPixels = vertical ? FDataView->PositionPercentToPixelsX(position)
                                    : FDataView->PositionPercentToPixelsY(position);
        InvalidateNow();
        UpdateCursor();
    };
    if (FPointer1Shown && FPointer1Rect.Contains(mouseData.X, mouseData.Y))
        start(TDrag::Pointer1, FPointer1Vertical, FPointer1Position);
    else if (FPointer2Shown && FPointer2Rect.Contains(mouseData.X, mouseData.Y))
        start(TDrag::Pointer2, FPointer2Vertical, FPointer2Position);
}

void TvPlotDataCursor::DoMouseMove(const TvPlotMouseData& mouseData) {
    if (FDrag == TDrag::None || !FDataView) return;
    // A vertical line moves along X; a vertical hint box along Y.
    const bool alongX = FDrag == TDrag::Pointer1   ? FPointer1Vertical
                        : FDrag == TDrag::Pointer2 ? FPointer2Vertical
                                                   : !FHintVertical;
    // Adding the mouse's travel to the start keeps the grab point: a pointer at 200 taken at 203
    // goes to 250 when the mouse reaches 253, without jumping at the start.
    const double percent =
        alongX ? FDataView->PixelsXToPositionPercent(FDragStartPixels + mouseData.X - FDownX)
               : FDataView->PixelsYToPositionPercent(FDragStartPixels + mouseData.Y - FDownY);
    switch (FDrag) {
    case TDrag::Hint: FHintPosition = Clamp100(percent); break;
    case TDrag::Pointer1: FPointer1Position = Clamp100(percent); break;
    case TDrag::Pointer2: FPointer2Position = Clamp100(percent); break;
    case TDrag::None: break;
    }
    UpdateCursor();
    InvalidateNow();
}

void TvPlotDataCursor::DoMouseUp(const TvPlotMouseData& mouseData) {
    if (FDrag == TDrag::None) return;
    // The pointer follows the mouse freely during the drag and snaps at release. FDrag still has
    // to name the pointer here, so it is reset afterwards.
    if (FDrag == TDrag::Pointer1) SnapPointer(true);
    if (FDrag == TDrag::Pointer2) SnapPointer(false);
    FDrag = TDrag::None;
    InvalidateNow();
    if (MouseDown() && vMouseHitTest(mouseData) && Owner()) Owner()->DoObjectClick(this);
}

void TvPlotDataCursor::DoGotFocus() {
    TvPlotManagerObject::DoGotFocus();
    // The channel is selected along with its cursor; NotificationSetFocus recognises it by name
    // and keeps the cursor selected.
    if (TvPlotChannelCustom* channel = AllChannels() ? nullptr : Channel()) channel->SetUserSelected(true);
}

TCursor TvPlotDataCursor::GetMouseCursor(const TvPlotMouseData&) {
    TCursor cursor = crHandPoint;
    if (Owner()) Owner()->DoObjectGetMouseCursor(this, cursor);
    return cursor;
}

void TvPlotDataCursor::ClampPositions() {
    FHintPosition = Clamp100(FHintPosition);
    FPointer1Position = Clamp100(FPointer1Position);
    FPointer2Position = Clamp100(FPointer2Position);
}

// Keys move the pointers by pixels, or with snapping by data points (which
// only a strip-chart plot's channels have; elsewhere the pointer stays).
void TvPlotDataCursor::vKeyDown(int& key, TShiftState shift, QMenu* popupMenu) {
    TvPlotManagerObject::vKeyDown(key, shift, popupMenu);
    // A view without width or height would make the divisions below fail.
    if (!FDataView || FDataView->Width() == 0 || FDataView->Height() == 0) return;
    // One pixel in percent: in a view 500 wide a step is 0.2.
    const double xPixel = 100.0 / FDataView->Width();
    const double yPixel = 100.0 / FDataView->Height();
    const bool ctrl = shift.Contains(TShiftStateItem::ssCtrl);
    // Ctrl addresses pointer 2, so the key is ignored when the style does not show it.
    if (ctrl && !FPointer2Shown) return;
    if (FSnapToDataPoint) {
        // False means the key is not one of the snapping keys; nothing moved, so nothing is
        // redrawn.
        if (!SnapKeyDown(key, ctrl, xPixel, yPixel)) return;
        ClampPositions();
        InvalidateNow();
        return;
    }
    // A reference, so the steps below write straight to the field and may leave the range 0 to 100
    // until ClampPositions runs.
    double& position = ctrl ? FPointer2Position : FPointer1Position;
    const bool vertical = ctrl ? FPointer2Vertical : FPointer1Vertical;
    const double pixel = vertical ? xPixel : yPixel;
    switch (key) {
    case VK_PRIOR: position += 5 * pixel; break;
    case VK_NEXT: position -= 5 * pixel; break;
    case VK_END: position = 100; break;
    case VK_HOME: position = 0; break;
    case VK_LEFT:
    case VK_RIGHT: {
        const double step = key == VK_RIGHT ? xPixel : -xPixel;
        // Arrows across a line move the line; arrows along it move the hint. For a vertical
        // pointer, Left and Right move the pointer, Up and Down the box, and with Ctrl the hint
        // stays put.
        if (vertical) position += step;
        else if (!ctrl && FHintShow && !FHintVertical) FHintPosition += step;
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        const double step = key == VK_UP ? yPixel : -yPixel;
        if (!vertical) position += step;
        else if (!ctrl && FHintShow && FHintVertical) FHintPosition += step;
        break;
    }
    default: return;
    }
    ClampPositions();
    InvalidateNow();
}

// ---- Popup menu ----

namespace {

// Marks the submenus made here, so that ClearPopupMenu can find and delete them the next time.
const char* const kSubMenuName = "vPlotDataCursorSubMenu";

QMenu* AddSubMenu(QMenu* parent, const QString& caption) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QLatin1String(kSubMenuName));
    parent->addMenu(menu);
    return menu;
}

QAction* AddItem(QMenu* menu, const QString& caption, bool checked, std::function<void()> onClick) {
    auto* item = new TvMenuItem(caption, menu);
    item->setCheckable(true);
    item->setChecked(checked);
    // The menu is the connection's context, so the connection ends with the menu.
    QObject::connect(item, &QAction::triggered, menu, Guarded(menu, [onClick = std::move(onClick)] { onClick(); }));
    menu->addAction(item);
    return item;
}

}  // namespace

bool TvPlotDataCursor::MenuItemVisible(TvPlotDataCursorStyle style) const {
    // Indexed by the style's number, so the order must follow the enumeration. SetMenuItemVisible
    // and MenuItemCaption hold lists in the same order; a new style has to be added to all three.
    const bool visible[] = {FMenuItemVisibleValueXY, FMenuItemVisibleValueX, FMenuItemVisibleValueY,
                            FMenuItemVisibleDeltaX, FMenuItemVisibleDeltaY, FMenuItemVisibleInverseDeltaX};
    return visible[style];
}

void TvPlotDataCursor::SetMenuItemVisible(TvPlotDataCursorStyle style, bool value) {
    bool* visible[] = {&FMenuItemVisibleValueXY, &FMenuItemVisibleValueX, &FMenuItemVisibleValueY,
                       &FMenuItemVisibleDeltaX, &FMenuItemVisibleDeltaY, &FMenuItemVisibleInverseDeltaX};
    *visible[style] = value;
}

QString TvPlotDataCursor::MenuItemCaption(TvPlotDataCursorStyle style) const {
    const QString captions[] = {FMenuItemCaptionValueXY, FMenuItemCaptionValueX, FMenuItemCaptionValueY,
                                FMenuItemCaptionDeltaX, FMenuItemCaptionDeltaY, FMenuItemCaptionInverseDeltaX};
    return captions[style];
}

void TvPlotDataCursor::AddChannelMenu(QMenu* popupMenu) {
    QMenu* menu = AddSubMenu(popupMenu, TranslateString(QStringLiteral("Channel")));
    if (FChannelAllowAll)
        AddItem(menu, TranslateString(kAll), AllChannels(), [this] {
            // No single channel belongs to the cursor any more, so the selection is taken off all
            // of them.
            SetChannelName(kAll);
            for (TvPlotChannelCustom* channel : PlotChannels()) channel->SetUserSelected(false);
        });
    for (TvPlotChannelCustom* channel : PlotChannels()) {
        if (!channel->Visible()) continue;
        QString caption = channel->TitleText().trimmed().isEmpty() ? channel->Name() : channel->TitleText();
        // A title may span several lines; a menu item shows one.
        caption.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString name = channel->Name();
        AddItem(menu, caption, name.compare(FChannelName, Qt::CaseInsensitive) == 0, [this, channel, name] {
            // The name is set before the channel is selected, so if the selection comes back
            // through NotificationSetFocus, the channel already counts as the cursor's own.
            // Snapping last then works on the new channel's points.
            SetChannelName(name);
            channel->SetUserSelected(true);
            DoSnapToDataPoint();
        });
    }
}

void TvPlotDataCursor::AddStyleMenu(QMenu* popupMenu) {
    QMenu* menu = AddSubMenu(popupMenu, TranslateString(QStringLiteral("Style")));
    for (int i = vPlotCursorEnums::ipcsValueXY; i <= vPlotCursorEnums::ipcsInverseDeltaX; ++i) {
        const auto style = static_cast<TvPlotDataCursorStyle>(i);
        QAction* item = AddItem(menu, TranslateString(MenuItemCaption(style)), FStyle == style,
                                [this, style] { SetStyle(style); });
        // Styles switched off are still added but hidden.
        item->setVisible(MenuItemVisible(style));
    }
}

void TvPlotDataCursor::AddOptionsMenu(QMenu* popupMenu) {
    QMenu* menu = AddSubMenu(popupMenu, TranslateString(QStringLiteral("Options")));
    AddItem(menu, TranslateString(QStringLiteral("Use Channel Color")), FUseChannelColor, [this] {
        FUseChannelColor = !FUseChannelColor;
        InvalidateNow();
    });
    AddItem(menu, TranslateString(QStringLiteral("Hide Hint On Release")), FHintHideOnRelease,
            [this] { FHintHideOnRelease = !FHintHideOnRelease; });
    QAction* flip = AddItem(menu, TranslateString(QStringLiteral("Flip Alignment")), false, [this] {
        // PlaceHint turns the side back at the next drawing if the box has no room there.
        FHintSide = FHintSide == iosBottomRight ? iosTopLeft : iosBottomRight;
        DoChange();
    });
    // AddItem makes each item checkable, but this one is an action without a state. It is disabled
    // where the side has no effect: difference styles centre the box, and all channels together
    // show none.
    flip->setCheckable(false);
    flip->setEnabled(!IsDifferenceStyle() && !AllChannels());
}

void TvPlotDataCursor::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotManagerObject::ClearPopupMenu(popupMenu);
    // The menu is filled anew each time, so the submenus of the last filling must go first or they
    // would pile up.
    for (QMenu* old : popupMenu->findChildren<QMenu*>(QLatin1String(kSubMenuName), Qt::FindDirectChildrenOnly))
        delete old;
    AddChannelMenu(popupMenu);
    AddStyleMenu(popupMenu);
    if (FMenuUserCanChangeOptions) AddOptionsMenu(popupMenu);
    // Offered on strip charts only, because SnapPointer does nothing on other plots.
    if (Owner() && Owner()->IsStripChart())
        AddItem(popupMenu, TranslateString(QStringLiteral("Snap to Data-Point")), FSnapToDataPoint, [this] {
            FSnapToDataPoint = !FSnapToDataPoint;
            if (FSnapToDataPoint) DoSnapToDataPoint();
        });
    AddEditMenuItem(popupMenu);
}

// ---- Notifications ----

void TvPlotDataCursor::NotificationRemove(TvPlotObject* sender) {
    // Neither object is owned here, so both pointers are dropped when their object goes. The
    // channel's name is kept, so a channel added again under it is picked up by Channel().
    if (sender == FChannel) FChannel = nullptr;
    if (FDataView && sender == FDataView) FDataView = nullptr;
}

void TvPlotDataCursor::NotificationRename(TvPlotObject* sender) {
    // Follows the rename only when the channel has been looked up already, as the pointer is what
    // identifies it.
    if (sender && sender == FChannel) FChannelName = sender->Name();
}

void TvPlotDataCursor::NotificationSetFocus(TvPlotObject* sender) {
    // Only another object becoming selected matters; its deselection is ignored.
    if (!sender || sender == this || !sender->UserSelected()) return;
    if (auto* channel = dynamic_cast<TvPlotChannelCustom*>(sender)) {
        if (KeepsSelected(channel)) return;
        // A selected cursor moves over to the channel just selected and stays selected itself. For
        // any other object it gives up its selection below.
        if (UserSelected()) {
            SetChannelName(channel->Name());
            return;
        }
    }
    SetUserSelected(false);
}

// ---- Snapping ----

void TvPlotDataCursor::DoSnapToDataPoint() {
    SnapPointer(true);
    SnapPointer(false);
}

int TvPlotDataCursor::NearestIndex(TvPlotChannelCustom& channel, double x, double& distance) {
    // Stays at this huge value when -1 is returned, so a missing point cannot pass for a near one.
    distance = 1e300;
    const int count = channel.Count();
    if (count == 0) return -1;
    // Points may run in either direction along X: the ends are the highest
    // and the lowest X, not the last and the first point.
    const bool increasing = channel.GetXValue(count - 1) >= channel.GetXValue(0);
    const int highEnd = increasing ? count - 1 : 0;
    const int lowEnd = increasing ? 0 : count - 1;
    int chosen = -1;
    // An X at or beyond either end takes the end point, so the search by index runs only between
    // the two.
    if (x >= channel.GetXValue(highEnd)) {
        chosen = highEnd;
    } else if (x <= channel.GetXValue(lowEnd)) {
        chosen = lowEnd;
    } else {
        const int i = channel.IndexAtOrBelow(x);
        if (i < 0 || i >= count) return -1;
        chosen = i;
        // The neighbours on both sides are compared, as points can run either way. For X values 0,
        // 10, 20 and x = 16, index 1 is 6 away and index 2 is 4 away, so 2 is chosen. At 15 the
        // tie keeps index 1.
        double best = std::abs(x - channel.GetXValue(i));
        if (i > 0 && std::abs(x - channel.GetXValue(i - 1)) < best) {
            chosen = i - 1;
            best = std::abs(x - channel.GetXValue(i - 1));
        }
        if (i < count - 1 && std::abs(x - channel.GetXValue(i + 1)) < best) chosen = i + 1;
    }
    distance = std::abs(x - channel.GetXValue(chosen));
    return chosen;
}

void TvPlotDataCursor::SnapPointer(bool pointer1) {
    // A pointer that does not snap leaves no result for the keys to move from.
    FSnapChannelIndex = -1;
    if (!FSnapToDataPoint || !Owner() || !Owner()->IsStripChart() || FStyle == vPlotCursorEnums::ipcsDeltaY) return;
    const double p = pointer1 ? FPointer1Position : FPointer2Position;
    TvPlotChannelCustom* best = nullptr;
    int bestIndex = -1;
    double bestDistance = 0;
    const std::vector<TvPlotChannelCustom*> channels = PlotChannels();
    const std::vector<TvPlotChannelCustom*> candidates =
        AllChannels() ? channels : std::vector<TvPlotChannelCustom*>{Channel()};
    for (TvPlotChannelCustom* channel : candidates) {
        // Channel() gives null when the name matches nothing, and without an X axis the percent
        // cannot become an X value.
        if (!channel || !channel->XAxis()) continue;
        double distance = 0;
        // Each channel converts the percent on its own X axis, so the same pointer place can mean
        // different X values. The nearest point wins, and on a tie the earlier channel.
        const int index = NearestIndex(*channel, channel->XAxis()->PercentToPosition(p / 100), distance);
        if (index < 0) continue;
        if (!best || distance < bestDistance) {
            best = channel;
            bestIndex = index;
            bestDistance = distance;
        }
    }
    if (!best) return;
    // Kept as a position instead of a pointer, and SnapKeyDown checks it against the list before
    // use.
    FSnapChannelIndex = static_cast<int>(std::find(channels.begin(), channels.end(), best) - channels.begin());
    FSnapDataIndex = bestIndex;
    MovePointerToDataPoint(pointer1, best, bestIndex, 0);
}

bool TvPlotDataCursor::SnapKeyDown(int key, bool ctrl, double xPixel, double yPixel) {
    const bool pointer1 = !ctrl;
    // Along the X axis's direction the pointer moves; across it the hint.
    const bool swapped = XYAxesReversed();
    // With the axes reversed X runs upwards, so Up and Down take over from Right and Left, and
    // these move the hint instead.
    const int forward = swapped ? VK_UP : VK_RIGHT;
    const int back = swapped ? VK_DOWN : VK_LEFT;
    const int hintUp = swapped ? VK_RIGHT : VK_UP;
    const int hintDown = swapped ? VK_LEFT : VK_DOWN;
    if (key == hintUp || key == hintDown) {
        const double step = swapped ? xPixel : yPixel;
        FHintPosition += key == hintUp ? step : -step;
        return true;
    }
    int offset = 0;
    bool toEnd = false;
    bool toStart = false;
    if (key == VK_PRIOR) offset = 5;
    else if (key == VK_NEXT) offset = -5;
    else if (key == forward) offset = 1;
    else if (key == back) offset = -1;
    else if (key == VK_END) toEnd = true;
    else if (key == VK_HOME) toStart = true;
    else return false;
    // Finds the data point nearest to the pointer's present place, from which the step is counted.
    // If no channel qualifies, the index stays -1 and the key has no effect.
    SnapPointer(pointer1);
    const std::vector<TvPlotChannelCustom*> channels = PlotChannels();
    if (FSnapChannelIndex < 0 || FSnapChannelIndex >= static_cast<int>(channels.size())) return true;
    TvPlotChannelCustom* channel = channels[static_cast<std::size_t>(FSnapChannelIndex)];
    int index = FSnapDataIndex;
    if (toEnd) index = channel->Count() - 1;
    if (toStart) index = 0;
    MovePointerToDataPoint(pointer1, channel, index, offset);
    return true;
}

void TvPlotDataCursor::MovePointerToDataPoint(bool pointer1, TvPlotChannelCustom* channel, int index, int offset) {
    TvPlotAxis* axis = channel ? channel->XAxis() : nullptr;
    if (!axis || channel->Count() == 0) return;
    // On a reversed scale the step is turned round, so the pointer still moves the way the key
    // points. Steps past an end stop there: index 2 with an offset of -5 gives 0.
    index = std::clamp(axis->ReverseScale() ? index - offset : index + offset, 0, channel->Count() - 1);
    const double x = channel->GetXValue(index);
    // Scrolls the axis when the point lies outside, leaving a fortieth of the span as a border:
    // with a span of 40 and x = 100 above Max, Min becomes 61 and Max 101.
    if (x > axis->Max()) axis->SetMin(x - axis->Span() + axis->Span() / 40);
    else if (x < axis->Min()) axis->SetMin(x - axis->Span() / 40);
    // Computed after the scrolling, since the percent depends on where the axis now starts.
    const double percent = axis->PositionToPercent(x) * 100;
    if (pointer1) SetPointer1Position(percent);
    else SetPointer2Position(percent);
}

// Every saved value is put back, and the axis's events unblocked, also when
// laying the plot out raises.
TvPlotDataPointStatus TvPlotDataCursor::GetInterpolatedYValue(const QString& channelName, double xValue,
                                                              double& yValue) {
    yValue = 0;
    TvPlotChannelCustom* channel = nullptr;
    for (TvPlotChannelCustom* candidate : PlotChannels())
        if (candidate->Name().compare(channelName, Qt::CaseInsensitive) == 0) channel = candidate;
    // An unknown channel, one without X axis, or a plot that is no strip chart gives Null and
    // leaves yValue at 0.
    if (!Owner() || !Owner()->IsStripChart() || !channel || !channel->XAxis()) return ipdpsNull;
    TvPlotAxis* axis = channel->XAxis();
    const bool wasBlocked = axis->EventsBlocked();
    const bool visible = Visible();
    const TvPlotDataCursorStyle style = FStyle;
    const QString name = FChannelName;
    const double pointer1 = FPointer1Position;
    const double min = axis->Min();
    // The axis is moved below just to take a reading, so its listeners must not hear of it.
    axis->SetEventsBlocked(true);
    TScopeRestore restore([&] {
        TvPlotObject::SetVisible(visible);
        FStyle = style;
        ApplyStyle();
        FChannelName = name;
        FChannel = nullptr;
        FPointer1Position = pointer1;
        // Put back while events are still blocked; unblocking comes last so that this move stays
        // silent too.
        axis->SetMin(min);
        axis->SetEventsBlocked(wasBlocked);
    });
    // Calls the base setter by name: the cursor's own would run UpdateCursor before style, channel
    // and position are set.
    TvPlotObject::SetVisible(true);
    FStyle = vPlotCursorEnums::ipcsValueXY;
    ApplyStyle();
    FChannelName = channel->Name();
    FChannel = channel;
    // The cached way moves the pointer to xValue and leaves the axis alone. The other way puts the
    // pointer at 0 percent and scrolls the axis until its Min is xValue, so the layout has to be
    // calculated again.
    if (FUseCachedInterpolatedData) {
        FPointer1Position = axis->PositionToPercent(xValue) * 100;
        UpdateCursor();
    } else {
        FPointer1Position = 0;
        axis->SetMin(xValue);
        Owner()->RecalculateLayout();
    }
    // Read before the restore object is destroyed at the end of the scope; the return value is
    // taken before that as well.
    yValue = FValueY;
    return FStatus;
}

}  // namespace qv8::plot
