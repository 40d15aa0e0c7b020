// The panel combo box: its making, its properties, its colours and frame, its painting and its focus.
#include "qv8/widgets/panels/PbCmboBx.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QValidator>

#include <algorithm>
#include <vector>
#include <utility>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/FocusRect.h"
#include "qv8/platform/FontFromQt.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/widgets/panels/PbComboItemDrawing.h"
#include "qv8/widgets/panels/PbFocusEnterExit.h"

namespace qv8 {
namespace {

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
        // Compared as persistent indexes: the record of a selected item that
        // left the list reads as no item, and no selection after it is a
        // change all the same.
        if (QPersistentModelIndex(item) == FSelectedItem) return;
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

}  // namespace qv8
