// The panel combo box's item rules, and the value rules of the box with values.
#include "qv8/widgets/panels/PbCmboBx.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace qv8 {
namespace {

void* ItemObject(const QComboBox& box, int index) { return box.itemData(index).value<void*>(); }

}  // namespace

// ---------------------------------------------------------------- items

int TPbCustomComboBox::Add(const QString& s) {
    return AddObject(s, nullptr);
}

int TPbCustomComboBox::AddObject(const QString& s, void* object) {
    const QString text = InCharCase(s);
    const QVariant itemData = object != nullptr ? QVariant::fromValue(object) : QVariant();
    const int position = FSorted ? SortedPosition(text) : count();
    InsertKeepingSelection(position, text, itemData);
    return position;
}

void TPbCustomComboBox::Insert(int index, const QString& s) { InsertKeepingSelection(index, s, QVariant()); }

void TPbCustomComboBox::InsertObject(int index, const QString& s, void* object) {
    InsertKeepingSelection(index, s, QVariant::fromValue(object));
}

// Qt makes the first item of an empty list the current one; an item added
// here leaves the selection as it was, none included, with the edit part's
// text, as a list's own item operations do.
void TPbCustomComboBox::InsertKeepingSelection(int index, const QString& text, const QVariant& itemData) {
    const bool noneSelected = currentIndex() < 0;
    const QString editText = IsEditable() ? currentText() : QString();
    const QScopedValueRollback<bool> silent(FSettingIndex, true);
    const QScopedValueRollback<bool> keeping(FKeepingEditText, true);
    // The selection Qt makes in an empty list and the box takes back is no
    // change the program hears of.
    std::optional<QSignalBlocker> unheard;
    if (noneSelected && count() == 0) unheard.emplace(this);
    insertItem(index, text, itemData);
    if (!noneSelected || currentIndex() < 0) return;
    setCurrentIndex(-1);
    if (IsEditable()) setEditText(editText);
}

void TPbCustomComboBox::Delete(int index) {
    if (index < 0 || index >= count()) return;
    if (void* object = ItemObject(*this, index)) DeleteComboItem(object);
    const QScopedValueRollback<bool> deleting(FDeletingItem, true);
    FSettingIndex = true;
    removeItem(index);
    FSettingIndex = false;
}

void TPbCustomComboBox::ClearItems() {
    for (int i = 0; i < count(); ++i)
        if (void* object = ItemObject(*this, i)) DeleteComboItem(object);
    FSettingIndex = true;
    clear();
    FSettingIndex = false;
    // A list that was empty already removes nothing, so the removal watch
    // has not taken the text out. The report of it may free the box.
    const bool removedItemText = ShowsRemovedItemText();
    FRemovedItemText.clear();
    if (!removedItemText) return;
    HoldSelection(QString());
    SettleSelection();
}

// An empty model empties the box as a reset of its list does. A model with
// items is Qt's own: its selection, its text and its signals, which tell a
// program's handlers that the item selected belongs to another model even
// where its number and text are the old item's. The new item's text is not
// matched again: a match could select another item than Qt's.
// QComboBox::model() gives a box whose model was freed a fresh one through
// this very function, so the model watched is compared, not model().
void TPbCustomComboBox::setModel(QAbstractItemModel* model) {
    if (model == nullptr || model == FItems) return QComboBox::setModel(model);
    // The old list may go with Qt's setModel: that is no list freed.
    StopWatchingItems();
    if (model->rowCount() == 0) {
        ListAboutToReset();
        QComboBox::setModel(model);
        WatchItemRemoval();
        return SettleSelection();
    }
    FRemovedItemText.clear();
    {
        const QScopedValueRollback<bool> silent(FSettingIndex, true);
        QComboBox::setModel(model);
    }
    WatchItemRemoval();
}

// Qt moves the selection to the next item when the selected one leaves the
// list, and to the first item after a reset of the list; here the selected
// item's removal leaves no item selected, whichever call removes it, and the
// handlers of the box's signals hear only where the selection ends. The
// model tells this box after Qt's own handling, which connected first.
void TPbCustomComboBox::WatchItemRemoval() {
    StopWatchingItems();
    QAbstractItemModel* items = model();
    FItems = items;
    FModelWatch = {
        connect(items, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TPbCustomComboBox::ItemsAboutToGo),
        connect(items, &QAbstractItemModel::rowsRemoved, this, &TPbCustomComboBox::SettleSelection),
        connect(items, &QAbstractItemModel::modelAboutToBeReset, this, &TPbCustomComboBox::ListAboutToReset),
        connect(items, &QAbstractItemModel::modelReset, this, &TPbCustomComboBox::SettleSelection),
        connect(items, &QObject::destroyed, this, &TPbCustomComboBox::ListFreed),
    };
}

void TPbCustomComboBox::StopWatchingItems() {
    for (const QMetaObject::Connection& connection : FModelWatch) disconnect(connection);
}

