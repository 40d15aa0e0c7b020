/*
 * Declares a figure that is laid over a plot's data view, configured through Qt properties, drawn
 * on a canvas and dragged with the mouse. Property setters store the wanted look and place.
 * Drawing turns these coordinates into pixels through the conversion methods, with each
 * coordinate's frame deciding between percent of the data view and the units of a channel's axis.
 * The box styles end in FinishBox, which leaves the click rectangle and the four corner grips
 * behind as shared state. A drag then runs from press over move to release, with the chosen action
 * and the starting values kept in the object between the events.
 */
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Brush.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Pen.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/plot/base/vTypes.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8::plot {

// Forward declarations are enough here because these classes appear only as pointers. A source
// file that calls into them has to include their own headers.
class TvPlotAxis;
class TvPlotChannelCustom;
class TvPlotDataView;

namespace vPlotAnnotationEnums {
// Gives the namespace a meta-object. Q_ENUM_NS below needs it, as these enums sit outside any
// QObject class.
Q_NAMESPACE
enum TvPlotAnnotationStyle : std::uint8_t {
    // The enumerators are numbered from 0 in the order written, so ipasText is 0 and ipasPolygon
    // is 10. Inserting one in the middle shifts all that follow, which matters wherever the number
    // rather than the name is kept.
    ipasText,
    ipasLine,
    ipasRectangle,
    ipasLineX,
    ipasLineY,
    ipasImage,
    ipasTextRectangle,
    ipasEllipse,
    ipasTextBox,
    ipasEllipse2,
    ipasPolygon,
    ipasRectangle2,
};
// Registers the enumerator names with Qt, so that a property of this type can be read and written
// by name. The default entries in the class below spell these names as text, which the compiler
// does not check, so a renamed enumerator must be changed there too.
Q_ENUM_NS(TvPlotAnnotationStyle)
// The frame an annotation's coordinates are given in by default.
enum TvPlotReferenceType : std::uint8_t { iprtDataView, iprtChannel, iprtXChannelYDataView, iprtXDataViewYChannel };
Q_ENUM_NS(TvPlotReferenceType)
// The frame of one coordinate: auto follows the reference type.
enum TvPlotReferenceIndividual : std::uint8_t { ipriDataView, ipriChannel, ipriAuto };
// As ipriAuto is the starting value of all four individual references, the reference type alone
// decides the frames until one of them is set.
Q_ENUM_NS(TvPlotReferenceIndividual)
enum TvAlignmentVertical : std::uint8_t { iavCenter, iavTop, iavBottom };
Q_ENUM_NS(TvAlignmentVertical)
}  // namespace vPlotAnnotationEnums

using namespace vPlotAnnotationEnums;

// One corner of an annotation's polygon.
struct TvPlotAnnotationPoint {
    // Both members have initializers, so a default-made point is (0, 0), and the struct can still
    // be built as {x, y}.
    double X = 0;
    double Y = 0;
};

// One free figure over the data view: a text, line, rectangle, ellipse,
// text box, picture, polygon, or a line across the data view. Positions and
// sizes are in percent of the data view or in the units of a channel's axes,
// chosen separately for X and Y and for position and size. The user may move
// and resize it with the mouse when allowed.
//
// Decided here: every figure needs the data view to be drawn (whether it
// shows is decided against the data view's rectangle); the pictures of the
// plot's image lists are taken as square. Pen and brush styles are published
// as ordinals; one outside its style's range is refused with the conversion
// error.
class TvPlotAnnotation : public TvPlotObject {
    Q_OBJECT
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotAnnotationStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceType Reference READ Reference WRITE SetReference)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceIndividual ReferencePositionX READ
                   ReferencePositionX WRITE SetReferencePositionX)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceIndividual ReferencePositionY READ
                   ReferencePositionY WRITE SetReferencePositionY)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceIndividual ReferenceSizeX READ ReferenceSizeX WRITE
                   SetReferenceSizeX)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvPlotReferenceIndividual ReferenceSizeY READ ReferenceSizeY WRITE
                   SetReferenceSizeY)
    Q_PROPERTY(double X READ X WRITE SetX)
    Q_PROPERTY(double Y READ Y WRITE SetY)
    Q_PROPERTY(double X2 READ X2 WRITE SetX2)
    Q_PROPERTY(double Y2 READ Y2 WRITE SetY2)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
    Q_PROPERTY(qv8::TColor PenColor READ PenColor WRITE SetPenColor)
    Q_PROPERTY(int PenStyle READ PenStyleOrdinal WRITE SetPenStyleOrdinal)
    Q_PROPERTY(int PenWidth READ PenWidth WRITE SetPenWidth)
    Q_PROPERTY(qv8::TColor BrushColor READ BrushColor WRITE SetBrushColor)
    Q_PROPERTY(int BrushStyle READ BrushStyleOrdinal WRITE SetBrushStyleOrdinal)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(qv8::plot::vEnums::TvRotationAngle TextRotation READ TextRotation WRITE SetTextRotation)
    Q_PROPERTY(qv8::plot::vEnums::TvAlignmentHorizontal TextHorzAlignment READ TextHorzAlignment WRITE
                   SetTextHorzAlignment)
    Q_PROPERTY(qv8::plot::vPlotAnnotationEnums::TvAlignmentVertical TextVertAlignment READ TextVertAlignment WRITE
                   SetTextVertAlignment)
    Q_PROPERTY(qv8::plot::vEnums::TvAlignmentHorizontal TextLineAlignment READ TextLineAlignment WRITE
                   SetTextLineAlignment)
    Q_PROPERTY(double TextHorzMargin READ TextHorzMargin WRITE SetTextHorzMargin)
    Q_PROPERTY(double TextVertMargin READ TextVertMargin WRITE SetTextVertMargin)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int OuterMargin READ OuterMargin WRITE SetOuterMargin)
    Q_PROPERTY(int ImageListIndex READ ImageListIndex WRITE SetImageListIndex)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(QString ChannelName READ ChannelName WRITE SetChannelName)
    Q_PROPERTY(bool UserCanMove READ UserCanMove WRITE SetUserCanMove)
    Q_PROPERTY(bool UserCanSize READ UserCanSize WRITE SetUserCanSize)
    Q_PROPERTY(bool SelectModeOnlyInteraction READ SelectModeOnlyInteraction WRITE SetSelectModeOnlyInteraction)
    Q_PROPERTY(bool ClipToAxes READ ClipToAxes WRITE SetClipToAxes)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE SetShowFocusRect)
    Q_CLASSINFO("default Style", "ipasText")
    Q_CLASSINFO("default Reference", "iprtDataView")
    Q_CLASSINFO("default ReferencePositionX", "ipriAuto")
    Q_CLASSINFO("default ReferencePositionY", "ipriAuto")
    Q_CLASSINFO("default ReferenceSizeX", "ipriAuto")
    Q_CLASSINFO("default ReferenceSizeY", "ipriAuto")
    Q_CLASSINFO("default PenColor", "16777215")
    Q_CLASSINFO("default PenStyle", "0")
    Q_CLASSINFO("default PenWidth", "0")
    Q_CLASSINFO("default BrushColor", "16777215")
    Q_CLASSINFO("default BrushStyle", "0")
    Q_CLASSINFO("default TextRotation", "ira000")
    Q_CLASSINFO("default TextHorzAlignment", "iahCenter")
    Q_CLASSINFO("default TextVertAlignment", "iavCenter")
    Q_CLASSINFO("default TextLineAlignment", "iahCenter")
    Q_CLASSINFO("default OuterMargin", "0")
    Q_CLASSINFO("default ImageListIndex", "0")
    Q_CLASSINFO("default ImageIndex", "0")
    Q_CLASSINFO("default UserCanMove", "False")
    Q_CLASSINFO("default UserCanSize", "False")
    Q_CLASSINFO("default SelectModeOnlyInteraction", "True")
    Q_CLASSINFO("default ClipToAxes", "False")
    Q_CLASSINFO("default ShowFocusRect", "True")
