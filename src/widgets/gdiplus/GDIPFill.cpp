/*
 * Paints a rectangle in layers (shadow, one or two gradient parts, background picture, border,
 * glow, focus line and picture) and moves the settings for it to and from the clipboard and ini
 * files. Fill runs the layers in order on a rectangle that the shadow may shrink, and hands that
 * rectangle back. DrawGradientBackGround, FillRadial, DrawGlow and DrawPicture each paint one
 * layer, with GetRoundedPath giving the common outline. Changes to the settings are reported
 * through Changed, which stays silent while an update is open.
 */
#include "qv8/widgets/gdiplus/GDIPFill.h"

#include <QMetaEnum>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "qv8/platform/Clipboard.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/gdiplus/GdipShape.h"

namespace qv8::gdiplus {

// The root object of the fill's clipboard stream: its one property refers
// to the fill.
class TSaver : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* SaveObject READ SaveObject)

public:
    // Keeps a plain pointer and owns nothing, so the object must outlive the saver.
    explicit TSaver(QObject* object) : FObject(object) {}
    QObject* SaveObject() const { return FObject; }

private:
    QObject* FObject;
};

namespace {

// Integer arithmetic on stored values in 64 bits, clamped back to int.
int Clamped(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The tests are negated so that NaN ends in the first one and gives the lowest int instead of
// reaching Round.
int RoundClamped(double value) {
    if (!(value > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(value < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return Round(value);
}

// An argument of 255 stands for "not given": with a property of 200, an argument of 100 gives 100
// and 255 gives 200.
std::uint8_t Effective(std::uint8_t argument, int property) {
    return argument == 255 ? static_cast<std::uint8_t>(property) : argument;
}

// Restores the surface's clip and smoothing mode when a drawing routine
// ends, however it ends.
class TSurfaceGuard {
public:
    // Saves the state at construction, so the guard must be declared before the first change to
    // clip or smoothing.
    explicit TSurfaceGuard(TGPGraphics& graphics)
        : FGraphics(graphics), FClip(graphics.GetClip()), FSmoothing(graphics.GetSmoothingMode()) {}
    ~TSurfaceGuard() {
        FGraphics.RestoreClip(FClip);
        FGraphics.SetSmoothingMode(FSmoothing);
    }
    TSurfaceGuard(const TSurfaceGuard&) = delete;
    TSurfaceGuard& operator=(const TSurfaceGuard&) = delete;
    // Puts the clip back early, for layers that must not be clipped. The saved clip is kept, so
    // the destructor can restore it again.
    void RestoreClip() { FGraphics.RestoreClip(FClip); }

private:
    TGPGraphics& FGraphics;
    std::optional<QPainterPath> FClip;
    int FSmoothing;
};

QString ToHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

// Two digits make a byte, in either case: "4a" gives 4 * 16 + 10 = 74. A last digit without a
// partner is dropped; any other character in a pair throws EConvertError.
QByteArray FromHex(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    const auto nibble = [](QChar c) {
        const char16_t u = c.toUpper().unicode();
        if (u >= u'0' && u <= u'9') return u - u'0';
        if (u >= u'A' && u <= u'F') return u - u'A' + 10;
        throw EConvertError(QStringLiteral("No Hex-Number"));
    };
    for (qsizetype i = 0; i + 1 < text.size(); i += 2)
        bytes.append(static_cast<char>((nibble(text[i]) << 4) | nibble(text[i + 1])));
    return bytes;
}

// The current value serves as the default, so an absent key changes nothing. A number outside 0 to
// count - 1 is ignored too, which keeps the field a valid enum value.
template <typename TEnum>
void ReadEnum(const TCustomIniFile& ini, const QString& section, const char* key, TEnum& field, int count) {
    const int value = ini.ReadInteger(section, QLatin1String(key), static_cast<int>(field));
    if (value >= 0 && value < count) field = static_cast<TEnum>(value);
}

// Same rule as ReadEnum with the range 0 to 255: a value outside it leaves the field alone.
void ReadByte(const TCustomIniFile& ini, const QString& section, const char* key, int& field) {
    const int value = ini.ReadInteger(section, QLatin1String(key), field);
    if (value >= 0 && value <= 255) field = value;
}

// No range check: the integer is cast back to a colour, the reverse of the cast to int in
// SaveToFile.
void ReadColor(const TCustomIniFile& ini, const QString& section, const char* key, TColor& field) {
    field = static_cast<TColor>(ini.ReadInteger(section, QLatin1String(key), static_cast<int>(field)));
}

void ReadInt(const TCustomIniFile& ini, const QString& section, const char* key, int& field) {
    field = ini.ReadInteger(section, QLatin1String(key), field);
}

// The picture's text, never longer than the length stored beside it nor
// than the text itself.
std::optional<QByteArray> ReadPictureText(const TCustomIniFile& ini, const QString& section, const char* textKey,
                                          const char* lengthKey) {
    const int length = ini.ReadInteger(section, QLatin1String(lengthKey), 0);
    // No length, or one of 0, means no stored picture. The caller then leaves its picture
    // untouched, which differs from loading an empty one.
    if (length <= 0) return std::nullopt;
    const QString text = ini.ReadString(section, QLatin1String(textKey), QString()).left(length);
    return FromHex(text);
}

}  // namespace

// Registered on the first call only; saving and loading both ask here, so they use the same
// format.
QString FillClipboardFormat() {
    static const QString format = RegisterClipboardFormat(QStringLiteral("GDI+ Fill"));
    return format;
}

// A change made inside either picture is passed on as a change of the fill. The handlers capture
// this, which works because the pictures are members and end with the fill.
TGDIPFill::TGDIPFill(QObject* parent) : QObject(parent) {
    FPicture.SetOnChange([this](TGraphic&) { Changed(); });
    FBackGroundPicture.SetOnChange([this](TGraphic&) { Changed(); });
}

// A change that comes while FUpdateCount is not 0 is not remembered here, so whoever closes an
// update has to call Changed, as LoadFromFile does.
void TGDIPFill::Changed() {
    if (FOnChange && FUpdateCount == 0) FOnChange(this);
}

// The content is taken over through Assign and the pointer is not kept, so the caller still owns
// value. Passing the fill's own picture does nothing and reports nothing.
void TGDIPFill::SetPicture(TGpGDIPPicture* value) {
    if (value == &FPicture) return;
    FPicture.Assign(value);
    Changed();
}

void TGDIPFill::SetBackGroundPicture(TGpGDIPPicture* value) {
    if (value == &FBackGroundPicture) return;
    FBackGroundPicture.Assign(value);
    Changed();
}

// Any object that is not a fill, null and the fill itself are ignored without a report. The fields
// are written directly and Changed is called after the last one, so listeners told by that call
// see the complete set. A new setting has to be added here to be copied.
void TGDIPFill::Assign(const QObject* source) {
    const auto* other = qobject_cast<const TGDIPFill*>(source);
    if (other == nullptr || other == this) return;
    FPictureAspectRatio = other->FPictureAspectRatio;
    FPictureAspectMode = other->FPictureAspectMode;
    FBackGroundPictureAspectRatio = other->FBackGroundPictureAspectRatio;
    FBackGroundPictureAspectMode = other->FBackGroundPictureAspectMode;
    FColor = other->FColor;
    FColorTo = other->FColorTo;
    FColorMirror = other->FColorMirror;
    FColorMirrorTo = other->FColorMirrorTo;
    FGradientType = other->FGradientType;
    FGradientMirrorType = other->FGradientMirrorType;
    FHatchStyle = other->FHatchStyle;
    FHatchStyleMirror = other->FHatchStyleMirror;
    FBackGroundPicture.Assign(&other->FBackGroundPicture);
    FBackGroundPicturePosition = other->FBackGroundPicturePosition;
    FBackGroundPictureLeft = other->FBackGroundPictureLeft;
    FBackGroundPictureTop = other->FBackGroundPictureTop;
    FPicture.Assign(&other->FPicture);
    FPicturePosition = other->FPicturePosition;
    FPictureLeft = other->FPictureLeft;
    FPictureTop = other->FPictureTop;
    FPictureSize = other->FPictureSize;
    FPictureWidth = other->FPictureWidth;
    FPictureHeight = other->FPictureHeight;
    FOpacity = other->FOpacity;
    FOpacityTo = other->FOpacityTo;
    FOpacityMirror = other->FOpacityMirror;
    FOpacityMirrorTo = other->FOpacityMirrorTo;
    FBorderColor = other->FBorderColor;
    FBorderWidth = other->FBorderWidth;
    FRounding = other->FRounding;
    FRoundingType = other->FRoundingType;
    FShadowColor = other->FShadowColor;
    FShadowOffset = other->FShadowOffset;
    FShadowType = other->FShadowType;
    FAngle = other->FAngle;
    FBorderOpacity = other->FBorderOpacity;
    FBackGroundPictureMode = other->FBackGroundPictureMode;
    FGlowGradientColor = other->FGlowGradientColor;
    FGlowRadialColor = other->FGlowRadialColor;
    FGlow = other->FGlow;
    Changed();
}

// ---- Geometry ----

void TGDIPFill::GetRoundedPath(TGPGraphicsPath& path, const TGPRectF& r, int radius, TFillRoundingType type) {
    // A corner is round only if both of its sides allow it. For rtLeft, top, bottom and left hold
    // but right does not, which rounds the two left corners; rtTop rounds the two upper ones.
    const bool top = type == rtTop || type == rtBoth || type == rtLeft || type == rtRight;
    const bool bottom = type == rtBottom || type == rtBoth || type == rtLeft || type == rtRight;
    const bool left = type != rtRight;
    const bool right = type != rtLeft;
    const bool topLeft = radius > 0 && top && left && type != rtNone;
    const bool topRight = radius > 0 && top && right && type != rtNone;
    const bool bottomRight = radius > 0 && bottom && right && type != rtNone;
    const bool bottomLeft = radius > 0 && bottom && left && type != rtNone;
    // Arcs are given by their bounding box, so the box side is twice the radius: a radius of 5
    // needs a 10 by 10 box in the corner.
    const float d = 2.0f * static_cast<float>(radius);
    const float x = r.X;
    const float y = r.Y;
    const float w = r.Width;
    const float h = r.Height;
    // The corners are added clockwise from the top left, and the path joins each to the next with
    // a straight side. A square corner is a line of no length, which only sets the point. Changing
    // the order would cross the sides.
    if (topLeft) path.AddArc(x, y, d, d, 180, 90);
    else path.AddLine(x, y, x, y);
    if (topRight) path.AddArc(x + w - d, y, d, d, 270, 90);
    else path.AddLine(x + w, y, x + w, y);
    if (bottomRight) path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    else path.AddLine(x + w, y + h, x + w, y + h);
    if (bottomLeft) path.AddArc(x, y + h - d, d, d, 90, 90);
    else path.AddLine(x, y + h, x, y + h);
    path.CloseFigure();
}

// Fits w by h into the box and keeps the proportions. A size that is not positive gives 0 by 0,
// which also keeps the divisions below from dividing by zero.
QSize TGDIPFill::GetAspectSize(int w, int h, int boxWidth, int boxHeight, TPictureMode mode) {
    if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0) return QSize(0, 0);
    // In pmNormal a picture smaller than the box both ways keeps its size; other modes enlarge it.
    if (w < boxWidth && h < boxHeight && mode == pmNormal) return QSize(w, h);
    const double box = static_cast<double>(boxWidth) / boxHeight;
    const double picture = static_cast<double>(w) / h;
    // When the box is relatively wider, the height is the limit: 100 by 200 in a 100 by 100 box
    // has ratios 1 and 0.5 and becomes 50 by 100. Otherwise the width is: 200 by 100 becomes 100
    // by 50. The products are made in double so that large sizes do not overflow.
    if (box > picture) return QSize(RoundClamped(static_cast<double>(w) * boxHeight / h), boxHeight);
    return QSize(boxWidth, RoundClamped(static_cast<double>(h) * boxWidth / w));
}

// ---- Drawing ----

TGPRectF TGDIPFill::Fill(TGPGraphics* graphics, TGPRectF r, std::uint8_t borderOpacity, std::uint8_t opacity,
                         std::uint8_t opacityTo, std::uint8_t opacityMirror, std::uint8_t opacityMirrorTo) {
    // Without a surface the rectangle comes back unchanged. Otherwise the result is the rectangle
    // left for the body after the shadow has taken its share, so callers can place content in it.
    if (graphics == nullptr) return r;
    TSurfaceGuard guard(*graphics);
    const std::uint8_t bo = Effective(borderOpacity, FBorderOpacity);
    const std::uint8_t oc = Effective(opacity, FOpacity);
    const std::uint8_t octo = Effective(opacityTo, FOpacityTo);
    const std::uint8_t ocmr = Effective(opacityMirror, FOpacityMirror);
    const std::uint8_t ocmrto = Effective(opacityMirrorTo, FOpacityMirrorTo);
    const bool hasBorder = FBorderWidth > 0 && FBorderColor != clNone;

    // One unit wide or high leaves no room for shadow or body: a single line in the border's pen
    // stands for them, and without a border this step draws nothing.
    if (r.Height == 1 || r.Width == 1) {
        if (hasBorder) {
            const TGPPen pen(ArgbFromColor(bo, FBorderColor), static_cast<float>(FBorderWidth));
            graphics->DrawLine(&pen, r.X, r.Y, r.X + r.Width, r.Y + r.Height);
        }
    } else {
        // Shadow.
        if (FShadowOffset > 0 && FShadowColor != clNone) {
            const float offset = static_cast<float>(FShadowOffset);
            // The shadow band is twice the offset high, but the body gives up only one offset and
            // covers the upper half. With a height of 100 and an offset of 5 the band runs from 90
            // to 100 and the body ends at 95.
            if (FShadowType == stBottom) {
                FillRadial(*graphics, TGPRectF{r.X, r.Y + r.Height - 2 * offset, r.Width, 2 * offset}, FShadowColor,
                           0, FShadowColor, 255, true, FRounding, rtBottom);
                r.Height -= offset;
            } else {
                TGPGraphicsPath outline;
                // A surrounding shadow rounds all four corners by its own offset; the other kind
                // follows the rounding of the fill.
                if (FShadowType == stSurround) GetRoundedPath(outline, r, FShadowOffset, rtBoth);
                else GetRoundedPath(outline, r, FRounding, FRoundingType);
                TGPPathGradientBrush brush(&outline);
                brush.SetWrapMode(WrapModeClamp);
                const ARGB shadow = ArgbFromColor(180, FShadowColor);
                const std::array<ARGB, 3> colors = {0u, shadow, shadow};
                // Positions run from the outline inward to the centre, so the shadow is
                // transparent at its edge, reaches full strength a tenth of the way in and stays
                // there.
                const std::array<float, 3> positions = {0.f, 0.1f, 1.f};
                brush.SetInterpolationColors(colors.data(), positions.data(), 3);
                graphics->FillPath(&brush, &outline);
                // A surrounding shadow takes the offset from all four sides, the other only from
                // the right and bottom. At a width of 100 and an offset of 4 the body is 92 wide
                // and moved by 4, or 96 wide and not moved.
                if (FShadowType == stSurround) {
                    r.X += offset;
                    r.Y += offset;
                    r.Width -= 2 * offset;
                    r.Height -= 2 * offset;
                } else {
                    r.Width -= offset;
                    r.Height -= offset;
                }
            }
        }
        // Body.
        const bool onePart = FGradientType == gtHatch || FGradientType == gtTexture || FColorMirror == clNone;
        if (onePart) {
            // FillRadial needs two colours, so an absent second one is replaced by the first.
            // Without a first colour the other branch is taken, which turns clNone into gtNone.
            if (FGradientType == gtRadial && FColor != clNone)
                FillRadial(*graphics, r, FColor, oc, FColorTo == clNone ? FColor : FColorTo, octo, true, FRounding,
                           FRoundingType);
            else DrawGradientBackGround(*graphics, r, false, oc, octo, ocmr, ocmrto);
        } else {
            // The two parts overlap so that no gap shows at the seam. A height of 20 gives half =
            // 10: the upper part covers 0 to 11 and the lower one 9 to 20.
            const float half = r.Height / 2;
            const TGPRectF top{r.X, r.Y, r.Width, r.Height - half + 1};
            const TGPRectF bottom{r.X, r.Y + half - 1, r.Width, r.Height - half + 1};
            // The radial parts are given rtTop and rtBottom outright, whatever FRoundingType says,
            // so that the corners at the seam stay square.
            if (FGradientType == gtRadial && FColor != clNone)
                FillRadial(*graphics, top, FColor, oc, FColorTo == clNone ? FColor : FColorTo, octo, true, FRounding,
                           rtTop);
            else DrawGradientBackGround(*graphics, top, false, oc, octo, ocmr, ocmrto);
            // The lower part passes false for fromTop, which puts its gradient centre on the
            // bottom edge.
            if (FGradientMirrorType == gtRadial && FColorMirror != clNone)
                FillRadial(*graphics, bottom, FColorMirror, ocmr, FColorMirrorTo == clNone ? FColorMirror : FColorMirrorTo,
                           ocmrto, false, FRounding, rtBottom);
            else DrawGradientBackGround(*graphics, bottom, true, oc, octo, ocmr, ocmrto);
        }
    }
    const int left = RoundClamped(r.X);
    const int top = RoundClamped(r.Y);
    // Uses the rectangle as the shadow left it. The sums are made in 64 bits and clamped, since
    // two clamped ints can exceed the int range.
    const TRect pictureRect = Rect(left, top, Clamped(std::int64_t{left} + RoundClamped(r.Width)),
                                   Clamped(std::int64_t{top} + RoundClamped(r.Height)));
    // Tested again because the shadow may have shrunk the rectangle: a height of 6 less an offset
    // of 5 is 1 by now.
    const bool thin = r.Height == 1 || r.Width == 1;
    if (!thin && FBackGroundPictureMode == pmInsideFill && FGradientType == gtTexture) {
        TGPGraphicsPath outline;
        GetRoundedPath(outline, r, FRounding, FRoundingType);
        // Keeps the picture inside the rounded corners. The clip is lifted again right after it,
        // because the border is stroked along the same outline and would lose its outer half.
        graphics->SetClip(&outline, CombineModeIntersect);
        DrawPicture(*graphics, FBackGroundPicture, FBackGroundPicture.Width(), FBackGroundPicture.Height(), pictureRect,
                    FBackGroundPicturePosition, FBackGroundPictureLeft, FBackGroundPictureTop,
                    FBackGroundPictureAspectRatio, FBackGroundPictureAspectMode);
        guard.RestoreClip();
    }
    // Comes after the body and the inner picture so that it lies over their edges.
    if (!thin && hasBorder) {
        TGPGraphicsPath outline;
        GetRoundedPath(outline, r, FRounding, FRoundingType);
        const TGPPen pen(ArgbFromColor(bo, FBorderColor), static_cast<float>(FBorderWidth));
        graphics->DrawPath(&pen, &outline);
    }
    DrawGlow(*graphics, r);
    // FFocusRect is set on each call that has a surface, whether or not the focus line is drawn.
    const float inset = static_cast<float>(FBorderWidth);
    FFocusRect = {r.X + inset, r.Y + inset, r.Width - 2 * inset, r.Height - 2 * inset};
    if (FFocus) {
        const int smoothing = graphics->GetSmoothingMode();
        // The dots are drawn in the default smoothing mode; the mode found here is put back for
        // what follows.
        graphics->SetSmoothingMode(SmoothingModeDefault);
        TGPGraphicsPath outline;
        // The radius shrinks by the border width along with the rectangle, so the focus line runs
        // parallel to the border. If nothing is left of the radius, the corners are square.
        GetRoundedPath(outline, FFocusRect, FRounding - FBorderWidth, FRoundingType);
        TGPPen pen(ArgbFromColor(oc, FFocusColor), 1);
        pen.SetDashStyle(DashStyleDot);
        graphics->DrawPath(&pen, &outline);
        graphics->SetSmoothingMode(smoothing);
    }
    // Drawn without a clip and after border, glow and focus line, so it lies over them and may
    // reach past the outline. It is not skipped for a thin rectangle either.
    if (FBackGroundPictureMode == pmOutsideFill && FGradientType == gtTexture)
        DrawPicture(*graphics, FBackGroundPicture, FBackGroundPicture.Width(), FBackGroundPicture.Height(), pictureRect,
                    FBackGroundPicturePosition, FBackGroundPictureLeft, FBackGroundPictureTop,
                    FBackGroundPictureAspectRatio, FBackGroundPictureAspectMode);
    if (!FPicture.Empty()) {
        // The custom size replaces the picture's own, and DrawPicture uses it both for placing and
        // for fitting.
        const bool custom = FPictureSize == psCustom;
        DrawPicture(*graphics, FPicture, custom ? FPictureWidth : FPicture.Width(),
                    custom ? FPictureHeight : FPicture.Height(), pictureRect, FPicturePosition, FPictureLeft,
                    FPictureTop, FPictureAspectRatio, FPictureAspectMode);
    }
    return r;
}

// Chooses one set of colours, opacities and styles, the mirror's or the main one, and gives it to
// FillShape as a single parameter block.
void TGDIPFill::DrawGradientBackGround(TGPGraphics& graphics, const TGPRectF& r, bool mirror, std::uint8_t oc,
                                       std::uint8_t octo, std::uint8_t ocmr, std::uint8_t ocmrto) {
    TGpGradientType kind = mirror ? FGradientMirrorType : FGradientType;
    const TColor from = mirror ? FColorMirror : FColor;
    const TColor to = mirror ? FColorMirrorTo : FColorTo;
    // The first colour is tested first: without it nothing is to be filled, whatever the second
    // is. Having only the first makes the part solid, also when a gradient was chosen.
    if (from == clNone) kind = gtNone;
    else if (to == clNone) kind = gtSolid;
    TShapeFill params;
    params.Graphics = &graphics;
    params.Rect = r;
    params.GradientType = kind;
    params.ColorFrom = from;
    params.ColorTo = to;
    params.OpacityFrom = mirror ? ocmr : oc;
    params.OpacityTo = mirror ? ocmrto : octo;
    params.Hatch = mirror ? FHatchStyleMirror : FHatchStyle;
    params.Angle = FAngle;
    // Only a tiled picture goes to FillShape. For the other positions DrawPicture places it, and
    // DrawPicture in turn leaves tiles alone, so the picture is not painted twice.
    params.Picture = FBackGroundPicturePosition == ppTiled ? &FBackGroundPicture : nullptr;
    params.Mirror = mirror;
    TGPGraphicsPath outline;
    if (FRounding != 0) {
        TFillRoundingType type = FRoundingType;
        // With a mirror colour this is one of two stacked parts, which may round only its outer
        // corners. rtBoth becomes rtTop above and rtBottom below; rtTop leaves the lower part
        // square. rtLeft and rtRight pass unchanged.
        if (FColorMirror != clNone && type != rtLeft && type != rtRight) {
            if (mirror) type = type == rtBottom || type == rtBoth ? rtBottom : rtNone;
            else type = type == rtTop || type == rtBoth ? rtTop : rtNone;
        }
        GetRoundedPath(outline, r, FRounding, type);
        // Points at the local outline, so the block must not be used after this method returns.
        params.Path = &outline;
        params.UsePath = true;
        const int smoothing = graphics.GetSmoothingMode();
        // Curved edges need antialiasing; a fill without rounding stays in the surface's current
        // mode.
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        FillShape(params);
        graphics.SetSmoothingMode(smoothing);
        return;
    }
    FillShape(params);
}

// Spreads a glow from the middle of the top or bottom edge. From the top, color1 is the
// surrounding colour and color2 the centre; from the bottom the roles are swapped, so color1 is
// always the one at the upper or inner start of the call's pair.
void TGDIPFill::FillRadial(TGPGraphics& graphics, const TGPRectF& r, TColor color1, int opacity1, TColor color2,
                           int opacity2, bool fromTop, int radius, TFillRoundingType type) {
    TSurfaceGuard guard(graphics);
    TGPGraphicsPath outline;
    GetRoundedPath(outline, r, radius, type);
    const ARGB first = ArgbFromColor(static_cast<std::uint8_t>(opacity1), color1);
    const ARGB second = ArgbFromColor(static_cast<std::uint8_t>(opacity2), color2);
    const TGPSolidBrush solid(fromTop ? first : second);
    // The ellipse does not reach the corners, so the whole outline first gets the surrounding
    // colour.
    graphics.FillPath(&solid, &outline);
    // The gradient is painted over a plain rectangle below; this clip is what gives it the rounded
    // corners.
    graphics.SetClip(&outline, CombineModeIntersect);
    TGPGraphicsPath ellipse;
    // The ellipse is one and a half times as high as the rectangle. For a height of 40 at 0 it
    // runs from -20 to 40 from the top, or from 0 to 60 from the bottom, and the centre point set
    // below lies on the edge at 0 or 40.
    if (fromTop) ellipse.AddEllipse(r.X, r.Y - r.Height / 2, r.Width, 1.5f * r.Height);
    else ellipse.AddEllipse(r.X, r.Y, r.Width, 1.5f * r.Height);
    TGPPathGradientBrush brush(&ellipse);
    brush.SetCenterPoint(TGPPointF{r.X + r.Width / 2, fromTop ? r.Y : r.Y + r.Height});
    brush.SetCenterColor(fromTop ? second : first);
    int count = 1;
    const ARGB surround = fromTop ? first : second;
    brush.SetSurroundColors(&surround, count);
    graphics.FillRectangle(&brush, r);
}

void TGDIPFill::DrawGlow(TGPGraphics& graphics, const TGPRectF& r) {
    if (FGlow == gmNone) return;
    TSurfaceGuard guard(graphics);
    // The radial ellipse is much larger than the rectangle, and this clip cuts it off. The guard
    // lifts the clip on return.
    graphics.SetClip(r, CombineModeIntersect);
    // One unit is left free on each side, so width and height lose two.
    const float x = r.X + 1;
    const float y = r.Y + 1;
    const float w = r.Width - 2;
    const float h = r.Height - 2;
    if (FGlow == gmGradient || FGlow == gmRadialGradient) {
        TGPGraphicsPath outline;
        GetRoundedPath(outline, TGPRectF{x, y, w, h}, FRounding, FRoundingType);
        const TGPPen pen(ArgbFromColor(200, FGlowGradientColor), 1);
        graphics.DrawPath(&pen, &outline);
        // Draws a strip that fades between two alphas. Its ends are triangles five units wide that
        // taper from the outer edge, so that the strip narrows toward the inside. It needs more
        // than 10 units of width.
        const auto band = [&](float top, float height, std::uint8_t alphaTop, std::uint8_t alphaBottom, float edge,
                              float inner) {
            if (w - 10 <= 0 || height <= 0) return;
            // The brush rectangle is one unit larger on each side than the strip, so the place
            // where the gradient repeats falls outside the filled area.
            const TGPLinearGradientBrush brush(TGPRectF{x + 5 - 1, top - 1, w - 10 + 2, height + 2},
                                               ArgbFromColor(alphaTop, FGlowGradientColor),
                                               ArgbFromColor(alphaBottom, FGlowGradientColor),
                                               LinearGradientModeVertical);
            graphics.FillRectangle(&brush, x + 5, top, w - 10, height);
            const std::array<TGPPointF, 3> leftCorner = {TGPPointF{x, edge}, TGPPointF{x + 5, edge}, TGPPointF{x + 5, inner}};
            const std::array<TGPPointF, 3> rightCorner = {TGPPointF{x + w, edge}, TGPPointF{x + w - 5, edge},
                                                          TGPPointF{x + w - 5, inner}};
            graphics.FillPolygon(&brush, leftCorner.data(), 3);
            graphics.FillPolygon(&brush, rightCorner.data(), 3);
        };
        // The upper strip is 4 high and fades from 175 to nothing downward; the lower is 7 high
        // and grows from nothing to 220 at the bottom edge. The last two arguments say where the
        // triangles are wide and where they end.
        band(y, 4, 175, 0, y, y + 4);
        band(y + h - 7, 7, 0, 220, y + h, y + h - 7);
    }
    if (FGlow == gmRadial || FGlow == gmRadialGradient) {
        TGPGraphicsPath ellipse;
        if (w - 20 > 0 && h > 0) {
            // The ellipse is three heights tall and starts half a height above, so its middle lies
            // on the bottom edge: for y = 1 and h = 40 it runs from -19 to 101, centred on 41. The
            // light is therefore strongest at the bottom.
            ellipse.AddEllipse(x + 10, y - h / 2, w - 20, 3 * h);
            TGPPathGradientBrush brush(&ellipse);
            brush.SetCenterColor(ArgbFromColor(150, FGlowRadialColor));
            int count = 1;
            // Alpha 0 at the rim lets the glow fade into the body without a visible edge.
            const ARGB surround = ArgbFromColor(0, FColor);
            brush.SetSurroundColors(&surround, count);
            graphics.FillPath(&brush, &ellipse);
        }
    }
}

// Turns a position setting into a target rectangle and draws the picture there. w and h are the
// size to place, which may differ from the picture's own; only ppStretched replaces them.
void TGDIPFill::DrawPicture(TGPGraphics& graphics, TGpGDIPPicture& picture, int w, int h, const TRect& r,
                            TFillPicturePosition position, int customLeft, int customTop, bool aspectRatio,
                            TPictureMode aspectMode) {
    if (picture.Empty()) return;
    // Widened to 64 bits because differences of int edges can overflow.
    const std::int64_t left = r.Left;
    const std::int64_t top = r.Top;
    const std::int64_t right = r.Right;
    const std::int64_t bottom = r.Bottom;
    // A picture wider than the rectangle gives a negative half and sticks out evenly on both
    // sides. For edges 10 and 110 and a width of 40, x is 10 + 30 = 40.
    const auto centreX = [&] { return left + (right - left - w) / 2; };
    const auto centreY = [&] { return top + (bottom - top - h) / 2; };
    std::int64_t x = left;
    std::int64_t y = top;
    std::int64_t width = w;
    std::int64_t height = h;
    switch (position) {
        case ppTopLeft: break;
        case ppTopCenter: x = centreX(); break;
        case ppTopRight: x = right - w; break;
        case ppBottomLeft: y = bottom - h; break;
        case ppBottomCenter: x = centreX(); y = bottom - h; break;
        case ppBottomRight: x = right - w; y = bottom - h; break;
        case ppTiled: return;
        case ppStretched: {
            QSize size(Clamped(right - left), Clamped(bottom - top));
            // Without the aspect ratio the size is the full rectangle, and the centring below then
            // yields its top left corner. With it, 50 by 100 in a 100 by 100 box at 0 starts at x
            // = 25.
            if (aspectRatio) size = GetAspectSize(w, h, size.width(), size.height(), aspectMode);
            width = size.width();
            height = size.height();
            x = Round(static_cast<double>(right - left - width) / 2 + static_cast<double>(left));
            y = Round(static_cast<double>(bottom - top - height) / 2 + static_cast<double>(top));
            break;
        }
        case ppCenterLeft: y = centreY(); break;
        case ppCenterCenter: x = centreX(); y = centreY(); break;
        case ppCenterRight: x = right - w; y = centreY(); break;
        // These are surface coordinates; the rectangle's corner is not added.
        case ppCustom: x = customLeft; y = customTop; break;
    }
    const int destLeft = Clamped(x);
    const int destTop = Clamped(y);
    // Right and bottom are counted from the clamped corner, so the size is kept as long as the sum
    // fits an int.
    picture.GDIPDraw(graphics, Rect(destLeft, destTop, Clamped(std::int64_t{destLeft} + width),
                                    Clamped(std::int64_t{destTop} + height)));
}

// ---- Clipboard and stream ----

QByteArray TGDIPFill::SaveToStream() {
    TSaver saver(this);
    return WriteComponentStream(saver, QStringLiteral("TSaver"));
}

// Uses the same root as SaveToStream, whose property leads the reader to this fill.
void TGDIPFill::LoadFromStream(const QByteArray& bytes) {
    TSaver saver(this);
    ReadComponentStream(bytes, saver);
}

void TGDIPFill::SaveToClipBoard() { SetClipboardData(FillClipboardFormat(), SaveToStream()); }

// If the clipboard holds nothing in the fill's format, the fill stays as it is.
void TGDIPFill::LoadFromClipBoard() {
    const auto bytes = GetClipboardData(FillClipboardFormat());
    if (bytes) LoadFromStream(*bytes);
}

// ---- Ini storage ----

namespace {

// The text lengths of the two pictures. The picture's has a key of its own:
// "PictureSize" holds the picture-size setting.
const char* const kPictureTextLengthKey = "PictureTextLength";
const char* const kBackgroundTextLengthKey = "BackgroundPictureSize";

}  // namespace

// The key names must match those in LoadFromFile letter for letter in spirit: a setting written
// under another name is not found there and keeps its old value.
void TGDIPFill::SaveToFile(TCustomIniFile& ini, const QString& section) {
    const auto put = [&](const char* key, std::int64_t value) {
        ini.WriteInteger(section, QLatin1String(key), static_cast<int>(value));
    };
    put("Color", FColor);
    put("ColorTo", FColorTo);
    put("ColorMirror", FColorMirror);
    put("ColorMirrorTo", FColorMirrorTo);
    put("GradientType", FGradientType);
    put("GradientMirrorType", FGradientMirrorType);
    put("HatchStyle", FHatchStyle);
    put("HatchStyleMirror", FHatchStyleMirror);
    put("BackGroundPictureMode", FBackGroundPictureMode);
    put("BackGroundPicturePosition", FBackGroundPicturePosition);
    put("BackGroundPictureLeft", FBackGroundPictureLeft);
    put("BackGroundPictureTop", FBackGroundPictureTop);
    put("PicturePosition", FPicturePosition);
    put("PictureLeft", FPictureLeft);
    put("PictureTop", FPictureTop);
    put("PictureSize", FPictureSize);
    put("PictureWidth", FPictureWidth);
    put("PictureHeight", FPictureHeight);
    put("Opacity", FOpacity);
    put("OpacityTo", FOpacityTo);
    put("OpacityMirror", FOpacityMirror);
    put("OpacityMirrorTo", FOpacityMirrorTo);
    put("BorderColor", FBorderColor);
    put("BorderOpacity", FBorderOpacity);
    put("BorderWidth", FBorderWidth);
    put("Rounding", FRounding);
    put("RoundingType", FRoundingType);
    put("ShadowOffset", FShadowOffset);
    put("ShadowColor", FShadowColor);
    put("Angle", FAngle);
    put("Glow", FGlow);
    put("GlowGradientColor", FGlowGradientColor);
    put("GlowRadialColor", FGlowRadialColor);
    // Pictures are stored as hex text, and the length beside them counts digits, not bytes: 10
    // bytes give 20. ReadPictureText cuts the text at that number.
    const QString picture = ToHex(FPicture.WriteData());
    ini.WriteString(section, QStringLiteral("Picture"), picture);
    put(kPictureTextLengthKey, picture.size());
    const QString background = ToHex(FBackGroundPicture.WriteData());
    ini.WriteString(section, QStringLiteral("BackgroundPicture"), background);
    put(kBackgroundTextLengthKey, background.size());
}

void TGDIPFill::SaveToFile(const QString& fileName, const QString& section) {
    TIniFile ini(fileName);
    SaveToFile(ini, section);
}

// Settings go straight into the fields, with no report for each. Absent or refused values keep
// what the fill had, so loading a partial section changes only what it names.
void TGDIPFill::LoadFromFile(TCustomIniFile& ini, const QString& section) {
    ReadColor(ini, section, "Color", FColor);
    ReadColor(ini, section, "ColorTo", FColorTo);
    ReadColor(ini, section, "ColorMirror", FColorMirror);
    ReadColor(ini, section, "ColorMirrorTo", FColorMirrorTo);
    // The bound is the last enum value plus one. A value added after gtNone would be refused until
    // this bound is moved, and the same holds for the other ReadEnum calls.
    ReadEnum(ini, section, "GradientType", FGradientType, gtNone + 1);
    ReadEnum(ini, section, "GradientMirrorType", FGradientMirrorType, gtNone + 1);
    ReadEnum(ini, section, "HatchStyle", FHatchStyle, HatchStyleTotal);
    ReadEnum(ini, section, "HatchStyleMirror", FHatchStyleMirror, HatchStyleTotal);
    ReadEnum(ini, section, "BackGroundPictureMode", FBackGroundPictureMode, pmOutsideFill + 1);
    ReadEnum(ini, section, "BackGroundPicturePosition", FBackGroundPicturePosition, ppCustom + 1);
    ReadInt(ini, section, "BackGroundPictureLeft", FBackGroundPictureLeft);
    ReadInt(ini, section, "BackGroundPictureTop", FBackGroundPictureTop);
    ReadEnum(ini, section, "PicturePosition", FPicturePosition, ppCustom + 1);
    ReadInt(ini, section, "PictureLeft", FPictureLeft);
    ReadInt(ini, section, "PictureTop", FPictureTop);
    ReadEnum(ini, section, "PictureSize", FPictureSize, psCustom + 1);
    ReadInt(ini, section, "PictureWidth", FPictureWidth);
    ReadInt(ini, section, "PictureHeight", FPictureHeight);
    ReadByte(ini, section, "Opacity", FOpacity);
    ReadByte(ini, section, "OpacityTo", FOpacityTo);
    ReadByte(ini, section, "OpacityMirror", FOpacityMirror);
    ReadByte(ini, section, "OpacityMirrorTo", FOpacityMirrorTo);
    ReadColor(ini, section, "BorderColor", FBorderColor);
    ReadByte(ini, section, "BorderOpacity", FBorderOpacity);
    ReadInt(ini, section, "BorderWidth", FBorderWidth);
    ReadInt(ini, section, "Rounding", FRounding);
    ReadEnum(ini, section, "RoundingType", FRoundingType, rtRight + 1);
    ReadInt(ini, section, "ShadowOffset", FShadowOffset);
    ReadColor(ini, section, "ShadowColor", FShadowColor);
    ReadInt(ini, section, "Angle", FAngle);
    ReadEnum(ini, section, "Glow", FGlow, gmRadialGradient + 1);
    ReadColor(ini, section, "GlowGradientColor", FGlowGradientColor);
    ReadColor(ini, section, "GlowRadialColor", FGlowRadialColor);
    // Both texts are converted before either picture changes, so a bad one
    // leaves both pictures as they were.
    const auto picture = ReadPictureText(ini, section, "Picture", kPictureTextLengthKey);
    const auto background = ReadPictureText(ini, section, "BackgroundPicture", kBackgroundTextLengthKey);
    // Both pictures report their changes to this fill, and the open update is meant to hold those
    // reports back while they are read.
    BeginUpdate();
    if (picture) FPicture.ReadData(*picture);
    if (background) FBackGroundPicture.ReadData(*background);
    EndUpdate();
    // Must follow EndUpdate, as Changed does nothing while an update is open; this one call
    // reports the whole load.
    Changed();
}

void TGDIPFill::LoadFromFile(const QString& fileName, const QString& section) {
    TIniFile ini(fileName);
    LoadFromFile(ini, section);
}

}  // namespace qv8::gdiplus

#include "GDIPFill.moc"
