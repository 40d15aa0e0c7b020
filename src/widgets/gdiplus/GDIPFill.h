/*
 * Holds the look of a filled rectangle as a set of plain values and draws it on a GDI+ surface on
 * request. Property setters funnel through Update or UpdateByte, which store a changed value and
 * then call Changed, so an owner listening on OnChange learns when to repaint. BeginUpdate and
 * EndUpdate hold a shared counter that silences those notices while several values are set.
 * Drawing starts at Fill, with the gradient, glow, radial and picture helpers taking the surface
 * as an argument. The same values can travel to another fill by Assign, to the clipboard, to a
 * byte stream or to an ini section.
 */
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

#include "qv8/platform/Exception.h"
#include "qv8/platform/IniFile.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {

// Raised by the ini loader for picture text that is not hexadecimal.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The clipboard format a fill copies itself under ("GDI+ Fill").
QString FillClipboardFormat();

// How a rectangle is filled: solid, linear, angled, hatched, radial or
// textured, optionally as two mirrored halves, with opacities, rounded
// corners, border, drop shadow, glow, focus outline and two pictures.
// Every setter stores a differing value and calls Changed, which raises
// OnChange unless an update is open. Fill leaves the surface as it found it:
// the caller's clip and smoothing mode are restored, and every clip the fill
// sets is intersected with the caller's.
class TGDIPFill : public QObject {
    Q_OBJECT
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default Color", "0xC0C0C0")
    Q_PROPERTY(qv8::TColor ColorTo READ ColorTo WRITE SetColorTo)
    Q_CLASSINFO("default ColorTo", "0x808080")
    Q_PROPERTY(qv8::TColor ColorMirror READ ColorMirror WRITE SetColorMirror)
    Q_PROPERTY(qv8::TColor ColorMirrorTo READ ColorMirrorTo WRITE SetColorMirrorTo)
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TGpGradientType GradientType READ GradientType WRITE SetGradientType)
    Q_CLASSINFO("default GradientType", "gtVertical")
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TGpGradientType GradientMirrorType READ GradientMirrorType WRITE
                   SetGradientMirrorType)
    Q_CLASSINFO("default GradientMirrorType", "gtSolid")
    Q_PROPERTY(qv8::gdiplus::GdipEnums::HatchStyle HatchStyle READ Hatch WRITE SetHatchStyle)
    Q_CLASSINFO("default HatchStyle", "HatchStyleHorizontal")
    Q_PROPERTY(qv8::gdiplus::GdipEnums::HatchStyle HatchStyleMirror READ HatchMirror WRITE SetHatchStyleMirror)
    Q_CLASSINFO("default HatchStyleMirror", "HatchStyleHorizontal")
    Q_PROPERTY(bool BackGroundPictureAspectRatio READ BackGroundPictureAspectRatio WRITE
                   SetBackGroundPictureAspectRatio)
    Q_CLASSINFO("default BackGroundPictureAspectRatio", "False")
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TFillPictureMode BackGroundPictureMode READ BackGroundPictureMode WRITE
                   SetBackGroundPictureMode)
    Q_CLASSINFO("default BackGroundPictureMode", "pmOutsideFill")
    Q_PROPERTY(qv8::gdiplus::TGpGDIPPicture* BackGroundPicture READ BackGroundPicture WRITE SetBackGroundPicture)
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TFillPicturePosition BackGroundPicturePosition READ
                   BackGroundPicturePosition WRITE SetBackGroundPicturePosition)
    Q_CLASSINFO("default BackGroundPicturePosition", "ppTopLeft")
    Q_PROPERTY(int BackGroundPictureLeft READ BackGroundPictureLeft WRITE SetBackGroundPictureLeft)
    Q_CLASSINFO("default BackGroundPictureLeft", "0")
    Q_PROPERTY(int BackGroundPictureTop READ BackGroundPictureTop WRITE SetBackGroundPictureTop)
    Q_CLASSINFO("default BackGroundPictureTop", "0")
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TPictureMode BackGroundPictureAspectMode READ BackGroundPictureAspectMode
                   WRITE SetBackGroundPictureAspectMode)
    Q_CLASSINFO("default BackGroundPictureAspectMode", "pmStretch")
    Q_PROPERTY(qv8::gdiplus::TGpGDIPPicture* Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TFillPicturePosition PicturePosition READ PicturePosition WRITE
                   SetPicturePosition)
    Q_CLASSINFO("default PicturePosition", "ppTopLeft")
    Q_PROPERTY(int PictureLeft READ PictureLeft WRITE SetPictureLeft)
    Q_CLASSINFO("default PictureLeft", "0")
    Q_PROPERTY(int PictureTop READ PictureTop WRITE SetPictureTop)
    Q_CLASSINFO("default PictureTop", "0")
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TFillPictureSize PictureSize READ PictureSize WRITE SetPictureSize)
    Q_CLASSINFO("default PictureSize", "psOriginal")
    Q_PROPERTY(int PictureWidth READ PictureWidth WRITE SetPictureWidth)
    Q_CLASSINFO("default PictureWidth", "50")
    Q_PROPERTY(int PictureHeight READ PictureHeight WRITE SetPictureHeight)
    Q_CLASSINFO("default PictureHeight", "50")
    Q_PROPERTY(bool PictureAspectRatio READ PictureAspectRatio WRITE SetPictureAspectRatio)
    Q_CLASSINFO("default PictureAspectRatio", "False")
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TPictureMode PictureAspectMode READ PictureAspectMode WRITE
                   SetPictureAspectMode)
    Q_CLASSINFO("default PictureAspectMode", "pmStretch")
    Q_PROPERTY(int Opacity READ Opacity WRITE SetOpacity)
    Q_CLASSINFO("default Opacity", "255")
    Q_PROPERTY(int OpacityTo READ OpacityTo WRITE SetOpacityTo)
    Q_CLASSINFO("default OpacityTo", "255")
    Q_PROPERTY(int OpacityMirror READ OpacityMirror WRITE SetOpacityMirror)
    Q_CLASSINFO("default OpacityMirror", "255")
    Q_PROPERTY(int OpacityMirrorTo READ OpacityMirrorTo WRITE SetOpacityMirrorTo)
    Q_CLASSINFO("default OpacityMirrorTo", "255")
    Q_PROPERTY(qv8::TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderOpacity READ BorderOpacity WRITE SetBorderOpacity)
    Q_CLASSINFO("default BorderOpacity", "255")
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_CLASSINFO("default BorderWidth", "1")
    Q_PROPERTY(int Rounding READ Rounding WRITE SetRounding)
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TFillRoundingType RoundingType READ RoundingType WRITE SetRoundingType)
    Q_CLASSINFO("default RoundingType", "rtBoth")
    Q_PROPERTY(qv8::TColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_CLASSINFO("default ShadowColor", "0x808080")
    Q_PROPERTY(int ShadowOffset READ ShadowOffset WRITE SetShadowOffset)
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TShadowType ShadowType READ ShadowType WRITE SetShadowType)
    Q_CLASSINFO("default ShadowType", "stRightBottom")
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    Q_CLASSINFO("default Angle", "0")
    Q_PROPERTY(qv8::gdiplus::GdipEnums::TGlowMode Glow READ Glow WRITE SetGlow)
    Q_PROPERTY(qv8::TColor GlowGradientColor READ GlowGradientColor WRITE SetGlowGradientColor)
    Q_CLASSINFO("default GlowGradientColor", "0xFFFFFF")
    Q_PROPERTY(qv8::TColor GlowRadialColor READ GlowRadialColor WRITE SetGlowRadialColor)
    Q_CLASSINFO("default GlowRadialColor", "0xFFFFFF")

