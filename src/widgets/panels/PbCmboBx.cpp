#include "qv8/widgets/panels/PbCmboBx.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/FocusRect.h"
#include "qv8/platform/FontFromQt.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/widgets/panels/PbFocusEnterExit.h"

namespace qv8 {
namespace {

constexpr int kWheelDelta = 120;
constexpr int kVirtualKeyF4 = VK_F1 + 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;
constexpr char16_t kEscape = 27;
// How far in from an owner-drawn item's left edge the box's own drawing
// puts its text.
constexpr int kOwnerDrawTextIndent = 2;

// Removes the last character, both halves of a surrogate pair.
void RemoveLastCharacter(QString& text) {
    if (text.isEmpty()) return;
    const bool pair = text.size() >= 2 && text.back().isLowSurrogate() && text.at(text.size() - 2).isHighSurrogate();
    text.chop(pair ? 2 : 1);
}

bool IsListNavigationKey(int virtualKey) {
    return virtualKey == VK_ESCAPE || (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN);
}

void* ItemObject(const QComboBox& box, int index) { return box.itemData(index).value<void*>(); }

// Widget styles keep what they drew under the key of the palette it was
// drawn in, and every box's palette has a key of its own, its colours being
// the box's: boxes whose palettes hold the same colours draw through one
// palette of those colours, so that a box is drawn once for all of them and
// not once for each box a window makes. A palette with a brush other than a
// plain colour is its box's own.
QPalette SharedPalette(const QPalette& palette) {
    QByteArray colours;
    constexpr int kColours = int{QPalette::NColorGroups} * int{QPalette::NColorRoles};
    colours.reserve(kColours * static_cast<int>(sizeof(QRgb)));
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush) return palette;
            const QRgb rgba = brush.color().rgba();
            colours.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);
        }
    }
    // Boxes of a few colour sets at a time; a program that makes ever new
    // colours starts the set over.
    constexpr qsizetype kPalettesKept = 64;
    static QHash<QByteArray, QPalette> shared;
    auto found = shared.constFind(colours);
    if (found == shared.cend()) {
        if (shared.size() >= kPalettesKept) shared.clear();
        found = shared.insert(colours, palette);
    }
    return *found;
}

// The mark QComboBox::insertSeparator gives a row.
bool IsSeparatorMark(const QVariant& description) { return description.toString() == QLatin1String("separator"); }

bool IsSeparator(const QModelIndex& index) { return IsSeparatorMark(index.data(Qt::AccessibleDescriptionRole)); }

bool IsSeparator(const QComboBox& box, int index) {
    return IsSeparatorMark(box.itemData(index, Qt::AccessibleDescriptionRole));
}

TRect ToTRect(const QRect& rect) { return Bounds(rect.x(), rect.y(), rect.width(), rect.height()); }

TOwnerDrawState ListItemState(const QStyleOptionViewItem& option) {
    TOwnerDrawState state;
    if (option.state.testFlag(QStyle::State_Selected)) state = state | TOwnerDrawStateItem::odSelected;
    if (option.state.testFlag(QStyle::State_HasFocus)) state = state | TOwnerDrawStateItem::odFocused;
    if (!option.state.testFlag(QStyle::State_Enabled)) state = state | TOwnerDrawStateItem::odDisabled;
    return state;
}

// Fires a key handler; true when it swallowed the key by setting it to 0.
bool SwallowedBy(const TKeyEvent& handler, QObject* sender, const QKeyEvent& event) {
    if (!handler) return false;
    const int key = VirtualKeyFromQtKey(event.key(), event.modifiers());
    return FireKeyEvent(handler, sender, event) == 0 && key != 0;
}

}  // namespace

// Draws and measures the list items of the owner-draw styles through the
// combo box's own item drawing. The list view calls it from its own paint
// and layout, outside the combo box's events: the handlers it fires are
// guarded here.
class TPbComboItemDelegate : public QStyledItemDelegate {
public:
    explicit TPbComboItemDelegate(TPbCustomComboBox& combo) : QStyledItemDelegate(&combo), FCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        RunGuardedPainting(&FCombo, [&] {
            FCombo.PaintOwnerDrawItem(*painter, index.row(), ToTRect(option.rect), ListItemState(option));
        });
    }

    // An item is as wide as the box's own drawing of it; one whose measuring
    // fails keeps the box's item height.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        int height = FCombo.ItemHeight();
        RunGuarded(&FCombo, [&] { height = FCombo.ListItemHeight(index.row()); });
        return {kOwnerDrawTextIndent + FCombo.ItemTextWidth(index.row()), height};
    }

private:
    TPbCustomComboBox& FCombo;
};

namespace {

// The room the automatic width of the list gives beside its widest item,
// for the list's frame and the items' text margins.
constexpr int kListFrameAndTextMargins = 8;

// The list of a box whose items Qt draws, drawn as Qt draws a QComboBox's
// list, the separators QComboBox::insertSeparator marks as a line across
// their row, but with text margins no wider than what the automatic width
// leaves them beside the list's frame. The Windows style's frame takes 2
// pixels a side, where Fusion's takes 1, and both styles give an item's text
// 3: there an item measures a pixel less a side, and its text elides only
// where it does not fit those margins.
class TPbComboListDelegate : public QStyledItemDelegate {
public:
    explicit TPbComboListDelegate(QComboBox& combo) : QStyledItemDelegate(&combo), FCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!IsSeparator(index)) return QStyledItemDelegate::paint(painter, option, index);
        QStyleOption line;
        line.rect = option.rect;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
            line.rect.setWidth(view->viewport()->width());
        FCombo.style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &line, painter, &FCombo);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (IsSeparator(index)) {
            const int height = FCombo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &FCombo);
            return {height, height};
        }
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() -= 2 * TextMarginCut(option);
        return size;
    }

protected:
    // The widget style elides a text that leaves less than its own margins;
    // it draws a text that fits the narrower ones from its leading margin.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const int cut = TextMarginCut(*option);
        if (cut == 0 || option->text.contains(QChar::LineSeparator)) return;
        const QStyle* style = option->widget->style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, option, option->widget);
        const double width = QFontMetricsF(option->font).horizontalAdvance(option->text);
        if (width + 2 * (TextMargin(*option) - cut) <= textRect.width()) option->textElideMode = Qt::ElideNone;
    }

private:
    // The widget style's margin beside an item's text.
    static int TextMargin(const QStyleOptionViewItem& option) {
        return option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    }

    // How much narrower than the widget style's each text margin is.
    static int TextMarginCut(const QStyleOptionViewItem& option) {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const auto* list = view != nullptr ? qobject_cast<const QFrame*>(view->parentWidget()) : nullptr;
        if (list == nullptr) return 0;
        const int frame = list->frameWidth() + view->frameWidth();
        const int margin = std::max(0, kListFrameAndTextMargins / 2 - frame);
        return std::max(0, TextMargin(option) - margin);
    }

    QComboBox& FCombo;
};

// Turns what is typed into the edit part to one case as it is typed.
class CharCaseValidator : public QValidator {
public:
    CharCaseValidator(bool upper, QObject* parent) : QValidator(parent), FUpper(upper) {}
    State validate(QString& input, int&) const override {
        input = FUpper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    bool FUpper;
};

// The input a list takes from the user.
bool IsListInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return true;
        default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- creation

TPbCustomComboBox::TPbCustomComboBox(QWidget* owner) : TPbCustomComboBox(owner, TComboBoxStyle::csDropDown) {}

TPbCustomComboBox::TPbCustomComboBox(QWidget* owner, TComboBoxStyle style) : TGuardedEvents(owner) {
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    FStyle = style;
    setEditable(IsEditable());
    FollowEditPart();
    WatchItemRemoval();
    FTimer.setInterval(kPbComboSearchResetInterval);
    connect(&FTimer, &QTimer::timeout, this, Guarded(this, [this] { SearchTimerExpired(); }));
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        FKnownIndex = index;
        // Rows put in or taken out before the selected item move it, and
        // choose nothing.
        // No selection asks nothing of the model, which may be gone: model()
        // would make the box a new one.
        const QModelIndex item = index < 0 ? QModelIndex() : model()->index(index, modelColumn(), rootModelIndex());
        if (item == FSelectedItem) return;
        FSelectedItem = item;
        if (!FCompleting) NoteChosenItem(index);
    });
    // Qt raises the pick in the middle of its handling of a key, or of the
    // list's input.
    connect(this, &QComboBox::activated, this, Guarded(this, [this](int index) {
        if (FTellingChoice) return;
        const auto activated = [this, index] { UserActivated(index); };
        if (FListInput)
            AfterQtHandling(this, activated);
        else
            AfterEvent(activated);
    }));
    ApplyPalette();
    new TFocusEnterExit(*this, FOnEnter, FOnExit);
    FitFieldHeight();
}

