/*
 * Declares a measuring cursor that keeps its pointers and hint as positions in percent and leaves
 * the arithmetic to a plot channel. The channel reads the style and the pointer positions through
 * the IvPlotDataCursorTarget overrides, converts percent to pixels through the same interface, and
 * hands back values and text, which stay stored until the next report. Settings are published as
 * Qt properties, with their defaults repeated as class info text. The same object also receives
 * mouse, key, menu and notification calls from the plot, so dragging, snapping and drawing share
 * its private fields.
 */
#pragma once

#include <QObject>
#include <QString>

#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8::plot {

// Used here only as a pointer, so the incomplete type is enough; code that calls into the data
// view has to include its full header.
class TvPlotDataView;

namespace vPlotCursorEnums {
// Gives the namespace its own meta-object, without which the Q_ENUM_NS lines below have nothing to
// register with.
Q_NAMESPACE
enum TvPlotDataCursorStyle : std::uint8_t {
    // The order is part of a contract: CursorStyle() casts the number straight to the TStyle of
    // IvPlotDataCursorTarget. ipcsValueXY is 0 and ipcsInverseDeltaX is 5, so a style inserted in
    // the middle would shift the later ones and channels would compute the wrong quantity unless
    // both enums change together.
    ipcsValueXY,
    ipcsValueX,
    ipcsValueY,
    ipcsDeltaX,
    ipcsDeltaY,
    ipcsInverseDeltaX
};
// Registers the key names with Qt, so the Style property can be read and written as text such as
// "ipcsValueXY", the form the class info default uses.
Q_ENUM_NS(TvPlotDataCursorStyle)
enum TvOrientationSide : std::uint8_t { iosBottomRight, iosTopLeft };
Q_ENUM_NS(TvOrientationSide)
}  // namespace vPlotCursorEnums

