#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/PbFrameController.h"

namespace qv8 {

// The enumerations the panels publish, in a namespace of their own so that
// their value names are readable and writable by name.
namespace PbPanelEnums {
Q_NAMESPACE

enum class TPbGridStyle : std::uint8_t { gsDots, gsDottedLines, gsSolidLines };
Q_ENUM_NS(TPbGridStyle)

enum class TPbGroupBoxStyle : std::uint8_t { gsStandard, gsCustom, gsTopLine, gsFlat, gsBanner, gsUnderline };
Q_ENUM_NS(TPbGroupBoxStyle)

// Where a child sits in its container: docked to an edge, filling what the
// others leave, or placed freely (alNone).
enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

}  // namespace PbPanelEnums

using namespace PbPanelEnums;

// A notification that names its sender.
using TNotifyEvent = std::function<void(QObject* sender)>;

// A container with the library's frame model (outer frame, border band,
// inner frame, each on a chosen set of sides), a flat or gradient client
// area, an optional dot or line grid and a caption with vertical alignment
// and margins. A transparent panel paints no background: Qt composes it
// over its parent, so the parent's picture shows through.
class TPbCustomPanel : public TGuardedEvents<QWidget>, public IFrameControllerNotify {
    Q_OBJECT

public:
    explicit TPbCustomPanel(QWidget* parent = nullptr);
    ~TPbCustomPanel() override;

    // IFrameControllerNotify
    void FrameControllerChanged() override { UpdateFromFrameController(); }

    // ---- Properties ----
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TAlignmentVertical AlignmentVertical() const { return FAlignmentVertical; }
    virtual void SetAlignmentVertical(TAlignmentVertical value);
    TFrameStyleEx BorderInner() const { return FBorderInner; }
    virtual void SetBorderInner(TFrameStyleEx value);
    TFrameStyleEx BorderOuter() const { return FBorderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx value);
    TSides BorderSides() const { return FBorderSides; }
    virtual void SetBorderSides(TSides value);
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor value);
    TColor BorderHighlight() const { return FBorderHighlight; }
    virtual void SetBorderHighlight(TColor value);
    TColor BorderShadow() const { return FBorderShadow; }
    virtual void SetBorderShadow(TColor value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // When set, Color follows the parent's "Color" property.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int value);
    TPbFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TPbFrameController* value);
    TPbFrameControllerNotifications FrameControllerNotifications() const { return FFrameControllerNotifications; }
    void SetFrameControllerNotifications(TPbFrameControllerNotifications value) {
        FFrameControllerNotifications = value;
    }
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value);
    TPbGradientColorStyle GradientColorStyle() const { return FGradientColorStyle; }
    virtual void SetGradientColorStyle(TPbGradientColorStyle value);
    TColor GradientColorStart() const { return FGradientColorStart; }
    virtual void SetGradientColorStart(TColor value);
    TColor GradientColorStop() const { return FGradientColorStop; }
    virtual void SetGradientColorStop(TColor value);
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    virtual void SetGradientDirection(TGradientDirection value);
    TColor GridColor() const { return FGridColor; }
    virtual void SetGridColor(TColor value);
    TPbGridStyle GridStyle() const { return FGridStyle; }
    virtual void SetGridStyle(TPbGridStyle value);
    std::uint16_t GridXSize() const { return FGridXSize; }
    virtual void SetGridXSize(std::uint16_t value);
    std::uint16_t GridYSize() const { return FGridYSize; }
    virtual void SetGridYSize(std::uint16_t value);
    void SetGridSize(std::uint16_t xSize, std::uint16_t ySize);
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    bool PaintClientArea() const { return FPaintClientArea; }
    virtual void SetPaintClientArea(bool value);
    bool ShowDockClientCaptions() const { return FShowDockClientCaptions; }
    void SetShowDockClientCaptions(bool value) { FShowDockClientCaptions = value; }
    bool ShowGrid() const { return FShowGrid; }
    virtual void SetShowGrid(bool value);
    int TextMargin() const { return FTextMargin; }
    virtual void SetTextMargin(int value);
    int TextMarginVertical() const { return FTextMarginVertical; }
    virtual void SetTextMarginVertical(int value);
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool value);
    bool UseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
    TPbVisualStyle VisualStyle() const { return FVisualStyle; }
    virtual void SetVisualStyle(TPbVisualStyle value);
    bool WordWrap() const { return FWordWrap; }
    virtual void SetWordWrap(bool value);
    TPbAboutInfo About() const { return TPbAboutInfo::aiComponentInfo; }
    void SetAbout(TPbAboutInfo) {}

    // ---- Platform properties ----
    // When set, the panel takes the size that just holds its freely placed
    // (alNone) children, and keeps it as they move.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // When set, Font follows the parent's "Font" property, now and at every
    // later change of it; setting a font clears it.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    // Whether the panel shows its tool tip; with ParentShowHint it follows
    // the parent's "ShowHint" property, now and at every later change (a
    // parent without one shows tool tips).
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    Q_INVOKABLE bool IsShowHintStored() const { return !FParentShowHint; }

    // ---- Events ----
    // A left press and release inside the panel: OnMouseDown, OnMouseUp,
    // then OnClick. A double click: OnDblClick, then OnMouseDown with ssDouble.
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }
    // The focus moved into the panel or one of its children, or out of them all.
    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent value) { FOnEnter = std::move(value); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent value) { FOnMouseEnter = std::move(value); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent value) { FOnMouseLeave = std::move(value); }
    const TNotifyEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(TNotifyEvent value) { FOnPaint = std::move(value); }
    // The size changed.
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent value) { FOnResize = std::move(value); }

    // ---- Operations ----
    // Moves and sizes the panel; a bottom-aligned panel keeps its bottom
    // edge, a right-aligned one its right edge.
    virtual void SetBounds(int left, int top, int width, int height);
    // The client area: the control less its frames (all of it for a dock
    // site, whose docking manager draws inside).
    virtual TRect GetClientRect() const;
    // The area in which aligned children are placed.
    virtual void AdjustClientRect(TRect& rect) const;
    // Places the children whose Align is not alNone inside AdjustClientRect.
    void Realign();
    // The docking manager, while the panel is a dock site that uses one.
    QObject* DockManager() const { return FDockManager; }
    TDockTree* SiteDockTree() const override;
    // Takes a stored property of older versions that is no longer
    // published; false when name is not one of them.
    virtual bool ReadObsoleteProperty(const QString& name, const QVariant& value);
    // The canvas: the window's while Paint runs, otherwise one that measures
    // text and draws nowhere. Pen, brush and font carry over.
    TCanvas& Canvas();

    // ---- Virtual operations, in the order descendants override them ----
    virtual QPoint CursorPosition() const;
    virtual void AdjustRectForFrames(TRect& rect, bool includeBorderWidth) const;
    virtual TRect GetControlRect() const;
    virtual QPoint GetResizeRepaintMargin() const { return QPoint(1, 1); }
    virtual void GetGradientColors(TColor& start, TColor& stop) const;
    virtual void GetFlatColors(TColor& flatColor, int& adjustment) const;

