#include "ComboSide.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTest>

#include "qv8/widgets/panels/PbCmboBx.h"
#include "widgets/panels/PbComboBoxSignalLog.h"

namespace qv8 {
namespace {

using TStyle = TPbCustomComboBox::TComboBoxStyle;

TStyle StyleOf(bool editable) { return editable ? TStyle::csDropDown : TStyle::csDropDownList; }

QStandardItem* NewItem(const TItem& item) {
    auto* standardItem = new QStandardItem(item.Text);
    standardItem->setData(item.Data, Qt::UserRole);
    standardItem->setEnabled(item.Enabled);
    return standardItem;
}

QAbstractItemModel* NewSourceModel(TListKind kind, const TItems& items, QObject* parent) {
    if (HoldsStrings(kind)) {
        QStringList texts;
        for (const TItem& item : items) texts.append(item.Text);
        return new QStringListModel(texts, parent);
    }
    auto* model = new QStandardItemModel(parent);
    for (const TItem& item : items) model->appendRow(NewItem(item));
    return model;
}

QAbstractItemModel* NewSortingProxy(QAbstractItemModel* source, QObject* parent) {
    auto* proxy = new QSortFilterProxyModel(parent);
    proxy->setDynamicSortFilter(true);
    proxy->setSourceModel(source);
    proxy->sort(0);
    return proxy;
}

QString DataText(const QVariant& data) { return data.isValid() ? data.toString() : QStringLiteral("none"); }

// The rows the open list shows whole, and whether each of them has the
// room its delegate asks for beside the list's frame.
std::string DescribeListShown(const QComboBox& box) {
    const QAbstractItemView& view = *box.view();
    const QRect shown = view.viewport()->rect();
    int rows = 0;
    bool whole = true;
    for (int row = 0; row < box.count(); ++row) {
        const QModelIndex index = box.model()->index(row, box.modelColumn(), box.rootModelIndex());
        const QRect rect = view.visualRect(index);
        if (rect.top() < shown.top() || rect.bottom() > shown.bottom()) continue;
        ++rows;
        const QAbstractItemDelegate* delegate = view.itemDelegateForIndex(index);
        if (delegate == nullptr) return kListShownWithoutDelegate;
        // An item without text has none to cut, and Qt's measure of it is
        // no measure of its text.
        if (box.itemText(row).isEmpty()) continue;
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.widget = &view;
        whole = whole && delegate->sizeHint(option, index).width() <= shown.width();
    }
    return ListShown(rows, whole);
}

}  // namespace

std::string ListShown(int rows, bool whole) {
    return "(the list shown: " + std::to_string(rows) + " rows, " + (whole ? "every item whole" : "items cut") + ")";
}

const char* ModelClassName(TListKind kind) {
    switch (kind) {
        case TListKind::BoxOwn: return "the box's own QStandardItemModel";
        case TListKind::Strings: return "QStringListModel";
        case TListKind::Standard: return "QStandardItemModel";
        case TListKind::SortedStrings: return "QSortFilterProxyModel sorting a QStringListModel";
        case TListKind::SortedStandard: return "QSortFilterProxyModel sorting a QStandardItemModel";
    }
    return "";
}

bool IsSorted(TListKind kind) { return kind == TListKind::SortedStrings || kind == TListKind::SortedStandard; }

bool HoldsStrings(TListKind kind) { return kind == TListKind::Strings || kind == TListKind::SortedStrings; }

std::string Quoted(const QString& text) { return '"' + text.toStdString() + '"'; }

std::string DescribeItem(const TItem& item) {
    return '{' + Quoted(item.Text) + ", " + std::to_string(item.Data) + (item.Enabled ? "" : ", disabled") + '}';
}

std::string DescribeItems(const TItems& items) {
    std::string described = "{";
    for (const TItem& item : items) described += (described.size() > 1 ? ", " : "") + DescribeItem(item);
    return described + '}';
}

std::string TComboState::Describe() const {
    std::string described = "index " + std::to_string(Index) + ' ' + Quoted(Text) + " (data " +
                            Data.toStdString() + ")";
    described += Editable ? ", edit text " + Quoted(EditText) : ", list only";
    described += ", items [" + Items.join(QStringLiteral(", ")).toStdString() + "]; signals:";
    if (Heard.empty()) described += " none";
    for (std::size_t i = 0; i < Heard.size(); ++i) described += (i == 0 ? " " : ", ") + Heard[i];
    return described;
}

TComboSide::TComboSide(bool panel, bool editable) {
    if (panel) {
        FPanel = new TPbComboBox(nullptr, StyleOf(editable));
        FBox.reset(FPanel);
    } else {
        FBox = std::make_unique<QComboBox>();
        FBox->setEditable(editable);
        // The rows the panel box's list shows, DropDownCount, by default.
        FBox->setMaxVisibleItems(FPanel == nullptr ? 8 : FBox->maxVisibleItems());
    }
    // Narrower than the longest item, so that the list opens as wide as
    // its items.
    FBox->resize(100, FBox->height());
    LogComboBoxSignals(*FBox, FHeard);
}

TComboSide::~TComboSide() {
    qDeleteAll(FTakenRow);
    FBox.reset();
}

TComboState TComboSide::State() const {
    TComboState state;
    state.Index = FBox->currentIndex();
    state.Text = FBox->currentText();
    state.Data = DataText(FBox->itemData(state.Index));
    state.Editable = FBox->isEditable();
    if (const QLineEdit* edit = FBox->lineEdit()) state.EditText = edit->text();
    for (int i = 0; i < FBox->count(); ++i)
        state.Items.append('"' + FBox->itemText(i) + "\"/" + DataText(FBox->itemData(i)));
    return state;
}

QAbstractItemModel* TComboSide::ListModel() const {
    return FListKind == TListKind::BoxOwn ? FBox->model() : FSource;
}

void TComboSide::InsertRows(int row, const TItems& items) {
    QAbstractItemModel* model = ListModel();
    if (auto* strings = qobject_cast<QStringListModel*>(model)) {
        strings->insertRows(row, static_cast<int>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i)
            strings->setData(strings->index(row + static_cast<int>(i)), items[i].Text);
        return;
    }
    auto* standard = qobject_cast<QStandardItemModel*>(model);
    for (std::size_t i = 0; i < items.size(); ++i) standard->insertRow(row + static_cast<int>(i), NewItem(items[i]));
}

void TComboSide::RemoveRows(int row, int count) { ListModel()->removeRows(row, count); }

void TComboSide::MoveRow(int from, int to) { ListModel()->moveRows(QModelIndex(), from, 1, QModelIndex(), to); }

void TComboSide::TakeRow(int row) { FTakenRow = qobject_cast<QStandardItemModel*>(ListModel())->takeRow(row); }

void TComboSide::PutTakenRowBack(int row) {
    if (FTakenRow.isEmpty()) return;
    qobject_cast<QStandardItemModel*>(ListModel())->insertRow(row, FTakenRow);
    FTakenRow.clear();
}

void TComboSide::Reset(const QStringList& texts) {
    QAbstractItemModel* model = ListModel();
    if (auto* strings = qobject_cast<QStringListModel*>(model))
        strings->setStringList(texts);
    else
        qobject_cast<QStandardItemModel*>(model)->clear();
}

void TComboSide::GiveModel(TListKind kind, const TItems& items) {
    FSource = NewSourceModel(kind, items, &FProgram);
    FShown = IsSorted(kind) ? NewSortingProxy(FSource, &FProgram) : FSource;
    FListKind = kind;
    FBox->setModel(FShown);
}

void TComboSide::GiveModelAgain() { FBox->setModel(FBox->model()); }

void TComboSide::FreeModel() {
    delete FShown;
    FShown = nullptr;
    FSource = nullptr;
    FListKind = TListKind::BoxOwn;
}

void TComboSide::AskForModel() { static_cast<void>(FBox->model()->rowCount()); }

void TComboSide::SetEditable(bool editable) {
    if (FPanel != nullptr)
        FPanel->SetStyle(StyleOf(editable));
    else
        FBox->setEditable(editable);
}

// The list opens at once, or once the event loop runs; a list of no items
// never opens.
void TComboSide::OpenAndCloseList() {
    FBox->showPopup();
    QCoreApplication::processEvents();
    const bool shown =
        FBox->count() > 0 ? QTest::qWaitFor([this] { return FBox->view()->isVisible(); }, 5000)
                          : FBox->view()->isVisible();
    // A QComboBox's list is the panel box's rules' to tell, and the menu
    // delegate of some styles measures nothing outside its own painting.
    if (!shown)
        FHeard.push_back("(no list shown)");
    else
        FHeard.push_back(FPanel != nullptr ? DescribeListShown(*FBox) : "(the list shown)");
    FBox->hidePopup();
}

void TComboSide::GiveDelegateAndFreeIt(bool throughView) {
    auto* delegate = new QStyledItemDelegate();
    if (throughView)
        FBox->view()->setItemDelegate(delegate);
    else
        FBox->setItemDelegate(delegate);
    delete delegate;
}

void TComboSide::ReopenListOnDropDown() {
    if (FPanel != nullptr) FPanel->SetOnDropDown([this](QObject*) { FBox->showPopup(); });
}

}  // namespace qv8