TPbCustomComboBox::~TPbCustomComboBox() {
    // Qt frees the box's own list after this part of the box is gone.
    StopWatchingItems();
    if (!FFrameController.isNull()) FFrameController->RemoveControl(this);
}

void TPbCustomComboBox::ConnectEdit() {
    QLineEdit* edit = EditPart();
    if (edit == nullptr) return;
    // The control's own auto-complete replaces Qt's.
    setCompleter(nullptr);
    edit->setReadOnly(FReadOnly);
    edit->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
    connect(edit, &QLineEdit::textChanged, this, Guarded(this, [this] { EditTextChanged(); }));
    // The box chooses the item the text names as the editing ends by its own
    // rule (ItemNamedAsEditingEnds): Qt's choice would name items by case,
    // pick one the user cannot pick, and choose in a read-only box.
    disconnect(edit, SIGNAL(editingFinished()), this, SLOT(_q_editingFinished()));
    connect(edit, &QLineEdit::editingFinished, this, Guarded(this, [this] { EditingFinished(); }));
    // The edit reports the user's edit in the middle of its own handling of
    // the key or the paste: OnChange, which may free the box and its edit,
    // waits until that handling is over.
    connect(edit, &QLineEdit::textEdited, this, Guarded(this, [this] { AfterEvent([this] { Change(); }); }));
    // A double click on the edit part is one on the control.
    edit->installEventFilter(this);
    ApplyEditOptions();
}

// The edit part the box has made its own. Qt's setLineEdit frees the old
// one while it still names it, and the box hears the focus leave it: an
// edit part that is being freed is no edit part any more.
QLineEdit* TPbCustomComboBox::EditPart() const { return qobject_cast<QLineEdit*>(FEditPart.data()); }

// Qt changes the edit part in its own calls too (setEditable, setLineEdit),
// which are not virtual and go around SetStyle, and asks the box for its
// style option right after each change: the box then takes the change as
// SetStyle would, and makes an edit part Qt put in its own.
void TPbCustomComboBox::FollowEditPart() {
    QLineEdit* edit = lineEdit();
    if (edit == FEditPart.data()) return;
    FEditPart = edit;
    const bool styleChanged = IsEditable() != (edit != nullptr);
    if (styleChanged) FStyle = edit != nullptr ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList;
    ConnectEdit();
    if (!styleChanged) return;
    UseItemDelegate();
    FitFieldHeight();
    update();
}

void TPbCustomComboBox::ApplyEditOptions() {
    setPlaceholderText(FTextHint);
    QLineEdit* edit = EditPart();
    if (edit == nullptr) return;
    edit->setPlaceholderText(FTextHint);
    delete edit->validator();
    if (FCharCase != TEditCharCase::ecNormal)
        edit->setValidator(new CharCaseValidator(FCharCase == TEditCharCase::ecUpperCase, edit));
    else
        edit->setValidator(nullptr);
}

// ---------------------------------------------------------------- platform properties

QString TPbCustomComboBox::InCharCase(const QString& text) const {
    switch (FCharCase) {
        case TEditCharCase::ecUpperCase: return text.toUpper();
        case TEditCharCase::ecLowerCase: return text.toLower();
        default: return text;
    }
}

void TPbCustomComboBox::SetCharCase(TEditCharCase value) {
    if (value == FCharCase) return;
    FCharCase = value;
    ApplyEditOptions();
    if (value == TEditCharCase::ecNormal) return;
    for (int i = 0; i < count(); ++i) setItemText(i, InCharCase(itemText(i)));
    if (IsEditable()) SetEditTextSilently(InCharCase(Text()));
    if (FSorted) SortItems();
}

void TPbCustomComboBox::SetTextHint(const QString& value) {
    FTextHint = value;
    ApplyEditOptions();
}

void TPbCustomComboBox::SetSorted(bool value) {
    if (value == FSorted) return;
    FSorted = value;
    if (value) SortItems();
}

int TPbCustomComboBox::SortedPosition(const QString& text) const {
    int position = 0;
    while (position < count() && QString::compare(itemText(position), text, Qt::CaseInsensitive) <= 0) ++position;
    return position;
}

// Puts the items in order, keeping each item's object, the selected item and
// the edit text.
void TPbCustomComboBox::SortItems() {
    std::vector<std::pair<QString, QVariant>> items;
    for (int i = 0; i < count(); ++i) items.emplace_back(itemText(i), itemData(i));
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    const int selected = currentIndex();
    const QVariant selectedData = selected >= 0 ? itemData(selected) : QVariant();
    const QString selectedText = selected >= 0 ? itemText(selected) : QString();
    const QString text = Text();
    const QScopedValueRollback<bool> keeping(FKeepingEditText, true);
    {
        const QSignalBlocker blocker(this);
        const QScopedValueRollback<bool> silent(FSettingIndex, true);
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            setItemText(i, items[static_cast<std::size_t>(i)].first);
            setItemData(i, items[static_cast<std::size_t>(i)].second);
        }
        int newIndex = -1;
        for (int i = 0; i < count() && selected >= 0; ++i) {
            if (itemText(i) == selectedText && itemData(i) == selectedData) newIndex = i;
        }
        setCurrentIndex(newIndex);
    }
    if (IsEditable()) SetEditTextSilently(text);
}

void TPbCustomComboBox::Loaded() {
    FLoading = false;
    ApplyStateColor();
    SetHotState(false, false);
}

bool TPbCustomComboBox::ReadObsoleteProperty(const QString& name, const QVariant& value) {
    return ReadObsoleteFrameProperty(*this, name, value);
}

void TPbCustomComboBox::SetStyle(TComboBoxStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    const QString text = Text();
    setEditable(IsEditable());
    FollowEditPart();
    if (IsEditable()) SetEditTextSilently(text);
    UseItemDelegate();
    FitFieldHeight();
    update();
}

int TPbCustomComboBox::FieldHeight() const {
    // The border adds 3 pixels above and below the field; a text field
    // keeps a pixel above and below its line.
    constexpr int kBorder = 6;
    constexpr int kTextMargin = 2;
    if (IsOwnerDraw()) return FItemHeight + kBorder;
    return TextMetricsOf(FontFromQt(font(), clWindowText)).Height + kTextMargin + kBorder;
}

void TPbCustomComboBox::FitFieldHeight() {
    if (FStyle == TComboBoxStyle::csSimple) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    setFixedHeight(FieldHeight());
}

// The list is built only when it is first needed (most boxes of a window
// are never opened), and Qt gives it a delegate of its own then, and again
// on a change of style. The box puts its own delegates in place of Qt's
// once the list is built: the owner-draw styles' delegate, which draws the
// items themselves, or else the box's list delegate. A delegate the program
// gave the list stays the list's, and is given back when the box leaves an
// owner-draw style; where the program freed it meanwhile, or had freed it
// before, the list is left with none, as a QComboBox's list is.
void TPbCustomComboBox::UseItemDelegate() {
    if (!ListBuilt()) return;
    QAbstractItemDelegate* current = itemDelegate();
    const bool ownerDrawing = current != nullptr && current == FOwnerDrawDelegate;
    if (IsOwnerDraw() && !ownerDrawing) {
        FProgramsDelegateBeforeOwnerDraw = IsProgramsDelegate(current);
        FDelegateBeforeOwnerDraw = FProgramsDelegateBeforeOwnerDraw ? current : nullptr;
        if (FOwnerDrawDelegate.isNull()) FOwnerDrawDelegate = new TPbComboItemDelegate(*this);
        setItemDelegate(FOwnerDrawDelegate);
    } else if (!IsOwnerDraw() && ownerDrawing) {
        // QComboBox::setItemDelegate refuses a null delegate; the list takes one.
        if (FProgramsDelegateBeforeOwnerDraw)
            view()->setItemDelegate(FDelegateBeforeOwnerDraw.data());
        else
            setItemDelegate(ListDelegate());
    } else if (!IsOwnerDraw() && IsQtsDelegate(current)) {
        setItemDelegate(ListDelegate());
    }
}

// A list without a delegate lost the program's: Qt gives every list one.
bool TPbCustomComboBox::IsProgramsDelegate(const QAbstractItemDelegate* delegate) const {
    return delegate == nullptr || (!IsQtsDelegate(delegate) && delegate != FListDelegate.data());
}

// The delegates QComboBox makes for its list, which it replaces itself as
// the widget style asks.
bool TPbCustomComboBox::IsQtsDelegate(const QAbstractItemDelegate* delegate) {
    return delegate != nullptr && (delegate->inherits("QComboBoxDelegate") || delegate->inherits("QComboMenuDelegate"));
}