// A measuring cursor over the data view: one or two pointer lines and a hint
// box with the values a channel reads at them. The channel computes the
// values and the text and hands them back.
class TvPlotDataCursor : public TvPlotManagerObject, public IvPlotDataCursorTarget, public IvPlotChannelCompanion {
    Q_OBJECT
    Q_PROPERTY(QString ChannelName READ ChannelName WRITE SetChannelName)
    Q_PROPERTY(bool ChannelAllowAll READ ChannelAllowAll WRITE SetChannelAllowAll)
    Q_PROPERTY(bool ChannelShowAllInLegend READ ChannelShowAllInLegend WRITE SetChannelShowAllInLegend)
    Q_PROPERTY(qv8::plot::vPlotCursorEnums::TvPlotDataCursorStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool UseChannelColor READ UseChannelColor WRITE SetUseChannelColor)
    Q_PROPERTY(bool HintShow READ HintShow WRITE SetHintShow)
    Q_PROPERTY(bool HintHideOnRelease READ HintHideOnRelease WRITE SetHintHideOnRelease)
    Q_PROPERTY(qv8::plot::vPlotCursorEnums::TvOrientationSide HintOrientationSide READ HintOrientationSide WRITE
                   SetHintOrientationSide)
    Q_PROPERTY(double HintPosition READ HintPosition WRITE SetHintPosition)
    Q_PROPERTY(double Pointer1Position READ Pointer1Position WRITE SetPointer1Position)
    Q_PROPERTY(double Pointer2Position READ Pointer2Position WRITE SetPointer2Position)
    Q_PROPERTY(int PointerPenWidth READ PointerPenWidth WRITE SetPointerPenWidth)
    Q_PROPERTY(bool MenuUserCanChangeOptions MEMBER FMenuUserCanChangeOptions)
    Q_PROPERTY(bool SnapToDataPoint READ SnapToDataPoint WRITE SetSnapToDataPoint)
    Q_PROPERTY(bool UseCachedInterpolatedData MEMBER FUseCachedInterpolatedData)
    Q_PROPERTY(bool MenuItemVisibleValueXY MEMBER FMenuItemVisibleValueXY)
    Q_PROPERTY(QString MenuItemCaptionValueXY MEMBER FMenuItemCaptionValueXY)
    Q_PROPERTY(bool MenuItemVisibleValueX MEMBER FMenuItemVisibleValueX)
    Q_PROPERTY(QString MenuItemCaptionValueX MEMBER FMenuItemCaptionValueX)
    Q_PROPERTY(bool MenuItemVisibleValueY MEMBER FMenuItemVisibleValueY)
    Q_PROPERTY(QString MenuItemCaptionValueY MEMBER FMenuItemCaptionValueY)
    Q_PROPERTY(bool MenuItemVisibleDeltaX MEMBER FMenuItemVisibleDeltaX)
    Q_PROPERTY(QString MenuItemCaptionDeltaX MEMBER FMenuItemCaptionDeltaX)
    Q_PROPERTY(bool MenuItemVisibleDeltaY MEMBER FMenuItemVisibleDeltaY)
    Q_PROPERTY(QString MenuItemCaptionDeltaY MEMBER FMenuItemCaptionDeltaY)
    Q_PROPERTY(bool MenuItemVisibleInverseDeltaX MEMBER FMenuItemVisibleInverseDeltaX)
    Q_PROPERTY(QString MenuItemCaptionInverseDeltaX MEMBER FMenuItemCaptionInverseDeltaX)
    // A new cursor is hidden: the one a plot makes for itself shows only when
    // asked for.
    Q_CLASSINFO("default Visible", "False")
    Q_CLASSINFO("default MenuItemVisibleValueXY", "True")
    Q_CLASSINFO("default MenuItemVisibleValueX", "True")
    Q_CLASSINFO("default MenuItemVisibleValueY", "True")
    Q_CLASSINFO("default MenuItemVisibleDeltaX", "True")
    Q_CLASSINFO("default MenuItemVisibleDeltaY", "True")
    Q_CLASSINFO("default MenuItemVisibleInverseDeltaX", "True")
    Q_CLASSINFO("default ChannelAllowAll", "True")
    Q_CLASSINFO("default ChannelShowAllInLegend", "True")
    Q_CLASSINFO("default Style", "ipcsValueXY")
    Q_CLASSINFO("default Color", "65535")
    Q_CLASSINFO("default UseChannelColor", "True")
    Q_CLASSINFO("default HintShow", "True")
    Q_CLASSINFO("default HintHideOnRelease", "False")
    Q_CLASSINFO("default HintOrientationSide", "iosBottomRight")
    Q_CLASSINFO("default HintPosition", "50")
    Q_CLASSINFO("default Pointer1Position", "50")
    Q_CLASSINFO("default Pointer2Position", "60")
    Q_CLASSINFO("default PointerPenWidth", "1")
    Q_CLASSINFO("default MenuUserCanChangeOptions", "True")
    Q_CLASSINFO("default SnapToDataPoint", "False")
    Q_CLASSINFO("default UseCachedInterpolatedData", "False")
public:
    TvPlotDataCursor(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                     TNotifyEvent onRename);
    ~TvPlotDataCursor() override;

