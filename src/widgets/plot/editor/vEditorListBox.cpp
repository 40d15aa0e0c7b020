/*
 * Shows a list of objects, paints each entry through a delegate and lets the user drag the
 * selected entry to a new place. The delegate hands each row to DrawItem, which asks OnGetData for
 * the text and box colour at paint time. Selection changes made by code run under FBlockingEvents,
 * so OnClick stays silent and callers refresh what depends on the selection themselves. A drop
 * ends in DragDrop, which moves the entry and then reports through OnItemMove.
 */
#include "qv8/widgets/plot/editor/vEditorListBox.h"

#include <algorithm>

#include <QDropEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "qv8/widgets/plot/editor/vEventBlocker.h"

namespace qv8::plot {

namespace {
constexpr int kObjectRole = Qt::UserRole;
constexpr int kDefaultBoxColor = 255;
constexpr int kTextIndent = 2;
constexpr int kTextIndentBesideBox = 22;
constexpr int kBoxLeft = 2;
constexpr int kBoxRight = 18;
}  // namespace

class TvComponentEditorListBox::TItemPainter : public QStyledItemDelegate {
public:
    // The list is the delegate's parent and frees it, since an item view takes no ownership of its
    // delegate.
    explicit TItemPainter(TvComponentEditorListBox& list) : QStyledItemDelegate(&list), FList(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        TCanvas canvas(*painter);
        const QRect r = option.rect;
        // QRect's right and bottom name the last pixel inside, so one is added for exclusive
        // edges: a row 104 wide from left 0 has right 103 and is passed as 104.
        FList.DrawItem(canvas, index.row(), TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                       option.state.testFlag(QStyle::State_Selected));
    }

private:
    TvComponentEditorListBox& FList;
};

TvComponentEditorListBox::TvComponentEditorListBox(QWidget* parent) : TGuardedEvents(parent) {
    setItemDelegate(new TItemPainter(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::IgnoreAction);
    // Guarded where the handlers are called, so that no error unwinds
    // through the item view's own selection handling.
    connect(this, &QListWidget::currentRowChanged, this, Guarded(this, [this] {
                if (!FBlockingEvents && FOnClick) FOnClick(this);
            }));
    connect(this, &QListWidget::itemDoubleClicked, this, Guarded(this, [this] {
                if (FOnDblClick) FOnDblClick(this);
            }));
}

void TvComponentEditorListBox::AddObject(const QString& text, QObject* object) {
    auto* entry = new QListWidgetItem(text, this);
    // The entry keeps a bare pointer that does not follow the object's lifetime, so whoever frees
    // the object elsewhere must also remove its entry.
    entry->setData(kObjectRole, QVariant::fromValue(object));
}

QObject* TvComponentEditorListBox::Object(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(kObjectRole).value<QObject*>() : nullptr;
}

void TvComponentEditorListBox::SetItemIndex(int value) {
    TvEventBlocker blocker(FBlockingEvents);
    setCurrentRow(value);
}

// For an empty list this passes -1, which leaves no row current.
void TvComponentEditorListBox::SelectLast() { SetItemIndex(count() - 1); }

void TvComponentEditorListBox::DeleteSelectedObject() {
    if (count() == 0) return;
    const int selected = ItemIndex();
    if (selected < 0) return;
    QObject* object = Object(selected);
    TvEventBlocker blocker(FBlockingEvents);
    // The entry goes before its object, so nothing that runs during the object's destruction can
    // reach it through the list.
    delete takeItem(selected);
    delete object;
    // With five entries and the last one, 4, deleted, four remain and min(4, 3) selects 3.
    // SetItemIndex nests a second blocker, which puts the flag back to true, so the outer block
    // still holds.
    if (count() > 0) SetItemIndex(std::min(selected, count() - 1));
}

void TvComponentEditorListBox::DeleteObjectIndex(QObject* object) {
    for (int i = 0; i < count(); ++i) {
        if (Object(i) != object) continue;
        const int selected = ItemIndex();
        TvEventBlocker blocker(FBlockingEvents);
        delete takeItem(i);
        if (count() > 0) SetItemIndex(std::min(selected, count() - 1));
        return;
    }
}

int TvComponentEditorListBox::ItemHeight() const {
    // Never below 1, because DragDrop divides by this height.
    return count() > 0 ? std::max(1, sizeHintForRow(0)) : 1;
}

void TvComponentEditorListBox::DragDrop(QObject* source, int, int y) {
    if (source != this || count() == 0) return;
    const int selected = ItemIndex();
    if (selected < 0) return;
    const int height = ItemHeight();
    const int topIndex = std::max(0, indexAt(QPoint(0, 0)).row());
    // With rows 16 high, entry 3 at the top and y at 40, the target is (40 + 48) / 16 = 5. A drop
    // far below ten entries is clamped to 9.
    const int target = std::clamp((y + topIndex * height) / height, 0, count() - 1);
    if (target == selected) return;
    {
        TvEventBlocker blocker(FBlockingEvents);
        // The target counts in the list after the removal, so the entry ends exactly there: moving
        // B from 1 to 3 in A B C D E gives A C D B E.
        insertItem(target, takeItem(selected));
        SetItemIndex(target);
    }
    if (FOnItemMove) FOnItemMove(this);
}

void TvComponentEditorListBox::DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) const {
    bool drawColorBox = true;
    TColor boxColor = kDefaultBoxColor;
    const QListWidgetItem* entry = item(index);
    QString text = entry ? entry->text() : QString();
    // The handler may overwrite any of the three defaults; without one, the entry shows its own
    // text beside a box of the default colour.
    if (FOnGetData) FOnGetData(index, drawColorBox, boxColor, text);
    canvas.Brush().SetColor(selected ? kSelectedBrush : clWindow);
    canvas.Font().SetColor(selected ? kSelectedFont : clBlack);
    canvas.FillRect(rect);
    if (!drawColorBox) {
        canvas.TextOut(rect.Left + kTextIndent, rect.Top, text);
        return;
    }
    canvas.TextOut(rect.Left + kTextIndentBesideBox, rect.Top, text);
    canvas.Brush().SetColor(boxColor);
    canvas.Pen().SetColor(clBlack);
    // The box covers 2 to 18 from the left edge and the text starts at 22, which leaves four
    // pixels between them.
    canvas.Rectangle(TRect{rect.Left + kBoxLeft, rect.Top + 1, rect.Left + kBoxRight, rect.Bottom - 1});
}

void TvComponentEditorListBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TvComponentEditorListBox::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

bool TvComponentEditorListBox::viewportEvent(QEvent* event) {
    bool handled = true;
    // If an error cuts the processing short, handled keeps its initial true and the event counts
    // as consumed.
    RunGuarded(this, [&] { handled = TGuardedEvents::viewportEvent(event); });
    return handled;
}

void TvComponentEditorListBox::dropEvent(QDropEvent* event) {
    const QPoint at = event->position().toPoint();
    DragDrop(event->source(), at.x(), at.y());
    // The list has moved the entry itself; the drag must not remove it.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

}  // namespace qv8::plot