// Qt builds the list as a child window of the box, and goes on with it
// after: its delegate is settled once that is done.
void TPbCustomComboBox::childEvent(QChildEvent* event) {
    QComboBox::childEvent(event);
    if (event->type() != QEvent::ChildAdded || !event->child()->isWidgetType() || FListBuildNoted) return;
    QMetaObject::invokeMethod(this, [this] {
        FListBuildNoted = ListBuilt();
        UseItemDelegate();
    }, Qt::QueuedConnection);
}

bool TPbCustomComboBox::ListBuilt() const { return findChild<QAbstractItemView*>() != nullptr; }

void TPbCustomComboBox::BuildList() { static_cast<void>(view()); }

QAbstractItemDelegate* TPbCustomComboBox::ListDelegate() {
    if (FListDelegate.isNull()) FListDelegate = new TPbComboListDelegate(*this);
    return FListDelegate;
}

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

// ---------------------------------------------------------------- behaviour properties

void TPbCustomComboBox::SetMaxLength(int value) {
    FMaxLength = value;
    if (QLineEdit* edit = EditPart()) edit->setMaxLength(value > 0 ? value : 32767);
}

void TPbCustomComboBox::SetReadOnly(bool value) {
    if (value == FReadOnly) return;
    FReadOnly = value;
    if (QLineEdit* edit = EditPart()) edit->setReadOnly(value);
    ApplyStateColor();
    update();
}

void TPbCustomComboBox::SetItemHeight(int value) {
    if (!IsOwnerDraw() || value == FItemHeight) return;
    FItemHeight = value;
    // The list measures its items again.
    view()->doItemsLayout();
    FitFieldHeight();
    update();
}

// ---------------------------------------------------------------- colours

// The field is the box's Color whatever the application's palette, so the
// text on it, the selection's and the text hint take the colours the box
// draws its items in, from the same fixed table of system colours: under a
// dark desktop theme the palette's own text colour would be light on the
// white of clWindow. Roles set here stay the box's as the application's
// palette changes.
void TPbCustomComboBox::ApplyPalette() {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(FColor));
    colours.setColor(QPalette::Button, ToQColor(FColor));
    // Brushes every box shares, where a colour set would make each box
    // brushes of its own.
    static const QBrush text(ToQColor(clWindowText));
    static const QBrush grayText(ToQColor(clGrayText));
    static const QBrush highlight(ToQColor(clHighlight));
    static const QBrush highlightText(ToQColor(clHighlightText));
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText}) {
        colours.setBrush(role, text);
        colours.setBrush(QPalette::Disabled, role, grayText);
    }
    colours.setBrush(QPalette::Highlight, highlight);
    colours.setBrush(QPalette::HighlightedText, highlightText);
    colours.setBrush(QPalette::PlaceholderText, grayText);
    setPalette(colours);
}

void TPbCustomComboBox::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    ApplyPalette();
    update();
    if (FUpdatingColor) return;
    // A focus colour that was the normal colour stays the normal colour.
    if (FFocusColor == FNormalColor) FFocusColor = value;
    FNormalColor = value;
}

void TPbCustomComboBox::SetParentColor(bool value) {
    FParentColor = value;
    if (!value || parentWidget() == nullptr) return;
    const QVariant parentColor = parentWidget()->property("Color");
    if (parentColor.isValid()) SetColor(parentColor.value<TColor>());
    FParentColor = true;
}

void TPbCustomComboBox::UpdateColor(TColor value) {
    FUpdatingColor = true;
    SetColor(value);
    FUpdatingColor = false;
}

void TPbCustomComboBox::ApplyStateColor() {
    if (FLoading) return;
    const TPbComboStateColors colors{FNormalColor, FFocusColor, FDisabledColor, FReadOnlyColor, FReadOnlyColorOnFocus};
    UpdateColor(ComboStateColor(colors, isEnabled(), FIsFocused, FReadOnly));
}

void TPbCustomComboBox::SetDisabledColor(TColor value) {
    FDisabledColor = value;
    if (!isEnabled()) ApplyStateColor();
}

void TPbCustomComboBox::SetFocusColor(TColor value) {
    FFocusColor = value;
    if (FIsFocused) ApplyStateColor();
}

void TPbCustomComboBox::SetReadOnlyColor(TColor value) {
    FReadOnlyColor = value;
    if (FReadOnly) ApplyStateColor();
}

bool TPbCustomComboBox::Supplied(TPbFrameControllerProperty setting) const {
    return !FFrameController.isNull() && HasNotification(FFrameControllerNotifications, setting);
}

// A disabled control's Color holds the disabled colour, not its own.
bool TPbCustomComboBox::IsColorStored() const { return !Supplied(fcpColor) && isEnabled(); }

bool TPbCustomComboBox::IsFocusColorStored() const {
    return !Supplied(fcpFocusColor) && ColorToRGB(FFocusColor) != ColorToRGB(FColor);
}

// ---------------------------------------------------------------- frame properties

void TPbCustomComboBox::SetFlatButtonColor(TColor value) {
    if (value == FFlatButtonColor) return;
    FFlatButtonColor = value;
    update();
}

void TPbCustomComboBox::SetFlatButtons(bool value) {
    if (value == FFlatButtons) return;
    FFlatButtons = value;
    update();
}

void TPbCustomComboBox::SetFrameColor(TColor value) {
    if (value == FFrameColor) return;
    FFrameColor = value;
    update();
}

void TPbCustomComboBox::SetFrameController(TPbFrameController* value) {
    if (value == FFrameController) return;
    if (!FFrameController.isNull()) FFrameController->RemoveControl(this);
    FFrameController = value;
    if (value != nullptr) value->AddControl(this);
}

void TPbCustomComboBox::SetFrameHotColor(TColor value) {
    if (value == FFrameHotColor) return;
    FFrameHotColor = value;
    update();
}

void TPbCustomComboBox::SetFrameHotStyle(TFrameStyle value) {
    if (value == FFrameHotStyle) return;
    FFrameHotStyle = value;
    update();
}

void TPbCustomComboBox::SetFrameHotTrack(bool value) {
    if (value == FFrameHotTrack) return;
    FFrameHotTrack = value;
    if (value) {
        SetFrameVisible(true);
        if (!FLoading) SetFrameSides(TSides::All());
    }
    update();
}

void TPbCustomComboBox::SetFrameSides(TSides value) {
    if (value == FFrameSides) return;
    FFrameSides = value;
    update();
}

void TPbCustomComboBox::SetFrameStyle(TFrameStyle value) {
    if (value == FFrameStyle) return;
    FFrameStyle = value;
    update();
}

void TPbCustomComboBox::SetFrameVisible(bool value) {
    if (value == FFrameVisible) return;
    FFrameVisible = value;
    // The style's sunken frame gives way to the custom one.
    setFrame(!value);
    update();
}

void TPbCustomComboBox::SetFramingPreference(TFramingPreference value) {
    if (value == FFramingPreference) return;
    FFramingPreference = value;
    if (value == TFramingPreference::fpCustomFraming) update();
}

bool TPbCustomComboBox::UseThemes() const {
    return FFramingPreference == TFramingPreference::fpXPThemes && ThemeServices().ThemesEnabled();
}

// ---------------------------------------------------------------- hot state and painting

void TPbCustomComboBox::SetHotState(bool isMouse, bool value) {
    (isMouse ? FOverControl : FInControl) = value;
    const bool vistaThemed = IsWindowsVersionOrLater(TWindowsVersion::wvWinVista) && ThemeServices().ThemesEnabled();
    if (((FFlatButtons && !vistaThemed) || FFrameHotTrack) && !FDroppedDown) {
        if (FFrameHotTrack)
            update();
        else
            InvalidateButtonStrip();
    }
    ApplyStateColor();
}

void TPbCustomComboBox::InvalidateButtonStrip() {
    const int strip = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2;
    update(QRect(width() - strip, 0, strip, height()));
}

TPbComboFrameState TPbCustomComboBox::FrameState() const {
    TPbComboFrameState state;
    state.Width = width();
    state.Height = height();
    state.ScrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    state.Themed = ThemeServices().ThemesEnabled();
    state.UseThemes = UseThemes();
    state.RightToLeft = layoutDirection() == Qt::RightToLeft;
    state.SimpleStyle = FStyle == TComboBoxStyle::csSimple;
    state.DropDownStyle = FStyle == TComboBoxStyle::csDropDown;
    state.Enabled = isEnabled();
    state.ReadOnly = FReadOnly;
    state.DroppedDown = FDroppedDown;
    state.InControl = FInControl;
    state.OverControl = FOverControl;
    state.Color = FColor;
    state.FlatButtons = FFlatButtons;
    state.FlatButtonColor = FFlatButtonColor;
    state.FrameVisible = FFrameVisible;
    state.FrameHotTrack = FFrameHotTrack;
    state.FrameStyle = FFrameStyle;
    state.FrameHotStyle = FFrameHotStyle;
    state.FrameColor = FFrameColor;
    state.FrameHotColor = FFrameHotColor;
    state.FrameSides = FFrameSides;
    return state;
}