protected:
    virtual void DrawCaption(TRect rect);
    virtual void DrawGrid(const TRect& rect);
    virtual void UpdateFromFrameController();
    // Draws the panel on Canvas(); descendants may call it from their own.
    virtual void Paint();
    // Font or caption changed (after the new value is stored).
    virtual void FontChanged();
    virtual void TextChanged();
    virtual void EnabledChanged();
    virtual void CreateDockManager();

    // Store, realign the children, repaint.
    void FrameChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AdoptParentFont();
    void AdoptParentShowHint();
    void StoreShowHint(bool value);
    void FitToChildren();
    void AdoptParentColor();
    void ApplyOpaqueAttribute();
    void EraseBackground(TCanvas& canvas);
    void RememberChildrenEnabled();
    void RestoreChildrenEnabled();
    void InvalidateResizeStrips(QSize oldSize);
    void InvalidateChildren();
    void FillClientArea(const TRect& rect, TColor flatColor, int adjustment);
    TColor ParentColorValue() const;
    static void AlignChild(QWidget& child, TAlign align, TRect& area);

    TAlign FAlign = TAlign::alNone;
    TAlignment FAlignment = TAlignment::taCenter;
    TAlignmentVertical FAlignmentVertical = TAlignmentVertical::avCenter;
    TFrameStyleEx FBorderInner = TFrameStyleEx::fsNone;
    TFrameStyleEx FBorderOuter = TFrameStyleEx::fsRaised;
    TSides FBorderSides = TSides::All();
    TColor FBorderColor = clBtnFace;
    TColor FBorderHighlight = clBtnHighlight;
    TColor FBorderShadow = clBtnShadow;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    bool FPaintClientArea = true;
    TPbVisualStyle FVisualStyle = TPbVisualStyle::vsWinXP;
    TPbGradientColorStyle FGradientColorStyle = TPbGradientColorStyle::gcsSystem;
    TColor FGradientColorStart = clWhite;
    TColor FGradientColorStop = clBtnFace;
    TGradientDirection FGradientDirection = TGradientDirection::gdHorizontalEnd;
    TColor FGridColor = clBtnShadow;
    TPbGridStyle FGridStyle = TPbGridStyle::gsDots;
    std::uint16_t FGridXSize = 8;
    std::uint16_t FGridYSize = 8;
    bool FShowGrid = false;
    bool FTransparent = false;
    int FTextMargin = 0;
    int FTextMarginVertical = 0;
    bool FWordWrap = true;
    bool FShowDockClientCaptions = true;
    // Each child's own enabled state when the panel was disabled. Weak
    // references: a freed child drops out and can never be confused with a
    // new child that happens to get the same address.
    std::vector<std::pair<QPointer<QWidget>, bool>> FEnabledState;
    TNotifyEvent FOnPaint;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TNotifyEvent FOnMouseEnter;
    TNotifyEvent FOnMouseLeave;
    TNotifyEvent FOnResize;
    bool FClickPending = false;  // a left press inside waits for its release
    QPointer<TPbFrameController> FFrameController;
    TPbFrameControllerNotifications FFrameControllerNotifications = kAllFrameControllerNotifications;

    int FBorderWidth = 0;
    int FBevelWidth = 1;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TFont FFont;
    QString FCaption;
    bool FFullRepaint = true;
    bool FLocked = false;
    bool FDockSite = false;
    bool FUseDockManager = true;
    bool FDoubleBuffered = false;
    QPointer<QObject> FDockManager;
    bool FRealigning = false;
    bool FChildrenDisabled = false;
    bool FAutoSize = false;
    bool FFitting = false;
    bool FParentFont = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FTabStop = false;
    int FTag = 0;

    QImage FIdleImage;
    TCanvas FIdleCanvas;
    TCanvas* FPaintCanvas = nullptr;
};

