#pragma once

#include <QWidget>

#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/panels/PbPanel.h"

namespace qv8 {

// A framed panel that draws a group frame with a caption in one of six
// styles. gsCustom leaves everything to the panel: with Transparent set and
// no caption it draws nothing of its own and shows its parent's picture.
class TPbCustomGroupBox : public TPbCustomPanel {
    Q_OBJECT

public:
    explicit TPbCustomGroupBox(QWidget* parent = nullptr);
    ~TPbCustomGroupBox() override;

    int BannerHeight() const { return FBannerHeight; }
    virtual void SetBannerHeight(int value);
    TPbGroupBoxStyle GroupStyle() const { return FGroupStyle; }
    virtual void SetGroupStyle(TPbGroupBoxStyle value);
    const TFont& CaptionFont() const { return FCaptionFont; }
    // Sets the caption font on its own: later changes of Font no longer
    // reach it.
    virtual void SetCaptionFont(const TFont& value);
    bool CaptionFontChanged() const { return FCaptionFontChanged; }

    void AdjustClientRect(TRect& rect) const override;
    // Scales the control by multiplier / divisor; a caption font of its own
    // is scaled with it (one copied from Font follows Font).
    virtual void ChangeScale(int multiplier, int divisor);

protected:
    void Paint() override;
    void UpdateFromFrameController() override;
    void FontChanged() override;
    void TextChanged() override;
    bool event(QEvent* event) override;

private:
    // The caption's cell in this style (empty without caption or in gsCustom).
    TRect CaptionRect();
    // What the frame leaves out around the caption: on the framed styles the
    // caption plus a gap on either side, so the frame line stops short of the
    // text instead of touching it.
    TRect CaptionClearance(const TRect& caption) const;
    static constexpr int kCaptionGap = 2;
    void DrawGroupFrame(const TRect& frame, const TRect& caption);
    void DrawBanner(const TRect& caption);
    void DrawGroupCaption(TRect caption);
    void UpdateMnemonic();

    TPbGroupBoxStyle FGroupStyle = TPbGroupBoxStyle::gsFlat;
    int FBannerHeight = 0;
    TFont FCaptionFont;
    bool FCaptionFontChanged = false;
    int FMnemonicId = 0;
};

// The group box with its properties published. AutoSize, the grid, the text
// margins and the other panel properties a group box draws no use from stay
// unpublished at the panel's defaults.
class TPbGroupBox : public TPbCustomGroupBox {
    Q_OBJECT
    QV8_PUBLISH_DOCK_SITE
    Q_PROPERTY(qv8::PbEnums::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(qv8::PbPanelEnums::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(qv8::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int BannerHeight READ BannerHeight WRITE SetBannerHeight)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(qv8::TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx BorderInner READ BorderInner WRITE SetBorderInner)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx BorderOuter READ BorderOuter WRITE SetBorderOuter)
    Q_PROPERTY(qv8::TSides BorderSides READ BorderSides WRITE SetBorderSides)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TFont CaptionFont READ CaptionFont WRITE SetCaptionFont)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool DockSite READ DockSite WRITE SetDockSite)
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered WRITE SetDoubleBuffered)
    Q_PROPERTY(qv8::TColor FlatColor READ FlatColor WRITE SetFlatColor)
    Q_PROPERTY(int FlatColorAdjustment READ FlatColorAdjustment WRITE SetFlatColorAdjustment)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::TPbFrameController* FrameController READ FrameController WRITE SetFrameController)
    Q_PROPERTY(quint16 FrameControllerNotifications READ FrameControllerNotifications WRITE
                   SetFrameControllerNotifications)
    Q_PROPERTY(qv8::PbEnums::TPbGradientColorStyle GradientColorStyle READ GradientColorStyle WRITE
                   SetGradientColorStyle)
    Q_PROPERTY(qv8::TColor GradientColorStart READ GradientColorStart WRITE SetGradientColorStart)
    Q_PROPERTY(qv8::TColor GradientColorStop READ GradientColorStop WRITE SetGradientColorStop)
    Q_PROPERTY(qv8::PbEnums::TGradientDirection GradientDirection READ GradientDirection WRITE SetGradientDirection)
    Q_PROPERTY(qv8::PbPanelEnums::TPbGroupBoxStyle GroupStyle READ GroupStyle WRITE SetGroupStyle)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ShowDockClientCaptions READ ShowDockClientCaptions WRITE SetShowDockClientCaptions)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(qv8::PbEnums::TPbVisualStyle VisualStyle READ VisualStyle WRITE SetVisualStyle)
    Q_CLASSINFO("default Align", "alNone")
    Q_CLASSINFO("default Alignment", "taLeftJustify")
    Q_CLASSINFO("default BannerHeight", "0")
    Q_CLASSINFO("default BevelWidth", "1")
    Q_CLASSINFO("default BorderColor", "0xFF00000F")
    Q_CLASSINFO("default BorderInner", "fsNone")
    Q_CLASSINFO("default BorderOuter", "fsNone")
    Q_CLASSINFO("default BorderSides", "15")
    Q_CLASSINFO("default BorderWidth", "0")
    Q_CLASSINFO("stored CaptionFont", "IsCaptionFontStored")
    Q_CLASSINFO("default Color", "0xFF00000F")
    Q_CLASSINFO("stored Color", "IsColorStored")
    Q_CLASSINFO("default DockSite", "False")
    Q_CLASSINFO("default DoubleBuffered", "False")
    Q_CLASSINFO("default FlatColor", "0xFF000010")
    Q_CLASSINFO("default FlatColorAdjustment", "30")
    Q_CLASSINFO("default FrameControllerNotifications", "65535")
    Q_CLASSINFO("default GradientColorStyle", "gcsSystem")
    Q_CLASSINFO("default GradientColorStart", "0x00FFFFFF")
    Q_CLASSINFO("default GradientColorStop", "0xFF00000F")
    Q_CLASSINFO("default GradientDirection", "gdHorizontalEnd")
    Q_CLASSINFO("default GroupStyle", "gsFlat")
    Q_CLASSINFO("default ParentColor", "False")
    Q_CLASSINFO("default ShowDockClientCaptions", "True")
    Q_CLASSINFO("default Transparent", "False")
    Q_CLASSINFO("default VisualStyle", "vsWinXP")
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
    explicit TPbGroupBox(QWidget* parent = nullptr) : TPbCustomGroupBox(parent) {}

    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }
    Q_INVOKABLE bool IsCaptionFontStored() const { return CaptionFontChanged(); }
};

}  // namespace qv8
