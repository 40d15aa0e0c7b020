#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/base/vTypes.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8::plot {

// One column of a table: its title and the look of its title and cells.
// Widths are in widths of "0" of the table's data font; the margins of
// left and right aligned texts in widths of "0" of their own font.
class TvPlotTableColumn {
public:
    int WidthPixels = 0;
    QString Title;
    double Width = 10;
    bool Visible = true;
    TvAlignmentHorizontal TitleAlignment = iahCenter;
    double TitleAlignmentMargin = 1;
    TColor TitleFontColor = clAqua;
    TvAlignmentHorizontal DataAlignment = iahCenter;
    double DataAlignmentMargin = 1;
    TColor DataFontColor = clWhite;
    bool AutoSize = true;
};

// A scroll button of the table: a bevelled face with an arrow.
// A small text grid in a band beside the data view: a row of column titles,
// then as many rows as fit, with grid lines and two scroll buttons right of
// the grid when not all rows fit. Each row is one text whose lines are the
// cells of the columns.
class TvPlotTable : public TvPlotLayoutObject {
    Q_OBJECT
    Q_PROPERTY(double MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(double MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(double MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(double MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(qv8::TColor GridBackGroundColor READ GridBackGroundColor WRITE SetGridBackGroundColor)
    Q_PROPERTY(bool GridBackGroundTransparent READ GridBackGroundTransparent WRITE SetGridBackGroundTransparent)
    Q_PROPERTY(qv8::TColor GridLinesColor READ GridLinesColor WRITE SetGridLinesColor)
    Q_PROPERTY(bool GridLinesShow READ GridLinesShow WRITE SetGridLinesShow)
    Q_PROPERTY(qv8::TFont DataFont READ DataFont WRITE SetDataFont)
    Q_PROPERTY(double ColumnSpacing READ ColumnSpacing WRITE SetColumnSpacing)
    Q_PROPERTY(double RowSpacing READ RowSpacing WRITE SetRowSpacing)
    Q_PROPERTY(int RowsMax READ RowsMax WRITE SetRowsMax)
    Q_PROPERTY(bool ColumnTitlesVisible READ ColumnTitlesVisible WRITE SetColumnTitlesVisible)
    Q_PROPERTY(qv8::TFont ColumnTitlesFont READ ColumnTitlesFont WRITE SetColumnTitlesFont)
    Q_CLASSINFO("default MarginLeft", "1")
    Q_CLASSINFO("default MarginRight", "1")
    Q_CLASSINFO("default MarginTop", "1")
    Q_CLASSINFO("default MarginBottom", "1")
    Q_CLASSINFO("default GridBackGroundColor", "8421504")
    Q_CLASSINFO("default GridBackGroundTransparent", "False")
    Q_CLASSINFO("default GridLinesColor", "16777215")
    Q_CLASSINFO("default GridLinesShow", "True")
    Q_CLASSINFO("default ColumnSpacing", "2")
    Q_CLASSINFO("default RowSpacing", "0.5")
    Q_CLASSINFO("default RowsMax", "0")
    Q_CLASSINFO("default ColumnTitlesVisible", "True")
public:
    TvPlotTable(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                TNotifyEvent onRename);
    ~TvPlotTable() override;

    double MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(double value) { SetCharactersProperty(FMarginLeft, value); }
    double MarginRight() const { return FMarginRight; }
    void SetMarginRight(double value) { SetCharactersProperty(FMarginRight, value); }
    double MarginTop() const { return FMarginTop; }
    void SetMarginTop(double value) { SetCharactersProperty(FMarginTop, value); }
    double MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(double value) { SetCharactersProperty(FMarginBottom, value); }
    TColor GridBackGroundColor() const { return FGridBackGroundColor; }
    void SetGridBackGroundColor(TColor value) { SetColorProperty(FGridBackGroundColor, value); }
    bool GridBackGroundTransparent() const { return FGridBackGroundTransparent; }
    void SetGridBackGroundTransparent(bool value) { SetBooleanProperty(FGridBackGroundTransparent, value); }
    TColor GridLinesColor() const { return FGridLinesColor; }
    void SetGridLinesColor(TColor value) { SetColorProperty(FGridLinesColor, value); }
    bool GridLinesShow() const { return FGridLinesShow; }
    void SetGridLinesShow(bool value) { SetBooleanProperty(FGridLinesShow, value); }
    const TFont& DataFont() const { return FDataFont; }
    void SetDataFont(const TFont& value) { FDataFont = value; }
    double ColumnSpacing() const { return FColumnSpacing; }
    void SetColumnSpacing(double value) { SetCharactersProperty(FColumnSpacing, value); }
    double RowSpacing() const { return FRowSpacing; }
    void SetRowSpacing(double value) { SetCharactersProperty(FRowSpacing, value); }
    int RowsMax() const { return FRowsMax; }
    void SetRowsMax(int value) { SetIntegerProperty(FRowsMax, value); }
    bool ColumnTitlesVisible() const { return FColumnTitlesVisible; }
    void SetColumnTitlesVisible(bool value) { SetBooleanProperty(FColumnTitlesVisible, value); }
    const TFont& ColumnTitlesFont() const { return FColumnTitlesFont; }
    void SetColumnTitlesFont(const TFont& value) { FColumnTitlesFont = value; }

    int RowCount() const { return static_cast<int>(FRows.size()); }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    // The first row shown; written without a repaint.
    int RowDisplayStartIndex() const { return FFirstRow; }
    void SetRowDisplayStartIndex(int value) { FFirstRow = value; }
    int RowDisplayStopIndex() const { return FLastRow; }

    // Columns change without a repaint; they show from the next paint on.
    // Index errors raise "List index out of bounds (n)".
    int AddColumn(const QString& title);
    void DeleteColumn(int index);
    void RemoveAllColumns();
    TvPlotTableColumn& Column(int index);

    int AddRow();
    void DeleteRow(int index);
    void RemoveAllRows();
    // A row's text, one line per column; setting it repaints.
    QString RowText(int row) const;
    void SetRowText(int row, const QString& text);
    // The row's line of that column; empty where the row has fewer lines.
    QString GetCellText(int column, int row) const;

    TvPlotScrollButton& UpButton() { return *FUpButton; }
    TvPlotScrollButton& DownButton() { return *FDownButton; }
    void ScrollUp();
    void ScrollDown();

    // The derived layout from the last measurement.
    void Measure(TCanvas& canvas);
    int RequiredWidth() const { return FRequiredWidth; }
    int RequiredHeight() const { return FRequiredHeight; }
    TRect GridRect() const { return FGridRect; }
    TRect TitleRect() const { return FTitleRect; }
    int RowHeight() const { return FRowHeight; }

    void NotificationSetFocus(TvPlotObject* sender) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    void DoMouseUp(const TvPlotMouseData& mouseData) override;
    TvPlotObject* GetMouseOverObject(int x, int y) override;
    void ClearPopupMenu(QMenu* popupMenu) override;
    int GetRequiredSize(TCanvas& canvas) override;

private:
    void CheckRow(int index) const;
    void CheckColumn(int index) const;
    int MeasureColumns(TCanvas& canvas, int w0, int w1);
    void PlaceView(int shown);
    void DrawGridLines(TCanvas& canvas);
    void DrawCell(TCanvas& canvas, const QString& text, TRect cell, TvAlignmentHorizontal alignment, double margin,
                  int zeroWidth);

    double FMarginLeft = 1;
    double FMarginRight = 1;
    double FMarginTop = 1;
    double FMarginBottom = 1;
    TColor FGridBackGroundColor = clGray;
    bool FGridBackGroundTransparent = false;
    TColor FGridLinesColor = clWhite;
    bool FGridLinesShow = true;
    TFont FDataFont;
    double FColumnSpacing = 2;
    double FRowSpacing = 0.5;
    int FRowsMax = 0;
    bool FColumnTitlesVisible = true;
    TFont FColumnTitlesFont;

    std::vector<std::unique_ptr<TvPlotTableColumn>> FColumns;
    QStringList FRows;
    std::unique_ptr<TvPlotScrollButton> FUpButton;
    std::unique_ptr<TvPlotScrollButton> FDownButton;

    TRect FGridRect;
    TRect FTitleRect;
    int FRowHeight = 0;
    int FFirstRow = 0;
    int FLastRow = -1;
    int FRequiredWidth = 0;
    int FRequiredHeight = 0;
    int FTitleZeroWidth = 0;
    int FDataZeroWidth = 0;
};

}  // namespace qv8::plot