public:
    // What a drag does, chosen at the press.
    enum class TvPlotAnnotationSelectStyle {
        // The idle state: FSelectStyle starts with this value, so a new annotation is not being
        // dragged.
        ipassNone,
        ipassMove,
        // The four corners follow the same order as Grips. With ipassSizeTopLeft at 2 and
        // ipassSizeBottomRight at 5, the value minus 2 is the index of the matching grip, 0 to 3.
        // Keep both orders the same when changing either.
        ipassSizeTopLeft,
        ipassSizeTopRight,
        ipassSizeBottomLeft,
        ipassSizeBottomRight
    };

    TvPlotAnnotation(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                     TNotifyEvent onRename);
    ~TvPlotAnnotation() override;

    TvPlotAnnotationStyle Style() const { return FStyle; }
    // Like most setters here, this passes the field by reference to a helper, and the write
    // happens there. Assigning the field directly elsewhere in the class bypasses whatever the
    // helper does besides storing.
    void SetStyle(TvPlotAnnotationStyle value) { SetProperty(FStyle, value); }
    TvPlotReferenceType Reference() const { return FReference; }
    void SetReference(TvPlotReferenceType value) { SetProperty(FReference, value); }
    TvPlotReferenceIndividual ReferencePositionX() const { return FReferencePositionX; }
    void SetReferencePositionX(TvPlotReferenceIndividual value) { SetProperty(FReferencePositionX, value); }
    TvPlotReferenceIndividual ReferencePositionY() const { return FReferencePositionY; }
    void SetReferencePositionY(TvPlotReferenceIndividual value) { SetProperty(FReferencePositionY, value); }
    TvPlotReferenceIndividual ReferenceSizeX() const { return FReferenceSizeX; }
    void SetReferenceSizeX(TvPlotReferenceIndividual value) { SetProperty(FReferenceSizeX, value); }
    TvPlotReferenceIndividual ReferenceSizeY() const { return FReferenceSizeY; }
    void SetReferenceSizeY(TvPlotReferenceIndividual value) { SetProperty(FReferenceSizeY, value); }
    // The coordinate setters also tell the plot the coordinates changed.
    double X() const { return FX; }
    // SetCoordinate receives the field itself by reference, so one function serves X, Y, X2, Y2,
    // Width and Height.
    void SetX(double value) { SetCoordinate(FX, value); }
    double Y() const { return FY; }
    void SetY(double value) { SetCoordinate(FY, value); }
    double X2() const { return FX2; }
    void SetX2(double value) { SetCoordinate(FX2, value); }
    double Y2() const { return FY2; }
    void SetY2(double value) { SetCoordinate(FY2, value); }
    double Width() const { return FWidth; }
    void SetWidth(double value) { SetCoordinate(FWidth, value); }
    double Height() const { return FHeight; }
    void SetHeight(double value) { SetCoordinate(FHeight, value); }
    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor value) { SetColorProperty(FPenColor, value); }
    TPenStyle PenStyle() const { return FPenStyle; }
    void SetPenStyle(TPenStyle value) { SetProperty(FPenStyle, value); }
    int PenStyleOrdinal() const { return static_cast<int>(FPenStyle); }
    // The value arrives as a plain int from the published property, so its range has to be checked
    // before the cast. A cast alone would accept a number that belongs to no style.
    void SetPenStyleOrdinal(int value);
    int PenWidth() const { return FPenWidth; }
    void SetPenWidth(int value) { SetIntegerProperty(FPenWidth, value); }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor value) { SetColorProperty(FBrushColor, value); }
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TBrushStyle value) { SetProperty(FBrushStyle, value); }
    int BrushStyleOrdinal() const { return static_cast<int>(FBrushStyle); }
    void SetBrushStyleOrdinal(int value);
    const QString& Text() const { return FText; }
    void SetText(const QString& value) { SetStringProperty(FText, value); }
    TvRotationAngle TextRotation() const { return FTextRotation; }
    void SetTextRotation(TvRotationAngle value) { SetProperty(FTextRotation, value); }
    TvAlignmentHorizontal TextHorzAlignment() const { return FTextHorzAlignment; }
    void SetTextHorzAlignment(TvAlignmentHorizontal value) { SetProperty(FTextHorzAlignment, value); }
    TvAlignmentVertical TextVertAlignment() const { return FTextVertAlignment; }
    void SetTextVertAlignment(TvAlignmentVertical value) { SetProperty(FTextVertAlignment, value); }
    TvAlignmentHorizontal TextLineAlignment() const { return FTextLineAlignment; }
    void SetTextLineAlignment(TvAlignmentHorizontal value) { SetProperty(FTextLineAlignment, value); }
    double TextHorzMargin() const { return FTextHorzMargin; }
    void SetTextHorzMargin(double value) { SetCharactersProperty(FTextHorzMargin, value); }
    double TextVertMargin() const { return FTextVertMargin; }
    void SetTextVertMargin(double value) { SetCharactersProperty(FTextVertMargin, value); }
    const TFont& Font() const { return FFont; }
    // Assigns into the existing member, so a reference obtained earlier from Font stays valid and
    // shows the new font.
    void SetFont(const TFont& value) { FFont = value; }
    int OuterMargin() const { return FOuterMargin; }
    void SetOuterMargin(int value) { SetIntegerProperty(FOuterMargin, value); }
    int ImageListIndex() const { return FImageListIndex; }
    // The index is not limited here; SelectedImageList maps it when it is used. 0 and 1 stand for
    // themselves and any other number gives 2, so 5 and -1 both select list 2.
    void SetImageListIndex(int value) { SetIntegerProperty(FImageListIndex, value); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value) { SetIntegerProperty(FImageIndex, value); }
    const QString& ChannelName() const { return FChannelName; }
    // Channel may already hold the object found under the previous name, so a new name concerns
    // FChannel as well as FChannelName.
    void SetChannelName(const QString& value);
    bool UserCanMove() const { return FUserCanMove; }
    void SetUserCanMove(bool value) { SetBooleanProperty(FUserCanMove, value); }
    bool UserCanSize() const { return FUserCanSize; }
    void SetUserCanSize(bool value) { SetBooleanProperty(FUserCanSize, value); }
    bool SelectModeOnlyInteraction() const { return FSelectModeOnlyInteraction; }
    void SetSelectModeOnlyInteraction(bool value) { SetBooleanProperty(FSelectModeOnlyInteraction, value); }
    bool ClipToAxes() const { return FClipToAxes; }
    void SetClipToAxes(bool value) { SetBooleanProperty(FClipToAxes, value); }
    bool ShowFocusRect() const { return FShowFocusRect; }
    void SetShowFocusRect(bool value) { SetBooleanProperty(FShowFocusRect, value); }

    // Null when the annotation has no picture of its own. The pointer is borrowed: FImage keeps
    // the ownership, so the caller must not delete it.
    const TBitmap* Image() const { return FImage.get(); }
    // Copies the picture (none frees the annotation's own); always repaints.
    void SetImage(const TBitmap* value);
    void ImageClear();
    // Leaves the annotation as it was when the file cannot be loaded.
    void ImageLoadFromFile(const QString& fileName);
    // The plot's image list that serves a picture without an Image.
    int SelectedImageList() const { return FImageListIndex == 0 || FImageListIndex == 1 ? FImageListIndex : 2; }

    int PolyPointAdd(double x, double y);
    // References handed out by PolyPoint are invalid after this, as the points they refer to are
    // destroyed.
    void PolyPointsClear() { FPolyPoints.clear(); }
    // The cast gives a signed count that compares cleanly with the signed index PolyPoint takes.
    // With no points the count is 0 and no index is valid.
    int PolyPointsCount() const { return static_cast<int>(FPolyPoints.size()); }
    // Raises "List index out of bounds (n)" outside 0..PolyPointsCount - 1.
    const TvPlotAnnotationPoint& PolyPoint(int index) const;

    TvPlotDataView* DataView() const { return FDataView; }
    // Stores the pointer without taking ownership. Null leaves the annotation without a data view,
    // and then nothing can be drawn.
    void SetDataView(TvPlotDataView* value) { FDataView = value; }
    // Looked up by ChannelName on first use and held from then on.
    TvPlotChannelCustom* Channel();

    // Positions along the X and Y directions of the plot in their frames.
    // Pixels of a position or size, within a million either way.
    static constexpr int kMaxPixels = 1000000;
    // The limit has to apply while the value is still a double, because converting a double
    // outside the range of int is undefined in C++. It also leaves room for later sums: two values
    // at the limit add up to 2000000, far below the largest 32-bit int.
    int PositionXToPixels(double value);
    int PositionYToPixels(double value);
    // The way back from the mouse to stored coordinates. A pixel is a whole number, so a position
    // converted to pixels and back may differ slightly from the original.
    double PixelsXToPosition(int pixel);
    double PixelsYToPosition(int pixel);
    // A size is a distance and a position is a place, so the two are converted separately and may
    // even use different frames. In percent of the data view, a width of 25 on a view 400 pixels
    // wide comes to about 100 pixels, wherever the view begins.
    int SizeXToPixels(double value);
    int SizeYToPixels(double value);
    double PixelsToSizeX(int pixels);
    double PixelsToSizeY(int pixels);

    // False until a drawing decides otherwise, so a new annotation does not count as showing.
    bool Showing() const { return FShowing; }
    TRect DrawRect() const { return FDrawRect; }
    TRect ClickRect() const { return FClickRect; }
    // Top-left, top-right, bottom-left, bottom-right.
    const std::array<TRect, 4>& Grips() const { return FGrips; }
    TvPlotAnnotationSelectStyle SelectStyle() const { return FSelectStyle; }
    // The styles whose corners the user may drag.
    bool IsSizable() const;

    // FDataView and FChannel are raw pointers that do not reset themselves when their object goes
    // away, so the removal of either object matters here.
    void NotificationRemove(TvPlotObject* sender) override;
    // FChannelName is a separate copy of the name and does not follow a renamed channel by itself,
    // while a held FChannel pointer still refers to the same object.
    void NotificationRename(TvPlotObject* sender) override;
    void NotificationSetFocus(TvPlotObject* sender) override;
    // For the box styles the click rectangle and grips come out of drawing, so after a property
    // change they describe the previous figure until the next draw.
    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    bool vMouseHitTest(const TvPlotMouseData& mouseData) override;
    // Starts a drag. The events arrive as separate calls, so what the press decides has to outlive
    // this one: the action in FSelectStyle and the starting values in FDown.
    void DoMouseLeft(const TvPlotMouseData& mouseData) override;
    void DoMouseMove(const TvPlotMouseData& mouseData) override;
    void DoMouseUp(const TvPlotMouseData& mouseData) override;
    TCursor GetMouseCursor(const TvPlotMouseData& mouseData) override;
    void ClearPopupMenu(QMenu* popupMenu) override;

