/*
 * Declares the data area of a plot as a Qt object whose look and behavior are set through named
 * properties. The properties fall into two groups: those that feed drawing, which report a change
 * when set, and the axes control settings, which input handling reads when the next event arrives.
 * Axes are referred to by name and resolved on demand, so the view can be set up before its axes
 * exist. The mouse fields at the end carry one gesture from press to release and are shared by the
 * left drag, the right drag and the zoom box.
 */
#pragma once

#include <QObject>
#include <QString>

#include "qv8/platform/Color.h"
#include "qv8/widgets/plot/vPlotObjects.h"
#include "qv8/widgets/plot/vPlotTypes.h"

namespace qv8::plot {

// Only pointers to axes appear here, so the full definition is left to the source file.
class TvPlotAxis;

namespace vPlotDataViewEnums {
// Q_ENUM_NS works only inside a namespace that carries this macro.
Q_NAMESPACE
enum TvPlotAxesControlStyle : std::uint8_t { ipacsXAxis, ipacsYAxis, ipacsBoth, ipacsNone };
// Registers the enum with the meta-object system, so its values can be read and written by name,
// as in the ipacsBoth and ipacsXAxis defaults listed in the class.
Q_ENUM_NS(TvPlotAxesControlStyle)
}  // namespace vPlotDataViewEnums

using namespace vPlotDataViewEnums;

// The rectangle in which channels, limits, cursors and annotations are
// drawn: background, grid lines at the ticks of the named axes, border
// lines, the zoom box and axes control from inside the data area.
class TvPlotDataView : public TvPlotLayoutObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(bool BackgroundTransparent READ BackgroundTransparent WRITE SetBackgroundTransparent)
    Q_PROPERTY(qv8::TColor BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
    Q_PROPERTY(bool GridShow READ GridShow WRITE SetGridShow)
    Q_PROPERTY(QString GridXAxisName READ GridXAxisName WRITE SetGridXAxisName)
    Q_PROPERTY(QString GridYAxisName READ GridYAxisName WRITE SetGridYAxisName)
    Q_PROPERTY(qv8::TColor GridLineColor READ GridLineColor WRITE SetGridLineColor)
    Q_PROPERTY(bool GridLineShowLeft READ GridLineShowLeft WRITE SetGridLineShowLeft)
    Q_PROPERTY(bool GridLineShowTop READ GridLineShowTop WRITE SetGridLineShowTop)
    Q_PROPERTY(bool GridLineShowRight READ GridLineShowRight WRITE SetGridLineShowRight)
    Q_PROPERTY(bool GridLineShowBottom READ GridLineShowBottom WRITE SetGridLineShowBottom)
    Q_PROPERTY(bool GridLineShowXMajors READ GridLineShowXMajors WRITE SetGridLineShowXMajors)
    Q_PROPERTY(bool GridLineShowYMajors READ GridLineShowYMajors WRITE SetGridLineShowYMajors)
    Q_PROPERTY(bool GridLineShowXMinors READ GridLineShowXMinors WRITE SetGridLineShowXMinors)
    Q_PROPERTY(bool GridLineShowYMinors READ GridLineShowYMinors WRITE SetGridLineShowYMinors)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotGridLineStyle GridLineMajorStyle READ GridLineMajorStyle WRITE
                   SetGridLineMajorStyle)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotGridLineStyle GridLineMinorStyle READ GridLineMinorStyle WRITE
                   SetGridLineMinorStyle)
    Q_PROPERTY(bool GridLineXMajorCustom READ GridLineXMajorCustom WRITE SetGridLineXMajorCustom)
    Q_PROPERTY(qv8::TColor GridLineXMajorColor READ GridLineXMajorColor WRITE SetGridLineXMajorColor)
    Q_PROPERTY(int GridLineXMajorWidth READ GridLineXMajorWidth WRITE SetGridLineXMajorWidth)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotGridLineStyle GridLineXMajorStyle READ GridLineXMajorStyle WRITE
                   SetGridLineXMajorStyle)
    Q_PROPERTY(bool GridLineXMinorCustom READ GridLineXMinorCustom WRITE SetGridLineXMinorCustom)
    Q_PROPERTY(qv8::TColor GridLineXMinorColor READ GridLineXMinorColor WRITE SetGridLineXMinorColor)
    Q_PROPERTY(int GridLineXMinorWidth READ GridLineXMinorWidth WRITE SetGridLineXMinorWidth)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotGridLineStyle GridLineXMinorStyle READ GridLineXMinorStyle WRITE
                   SetGridLineXMinorStyle)
    Q_PROPERTY(bool GridLineYMajorCustom READ GridLineYMajorCustom WRITE SetGridLineYMajorCustom)
    Q_PROPERTY(qv8::TColor GridLineYMajorColor READ GridLineYMajorColor WRITE SetGridLineYMajorColor)
    Q_PROPERTY(int GridLineYMajorWidth READ GridLineYMajorWidth WRITE SetGridLineYMajorWidth)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotGridLineStyle GridLineYMajorStyle READ GridLineYMajorStyle WRITE
                   SetGridLineYMajorStyle)
    Q_PROPERTY(bool GridLineYMinorCustom READ GridLineYMinorCustom WRITE SetGridLineYMinorCustom)
    Q_PROPERTY(qv8::TColor GridLineYMinorColor READ GridLineYMinorColor WRITE SetGridLineYMinorColor)
    Q_PROPERTY(int GridLineYMinorWidth READ GridLineYMinorWidth WRITE SetGridLineYMinorWidth)
    Q_PROPERTY(qv8::plot::vPlotEnums::TvPlotGridLineStyle GridLineYMinorStyle READ GridLineYMinorStyle WRITE
                   SetGridLineYMinorStyle)
    Q_PROPERTY(bool AxesControlEnabled READ AxesControlEnabled WRITE SetAxesControlEnabled)
    Q_PROPERTY(qv8::plot::vPlotDataViewEnums::TvPlotAxesControlStyle AxesControlMouseStyle READ
                   AxesControlMouseStyle WRITE SetAxesControlMouseStyle)
    Q_PROPERTY(qv8::plot::vPlotDataViewEnums::TvPlotAxesControlStyle AxesControlWheelStyle READ
                   AxesControlWheelStyle WRITE SetAxesControlWheelStyle)
    Q_PROPERTY(bool AxesControlAllowInSelectMode READ AxesControlAllowInSelectMode WRITE
                   SetAxesControlAllowInSelectMode)
    Q_CLASSINFO("default BackgroundTransparent", "True")
    Q_CLASSINFO("default BackgroundColor", "8421376")
    Q_CLASSINFO("default GridShow", "True")
    Q_CLASSINFO("default GridLineColor", "32768")
    Q_CLASSINFO("default GridLineShowLeft", "True")
    Q_CLASSINFO("default GridLineShowTop", "True")
    Q_CLASSINFO("default GridLineShowRight", "True")
    Q_CLASSINFO("default GridLineShowBottom", "True")
    Q_CLASSINFO("default GridLineShowXMajors", "True")
    Q_CLASSINFO("default GridLineShowYMajors", "True")
    Q_CLASSINFO("default GridLineShowXMinors", "False")
    Q_CLASSINFO("default GridLineShowYMinors", "False")
    Q_CLASSINFO("default GridLineMajorStyle", "ipglsSolid")
    Q_CLASSINFO("default GridLineMinorStyle", "ipglsSolid")
    Q_CLASSINFO("default GridLineXMajorCustom", "False")
    Q_CLASSINFO("default GridLineXMajorColor", "32768")
    Q_CLASSINFO("default GridLineXMajorWidth", "0")
    Q_CLASSINFO("default GridLineXMajorStyle", "ipglsSolid")
    Q_CLASSINFO("default GridLineXMinorCustom", "False")
    Q_CLASSINFO("default GridLineXMinorColor", "32768")
    Q_CLASSINFO("default GridLineXMinorWidth", "0")
    Q_CLASSINFO("default GridLineXMinorStyle", "ipglsSolid")
    Q_CLASSINFO("default GridLineYMajorCustom", "False")
    Q_CLASSINFO("default GridLineYMajorColor", "32768")
    Q_CLASSINFO("default GridLineYMajorWidth", "0")
    Q_CLASSINFO("default GridLineYMajorStyle", "ipglsSolid")
    Q_CLASSINFO("default GridLineYMinorCustom", "False")
    Q_CLASSINFO("default GridLineYMinorColor", "32768")
    Q_CLASSINFO("default GridLineYMinorWidth", "0")
    Q_CLASSINFO("default GridLineYMinorStyle", "ipglsSolid")
    Q_CLASSINFO("default AxesControlEnabled", "False")
    Q_CLASSINFO("default AxesControlMouseStyle", "ipacsBoth")
    Q_CLASSINFO("default AxesControlWheelStyle", "ipacsXAxis")
    Q_CLASSINFO("default AxesControlAllowInSelectMode", "False")