// The framed panel with its properties published.
class TPbPanel : public TPbCustomPanel {
    Q_OBJECT
    QV8_PUBLISH_DOCK_SITE
    Q_PROPERTY(qv8::PbEnums::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(qv8::PbPanelEnums::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(qv8::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(qv8::PbEnums::TAlignmentVertical AlignmentVertical READ AlignmentVertical WRITE SetAlignmentVertical)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx BorderOuter READ BorderOuter WRITE SetBorderOuter)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx BorderInner READ BorderInner WRITE SetBorderInner)
    Q_PROPERTY(qv8::TSides BorderSides READ BorderSides WRITE SetBorderSides)
    Q_PROPERTY(qv8::TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(qv8::TColor BorderHighlight READ BorderHighlight WRITE SetBorderHighlight)
    Q_PROPERTY(qv8::TColor BorderShadow READ BorderShadow WRITE SetBorderShadow)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool DockSite READ DockSite WRITE SetDockSite)
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered WRITE SetDoubleBuffered)
    Q_PROPERTY(qv8::TColor FlatColor READ FlatColor WRITE SetFlatColor)
    Q_PROPERTY(int FlatColorAdjustment READ FlatColorAdjustment WRITE SetFlatColorAdjustment)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::TPbFrameController* FrameController READ FrameController WRITE SetFrameController)
    Q_PROPERTY(quint16 FrameControllerNotifications READ FrameControllerNotifications WRITE
                   SetFrameControllerNotifications)
    Q_PROPERTY(bool FullRepaint READ FullRepaint WRITE SetFullRepaint)
    Q_PROPERTY(qv8::PbEnums::TPbGradientColorStyle GradientColorStyle READ GradientColorStyle WRITE
                   SetGradientColorStyle)
    Q_PROPERTY(qv8::TColor GradientColorStart READ GradientColorStart WRITE SetGradientColorStart)
    Q_PROPERTY(qv8::TColor GradientColorStop READ GradientColorStop WRITE SetGradientColorStop)
    Q_PROPERTY(qv8::PbEnums::TGradientDirection GradientDirection READ GradientDirection WRITE SetGradientDirection)
    Q_PROPERTY(qv8::TColor GridColor READ GridColor WRITE SetGridColor)
    Q_PROPERTY(qv8::PbPanelEnums::TPbGridStyle GridStyle READ GridStyle WRITE SetGridStyle)
    Q_PROPERTY(quint16 GridXSize READ GridXSize WRITE SetGridXSize)
    Q_PROPERTY(quint16 GridYSize READ GridYSize WRITE SetGridYSize)
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
    Q_PROPERTY(bool PaintClientArea READ PaintClientArea WRITE SetPaintClientArea)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ShowDockClientCaptions READ ShowDockClientCaptions WRITE SetShowDockClientCaptions)
    Q_PROPERTY(bool ShowGrid READ ShowGrid WRITE SetShowGrid)
    Q_PROPERTY(int TextMargin READ TextMargin WRITE SetTextMargin)
    Q_PROPERTY(int TextMarginVertical READ TextMarginVertical WRITE SetTextMarginVertical)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool UseDockManager READ UseDockManager WRITE SetUseDockManager)
    Q_PROPERTY(qv8::PbEnums::TPbVisualStyle VisualStyle READ VisualStyle WRITE SetVisualStyle)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("default Align", "alNone")
    Q_CLASSINFO("default Alignment", "taCenter")
    Q_CLASSINFO("default AlignmentVertical", "avCenter")
    Q_CLASSINFO("default BorderOuter", "fsRaised")
    Q_CLASSINFO("default BorderInner", "fsNone")
    Q_CLASSINFO("default BorderSides", "15")
    Q_CLASSINFO("default BorderColor", "0xFF00000F")
    Q_CLASSINFO("default BorderHighlight", "0xFF000014")
    Q_CLASSINFO("default BorderShadow", "0xFF000010")
    Q_CLASSINFO("default BorderWidth", "0")
    Q_CLASSINFO("default BevelWidth", "1")
    Q_CLASSINFO("default Color", "0xFF00000F")
    Q_CLASSINFO("stored Color", "IsColorStored")
    Q_CLASSINFO("default DockSite", "False")
    Q_CLASSINFO("default DoubleBuffered", "False")
    Q_CLASSINFO("default FlatColor", "0xFF000010")
    Q_CLASSINFO("default FlatColorAdjustment", "30")
    Q_CLASSINFO("default FrameControllerNotifications", "65535")
    Q_CLASSINFO("default FullRepaint", "True")
    Q_CLASSINFO("default GradientColorStyle", "gcsSystem")
    Q_CLASSINFO("default GradientColorStart", "0x00FFFFFF")
    Q_CLASSINFO("default GradientColorStop", "0xFF00000F")
    Q_CLASSINFO("default GradientDirection", "gdHorizontalEnd")
    Q_CLASSINFO("default GridColor", "0xFF000010")
    Q_CLASSINFO("default GridStyle", "gsDots")
    Q_CLASSINFO("default GridXSize", "8")
    Q_CLASSINFO("default GridYSize", "8")
    Q_CLASSINFO("default Locked", "False")
    Q_CLASSINFO("default PaintClientArea", "True")
    Q_CLASSINFO("default ParentColor", "False")
    Q_CLASSINFO("default ShowDockClientCaptions", "True")
    Q_CLASSINFO("default ShowGrid", "False")
    Q_CLASSINFO("default TextMargin", "0")
    Q_CLASSINFO("default TextMarginVertical", "0")
    Q_CLASSINFO("default Transparent", "False")
    Q_CLASSINFO("default UseDockManager", "True")
    Q_CLASSINFO("default VisualStyle", "vsWinXP")
    Q_CLASSINFO("default WordWrap", "True")
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_CLASSINFO("default AutoSize", "False")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(qv8::TNotifyEvent OnClick READ OnClick WRITE SetOnClick STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnDblClick READ OnDblClick WRITE SetOnDblClick STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnEnter READ OnEnter WRITE SetOnEnter STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnExit READ OnExit WRITE SetOnExit STORED false)
    Q_PROPERTY(qv8::TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown STORED false)
    Q_PROPERTY(qv8::TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp STORED false)
    Q_PROPERTY(qv8::TMouseMoveEvent OnMouseMove READ OnMouseMove WRITE SetOnMouseMove STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnMouseEnter READ OnMouseEnter WRITE SetOnMouseEnter STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnMouseLeave READ OnMouseLeave WRITE SetOnMouseLeave STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnPaint READ OnPaint WRITE SetOnPaint STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnResize READ OnResize WRITE SetOnResize STORED false)
    Q_CLASSINFO("stored Font", "IsFontStored")
    Q_CLASSINFO("default ParentFont", "True")
    Q_CLASSINFO("stored ShowHint", "IsShowHintStored")
    Q_CLASSINFO("default ParentShowHint", "True")
    Q_CLASSINFO("default TabStop", "False")
    Q_CLASSINFO("default Tag", "0")

public:
    explicit TPbPanel(QWidget* parent = nullptr) : TPbCustomPanel(parent) {}

    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }
};

}  // namespace qv8
