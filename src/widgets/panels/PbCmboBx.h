#pragma once

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rect.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/panels/PbComboFrame.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/PbFrameController.h"

namespace qv8 {

// How long a typed search text is kept after the last printable character.
constexpr int kPbComboSearchResetInterval = 1500;

// What an owner-drawn item is to look like.
enum class TOwnerDrawStateItem : std::uint16_t {
    odSelected = 0x0001,
    odGrayed = 0x0002,
    odDisabled = 0x0004,
    odChecked = 0x0008,
    odFocused = 0x0010,
    odDefault = 0x0020,
    odHotLight = 0x0040,
    odInactive = 0x0080,
    odNoAccel = 0x0100,
    odNoFocusRect = 0x0200,
    odComboBoxEdit = 0x1000,  // the selection field of a combo box, not a list item
};

class TOwnerDrawState {
public:
    constexpr TOwnerDrawState() = default;
    constexpr TOwnerDrawState(TOwnerDrawStateItem item) : FBits(static_cast<std::uint16_t>(item)) {}
    constexpr bool Contains(TOwnerDrawStateItem item) const {
        return (FBits & static_cast<std::uint16_t>(item)) != 0;
    }
    constexpr TOwnerDrawState operator|(TOwnerDrawState other) const {
        TOwnerDrawState state;
        state.FBits = static_cast<std::uint16_t>(FBits | other.FBits);
        return state;
    }
    constexpr bool operator==(const TOwnerDrawState&) const = default;

private:
    std::uint16_t FBits = 0;
};

constexpr TOwnerDrawState operator|(TOwnerDrawStateItem a, TOwnerDrawStateItem b) {
    return TOwnerDrawState(a) | TOwnerDrawState(b);
}

class TPbComboItemDelegate;

// A combo box with an incremental keyboard search, its own auto-complete, a
// read-only mode, mouse-wheel stepping, state colours and a flat frame and
// button. Its change events (OnChange, OnClick) come only from what the user
// does: writing ItemIndex, Text or Value from code raises none of them. The
// search and auto-complete raise OnChange only when a key changes the
// selection (or the edit text): typing on through the letters of the item
// already selected raises OnClick for each key but no OnChange. Every other
// pick of the user's, each one Qt tells with activated, raises OnClick, a
// pick of the item shown included, followed by OnChange where it gave the
// box another item or another text.
//
// Given the same calls and the same input as a QComboBox, it ends on the
// same item, text and signals, but where one of its own rules says
// otherwise, each told where it is declared:
// - the removal of the selected item, and the emptying of the list, a model
//   the program frees included (Delete, setModel);
// - the auto-complete of a text typed or written, through SetText, Qt's
//   setEditText and setCurrentText, or the edit part's own setText (SetText);
// - the incremental search of the letters typed into a list-only box
//   (SearchString);
// - Enter, with the insert policy NoInsert the box starts with where a
//   QComboBox starts with InsertAtBottom (ChooseTypedItem);
// - the wheel (wheelEvent);
// - the box's own Add and Insert, which leave no item selected where none
//   was, with the edit text, where a QComboBox selects the first item put
//   into an empty list (Add);
// - the list it opens: as wide as its items, DropDownCount rows high in
//   every widget style, each item whole (ActualDropDownWidth), and in the
//   owner-draw styles drawn by the box (DrawItem).
class TPbCustomComboBox : public TGuardedEvents<QComboBox> {
    Q_OBJECT
    Q_PROPERTY(qv8::PbEnums::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool AllowEdit READ AllowEdit WRITE SetAllowEdit)
    Q_PROPERTY(bool AutoComplete READ AutoComplete WRITE SetAutoComplete)
    Q_PROPERTY(bool AutoDropDown READ AutoDropDown WRITE SetAutoDropDown)
    Q_PROPERTY(bool BeepOnInvalidKey READ BeepOnInvalidKey WRITE SetBeepOnInvalidKey)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)
    Q_PROPERTY(int DropDownWidth READ DropDownWidth WRITE SetDropDownWidth)
    Q_PROPERTY(bool KeepSearchCase READ KeepSearchCase WRITE SetKeepSearchCase)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool TabOnEnter READ TabOnEnter WRITE SetTabOnEnter)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(qv8::TColor DisabledColor READ DisabledColor WRITE SetDisabledColor)
    Q_PROPERTY(qv8::TColor FlatButtonColor READ FlatButtonColor WRITE SetFlatButtonColor)
    Q_PROPERTY(bool FlatButtons READ FlatButtons WRITE SetFlatButtons)
    Q_PROPERTY(qv8::TColor FocusColor READ FocusColor WRITE SetFocusColor)
    Q_PROPERTY(qv8::TColor FrameColor READ FrameColor WRITE SetFrameColor)
    Q_PROPERTY(qv8::TPbFrameController* FrameController READ FrameController WRITE SetFrameController)
    Q_PROPERTY(quint16 FrameControllerNotifications READ FrameControllerNotifications WRITE
                   SetFrameControllerNotifications)
    Q_PROPERTY(qv8::TColor FrameHotColor READ FrameHotColor WRITE SetFrameHotColor)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx FrameHotStyle READ FrameHotStyle WRITE SetFrameHotStyle)
    Q_PROPERTY(bool FrameHotTrack READ FrameHotTrack WRITE SetFrameHotTrack)
    Q_PROPERTY(qv8::TSides FrameSides READ FrameSides WRITE SetFrameSides)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx FrameStyle READ FrameStyle WRITE SetFrameStyle)
    Q_PROPERTY(bool FrameVisible READ FrameVisible WRITE SetFrameVisible)
    Q_PROPERTY(qv8::PbEnums::TFramingPreference FramingPreference READ FramingPreference WRITE SetFramingPreference)
    Q_PROPERTY(qv8::TColor ReadOnlyColor READ ReadOnlyColor WRITE SetReadOnlyColor)
    Q_PROPERTY(bool ReadOnlyColorOnFocus READ ReadOnlyColorOnFocus WRITE SetReadOnlyColorOnFocus)
    Q_CLASSINFO("default Style", "csDropDown")
    Q_CLASSINFO("default ItemIndex", "-1")
    Q_CLASSINFO("default AllowEdit", "True")
    Q_CLASSINFO("default AutoComplete", "True")
    Q_CLASSINFO("default AutoDropDown", "False")
    Q_CLASSINFO("default BeepOnInvalidKey", "True")
    Q_CLASSINFO("default DropDownCount", "8")
    Q_CLASSINFO("default DropDownWidth", "0")
    Q_CLASSINFO("default KeepSearchCase", "False")
    Q_CLASSINFO("default MaxLength", "0")
    Q_CLASSINFO("default ReadOnly", "False")
    Q_CLASSINFO("default TabOnEnter", "False")
    Q_CLASSINFO("default Color", "0xFF000005")
    Q_CLASSINFO("stored Color", "IsColorStored")
    Q_CLASSINFO("default ParentColor", "False")
    Q_CLASSINFO("default DisabledColor", "0xFF00000F")
    Q_CLASSINFO("stored DisabledColor", "IsDisabledColorStored")
    Q_CLASSINFO("default FlatButtonColor", "0xFF00000F")
    Q_CLASSINFO("stored FlatButtonColor", "IsFlatButtonColorStored")
    Q_CLASSINFO("default FlatButtons", "False")
    Q_CLASSINFO("stored FlatButtons", "IsFlatButtonsStored")
    Q_CLASSINFO("default FocusColor", "0xFF000005")
    Q_CLASSINFO("stored FocusColor", "IsFocusColorStored")
    Q_CLASSINFO("default FrameColor", "0xFF000010")
    Q_CLASSINFO("stored FrameColor", "IsFrameColorStored")
    Q_CLASSINFO("default FrameControllerNotifications", "0xFFFF")
    Q_CLASSINFO("default FrameHotColor", "0xFF000010")
    Q_CLASSINFO("stored FrameHotColor", "IsFrameHotColorStored")
    Q_CLASSINFO("default FrameHotStyle", "fsFlatBold")
    Q_CLASSINFO("stored FrameHotStyle", "IsFrameHotStyleStored")
    Q_CLASSINFO("default FrameHotTrack", "False")
    Q_CLASSINFO("stored FrameHotTrack", "IsFrameHotTrackStored")
    Q_CLASSINFO("default FrameSides", "15")
    Q_CLASSINFO("stored FrameSides", "IsFrameSidesStored")
    Q_CLASSINFO("default FrameStyle", "fsFlat")
    Q_CLASSINFO("stored FrameStyle", "IsFrameStyleStored")
    Q_CLASSINFO("default FrameVisible", "False")
    Q_CLASSINFO("stored FrameVisible", "IsFrameVisibleStored")
    Q_CLASSINFO("default FramingPreference", "fpXPThemes")
    Q_CLASSINFO("stored FramingPreference", "IsFramingPreferenceStored")
    Q_CLASSINFO("default ReadOnlyColor", "0xFF000018")
    Q_CLASSINFO("stored ReadOnlyColor", "IsReadOnlyColorStored")
    Q_CLASSINFO("default ReadOnlyColorOnFocus", "False")
    Q_CLASSINFO("stored ReadOnlyColorOnFocus", "IsReadOnlyColorOnFocusStored")
    Q_PROPERTY(bool AutoCloseUp READ AutoCloseUp WRITE SetAutoCloseUp)
    Q_CLASSINFO("default AutoCloseUp", "False")
    Q_PROPERTY(TEditCharCase CharCase READ CharCase WRITE SetCharCase)
    Q_CLASSINFO("default CharCase", "ecNormal")
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_CLASSINFO("default Sorted", "False")
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Tag", "0")
    Q_PROPERTY(TNotifyEvent OnChange READ OnChange WRITE SetOnChange STORED false)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick STORED false)
    Q_PROPERTY(TNotifyEvent OnCloseUp READ OnCloseUp WRITE SetOnCloseUp STORED false)
    Q_PROPERTY(TNotifyEvent OnDblClick READ OnDblClick WRITE SetOnDblClick STORED false)
    Q_PROPERTY(TPbDeleteComboItemEvent OnDeleteItem READ OnDeleteItem WRITE SetOnDeleteItem STORED false)
    Q_PROPERTY(TDrawItemEvent OnDrawItem READ OnDrawItem WRITE SetOnDrawItem STORED false)
    Q_PROPERTY(TNotifyEvent OnDropDown READ OnDropDown WRITE SetOnDropDown STORED false)
    Q_PROPERTY(TNotifyEvent OnEnter READ OnEnter WRITE SetOnEnter STORED false)
    Q_PROPERTY(TNotifyEvent OnExit READ OnExit WRITE SetOnExit STORED false)
    Q_PROPERTY(qv8::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown STORED false)
    Q_PROPERTY(TKeyPressEvent OnKeyPress READ OnKeyPress WRITE SetOnKeyPress STORED false)
    Q_PROPERTY(qv8::TKeyEvent OnKeyUp READ OnKeyUp WRITE SetOnKeyUp STORED false)
    Q_PROPERTY(TNotifyEvent OnMatch READ OnMatch WRITE SetOnMatch STORED false)
    Q_PROPERTY(TMeasureItemEvent OnMeasureItem READ OnMeasureItem WRITE SetOnMeasureItem STORED false)
    Q_PROPERTY(TNotifyEvent OnMouseEnter READ OnMouseEnter WRITE SetOnMouseEnter STORED false)
    Q_PROPERTY(TNotifyEvent OnMouseLeave READ OnMouseLeave WRITE SetOnMouseLeave STORED false)
    Q_PROPERTY(TMouseWheelEvent OnMouseWheel READ OnMouseWheel WRITE SetOnMouseWheel STORED false)
    Q_PROPERTY(TNotifyEvent OnNotInList READ OnNotInList WRITE SetOnNotInList STORED false)
    Q_PROPERTY(TNotifyEvent OnSelect READ OnSelect WRITE SetOnSelect STORED false)
    Q_PROPERTY(TNotifyEvent OnSelEndCancel READ OnSelEndCancel WRITE SetOnSelEndCancel STORED false)
    Q_PROPERTY(TNotifyEvent OnSelEndOk READ OnSelEndOk WRITE SetOnSelEndOk STORED false)

