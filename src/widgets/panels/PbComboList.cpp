// The panel combo box's list: its delegates, its opening, its size and place, and the watch on its input.
#include "qv8/widgets/panels/PbCmboBx.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>
#include <cmath>
#include <utility>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/FontFromQt.h"
#include "qv8/widgets/panels/PbComboItemDrawing.h"

namespace qv8 {
namespace {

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

TOwnerDrawState ListItemState(const QStyleOptionViewItem& option) {
    TOwnerDrawState state;
    if (option.state.testFlag(QStyle::State_Selected)) state = state | TOwnerDrawStateItem::odSelected;
    if (option.state.testFlag(QStyle::State_HasFocus)) state = state | TOwnerDrawStateItem::odFocused;
    if (!option.state.testFlag(QStyle::State_Enabled)) state = state | TOwnerDrawStateItem::odDisabled;
    return state;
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

// ---------------------------------------------------------------- list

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

}  // namespace qv8