private:
    // One entry for each of the four individual reference properties, so that a single UsesChannel
    // can answer for all of them. For example, with Reference at iprtChannel and ReferenceSizeX at
    // ipriDataView, the X size is in percent of the view, while the other three, left at ipriAuto,
    // follow the channel.
    enum TFrame { frPositionX, frPositionY, frSizeX, frSizeY };
    bool UsesChannel(TFrame frame) const;
    bool UsesAnyChannelFrame() const;
    // Not const, unlike the two questions above: finding a channel may store it in FChannel on
    // first use, and a const method could not call Channel.
    bool FramesAvailable();
    TvPlotAxis* ChannelAxis(bool xAxis);
    // The flag selects the direction, true for X and false for Y, so both directions share one
    // calculation and cannot drift apart.
    int PositionToPixels(bool xDirection, double value);
    int UnboundPositionToPixels(bool xDirection, double value);
    double PixelsToPosition(bool xDirection, int pixel);
    int SizeToPixels(bool xDirection, double value);
    double PixelsToSize(bool xDirection, int pixels);
    void SetCoordinate(double& field, double value);
    // Carries no argument, so a listener learns that some coordinate changed but not which one,
    // and has to read the values it needs.
    void FireCoordinatesChange();
    void ClipToChannelAxes(TCanvas& canvas);
    void DrawFigure(TCanvas& canvas, TColor backGroundColor);
    void DrawText(TCanvas& canvas, TColor backGroundColor, QPoint anchor);
    void DrawTextBox(TCanvas& canvas, TColor backGroundColor, QPoint anchor);
    // Takes a finished rectangle where DrawText and DrawTextBox take an anchor point, as here the
    // box is already fixed and the text has to fit its place in it.
    void DrawTextInBox(TCanvas& canvas, TColor backGroundColor, const TRect& box);
    void DrawPicture(TCanvas& canvas, QPoint anchor);
    // A line across the view has one free coordinate, passed as the pixel position in at; its
    // extent in the other direction comes from the view.
    void DrawAcross(TCanvas& canvas, TColor backGroundColor, bool xLine, int at);
    // A box style: the figure, then its click rectangle and grips.
    void FinishBox(TCanvas& canvas, TColor backGroundColor, const TRect& box, std::span<const QPoint> polygon = {});
    // Const, so it computes the rectangle without changing FDrawRect or FClickRect; the caller has
    // to keep the result if it is needed later.
    TRect TextRectAt(TCanvas& canvas, QPoint anchor, int w, int h) const;
    TRect ViewRect() const;
    // FDown allows each step to be measured from the press instead of from the step before. If the
    // mouse went down at 100 and is now at 130, the offset is 30 from the starting values, and
    // rounding to pixels does not add up over many moves.
    void MoveTo(const TvPlotMouseData& mouseData);
    void SizeTo(const TvPlotMouseData& mouseData);

    // These initial values have to agree with the default entries in the class information above.
    // If one side changes alone, the declared default no longer describes a new object.
    TvPlotAnnotationStyle FStyle = ipasText;
    TvPlotReferenceType FReference = iprtDataView;
    TvPlotReferenceIndividual FReferencePositionX = ipriAuto;
    TvPlotReferenceIndividual FReferencePositionY = ipriAuto;
    TvPlotReferenceIndividual FReferenceSizeX = ipriAuto;
    TvPlotReferenceIndividual FReferenceSizeY = ipriAuto;
    double FX = 0;
    double FY = 0;
    double FX2 = 0;
    double FY2 = 0;
    double FWidth = 0;
    double FHeight = 0;
    // The matching default entry is written as a number: 16777215 is 255 + 255 * 256 + 255 *
    // 65536, which is white with all three colour bytes full.
    TColor FPenColor = clWhite;
    TPenStyle FPenStyle = TPenStyle::psSolid;
    int FPenWidth = 0;
    TColor FBrushColor = clWhite;
    TBrushStyle FBrushStyle = TBrushStyle::bsSolid;
    QString FText;
    TvRotationAngle FTextRotation = ira000;
    TvAlignmentHorizontal FTextHorzAlignment = iahCenter;
    TvAlignmentVertical FTextVertAlignment = iavCenter;
    TvAlignmentHorizontal FTextLineAlignment = iahCenter;
    // Both text margins start at 1 and, unlike the outer margin, have no default entry above to
    // keep in step.
    double FTextHorzMargin = 1;
    double FTextVertMargin = 1;
    TFont FFont;
    int FOuterMargin = 0;
    int FImageListIndex = 0;
    int FImageIndex = 0;
    QString FChannelName;
    bool FUserCanMove = false;
    bool FUserCanSize = false;
    bool FSelectModeOnlyInteraction = true;
    bool FClipToAxes = false;
    bool FShowFocusRect = true;
    // The annotation's own copy, released with it. While it is null, the picture comes from the
    // plot's image list chosen by SelectedImageList.
    std::unique_ptr<TBitmap> FImage;
    std::vector<TvPlotAnnotationPoint> FPolyPoints;

    TvPlotDataView* FDataView = nullptr;
    // Null until Channel first finds the object. It is a held result, so it does not follow later
    // changes of FChannelName on its own.
    TvPlotChannelCustom* FChannel = nullptr;
    bool FShowing = false;
    TRect FDrawRect;
    TRect FClickRect;
    // The braces value-initialize all four rectangles, so Grips can be read before anything has
    // been drawn.
    std::array<TRect, 4> FGrips{};
    TvPlotAnnotationSelectStyle FSelectStyle = TvPlotAnnotationSelectStyle::ipassNone;
    // The press a drag started with.
    struct TDown {
        QPoint Mouse;
        QPoint AxisMouse;
        TRect Rect;
        // The same six values that SetCoordinate manages, as they stood at the press. They stay
        // fixed during the drag while the live fields change.
        double X = 0, Y = 0, X2 = 0, Y2 = 0, Width = 0, Height = 0;
        int AnchorX = 0, AnchorY = 0;
    } FDown;
    bool FRectChanged = false;
};

}  // namespace qv8::plot