void TPbCustomComboBox::paintEvent(QPaintEvent* event) {
    if (IsOwnerDraw())
        PaintOwnerDrawnControl();
    else
        QComboBox::paintEvent(event);
    QPainter painter(this);
    TCanvas canvas(painter);
    DrawComboFrame(canvas, FrameState());
}

// The widget style draws the box and its button; the selection field is
// drawn like an item.
void TPbCustomComboBox::PaintOwnerDrawnControl() {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    TOwnerDrawState state = TOwnerDrawStateItem::odComboBoxEdit;
    if (FIsFocused) state = state | TOwnerDrawStateItem::odSelected | TOwnerDrawStateItem::odFocused;
    if (!isEnabled()) state = state | TOwnerDrawStateItem::odDisabled;
    PaintOwnerDrawItem(painter, currentIndex(), ToTRect(field), state);
}

void TPbCustomComboBox::PaintOwnerDrawItem(QPainter& painter, int index, const TRect& rect,
                                           TOwnerDrawState state) {
    painter.save();
    // Restored however the drawing ends: an item handler may fail.
    const auto restore = qScopeGuard([&painter] { painter.restore(); });
    {
        TCanvas canvas(painter);
        const bool selected = state.Contains(TOwnerDrawStateItem::odSelected);
        canvas.Font() = FontFromQt(font(), selected ? clHighlightText : clWindowText);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(selected ? clHighlight : FColor);
        const QScopedValueRollback<TCanvas*> itemCanvas(FItemCanvas, &canvas);
        if (index >= 0) {
            DrawItem(index, rect, state);
            if (selected && FShowFocus) DrawFocusRect(canvas, rect);
        } else if (selected) {
            DrawFocusRect(canvas, rect);
        } else {
            canvas.FillRect(rect);
        }
    }
}

// Without OnDrawItem an item is drawn as the box's other styles draw it:
// its text, greyed where it is disabled, and a separator as a line.
void TPbCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    if (FOnDrawItem) return FOnDrawItem(this, index, rect, state);
    FItemCanvas->FillRect(rect);
    if (IsSeparator(*this, index)) {
        QStyleOption line;
        line.rect = QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
        return style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &line, &FItemCanvas->Painter(), this);
    }
    if (state.Contains(TOwnerDrawStateItem::odDisabled)) FItemCanvas->Font().SetColor(clGrayText);
    FItemCanvas->TextOut(rect.Left + kOwnerDrawTextIndent, rect.Top, itemText(index));
}

int TPbCustomComboBox::ListItemHeight(int index) {
    int height = FItemHeight;
    if (FStyle == TComboBoxStyle::csOwnerDrawVariable) MeasureItem(index, height);
    return height;
}

void TPbCustomComboBox::MeasureItem(int index, int& height) {
    if (FOnMeasureItem) FOnMeasureItem(this, index, height);
}

void TPbCustomComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    if (FFrameVisible && !UseThemes()) update();
}

void TPbCustomComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) ApplyStateColor();
    if (event->type() == QEvent::ParentChange && FParentColor) SetParentColor(true);
    if (event->type() == QEvent::FontChange) FitFieldHeight();
}

void TPbCustomComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Opening the list does not take the focus from the control.
    if (event->reason() == Qt::PopupFocusReason) return;
    FIsFocused = true;
    SetHotState(false, true);
}

void TPbCustomComboBox::focusOutEvent(QFocusEvent* event) {
    if (!SelectItemNamedOnLeaving(*event)) return;
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason) return;
    FIsFocused = false;
    SetHotState(false, false);
    ClearSearchString();
    if (FStyle == TComboBoxStyle::csDropDown && !Text().isEmpty() && IndexOf(Text()) == -1)
        AfterCrossing(this, TCrossing::FocusLeave, [this] { NotInList(); });
}

// As the editing ends (Enter, or the focus leaving the edit part with a text
// written or edited since the editing last ended), the first item the user
// may pick that the edit text names, regardless of case, is selected and
// told as a choice, as a QComboBox with its completer does. A user who only
// passed through a read-only box chose nothing.
int TPbCustomComboBox::ItemNamedAsEditingEnds() const {
    const QLineEdit* edit = EditPart();
    if (FReadOnly || edit == nullptr || edit->text().isEmpty() || itemText(currentIndex()) == edit->text()) return -1;
    return PickableItemNamed(edit->text());
}

// The box chooses before the key or the focus goes on to Qt, with its own
// events. Returns false where a handler of the choice freed the box.
bool TPbCustomComboBox::SelectItemNamedAsEditingEnds() {
    const int named = ItemNamedAsEditingEnds();
    if (named < 0) return true;
    const QPointer<TPbCustomComboBox> alive(this);
    const int before = currentIndex();
    const QString textBefore = currentText();
    setCurrentIndex(named);
    if (alive) TellChoice(named);
    if (!alive) return false;
    // The user's choice, with the box's own events, before the key or the
    // focus goes on to Qt.
    FIndexBeforeUserAction = before;
    FTextBeforeUserAction = textBefore;
    UserActivated(named);
    return !alive.isNull();
}

// Qt ends the editing also where the box cannot tell the text was written
// (the same text written again): the choice is made there, in the middle of
// Qt's handling, and told as Qt tells its own, the box's events after it.
void TPbCustomComboBox::EditingFinished() {
    FEditedSinceFinished = false;
    const int named = ItemNamedAsEditingEnds();
    if (named < 0) return;
    NoteBeforeUserAction();
    const QPointer<TPbCustomComboBox> alive(this);
    setCurrentIndex(named);
    if (alive) emit activated(named);
    if (alive) emit textActivated(itemText(named));
}

bool TPbCustomComboBox::SelectItemNamedOnLeaving(const QFocusEvent& event) {
    if (!FEditedSinceFinished) return true;
    // The edit part's own menu takes the focus without ending the editing.
    const QWidget* popup = QApplication::activePopupWidget();
    if (event.reason() == Qt::PopupFocusReason && popup != nullptr && popup->parentWidget() == EditPart()) return true;
    return SelectItemNamedAsEditingEnds();
}

// Qt reports entering and leaving across the edit child itself, so no mouse
// tracking of our own is needed.
void TPbCustomComboBox::enterEvent(QEnterEvent* event) {
    QComboBox::enterEvent(event);
    FireAfterCrossing(this, TCrossing::PointerEnter, FOnMouseEnter);
    SetHotState(true, true);
}

void TPbCustomComboBox::leaveEvent(QEvent* event) {
    QComboBox::leaveEvent(event);
    FireAfterCrossing(this, TCrossing::PointerLeave, FOnMouseLeave);
    SetHotState(true, false);
}

// ---------------------------------------------------------------- list

// Qt opens the list in the middle of its own handling of a click or key and
// goes on with the list after: the list opens, and OnDropDown (which may
// free the box) fires, once that handling is over.
void TPbCustomComboBox::showPopup() {
    AfterEvent([this] { DropDown(); });
}

// An item's text as the list draws it: the owner-draw styles on the item
// canvas, the others through the widget style in the list's font, in the
// whole pixels the text reaches.
int TPbCustomComboBox::ItemTextWidth(int index) const {
    if (IsOwnerDraw()) return TextExtentOf(FontFromQt(font(), clWindowText), itemText(index)).width();
    return static_cast<int>(std::ceil(QFontMetricsF(view()->font()).horizontalAdvance(itemText(index))));
}

int TPbCustomComboBox::WidestItemText() const {
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, ItemTextWidth(i));
    return widest;
}

// A second open while the list opens (from OnDropDown) changes nothing.
void TPbCustomComboBox::DropDown() {
    if (FOpeningList) return;
    FOpeningList = true;
    const QPointer<TPbCustomComboBox> alive(this);
    const auto opened = qScopeGuard([this, &alive] {
        if (alive) FOpeningList = false;
    });
    OpenList();
}

void TPbCustomComboBox::OpenList() {
    BuildList();
    UseItemDelegate();
    WatchPopupInput();
    NoteBeforeUserAction();
    if (!FireSurvived(this, FOnDropDown)) return;
    int listWidth = FDropDownWidth;
    if (listWidth <= 0) {
        int widest = WidestItemText();
        if (count() > maxVisibleItems()) widest += view()->verticalScrollBar()->sizeHint().width();
        listWidth = std::max(widest + kListFrameAndTextMargins, width());
    }
    FActualDropDownWidth = listWidth;
    FDroppedDown = true;
    FitListToStyle();
    {
        const QScopedValueRollback<bool> opening(FShowingList, true);
        QComboBox::showPopup();
    }
    // The widget style shows no list without items.
    if (!view()->isVisible()) {
        FDroppedDown = false;
        return;
    }
    FitListWindow(std::max(listWidth, width()));
}

