/*
 * Declares a plot toolbar and the buttons it is made of. The toolbar owns its buttons and spacers
 * in one list, and each button points back to it for the shared image list, translation and the
 * host. Visibility and latched modes are kept in the buttons themselves, so most of the toolbar's
 * properties read and write a button found by its type. Clicks and the DoButtonClick methods meet
 * in RunAction, which puts the host's events around DoAction.
 */
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "qv8/platform/ImageList.h"
#include "qv8/widgets/plot/vPlotObjects.h"
#include "qv8/widgets/plot/vPlotTypes.h"

namespace qv8::plot {

class TvPlotToolBar;

namespace vPlotToolBarEnums {
// Gives the namespace a meta-object of its own, which Q_ENUM_NS needs to register enums that stand
// outside a class.
Q_NAMESPACE
enum TvPlotToolBarButtonType : std::uint8_t {
    // This order is not the order on screen, which comes from the AddButton calls in the
    // constructor; zoom out and zoom in, for example, stand before select there.
    iptbbtResume,
    iptbbtPause,
    iptbbtScrollAxesMode,
    iptbbtZoomAxesMode,
    iptbbtSelect,
    iptbbtZoomBox,
    iptbbtZoomOut,
    iptbbtZoomIn,
    iptbbtCursor,
    iptbbtEdit,
    iptbbtCopy,
    iptbbtSave,
    iptbbtPrint,
    iptbbtPreview
};
Q_ENUM_NS(TvPlotToolBarButtonType)
enum TvPlotToolBarButtonStyle : std::uint8_t { iptbbsButton, iptbbsSpacer };
Q_ENUM_NS(TvPlotToolBarButtonStyle)
}  // namespace vPlotToolBarEnums

using namespace vPlotToolBarEnums;

// A picture button of the toolbar, or a 10-pixel spacer.
class TvPlotToolBarButton : public TvPlotButton {
    Q_OBJECT
public:
    // The toolbar must not be null, as the methods use it unchecked. For a spacer the type has no
    // meaning.
    TvPlotToolBarButton(TvPlotToolBar* toolBar, TvPlotToolBarButtonStyle style, TvPlotToolBarButtonType type);

    // The untranslated text; DoMouseHint has the toolbar translate it each time the hint is shown.
    QString Hint;
    // The name of the picture among the toolbar's pictures; the picture is
    // loaded into the toolbar's image list at the first draw (ImageIndex
    // -1 until then).
    QString ImageName;
    // Index into the toolbar's list, not into one of the button's own. Setting it back to -1 makes
    // the next draw load the picture named by ImageName, so a change of that name needs this reset
    // as well.
    int ImageIndex = -1;
    TCustomImageList& ImageList() const;
    TvPlotToolBar* ToolBar() const { return FToolBar; }
    TvPlotToolBarButtonStyle Style() const { return FStyle; }
    TvPlotToolBarButtonType Type() const { return FType; }
    // A copy of the toolbar's FlatButtons, written to all buttons by SetFlatButtons.
    bool Flat = false;
    // Set by mouse moves whether or not the button is flat, though only the flat look makes use of
    // it.
    bool MouseOver() const { return FMouseOver; }

    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    void vMouseMove(TvHintData& hintData, TShiftState shift, int x, int y, int screenX, int screenY,
                    bool dblClickActive) override;
    void DoMouseHint(const TvPlotMouseData& mouseData, TvHintData& hintData) override;
    void DoMouseNotOver() override;
    static void DrawLoweredEdge(TCanvas& canvas, const TRect& rect);
    static void DrawRaisedEdge(TCanvas& canvas, const TRect& rect);

private:
    void LoadPicture();

