#pragma once

#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/base/vComponent.h"

namespace qv8::plot {

// An on/off state shown as a lit or unlit lamp: the state, its colours, the
// bevel and the change event. Painting is left to the concrete lamps.
class TvLed : public TvCustomComponent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(qv8::TColor ActiveColor READ ActiveColor WRITE SetActiveColor)
    Q_PROPERTY(bool AutoInactiveColor READ AutoInactiveColor WRITE SetAutoInactiveColor)
    Q_PROPERTY(qv8::TColor InactiveColor READ InactiveColor WRITE SetInactiveColor)
    Q_PROPERTY(qv8::plot::vEnums::TvBevelStyle BevelStyle READ BevelStyle WRITE SetBevelStyle)
    Q_CLASSINFO("default Active", "False")
    Q_CLASSINFO("default ActiveColor", "65280")
    Q_CLASSINFO("default AutoInactiveColor", "True")
    Q_CLASSINFO("default InactiveColor", "21760")
    Q_CLASSINFO("default BevelStyle", "ibsLowered")
public:
    explicit TvLed(QWidget* parent = nullptr);

    bool Active() const { return FActive; }
    // Nothing happens when the state is already so. OnRequestEdit may refuse
    // "Active"; after a change OnChangeProtected ("Active") and OnChange
    // fire, in that order.
    void SetActive(bool value);
    // The same write with OnChange detached.
    void SetActiveNoEvent(bool value);
    TColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(TColor value);
    bool AutoInactiveColor() const { return FAutoInactiveColor; }
    void SetAutoInactiveColor(bool value);
    TColor InactiveColor() const { return FInactiveColor; }
    void SetInactiveColor(TColor value);
    TvBevelStyle BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TvBevelStyle value);
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    // The lamp's colour in its current state: the active colour lit; unlit,
    // the active colour's bytes divided by 3 under AutoInactiveColor, else
    // the inactive colour.
    TColor LampColor() const;

private:
    bool FActive = false;
    TvBevelStyle FBevelStyle = ibsLowered;
    TColor FActiveColor = clLime;
    TNotifyEvent FOnChange;
    bool FAutoInactiveColor = true;
    TColor FInactiveColor = RGB(0, 85, 0);
};

// The rectangular lamp, with an optional centre label and a small
// reflection highlight.
class TvLedRectangle : public TvLed {
    Q_OBJECT
    Q_PROPERTY(QString CenterLabelText READ CenterLabelText WRITE SetCenterLabelText)
    Q_PROPERTY(qv8::TFont CenterLabelFont READ CenterLabelFont WRITE SetCenterLabelFont)
    Q_PROPERTY(qv8::TColor CenterLabelFontActiveColor READ CenterLabelFontActiveColor WRITE
                   SetCenterLabelFontActiveColor)
    Q_PROPERTY(qv8::TColor CenterLabelFontInactiveColor READ CenterLabelFontInactiveColor WRITE
                   SetCenterLabelFontInactiveColor)
    Q_PROPERTY(bool CenterLabelWordWrap READ CenterLabelWordWrap WRITE SetCenterLabelWordWrap)
    Q_PROPERTY(int CenterLabelEndsMargin READ CenterLabelEndsMargin WRITE SetCenterLabelEndsMargin)
    Q_PROPERTY(qv8::plot::vEnums::TvAlignmentHorizontal CenterLabelAlignment READ CenterLabelAlignment WRITE
                   SetCenterLabelAlignment)
    Q_PROPERTY(bool ShowReflection READ ShowReflection WRITE SetShowReflection)
    Q_CLASSINFO("default CenterLabelFontActiveColor", "0")
    Q_CLASSINFO("default CenterLabelFontInactiveColor", "16777215")
    Q_CLASSINFO("default CenterLabelWordWrap", "False")
    Q_CLASSINFO("default CenterLabelEndsMargin", "5")
    Q_CLASSINFO("default CenterLabelAlignment", "iahCenter")
    Q_CLASSINFO("default ShowReflection", "True")
public:
    explicit TvLedRectangle(QWidget* parent = nullptr);

    const QString& CenterLabelText() const { return FCenterLabelText; }
    void SetCenterLabelText(const QString& value);
    const TFont& CenterLabelFont() const { return FCenterLabelFont; }
    void SetCenterLabelFont(const TFont& value) { FCenterLabelFont = value; }
    TColor CenterLabelFontActiveColor() const { return FCenterLabelFontActiveColor; }
    void SetCenterLabelFontActiveColor(TColor value);
    TColor CenterLabelFontInactiveColor() const { return FCenterLabelFontInactiveColor; }
    void SetCenterLabelFontInactiveColor(TColor value);
    bool CenterLabelWordWrap() const { return FCenterLabelWordWrap; }
    void SetCenterLabelWordWrap(bool value);
    int CenterLabelEndsMargin() const { return FCenterLabelEndsMargin; }
    void SetCenterLabelEndsMargin(int value);
    TvAlignmentHorizontal CenterLabelAlignment() const { return FCenterLabelAlignment; }
    void SetCenterLabelAlignment(TvAlignmentHorizontal value);
    bool ShowReflection() const { return FShowReflection; }
    void SetShowReflection(bool value);

    void vPaintTo(TCanvas& canvas) override;

private:
    template <typename T>
    void Store(T& field, const T& value) {
        if (field == value) return;
        field = value;
        InvalidateBackGround();
    }
    void PaintLabel(TCanvas& canvas, const TRect& r);

    QString FCenterLabelText;
    TColor FCenterLabelFontInactiveColor = clWhite;
    TColor FCenterLabelFontActiveColor = clBlack;
    TFont FCenterLabelFont;
    bool FShowReflection = true;
    bool FCenterLabelWordWrap = false;
    int FCenterLabelEndsMargin = 5;
    TvAlignmentHorizontal FCenterLabelAlignment = iahCenter;
};

}  // namespace qv8::plot
