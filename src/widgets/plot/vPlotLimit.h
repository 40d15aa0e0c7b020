#pragma once

#include <QObject>
#include <QString>

#include "qv8/platform/Brush.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Pen.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/plot/base/vClasses.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8::plot {

class TvPlotAxis;

namespace vPlotLimitEnums {
Q_NAMESPACE
// The "X" styles put their lines at values of the X axis (vertical lines);
// the "Y" styles at values of the Y axis. A poly band's limits vary along
// positions on the other axis.
enum TvPlotLimitStyle : std::uint8_t { iplsLineX, iplsLineY, iplsBandX, iplsBandY, iplsPolyBandX, iplsPolyBandY };
Q_ENUM_NS(TvPlotLimitStyle)
}  // namespace vPlotLimitEnums

using namespace vPlotLimitEnums;

// A limit drawn in the units of one X and one Y axis: a line at a value, a
// band between two values, or a band whose lower and upper limits vary point
// by point. Lines and bands can be dragged when the user may move them.
//
// Pen and fill styles are published as their ordinals (the platform's pen
// and brush styles have no names of their own); an ordinal outside the
// style's range is refused with the conversion error, so a property file
// cannot set a style that does not exist.
class TvPlotLimit : public TvPlotObject {
    Q_OBJECT
    Q_PROPERTY(qv8::plot::vPlotLimitEnums::TvPlotLimitStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int LineWidth READ LineWidth WRITE SetLineWidth)
    Q_PROPERTY(int LineStyle READ LineStyleOrdinal WRITE SetLineStyleOrdinal)
    Q_PROPERTY(int FillStyle READ FillStyleOrdinal WRITE SetFillStyleOrdinal)
    Q_PROPERTY(QString XAxisName READ XAxisName WRITE SetXAxisName)
    Q_PROPERTY(QString YAxisName READ YAxisName WRITE SetYAxisName)
    Q_PROPERTY(double Line1Position READ Line1Position WRITE SetLine1Position)
    Q_PROPERTY(double Line2Position READ Line2Position WRITE SetLine2Position)
    Q_PROPERTY(bool UserCanMove READ UserCanMove WRITE SetUserCanMove)
    Q_PROPERTY(bool SelectModeOnlyInteraction READ SelectModeOnlyInteraction WRITE SetSelectModeOnlyInteraction)
    Q_PROPERTY(bool ClipToAxes READ ClipToAxes WRITE SetClipToAxes)
    Q_CLASSINFO("default Style", "iplsLineY")
    Q_CLASSINFO("default Color", "255")
    Q_CLASSINFO("default LineWidth", "0")
    Q_CLASSINFO("default LineStyle", "0")
    Q_CLASSINFO("default FillStyle", "0")
    Q_CLASSINFO("default Line1Position", "50")
    Q_CLASSINFO("default Line2Position", "50")
    Q_CLASSINFO("default UserCanMove", "False")
    Q_CLASSINFO("default SelectModeOnlyInteraction", "True")
    Q_CLASSINFO("default ClipToAxes", "False")
public:
    TvPlotLimit(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                TNotifyEvent onRename);

    TvPlotLimitStyle Style() const { return FStyle; }
    void SetStyle(TvPlotLimitStyle value) { SetProperty(FStyle, value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { SetColorProperty(FColor, value); }
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int value) { SetIntegerProperty(FLineWidth, value); }
    TPenStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TPenStyle value) { SetProperty(FLineStyle, value); }
    TBrushStyle FillStyle() const { return FFillStyle; }
    void SetFillStyle(TBrushStyle value) { SetProperty(FFillStyle, value); }
    int LineStyleOrdinal() const { return static_cast<int>(FLineStyle); }
    void SetLineStyleOrdinal(int value);
    int FillStyleOrdinal() const { return static_cast<int>(FFillStyle); }
    void SetFillStyleOrdinal(int value);
    const QString& XAxisName() const { return FXAxisName; }
    void SetXAxisName(const QString& value);
    const QString& YAxisName() const { return FYAxisName; }
    void SetYAxisName(const QString& value);
    double Line1Position() const { return FLine1Position; }
    void SetLine1Position(double value) { SetLinePosition(1, FLine1Position, value); }
    double Line2Position() const { return FLine2Position; }
    void SetLine2Position(double value) { SetLinePosition(2, FLine2Position, value); }
    bool UserCanMove() const { return FUserCanMove; }
    void SetUserCanMove(bool value) { SetBooleanProperty(FUserCanMove, value); }
    bool SelectModeOnlyInteraction() const { return FSelectModeOnlyInteraction; }
    void SetSelectModeOnlyInteraction(bool value) { FSelectModeOnlyInteraction = value; }
    bool ClipToAxes() const { return FClipToAxes; }
    void SetClipToAxes(bool value) { SetBooleanProperty(FClipToAxes, value); }