// A widget style that makes a menu of a list-only box's list (Fusion) had Qt
// take the list's scroll bar and put scrolling arrows above and below it:
// where the box opens a list in its place, the list has its scroll bar and
// no arrows, and where the style has its menu, the arrows are back.
void TPbCustomComboBox::FitListToStyle() {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const bool menuForQt = style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this);
    option.editable = true;
    const bool menu = style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this);
    if (menuForQt && !menu) view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QWidget* window = ListWindow();
    if (window == nullptr) return;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != view()) child->setMaximumHeight(menu ? QWIDGETSIZE_MAX : 0);
}

// Widget styles that make a menu of all a list-only box's items (Fusion)
// choose it by the option the box gives them as its list opens: there the
// option says the box is editable, and they open a list DropDownCount rows
// high, as every other style does. A style that asks for the menu whatever
// the option says has it, as it has in a QComboBox.
void TPbCustomComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    // Qt asks for the option right after its own calls changed the edit part.
    const_cast<TPbCustomComboBox*>(this)->FollowEditPart();
    QComboBox::initStyleOption(option);
    // Looked up once for each palette the box is given, not at every paint.
    if (option->palette.cacheKey() != FPaletteShared) {
        FPaletteShared = option->palette.cacheKey();
        FSharedPalette = SharedPalette(option->palette);
    }
    const QPalette::ColorGroup group = option->palette.currentColorGroup();
    option->palette = FSharedPalette;
    option->palette.setCurrentColorGroup(group);
    if (FShowingList) option->editable = true;
}

// Qt opens the list as wide as the box: the list window takes the width
// wanted instead, placed as Qt places it, from the box's left edge but
// inside the screen, and the height that shows DropDownCount rows whole.
void TPbCustomComboBox::FitListWindow(int listWidth) {
    QWidget* list = ListWindow();
    if (list == nullptr) return;
    const QRect screen = list->screen()->availableGeometry();
    QRect geometry = list->geometry();
    // Qt moved a list of its own width in from the screen's right edge: one
    // of another width starts from the box's left edge again.
    const int boxLeft = mapToGlobal(QPoint(0, 0)).x();
    if (geometry.right() >= screen.right() && geometry.left() < boxLeft) geometry.moveLeft(boxLeft);
    geometry.setWidth(std::min(listWidth, screen.width()));
    if (geometry.right() > screen.right()) geometry.moveRight(screen.right());
    if (geometry.left() < screen.left()) geometry.moveLeft(screen.left());
    // A list opened above the box grows upwards, away from it.
    const bool aboveBox = geometry.bottom() < mapToGlobal(QPoint(0, 0)).y();
    const int bottom = geometry.bottom();
    geometry.setHeight(std::min(geometry.height() + ListHeightShort(), screen.height()));
    if (aboveBox) geometry.moveBottom(bottom);
    if (geometry.bottom() > screen.bottom()) geometry.moveBottom(screen.bottom());
    if (geometry.top() < screen.top()) geometry.moveTop(screen.top());
    list->setGeometry(geometry);
}

// Qt makes the list as high as its first DropDownCount rows: where a
// separator, thinner than an item, is among them, the list scrolled to a
// later item shows fewer items whole. The list is to be as high as its
// DropDownCount highest rows, which any DropDownCount rows in a run fill.
int TPbCustomComboBox::ListHeightShort() const {
    const int shown = std::min(count(), maxVisibleItems());
    std::vector<int> heights;
    heights.reserve(static_cast<std::size_t>(count()));
    for (int row = 0; row < count(); ++row)
        heights.push_back(view()->visualRect(model()->index(row, modelColumn(), rootModelIndex())).height());
    std::partial_sort(heights.begin(), heights.begin() + shown, heights.end(), std::greater<>());
    const int wanted = std::accumulate(heights.begin(), heights.begin() + shown, 0);
    return std::max(0, wanted - view()->viewport()->height());
}

void TPbCustomComboBox::hidePopup() {
    FClosingWithPick = FPickInput && view()->currentIndex().isValid();
    QComboBox::hidePopup();
    // The list's own window closes it from its input, outside this box's
    // events.
    RunGuarded(this, [this] { ListClosed(); });
}

// The list reports a pick by closing itself while it handles the input that
// picks, and only then selects the item: that input is noted here first, so
// the close can tell a pick from a cancel before the item's text arrives.
// Watched from the first time the list opens: the list view is built only
// when it is first needed, and most boxes of a window are never opened. A
// view, viewport or list window that has changed since is watched in place
// of the old one.
void TPbCustomComboBox::WatchPopupInput() {
    QAbstractItemView* list = view();
    QWidget* window = ListWindow();
    if (list == FWatchedView.data() && list->viewport() == FWatchedViewport.data() &&
        window == FWatchedListWindow.data())
        return;
    for (QObject* watched : {FWatchedView.data(), FWatchedViewport.data(), FWatchedListWindow.data()})
        if (watched != nullptr) watched->removeEventFilter(this);
    FWatchedView = list;
    FWatchedViewport = list->viewport();
    FWatchedListWindow = window;
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    if (window != nullptr) window->installEventFilter(this);
}

// The window Qt opens the list in, a child of the box: none where the
// program took the view out of it.
QWidget* TPbCustomComboBox::ListWindow() const {
    QWidget* window = view()->parentWidget();
    return window != nullptr && window->parentWidget() == this ? window : nullptr;
}

// Told by the objects alone, asking nothing of the view: Qt frees an old
// view as it takes another (setView), and the watch hears its last events.
bool TPbCustomComboBox::IsWatchedListPart(const QObject* watched) const {
    return watched != nullptr && (watched == FWatchedView.data() || watched == FWatchedViewport.data() ||
                                  watched == FWatchedListWindow.data());
}

bool TPbCustomComboBox::eventFilter(QObject* watched, QEvent* event) {
    return FilterGuarded(this, [&] {
        // A handler that freed the box freed its edit: the event ends here.
        if (watched == EditPart() && event->type() == QEvent::MouseButtonDblClick && !FReadOnly &&
            !FireSurvived(this, FOnDblClick))
            return true;
        if (!IsWatchedListPart(watched)) return QComboBox::eventFilter(watched, event);
        // Noted first: a pick queued below runs once the list's input is over.
        NotePopupInput(watched, *event);
        if (watched == FWatchedView.data() && event->type() == QEvent::KeyPress && FAutoCloseUp) {
            const int key = static_cast<const QKeyEvent&>(*event).key();
            const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                               key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
            // The list moves its highlight first; the pick follows.
            if (moves) QMetaObject::invokeMethod(this, [this] { CloseUpOnKeyPick(); }, Qt::QueuedConnection);
        }
        // The list can also be closed by the window system, past hidePopup.
        if (watched == FWatchedListWindow.data() && event->type() == QEvent::Hide) ListClosed();
        return QComboBox::eventFilter(watched, event);
    });
}

void TPbCustomComboBox::NotePopupInput(QObject* watched, const QEvent& event) {
    if (!IsListInput(event.type())) return;
    if (!FListInput) {
        FListInput = true;
        // The list handles the input before this runs.
        QMetaObject::invokeMethod(this, [this] { FListInput = false; }, Qt::QueuedConnection);
    }
    bool picking = false;
    if (event.type() == QEvent::MouseButtonRelease && watched == FWatchedViewport.data())
        picking = static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
    // The list takes Enter as soon as it is offered as a shortcut.
    if (event.type() == QEvent::ShortcutOverride || event.type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent&>(event).key();
        picking = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (!picking) return;
    FPickInput = true;
    // The list handles the input before this runs.
    QMetaObject::invokeMethod(this, [this] { FPickInput = false; }, Qt::QueuedConnection);
}

// The list closed. Closed from its own input (a pick, Escape, a click
// elsewhere), Qt goes on with the list and this box after: what the close
// and the pick fire waits until that handling is over.
void TPbCustomComboBox::ListClosed() {
    if (!FDroppedDown) return;
    FDroppedDown = false;
    const bool picked = std::exchange(FClosingWithPick, false);
    // The picked item's text is on its way to the edit part: no match.
    if (picked) FTyping = true;
    update();
    if (!FListInput) return FireListClosed(picked);
    AfterQtHandling(this, [this, picked] { FireListClosed(picked); });
}

void TPbCustomComboBox::FireListClosed(bool picked) {
    const QPointer<TPbCustomComboBox> alive(this);
    if (picked)
        SelEndOk();
    else
        SelEndCancel();
    if (alive) static_cast<void>(FireSurvived(this, FOnCloseUp));
}

void TPbCustomComboBox::NoteBeforeUserAction() {
    FIndexBeforeUserAction = currentIndex();
    FTextBeforeUserAction = currentText();
}

// Every pick is the user's click, one of the item already shown too, as Qt
// tells each with activated; a pick that gives the box another item or
// another text is a change.
void TPbCustomComboBox::UserActivated(int index) {
    // A pick of the item already shown sets no new text to clear this.
    FTyping = false;
    const bool changed = index != FIndexBeforeUserAction || currentText() != FTextBeforeUserAction;
    NoteBeforeUserAction();
    const QPointer<TPbCustomComboBox> alive(this);
    Click();
    if (alive && changed) Select();
}

void TPbCustomComboBox::mousePressEvent(QMouseEvent* event) {
    if (FReadOnly) return event->accept();
    if (event->button() == Qt::LeftButton && FStyle == TComboBoxStyle::csDropDown && FAutoComplete)
        FSearchString = Text();
    QComboBox::mousePressEvent(event);
}

void TPbCustomComboBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (FReadOnly) return event->accept();
    if (FOnDblClick) FOnDblClick(this);
    QComboBox::mouseDoubleClickEvent(event);
}