    const QString& ChannelName() const { return FChannelName; }
    void SetChannelName(const QString& value);
    bool ChannelAllowAll() const { return FChannelAllowAll; }
    // Hands the field itself to the helper, which does the assignment. Setters further down that
    // assign directly, such as SetSnapToDataPoint, bypass this path, so the two kinds are not
    // interchangeable.
    void SetChannelAllowAll(bool value) { SetBooleanProperty(FChannelAllowAll, value); }
    bool ChannelShowAllInLegend() const { return FChannelShowAllInLegend; }
    void SetChannelShowAllInLegend(bool value) { SetBooleanProperty(FChannelShowAllInLegend, value); }
    vPlotCursorEnums::TvPlotDataCursorStyle Style() const { return FStyle; }
    // The style has dependent state, namely which pointers are shown and which way they run.
    // Change it through here and not by assigning FStyle, or those fields keep the values of the
    // previous style.
    void SetStyle(vPlotCursorEnums::TvPlotDataCursorStyle value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { SetColorProperty(FColor, value); }
    bool UseChannelColor() const { return FUseChannelColor; }
    void SetUseChannelColor(bool value) { SetBooleanProperty(FUseChannelColor, value); }
    bool HintShow() const { return FHintShow; }
    void SetHintShow(bool value) { SetBooleanProperty(FHintShow, value); }
    bool HintHideOnRelease() const { return FHintHideOnRelease; }
    void SetHintHideOnRelease(bool value) { SetBooleanProperty(FHintHideOnRelease, value); }
    vPlotCursorEnums::TvOrientationSide HintOrientationSide() const { return FHintSide; }
    void SetHintOrientationSide(vPlotCursorEnums::TvOrientationSide value) { SetProperty(FHintSide, value); }
    double HintPosition() const { return FHintPosition; }
    void SetHintPosition(double value) { SetDoubleProperty(FHintPosition, value); }
    // A percentage, not an axis value or a pixel; PositionPercentToPixelsX and
    // PositionPercentToPixelsY do the conversion.
    double Pointer1Position() const override { return FPointer1Position; }
    // Clamped to 0..100.
    void SetPointer1Position(double value);
    double Pointer2Position() const override { return FPointer2Position; }
    void SetPointer2Position(double value);
    int PointerPenWidth() const { return FPointerPenWidth; }
    void SetPointerPenWidth(int value) { SetIntegerProperty(FPointerPenWidth, value); }
    bool SnapToDataPoint() const { return FSnapToDataPoint; }
    // Stores the flag only. Switching it on does not move a pointer by itself; a snap has to
    // follow.
    void SetSnapToDataPoint(bool value) { FSnapToDataPoint = value; }
    bool UseCachedInterpolatedData() const { return FUseCachedInterpolatedData; }
    // The Qt property is declared with MEMBER, so a write through the property system sets the
    // field and skips this setter. Logic added here would not run for such writes.
    void SetUseCachedInterpolatedData(bool value) { FUseCachedInterpolatedData = value; }

    double ValueX() const { return FValueX; }
    double ValueY() const { return FValueY; }
    TvPlotDataPointStatus Status() const { return FStatus; }
    // Refers to the live member, so a held reference shows the next text as soon as SetDisplayText
    // runs. Copy the string to keep an earlier reading.
    const QString& DisplayText() const { return FDisplayText; }
    bool Pointer1Shown() const { return FPointer1Shown; }
    bool Pointer2Shown() const { return FPointer2Shown; }
    bool Pointer1Vertical() const { return FPointer1Vertical; }
    bool Pointer2Vertical() const { return FPointer2Vertical; }
    bool HintVertical() const { return FHintVertical; }
    const TRect& HintRect() const { return FHintRect; }
    // Current state, as opposed to the HintShow setting. It starts false while HintShow starts
    // true, so the two can differ.
    bool HintShowing() const { return FHintShowing; }
    // The six style items of the popup menu: visibility and caption.
    bool MenuItemVisible(vPlotCursorEnums::TvPlotDataCursorStyle style) const;
    // The properties for these flags write the fields directly through MEMBER and do not pass
    // through here.
    void SetMenuItemVisible(vPlotCursorEnums::TvPlotDataCursorStyle style, bool value);
    // Each style has its own visibility and caption field plus two properties, so a style added to
    // the enum needs all four as well as its case in these lookups.
    QString MenuItemCaption(vPlotCursorEnums::TvPlotDataCursorStyle style) const;
    bool MenuUserCanChangeOptions() const { return FMenuUserCanChangeOptions; }
    void SetMenuUserCanChangeOptions(bool value) { FMenuUserCanChangeOptions = value; }

    TvPlotDataView* DataView() const { return FDataView; }
    // Keeps the bare pointer and takes no ownership here. It is null until set, so users of
    // DataView() must allow for that.
    void SetDataView(TvPlotDataView* value) { FDataView = value; }
    // Not const, so const members such as KeepsSelected and the percent conversions cannot call
    // it.
    TvPlotChannelCustom* Channel();

    // The channels report here.
    void SetCursorValues(TvPlotDataPointStatus status, double y, double x);
    void UpdateCursor();
    void DoSnapToDataPoint();
    // The Y a strip-chart channel has at x, read by moving the cursor there
    // and back; Null without such a channel.
    TvPlotDataPointStatus GetInterpolatedYValue(const QString& channelName, double xValue, double& yValue);

    // ---- IvPlotDataCursorTarget ----
    TStyle CursorStyle() const override { return static_cast<TStyle>(FStyle); }
    // The pixel comes back through the reference and the bool tells whether the conversion worked,
    // so check the result before using pixels.
    bool PositionPercentToPixelsX(double percent, int& pixels) const override;
    bool PositionPercentToPixelsY(double percent, int& pixels) const override;
    // The argument order flips: SetValues(3, 7) becomes SetCursorValues(ipdpsValid, 7, 3), with y
    // ahead of x. The status is fixed as valid, so a reading with another status has to go through
    // SetCursorValues.
    void SetValues(double x, double y) override { SetCursorValues(ipdpsValid, y, x); }
    void SetDisplayText(const QString& text) override { FDisplayText = text; }
    bool KeepsSelected(const TvPlotChannelCustom* channel) const override;

    void SetVisible(bool value) override;
    void SetXYAxesReversed(bool value) override;
    void NotificationRemove(TvPlotObject* sender) override;
    void NotificationRename(TvPlotObject* sender) override;
    void NotificationSetFocus(TvPlotObject* sender) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    bool vMouseHitTest(const TvPlotMouseData& mouseData) override;
    void DoMouseLeft(const TvPlotMouseData& mouseData) override;
    void DoMouseMove(const TvPlotMouseData& mouseData) override;
    void DoMouseUp(const TvPlotMouseData& mouseData) override;
    void DoGotFocus() override;
    TCursor GetMouseCursor(const TvPlotMouseData& mouseData) override;
    // The key is passed by reference, so a change made here reaches the caller. SnapKeyDown gets a
    // copy and answers through its bool instead.
    void vKeyDown(int& key, TShiftState shift, QMenu* popupMenu) override;
    void ClearPopupMenu(QMenu* popupMenu) override;

private:
    // A single value names the dragged part, so the hint and the two pointers can never be dragged
    // at the same time.
    enum class TDrag { None, Hint, Pointer1, Pointer2 };
    bool AllChannels() const;
    void ApplyStyle();
    bool IsDifferenceStyle() const;
    TRect PointerHitRect(bool vertical, double position) const;
    // hitRect is an output: the caller passes the rectangle in which the area for this pointer is
    // to be kept.
    void DrawPointer(TCanvas& canvas, bool vertical, double position, bool dragged, TRect& hitRect);
    void DrawHint(TCanvas& canvas, TColor penColor, bool channelExists);
    TRect PlaceHint(int w, int h, int a);
    // True selects the first pointer and false the second; MovePointerToDataPoint uses the same
    // flag.
    void SnapPointer(bool pointer1);
    // The point of one channel nearest to x, and its distance; -1 for none.
    static int NearestIndex(TvPlotChannelCustom& channel, double x, double& distance);
    void MovePointerToDataPoint(bool pointer1, TvPlotChannelCustom* channel, int index, int offset);
    // The keys with snapping: the pointer moves by data points from where it
    // snapped; false for a key that does nothing here.
    bool SnapKeyDown(int key, bool ctrl, double xPixel, double yPixel);
    // Returned by value, so the list does not follow channels added or removed later, and its
    // pointers are good only as long as the channels exist.
    std::vector<TvPlotChannelCustom*> PlotChannels() const;
    void ClampPositions();
    void AddChannelMenu(QMenu* popupMenu);
    void AddStyleMenu(QMenu* popupMenu);
    void AddOptionsMenu(QMenu* popupMenu);

    // The selection is kept by name, while FChannel holds a pointer. A renamed channel has to be
    // followed here, or the name no longer finds it.
    QString FChannelName;
    bool FChannelAllowAll = true;
    bool FChannelShowAllInLegend = true;
    vPlotCursorEnums::TvPlotDataCursorStyle FStyle = vPlotCursorEnums::ipcsValueXY;
    TFont FFont;
    // The class info repeats this default as the number 65535. Qt does not compare such text with
    // the initialisers, so change both together; the same goes for the other defaults.
    TColor FColor = clYellow;
    bool FUseChannelColor = true;
    bool FHintShow = true;
    bool FHintHideOnRelease = false;
    vPlotCursorEnums::TvOrientationSide FHintSide = vPlotCursorEnums::iosBottomRight;
    double FHintPosition = 50;
    double FPointer1Position = 50;
    // Starts 10 percent away from the first pointer (60 - 50), so a difference style begins with a
    // nonzero span. Equal positions would give a delta of 0, which has no inverse.
    double FPointer2Position = 60;
    int FPointerPenWidth = 1;
    bool FMenuUserCanChangeOptions = true;
    bool FSnapToDataPoint = false;
    bool FUseCachedInterpolatedData = false;
    bool FMenuItemVisibleValueXY = true;
    // The captions have no class info default, unlike the visibility flags, so these initialisers
    // are the one place in this header that sets them.
    QString FMenuItemCaptionValueXY = QStringLiteral("Value X-Y");
    bool FMenuItemVisibleValueX = true;
    QString FMenuItemCaptionValueX = QStringLiteral("Value X");
    bool FMenuItemVisibleValueY = true;
    QString FMenuItemCaptionValueY = QStringLiteral("Value Y");
    bool FMenuItemVisibleDeltaX = true;
    QString FMenuItemCaptionDeltaX = QStringLiteral("Period");
    bool FMenuItemVisibleDeltaY = true;
    QString FMenuItemCaptionDeltaY = QStringLiteral("Peak-Peak");
    bool FMenuItemVisibleInverseDeltaX = true;
    // Pairs with "Period" above and fits an X axis in time: a period of 0.02 s corresponds to 1 /
    // 0.02 = 50 Hz.
    QString FMenuItemCaptionInverseDeltaX = QStringLiteral("Frequency");

    double FValueX = 0;
    double FValueY = 0;
    // Starts as valid beside zero values, so a valid status alone does not show that a channel has
    // reported.
    TvPlotDataPointStatus FStatus = ipdpsValid;
    QString FDisplayText;
    bool FPointer1Shown = true;
    bool FPointer2Shown = true;
    // The starting flags fit the starting style ipcsValueXY: both pointers shown, the first
    // vertical and the second horizontal, so they cross. A different default style needs different
    // flags here.
    bool FPointer1Vertical = true;
    bool FPointer2Vertical = false;
    bool FHintVertical = true;
    TRect FPointer1Rect;
    TRect FPointer2Rect;
    TRect FHintRect;
    bool FHintShowing = false;
    // A plain pointer does not notice when its channel is deleted, so it must be dropped when the
    // channel is removed.
    TvPlotChannelCustom* FChannel = nullptr;
    TvPlotDataView* FDataView = nullptr;
    TDrag FDrag = TDrag::None;
    int FDownX = 0;
    int FDownY = 0;
    int FDragStartPixels = 0;
    // Where the last snap put a pointer: the channel's index among the
    // plot's channels and the data index; -1 before any snap.
    int FSnapChannelIndex = -1;
    // Means something only together with FSnapChannelIndex, so set and reset both as a pair. Index
    // 0 is a real point; test for -1 to detect that nothing has snapped yet.
    int FSnapDataIndex = -1;
};

}  // namespace qv8::plot
