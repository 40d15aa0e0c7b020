/*
 * Draws a captioned frame of radio buttons laid out in columns and turns clicks and arrow keys
 * into one selected index, -1 for none. vPaintTo computes the row and column spacing and keeps it
 * in members; ItemCenter and ItemAt read these, so hit testing follows the layout last painted
 * with items. Mouse and key handlers track the press and select through SetItemIndex, which calls
 * DoChange when the index really changes. A handler may destroy the control, so vMouseUp tests a
 * QPointer before touching it again.
 */
#include "qv8/widgets/plot/controls/vRadioGroup.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/base/vGeneral.h"

namespace qv8::plot {
namespace {

struct TButtonLine {
    int X1, Y1, X2, Y2;
};

// The one-pixel lines of a round button around its centre, by colour.
constexpr TButtonLine kDarkShadow[] = {{-4, -2, -4, 2}, {-3, 2, -3, 3},   {-3, -3, -3, -5},
                                       {-3, -4, -1, -4}, {-1, -5, 3, -5}, {3, -4, 5, -4}};
constexpr TButtonLine kShadow[] = {{-5, -2, -5, 2}, {-4, 2, -4, 4},   {-4, -3, -4, -5},
                                   {-3, -5, -1, -5}, {-1, -6, 3, -6}, {3, -5, 5, -5}};
constexpr TButtonLine kFace[] = {{6, -3, 6, -5}, {6, 2, 6, 6},   {5, -2, 5, 2}, {4, -3, 4, -2},
                                 {4, 2, 4, 4},   {5, 4, 5, 6},   {-5, 5, -1, 5}, {3, 5, 5, 5},
                                 {-1, 4, 3, 4},  {3, 3, 4, 3},   {-3, 3, -1, 3}};
constexpr TButtonLine kHighlight[] = {{5, -3, 5, -5}, {6, -2, 6, 2},  {5, 2, 5, 4},
                                      {3, 4, 5, 4},   {-1, 5, 3, 5}, {-3, 4, -1, 4}};

template <std::size_t N>
void DrawLines(TCanvas& canvas, TColor color, const TButtonLine (&lines)[N], int x, int y) {
    canvas.Pen().SetColor(color);
    for (const TButtonLine& line : lines) {
        canvas.MoveTo(x + line.X1, y + line.Y1);
        canvas.LineTo(x + line.X2, y + line.Y2);
    }
}

}  // namespace

TvRadioGroup::TvRadioGroup(QWidget* parent) : TvCustomComponent(parent) {
    resize(97, 17);
    SetTabStop(true);
    FFont.SetOnChange([this] {
        ClampItemIndex();
        InvalidateChange();
    });
}

void TvRadioGroup::SetCaption(const QString& value) {
    if (FCaption == value) return;
    FCaption = value;
    InvalidateChange();
}

void TvRadioGroup::SetItems(const QStringList& value) {
    FItems = value;
    ClampItemIndex();
    InvalidateChange();
}

// The upper bound is -1 for an empty list, so the range stays valid and the selection becomes
// none. With three items an index of 5 becomes 2. DoChange is not called, so shrinking the list
// can move the selection without firing events.
void TvRadioGroup::ClampItemIndex() { FItemIndex = std::clamp(FItemIndex, -1, static_cast<int>(FItems.size()) - 1); }

void TvRadioGroup::SetItemIndex(int value) {
    value = std::clamp(value, -1, static_cast<int>(FItems.size()) - 1);
    if (FItemIndex == value) return;
    FItemIndex = value;
    // Keeps the pressed look on the selected item while an arrow key is held, as PaintItem
    // compares against this index.
    FMouseDownIndex = value;
    InvalidateChange();
    DoChange();
}

void TvRadioGroup::SetColumns(int value) {
    // vPaintTo divides by FColumns, so zero and negative counts are ignored.
    if (value <= 0 || FColumns == value) return;
    FColumns = value;
    InvalidateChange();
}

void TvRadioGroup::DoChange() {
    if (IsLoading()) return;
    ChangeProtected(QStringLiteral("ItemIndex"));
    if (!FireSurvived(this, FOnChange)) return;
    if (FUserGenerated && FOnChangeUser) FOnChangeUser(this);
}

// Maps a point to an item index using the last layout, or gives -1 when there is none. The result
// may lie outside the list, so callers must check the range before using it.
int TvRadioGroup::ItemAt(int x, int y) const {
    if (FItemsRowSpacing <= 0 || FMaxRows <= 0) return -1;
    const int row = Round((y - FItemsRowStart) / FItemsRowSpacing);
    if (FColumns == 1) return row;
    if (FItemsColSpacing <= 0) return -1;
    // With 2 columns 100 apart, 3 rows and FItemsColStart 14, x 114 gives Trunc(106 / 100) = 1, so
    // row 1 is item 4. The added 6 takes in the part of the button left of its centre.
    return Trunc((x - FItemsColStart + 6) / FItemsColSpacing) * FMaxRows + row;
}

QPoint TvRadioGroup::ItemCenter(int index) const {
    if (FMaxRows <= 0) return {};
    // Items run down each column first: with 3 rows, index 4 is row 1 of column 1.
    const int row = index % FMaxRows;
    const int column = index / FMaxRows;
    return {Round(column * FItemsColSpacing) + FItemsColStart, Round(row * FItemsRowSpacing) + FItemsRowStart};
}

void TvRadioGroup::vDoSetFocus() {
    TvCustomComponent::vDoSetFocus();
    RepaintNow();
}

void TvRadioGroup::vDoKillFocus() {
    FMouseDown = false;
    FKeyDown = false;
    InvalidateChange();
    TvCustomComponent::vDoKillFocus();
}

void TvRadioGroup::vWantSpecialKey(int& charCode, int& result) {
    // The four arrow codes are consecutive (left, up, right, down), so one range test covers them.
    if (charCode >= VK_LEFT && charCode <= VK_DOWN) result = 1;
}

void TvRadioGroup::vKeyDown(int& key, TShiftState) {
    FKeyDown = true;
    const int count = static_cast<int>(FItems.size());
    if ((key == VK_RIGHT || key == VK_DOWN) && count > 0) {
        // From -1 this moves to 0, and from the last item it wraps to the first.
        SetItemIndex(FItemIndex >= count - 1 ? 0 : FItemIndex + 1);
        key = 0;
    } else if ((key == VK_LEFT || key == VK_UP) && count > 0) {
        // Without a selection the key is consumed but nothing moves.
        if (FItemIndex >= 0) SetItemIndex(FItemIndex == 0 ? count - 1 : FItemIndex - 1);
        key = 0;
    } else {
        InvalidateChange();
    }
}

void TvRadioGroup::vKeyUp(int&, TShiftState) {
    FKeyDown = false;
    InvalidateChange();
}

void TvRadioGroup::vMouseDown(TMouseButton button, TShiftState, int x, int y) {
    if (button != TMouseButton::mbLeft) return;
    setFocus(Qt::MouseFocusReason);
    FMouseDown = true;
    FMouseDownIndex = ItemAt(x, y);
    InvalidateChange();
}

void TvRadioGroup::vMouseMove(TShiftState, int x, int y) {
    if (!FMouseDown) return;
    // The pressed item follows the pointer, so a drag can end on a different item than it began
    // on.
    FMouseDownIndex = ItemAt(x, y);
    InvalidateChange();
}

void TvRadioGroup::vMouseUp(TMouseButton button, TShiftState, int x, int y) {
    if (button != TMouseButton::mbLeft || !FMouseDown) return;
    InvalidateChange();
    FMouseDown = false;
    // An empty cell in the last column gives an index past the list: with 5 items in 3 rows it is
    // 5.
    if (FMouseDownIndex < 0 || FMouseDownIndex >= FItems.size() || ItemAt(x, y) != FMouseDownIndex) return;
    // Lets DoChange run FOnChangeUser for this selection; cleared on the exception path too, or
    // later changes from code would count as the user's.
    FUserGenerated = true;
    const QPointer<TvRadioGroup> alive(this);
    try {
        SetItemIndex(FMouseDownIndex);
    } catch (...) {
        if (alive) FUserGenerated = false;
        throw;
    }
    if (alive) FUserGenerated = false;
}

// Draws the frame from hh down. The highlight lies one pixel inside the shadow outline at the top
// and left and one pixel outside it at the right and bottom, which gives an etched look.
void TvRadioGroup::PaintFrame(TCanvas& canvas, int hh) {
    const int w = width();
    const int h = height();
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(1, hh + 1);
    canvas.LineTo(w - 2, hh + 1);
    canvas.MoveTo(1, hh + 1);
    canvas.LineTo(1, h - 1);
    canvas.Pen().SetColor(clBtnShadow);
    const QPoint outline[] = {{0, hh}, {w - 2, hh}, {w - 2, h - 2}, {0, h - 2}, {0, hh}};
    canvas.Polyline(outline);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(w - 1, hh + 1);
    canvas.LineTo(w - 1, h - 1);
    canvas.MoveTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
}

void TvRadioGroup::PaintItem(TCanvas& canvas, int index) {
    const QPoint centre = ItemCenter(index);
    const int x = centre.x();
    const int y = centre.y();
    const bool pressedHere = (FMouseDown || FKeyDown) && FMouseDownIndex == index;
    const TColor fill = pressedHere ? clBtnFace : clWhite;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(fill);
    canvas.Pen().SetColor(fill);
    canvas.Rectangle(x - 3, y - 4, x + 5, y + 4);
    DrawLines(canvas, cl3DDkShadow, kDarkShadow, x, y);
    DrawLines(canvas, clBtnShadow, kShadow, x, y);
    DrawLines(canvas, clBtnFace, kFace, x, y);
    DrawLines(canvas, clBtnHighlight, kHighlight, x, y);
    const QString& text = FItems.at(index);
    const int tw = canvas.TextWidth(text);
    const int th = canvas.TextHeight(text);
    TRect textRect{x + 12, y - th / 2, x + 12 + tw, y + th / 2};
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect drawn = textRect;
    DrawTextWithFlags(canvas, text, drawn, BackGroundColor(), isEnabled(), TextFlags::VCenter | TextFlags::Left);
    if (index == FItemIndex) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clBlack);
        canvas.Pen().SetColor(clBlack);
        canvas.Ellipse(x - 1, y - 2, x + 3, y + 2);
    }
    // The focus frame marks the pressed item during a press and the selected one otherwise.
    const bool marked = pressedHere || (index == FItemIndex && !(FMouseDown || FKeyDown));
    if (HasFocus() && marked) {
        canvas.Font().SetColor(clWhite);
        canvas.Brush().SetColor(clBlack);
        DrawFocusRectangle(canvas, {textRect.Left - 1, textRect.Top - 1, textRect.Right + 1, textRect.Bottom + 3});
        // Restores the font colour for the items painted after this one.
        canvas.Font() = FFont;
    }
}