public:
    // The pen of one kind of grid line.
    struct TGridLine {
        // While false, the other three fields are kept but not used for drawing, and the common
        // grid color and styles apply.
        bool Custom = false;
        TColor Color = clGreen;
        // The common pen has width 0 as well, so switching Custom on with untouched defaults does
        // not change the thickness.
        int Width = 0;
        TvPlotGridLineStyle Style = ipglsSolid;
    };

    // The owner is the host through which axes are found and events reported. The code checks it
    // for null before use; without one there are no axes to draw or move.
    TvPlotDataView(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                   TNotifyEvent onRename);

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { SetStringProperty(FTitle, value); }
    // When true, DrawBackground paints nothing and BackgroundColor has no effect.
    bool BackgroundTransparent() const { return FBackgroundTransparent; }
    void SetBackgroundTransparent(bool value) { SetBooleanProperty(FBackgroundTransparent, value); }
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor value) { SetColorProperty(FBackgroundColor, value); }
    // Governs more than the grid: with it off, the border lines and the selection frame are not
    // drawn either.
    bool GridShow() const { return FGridShow; }
    void SetGridShow(bool value) { SetBooleanProperty(FGridShow, value); }
    // Holds an axis name, or "<ALL>" in any case for the grid lines of all X axes. It can change
    // without a call to the setter, when the axis in use is renamed.
    const QString& GridXAxisName() const { return FGridXAxisName; }
    void SetGridXAxisName(const QString& value);
    const QString& GridYAxisName() const { return FGridYAxisName; }
    void SetGridYAxisName(const QString& value);
    // Colors the border lines and the grid lines of pens that are not custom. A custom pen never
    // changes the borders.
    TColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TColor value) { SetColorProperty(FGridLineColor, value); }
    // The four border switches work independently of each other, but all need GridShow.
    bool GridLineShowLeft() const { return FShowLeft; }
    void SetGridLineShowLeft(bool value) { SetBooleanProperty(FShowLeft, value); }
    bool GridLineShowTop() const { return FShowTop; }
    void SetGridLineShowTop(bool value) { SetBooleanProperty(FShowTop, value); }
    bool GridLineShowRight() const { return FShowRight; }
    void SetGridLineShowRight(bool value) { SetBooleanProperty(FShowRight, value); }
    bool GridLineShowBottom() const { return FShowBottom; }
    void SetGridLineShowBottom(bool value) { SetBooleanProperty(FShowBottom, value); }
    // The major and minor switches apply to custom pens too: a custom pen for a hidden kind of
    // line draws nothing.
    bool GridLineShowXMajors() const { return FShowXMajors; }
    void SetGridLineShowXMajors(bool value) { SetBooleanProperty(FShowXMajors, value); }
    bool GridLineShowYMajors() const { return FShowYMajors; }
    void SetGridLineShowYMajors(bool value) { SetBooleanProperty(FShowYMajors, value); }
    bool GridLineShowXMinors() const { return FShowXMinors; }
    void SetGridLineShowXMinors(bool value) { SetBooleanProperty(FShowXMinors, value); }
    bool GridLineShowYMinors() const { return FShowYMinors; }
    void SetGridLineShowYMinors(bool value) { SetBooleanProperty(FShowYMinors, value); }
    // The two common styles count only for pens whose Custom flag is off. They are shared by X and
    // Y; a different style per axis kind needs a custom pen.
    TvPlotGridLineStyle GridLineMajorStyle() const { return FMajorStyle; }
    void SetGridLineMajorStyle(TvPlotGridLineStyle value) { SetProperty(FMajorStyle, value); }
    TvPlotGridLineStyle GridLineMinorStyle() const { return FMinorStyle; }
    void SetGridLineMinorStyle(TvPlotGridLineStyle value) { SetProperty(FMinorStyle, value); }
    // The custom pens of the four kinds (X major, X minor, Y major, Y minor);
    // each write repaints.
    const TGridLine& GridLineXMajor() const { return FXMajor; }
    // Replaces the whole pen with a single change. The single-field setters below handle one field
    // per call, which suits the property system but reports field by field.
    void SetGridLineXMajor(const TGridLine& value) { SetGrid(FXMajor, value); }
    const TGridLine& GridLineXMinor() const { return FXMinor; }
    void SetGridLineXMinor(const TGridLine& value) { SetGrid(FXMinor, value); }
    const TGridLine& GridLineYMajor() const { return FYMajor; }
    void SetGridLineYMajor(const TGridLine& value) { SetGrid(FYMajor, value); }
    const TGridLine& GridLineYMinor() const { return FYMinor; }
    void SetGridLineYMinor(const TGridLine& value) { SetGrid(FYMinor, value); }
    // Switching Custom off keeps the stored color, width and style, so switching it on again
    // brings the same pen back.
    bool GridLineXMajorCustom() const { return FXMajor.Custom; }
    void SetGridLineXMajorCustom(bool value) { SetBooleanProperty(FXMajor.Custom, value); }
    TColor GridLineXMajorColor() const { return FXMajor.Color; }
    // Can be set while Custom is off; the value then waits until the flag is turned on.
    void SetGridLineXMajorColor(TColor value) { SetColorProperty(FXMajor.Color, value); }
    int GridLineXMajorWidth() const { return FXMajor.Width; }
    void SetGridLineXMajorWidth(int value) { SetIntegerProperty(FXMajor.Width, value); }
    TvPlotGridLineStyle GridLineXMajorStyle() const { return FXMajor.Style; }
    void SetGridLineXMajorStyle(TvPlotGridLineStyle value) { SetProperty(FXMajor.Style, value); }
    // The minor pen has its own flag, so major lines can be custom while minor lines follow the
    // common settings. Minor lines also need GridLineShowXMinors, which is off by default.
    bool GridLineXMinorCustom() const { return FXMinor.Custom; }
    void SetGridLineXMinorCustom(bool value) { SetBooleanProperty(FXMinor.Custom, value); }
    TColor GridLineXMinorColor() const { return FXMinor.Color; }
    void SetGridLineXMinorColor(TColor value) { SetColorProperty(FXMinor.Color, value); }
    int GridLineXMinorWidth() const { return FXMinor.Width; }
    void SetGridLineXMinorWidth(int value) { SetIntegerProperty(FXMinor.Width, value); }
    TvPlotGridLineStyle GridLineXMinorStyle() const { return FXMinor.Style; }
    void SetGridLineXMinorStyle(TvPlotGridLineStyle value) { SetProperty(FXMinor.Style, value); }
    // The Y pens are separate objects from the X pens; nothing set on one side carries over to the
    // other.
    bool GridLineYMajorCustom() const { return FYMajor.Custom; }
    void SetGridLineYMajorCustom(bool value) { SetBooleanProperty(FYMajor.Custom, value); }
    TColor GridLineYMajorColor() const { return FYMajor.Color; }
    void SetGridLineYMajorColor(TColor value) { SetColorProperty(FYMajor.Color, value); }
    int GridLineYMajorWidth() const { return FYMajor.Width; }
    void SetGridLineYMajorWidth(int value) { SetIntegerProperty(FYMajor.Width, value); }
    TvPlotGridLineStyle GridLineYMajorStyle() const { return FYMajor.Style; }
    void SetGridLineYMajorStyle(TvPlotGridLineStyle value) { SetProperty(FYMajor.Style, value); }
    bool GridLineYMinorCustom() const { return FYMinor.Custom; }
    void SetGridLineYMinorCustom(bool value) { SetBooleanProperty(FYMinor.Custom, value); }
    TColor GridLineYMinorColor() const { return FYMinor.Color; }
    void SetGridLineYMinorColor(TColor value) { SetColorProperty(FYMinor.Color, value); }
    int GridLineYMinorWidth() const { return FYMinor.Width; }
    void SetGridLineYMinorWidth(int value) { SetIntegerProperty(FYMinor.Width, value); }
    TvPlotGridLineStyle GridLineYMinorStyle() const { return FYMinor.Style; }
    void SetGridLineYMinorStyle(TvPlotGridLineStyle value) { SetProperty(FYMinor.Style, value); }
    // Stored without a repaint.
    bool AxesControlEnabled() const { return FAxesControlEnabled; }
    // Nothing on screen depends on this flag until the next mouse event, when Mode() reads it.
    void SetAxesControlEnabled(bool value) { FAxesControlEnabled = value; }
    // ipacsXAxis moves the X axes and, with Shift, the Y axes instead; ipacsYAxis is the mirror
    // image. ipacsBoth moves both kinds until a Shift-drag locks to one, and ipacsNone ignores the
    // moves of a left drag.
    TvPlotAxesControlStyle AxesControlMouseStyle() const { return FAxesControlMouseStyle; }
    void SetAxesControlMouseStyle(TvPlotAxesControlStyle value) { FAxesControlMouseStyle = value; }
    // Uses the same values for the wheel. With the default ipacsXAxis a plain turn goes to the X
    // axes and a turn with Shift to the Y axes.
    TvPlotAxesControlStyle AxesControlWheelStyle() const { return FAxesControlWheelStyle; }
    void SetAxesControlWheelStyle(TvPlotAxesControlStyle value) { FAxesControlWheelStyle = value; }
    bool AxesControlAllowInSelectMode() const { return FAxesControlAllowInSelectMode; }
    // Lets axes control keep working while the select tool is active. Unlike the three setters
    // above, this one goes through the property helper.
    void SetAxesControlAllowInSelectMode(bool value) { SetBooleanProperty(FAxesControlAllowInSelectMode, value); }

    // Percent runs from 0 at the left edge to 100 at the right, and in Y from 0 at the bottom to
    // 100 at the top. An area with no width or height gives 0 for that direction.
    double PixelsXToPositionPercent(int value) const;
    double PixelsYToPositionPercent(int value) const;
    // The way back rounds to whole pixels, so percent to pixel and back may differ slightly.
    // Values outside 0 to 100 are not clamped and land outside the area.
    int PositionPercentToPixelsX(double value) const;
    int PositionPercentToPixelsY(double value) const;

    bool ZoomBoxActive() const { return FZoomBoxActive; }
    // The raw corners, down point first, so Left may be greater than Right and Top greater than
    // Bottom. Meaningful only while ZoomBoxActive is true, because a left drag under axes control
    // moves the down point without the drag point.
    TRect ZoomBoxRect() const { return {FDownX, FDownY, FDragX, FDragY}; }

    // Not called from Draw, so the host has to call it before whatever should appear on top of the
    // background.
    void DrawBackground(TCanvas& canvas);
    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    // Also a separate step: Draw does not include the box, and this call does nothing while no box
    // is active.
    void DrawZoomBox(TCanvas& canvas);

    // Has to arrive before the axis is destroyed, or the next draw would use a dead pointer.
    void NotificationRemove(TvPlotObject* sender) override;
    void NotificationRename(TvPlotObject* sender) override;
    void NotificationSetFocus(TvPlotObject* sender) override;
    // The handlers expect the order press, moves, release. A move or release with no recorded
    // press returns at once.
    void DoMouseLeft(const TvPlotMouseData& mouseData) override;
    void DoMouseRight(const TvPlotMouseData& mouseData) override;
    void DoMouseMove(const TvPlotMouseData& mouseData) override;
    // May not return to a living object: the click it reports can delete this view, so a caller
    // must not rely on the view afterwards.
    void DoMouseUp(const TvPlotMouseData& mouseData) override;
    // Returns true when the axes were given the turn, and false when axes control is not the
    // current mode or the wheel style is ipacsNone.
    bool DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y) override;
    TvPlotObject* GetMouseOverObject(int x, int y) override;
    TCursor GetMouseCursor(const TvPlotMouseData& mouseData) override;
    // The key is passed by reference, so an Escape that cancels a zoom box can be set to 0 for the
    // caller.
    void vKeyDown(int& key, TShiftState shift, QMenu* popupMenu) override;
    void ClearPopupMenu(QMenu* popupMenu) override;

