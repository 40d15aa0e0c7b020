#pragma once

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Collection.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/TabStop.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GpImageList.h"



namespace qv8::gdiplus {

namespace RoundControlEnums {
Q_NAMESPACE
enum class TControlPosition { cpLeftInControl, cpRightInControl, cpLeft, cpRight };
Q_ENUM_NS(TControlPosition)
enum class TControlState { csNormal, csHover, csDown };
Q_ENUM_NS(TControlState)
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
Q_ENUM_NS(TEditCharCase)
}  // namespace RoundControlEnums

using namespace RoundControlEnums;

// The rounded, filled and outlined body that the rounded edit box sits on;
// the corners outside the body show what lies behind the panel.
class TRoundPanel : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(int Rounding READ Rounding WRITE SetRounding)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(qv8::TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Rounding", "8")
    Q_CLASSINFO("default Color", "0xFF000005")
    Q_CLASSINFO("default BorderColor", "0x808080")
public:
    explicit TRoundPanel(QWidget* parent = nullptr);

    int Rounding() const { return FRounding; }
    void SetRounding(int value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    int IndentLeft() const { return FIndentLeft; }
    int IndentRight() const { return FIndentRight; }

    // The body: the fill in the panel's colour with its outline, and the
    // light line along the top edge.
    void PaintBody(TCanvas& canvas);

protected:
    virtual void ColorChanged();
    // The content inside the body follows a new corner radius.
    virtual void RoundingChanged() { update(); }
    void paintEvent(QPaintEvent* event) override;

    int FIndentRight = 0;
    int FIndentLeft = 0;

private:
    int FRounding = 8;
    TColor FColor = clWindow;
    TColor FShadowColor = 0xD9D9D9;
    TColor FBorderColor = clGray;
    int FTag = 0;
};

class TRoundControls;

// One small image button of a round panel.
class TRoundControl : public TCollectionItem {
public:
    TRoundControl();
    ~TRoundControl() override;

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int ImageIndexHover() const { return FImageIndexHover; }
    void SetImageIndexHover(int value) { FImageIndexHover = value; }
    int ImageIndexDown() const { return FImageIndexDown; }
    void SetImageIndexDown(int value) { FImageIndexDown = value; }
    TGpGDIPPicture& Picture() const { return *FPicture; }
    TGpGDIPPicture& PictureHover() const { return *FPictureHover; }
    TGpGDIPPicture& PictureDown() const { return *FPictureDown; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& value) { FHint = value; }
    bool DropDown() const { return FDropDown; }
    void SetDropDown(bool value);
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* value) { FPopupMenu = value; }
    TControlPosition Position() const { return FPosition; }
    void SetPosition(TControlPosition value);
    TControlState State() const { return FState; }
    void SetState(TControlState value) { FState = value; }

    // Hint, the three indexes, Position and DropDown; not the pictures or
    // the menu.
    void Assign(const TCollectionItem& source) override;

private:
    void ReportChange();

    int FImageIndex = -1;
    int FImageIndexHover = -1;
    int FImageIndexDown = -1;
    std::unique_ptr<TGpGDIPPicture> FPicture;
    std::unique_ptr<TGpGDIPPicture> FPictureHover;
    std::unique_ptr<TGpGDIPPicture> FPictureDown;
    QString FHint;
    bool FDropDown = false;
    QPointer<QMenu> FPopupMenu;
    TControlPosition FPosition = TControlPosition::cpRightInControl;
    TControlState FState = TControlState::csNormal;
};

// The buttons of a round panel and the widths they take at each place.
class TRoundControls : public TOwnedCollection<TRoundControl> {
public:
    explicit TRoundControls(QObject* owner) : TOwnedCollection<TRoundControl>(owner) {}

    int LeftSize() const { return FLeftSize; }
    int LeftControlSize() const { return FLeftControlSize; }
    int RightSize() const { return FRightSize; }
    int RightControlSize() const { return FRightControlSize; }
    void SetImageListImageSize(int width, int height) {
        FImageListImageWidth = width;
        FImageListImageHeight = height;
    }
    // The width and height a button takes.
    QSize ControlSize(const TRoundControl& control) const;
    void UpdateSizes();

    std::function<void(TRoundControls&)> OnChange;

protected:
    void Update(TCollectionItem* item) override;

private:
    int FLeftSize = 0;
    int FLeftControlSize = 0;
    int FRightSize = 0;
    int FRightControlSize = 0;
    int FImageListImageWidth = 0;
    int FImageListImageHeight = 0;
};

using TControlClickEvent = std::function<void(QObject* sender, int index)>;

// A round panel with small image buttons inside its body or beside it. A
// click goes to the button under the pointer at release; a button pressed
// and released elsewhere returns to its normal look instead of staying
// pressed.
class TRoundControlPanel : public TRoundPanel {
    Q_OBJECT
    Q_PROPERTY(QString Version READ Version WRITE SetVersion STORED false)
public:
    explicit TRoundControlPanel(QWidget* parent = nullptr);
    ~TRoundControlPanel() override;

    TRoundControls& Controls() const { return *FRoundControls; }
    void SetControls(const TRoundControls& value) { FRoundControls->Assign(value); }
    TGpImageList* Images() const { return FImages; }
    void SetImages(TGpImageList* value);
    QString Version() const { return QStringLiteral("1.0.3.1"); }
    void SetVersion(const QString&) {}

    TControlClickEvent OnControlClick;