void TvRadioGroup::vPaintTo(TCanvas& canvas) {
    SetTransparent(true);
    // The whole client area takes the background first; the classic code
    // filled a rectangle whose bounds it never set.
    PaintBackGround(canvas, BackGroundColor());
    canvas.Font() = FFont;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    const int a = canvas.TextWidth(QStringLiteral("A"));
    const int h = canvas.TextHeight(QStringLiteral("ABC"));
    PaintFrame(canvas, h / 2);
    canvas.Brush().SetColor(clWindow);
    TRect caption{a, 0, a + canvas.TextWidth(FCaption), canvas.TextHeight(FCaption)};
    // The frame's top line runs at half the text height, so this fill breaks it where the caption
    // goes.
    canvas.FillRect(caption);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    DrawTextWithFlags(canvas, FCaption, caption, BackGroundColor(), isEnabled(), TextFlags::VCenter | TextFlags::Left);
    const int count = static_cast<int>(FItems.size());
    // Leaves the earlier layout values in place and keeps rows from being zero in the division
    // below.
    if (count == 0) return;
    // Rounds up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows.
    const int rows = (count + FColumns - 1) / FColumns;
    FMaxRows = rows;
    // With height 140, h 16 and 3 rows the spacing is (140 - 16 - 4) / 3 = 40, which puts the
    // first centre at 36 and the next at 76.
    FItemsRowSpacing = (height() - h - h / 4) / rows;
    FItemsRowStart = Round(h + FItemsRowSpacing / 2);
    FItemsColStart = 14;
    FItemsColSpacing = (width() - 14) / FColumns;
    for (int i = 0; i < count; ++i) PaintItem(canvas, i);
}

}  // namespace qv8::plot