public:
    enum class TComboBoxStyle : std::uint8_t {
        csDropDown,
        csSimple,
        csDropDownList,
        csOwnerDrawFixed,
        csOwnerDrawVariable,
    };
    Q_ENUM(TComboBoxStyle)

    // How the edit part and the items take letters: as typed, or turned to
    // capitals or small letters.
    enum class TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };
    Q_ENUM(TEditCharCase)

    using TNotifyEvent = std::function<void(QObject* sender)>;
    using TKeyPressEvent = qv8::TKeyPressEvent;
    using TMouseWheelEvent =
        std::function<void(QObject* sender, TShiftState shift, int wheelDelta, QPoint mousePos, bool& handled)>;
    using TPbDeleteComboItemEvent = std::function<void(QObject* sender, void* item)>;
    // Draws item index (-1: the selection field without a selection) into
    // rect on Canvas().
    using TDrawItemEvent =
        std::function<void(QObject* control, int index, const TRect& rect, TOwnerDrawState state)>;
    using TMeasureItemEvent = std::function<void(QObject* control, int index, int& height)>;

    explicit TPbCustomComboBox(QWidget* owner = nullptr);
    // A box that starts in the given style: the same as constructing it and
    // setting the style, without building the edit field a list-only box
    // would drop at once.
    TPbCustomComboBox(QWidget* owner, TComboBoxStyle style);
    ~TPbCustomComboBox() override;

    // A layout loader calls Loading before it sets the stored properties and
    // Loaded after them.
    void Loading() { FLoading = true; }
    virtual void Loaded();
    bool IsLoading() const { return FLoading; }
    // Takes a stored property of older versions; false when name is none of
    // them.
    bool ReadObsoleteProperty(const QString& name, const QVariant& value);

    // ---- Items ----
    // An item put in leaves the selection as it was: where no item was
    // selected, none is after, and the edit part keeps its text, where a
    // QComboBox selects the first item put into an empty list.
    int Add(const QString& s);
    int AddObject(const QString& s, void* object);
    void Insert(int index, const QString& s);
    void InsertObject(int index, const QString& s, void* object);
    // However an item leaves the list (Delete, Qt's removeItem, the model's
    // removeRows), the selected item's removal leaves no item selected with the
    // edit part's text, and another item's keeps the selection on its item.
    // Emptying the list at once (ClearItems, Qt's clear, removeRows of every
    // row, a reset of the model that leaves it empty) leaves no item selected
    // and takes out of the edit part a selected item's text, or the text a
    // removed selected item left there while the edit part's text has not
    // changed since (ClearItems also when the list was empty already); any other
    // text with no item selected stays, even one changed back to the removed
    // item's. Writing the text shown already (SetText, setEditText, ForceText)
    // is no change. Delete of the only item is a deletion, which keeps its text;
    // Qt's removal of a one-item list cannot be told from its clearing and
    // clears it. Qt's signals tell only where the selection ends, once for what
    // changed, in Qt's order: editTextChanged and currentTextChanged, then
    // currentIndexChanged, in an editable box; currentIndexChanged, then
    // currentTextChanged, in a list-only one, which tells its text with every
    // change of the selection as a QComboBox does, the same text ("") included;
    // never activated or textActivated. A reset of the model that leaves rows is
    // a new list, taken as a QComboBox takes it: its first enabled row selected
    // (none, and the edit part emptied, where no row is enabled), with
    // QComboBox's signals. Only Delete and ClearItems report OnDeleteItem,
    // before the items go: Qt's own removal is heard inside the model's, where a
    // handler freeing the box or changing its items would break the model.
    void Delete(int index);
    void ClearItems();
    // A model of the program's own keeps the removal rule above. Another
    // model given to the box with no items empties it as a reset of its
    // list does. One with items is taken as a QComboBox takes it: its first
    // enabled item selected, with QComboBox's signals, so currentIndexChanged
    // tells of the new model's item even where it has the old one's number
    // and text. Where none of its items is enabled, QComboBox's way wins
    // over the emptying rule: no item selected and the edit part emptied,
    // also of a text shown with none selected, and the signals Qt gives
    // (only the text's when Qt deleted the box's own list with the item
    // that was selected). Those signals come from inside Qt's setModel,
    // which goes on with the box after them: a handler may not free the
    // box there, as with a QComboBox, which fails the same way. A model the
    // program frees leaves the box as it leaves a QComboBox, none selected
    // and the text shown; the next call that needs a list (model(),
    // addItem, setModel) gives it a fresh empty one, which empties it as a
    // reset does, a text the freed list's selection left included.
    void setModel(QAbstractItemModel* model) override;
    virtual int IndexOf(const QString& s) const;
    int Count() const { return count(); }
    bool FindItem(const QString& s);
    bool FindClosestItem(const QString& s);
    // The first item, from the top, that begins with s regardless of case; -1
    // for none and for an empty s.
    virtual int FindClosest(const QString& s) const;
    QStringList Items() const;
    void SetItems(const QStringList& value);
    int ItemIndex() const { return currentIndex(); }
    // An index outside the list selects nothing. A selection, the
    // program's (ItemIndex, setCurrentIndex) or Qt's own after an insert or
    // a removal, ends on the item selected with QComboBox's signals: the
    // auto-complete answers a text typed or written, not a selection.
    void SetItemIndex(int value);
    QString Text() const;
    // A text written (SetText, Qt's setEditText and setCurrentText) is a text
    // change, which an editable box's auto-complete completes to the first
    // item it begins that a user may pick, and selects (setEditText("ban")
    // with apple and banana selects banana), where a QComboBox shows the text as written and
    // keeps its selection; the selected item's own text keeps its item.
    void SetText(const QString& value);
    virtual void ForceText(const QString& value);

    // The letters typed into a list-only box within the reset interval: the
    // box selects the first item from the top that begins with them,
    // regardless of case, where a QComboBox searches on from the item
    // selected. Both pass over the items a user cannot pick (disabled items,
    // separators), as the auto-complete, the wheel and the choice of the
    // item an edit text names as the editing ends do; a Backspace that
    // empties the search goes back to the first item a user may pick.
    const QString& SearchString() const { return FSearchString; }
    void ClearSearchString() { FSearchString.clear(); }
    bool Focused() const { return FIsFocused; }
    virtual bool UseThemes() const;
    bool DroppedDown() const { return FDroppedDown; }
    // The width the list last opened with: DropDownWidth as given when above
    // 0; otherwise the widest item text as the list draws it (on the item
    // canvas in the owner-draw styles, where control characters take no
    // room; in whole pixels of the list's font in the others), plus the
    // list's scroll bar when there are more items than DropDownCount, plus 8
    // for the list's frame and the items' text margins, and at least the
    // box's width. The list window opens that wide, though never narrower
    // than the box (a DropDownWidth of 50 opens a 120-pixel box's list 120
    // wide), placed from the box's left edge and inside the screen. The list is
    // a list in every widget style, DropDownCount items high wherever it is
    // scrolled (as high as its DropDownCount highest rows, a thin separator
    // among the first ones or not) and scrolling, never the popup menu of all
    // the items some widget styles (Fusion) make of a list-only box's list: as
    // the list opens, the option the box gives its style() says the box is
    // editable, and those styles choose a list by it, with and without style
    // sheets, in the style the program gave the box (setStyle) or the
    // application's alike. style() is QWidget's own. A widget style that asks
    // for the menu whatever the option says has it, as it has in a QComboBox.
    // The styles Qt draws list their items as a QComboBox's list does,
    // separators as a line across their row, with text margins that fit what the
    // 8 pixels leave beside the list's frame, so every item shows whole at the
    // automatic width; a delegate the program gave the list (setItemDelegate)
    // stays the list's, and one the program frees leaves the list none, as in a
    // QComboBox.
    int ActualDropDownWidth() const { return FActualDropDownWidth; }
    const QTimer& SearchTimer() const { return FTimer; }
    // The item canvas of the owner-draw styles: set only while an item is
    // being drawn (inside OnDrawItem), null otherwise.
    TCanvas* Canvas() const { return FItemCanvas; }
    bool IsOwnerDraw() const {
        return FStyle == TComboBoxStyle::csOwnerDrawFixed || FStyle == TComboBoxStyle::csOwnerDrawVariable;
    }

    // What the edit part does with a cut or a paste that reaches it other
    // than by its keys (the context menu, a caller): refused when AllowEdit
    // is False, otherwise done and auto-completed like the keys.
    void Cut();
    void Paste();

    // ---- Behaviour properties ----
    TPbAboutInfo About() const { return TPbAboutInfo::aiComponentInfo; }
    void SetAbout(TPbAboutInfo) {}
    TComboBoxStyle Style() const { return FStyle; }
    // Makes the box editable or list-only with all that goes with it (its
    // edit part's options, its item drawing, its height). Qt's own
    // setEditable and setLineEdit, which are not virtual, are taken as this
    // would take them: the box made editable is csDropDown, made list-only
    // csDropDownList, and an edit part Qt puts in is the box's own.
    void SetStyle(TComboBoxStyle value);
    bool AllowEdit() const { return FAllowEdit; }
    void SetAllowEdit(bool value) { FAllowEdit = value; }
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool value) { FAutoComplete = value; }
    bool AutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool value) { FAutoDropDown = value; }
    bool BeepOnInvalidKey() const { return FBeepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool value) { FBeepOnInvalidKey = value; }
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int value) { setMaxVisibleItems(value); }
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int value) { FDropDownWidth = value; }
    bool KeepSearchCase() const { return FKeepSearchCase; }
    void SetKeepSearchCase(bool value) { FKeepSearchCase = value; }
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool value);
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool value) { FTabOnEnter = value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    // The height of the closed box, which it keeps whatever height it is
    // given, as the classic drop-down boxes do (a height given to them sizes
    // only their list): a line of its font, or an item in the owner-draw
    // styles, inside the field's border. The simple style, whose list is
    // always part of it, takes the height it is given.
    int FieldHeight() const;

    // ---- Appearance properties ----
    // The field shows Color, and the text on it, the selection and the
    // text hint take the system colours the owner-draw styles draw items
    // in, so the box reads alike under any application palette.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    virtual void SetFlatButtonColor(TColor value);
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor value);
    TPbFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TPbFrameController* value);
    TPbFrameControllerNotifications FrameControllerNotifications() const { return FFrameControllerNotifications; }
    void SetFrameControllerNotifications(TPbFrameControllerNotifications value) {
        FFrameControllerNotifications = value;
    }
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor value);
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle value);
    bool FrameHotTrack() const { return FFrameHotTrack; }
    virtual void SetFrameHotTrack(bool value);
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle value);
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool value);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference value);
    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    virtual void SetReadOnlyColor(TColor value);
    bool ReadOnlyColorOnFocus() const { return FReadOnlyColorOnFocus; }
    void SetReadOnlyColorOnFocus(bool value) { FReadOnlyColorOnFocus = value; }

    Q_INVOKABLE bool IsColorStored() const;
    Q_INVOKABLE bool IsDisabledColorStored() const { return !Supplied(fcpDisabledColor); }
    Q_INVOKABLE bool IsFlatButtonColorStored() const { return !Supplied(fcpFlatButtonColor); }
    Q_INVOKABLE bool IsFlatButtonsStored() const { return !Supplied(fcpFlatButtons); }
    Q_INVOKABLE bool IsFocusColorStored() const;
    Q_INVOKABLE bool IsFrameColorStored() const { return !Supplied(fcpFrameColor); }
    Q_INVOKABLE bool IsFrameHotColorStored() const { return !Supplied(fcpFrameHotColor); }
    Q_INVOKABLE bool IsFrameHotStyleStored() const { return !Supplied(fcpFrameHotStyle); }
    Q_INVOKABLE bool IsFrameHotTrackStored() const { return !Supplied(fcpFrameHotTrack); }
    Q_INVOKABLE bool IsFrameSidesStored() const { return !Supplied(fcpFrameSides); }
    Q_INVOKABLE bool IsFrameStyleStored() const { return !Supplied(fcpFrameStyle); }
    Q_INVOKABLE bool IsFrameVisibleStored() const { return !Supplied(fcpFrameVisible); }
    Q_INVOKABLE bool IsFramingPreferenceStored() const { return !Supplied(fcpFramingPreference); }
    Q_INVOKABLE bool IsReadOnlyColorStored() const { return !Supplied(fcpReadOnlyColor); }
    Q_INVOKABLE bool IsReadOnlyColorOnFocusStored() const { return !Supplied(fcpReadOnlyColorOnFocus); }

    // ---- Platform properties ----
    // A pick by the keys in the open list closes it, as a click does.
    bool AutoCloseUp() const { return FAutoCloseUp; }
    void SetAutoCloseUp(bool value) { FAutoCloseUp = value; }
    // Turns the items and the edit text to the case, and keeps typing in it.
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    // Keeps the items in alphabetical order, regardless of case: setting it
    // sorts them, and Add and AddObject put a new item in its place (Insert
    // puts it where asked).
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    // The grey text the control shows while it holds no text.
    const QString& TextHint() const { return FTextHint; }
    void SetTextHint(const QString& value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    // ---- Events ----
    const TNotifyEvent& OnChange() const { return FOnChange; }
    const TNotifyEvent& OnClick() const { return FOnClick; }
    const TNotifyEvent& OnSelect() const { return FOnSelect; }
    const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
    const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
    const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
    const TPbDeleteComboItemEvent& OnDeleteItem() const { return FOnDeleteItem; }
    const TNotifyEvent& OnMatch() const { return FOnMatch; }
    const TNotifyEvent& OnNotInList() const { return FOnNotInList; }
    const TNotifyEvent& OnSelEndOk() const { return FOnSelEndOk; }
    const TNotifyEvent& OnSelEndCancel() const { return FOnSelEndCancel; }
    const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
    const TMeasureItemEvent& OnMeasureItem() const { return FOnMeasureItem; }
    // A double click on the control or its edit part.
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }
    // The focus came to the control, or moved on to another one (its own
    // list counts as the control).
    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent value) { FOnEnter = std::move(value); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }
    // A key went down or up; a handler that sets it to 0 swallows it.
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = std::move(value); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    void SetOnSelect(TNotifyEvent value) { FOnSelect = std::move(value); }
    void SetOnDropDown(TNotifyEvent value) { FOnDropDown = std::move(value); }
    void SetOnCloseUp(TNotifyEvent value) { FOnCloseUp = std::move(value); }
    void SetOnMouseEnter(TNotifyEvent value) { FOnMouseEnter = std::move(value); }
    void SetOnMouseLeave(TNotifyEvent value) { FOnMouseLeave = std::move(value); }
    void SetOnKeyPress(TKeyPressEvent value) { FOnKeyPress = std::move(value); }
    void SetOnMouseWheel(TMouseWheelEvent value) { FOnMouseWheel = std::move(value); }
    void SetOnDeleteItem(TPbDeleteComboItemEvent value) { FOnDeleteItem = std::move(value); }
    void SetOnMatch(TNotifyEvent value) { FOnMatch = std::move(value); }
    void SetOnNotInList(TNotifyEvent value) { FOnNotInList = std::move(value); }
    void SetOnSelEndOk(TNotifyEvent value) { FOnSelEndOk = std::move(value); }
    void SetOnSelEndCancel(TNotifyEvent value) { FOnSelEndCancel = std::move(value); }
    void SetOnDrawItem(TDrawItemEvent value) { FOnDrawItem = std::move(value); }
    void SetOnMeasureItem(TMeasureItemEvent value) { FOnMeasureItem = std::move(value); }

    void showPopup() override;
    void hidePopup() override;