// AutoCloseUp: the item the keys highlighted in the open list is picked.
void TPbCustomComboBox::CloseUpOnKeyPick() {
    if (!FDroppedDown) return;
    const int row = view()->currentIndex().row();
    if (row < 0) return;
    FPickInput = true;
    hidePopup();
    FPickInput = false;
    setCurrentIndex(row);
    emit activated(row);
}

// ---------------------------------------------------------------- events

void TPbCustomComboBox::Change() { static_cast<void>(FireSurvived(this, FOnChange)); }

void TPbCustomComboBox::Click() { static_cast<void>(FireSurvived(this, FOnClick)); }

void TPbCustomComboBox::Select() {
    if (FOnSelect)
        FOnSelect(this);
    else
        Change();
}

void TPbCustomComboBox::Match() {
    if (FOnMatch) FOnMatch(this);
}

void TPbCustomComboBox::NotInList() { static_cast<void>(FireSurvived(this, FOnNotInList)); }

void TPbCustomComboBox::SelEndOk() { static_cast<void>(FireSurvived(this, FOnSelEndOk)); }

void TPbCustomComboBox::SelEndCancel() { static_cast<void>(FireSurvived(this, FOnSelEndCancel)); }

// Moves the focus on as a Tab typed after the current key would.
void TPbCustomComboBox::PostTab() {
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void TPbCustomComboBox::InvalidKeyPressed() {
    if (FBeepOnInvalidKey) Beep();
}

void TPbCustomComboBox::KeyPress(QChar& key) {
    if (FTabOnEnter && key == QChar(kEnter) && !FDroppedDown) {
        key = QChar();
        PostTab();
        return;
    }
    if (FStyle == TComboBoxStyle::csDropDown && key.unicode() >= 32 && FMaxLength > 0 &&
        Text().size() >= FMaxLength && EditPart() != nullptr && !EditPart()->hasSelectedText()) {
        InvalidKeyPressed();
        key = QChar();
    }
    if (!FireSurvived(this, FOnKeyPress, key)) {
        key = QChar();
        return;
    }
    if (key == QChar(kBackspace) || key == QChar(kEscape)) return;
    if (key == QChar('\t')) {
        if (FAutoDropDown && FDroppedDown) hidePopup();
        return;
    }
    if (FAutoDropDown && !FDroppedDown) showPopup();
}

// ---------------------------------------------------------------- wheel

// A handler may free the box: the turn ends with it.
void TPbCustomComboBox::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int delta = event->angleDelta().y();
    bool handled = false;
    if (!FireSurvived(this, FOnMouseWheel, ShiftStateFrom(event->modifiers(), event->buttons()), delta,
                      event->position().toPoint(), handled) ||
        handled)
        return;
    // Whole notches step, the rest waits for the next turn: added up wide
    // enough for any two deltas.
    const qint64 turned = qint64{FWheelAccumulator} + delta;
    FWheelAccumulator = static_cast<int>(turned % kWheelDelta);
    const qint64 notches = turned / kWheelDelta;
    // A turn of many notches ends where the selection, or the open list,
    // stops moving: the notches after it would move nothing.
    const QPointer<TPbCustomComboBox> alive(this);
    for (qint64 step = 0; step < std::abs(notches); ++step) {
        const int before = WheelPosition();
        if (notches < 0)
            DoMouseWheelDown();
        else
            DoMouseWheelUp();
        if (!alive || WheelPosition() == before) return;
    }
}

// What a notch of the wheel moves: the open list's scrolling, or the
// selection.
int TPbCustomComboBox::WheelPosition() const {
    return FDroppedDown ? view()->verticalScrollBar()->value() : ItemIndex();
}

void TPbCustomComboBox::DoMouseWheelDown() {
    if (FReadOnly) return;
    if (FDroppedDown) {
        QScrollBar* bar = view()->verticalScrollBar();
        bar->setValue(bar->value() + QApplication::wheelScrollLines());
        return;
    }
    const int index = PickableItemFrom(ItemIndex(), 1);
    if (index >= 0) WheelSelect(index);
}

// The next item from index on in direction (1 down, -1 up) that the user
// may pick: separators and disabled items are passed over; -1 for none.
int TPbCustomComboBox::PickableItemFrom(int index, int direction) const {
    for (int i = index + direction; i >= 0 && i < count(); i += direction)
        if (IsPickable(i)) return i;
    return -1;
}

// Asked only of an item in the list, whose model is there.
bool TPbCustomComboBox::IsPickable(int index) const {
    return model()->index(index, modelColumn(), rootModelIndex()).flags().testFlag(Qt::ItemIsEnabled);
}

// What the user types names only items the user may pick: separators and
// disabled items are passed over, as a QComboBox's search and completion
// pass over them. A program's own look-ups (IndexOf, FindClosest) find any
// item.
int TPbCustomComboBox::PickableItemBeginning(const QString& text) const {
    if (text.isEmpty()) return -1;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).startsWith(text, Qt::CaseInsensitive) && IsPickable(i)) return i;
    return -1;
}

int TPbCustomComboBox::PickableItemNamed(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0 && IsPickable(i)) return i;
    return -1;
}

// The wheel's choice is the user's, told as a pick in the list is.
void TPbCustomComboBox::WheelSelect(int index) {
    SetIndexSilently(index);
    NoteBeforeUserAction();
    const QPointer<TPbCustomComboBox> alive(this);
    TellChoice(index);
    if (alive) ClickAndChange();
}

// Qt's signals of a choice the box made itself on the user's input, which
// raised the box's own events already.
void TPbCustomComboBox::TellChoice(int index) {
    const QPointer<TPbCustomComboBox> alive(this);
    const QString text = itemText(index);
    FTellingChoice = true;
    emit activated(index);
    if (!alive) return;
    FTellingChoice = false;
    emit textActivated(text);
}

void TPbCustomComboBox::ClickAndChange() {
    const QPointer<TPbCustomComboBox> alive(this);
    Click();
    if (alive) Change();
}

void TPbCustomComboBox::DoMouseWheelUp() {
    if (FReadOnly) return;
    if (FDroppedDown) {
        QScrollBar* bar = view()->verticalScrollBar();
        bar->setValue(std::max(0, bar->value() - QApplication::wheelScrollLines()));
        return;
    }
    // From no selection the wheel goes up to the first item, a new selection
    // like any other.
    const int index = ItemIndex() < 0 ? PickableItemFrom(-1, 1) : PickableItemFrom(ItemIndex(), -1);
    if (index >= 0) WheelSelect(index);
}

// ---------------------------------------------------------------- keyboard: list styles

void TPbCustomComboBox::keyPressEvent(QKeyEvent* event) {
    if (SwallowedBy(FOnKeyDown, this, *event)) return event->accept();
    if (IsEditable())
        EditKeyPress(event);
    else
        ListKeyPress(event);
}

void TPbCustomComboBox::keyReleaseEvent(QKeyEvent* event) {
    if (!IsHeldKeyRelease(*event) && SwallowedBy(FOnKeyUp, this, *event)) return event->accept();
    QComboBox::keyReleaseEvent(event);
}

void TPbCustomComboBox::PassToPlatform(QKeyEvent* event) {
    NoteBeforeUserAction();
    const QScopedValueRollback<bool> editing(FEditing, IsEditable());
    QComboBox::keyPressEvent(event);
}

