#include "ComboSide.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <array>

#include "PanelBoxRules.h"
#include "support/TextRecording.h"
#include "widgets/panels/PbComboBoxSignalLog.h"

namespace qv8 {
namespace {

// Few rows, so that most lists a sequence opens scroll.
constexpr int kRowsShown = 3;
// As long as a loaded machine may need for a list to open or close.
constexpr int kWaitMs = 5000;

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
    // A column even without rows, as a program's list has: rows put into a
    // model of none would hold no items.
    auto* model = new QStandardItemModel(0, 1, parent);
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

// Whether the row draws its item's text whole, inside the list's width:
// not elided, not cut at the list's right edge.
bool DrawsWhole(const test::TTextRecording& drawing, const QRect& row, const QString& text, int width) {
    for (const test::TDrawnText& shown : drawing.Texts()) {
        if (shown.Baseline < row.top() || shown.Baseline > row.bottom() + 1) continue;
        if (shown.Text == text && shown.Right <= width + 0.5) return true;
    }
    return false;
}

// Whether the row's text is drawn in another colour than an enabled item's,
// selected or not.
bool DrawsGreyed(const test::TTextRecording& drawing, const QRect& row, const QPalette& palette) {
    const std::array<QColor, 4> enabled{palette.color(QPalette::Active, QPalette::Text),
                                        palette.color(QPalette::Active, QPalette::HighlightedText),
                                        palette.color(QPalette::Inactive, QPalette::Text),
                                        palette.color(QPalette::Inactive, QPalette::HighlightedText)};
    for (const test::TDrawnText& shown : drawing.Texts()) {
        if (shown.Baseline < row.top() || shown.Baseline > row.bottom() + 1 || shown.Text.isEmpty()) continue;
        if (std::find(enabled.begin(), enabled.end(), shown.Color) != enabled.end()) return false;
    }
    return true;
}

bool DrawsLine(const test::TTextRecording& drawing, const QRect& row) {
    return std::any_of(drawing.Lines().begin(), drawing.Lines().end(),
                       [&row](double y) { return y >= row.top() && y <= row.bottom() + 1; });
}

bool IsSeparator(const QModelIndex& index) {
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

// The rows the open list shows whole, whether each of them draws its
// item's text whole, and a row it draws otherwise than a QComboBox's list;
// only the rows where the delegate a view of the program's came with draws
// them, as it draws them in a QComboBox.
std::string DescribeListShown(const QComboBox& box, bool byViewsOwnDelegate) {
    const QAbstractItemView& view = *box.view();
    const QRect shown = view.viewport()->rect();
    const test::TTextRecording drawing(*view.viewport());
    int rows = 0;
    bool whole = true;
    std::string drawnOtherwise;
    for (int row = 0; row < box.count(); ++row) {
        const QModelIndex index = box.model()->index(row, box.modelColumn(), box.rootModelIndex());
        const QRect rect = view.visualRect(index);
        if (rect.top() < shown.top() || rect.bottom() > shown.bottom()) continue;
        if (view.itemDelegateForIndex(index) == nullptr) return kListShownWithoutDelegate;
        if (!index.isValid()) continue;
        ++rows;
        if (byViewsOwnDelegate) continue;
        if (IsSeparator(index) && !DrawsLine(drawing, rect))
            drawnOtherwise = "separator row " + std::to_string(row) + " drawn without a line";
        // An item without text has none to cut, and a separator shows its
        // line in place of its text: insertSeparator on a sorting model
        // marks whichever row the sort put at the index, text and all.
        if (box.itemText(row).isEmpty() || IsSeparator(index)) continue;
        whole = whole && DrawsWhole(drawing, rect, box.itemText(row), shown.width());
        const bool enabled = (box.model()->flags(index) & Qt::ItemIsEnabled) != 0;
        if (!enabled && !DrawsGreyed(drawing, rect, view.palette()))
            drawnOtherwise = "disabled row " + std::to_string(row) + " drawn as an enabled one";
    }
    // A list as high as its DropDownCount highest rows shows that many whole
    // wherever it is scrolled, and more where thin separators are among them.
    rows = std::min(rows, box.maxVisibleItems());
    return byViewsOwnDelegate ? ListShownByViewsOwnDelegate(rows) : ListShown(rows, whole, drawnOtherwise);
}

// How the log tells an item the user cannot pick.
QString ItemMark(const QComboBox& box, int row) {
    const QModelIndex index = box.model()->index(row, box.modelColumn(), box.rootModelIndex());
    if (IsSeparator(index)) return QStringLiteral(" separator");
    return (box.model()->flags(index) & Qt::ItemIsEnabled) != 0 ? QString() : QStringLiteral(" disabled");
}

QModelIndex IndexOfRow(const QComboBox& box, int row) {
    return box.model()->index(row, box.modelColumn(), box.rootModelIndex());
}

bool IsPickable(const QComboBox& box, int row) {
    return (box.model()->flags(IndexOfRow(box, row)) & Qt::ItemIsEnabled) != 0;
}

}  // namespace

bool IsEditableStyle(TBoxStyle style) { return style == TBoxStyle::csDropDown || style == TBoxStyle::csSimple; }

const char* StyleName(TBoxStyle style) {
    switch (style) {
        case TBoxStyle::csDropDown: return "csDropDown";
        case TBoxStyle::csSimple: return "csSimple";
        case TBoxStyle::csDropDownList: return "csDropDownList";
        case TBoxStyle::csOwnerDrawFixed: return "csOwnerDrawFixed";
        case TBoxStyle::csOwnerDrawVariable: return "csOwnerDrawVariable";
    }
    return "";
}

int IndexOfText(const QComboBox& box, const QString& text) {
    for (int i = 0; i < box.count(); ++i)
        if (box.itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int FirstPickableBeginning(const QComboBox& box, const QString& text) {
    if (text.isEmpty()) return -1;
    for (int i = 0; i < box.count(); ++i)
        if (box.itemText(i).startsWith(text, Qt::CaseInsensitive) && IsPickable(box, i)) return i;
    return -1;
}

int FirstPickableNamed(const QComboBox& box, const QString& text) {
    for (int i = 0; i < box.count(); ++i)
        if (box.itemText(i).compare(text, Qt::CaseInsensitive) == 0 && IsPickable(box, i)) return i;
    return -1;
}

int RowsWithItems(const QComboBox& box) {
    int rows = 0;
    for (int row = 0; row < box.count(); ++row)
        if (box.model()->index(row, box.modelColumn(), box.rootModelIndex()).isValid()) ++rows;
    return rows;
}

std::string ListShownByViewsOwnDelegate(int rows) {
    return "(the list shown: " + std::to_string(rows) + " rows, drawn by its view's own delegate)";
}

std::string ListShown(int rows, bool whole, const std::string& drawnOtherwise) {
    return "(the list shown: " + std::to_string(rows) + " rows, " + (whole ? "every item whole" : "items cut") +
           (drawnOtherwise.empty() ? "" : ", " + drawnOtherwise) + ")";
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

TComboSide::TComboSide(bool panel, TBoxStyle style) : FWindow(std::make_unique<QWidget>()), FStyle(style) {
    if (panel) {
        FPanel = new TPbComboBox(FWindow.get(), style);
        FBox.reset(FPanel);
        FPanel->SetDropDownCount(kRowsShown);
        HookChangeEvents();
    } else {
        FBox = std::make_unique<QComboBox>(FWindow.get());
        FBox->setEditable(IsEditableStyle(style));
        FBox->setMaxVisibleItems(kRowsShown);
        TPanelBoxRules::Start(*FBox);
    }
    // Narrower than the longest item, so that the list opens as wide as
    // its items.
    FBox->resize(100, FBox->height());
    FWindow->resize(140, FBox->height() + 20);
    // The offscreen platform activates a window as it shows, and the window
    // gives its box the focus, which the box would lose in the middle of the
    // other side's next call: a box has the focus from a user's first action
    // to the end of that step only.
    FWindow->show();
    Settle();
    FBox->clearFocus();
    LogComboBoxSignals(*FBox, FHeard);
}

void TComboSide::HookChangeEvents() {
    FPanel->SetOnChange([this](QObject*) { FHeard.push_back(kOnChangeHeard); });
    FPanel->SetOnClick([this](QObject*) { FHeard.push_back(kOnClickHeard); });
}

TComboSide::~TComboSide() {
    qDeleteAll(FTakenRow);
    FBox.reset();
    FWindow.reset();
}

TComboState TComboSide::State() const {
    TComboState state;
    state.Index = FBox->currentIndex();
    state.Text = FBox->currentText();
    state.Data = DataText(FBox->itemData(state.Index));
    state.Editable = FBox->isEditable();
    if (const QLineEdit* edit = FBox->lineEdit()) state.EditText = edit->text();
    for (int i = 0; i < FBox->count(); ++i)
        state.Items.append('"' + FBox->itemText(i) + "\"/" + DataText(FBox->itemData(i)) + ItemMark(*FBox, i));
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

// A standard model's clear takes its column too: it gets one back, for the
// rows that come after.
void TComboSide::Reset(const QStringList& texts) {
    QAbstractItemModel* model = ListModel();
    if (auto* strings = qobject_cast<QStringListModel*>(model)) return strings->setStringList(texts);
    auto* standard = qobject_cast<QStandardItemModel*>(model);
    standard->clear();
    standard->setColumnCount(1);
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
    if (FPanel == nullptr) return FBox->setEditable(editable);
    const TBoxStyle listOnly = IsEditableStyle(FStyle) ? TBoxStyle::csDropDownList : FStyle;
    FPanel->SetStyle(editable ? TBoxStyle::csDropDown : listOnly);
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
    const bool byViewsOwnDelegate =
        !FViewsOwnDelegate.isNull() && FBox->view()->itemDelegate() == FViewsOwnDelegate.data();
    if (!shown)
        FHeard.push_back("(no list shown)");
    else if (FPanel != nullptr)
        FHeard.push_back(DescribeListShown(*FBox, byViewsOwnDelegate));
    else
        FHeard.push_back(byViewsOwnDelegate ? kListShownByViewsOwnDelegate : "(the list shown)");
    FBox->hidePopup();
}

void TComboSide::GiveView() {
    auto* view = new QListView;
    FViewsOwnDelegate = view->itemDelegate();
    FBox->setView(view);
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

void TComboSide::SetItemIndex(int index) {
    if (FPanel != nullptr) return FPanel->SetItemIndex(index);
    FBox->setCurrentIndex(index);
}

void TComboSide::SetText(const QString& text) {
    if (FPanel != nullptr) return FPanel->SetText(text);
    if (FBox->isEditable()) return FBox->setEditText(text);
    FBox->setCurrentIndex(IndexOfText(*FBox, text));
}

void TComboSide::ForceText(const QString& text) {
    if (FPanel != nullptr) return FPanel->ForceText(text);
    if (FBox->currentText() == text) return;
    SetText(text);
}

void TComboSide::Add(const QString& text) {
    if (FPanel != nullptr) return static_cast<void>(FPanel->Add(text));
    FBox->addItem(text);
}

void TComboSide::Insert(int index, const QString& text) {
    if (FPanel != nullptr) return FPanel->Insert(index, text);
    FBox->insertItem(index, text);
}

void TComboSide::Delete(int index) {
    if (FPanel != nullptr) return FPanel->Delete(index);
    FBox->removeItem(index);
}

void TComboSide::ClearItems() {
    if (FPanel != nullptr) return FPanel->ClearItems();
    FBox->clear();
}

QString TComboSide::ValueOf(int index) const {
    if (index < 0) return QString();
    if (index < FValues.size() && !FValues.at(index).isEmpty()) return FValues.at(index);
    return index < FBox->count() ? FBox->itemText(index) : QString();
}

int TComboSide::FirstItemWithValue(const QString& value) const {
    for (int i = 0; i < FBox->count(); ++i)
        if (ValueOf(i) == value) return i;
    return -1;
}

// The first item with the value, or none; a selection that stays leaves
// the edit text.
void TComboSide::SetValue(const QString& value) {
    if (FPanel != nullptr) return FPanel->SetValue(value);
    const int found = FirstItemWithValue(value);
    if (found != FBox->currentIndex()) FBox->setCurrentIndex(found);
}

// New values move the selection to the first item with the box's value
// under them; a value no item has leaves the box as it is.
void TComboSide::SetValues(const QStringList& values) {
    FValues = values;
    if (FPanel != nullptr) return FPanel->SetValues(values);
    const int found = FirstItemWithValue(ValueByRule());
    if (found >= 0 && found != FBox->currentIndex()) FBox->setCurrentIndex(found);
}

// The value of the selected item, or of the first item an editable box's
// other text names; else the text.
QString TComboSide::ValueByRule() const {
    const QString text = FBox->currentText();
    const int selected = FBox->currentIndex();
    const bool showsSelected = !FBox->isEditable() || (selected >= 0 && FBox->itemText(selected) == text);
    const int index = showsSelected ? selected : text.isEmpty() ? -1 : IndexOfText(*FBox, text);
    return index >= 0 && index < FValues.size() && !FValues.at(index).isEmpty() ? FValues.at(index) : text;
}

void TComboSide::ReadValue() {
    const QString value = FPanel != nullptr ? FPanel->Value() : ValueByRule();
    FHeard.push_back("(Value() " + Quoted(value) + ")");
}

// The other side's window was active last. The offscreen platform
// activates no window it is asked to: the application is told at once.
void TComboSide::Focus() {
    if (QApplication::activeWindow() != FWindow.get()) QApplication::setActiveWindow(FWindow.get());
    if (!FBox->hasFocus()) {
        FBox->setFocus(Qt::OtherFocusReason);
        static_cast<void>(QTest::qWaitFor([this] { return FBox->hasFocus(); }, kWaitMs));
    }
}

void TComboSide::PressKey(int key) {
    Focus();
    QTest::keyClick(FBox.get(), static_cast<Qt::Key>(key));
}

// Whole notches, each with the list closed.
void TComboSide::TurnWheel(int notches) {
    Focus();
    const QPointF at = QRectF(FBox->rect()).center();
    QWheelEvent wheel(at, FBox->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(FBox.get(), &wheel);
}

// The pointer moves across the list onto the row before it clicks: a list
// takes a release that comes soon after it opened, with the pointer where
// it was, for the end of the click that opened it.
void TComboSide::ClickRow(int row) {
    Focus();
    FBox->showPopup();
    QAbstractItemView& view = *FBox->view();
    // Laid out once it shows.
    if (!QTest::qWaitFor([&view] { return view.isVisible() && view.viewport()->height() > 0; }, kWaitMs)) {
        FHeard.push_back("(no list shown)");
        return FBox->hidePopup();
    }
    // The pointer over a row cut at the list's edge makes it current, which
    // scrolls it whole into view: the row is found once the pointer has
    // crossed the list.
    QTest::mouseMove(view.viewport(), QPoint(1, 1));
    QTest::mouseMove(view.viewport(), view.viewport()->rect().bottomRight() - QPoint(1, 1));
    const QModelIndex index = IndexOfRow(*FBox, row);
    view.scrollTo(index);
    // A row wider than a list as narrow as the box reaches past its edge.
    const QPoint centre = view.visualRect(index).intersected(view.viewport()->rect()).center();
    QTest::mouseMove(view.viewport(), centre);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    if (!QTest::qWaitFor([&view] { return !view.isVisible(); }, kWaitMs)) {
        FHeard.push_back("(the list stays open after the click)");
        FBox->hidePopup();
    }
}

void TComboSide::TypeOverEditText(const QString& text) {
    Focus();
    if (QLineEdit* edit = FBox->lineEdit()) edit->selectAll();
    QTest::keyClicks(FBox.get(), text);
}

// A space is a letter of the panel box's search, where a QComboBox opens
// its list on it: the plain box is given the other letters only.
void TComboSide::TypeLetters(const QString& letters) {
    Focus();
    if (FPanel != nullptr) FPanel->ClearSearchString();
    QTest::keyClicks(FBox.get(), FPanel != nullptr ? letters : QString(letters).remove(QLatin1Char(' ')));
}

void TComboSide::LeaveBox() { FBox->clearFocus(); }

// What a call left for later (the panel box's change events and its work
// after a removal, the list's closing) runs before the next call, as it
// would once the program returns to its event loop.
void TComboSide::Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace qv8