protected:
    virtual void ApplyStateColor();
    virtual void SetHotState(bool isMouse, bool value);
    virtual void InvalidKeyPressed();
    // False when a handler freed the box.
    virtual bool SearchAndSelect(const QString& text, QChar key);
    // Completes text to the first item it begins that a user may pick; key,
    // unless null, is the character whose key-press handling follows the
    // completion's OnClick and OnChange (a typed letter has had it before
    // it was matched).
    virtual bool AutoCompleteMatch(const QString& text, QChar key);
    virtual void DeleteComboItem(void* item);
    // Runs when the search text has been idle for the reset interval.
    virtual void SearchTimerExpired();

    virtual void Change();
    virtual void Click();
    virtual void Select();
    // The key-press handling: Tab-on-Enter, the length limit, OnKeyPress and
    // the automatic drop-down. Sets key to 0 when the key is used up, as it
    // is when OnKeyPress frees the box.
    virtual void KeyPress(QChar& key);
    virtual void Match();
    virtual void NotInList();
    virtual void SelEndOk();
    virtual void SelEndCancel();
    virtual void DoMouseWheelDown();
    virtual void DoMouseWheelUp();
    // The owner-draw styles' item drawing: OnDrawItem, else the item's text
    // on the item canvas's brush.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    // The variable owner-draw style's item height: OnMeasureItem.
    virtual void MeasureItem(int index, int& height);

    bool IsEditable() const { return FStyle == TComboBoxStyle::csDropDown || FStyle == TComboBoxStyle::csSimple; }

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The wheel steps the selection a notch (120 of its delta, added up) at
    // a time over the items the user may pick, separators and disabled
    // items passed over, and tells each step as a pick (activated,
    // textActivated, OnClick, OnChange), as a QComboBox's wheel does. Any
    // delta an int holds adds up without overflow; a turn of many notches
    // ends where the selection, or the open list, stops moving. Its own
    // rules: from no selection the wheel, up as well as down, selects
    // the first enabled item (a QComboBox's wheel up stays without one); a
    // read-only box does not move; an OnMouseWheel handler that sets
    // Handled keeps the selection; with the list open the wheel scrolls the
    // list.
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void childEvent(QChildEvent* event) override;

