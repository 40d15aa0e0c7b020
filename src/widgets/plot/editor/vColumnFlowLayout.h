#pragma once

#include <QLayout>
#include <QList>

namespace qv8::plot {

// Lays out rows of a caption and a field top to bottom and starts a new
// column, to the right, when the next row would pass the bottom. In each
// column the captions take the width of the column's widest caption and
// the fields line up after them; a row without caption (a check box) starts
// at the column's left edge. The editor's pages use it so a page of any
// length fits its page control without scrolling.
class TvColumnFlowLayout : public QLayout {
public:
    explicit TvColumnFlowLayout(QWidget* parent = nullptr, int columnSpacing = 8, int rowSpacing = 1);
    ~TvColumnFlowLayout() override;

    // A row; the caption may be null.
    void AddRow(QWidget* caption, QWidget* field);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(FItems.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

    // The size the rows take when the columns may be `height` high.
    QSize SizeForHeight(int height) const;
    // How many rows a column holds in the size hint, where no height is
    // given to fit (4 unless set).
    void SetHintRowsPerColumn(int rows) { FHintRowsPerColumn = rows; }

private:
    struct TRow {
        QLayoutItem* Caption = nullptr;
        QLayoutItem* Field = nullptr;
    };
    // Places the rows (only when `apply`) and returns the extent they use.
    QSize Arrange(const QRect& rect, bool apply) const;
    int RowHeight(const TRow& row) const;

    QList<QLayoutItem*> FItems;
    QList<TRow> FRows;
    int FColumnSpacing;
    int FRowSpacing;
    int FHintRowsPerColumn = 4;
};

}  // namespace qv8::plot