    // Not owned: the toolbar owns the button and so outlives it.
    TvPlotToolBar* FToolBar;
    TvPlotToolBarButtonStyle FStyle;
    TvPlotToolBarButtonType FType;
    bool FMouseOver = false;
};

// A row of buttons at the edge of the plot: resume and pause tracking, axes
// mode, zoom, select, zoom box, cursor, properties, copy, save, print and
// preview. Each action asks the plot's before-event first, which may cancel
// it, and reports the after-event (the properties action has none).
class TvPlotToolBar : public TvPlotLayoutObject {
    Q_OBJECT
    Q_PROPERTY(bool ShowResumeButton READ ShowResumeButton WRITE SetShowResumeButton)
    Q_PROPERTY(bool ShowPauseButton READ ShowPauseButton WRITE SetShowPauseButton)
    Q_PROPERTY(bool ShowAxesModeButtons READ ShowAxesModeButtons WRITE SetShowAxesModeButtons)
    Q_PROPERTY(bool ShowZoomInOutButtons READ ShowZoomInOutButtons WRITE SetShowZoomInOutButtons)
    Q_PROPERTY(bool ShowSelectButton READ ShowSelectButton WRITE SetShowSelectButton)
    Q_PROPERTY(bool ShowZoomBoxButton READ ShowZoomBoxButton WRITE SetShowZoomBoxButton)
    Q_PROPERTY(bool ShowCursorButton READ ShowCursorButton WRITE SetShowCursorButton)
    Q_PROPERTY(bool ShowEditButton READ ShowEditButton WRITE SetShowEditButton)
    Q_PROPERTY(bool ShowCopyButton READ ShowCopyButton WRITE SetShowCopyButton)
    Q_PROPERTY(bool ShowSaveButton READ ShowSaveButton WRITE SetShowSaveButton)
    Q_PROPERTY(bool ShowPrintButton READ ShowPrintButton WRITE SetShowPrintButton)
    Q_PROPERTY(bool ShowPreviewButton READ ShowPreviewButton WRITE SetShowPreviewButton)
    Q_PROPERTY(double ZoomInOutFactor READ ZoomInOutFactor WRITE SetZoomInOutFactor)
    Q_PROPERTY(bool FlatBorder READ FlatBorder WRITE SetFlatBorder)
    Q_PROPERTY(bool FlatButtons READ FlatButtons WRITE SetFlatButtons)
    Q_PROPERTY(bool SmallButtons READ SmallButtons WRITE SetSmallButtons)
    Q_CLASSINFO("default ShowResumeButton", "True")
    Q_CLASSINFO("default ShowPauseButton", "True")
    Q_CLASSINFO("default ShowAxesModeButtons", "True")
    Q_CLASSINFO("default ShowZoomInOutButtons", "True")
    Q_CLASSINFO("default ShowSelectButton", "False")
    Q_CLASSINFO("default ShowZoomBoxButton", "True")
    Q_CLASSINFO("default ShowCursorButton", "True")
    Q_CLASSINFO("default ShowEditButton", "True")
    Q_CLASSINFO("default ShowCopyButton", "True")
    Q_CLASSINFO("default ShowSaveButton", "True")
    Q_CLASSINFO("default ShowPrintButton", "True")
    Q_CLASSINFO("default ShowPreviewButton", "False")
    Q_CLASSINFO("default ZoomInOutFactor", "2")
    Q_CLASSINFO("default FlatBorder", "False")
    Q_CLASSINFO("default FlatButtons", "False")
    Q_CLASSINFO("default SmallButtons", "False")
public:
    // The owner may be null; the toolbar then still latches its buttons, but actions on the plot
    // do nothing. onChange serves the toolbar and each of its buttons.
    TvPlotToolBar(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                  TNotifyEvent onRename);
    ~TvPlotToolBar() override;

    TvPlotToolBarButton& Button(TvPlotToolBarButtonType type) const;
    // Contains the spacers too, so callers looking for real buttons must check Style().
    const std::vector<std::unique_ptr<TvPlotToolBarButton>>& Buttons() const { return FButtons; }

// Generates the getter and setter for properties that stand for a single button. The axes mode and
// zoom properties control two buttons each and are therefore written out.
#define QV8_SHOW(name, type)                                                   \
    bool Show##name() const { return Button(type).Visible(); }                 \
    void SetShow##name(bool value) { Button(type).SetVisible(value); }
    QV8_SHOW(ResumeButton, iptbbtResume)
    QV8_SHOW(PauseButton, iptbbtPause)
    QV8_SHOW(SelectButton, iptbbtSelect)
    QV8_SHOW(ZoomBoxButton, iptbbtZoomBox)
    QV8_SHOW(CursorButton, iptbbtCursor)
    QV8_SHOW(EditButton, iptbbtEdit)
    QV8_SHOW(CopyButton, iptbbtCopy)
    QV8_SHOW(SaveButton, iptbbtSave)
    QV8_SHOW(PrintButton, iptbbtPrint)
    QV8_SHOW(PreviewButton, iptbbtPreview)
#undef QV8_SHOW
    bool ShowAxesModeButtons() const { return Button(iptbbtScrollAxesMode).Visible(); }
    void SetShowAxesModeButtons(bool value);
    // Reads one button of the pair; the setter keeps both alike, but hiding one through Button()
    // directly can make them differ.
    bool ShowZoomInOutButtons() const { return Button(iptbbtZoomIn).Visible(); }
    void SetShowZoomInOutButtons(bool value);
    // Used by ZoomAll for linear axes only; axes of other scales move by a fixed step.
    double ZoomInOutFactor() const { return FZoomInOutFactor; }
    // Below 1 stores 1.
    void SetZoomInOutFactor(double value) { SetDoubleProperty(FZoomInOutFactor, std::max(1.0, value)); }
    bool FlatBorder() const { return FFlatBorder; }
    void SetFlatBorder(bool value) { SetBooleanProperty(FFlatBorder, value); }
    bool FlatButtons() const { return FFlatButtons; }
    void SetFlatButtons(bool value);
    bool SmallButtons() const { return FSmallButtons; }
    void SetSmallButtons(bool value);