private:
    friend class TPbComboItemDelegate;

    void UseItemDelegate();
    static bool IsQtsDelegate(const QAbstractItemDelegate* delegate);
    bool IsProgramsDelegate(const QAbstractItemDelegate* delegate) const;
    bool ListBuilt() const;
    void BuildList();
    QAbstractItemDelegate* ListDelegate();
    void FitFieldHeight();
    void PaintOwnerDrawnControl();
    void PaintOwnerDrawItem(QPainter& painter, int index, const TRect& rect, TOwnerDrawState state);
    int ListItemHeight(int index);
    void DropDown();
    void OpenList();
    void FitListWindow(int listWidth);
    int ListHeightShort() const;
    void FitListToStyle();
    int ItemTextWidth(int index) const;
    int WidestItemText() const;
    QWidget* ListWindow() const;
    void WatchPopupInput();
    bool IsWatchedListPart(const QObject* watched) const;
    void NotePopupInput(QObject* watched, const QEvent& event);
    void ListClosed();
    void FireListClosed(bool picked);
    void PostTab();
    void EditClipboard(void (QLineEdit::*command)());
    bool Supplied(TPbFrameControllerProperty setting) const;
    TPbComboFrameState FrameState() const;
    void ApplyPalette();
    void UpdateColor(TColor value);
    void ListKeyPress(QKeyEvent* event);
    void ListBackspace();
    void ConnectEdit();
    void FollowEditPart();
    QLineEdit* EditPart() const;
    void SearchCharacter(QChar key);
    void EditKeyPress(QKeyEvent* event);
    bool EditKeyDown(QKeyEvent* event);
    void EditCharacter(QKeyEvent* event);
    void EditBackspace(QKeyEvent* event);
    void EditPrintable(QKeyEvent* event);
    QString TypedText() const;
    bool ShowTypedText(const QString& text, int caret);
    void EditPasteOrCut(QKeyEvent* event);
    void CompleteAfterEdit();
    void PassCharacterToPlatform(QKeyEvent* event);
    void SetEditTextSilently(const QString& value);
    void PassToPlatform(QKeyEvent* event);
    void NoteBeforeUserAction();
    void UserActivated(int index);
    void NoteChosenItem(int index);
    // The box starts with the insert policy NoInsert, and keeps one the
    // program sets, with Qt's Enter. With NoInsert, Enter on a typed text
    // that names an item selects it and tells activated and textActivated
    // once, as a QComboBox does; TabOnEnter moves the focus instead.
    void ChooseTypedItem();
    int PickableItemFrom(int index, int direction) const;
    bool IsPickable(int index) const;
    // The first item from the top that the user may pick and whose text
    // begins with text (-1 for none and for an empty text), or is text,
    // regardless of case.
    int PickableItemBeginning(const QString& text) const;
    int PickableItemNamed(const QString& text) const;
    void WheelSelect(int index);
    int WheelPosition() const;
    void TellChoice(int index);
    int ItemNamedAsEditingEnds() const;
    // Returns false where a handler of the choice freed the box.
    bool SelectItemNamedAsEditingEnds();
    void EditingFinished();
    bool SelectItemNamedOnLeaving(const QFocusEvent& event);
    void EditTextChanged();
    bool ShowsSelectedItem() const;
    void MatchText();
    void SetIndexSilently(int index);
    void InsertKeepingSelection(int index, const QString& text, const QVariant& itemData);
    void WatchItemRemoval();
    void StopWatchingItems();
    void ListFreed();
    void ItemsAboutToGo(const QModelIndex& parent, int first, int last);
    void ListAboutToReset();
    // The edit part, with no item selected, still shows the text the
    // selected item's removal left there.
    bool ShowsRemovedItemText() const;
    void HoldSelection(const QString& editText);
    void SettleSelection();
    void ReportSelectionChange(int indexBefore, const QString& textBefore);
    void ReportResetWithRows(int indexBefore, const QString& textBefore);
    void ReportEditText(const QString& text);
    void InvalidateButtonStrip();
    // OnClick, then OnChange in a box OnClick left.
    void ClickAndChange();

    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
    bool FAutoComplete = true;
    bool FAllowEdit = true;
    bool FAutoDropDown = false;
    bool FBeepOnInvalidKey = true;
    bool FFlatButtons = false;
    TColor FFlatButtonColor = clBtnFace;
    bool FUpdatingColor = false;
    TColor FColor = clWindow;
    bool FParentColor = false;
    TColor FDisabledColor = clBtnFace;
    TColor FReadOnlyColor = clInfoBk;
    bool FReadOnlyColorOnFocus = false;
    TColor FFocusColor = clWindow;
    TColor FNormalColor = clWindow;
    TColor FFrameColor = clBtnShadow;
    QPointer<TPbFrameController> FFrameController;
    TPbFrameControllerNotifications FFrameControllerNotifications = kAllFrameControllerNotifications;
    TColor FFrameHotColor = clBtnShadow;
    bool FFrameHotTrack = false;
    TFrameStyle FFrameHotStyle = TFrameStyle::fsFlatBold;
    TSides FFrameSides = TSides::All();
    TFrameStyle FFrameStyle = TFrameStyle::fsFlat;
    bool FFrameVisible = false;
    TFramingPreference FFramingPreference = TFramingPreference::fpXPThemes;
    bool FKeepSearchCase = false;
    QString FSearchString;
    int FDropDownWidth = 0;
    int FKeyCount = 0;
    QTimer FTimer;
    bool FTabOnEnter = false;
    bool FTyping = false;
    bool FEnterPressed = false;
    bool FReadOnly = false;
    bool FSysKeyDown = false;
    int FMaxLength = 0;
    int FItemHeight = 16;
    bool FInControl = false;
    bool FOverControl = false;
    bool FIsFocused = false;
    bool FDroppedDown = false;
    // Set while the list opens.
    bool FOpeningList = false;
    // Set while Qt shows the list, which asks the widget style what to show.
    bool FShowingList = false;
    // The palette of the box's colours the widget style draws with, and the
    // key of the box's own palette it stands for.
    mutable QPalette FSharedPalette;
    mutable qint64 FPaletteShared = 0;
    // The parts of the list watched for the user's input, as they were
    // when the list last opened: the program may give the box another view
    // (setView), which Qt frees the old one for, or take the view out of its
    // list window. Kept as objects: the watch hears an old view's last
    // events while Qt frees it, when it is no view any more.
    QPointer<QObject> FWatchedView;
    QPointer<QObject> FWatchedViewport;
    QPointer<QObject> FWatchedListWindow;
    // The edit part the box has connected and given its options: Qt's own
    // calls may remove it or put another in its place.
    // Kept as an object, which tells whether it still is an edit part.
    QPointer<QObject> FEditPart;
    int FActualDropDownWidth = 0;
    bool FLoading = false;
    // Set while code changes the selection, so the edit text that follows is
    // not matched again.
    bool FSettingIndex = false;
    // The selection while items leave the list or the list is reset: the
    // edit text to leave behind, what the box showed before, and whether
    // code was setting the selection and the signals were blocked already.
    struct THeldSelection {
        QString EditText;
        int IndexBefore;
        QString TextBefore;
        bool WasSettingIndex;
        bool WereSignalsBlocked;
        // Held by a reset of the list, which ends as QComboBox's when it
        // leaves rows.
        bool ByReset;
    };
    std::optional<THeldSelection> FHeldSelection;
    // Set while Delete removes its item, which may be the list's last.
    bool FDeletingItem = false;
    // The text the selected item's removal left in an editable box's edit
    // part, until the edit part's text changes: it goes when the list is
    // emptied, as a selected item's does.
    QString FRemovedItemText;
    // Set while the box adds or sorts items, passing the edit part through
    // other texts before it puts the text back.
    bool FKeepingEditText = false;
    std::array<QMetaObject::Connection, 5> FModelWatch;
    // The model watched, which a program may free.
    QPointer<QAbstractItemModel> FItems;
    // The item selected as the box last heard of it: Qt forgets it without a
    // word when the program frees the model.
    int FKnownIndex = -1;
    // The item selected other than by the auto-complete of what the user
    // types: Enter on a typed text chooses against it.
    QPersistentModelIndex FChosenItem;
    // The item selected last, by whatever selected it.
    QPersistentModelIndex FSelectedItem;
    // Set while the auto-complete selects what the user typed.
    bool FCompleting = false;
    // The edit's text changed since the edit last finished the editing: the
    // focus leaving it finishes it again.
    bool FEditedSinceFinished = false;
    // Set while the box tells Qt's activated of a choice it has reported.
    bool FTellingChoice = false;
    // The selection and the text before a user action reaches the widget
    // style, so that only a pick that changes either reports a change.
    int FIndexBeforeUserAction = -1;
    QString FTextBeforeUserAction;
    int FWheelAccumulator = 0;
    // Always true: the owner-draw styles draw a focus rectangle on the
    // selected item.
    bool FShowFocus = true;
    TCanvas* FItemCanvas = nullptr;
    QPointer<QAbstractItemDelegate> FOwnerDrawDelegate;
    // The program's delegate the list had before an owner-draw style, given
    // back when the box leaves it: none where the program has freed it.
    QPointer<QAbstractItemDelegate> FDelegateBeforeOwnerDraw;
    bool FProgramsDelegateBeforeOwnerDraw = false;
    QPointer<QAbstractItemDelegate> FListDelegate;
    // Set once the box has seen its list built.
    bool FListBuildNoted = false;
    // Set while the list handles a release or an Enter that picks its
    // current item; a close of the list during it is a pick.
    bool FPickInput = false;
    bool FClosingWithPick = false;
    // Set while the list handles its input (till the event loop next runs).
    bool FListInput = false;
    // Set while the edit part handles a key or a clipboard command itself:
    // the text it changes has been matched by the key handling already.
    bool FEditing = false;

    TNotifyEvent FOnChange;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnSelect;
    TNotifyEvent FOnDropDown;
    TNotifyEvent FOnCloseUp;
    TNotifyEvent FOnMouseEnter;
    TNotifyEvent FOnMouseLeave;
    TKeyPressEvent FOnKeyPress;
    TMouseWheelEvent FOnMouseWheel;
    TPbDeleteComboItemEvent FOnDeleteItem;
    TNotifyEvent FOnMatch;
    TNotifyEvent FOnNotInList;
    TNotifyEvent FOnSelEndOk;
    TNotifyEvent FOnSelEndCancel;
    TDrawItemEvent FOnDrawItem;
    TMeasureItemEvent FOnMeasureItem;
    TNotifyEvent FOnDblClick;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;

