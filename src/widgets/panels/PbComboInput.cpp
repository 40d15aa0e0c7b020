// A user's input to the panel combo box: its events, the mouse, the wheel, the keys, the search and the auto-complete.
#include "qv8/widgets/panels/PbCmboBx.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/SystemServices.h"

namespace qv8 {
namespace {

constexpr int kWheelDelta = 120;
constexpr int kVirtualKeyF4 = VK_F1 + 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;
constexpr char16_t kEscape = 27;

// Removes the last character, both halves of a surrogate pair.
void RemoveLastCharacter(QString& text) {
    if (text.isEmpty()) return;
    const bool pair = text.size() >= 2 && text.back().isLowSurrogate() && text.at(text.size() - 2).isHighSurrogate();
    text.chop(pair ? 2 : 1);
}

bool IsListNavigationKey(int virtualKey) {
    return virtualKey == VK_ESCAPE || (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN);
}

// Fires a key handler; true when it swallowed the key by setting it to 0.
bool SwallowedBy(const TKeyEvent& handler, QObject* sender, const QKeyEvent& event) {
    if (!handler) return false;
    const int key = VirtualKeyFromQtKey(event.key(), event.modifiers());
    return FireKeyEvent(handler, sender, event) == 0 && key != 0;
}

}  // namespace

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

}  // namespace qv8