// A model the program frees takes its items with it, and Qt, which hears of
// it first, leaves none selected and the edit part's text as it was. A text
// an item's selection put there goes with the list, as a removed item's
// does, once the box has a list again.
void TPbCustomComboBox::ListFreed() {
    if (IsEditable() && FKnownIndex >= 0) FRemovedItemText = currentText();
    FKnownIndex = -1;
}

// The selected item alone, or with others, leaves the edit part its text
// until the list is emptied. Every item leaving at once is the list being
// emptied: Qt's own handling then leaves no item selected and no text, as
// ClearItems does, and the text a removed item left goes too. Delete removes
// one item even when it is the last.
void TPbCustomComboBox::ItemsAboutToGo(const QModelIndex& parent, int first, int last) {
    if (parent != rootModelIndex()) return;
    const int selected = currentIndex();
    const bool emptying = first == 0 && last == count() - 1 && !FDeletingItem;
    if (emptying) {
        if (ShowsRemovedItemText()) HoldSelection(QString());
        FRemovedItemText.clear();
        return;
    }
    if (selected < first || selected > last) return;
    if (IsEditable()) FRemovedItemText = currentText();
    HoldSelection(IsEditable() ? currentText() : QString());
}

// A reset of the list empties it as ClearItems does, whatever it holds
// afterwards: no item selected, and the text of an item that was selected,
// or that a removed item left, gone from the edit part (any other text with
// none selected stays).
void TPbCustomComboBox::ListAboutToReset() {
    const bool typedText = IsEditable() && currentIndex() < 0 && !ShowsRemovedItemText();
    const bool holding = FHeldSelection.has_value();
    HoldSelection(typedText ? currentText() : QString());
    if (!holding) FHeldSelection->ByReset = true;
    FRemovedItemText.clear();
}

bool TPbCustomComboBox::ShowsRemovedItemText() const {
    return IsEditable() && currentIndex() < 0 && !FRemovedItemText.isEmpty() && currentText() == FRemovedItemText;
}

// Keeps Qt's passing picks from the box's signals and from the auto-complete
// until SettleSelection.
void TPbCustomComboBox::HoldSelection(const QString& editText) {
    if (FHeldSelection) return;
    FHeldSelection = THeldSelection{editText, currentIndex(), currentText(), FSettingIndex, blockSignals(true), false};
    FSettingIndex = true;
}

// A reset that leaves rows is taken as QComboBox takes it: the first
// enabled row selected, or none and the edit part emptied, with QComboBox's
// signals. Every other emptying and removal ends as the item rules say.
void TPbCustomComboBox::SettleSelection() {
    if (!FHeldSelection) return;
    const bool asQComboBox = FHeldSelection->ByReset && count() > 0;
    if (!asQComboBox) {
        setCurrentIndex(-1);
        if (IsEditable()) setEditText(FHeldSelection->EditText);
    }
    const THeldSelection held = *std::exchange(FHeldSelection, std::nullopt);
    FKnownIndex = currentIndex();
    FSettingIndex = held.WasSettingIndex;
    blockSignals(held.WereSignalsBlocked);
    if (held.WereSignalsBlocked) return;
    if (asQComboBox)
        ReportResetWithRows(held.IndexBefore, held.TextBefore);
    else
        ReportSelectionChange(held.IndexBefore, held.TextBefore);
}

// The signals Qt gives for a change of the selection and of the text, in
// Qt's order: an editable box's text signals when its text changed, then
// currentIndexChanged; a list-only box's currentTextChanged with every
// currentIndexChanged, its text the same or not. A handler may free the box.
void TPbCustomComboBox::ReportSelectionChange(int indexBefore, const QString& textBefore) {
    const int index = currentIndex();
    const QString text = currentText();
    const bool indexChanged = index != indexBefore;
    const QPointer<TPbCustomComboBox> alive(this);
    if (IsEditable() && text != textBefore) ReportEditText(text);
    if (alive && indexChanged) emit currentIndexChanged(index);
    if (alive && !IsEditable() && (indexChanged || text != textBefore)) emit currentTextChanged(text);
}

// The signals QComboBox gives when its list is reset to rows: an editable
// box's edit part is emptied first, then the row Qt selects is announced,
// even where it has the old selection's number and text, as is a selection
// lost to a list of disabled rows.
void TPbCustomComboBox::ReportResetWithRows(int indexBefore, const QString& textBefore) {
    const int index = currentIndex();
    const QString text = currentText();
    const bool announced = index >= 0 || indexBefore >= 0;
    const QPointer<TPbCustomComboBox> alive(this);
    if (IsEditable()) {
        if (!textBefore.isEmpty()) ReportEditText(QString());
        if (alive && !text.isEmpty()) ReportEditText(text);
        if (alive && announced) emit currentIndexChanged(index);
        return;
    }
    if (!announced) return;
    emit currentIndexChanged(index);
    if (alive) emit currentTextChanged(text);
}