private:
    // Worked out on each call and never stored, so a change of tool on the toolbar takes effect
    // with the next event.
    enum class TMode { None, Select, ZoomBox, AxesControl };
    // Names the kind of axis that keeps moving; the other kind is held still. None lets both move.
    enum class TLock { None, X, Y };
    TMode Mode() const;
    void SetGrid(TGridLine& field, const TGridLine& value);
    // Returns null when there is no owner or the host knows no axis of that name, and the grid of
    // that direction is then left out.
    TvPlotAxis* GridAxis(bool xAxis);
    void DrawAxisGrid(TCanvas& canvas, bool xAxis);
    // Returns its own list of pointers, empty without an owner, so callers can loop over it
    // without a check.
    std::vector<TvPlotAxis*> AllAxes(bool xAxis) const;
    // The lock of a drag or wheel by the style and the Shift key.
    TLock LockFor(TvPlotAxesControlStyle style, TShiftState shift) const;
    // Works on the down and drag points, so it must run before DoMouseUp clears the gesture.
    void ApplyZoomBox();

    QString FTitle;
    // The initial values here are repeated as text in the Q_CLASSINFO entries above, so a changed
    // default has to be changed in both places.
    bool FBackgroundTransparent = true;
    TColor FBackgroundColor = clTeal;
    bool FGridShow = true;
    QString FGridXAxisName;
    QString FGridYAxisName;
    TColor FGridLineColor = clGreen;
    bool FShowLeft = true;
    bool FShowTop = true;
    bool FShowRight = true;
    bool FShowBottom = true;
    bool FShowXMajors = true;
    bool FShowYMajors = true;
    bool FShowXMinors = false;
    bool FShowYMinors = false;
    TvPlotGridLineStyle FMajorStyle = ipglsSolid;
    TvPlotGridLineStyle FMinorStyle = ipglsSolid;
    // These start from the defaults of TGridLine, which the Q_CLASSINFO entries for each pen
    // repeat as well.
    TGridLine FXMajor;
    TGridLine FXMinor;
    TGridLine FYMajor;
    TGridLine FYMinor;
    bool FAxesControlEnabled = false;
    TvPlotAxesControlStyle FAxesControlMouseStyle = ipacsBoth;
    TvPlotAxesControlStyle FAxesControlWheelStyle = ipacsXAxis;
    bool FAxesControlAllowInSelectMode = false;

    // Cached lookups of the two names above, not owned. Null means not found yet, and a change of
    // name or the removal of the axis sets it back to null.
    TvPlotAxis* FGridXAxis = nullptr;
    TvPlotAxis* FGridYAxis = nullptr;
    // Either flag keeps moves and the release alive; both are cleared together at the release.
    bool FLeftDown = false;
    bool FRightDown = false;
    // Where the last recorded press happened, for both buttons. Lock distance, right-button dead
    // zone and the zoom box are all measured from it.
    int FDownX = 0;
    int FDownY = 0;
    // The moving corner of the zoom box; it is not updated while a left drag moves axes.
    int FDragX = 0;
    int FDragY = 0;
    // Decides before Mode() in moves and releases, so a box once started is finished as a box even
    // if the toolbar changes meanwhile.
    bool FZoomBoxActive = false;
    // Shared by drag and wheel. A left press resets it, and a wheel turn under axes control
    // overwrites it.
    TLock FLock = TLock::None;
};

}  // namespace qv8::plot