private:
    QString InCharCase(const QString& text) const;
    int SortedPosition(const QString& text) const;
    void SortItems();
    void ApplyEditOptions();
    void CloseUpOnKeyPick();

    bool FAutoCloseUp = false;
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    bool FSorted = false;
    QString FTextHint;
    int FTag = 0;
};

// The published combo box, with a second list that gives each item a value.
// A user's choice is kept, also of an item whose value an earlier item has
// too, and Value is the value of the item chosen, until the program changes
// the values (Values, AddItemValue, InsertItemValue, DeleteItemValue,
// ClearItemsValues) or writes Value: the box then selects the first item
// with the value.
class TPbComboBox : public TPbCustomComboBox {
    Q_OBJECT
    QV8_PUBLISH_DOCKABLE
    Q_PROPERTY(QStringList Values READ Values WRITE SetValues)
    Q_PROPERTY(QString Value READ Value WRITE SetValue STORED false)

public:
    explicit TPbComboBox(QWidget* owner = nullptr);
    TPbComboBox(QWidget* owner, TComboBoxStyle style);

    // The item's own value, else its text; empty outside the list.
    virtual QString GetItemValue(int index) const;
    // The selected item's value, or in an editable box showing another text,
    // that of the first item with the text, else the text: the value of the
    // item the user chose, among items of one value too.
    virtual QString Value() const;
    // Selects the first item whose value is value, or nothing; a selection
    // that stays as it was leaves the edit part's text alone.
    virtual void SetValue(const QString& value);
    const QStringList& Values() const { return FValues; }
    // New values move the selection to the first item with the box's value;
    // a value no item has leaves the box as it is.
    virtual void SetValues(const QStringList& value);

    void ClearItemsValues();
    void AddItemValue(const QString& item, const QString& value);
    void InsertItemValue(int index, const QString& item, const QString& value);
    void DeleteItemValue(int index);

private:
    int ValueIndex() const;
    int FirstItemWithValue(const QString& value) const;
    void ValuesChanged();

    QStringList FValues;
};

}  // namespace qv8