void TPbCustomComboBox::ReportEditText(const QString& text) {
    const QPointer<TPbCustomComboBox> alive(this);
    emit editTextChanged(text);
    if (alive) emit currentTextChanged(text);
}

int TPbCustomComboBox::IndexOf(const QString& s) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(s, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool TPbCustomComboBox::FindItem(const QString& s) {
    const int i = IndexOf(s);
    if (i != -1) SetItemIndex(i);
    return i != -1;
}

bool TPbCustomComboBox::FindClosestItem(const QString& s) {
    const int i = FindClosest(s);
    if (i != -1) SetItemIndex(i);
    return i != -1;
}

int TPbCustomComboBox::FindClosest(const QString& s) const {
    if (s.isEmpty()) return -1;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).startsWith(s, Qt::CaseInsensitive)) return i;
    return -1;
}

QStringList TPbCustomComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) items.append(itemText(i));
    return items;
}

void TPbCustomComboBox::SetItems(const QStringList& value) {
    ClearItems();
    addItems(value);
    SetIndexSilently(-1);
}

void TPbCustomComboBox::SetItemIndex(int value) { SetIndexSilently(value >= 0 && value < count() ? value : -1); }

void TPbCustomComboBox::SetIndexSilently(int index) {
    FSettingIndex = true;
    setCurrentIndex(index);
    FSettingIndex = false;
}

QString TPbCustomComboBox::Text() const { return currentText(); }

void TPbCustomComboBox::SetText(const QString& value) {
    if (IsEditable()) {
        setEditText(value);
        // Typing goes on from the text set, not from what was typed before.
        FSearchString = value;
    } else {
        SetIndexSilently(IndexOf(value));
    }
}

void TPbCustomComboBox::SetEditTextSilently(const QString& value) {
    FSettingIndex = true;
    setEditText(value);
    FSettingIndex = false;
}

void TPbCustomComboBox::ForceText(const QString& value) {
    if (Text() == value) return;
    const bool autoComplete = FAutoComplete;
    FAutoComplete = false;
    SetText(value);
    FAutoComplete = autoComplete;
}

void TPbCustomComboBox::DeleteComboItem(void* item) {
    if (FOnDeleteItem) FOnDeleteItem(this, item);
}

// ---------------------------------------------------------------- values

TPbComboBox::TPbComboBox(QWidget* owner) : TPbCustomComboBox(owner) {}

TPbComboBox::TPbComboBox(QWidget* owner, TComboBoxStyle style) : TPbCustomComboBox(owner, style) {}

QString TPbComboBox::GetItemValue(int index) const {
    // An index before the list reads nothing, like one past it.
    if (index < 0) return QString();
    if (index < FValues.size() && !FValues.at(index).isEmpty()) return FValues.at(index);
    if (index < count()) return itemText(index);
    return QString();
}

// The selected item, or in an editable box showing another text, the first
// item with that text.
int TPbComboBox::ValueIndex() const {
    const int selected = ItemIndex();
    if (!IsEditable() || (selected >= 0 && itemText(selected) == Text())) return selected;
    return Text().isEmpty() ? -1 : IndexOf(Text());
}

QString TPbComboBox::Value() const {
    const int index = ValueIndex();
    if (index >= 0 && index < FValues.size() && !FValues.at(index).isEmpty()) return FValues.at(index);
    return Text();
}

int TPbComboBox::FirstItemWithValue(const QString& value) const {
    for (int i = 0; i < count(); ++i)
        if (GetItemValue(i) == value) return i;
    return -1;
}

void TPbComboBox::SetValue(const QString& value) {
    const int found = FirstItemWithValue(value);
    // Selecting what is selected already would give the edit part the
    // item's text again, or, with none selected, empty it.
    if (found != ItemIndex()) SetItemIndex(found);
}

void TPbComboBox::SetValues(const QStringList& value) {
    FValues = value;
    ValuesChanged();
}

// New values move the selection to the first item with the box's value; a
// value no item has, a typed text that names none, leaves the box as it is.
void TPbComboBox::ValuesChanged() {
    const int found = FirstItemWithValue(Value());
    if (found >= 0 && found != ItemIndex()) SetItemIndex(found);
}

void TPbComboBox::ClearItemsValues() {
    ClearItems();
    FValues.clear();
    ValuesChanged();
}

void TPbComboBox::AddItemValue(const QString& item, const QString& value) {
    Add(item);
    FValues.append(value);
    ValuesChanged();
}

void TPbComboBox::InsertItemValue(int index, const QString& item, const QString& value) {
    Insert(index, item);
    FValues.insert(std::clamp<qsizetype>(index, 0, FValues.size()), value);
    ValuesChanged();
}

void TPbComboBox::DeleteItemValue(int index) {
    Delete(index);
    if (index >= 0 && index < FValues.size()) FValues.removeAt(index);
    ValuesChanged();
}

}  // namespace qv8