    // There is no separate flag for these modes: the latched button is the state, so releasing the
    // button ends the mode.
    bool ZoomBoxActive() const { return Button(iptbbtZoomBox).Down(); }
    bool CursorActive() const { return Button(iptbbtCursor).Down(); }
    bool SelectActive() const { return Button(iptbbtSelect).Down(); }

    // These run the same action as a click, with the host's events and the chance to cancel.
    // Select, zoom box and cursor toggle, so a second call switches them off again.
    void DoButtonClickResume() { RunAction(iptbbtResume); }
    void DoButtonClickPause() { RunAction(iptbbtPause); }
    void DoButtonClickScrollAxesMode() { RunAction(iptbbtScrollAxesMode); }
    void DoButtonClickZoomAxesMode() { RunAction(iptbbtZoomAxesMode); }
    void DoButtonClickZoomIn() { RunAction(iptbbtZoomIn); }
    void DoButtonClickZoomOut() { RunAction(iptbbtZoomOut); }
    void DoButtonClickSelect() { RunAction(iptbbtSelect); }
    void DoButtonClickZoomBox() { RunAction(iptbbtZoomBox); }
    void DoButtonClickCursor() { RunAction(iptbbtCursor); }
    void DoButtonClickEdit() { RunAction(iptbbtEdit); }
    void DoButtonClickCopy() { RunAction(iptbbtCopy); }
    void DoButtonClickSave() { RunAction(iptbbtSave); }
    void DoButtonClickPrint() { RunAction(iptbbtPrint); }
    void DoButtonClickPreview() { RunAction(iptbbtPreview); }
    // Skips RunAction, so the host gets no click events and cannot cancel, and a cursor that is
    // already off stays off. DownChanged still handles hiding the data cursors.
    void TurnOffCursor() { Button(iptbbtCursor).SetDown(false); }

    // Spacer visibility, enabling by tracking and button placement, as the
    // paint does them.
    void UpdateButtons();
    // Picture size plus 3 pixels on each side: 16 + 6 = 22 or 24 + 6 = 30.
    int ButtonSize() const { return FSmallButtons ? 22 : 30; }
    // The pictures of all buttons: 24 x 24, or 16 x 16 with SmallButtons.
    TCustomImageList& ImageList() { return FImageList; }

    // The thickness of the bar, one button plus the inset on both sides; the canvas is not
    // consulted.
    int GetRequiredSize(TCanvas& canvas) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    TvPlotObject* GetMouseOverObject(int x, int y) override;
    void ClearPopupMenu(QMenu* popupMenu) override;
    void NotificationSetFocus(TvPlotObject* sender) override;

private:
    void AddButton(TvPlotToolBarButtonType type, int group, const char* hint, const char* image);
    void AddSpacer();
    // The entry point for an action, also for one action started from within another, such as the
    // pause before a zoom. Calling DoAction directly would bypass the host's events.
    void RunAction(TvPlotToolBarButtonType type);
    void DoAction(TvPlotToolBarButtonType type);
    void SetAxesMode(TvPlotAxisMode mode);
    void ZoomAll(bool in);
    void GroupRelease(TvPlotToolBarButton* sender);
    void DownChanged(TvPlotToolBarButton* sender);

    // Owns buttons and spacers in order from left to right. They are held by pointer because
    // callbacks and FSpacers keep raw pointers to them, which must survive growth of the vector.
    std::vector<std::unique_ptr<TvPlotToolBarButton>> FButtons;
    // Points to the spacers inside FButtons without owning them. UpdateButtons matches them by
    // position, so their order counts.
    std::vector<TvPlotToolBarButton*> FSpacers;
    // Starts at the size that goes with FSmallButtons being false; SetSmallButtons changes both
    // together.
    TCustomImageList FImageList{24, 24};
    // The setter keeps this at 1 or more, so the 1 / FZoomInOutFactor in ZoomAll cannot divide by
    // zero, and zooming in does not turn into zooming out.
    double FZoomInOutFactor = 2;
    bool FFlatBorder = false;
    bool FFlatButtons = false;
    bool FSmallButtons = false;
};

}  // namespace qv8::plot