// A character the control does not handle itself: the key-press handling,
// then the widget style's.
void TPbCustomComboBox::PassCharacterToPlatform(QKeyEvent* event) {
    QChar key = event->text().at(0);
    const QChar typed = key;
    KeyPress(key);
    if (key.isNull()) return event->accept();
    if (key == typed) return PassToPlatform(event);
    QKeyEvent changed(QEvent::KeyPress, event->key(), event->modifiers(), QString(key));
    PassToPlatform(&changed);
}

void TPbCustomComboBox::ListKeyPress(QKeyEvent* event) {
    if (FReadOnly) return event->accept();
    const int virtualKey = VirtualKeyFromQtKey(event->key(), event->modifiers());
    if (IsListNavigationKey(virtualKey)) {
        ClearSearchString();
        return PassToPlatform(event);
    }
    const QString text = event->text();
    const bool character = !text.isEmpty() && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (!character) return PassToPlatform(event);
    const char16_t code = text.at(0).unicode();
    if (code == kBackspace) {
        event->accept();
        return ListBackspace();
    }
    if (code >= 32 && code <= 255) {
        event->accept();
        return SearchCharacter(QChar(code));
    }
    PassCharacterToPlatform(event);
}

void TPbCustomComboBox::ListBackspace() {
    QString search = FSearchString;
    if (search.isEmpty()) {
        InvalidKeyPressed();
        SearchAndSelect(QString(), QChar(kBackspace));
        return;
    }
    RemoveLastCharacter(search);
    if (!search.isEmpty()) {
        SearchAndSelect(search, QChar(kBackspace));
        return;
    }
    // The search emptied goes back to the first item the user may pick.
    const int before = ItemIndex();
    const int first = PickableItemFrom(-1, 1);
    if (first >= 0) SetItemIndex(first);
    const QPointer<TPbCustomComboBox> alive(this);
    if (ItemIndex() != before) TellChoice(ItemIndex());
    if (!alive) return;
    Click();
    if (!alive) return;
    if (ItemIndex() != before) Change();
    if (!alive) return;
    FSearchString.clear();
    QChar key(kBackspace);
    KeyPress(key);
}

void TPbCustomComboBox::SearchCharacter(QChar key) {
    FKeyCount = 1;
    if (!SearchAndSelect(FSearchString + key, key)) return;
    FTimer.stop();
    FTimer.setInterval(kPbComboSearchResetInterval);
    FTimer.start();
    FKeyCount = 0;
}

bool TPbCustomComboBox::SearchAndSelect(const QString& text, QChar key) {
    const int found = PickableItemBeginning(text);
    if (found == -1) {
        InvalidKeyPressed();
        return true;
    }
    const int before = ItemIndex();
    SetItemIndex(found);
    FSearchString = text;
    const QPointer<TPbCustomComboBox> alive(this);
    if (found != before) TellChoice(found);
    if (alive) Click();
    if (alive && found != before) Change();
    if (alive) KeyPress(key);
    return !alive.isNull();
}

void TPbCustomComboBox::SearchTimerExpired() {
    if (FKeyCount != 0) return;
    FTimer.stop();
    FSearchString.clear();
}

// ---------------------------------------------------------------- keyboard: editable styles

void TPbCustomComboBox::EditKeyPress(QKeyEvent* event) {
    if (!FAutoComplete) {
        const bool allowed = event->key() == Qt::Key_F4 || (event->modifiers() & Qt::AltModifier) ||
                             event->matches(QKeySequence::Copy);
        const char16_t code = event->text().isEmpty() ? 0 : event->text().at(0).unicode();
        if (FReadOnly && !allowed) {
            if (FTabOnEnter && code == kEnter && !FDroppedDown) PostTab();
            return event->accept();
        }
        // Enter has its key-press handling, TabOnEnter's included.
        if (code == kEnter && !SelectItemNamedAsEditingEnds()) return;
        if (code >= 32 || code == kBackspace || code == kEnter) return PassCharacterToPlatform(event);
        return PassToPlatform(event);
    }
    if (EditKeyDown(event)) return;
    EditCharacter(event);
}

// The keys that act before any character; true when the key is dealt with.
bool TPbCustomComboBox::EditKeyDown(QKeyEvent* event) {
    FSysKeyDown = (event->modifiers() & Qt::AltModifier) != 0;
    const int virtualKey = VirtualKeyFromQtKey(event->key(), event->modifiers());
    if (FSysKeyDown) {
        if (FReadOnly && virtualKey != kVirtualKeyF4) {
            event->accept();
        } else {
            PassToPlatform(event);
        }
        FSysKeyDown = false;
        return true;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        EditPasteOrCut(event);
        return true;
    }
    QLineEdit* edit = EditPart();
    switch (virtualKey) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN: {
            FSearchString.clear();
            if (FReadOnly) {
                event->accept();
                return true;
            }
            // The item the key selects writes its own text, which is no text
            // to complete; a key that selects nothing leaves the next text
            // written to be completed.
            FTyping = true;
            const QPointer<TPbCustomComboBox> alive(this);
            PassToPlatform(event);
            if (alive) FTyping = false;
            return true;
        }
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_RIGHT:
            FSearchString = Text();
            PassToPlatform(event);
            return true;
        case VK_DELETE: {
            const bool wholeTextSelected = edit->selectedText() == Text();
            QString search = Text();
            if (edit->hasSelectedText())
                search.remove(edit->selectionStart(), static_cast<int>(edit->selectedText().size()));
            else
                search.remove(edit->cursorPosition(),
                              search.mid(edit->cursorPosition(), 2).size() == 2 &&
                                      search.at(edit->cursorPosition()).isHighSurrogate()
                                  ? 2
                                  : 1);
            FSearchString = search;
            if (FReadOnly || (!FAllowEdit && !wholeTextSelected))
                event->accept();
            else
                PassToPlatform(event);
            return true;
        }
        case kVirtualKeyF4:
            if (FReadOnly)
                event->accept();
            else
                PassToPlatform(event);
            return true;
        default:
            break;
    }
    if (event->text().isEmpty()) {
        PassToPlatform(event);
        return true;
    }
    return false;
}

void TPbCustomComboBox::EditPasteOrCut(QKeyEvent* event) {
    if (FReadOnly || !FAllowEdit) return event->accept();
    PassToPlatform(event);
    CompleteAfterEdit();
}

// What a paste or a cut leaves is completed after the OnChange the edit
// reports for it, and only in a box its handler left.
void TPbCustomComboBox::CompleteAfterEdit() {
    AfterEvent([this] {
        FSearchString = Text();
        AutoCompleteMatch(FSearchString, QChar());
    });
}

void TPbCustomComboBox::EditCharacter(QKeyEvent* event) {
    const char16_t code = event->text().at(0).unicode();
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    if (FReadOnly) {
        if (FTabOnEnter && code == kEnter && !FDroppedDown) PostTab();
        if (control && event->matches(QKeySequence::Copy)) return PassToPlatform(event);
        return event->accept();
    }
    if (code == kBackspace) return EditBackspace(event);
    if (code == kEnter) {
        if (FDroppedDown) SelEndOk();
        // Set for the text Qt writes as it takes the Enter, which is no
        // text to complete; with nothing written, the next text is.
        FEnterPressed = true;
        const QPointer<TPbCustomComboBox> alive(this);
        if (!SelectItemNamedAsEditingEnds()) return;
        PassCharacterToPlatform(event);
        if (!alive) return;
        FEnterPressed = false;
        ChooseTypedItem();
        return;
    }
    if (code == kEscape) {
        FSearchString.clear();
        if (FDroppedDown) return PassToPlatform(event);
        return event->accept();
    }
    if (control || code < 32 || code == 127) return PassToPlatform(event);
    EditPrintable(event);
}

// A Backspace takes the selection of what the user typed, else the last
// character typed (a selected completion goes with it), else the one before
// the caret.
void TPbCustomComboBox::EditBackspace(QKeyEvent* event) {
    event->accept();
    QLineEdit* edit = EditPart();
    QString search = TypedText();
    if (search.isEmpty()) return InvalidKeyPressed();
    int caret = edit->cursorPosition();
    const int selectionStart = edit->hasSelectedText() ? edit->selectionStart() : -1;
    if (selectionStart >= 0 && selectionStart < search.size()) {
        if (!FAllowEdit) return InvalidKeyPressed();
        search.remove(selectionStart, static_cast<int>(edit->selectedText().size()));
        caret = selectionStart;
    } else if (caret >= search.size()) {
        RemoveLastCharacter(search);
        caret = static_cast<int>(search.size());
    } else if (FAllowEdit && caret > 0) {
        const bool pair = caret >= 2 && search.at(caret - 1).isLowSurrogate() && search.at(caret - 2).isHighSurrogate();
        const int width = pair ? 2 : 1;
        caret -= width;
        search.remove(caret, width);
    } else {
        return InvalidKeyPressed();
    }
    FSearchString = search;
    if (AutoCompleteMatch(search, QChar(kBackspace))) return;
    // A text no item begins with is shown as typed; an emptied one picks no
    // item. The key-press handling comes last, as after a completion.
    const bool changed = ShowTypedText(search, caret);
    const QPointer<TPbCustomComboBox> alive(this);
    if (search.isEmpty()) Click();
    if (alive && changed) Change();
    QChar key(kBackspace);
    if (alive) KeyPress(key);
}

