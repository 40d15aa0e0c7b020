/*
 * Flows rows of caption and field into columns that fit a given height, for Qt's layout system.
 * FItems owns the layout items in the flat order Qt walks, while FRows groups the same pointers
 * into rows, so adding and taking have to keep both in step. Measuring and placing share Arrange:
 * SizeForHeight runs it without moving anything, setGeometry runs it to place the widgets. That
 * way the size reported and the layout shown follow the same rules.
 */
#include "qv8/widgets/plot/editor/vColumnFlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace qv8::plot {
namespace {
constexpr int kCaptionGap = 4;
}

TvColumnFlowLayout::TvColumnFlowLayout(QWidget* parent, int columnSpacing, int rowSpacing)
    : QLayout(parent), FColumnSpacing(columnSpacing), FRowSpacing(rowSpacing) {}

TvColumnFlowLayout::~TvColumnFlowLayout() {
    // With the rows gone, takeAt only removes from FItems, so the loop gets each item once,
    // captions and fields alike. Deleting a QWidgetItem leaves its widget alone; the parent widget
    // owns that.
    FRows.clear();
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void TvColumnFlowLayout::AddRow(QWidget* caption, QWidget* field) {
    TRow row;
    if (caption) {
        addChildWidget(caption);
        row.Caption = new QWidgetItem(caption);
        FItems.append(row.Caption);
    }
    // The QWidgetItem only refers to the widget; addChildWidget is what makes it a child of the
    // widget the layout manages.
    addChildWidget(field);
    row.Field = new QWidgetItem(field);
    FItems.append(row.Field);
    FRows.append(row);
    invalidate();
}

void TvColumnFlowLayout::addItem(QLayoutItem* item) {
    // An item added plainly is a row of its own without caption.
    FItems.append(item);
    FRows.append({nullptr, item});
}

QLayoutItem* TvColumnFlowLayout::itemAt(int index) const {
    return index >= 0 && index < FItems.size() ? FItems.at(index) : nullptr;
}

// Taking a caption leaves its row in place with the field alone. Taking a field ends the row,
// since RowHeight and Arrange rely on each row having a field; its caption then leaves FItems too,
// so count() can drop by two.
QLayoutItem* TvColumnFlowLayout::takeAt(int index) {
    if (index < 0 || index >= FItems.size()) return nullptr;
    QLayoutItem* item = FItems.takeAt(index);
    for (qsizetype i = 0; i < FRows.size(); ++i) {
        if (FRows[i].Caption == item) FRows[i].Caption = nullptr;
        if (FRows[i].Field == item) {
            if (FRows[i].Caption) FItems.removeOne(FRows[i].Caption);
            FRows.removeAt(i);
            break;
        }
    }
    return item;
}

int TvColumnFlowLayout::RowHeight(const TRow& row) const {
    const int field = row.Field->sizeHint().height();
    return row.Caption ? std::max(field, row.Caption->sizeHint().height()) : field;
}

QSize TvColumnFlowLayout::sizeHint() const {
    // Without a height to fit, columns of a few rows: a page that shares
    // its sheet with a nested page control stays low.
    int rowHeight = 0;
    for (const TRow& row : FRows) rowHeight = std::max(rowHeight, RowHeight(row));
    const QMargins margins = contentsMargins();
    // With rows 20 high, a spacing of 1 and 4 rows, the height is 84 plus margins: the fourth row
    // ends at 83 and fits, a fifth would start at 84 and opens a new column.
    return SizeForHeight(FHintRowsPerColumn * (rowHeight + FRowSpacing) + margins.top() + margins.bottom());
}

QSize TvColumnFlowLayout::minimumSize() const { return QSize(0, 0); }

QSize TvColumnFlowLayout::SizeForHeight(int height) const {
    const QMargins margins = contentsMargins();
    // The width of 0 does no harm, because Arrange reads only the origin and the height of the
    // rectangle.
    const QSize used = Arrange(QRect(0, 0, 0, height).marginsRemoved(margins), false);
    return used + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void TvColumnFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect.marginsRemoved(contentsMargins()), true);
}

QSize TvColumnFlowLayout::Arrange(const QRect& rect, bool apply) const {
    // First the rows go into columns by their heights alone.
    QList<QList<TRow>> columns(1);
    int y = 0;
    int usedHeight = 0;
    for (const TRow& row : FRows) {
        // A QWidgetItem is empty while its widget is hidden, so hiding a field closes up its row.
        if (row.Field->isEmpty()) continue;
        const int height = RowHeight(row);
        // The test for y > 0 keeps a row taller than the whole rectangle at the top of its column
        // instead of leaving an empty column before it.
        if (y > 0 && y + height > rect.height()) {
            columns.append(QList<TRow>());
            y = 0;
        }
        columns.last().append(row);
        usedHeight = std::max(usedHeight, y + height);
        y += height + FRowSpacing;
    }
    // Then each column lines its fields up after its widest caption.
    int x = rect.x();
    for (const QList<TRow>& column : columns) {
        int captionWidth = 0;
        for (const TRow& row : column)
            if (row.Caption) captionWidth = std::max(captionWidth, row.Caption->sizeHint().width());
        // Captions 30 and 50 wide put the fields at 54; a field 100 wide makes the column 154, and
        // with a column spacing of 8 the next one starts at 162.
        const int fieldLeft = captionWidth > 0 ? captionWidth + kCaptionGap : 0;
        int columnWidth = 0;
        int top = rect.y();
        for (const TRow& row : column) {
            const int height = RowHeight(row);
            const QSize field = row.Field->sizeHint();
            const int left = row.Caption ? fieldLeft : 0;
            if (apply) {
                if (row.Caption)
                    row.Caption->setGeometry(QRect(x, top, captionWidth, height));
                row.Field->setGeometry(QRect(QPoint(x + left, top + (height - field.height()) / 2), field));
            }
            columnWidth = std::max(columnWidth, left + field.width());
            top += height + FRowSpacing;
        }
        x += columnWidth + FColumnSpacing;
    }
    // The loop adds a spacing after the last column as well, which comes off here; without rows
    // the result is 0 by 0.
    return {x - FColumnSpacing - rect.x(), usedHeight};
}

}  // namespace qv8::plot
