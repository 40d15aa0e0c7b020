/*
 * Lays out and paints a small text grid whose cells are the lines of each row's text. Painting and
 * size requests both start with Measure, which turns fonts, margins and spacing into pixel
 * rectangles, lets MeasureColumns set the column widths and ends in PlaceView, which settles the
 * range of rows on view and the scroll buttons. Draw reads those rectangles and widths, so they
 * must come from a Measure on the same canvas. Scrolling moves only the first row; the next
 * measurement brings the last row back in step.
 */
#include "qv8/widgets/plot/vPlotTable.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/FocusRect.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"

namespace qv8::plot {
namespace {

// The scroll buttons: 17 pixels square, 5 pixels right of the grid.
constexpr int kButtonGap = 5;
constexpr int kTableButtonSize = 17;

QString IndexError(int index) { return QStringLiteral("List index out of bounds (%1)").arg(index); }

}  // namespace

// ---- Table ----

TvPlotTable::TvPlotTable(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TvPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                         std::move(onRename)),
      FUpButton(std::make_unique<TvPlotScrollButton>(true)),
      FDownButton(std::make_unique<TvPlotScrollButton>(false)) {
    SetHorizontal(false);
    // Colours and styles are set before the change handlers are hooked up below, so these defaults
    // do not call DoChange while the table is still being built.
    FDataFont.SetColor(clWhite);
    FDataFont.SetStyle(TFontStyle::fsBold);
    FColumnTitlesFont.SetColor(clAqua);
    FColumnTitlesFont.SetStyle(TFontStyle::fsBold);
    for (TFont* font : {&FDataFont, &FColumnTitlesFont}) font->SetOnChange([this] { DoChange(); });
    FUpButton->SetName(QStringLiteral("PlotTableUpButton"));
    FDownButton->SetName(QStringLiteral("PlotTableDownButton"));
    for (TvPlotScrollButton* button : {FUpButton.get(), FDownButton.get()}) {
        button->SetTimerEnabled(true);
        button->SetVisible(false);
        // The buttons are created without an owner, so the table passes their repaint requests on
        // to its own InvalidateNow.
        button->SetOnInvalidate([this](QObject*) { InvalidateNow(); });
    }
    FUpButton->SetOnClick([this](QObject*) { ScrollUp(); });
    FDownButton->SetOnClick([this](QObject*) { ScrollDown(); });
}

TvPlotTable::~TvPlotTable() {
    // The handlers capture this; clearing them first keeps the fonts from calling DoChange while
    // the table's members are being destroyed.
    for (TFont* font : {&FDataFont, &FColumnTitlesFont}) font->SetOnChange(nullptr);
}

// ---- Columns and rows ----

void TvPlotTable::CheckColumn(int index) const {
    if (index < 0 || index >= ColumnCount()) throw Exception(IndexError(index));
}

void TvPlotTable::CheckRow(int index) const {
    if (index < 0 || index >= RowCount()) throw Exception(IndexError(index));
}

int TvPlotTable::AddColumn(const QString& title) {
    auto column = std::make_unique<TvPlotTableColumn>();
    column->Title = title;
    // The font colours are copied into the column at this moment. Draw takes its colours from the
    // column, so changing the table fonts' colour later leaves existing columns as they are.
    column->TitleFontColor = FColumnTitlesFont.Color();
    column->DataFontColor = FDataFont.Color();
    FColumns.push_back(std::move(column));
    return ColumnCount() - 1;
}

void TvPlotTable::DeleteColumn(int index) {
    CheckColumn(index);
    // Cells belong to columns by position and the row texts stay as they are: after column 0 is
    // deleted, the former column 1 shows the first line of each row.
    FColumns.erase(FColumns.begin() + index);
}

void TvPlotTable::RemoveAllColumns() {
    while (!FColumns.empty()) DeleteColumn(0);
}

TvPlotTableColumn& TvPlotTable::Column(int index) {
    CheckColumn(index);
    // The reference points to an object held by pointer, so it survives adding or deleting other
    // columns and ends with its own column.
    return *FColumns[index];
}

int TvPlotTable::AddRow() {
    FRows.append(QString());
    DoChange();
    return RowCount() - 1;
}

void TvPlotTable::DeleteRow(int index) {
    CheckRow(index);
    FRows.removeAt(index);
    DoChange();
}

void TvPlotTable::RemoveAllRows() {
    FRows.clear();
    DoChange();
}

QString TvPlotTable::RowText(int row) const {
    CheckRow(row);
    return FRows[row];
}

void TvPlotTable::SetRowText(int row, const QString& text) {
    CheckRow(row);
    // An equal text returns early, so writing the same value repeatedly does not call DoChange.
    if (FRows[row] == text) return;
    FRows[row] = text;
    DoChange();
}

QString TvPlotTable::GetCellText(int column, int row) const {
    // Unlike RowText, this returns an empty text for an index out of range instead of throwing, so
    // measuring and drawing can ask for a cell of any column.
    if (row < 0 || row >= RowCount() || column < 0) return {};
    // The pair \r\n stands first in the pattern so that it counts as one break; otherwise "a\r\nb"
    // would split into three lines with an empty one between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = FRows[row].split(lineBreak);
    return column < lines.size() ? lines[column] : QString();
}

// ---- Scrolling ----

void TvPlotTable::ScrollUp() {
    if (FFirstRow > 0) --FFirstRow;
}

void TvPlotTable::ScrollDown() {
    // The bound is the last row, not the last full page. With 10 rows and 4 shown this can reach
    // 9, and PlaceView then pulls the first row back to 6.
    if (FFirstRow < RowCount() - 1) ++FFirstRow;
}

// ---- Measurement ----

int TvPlotTable::MeasureColumns(TCanvas& canvas, int w0, int w1) {
    // Each width is the text plus the spacing plus one more "0". With a "0" 8 pixels wide and a
    // spacing of 2, a title of 40 pixels needs 40 + 16 + 8 = 64.
    const int titleExtra = Round(w0 * FColumnSpacing) + w0;
    const int cellExtra = Round(w1 * FColumnSpacing) + w1;
    int sum = 0;
    for (int index = 0; index < ColumnCount(); ++index) {
        TvPlotTableColumn& column = *FColumns[index];
        // A hidden column adds no width but keeps its index, so the columns after it still read
        // their own line of the row text.
        if (!column.Visible) continue;
        if (column.AutoSize) {
            canvas.Font() = FColumnTitlesFont;
            int width = canvas.TextWidth(column.Title) + titleExtra;
            canvas.Font() = FDataFont;
            for (int row = 0; row < RowCount(); ++row)
                width = std::max(width, canvas.TextWidth(GetCellText(index, row)) + cellExtra);
            column.WidthPixels = width;
            // Tests w1 because a font whose "0" has no width would otherwise divide by zero.
            column.Width = w1 > 0 ? width / w1 : 0;
        } else {
            column.WidthPixels = Round(column.Width * w1);
        }
        sum += column.WidthPixels;
    }
    return sum;
}

void TvPlotTable::Measure(TCanvas& canvas) {
    FRequiredWidth = 0;
    FRequiredHeight = 0;
    // Without rows or columns the table asks for no space at all, not even its margins.
    if (FRows.isEmpty() || FColumns.empty()) return;
    canvas.Font() = FColumnTitlesFont;
    const int w0 = canvas.TextWidth(QStringLiteral("0"));
    const int h0 = canvas.TextHeight(QStringLiteral("0"));
    const int mt = Round(h0 * FMarginTop);
    const int mb = Round(h0 * FMarginBottom);
    const int ml = Round(w0 * FMarginLeft);
    const int mr = Round(w0 * FMarginRight);
    const TRect r = DrawRect();
    FGridRect = {r.Left + ml, r.Top + mt, r.Right - mr, r.Bottom - mb};
    FTitleRect = {FGridRect.Left, FGridRect.Top, FGridRect.Right, FGridRect.Top + (FColumnTitlesVisible ? h0 : 0)};
    canvas.Font() = FDataFont;
    const int w1 = canvas.TextWidth(QStringLiteral("0"));
    const int h1 = canvas.TextHeight(QStringLiteral("0"));
    // A font without height would divide by zero below.
    FRowHeight = std::max(1, h1 + Round(h1 * FRowSpacing));
    FTitleZeroWidth = w0;
    FDataZeroWidth = w1;

    // A RowsMax of 0 sets no cap. With 12 rows, a RowsMax of 5 gives 5, while 20 gives 12.
    int shown = FRowsMax != 0 && FRowsMax < RowCount() ? FRowsMax : RowCount();
    FGridRect.Bottom = FTitleRect.Bottom + shown * FRowHeight;
    // The required height is taken before the grid is cut to the available room below, so the
    // layout learns what the table wants and not what it currently gets.
    FRequiredHeight = mt + mb + FTitleRect.Height() + shown * FRowHeight;
    FRequiredWidth = ml + mr;
    const int columnsWidth = MeasureColumns(canvas, w0, w1);
    FRequiredWidth += columnsWidth;
    FGridRect.Right = FGridRect.Left + columnsWidth;

    // Only whole rows that fit; never fewer than none, also before the
    // layout has given the table any room.
    const int limit = r.Bottom - mb;
    if (FGridRect.Bottom > limit) {
        // With a limit of 200, titles ending at 40 and rows of 24, the 160 pixels hold 6 rows and
        // the grid ends at 184.
        shown = std::max(0, Div(limit - FTitleRect.Bottom, FRowHeight));
        FGridRect.Bottom = FTitleRect.Bottom + shown * FRowHeight;
    }
    PlaceView(shown);
}

// Decided here: a disabled table that cannot show every row hides its
// scroll buttons (they could not be pressed), and still keeps its view
// inside the rows.
void TvPlotTable::PlaceView(int shown) {
    const bool scroll = shown < RowCount();
    const bool buttons = scroll && Enabled();
    FUpButton->SetVisible(buttons);
    FDownButton->SetVisible(buttons);
    if (buttons) {
        const int right = FGridRect.Right;
        // The buttons are centred on the first and the last shown row. With titles ending at 40,
        // rows of 24 and 4 rows shown, y1 is 52 and y2 is 124; 8 pixels above and 9 below make up
        // the button's 17.
        const int y1 = FTitleRect.Bottom + Div(FRowHeight, 2);
        const int y2 = FTitleRect.Bottom + shown * FRowHeight - Div(FRowHeight, 2);
        FUpButton->SetDrawRect({right + kButtonGap, y1 - 8, right + kButtonGap + kTableButtonSize, y1 + 9});
        FDownButton->SetDrawRect({right + kButtonGap, y2 - 8, right + kButtonGap + kTableButtonSize, y2 + 9});
        // The buttons' space is added only after the columns are summed, so a table that shows
        // every row does not reserve it.
        FRequiredWidth += kTableButtonSize + kButtonGap;
    }
    if (scroll) {
        // Keeps the view a full page inside the rows. With 10 rows, 4 shown and a first row of 8,
        // the last would be 11; it becomes 9 and the first row 6.
        FLastRow = FFirstRow + shown - 1;
        if (FLastRow > RowCount() - 1) {
            FLastRow = RowCount() - 1;
            FFirstRow = FLastRow - shown + 1;
        }
        // SetRowDisplayStartIndex stores its value unchecked, so a negative first row is brought
        // back to 0 here.
        if (FFirstRow < 0) {
            FFirstRow = 0;
            FLastRow = shown - 1;
        }
    } else {
        FFirstRow = 0;
        FLastRow = shown - 1;
    }
    // Must follow the corrections above, as both tests use the final first and last row.
    FUpButton->SetEnabled(FFirstRow != 0);
    FDownButton->SetEnabled(FLastRow != RowCount() - 1);
}

int TvPlotTable::GetRequiredSize(TCanvas& canvas) {
    // Measuring also moves the view and the buttons, so a size request has the same side effects
    // as a paint.
    Measure(canvas);
    return Horizontal() ? FRequiredHeight : FRequiredWidth;
}

// ---- Drawing ----

void TvPlotTable::DrawGridLines(TCanvas& canvas) {
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(FGridLinesColor);
    const TRect& g = FGridRect;
    int x = g.Left;
    for (const auto& column : FColumns) {
        if (!column->Visible) continue;
        canvas.MoveTo(x, g.Top);
        canvas.LineTo(x, g.Bottom);
        x += column->WidthPixels;
    }
    canvas.MoveTo(g.Right, g.Top);
    canvas.LineTo(g.Right, g.Bottom);
    canvas.MoveTo(g.Left, g.Top);
    // Horizontal lines run one past g.Right because the closing vertical line stands at that x.
    canvas.LineTo(g.Right + 1, g.Top);
    // The grid's bottom is the title's bottom plus whole row heights, so the last line falls
    // exactly on it. The row height of at least 1 from Measure makes the loop end.
    for (int y = FTitleRect.Bottom; y <= g.Bottom; y += FRowHeight) {
        canvas.MoveTo(g.Left, y);
        canvas.LineTo(g.Right + 1, y);
    }
}

void TvPlotTable::DrawCell(TCanvas& canvas, const QString& text, TRect cell, TvAlignmentHorizontal alignment,
                           double margin, int zeroWidth) {
    std::uint16_t flags = TextFlags::SingleLine | TextFlags::VCenter;
    switch (alignment) {
    case iahCenter: flags |= TextFlags::HCenter; break;
    case iahLeft:
        // The margin moves only the edge the text is aligned to; centred text ignores it.
        cell.Left += Round(margin * zeroWidth);
        flags |= TextFlags::Left;
        break;
    case iahRight:
        cell.Right -= Round(margin * zeroWidth);
        flags |= TextFlags::Right;
        break;
    }
    DrawTextWithFlags(canvas, text, cell, FGridBackGroundColor, true, flags);
}

void TvPlotTable::Draw(TCanvas& canvas, TColor backGroundColor) {
    if (!Visible() || FRows.isEmpty() || FColumns.empty()) return;
    // Measured on each paint, because column edits and scrolling change the layout without
    // measuring it themselves.
    Measure(canvas);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    if (!FGridBackGroundTransparent) {
        canvas.Brush().SetColor(FGridBackGroundColor);
        canvas.FillRect(FGridRect);
    }
    if (FGridLinesShow) DrawGridLines(canvas);
    if (FColumnTitlesVisible) {
        canvas.Font() = FColumnTitlesFont;
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        int x = FGridRect.Left;
        for (const auto& column : FColumns) {
            if (!column->Visible) continue;
            canvas.Font().SetColor(column->TitleFontColor);
            DrawCell(canvas, column->Title, {x, FTitleRect.Top, x + column->WidthPixels, FTitleRect.Bottom},
                     column->TitleAlignment, column->TitleAlignmentMargin, FTitleZeroWidth);
            x += column->WidthPixels;
        }
    }
    // Replaces the title font, whose colour was changed for each column above.
    canvas.Font() = FDataFont;
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    int top = FTitleRect.Bottom;
    // The last row is inclusive, and it is -1 when no row fits, so the loop then draws nothing.
    for (int row = FFirstRow; row <= FLastRow && row < RowCount(); ++row, top += FRowHeight) {
        int x = FGridRect.Left;
        for (int index = 0; index < ColumnCount(); ++index) {
            const TvPlotTableColumn& column = *FColumns[index];
            if (!column.Visible) continue;
            canvas.Font().SetColor(column.DataFontColor);
            DrawCell(canvas, GetCellText(index, row), {x, top, x + column.WidthPixels, top + FRowHeight},
                     column.DataAlignment, column.DataAlignmentMargin, FDataZeroWidth);
            x += column.WidthPixels;
        }
    }
    FUpButton->Draw(canvas, backGroundColor);
    FDownButton->Draw(canvas, backGroundColor);
    if (UserSelected()) {
        const TRect r = DrawRect();
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Font().SetColor(clWhite);
        DrawFocusRect(canvas, Horizontal() ? TRect{r.Left, r.Top + 2, r.Right, r.Bottom - 2} : r);
    }
}

// ---- Mouse ----

TvPlotObject* TvPlotTable::GetMouseOverObject(int x, int y) {
    TvPlotObject* over = TvPlotLayoutObject::GetMouseOverObject(x, y);
    // A visible button wins over the base class's answer. Visibility is tested first because a
    // hidden button keeps its former rectangle.
    if (FUpButton->Visible() && FUpButton->DrawRect().Contains(x, y)) return FUpButton.get();
    if (FDownButton->Visible() && FDownButton->DrawRect().Contains(x, y)) return FDownButton.get();
    return over;
}

void TvPlotTable::DoMouseUp(const TvPlotMouseData& mouseData) {
    // A click is reported only if MouseDown() holds and the release is still inside the table.
    if (MouseDown() && DrawRect().Contains(mouseData.X, mouseData.Y) && Owner()) Owner()->DoObjectClick(this);
}

void TvPlotTable::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotLayoutObject::ClearPopupMenu(popupMenu);
    AddEditMenuItem(popupMenu);
}

void TvPlotTable::NotificationSetFocus(TvPlotObject* sender) {
    // The table gives up its own selection once another object reports that it is selected.
    if (sender && sender != this && sender->UserSelected()) SetUserSelected(false);
}

}  // namespace qv8::plot