    // Poly band elements, drawn in the order added (positions ascending).
    // Raises "the Upper Limit must be greater than or equal to the Lower
    // Limit" and adds nothing when lower exceeds upper.
    void AddBandElement(double position, double upperLimit, double lowerLimit);
    void ClearAllElements();
    const TvLimitDataList& BandElements() const { return FElements; }

    // Limits that cover an area are painted before the data view's grid.
    bool IsAreaLimit() const;
    TvPlotAxis* XAxis();
    TvPlotAxis* YAxis();
    bool Line1Shown() const { return FLine1Shown; }
    bool Line2Shown() const { return FLine2Shown; }
    const TRect& Line1ClickRect() const { return FLine1Rect; }
    const TRect& Line2ClickRect() const { return FLine2Rect; }

    void NotificationRemove(TvPlotObject* sender) override;
    void NotificationRename(TvPlotObject* sender) override;
    void NotificationSetFocus(TvPlotObject* sender) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    bool vMouseHitTest(const TvPlotMouseData& mouseData) override;
    void DoMouseLeft(const TvPlotMouseData& mouseData) override;
    void DoMouseMove(const TvPlotMouseData& mouseData) override;
    void DoMouseUp(const TvPlotMouseData& mouseData) override;
    TCursor GetMouseCursor(const TvPlotMouseData& mouseData) override;
    void ClearPopupMenu(QMenu* popupMenu) override;

private:
    bool IsXStyle() const { return FStyle == iplsLineX || FStyle == iplsBandX || FStyle == iplsPolyBandX; }
    void SetLinePosition(int line, double& field, double value);
    // (value pixel, across pixel) as a client point: the value runs along
    // the style's own axis.
    QPoint Point(int along, int across) const;
    TRect Band(int along1, int across1, int along2, int across2) const;
    void DrawLine(TCanvas& canvas, TvPlotAxis& valueAxis, TvPlotAxis& acrossAxis, TColor backGroundColor);
    void DrawBand(TCanvas& canvas, TvPlotAxis& valueAxis, TvPlotAxis& acrossAxis);
    void DrawPolyBand(TCanvas& canvas, TvPlotAxis& valueAxis, TvPlotAxis& positionAxis);

    TvPlotLimitStyle FStyle = iplsLineY;
    TColor FColor = clRed;
    int FLineWidth = 0;
    TPenStyle FLineStyle = TPenStyle::psSolid;
    TBrushStyle FFillStyle = TBrushStyle::bsSolid;
    QString FXAxisName;
    QString FYAxisName;
    double FLine1Position = 50;
    double FLine2Position = 50;
    bool FUserCanMove = false;
    bool FSelectModeOnlyInteraction = true;
    bool FClipToAxes = false;
    TvLimitDataList FElements;

    TvPlotAxis* FXAxis = nullptr;
    TvPlotAxis* FYAxis = nullptr;
    bool FLine1Shown = false;
    bool FLine2Shown = false;
    TRect FLine1Rect;
    TRect FLine2Rect;
    bool FLine1Dragging = false;
    bool FLine2Dragging = false;
};

}  // namespace qv8::plot