    // Sizes, indents, inner content and repaint after any button change.
    void UpdateControls();
    // The placed top-left corner of each button, in collection order.
    std::vector<QPoint> ControlPositions() const;
    // The button under x (edges excluded, the last in order wins); -1.
    int ControlAtPos(int x) const;

protected:
    virtual void DoControlClick(int index);
    virtual void UpdateInnerBounds() {}
    void RoundingChanged() override { UpdateControls(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PaintControls(TCanvas& canvas);

    std::unique_ptr<TRoundControls> FRoundControls;
    QPointer<TGpImageList> FImages;
};

// The borderless edit inside a rounded edit box: it draws a grey hint
// while it holds no text.
//
// NumbersOnly lets in only the digits 0 to 9 of what is typed, whichever
// way it comes: keys, an input method's commit and a drop. The full-width
// digits a Chinese input method gives (U+FF10 to U+FF19) are taken as
// those digits, as their user means them; every other character, digits of
// other scripts included, is left out. Pasted text is not filtered.
//
// The selection stays over a change of focus. With HideSelection it is not
// shown while the edit is not focused and comes back with the focus;
// without, it stays on view. AutoSelect selects the whole text when the
// focus comes by Tab; without it the edit shows the selection it kept.
class TEmptyEdit : public TGuardedEvents<QLineEdit> {
    Q_OBJECT
public:
    explicit TEmptyEdit(QWidget* parent = nullptr);

    const QString& EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString& value) { FEmptyText = value; }
    bool NumbersOnly() const { return FNumbersOnly; }
    void SetNumbersOnly(bool value) { FNumbersOnly = value; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);

    // What of typed text the edit lets in: all of it, or with NumbersOnly
    // its digits.
    QString Admitted(const QString& typed) const;
    // Inserts typed text at the caret as far as the edit lets it in.
    void InsertTyped(const QString& typed);

    // Called with each typed key before the edit handles it; answers false
    // to swallow the key.
    std::function<bool(QKeyEvent&)> OnKeyPressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void KeepSelection();
    void ShowKeptSelection();

    QString FEmptyText;
    bool FNumbersOnly = false;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    // The selection as the focus left (length 0: none), and the text it
    // selected in.
    int FKeptStart = 0;
    int FKeptLength = 0;
    bool FKeptCursorAtStart = false;
    QString FKeptText;
};

// The one-line value box of the editor's pages and dialogs: a rounded panel
// 24 pixels high with a borderless edit inside it. Most properties and all
// events are the inner edit's; each event reaches the box's handler with
// the box as sender.
//
// NumbersOnly filters what is typed, by keys or an input method, and what
// is dropped (see TEmptyEdit): pasted text and text set in code pass
// unchanged, as the platform's number-only edits do. MaxLength
// holds for all of them: a paste or a drop is cut to what fits, and so is
// text set in code.
class TRoundEdit : public TRoundControlPanel {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool NumbersOnly READ NumbersOnly WRITE SetNumbersOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(QString EmptyText READ EmptyText WRITE SetEmptyText)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
public:
    static constexpr int kHeight = 24;
    // A line edit's own largest length, what "no limit" gives it.
    static constexpr int kUnlimitedLength = 32767;

    explicit TRoundEdit(QWidget* parent = nullptr);
    ~TRoundEdit() override;

    TEmptyEdit& Edit() const { return *FEdit; }

    QString Text() const { return FEdit->text(); }
    // Shows value and fires OnChange once, unless it is the text shown.
    void SetText(const QString& value);
    bool ReadOnly() const { return FEdit->isReadOnly(); }
    void SetReadOnly(bool value) { FEdit->setReadOnly(value); }
    bool NumbersOnly() const { return FEdit->NumbersOnly(); }
    void SetNumbersOnly(bool value) { FEdit->SetNumbersOnly(value); }
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool AutoSelect() const { return FEdit->AutoSelect(); }
    void SetAutoSelect(bool value) { FEdit->SetAutoSelect(value); }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    bool HideSelection() const { return FEdit->HideSelection(); }
    void SetHideSelection(bool value) { FEdit->SetHideSelection(value); }
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar value);
    bool OEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool value) { FOEMConvert = value; }
    QString EmptyText() const { return FEdit->EmptyText(); }
    void SetEmptyText(const QString& value) { FEdit->SetEmptyText(value); }
    QString TextHint() const { return FEdit->placeholderText(); }
    void SetTextHint(const QString& value) { FEdit->setPlaceholderText(value); }
    // The inner edit's: disabling greys the edit, not the body.
    bool Enabled() const { return FEdit->isEnabled(); }
    void SetEnabled(bool value) { FEdit->setEnabled(value); }
    // Whether Tab reaches the inner edit; a click focuses it either way.
    bool TabStop() const { return TabStopOf(FEdit->focusPolicy()); }
    void SetTabStop(bool value) { FEdit->setFocusPolicy(FocusPolicyForTabStop(value)); }

    const TFont& Font() const { return FFont; }
    // Copied to the inner edit, its colour through the palette; the box
    // then keeps its own font.
    void SetFont(const TFont& value);
    TFont& FontRef() { return FFont; }
    // Follow the parent's font (keeping the own colour).
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    // Gives the focus to the inner edit (the box itself never takes it); the
    // exit and enter handlers of the change have fired when it returns.
    void SetFocus();
    // Left, top and width as asked; the height is always 24.
    void SetBounds(int left, int top, int width, int height);

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    std::function<void(QObject* sender, QChar& key)> OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void ColorChanged() override;
    void UpdateInnerBounds() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFont();
    void AdoptParentFont();
    bool ForwardKeyPress(QKeyEvent& event);
    void Fire(const TNotifyEvent& handler) { static_cast<void>(FireSurvived(this, handler)); }

    TEmptyEdit* FEdit;
    TFont FFont;
    bool FParentFont = true;
    int FMaxLength = 0;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    QChar FPasswordChar;
    bool FOEMConvert = false;
};

}  // namespace qv8::gdiplus