public:
    using TChangeEvent = std::function<void(QObject* sender)>;

    // The starting look comes from the initialisers on the fields below. A parent, if given, owns
    // the fill in the usual Qt way and deletes it, so a fill with a parent must not also be a
    // member or a local that outlives that parent.
    explicit TGDIPFill(QObject* parent = nullptr);

    TColor Color() const { return FColor; }
    // Setting the value already held does nothing: on a fresh fill SetColor(clSilver) equals the
    // stored colour and raises no OnChange.
    void SetColor(TColor value) { Update(FColor, value); }
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor value) { Update(FColorTo, value); }
    TColor ColorMirror() const { return FColorMirror; }
    // The mirror setters touch just their own field. Changing Color leaves ColorMirror as it was,
    // so a caller that wants both halves alike sets both.
    void SetColorMirror(TColor value) { Update(FColorMirror, value); }
    TColor ColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(TColor value) { Update(FColorMirrorTo, value); }
    TGpGradientType GradientType() const { return FGradientType; }
    void SetGradientType(TGpGradientType value) { Update(FGradientType, value); }
    TGpGradientType GradientMirrorType() const { return FGradientMirrorType; }
    void SetGradientMirrorType(TGpGradientType value) { Update(FGradientMirrorType, value); }
    // The getter is called Hatch because a member function named HatchStyle would hide the
    // enumeration type of that name inside the class. The Qt property is still published as
    // HatchStyle.
    HatchStyle Hatch() const { return FHatchStyle; }
    void SetHatchStyle(HatchStyle value) { Update(FHatchStyle, value); }
    HatchStyle HatchMirror() const { return FHatchStyleMirror; }
    void SetHatchStyleMirror(HatchStyle value) { Update(FHatchStyleMirror, value); }
    bool BackGroundPictureAspectRatio() const { return FBackGroundPictureAspectRatio; }
    void SetBackGroundPictureAspectRatio(bool value) { Update(FBackGroundPictureAspectRatio, value); }
    TFillPictureMode BackGroundPictureMode() const { return FBackGroundPictureMode; }
    void SetBackGroundPictureMode(TFillPictureMode value) { Update(FBackGroundPictureMode, value); }
    // Points at the picture stored inside this fill, so it is never null, must not be deleted by
    // the caller and dies with the fill. Edits made through it do not pass through Update.
    TGpGDIPPicture* BackGroundPicture() { return &FBackGroundPicture; }
    const TGpGDIPPicture* BackGroundPicture() const { return &FBackGroundPicture; }
    // Copies the picture into the owned one.
    void SetBackGroundPicture(TGpGDIPPicture* value);
    TFillPicturePosition BackGroundPicturePosition() const { return FBackGroundPicturePosition; }
    void SetBackGroundPicturePosition(TFillPicturePosition value) { Update(FBackGroundPicturePosition, value); }
    // Left and top are stored whatever the position mode is, and setting one does not switch the
    // mode. A caller that wants its own coordinates has to set BackGroundPicturePosition as well.
    int BackGroundPictureLeft() const { return FBackGroundPictureLeft; }
    void SetBackGroundPictureLeft(int value) { Update(FBackGroundPictureLeft, value); }
    int BackGroundPictureTop() const { return FBackGroundPictureTop; }
    void SetBackGroundPictureTop(int value) { Update(FBackGroundPictureTop, value); }
    TPictureMode BackGroundPictureAspectMode() const { return FBackGroundPictureAspectMode; }
    void SetBackGroundPictureAspectMode(TPictureMode value) { Update(FBackGroundPictureAspectMode, value); }
    TGpGDIPPicture* Picture() { return &FPicture; }
    const TGpGDIPPicture* Picture() const { return &FPicture; }
    // Not routed through Update like the simple values: the picture is a member held by value, so
    // the pointer passed in never becomes the one Picture() returns.
    void SetPicture(TGpGDIPPicture* value);
    TFillPicturePosition PicturePosition() const { return FPicturePosition; }
    void SetPicturePosition(TFillPicturePosition value) { Update(FPicturePosition, value); }
    int PictureLeft() const { return FPictureLeft; }
    void SetPictureLeft(int value) { Update(FPictureLeft, value); }
    int PictureTop() const { return FPictureTop; }
    void SetPictureTop(int value) { Update(FPictureTop, value); }
    TFillPictureSize PictureSize() const { return FPictureSize; }
    void SetPictureSize(TFillPictureSize value) { Update(FPictureSize, value); }
    int PictureWidth() const { return FPictureWidth; }
    // Width and height are independent of PictureSize and of each other. Setting 80 here leaves
    // the height at its 50 and does not change the size mode.
    void SetPictureWidth(int value) { Update(FPictureWidth, value); }
    int PictureHeight() const { return FPictureHeight; }
    void SetPictureHeight(int value) { Update(FPictureHeight, value); }
    bool PictureAspectRatio() const { return FPictureAspectRatio; }
    void SetPictureAspectRatio(bool value) { Update(FPictureAspectRatio, value); }
    TPictureMode PictureAspectMode() const { return FPictureAspectMode; }
    void SetPictureAspectMode(TPictureMode value) { Update(FPictureAspectMode, value); }
    // Opacities are bytes: a value outside 0..255 is ignored.
    int Opacity() const { return FOpacity; }
    // Goes through UpdateByte, so 0 and 255 are accepted, while 256 or -1 leaves the old opacity
    // in place and raises no OnChange.
    void SetOpacity(int value) { UpdateByte(FOpacity, value); }
    int OpacityTo() const { return FOpacityTo; }
    void SetOpacityTo(int value) { UpdateByte(FOpacityTo, value); }
    int OpacityMirror() const { return FOpacityMirror; }
    void SetOpacityMirror(int value) { UpdateByte(FOpacityMirror, value); }
    int OpacityMirrorTo() const { return FOpacityMirrorTo; }
    void SetOpacityMirrorTo(int value) { UpdateByte(FOpacityMirrorTo, value); }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value) { Update(FBorderColor, value); }
    int BorderOpacity() const { return FBorderOpacity; }
    void SetBorderOpacity(int value) { UpdateByte(FBorderOpacity, value); }
    int BorderWidth() const { return FBorderWidth; }
    // Unlike the opacities, widths, rounding, offsets and the angle go through plain Update, so
    // they are stored as given without a range check.
    void SetBorderWidth(int value) { Update(FBorderWidth, value); }
    int Rounding() const { return FRounding; }
    void SetRounding(int value) { Update(FRounding, value); }
    TFillRoundingType RoundingType() const { return FRoundingType; }
    void SetRoundingType(TFillRoundingType value) { Update(FRoundingType, value); }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value) { Update(FShadowColor, value); }
    int ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int value) { Update(FShadowOffset, value); }
    TShadowType ShadowType() const { return FShadowType; }
    void SetShadowType(TShadowType value) { Update(FShadowType, value); }
    int Angle() const { return FAngle; }
    // Compared as a plain number, not as a direction: going from 0 to 360 counts as a change and
    // is stored as 360.
    void SetAngle(int value) { Update(FAngle, value); }
    TGlowMode Glow() const { return FGlow; }
    void SetGlow(TGlowMode value) { Update(FGlow, value); }
    TColor GlowGradientColor() const { return FGlowGradientColor; }
    void SetGlowGradientColor(TColor value) { Update(FGlowGradientColor, value); }
    TColor GlowRadialColor() const { return FGlowRadialColor; }
    void SetGlowRadialColor(TColor value) { Update(FGlowRadialColor, value); }

    // Focus and its colour have no Q_PROPERTY entry, so code that walks the Qt properties of a
    // fill does not see them. Their setters still report changes like the published ones.
    bool Focus() const { return FFocus; }
    void SetFocus(bool value) { Update(FFocus, value); }
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor value) { Update(FFocusColor, value); }
    // Returned by reference and without a setter, so callers can read it but not place it. Copy
    // the rectangle if it has to survive later changes to the fill.
    const TGPRectF& FocusRect() const { return FFocusRect; }

    const TChangeEvent& OnChange() const { return FOnChange; }
    // Holds one handler at a time: a new one replaces the old, and an empty function removes it.
    // Installing a handler does not call Changed, so it hears of later changes only.
    void SetOnChange(TChangeEvent value) { FOnChange = std::move(value); }
    // Calls nest, and each needs its own EndUpdate. Setting Color and ColorTo to new values
    // outside an update raises OnChange twice; inside one it raises none, and a single Changed()
    // after the last EndUpdate reports both.
    void BeginUpdate() { ++FUpdateCount; }
    // Ends an update without raising OnChange of its own.
    void EndUpdate() {
        // The guard keeps a surplus EndUpdate from taking the count to -1. From there the next
        // BeginUpdate would reach only 0, and its update would not count as open.
        if (FUpdateCount > 0) --FUpdateCount;
    }
    // Public so that a caller can report a batch of edits itself after closing an update, since
    // EndUpdate stays silent.
    void Changed();

    // Copies the published values and the pictures from another fill; any
    // other source is ignored.
    void Assign(const QObject* source);

    // Draws the fill into r; an opacity argument of 255 stands for the
    // property. Answers r less the shadow's room.
    TGPRectF Fill(TGPGraphics* graphics, TGPRectF r, std::uint8_t borderOpacity = 255, std::uint8_t opacity = 255,
                  std::uint8_t opacityTo = 255, std::uint8_t opacityMirror = 255, std::uint8_t opacityMirrorTo = 255);
    // Opacities arrive as bytes, while the properties are ints. The setters keep those within
    // 0..255, so the conversion loses nothing.
    void DrawGradientBackGround(TGPGraphics& graphics, const TGPRectF& r, bool mirror, std::uint8_t oc,
                                std::uint8_t octo, std::uint8_t ocmr, std::uint8_t ocmrto);
    // Gets just the surface and the rectangle, so the glow mode and colours have to come from the
    // fill's own state rather than from the caller.
    void DrawGlow(TGPGraphics& graphics, const TGPRectF& r);

    // The data goes under the name given by FillClipboardFormat, which LoadFromClipBoard looks for
    // as well. The two must keep using the same name or a copied fill can no longer be pasted.
    void SaveToClipBoard();
    // Does nothing without clipboard data of the fill's format; a damaged
    // stream raises EReadError and keeps the values read before it.
    void LoadFromClipBoard();
    // Writes what LoadFromStream reads back. Values are read one after another, so a value added,
    // removed or moved on one side needs the same change on the other.
    QByteArray SaveToStream();
    void LoadFromStream(const QByteArray& bytes);

    // Works on an ini object the caller owns. The section name keeps fills apart, so several can
    // share one file as long as each has its own section.
    void SaveToFile(TCustomIniFile& ini, const QString& section);
    void SaveToFile(const QString& fileName, const QString& section);
    // Keys missing keep the current values; an enumeration out of its range
    // and an opacity outside 0..255 keep them too. Picture text that is not
    // hexadecimal raises EConvertError ("No Hex-Number") without OnChange.
    void LoadFromFile(TCustomIniFile& ini, const QString& section);
    // Takes a file name instead of an open ini object; the section must be the one the fill was
    // saved under.
    void LoadFromFile(const QString& fileName, const QString& section);

    // The closed outline of r with the chosen corners rounded.
    static void GetRoundedPath(TGPGraphicsPath& path, const TGPRectF& r, int radius, TFillRoundingType type);
    // The size of a w x h picture fitted into a box.
    static QSize GetAspectSize(int w, int h, int boxWidth, int boxHeight, TPictureMode mode);