// A character goes in at the caret, in place of the selection, of what the
// user typed; the text is completed to the first item it begins, or else
// shown as typed with no item selected.
void TPbCustomComboBox::EditPrintable(QKeyEvent* event) {
    event->accept();
    const QString typed = event->text();
    QChar key = typed.at(0);
    KeyPress(key);
    if (key.unicode() < 32) return;
    const QString inserted = key == typed.at(0) ? typed : QString(key);

    // An OnKeyPress handler that made the box list-only leaves nothing to
    // type into.
    QLineEdit* edit = EditPart();
    if (edit == nullptr) return;
    QString search = TypedText();
    int caret = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        caret = edit->selectionStart();
        search.remove(caret, static_cast<int>(edit->selectedText().size()));
    }
    caret = std::min(caret, static_cast<int>(search.size()));
    search.insert(caret, inserted);
    // As an edit box, a full box takes no more.
    if (search.size() > edit->maxLength()) return;
    const QString old = FSearchString;
    FSearchString = search;
    // The key has had its key-press handling.
    if (AutoCompleteMatch(search, QChar())) return;
    if (!FAllowEdit) {
        InvalidKeyPressed();
        FSearchString = old;
        return;
    }
    if (ShowTypedText(search, caret + static_cast<int>(inserted.size()))) Change();
}

// What the user typed: the search string while the edit shows it (with the
// completion after it selected), else the edit's own text, which code or
// other keys changed since.
QString TPbCustomComboBox::TypedText() const {
    const QLineEdit* edit = EditPart();
    const QString text = edit->text();
    const qsizetype typed = FSearchString.size();
    const bool startsWithSearch =
        text.size() >= typed && QStringView(text).left(typed).compare(FSearchString, Qt::CaseInsensitive) == 0;
    const bool restSelected =
        text.size() == typed || (edit->selectionStart() == typed && edit->selectionEnd() == text.size());
    return startsWithSearch && restSelected ? FSearchString : text;
}

// Shows text that begins no item as typed, the caret after the typing, with
// no item selected; true when the edit's text changed.
bool TPbCustomComboBox::ShowTypedText(const QString& text, int caret) {
    const bool changed = Text() != text;
    FTyping = true;
    {
        const QScopedValueRollback<bool> completing(FCompleting, true);
        SetIndexSilently(-1);
    }
    SetEditTextSilently(text);
    FTyping = false;
    // A handler of the selection may have taken the edit part away, or put
    // another in its place.
    QLineEdit* edit = EditPart();
    if (edit == nullptr) return false;
    edit->setCursorPosition(caret);
    return changed;
}

// A cut is completed after it is done, like Ctrl+X: completing first would
// take the selection, and a completed item's text would cut nothing.
void TPbCustomComboBox::Cut() { EditClipboard(&QLineEdit::cut); }

void TPbCustomComboBox::Paste() { EditClipboard(&QLineEdit::paste); }

void TPbCustomComboBox::EditClipboard(void (QLineEdit::*command)()) {
    QLineEdit* edit = EditPart();
    if (edit == nullptr || FReadOnly) return;
    if (!FAutoComplete) return (edit->*command)();
    if (!FAllowEdit) return;
    {
        const QScopedValueRollback<bool> editing(FEditing, true);
        (edit->*command)();
    }
    CompleteAfterEdit();
}

namespace {

// Takes the action off the edit's slot; true when it was connected to it.
bool TakeFromSlot(QAction& action, QLineEdit& edit, void (QLineEdit::*slot)(), const char* slotSignature) {
    return QObject::disconnect(&action, &QAction::triggered, &edit, slot) ||
           QObject::disconnect(&action, SIGNAL(triggered()), &edit, slotSignature);
}

}  // namespace

// The edit part's own menu, its cut and paste going through Cut and Paste.
// They come to the box as its own event once the menu has handled its click:
// the menu belongs to the edit part, which the OnChange they raise may free.
void TPbCustomComboBox::contextMenuEvent(QContextMenuEvent* event) {
    QLineEdit* edit = EditPart();
    if (edit == nullptr) return QComboBox::contextMenuEvent(event);
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (TakeFromSlot(*action, *edit, &QLineEdit::cut, SLOT(cut())))
            connect(action, &QAction::triggered, this, Guarded(this, [this] { Cut(); }), Qt::QueuedConnection);
        else if (TakeFromSlot(*action, *edit, &QLineEdit::paste, SLOT(paste())))
            connect(action, &QAction::triggered, this, Guarded(this, [this] { Paste(); }), Qt::QueuedConnection);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

bool TPbCustomComboBox::AutoCompleteMatch(const QString& text, QChar key) {
    const int before = ItemIndex();
    const QString textBefore = currentText();
    const int found = PickableItemBeginning(text);
    if (found == -1) return false;
    const QString item = itemText(found);
    if (FKeepSearchCase) {
        SetEditTextSilently(text + item.mid(text.size()));
    } else {
        const QScopedValueRollback<bool> completing(FCompleting, true);
        SetIndexSilently(-1);
        SetIndexSilently(found);
    }
    const QString completed = currentText();
    const QPointer<TPbCustomComboBox> alive(this);
    Click();
    if (alive && (ItemIndex() != before || completed != textBefore)) Change();
    if (alive && !key.isNull()) KeyPress(key);
    // A handler that freed the box, or gave it another text, ends the
    // completion: there is no tail to select and no match to report.
    if (!alive || currentText() != completed) return true;
    if (QLineEdit* edit = EditPart()) {
        const int start = static_cast<int>(text.size());
        edit->setSelection(start, static_cast<int>(item.size()) - start);
    }
    if (ItemIndex() != before) Match();
    return true;
}

// Told of a selection, the box's model is the one selected from, also
// while Qt gives the box a new one.
void TPbCustomComboBox::NoteChosenItem(int index) {
    FChosenItem = index < 0 ? QPersistentModelIndex()
                            : QPersistentModelIndex(model()->index(index, modelColumn(), rootModelIndex()));
}

// Enter on a typed text that names an item chooses that item, as in a
// QComboBox that inserts nothing. The auto-complete has selected the item
// already, and Qt tells a choice on Enter only where the text is not the
// selected item's: the choice is told here, with OnClick, where the item is
// not the one chosen before the typing began. Its OnChange came with the
// typing that selected it.
void TPbCustomComboBox::ChooseTypedItem() {
    if (insertPolicy() != NoInsert || !ShowsSelectedItem()) return;
    const int index = currentIndex();
    if (FChosenItem == model()->index(index, modelColumn(), rootModelIndex())) return;
    NoteChosenItem(index);
    const QPointer<TPbCustomComboBox> alive(this);
    TellChoice(index);
    if (alive) Click();
}

// Matches a text written to the control; what is typed, cut or pasted in the
// edit part has been matched by the key handling. A change other than the
// box's own in passing, even back to the removed item's text, makes the
// text no longer the one a removal left.
void TPbCustomComboBox::EditTextChanged() {
    FEditedSinceFinished = true;
    if (!FHeldSelection && !FKeepingEditText) FRemovedItemText.clear();
    FKnownIndex = currentIndex();
    if (FSettingIndex) return;
    if (FAutoComplete && !FTyping && !FDroppedDown && !FEditing) MatchText();
    FTyping = false;
}

// Qt writes the item it selects into the edit part through the edit part's
// own notification, whoever selects it: the program, or Qt itself after an
// insert or a removal.
bool TPbCustomComboBox::ShowsSelectedItem() const {
    const int index = currentIndex();
    return index >= 0 && EditPart() != nullptr && EditPart()->text() == itemText(index);
}

// A text that is the selected item's own, as a selection writes it, keeps
// its item, even where an earlier item begins with it; typing goes on from
// it.
void TPbCustomComboBox::MatchText() {
    if (FStyle != TComboBoxStyle::csDropDown) return;
    if (FEnterPressed) {
        FEnterPressed = false;
        return;
    }
    FSearchString = Text();
    if (ShowsSelectedItem()) return;
    const int found = PickableItemBeginning(FSearchString);
    if (found == -1) return;
    SetIndexSilently(found);
    // A handler of the selection may have taken the edit part away.
    QLineEdit* edit = EditPart();
    if (edit == nullptr) return;
    const int start = static_cast<int>(FSearchString.size());
    edit->setSelection(start, static_cast<int>(itemText(found).size()) - start);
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
