/*
 * Checks the table widget of a plot by building columns and rows, letting the table lay itself
 * out, and reading back geometry, events or pixels. A fake host records the events the table
 * raises, and an in-memory image takes the drawing. The row window, the rectangles and the scroll
 * buttons come from a layout pass, so Measure, GetRequiredSize or a paint runs before a test reads
 * them. Text widths depend on the fonts, so expected sizes are computed from measured text.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ErrorOf.h"
#include "FakePlotHost.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/vPlotTable.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;
using testing::TFakePlotHost;

class vPlotTableTest : public ::testing::Test {
protected:
    // The image is larger than the draw rectangle, which leaves room to release the mouse outside
    // the table. FHost.Clear comes last so that events raised during setup do not count in a test.
    vPlotTableTest() : FImage(300, 300, QImage::Format_RGB32), FCanvas(FImage) {
        FTable = std::make_unique<TvPlotTable>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                               FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FTable->SetDrawRect({10, 10, 290, 290});
        FHost.Clear();
    }

    // Gives row r the text "r.0", "r.1" and so on, one line per column. The loop index is used as
    // the row index, so the table must have no rows beforehand.
    void Fill(int columns, int rows) {
        for (int c = 0; c < columns; ++c) FTable->AddColumn(QStringLiteral("Col %1").arg(c));
        for (int r = 0; r < rows; ++r) {
            FTable->AddRow();
            QStringList cells;
            for (int c = 0; c < columns; ++c) cells << QStringLiteral("%1.%2").arg(r).arg(c);
            FTable->SetRowText(r, cells.join('\n'));
        }
    }
    // The black fill wipes the previous paint, so a pixel the table leaves alone reads 0xFF000000.
    void Paint() {
        FImage.fill(Qt::black);
        FTable->Draw(FCanvas, clBlack);
    }
    // Leaves the given font set on the canvas, so a caller that measures other text afterwards
    // must set its own font.
    int ZeroWidth(const TFont& font) {
        FCanvas.Font() = font;
        return FCanvas.TextWidth("0");
    }

    // FCanvas draws into FImage and the table is given &FHost, so both are declared before their
    // users and destroyed after them.
    TFakePlotHost FHost;
    QImage FImage;
    TCanvas FCanvas;
    std::unique_ptr<TvPlotTable> FTable;
};

TEST_F(vPlotTableTest, WithoutRowsOrWithoutColumnsNothingIsDrawnOrNeeded) {
    // The first pass has a column and no row, the second a row and no column.
    for (const bool rows : {false, true}) {
        FTable->RemoveAllColumns();
        FTable->RemoveAllRows();
        if (rows) FTable->AddRow();
        else FTable->AddColumn("Title");
        EXPECT_EQ(FTable->GetRequiredSize(FCanvas), 0);
        Paint();
        EXPECT_EQ(FImage.pixel(10, 10), 0xFF000000u);
        EXPECT_EQ(FImage.pixel(150, 150), 0xFF000000u);
    }
}

TEST_F(vPlotTableTest, CellsAreTheLinesOfTheRowText) {
    FTable->AddColumn("A");
    FTable->AddColumn("B");
    FTable->AddColumn("C");
    FTable->AddRow();
    FTable->AddRow();
    FTable->SetRowText(1, "one\r\ntwo");
    struct Case {
        int column, row;
        const char* text;
    };
    // Row 0 has no text and row 1 has two lines for three columns. Cells without a line read as
    // empty, and so do column 5 and row 7, which do not exist.
    for (const Case c : {Case{0, 0, ""}, Case{2, 0, ""}, Case{0, 1, "one"}, Case{1, 1, "two"}, Case{2, 1, ""},
                         Case{5, 1, ""}, Case{0, 7, ""}})
        EXPECT_EQ(FTable->GetCellText(c.column, c.row), c.text) << c.column << "," << c.row;
    // Unlike reading a cell, deleting outside the range raises. With two rows, 2 is the first
    // index past the end.
    EXPECT_EQ(ErrorOf([&] { FTable->DeleteRow(2); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { FTable->DeleteColumn(-1); }), "List index out of bounds (-1)");
}

TEST_F(vPlotTableTest, ColumnsChangeWithoutARepaintRowsWithOne) {
    FTable->AddColumn("A");
    FTable->Column(0).Width = 4;
    FTable->DeleteColumn(0);
    EXPECT_EQ(FHost.Count("Change"), 0);
    FTable->AddRow();
    FTable->SetRowText(0, "x");
    FTable->DeleteRow(0);
    // One event each for adding the row, setting its text and deleting it.
    EXPECT_EQ(FHost.Count("Change"), 3);
}

TEST_F(vPlotTableTest, NewColumnsTakeTheFontColoursOfTheirTime) {
    TFont data = FTable->DataFont();
    data.SetColor(clRed);
    FTable->SetDataFont(data);
    // The column is added after the data font turned red, so it copies red, while the title colour
    // is still the default.
    const int index = FTable->AddColumn("A");
    EXPECT_EQ(FTable->Column(index).DataFontColor, clRed);
    EXPECT_EQ(FTable->Column(index).TitleFontColor, clAqua);
    EXPECT_TRUE(FTable->Column(index).AutoSize && FTable->Column(index).Visible);
}

TEST_F(vPlotTableTest, AutoSizedColumnsFitTheirWidestTextPlusSpacingAndOneZero) {
    FTable->AddColumn("T");
    FTable->AddColumn("Fixed");
    FTable->AddRow();
    FTable->SetRowText(0, "a much wider cell\nx");
    FTable->Column(1).AutoSize = false;
    FTable->Column(1).Width = 3.5;
    const int w0 = ZeroWidth(FTable->ColumnTitlesFont());
    const int w1 = ZeroWidth(FTable->DataFont());
    FCanvas.Font() = FTable->DataFont();
    const int cell = FCanvas.TextWidth("a much wider cell");
    FTable->Measure(FCanvas);
    // The widest text gets two zero widths of spacing and one more zero. With a zero of 8 pixels
    // and a cell of 100, the column is 100 + 16 + 8 = 124 pixels wide.
    const int expected = cell + Round(w1 * 2.0) + w1;
    EXPECT_EQ(FTable->Column(0).WidthPixels, expected);
    // Both operands are ints, so the expected width is a whole number of zeros: 124 / 8 gives 15,
    // not 15.5.
    EXPECT_EQ(FTable->Column(0).Width, expected / w1);
    EXPECT_EQ(FTable->Column(1).WidthPixels, Round(3.5 * w1));
    // The table adds a margin of one title-font zero on both sides, which GridRect leaves out.
    EXPECT_EQ(FTable->RequiredWidth(), Round(w0 * 1.0) * 2 + expected + Round(3.5 * w1));
    EXPECT_EQ(FTable->GridRect().Width(), expected + Round(3.5 * w1));
    // A hidden column takes no room.
    FTable->Column(1).Visible = false;
    FTable->Measure(FCanvas);
    EXPECT_EQ(FTable->RequiredWidth(), Round(w0 * 1.0) * 2 + expected);
}

TEST_F(vPlotTableTest, RowsMaxShowsAWindowWithScrollButtons) {
    Fill(2, 10);
    FTable->SetRowsMax(3);
    FTable->Measure(FCanvas);
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 0);
    EXPECT_EQ(FTable->RowDisplayStopIndex(), 2);
    EXPECT_TRUE(FTable->UpButton().Visible() && FTable->DownButton().Visible());
    EXPECT_FALSE(FTable->UpButton().Enabled());
    EXPECT_TRUE(FTable->DownButton().Enabled());
    const TRect grid = FTable->GridRect();
    const int rowHeight = FTable->RowHeight();
    const int y1 = FTable->TitleRect().Bottom + rowHeight / 2;
    // The button is a square of 17 pixels, 5 pixels right of the grid and centred on the first
    // data row: with y1 at 100 it runs from 92 to 109.
    EXPECT_EQ(FTable->UpButton().DrawRect(), (TRect{grid.Right + 5, y1 - 8, grid.Right + 22, y1 + 9}));
    EXPECT_EQ(grid.Height(), FTable->TitleRect().Height() + 3 * rowHeight);
    // Twelve steps are more than the seven that ten rows in a window of three allow, so the start
    // must stop at 10 - 3 = 7.
    for (int i = 0; i < 12; ++i) {
        FTable->ScrollDown();
        FTable->Measure(FCanvas);
    }
    // The view stays full at the end.
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 7);
    EXPECT_EQ(FTable->RowDisplayStopIndex(), 9);
    EXPECT_TRUE(FTable->UpButton().Enabled());
    EXPECT_FALSE(FTable->DownButton().Enabled());
}

TEST_F(vPlotTableTest, ButtonClicksScrollTheRows) {
    Fill(1, 10);
    FTable->SetRowsMax(4);
    // The button's rectangle is set by the layout, so a paint has to come before DrawRect is read.
    Paint();
    TvPlotScrollButton& down = FTable->DownButton();
    const TRect r = down.DrawRect();
    EXPECT_EQ(FTable->GetMouseOverObject(r.Left + 1, r.Top + 1), &down);
    down.vMouseDown(TMouseButton::mbLeft, {}, r.Left + 1, r.Top + 1, 0, 0, nullptr);
    down.vMouseUp(TMouseButton::mbLeft, {}, r.Left + 1, r.Top + 1, 0, 0, false, nullptr);
    Paint();
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 1);
    // A timer tick scrolls one row without any mouse event.
    FTable->UpButton().TimerTick();
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 0);
}

TEST_F(vPlotTableTest, OnlyWholeRowsThatFitAreShown) {
    Fill(1, 10);
    FTable->Measure(FCanvas);
    const int rowHeight = FTable->RowHeight();
    const int titleBottom = FTable->TitleRect().Bottom;
    const int bottomMargin = FTable->TitleRect().Top - 10;  // margins of one height of "0" each
    // Leaves height for the titles, four and a half rows and the bottom margin. The half row must
    // not show, and the grid ends right below the fourth row.
    FTable->SetDrawRect({10, 10, 290, titleBottom + 4 * rowHeight + rowHeight / 2 + bottomMargin});
    FTable->Measure(FCanvas);
    EXPECT_EQ(FTable->RowDisplayStopIndex() - FTable->RowDisplayStartIndex() + 1, 4);
    EXPECT_EQ(FTable->GridRect().Bottom, titleBottom + 4 * rowHeight);
    EXPECT_TRUE(FTable->DownButton().Visible());
}

TEST_F(vPlotTableTest, ATableWithoutRoomShowsNoRowsAndKeepsItsViewValid) {
    Fill(1, 5);
    FTable->SetDrawRect({});
    const int required = FTable->GetRequiredSize(FCanvas);
    EXPECT_GT(required, 0);
    EXPECT_EQ(FTable->RowDisplayStartIndex(), 0);
    // The stop index is inclusive, so a start of 0 with a stop of -1 means no rows.
    EXPECT_EQ(FTable->RowDisplayStopIndex(), -1);
    EXPECT_EQ(FTable->GridRect().Bottom, FTable->TitleRect().Bottom);
    EXPECT_GE(FTable->DownButton().DrawRect().Bottom, FTable->DownButton().DrawRect().Top);
}

TEST_F(vPlotTableTest, ADisabledTableHidesItsScrollButtons) {
    Fill(1, 10);
    FTable->SetRowsMax(3);
    FTable->SetEnabled(false);
    FTable->Measure(FCanvas);
    EXPECT_FALSE(FTable->UpButton().Visible() || FTable->DownButton().Visible());
    // Hiding the buttons does not lift the row limit: rows 0 to 2 still make up the window.
    EXPECT_EQ(FTable->RowDisplayStopIndex(), 2);
}

TEST_F(vPlotTableTest, GridLinesAndBackgroundFollowTheirProperties) {
    Fill(2, 2);
    Paint();
    const TRect grid = FTable->GridRect();
    EXPECT_EQ(FImage.pixel(grid.Left, grid.Top + 3), 0xFFFFFFFFu);
    // The closing lines lie on Right and Bottom themselves, so the first pixel outside the grid is
    // at Right + 1.
    EXPECT_EQ(FImage.pixel(grid.Right, grid.Bottom), 0xFFFFFFFFu);
    EXPECT_EQ(FImage.pixel(grid.Right + 1, grid.Top + 3), 0xFF000000u);
    FTable->SetGridLinesShow(false);
    Paint();
    // The same pixel shows, in turn, the white line, the grey background below it and, once that
    // is transparent, the black of the fill.
    EXPECT_EQ(FImage.pixel(grid.Left, grid.Top + 3), 0xFF808080u);
    FTable->SetGridBackGroundTransparent(true);
    Paint();
    EXPECT_EQ(FImage.pixel(grid.Left, grid.Top + 3), 0xFF000000u);
}

TEST_F(vPlotTableTest, AReleaseInsideTheTableClicksIt) {
    Fill(1, 1);
    FTable->vMouseDown(TMouseButton::mbLeft, {}, 20, 20, 0, 0, nullptr);
    FTable->vMouseUp(TMouseButton::mbLeft, {}, 20, 20, 0, 0, false, nullptr);
    FTable->vMouseDown(TMouseButton::mbLeft, {}, 20, 20, 0, 0, nullptr);
    // Column 295 lies beyond the right edge at 290, so this release does not count as a click.
    FTable->vMouseUp(TMouseButton::mbLeft, {}, 295, 20, 0, 0, false, nullptr);
    EXPECT_EQ(FHost.Count("Click"), 1);
}

}  // namespace
}  // namespace qv8::plot