private:
    // Shared path of the simple setters. Both arguments must deduce the same T, which needs == and
    // assignment.
    template <typename T>
    void Update(T& field, const T& value) {
        // Leaving early on an equal value also ends recursion: an OnChange handler that sets the
        // same value again stops here instead of raising another change.
        if (field == value) return;
        field = value;
        // Called after the store, so a handler that reads the property sees the new value. It is
        // called during an open update too; the silencing happens in Changed.
        Changed();
    }
    // Drops a value out of range instead of clamping it: with 100 stored, 300 leaves 100, not 255.
    void UpdateByte(int& field, int value) {
        if (value >= 0 && value <= 255) Update(field, value);
    }
    // Colours, opacities and rounding are arguments rather than fields read inside, so the same
    // code can paint with any pair of colours the caller picks. Opacities are ints here, not bytes
    // as in DrawGradientBackGround.
    void FillRadial(TGPGraphics& graphics, const TGPRectF& r, TColor color1, int opacity1, TColor color2,
                    int opacity2, bool fromTop, int radius, TFillRoundingType type);
    // Picture, size and placement are all passed in, so it is not tied to one of the two pictures.
    // The width and height are the caller's choice and may differ from the picture's own size.
    void DrawPicture(TGPGraphics& graphics, TGpGDIPPicture& picture, int w, int h, const TRect& r,
                     TFillPicturePosition position, int customLeft, int customTop, bool aspectRatio,
                     TPictureMode aspectMode);

    // The initialisers are repeated as text in the Q_CLASSINFO defaults above, for example
    // clSilver as 0xC0C0C0. Nothing ties the two together, so a changed default must be edited in
    // both places.
    TColor FColor = clSilver;
    TColor FColorTo = clGray;
    // The mirror colours start as clNone, the value for no colour, and have no default text among
    // the class infos.
    TColor FColorMirror = clNone;
    TColor FColorMirrorTo = clNone;
    TGpGradientType FGradientType = gtVertical;
    TGpGradientType FGradientMirrorType = gtSolid;
    HatchStyle FHatchStyle = HatchStyleHorizontal;
    HatchStyle FHatchStyleMirror = HatchStyleHorizontal;
    bool FBackGroundPictureAspectRatio = false;
    TFillPictureMode FBackGroundPictureMode = pmOutsideFill;
    // Held by value, so it is built and destroyed with the fill and keeps one address throughout.
    TGpGDIPPicture FBackGroundPicture;
    TFillPicturePosition FBackGroundPicturePosition = ppTopLeft;
    int FBackGroundPictureLeft = 0;
    int FBackGroundPictureTop = 0;
    TPictureMode FBackGroundPictureAspectMode = pmStretch;
    TGpGDIPPicture FPicture;
    TFillPicturePosition FPicturePosition = ppTopLeft;
    int FPictureLeft = 0;
    int FPictureTop = 0;
    TFillPictureSize FPictureSize = psOriginal;
    int FPictureWidth = 50;
    int FPictureHeight = 50;
    bool FPictureAspectRatio = false;
    TPictureMode FPictureAspectMode = pmStretch;
    // In a call to Fill, 255 means "use the property", so it cannot override a lower one: with
    // Opacity at 100, passing 255 draws with 100, while passing 200 draws with 200.
    int FOpacity = 255;
    int FOpacityTo = 255;
    int FOpacityMirror = 255;
    int FOpacityMirrorTo = 255;
    // Starts without a colour although width and opacity already hold usable values.
    TColor FBorderColor = clNone;
    int FBorderOpacity = 255;
    int FBorderWidth = 1;
    int FRounding = 0;
    TFillRoundingType FRoundingType = rtBoth;
    TColor FShadowColor = clGray;
    int FShadowOffset = 0;
    TShadowType FShadowType = stRightBottom;
    int FAngle = 0;
    TGlowMode FGlow = gmNone;
    TColor FGlowGradientColor = clWhite;
    TColor FGlowRadialColor = clWhite;
    bool FFocus = false;
    TColor FFocusColor = clBlack;
    TGPRectF FFocusRect;
    // Number of updates now open; zero means changes are reported. It is altered only by
    // BeginUpdate and EndUpdate in this class body, and the guard there keeps it from going
    // negative.
    int FUpdateCount = 0;
    // Empty until SetOnChange is called. Calling an empty std::function throws
    // std::bad_function_call, so test it before use.
    TChangeEvent FOnChange;
};

}  // namespace qv8::gdiplus
