/*
 * Holds the settings that describe how a track bar looks, split into a thumb, a groove, tick
 * marks, end buttons and a label over one common base. Most setters pass through the base's
 * Update, which stores a differing value and then calls OnChange with the part as sender; a few
 * only store. The parts own their pictures and listen to them, so a new image can alter sizes as
 * well as signal. Thumb, slider and buttons also keep a plain pointer to their track bar, which
 * tells them the orientation a picture is measured by. That pointer should be set before pictures
 * are loaded, since without it no size is taken.
 */
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Font.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"

namespace qv8::gdiplus {

// The enumerations the track bar and its appearance objects publish.
namespace TrackBarEnums {
// Gives the namespace a Qt meta-object, in which the Q_ENUM_NS lines register their enumerations
// so that value names can be looked up at run time. A new enumeration needs its own Q_ENUM_NS line
// in this namespace.
Q_NAMESPACE

enum class TGDIPGradient { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };
Q_ENUM_NS(TGDIPGradient)
enum class TThumbShape {
    tsPointer, tsRectangle, tsRoundRect, tsRound, tsLine, tsPointerLeftUp, tsPointerRightUp, tsTriangle,
    tsTriangleLeft, tsTriangleRight
};
Q_ENUM_NS(TThumbShape)
enum class TThumbPointer { tpLeft, tpCenter, tpRight };
Q_ENUM_NS(TThumbPointer)
enum class TThumbStyle { tstOffice2007, tstCustom };
Q_ENUM_NS(TThumbStyle)
enum class TGradientDirection { gdHorizontal, gdVertical, gdHorizontalInOut, gdVerticalInOut };
Q_ENUM_NS(TGradientDirection)
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
Q_ENUM_NS(TTickMark)
enum class TTickStyle { tsNone, tsAuto, tsManual };
Q_ENUM_NS(TTickStyle)
enum class TTrackButtonShape { bsRound, bsRectangle };
Q_ENUM_NS(TTrackButtonShape)
enum class TLabelPosition { lpTopCenter, lpTopLeft, lpTopRight, lpBottomCenter, lpBottomLeft, lpBottomRight };
Q_ENUM_NS(TLabelPosition)
enum class TTrackBarOrientation { trHorizontal, trVertical };
Q_ENUM_NS(TTrackBarOrientation)
enum class TMoveOnClick { mcStep, mcMove, mcMoveSlide };
Q_ENUM_NS(TMoveOnClick)

}  // namespace TrackBarEnums

using namespace TrackBarEnums;

// A declaration is enough here because the parts only hold and hand out pointers to it. The code
// that calls the track bar sits in the source file, which includes its full definition.
class TCustomTrackBar;

// A getter and a setter that stores a differing value and fires OnChange.
#define QV8_TRACK_SIGNALLED(Type, Name) \
    Type Name() const { return F##Name; } \
    void Set##Name(Type value) { Update(F##Name, value); }
// A getter and a setter that only stores.
#define QV8_TRACK_PLAIN(Type, Name) \
    Type Name() const { return F##Name; } \
    void Set##Name(Type value) { F##Name = value; }

// What the five appearance objects share: the change event through which
// the owning track bar repaints, and the store-and-signal rule of their
// setters. Assigning from an object of another kind is refused by the
// compiler, since each Assign takes its own class.
class TTrackBarPart : public QObject {
    Q_OBJECT
public:
    // The event is handed out by reference, so it stays valid only as long as the part and shows a
    // later SetOnChange. There is a single slot: setting a new listener replaces the previous one.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

protected:
    // Passes the part itself as the sender, so one listener can serve several parts and tell them
    // apart. Without a listener the call does nothing, which lets a part be filled before it is
    // connected.
    void Changed() {
        if (FOnChange) FOnChange(this);
    }
    // The field is written before the signal, so a listener that reads the getter sees the new
    // value. With Size at 15, setting 15 does nothing, while setting 18 stores 18 and signals
    // once. Stopping on an equal value also ends the loop when a listener sets the same value
    // again. Both arguments must have exactly the same type, as T is deduced from each.
    template <typename T>
    void Update(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    // A picture owned by the part whose every change runs handler.
    static std::unique_ptr<TGDIPPicture> MakePicture(std::function<void()> handler);

private:
    // Empty until a listener is set, which is why Changed tests it before the call.
    TNotifyEvent FOnChange;
};

// The thumb: its shape and colours for the plain, hot, pressed and disabled
// looks, or four pictures; Size is its extent across the track, Width along
// it. While Picture holds an image the picture gives both.
class TTrackBarThumb : public TTrackBarPart {
    Q_OBJECT
public:
    // After construction the four picture objects exist, though they hold no image yet, so the
    // picture getters can dereference them without a test.
    TTrackBarThumb();
    ~TTrackBarThumb() override;

    // The hot and pressed mirror colours are the exception in this list: they only store, so code
    // that changes them and needs a repaint must ask for it in another way. The other properties
    // signal when their value differs.
    QV8_TRACK_SIGNALLED(TColor, BorderColor)
    QV8_TRACK_SIGNALLED(TColor, BorderColorHot)
    QV8_TRACK_SIGNALLED(TColor, BorderColorDown)
    QV8_TRACK_SIGNALLED(TColor, BorderColorDisabled)
    QV8_TRACK_SIGNALLED(TColor, Color)
    QV8_TRACK_SIGNALLED(TColor, ColorTo)
    QV8_TRACK_SIGNALLED(TColor, ColorDown)
    QV8_TRACK_SIGNALLED(TColor, ColorDownTo)
    QV8_TRACK_SIGNALLED(TColor, ColorHot)
    QV8_TRACK_SIGNALLED(TColor, ColorHotTo)
    QV8_TRACK_SIGNALLED(TColor, ColorDisabled)
    QV8_TRACK_SIGNALLED(TColor, ColorDisabledTo)
    QV8_TRACK_SIGNALLED(TColor, ColorMirror)
    QV8_TRACK_SIGNALLED(TColor, ColorMirrorTo)
    QV8_TRACK_PLAIN(TColor, ColorMirrorHot)
    QV8_TRACK_PLAIN(TColor, ColorMirrorHotTo)
    QV8_TRACK_PLAIN(TColor, ColorMirrorDown)
    QV8_TRACK_PLAIN(TColor, ColorMirrorDownTo)
    QV8_TRACK_SIGNALLED(TColor, ColorMirrorDisabled)
    QV8_TRACK_SIGNALLED(TColor, ColorMirrorDisabledTo)
    QV8_TRACK_SIGNALLED(TGDIPGradient, Gradient)
    QV8_TRACK_SIGNALLED(TGDIPGradient, GradientMirror)
    QV8_TRACK_SIGNALLED(bool, ShowAtMinMax)
    QV8_TRACK_SIGNALLED(TThumbShape, Shape)
    QV8_TRACK_SIGNALLED(TThumbStyle, Style)

    int Size() const { return FSize; }
    // Has no effect while Picture holds an image, so a caller should read Size back rather than
    // assume that the value was taken.
    void SetSize(int value);
    int Width() const { return FWidth; }
    // Follows the same rule as SetSize: it works only while Picture is empty.
    void SetWidth(int value);
    TThumbPointer ThumbPointer() const { return FThumbPointer; }
    // The owning track bar may change or refuse the value.
    void SetThumbPointer(TThumbPointer value);
    // Has no setter. Assign can only copy the count from another thumb, so it stays at its initial
    // 64.
    int Steps() const { return FSteps; }
    bool PictureStretched() const { return FPictureStretched; }

    // The reference is not const even though the method is, so a caller may load or clear the
    // image in place. The picture's own change event then runs PictureChanged, just as it does for
    // an image brought in through SetPicture.
    TGDIPPicture& Picture() const { return *FPicture; }
    TGDIPPicture& PictureHot() const { return *FPictureHot; }
    TGDIPPicture& PictureDown() const { return *FPictureDown; }
    TGDIPPicture& PictureDisabled() const { return *FPictureDisabled; }
    // Assigns into the picture already owned instead of replacing the pointer. The change handler
    // thus stays attached, and references obtained from Picture stay valid. The source is left
    // with its caller.
    void SetPicture(const TGDIPPicture& value) { FPicture->Assign(&value); }
    void SetPictureHot(const TGDIPPicture& value) { FPictureHot->Assign(&value); }
    void SetPictureDown(const TGDIPPicture& value) { FPictureDown->Assign(&value); }
    void SetPictureDisabled(const TGDIPPicture& value) { FPictureDisabled->Assign(&value); }

    // Takes over the source's look but not its track bar or its listener: this thumb keeps its own
    // FGpTrackBar and OnChange.
    void Assign(const TTrackBarThumb& source);

    TCustomTrackBar* GpTrackBar() const { return FGpTrackBar; }
    // Only stores the pointer and does not measure again. A picture loaded earlier, or a later
    // change of orientation, affects Width and Size only when PictureChanged next runs.
    void SetGpTrackBar(TCustomTrackBar* value) { FGpTrackBar = value; }
    // The picture rule: the thumb takes Width and Size from Picture (height
    // along a vertical track, width along a horizontal one), then signals.
    void PictureChanged();

private:
    // Each of the four looks has five colours here: a border, a Color and ColorTo pair, and a
    // mirror pair. They correspond to the five fields of TPartColors, which carries one look at a
    // time to the drawing routines.
    TColor FBorderColor = 0x9D6F40;
    TColor FBorderColorHot = 0x99CEDB;
    TColor FBorderColorDown = 0x45667B;
    // The disabled look is a flat grey thumb, quieter than the enabled one.
    TColor FBorderColorDisabled = 0xA0A0A0;
    TColor FColor = 0xEEDBC8;
    TColor FColorTo = 0xF6DDC9;
    TColor FColorDown = 0x76AFF1;
    TColor FColorDownTo = 0x4190F3;
    TColor FColorHot = 0xEBFDFF;
    TColor FColorHotTo = 0xACECFF;
    TColor FColorDisabled = 0xE6E6E6;
    TColor FColorDisabledTo = 0xDCDCDC;
    TColor FColorMirror = 0xEDD4C0;
    TColor FColorMirrorTo = 0xF7E1D0;
    TColor FColorMirrorHot = 0x59DAFF;
    TColor FColorMirrorHotTo = 0xA4E9FF;
    TColor FColorMirrorDown = 0x0E72F1;
    TColor FColorMirrorDownTo = 0x4C9FFD;
    TColor FColorMirrorDisabled = 0xD4D4D4;
    TColor FColorMirrorDisabledTo = 0xE0E0E0;
    TGDIPGradient FGradient = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirror = TGDIPGradient::ggRadial;
    bool FShowAtMinMax = true;
    // With these defaults the thumb is 15 high and 10 wide on a horizontal track, and 15 wide and
    // 10 high on a vertical one.
    int FSize = 15;
    int FWidth = 10;
    TThumbShape FShape = TThumbShape::tsPointer;
    TThumbStyle FStyle = TThumbStyle::tstOffice2007;
    TThumbPointer FThumbPointer = TThumbPointer::tpCenter;
    int FSteps = 64;
    bool FPictureStretched = false;
    // Created in the constructor and never reset or replaced afterwards. The getters, the setters
    // and the picture rule all rely on these four pointers not being null.
    std::unique_ptr<TGDIPPicture> FPicture;
    std::unique_ptr<TGDIPPicture> FPictureHot;
    std::unique_ptr<TGDIPPicture> FPictureDown;
    std::unique_ptr<TGDIPPicture> FPictureDisabled;
    // Not owned, so the track bar must outlive this use or clear the pointer first. Null is
    // allowed: pictures then leave the sizes alone, and pointer changes are accepted without
    // asking.
    TCustomTrackBar* FGpTrackBar = nullptr;
};

// The groove the thumb runs in: its colours, an optional completed part
// below the thumb, pictures, thickness (Size) and distance from the inner
// edge (Offset).
class TTrackBarSlider : public TTrackBarPart {
    Q_OBJECT
public:
    TTrackBarSlider();
    ~TTrackBarSlider() override;

    // Size has an ordinary setter here, without the picture test that the thumb's has. A value set
    // while a picture is loaded is therefore stored, and lasts until the next picture change
    // measures it afresh.
    QV8_TRACK_SIGNALLED(TColor, BorderColor)
    QV8_TRACK_SIGNALLED(TColor, BorderColorDisabled)
    QV8_TRACK_SIGNALLED(TColor, Color)
    QV8_TRACK_SIGNALLED(TColor, ColorTo)
    QV8_TRACK_SIGNALLED(TColor, ColorDisabled)
    QV8_TRACK_SIGNALLED(TColor, ColorDisabledTo)
    QV8_TRACK_SIGNALLED(TColor, ColorCompleted)
    QV8_TRACK_SIGNALLED(TColor, ColorCompletedTo)
    QV8_TRACK_SIGNALLED(TColor, ColorCompletedDisabled)
    QV8_TRACK_SIGNALLED(TColor, ColorCompletedDisabledTo)
    QV8_TRACK_SIGNALLED(TGradientDirection, Direction)
    QV8_TRACK_SIGNALLED(bool, PictureStretched)
    QV8_TRACK_SIGNALLED(int, Size)
    QV8_TRACK_SIGNALLED(bool, Border3D)
    QV8_TRACK_SIGNALLED(bool, Rounded)
    QV8_TRACK_SIGNALLED(bool, Visible)
    QV8_TRACK_SIGNALLED(int, Offset)
    int Steps() const { return FSteps; }

    TGDIPPicture& Picture() const { return *FPicture; }
    TGDIPPicture& PictureDisabled() const { return *FPictureDisabled; }
    TGDIPPicture& PictureCompleted() const { return *FPictureCompleted; }
    TGDIPPicture& PictureCompletedDisabled() const { return *FPictureCompletedDisabled; }
    // Like the three setters below it, this ends in PictureChanged when the picture reports a
    // change. Whichever of the four changes, Size is measured from Picture alone, and an empty
    // Picture leaves Size and border as they are.
    void SetPicture(const TGDIPPicture& value) { FPicture->Assign(&value); }
    void SetPictureDisabled(const TGDIPPicture& value) { FPictureDisabled->Assign(&value); }
    void SetPictureCompleted(const TGDIPPicture& value) { FPictureCompleted->Assign(&value); }
    void SetPictureCompletedDisabled(const TGDIPPicture& value) { FPictureCompletedDisabled->Assign(&value); }

    // With an owner set and an image in the source's Picture, the result need not match the
    // source: Size is measured for this slider's own orientation and the border becomes clNone.
    void Assign(const TTrackBarSlider& source);

    TCustomTrackBar* GpTrackBar() const { return FGpTrackBar; }
    void SetGpTrackBar(TCustomTrackBar* value) { FGpTrackBar = value; }
    // The picture rule: Size from Picture, the border switched off.
    void PictureChanged();

private:
    TColor FBorderColor = 0xC29674;
    TColor FBorderColorDisabled = 0;
    TColor FColor = clWhite;
    TColor FColorTo = clBlack;
    TColor FColorDisabled = 0;
    TColor FColorDisabledTo = 0;
    // The completed colours start at clNone, unlike the main pair, which starts as white and
    // black.
    TColor FColorCompleted = clNone;
    TColor FColorCompletedTo = clNone;
    TColor FColorCompletedDisabled = clNone;
    TColor FColorCompletedDisabledTo = clNone;
    TGradientDirection FDirection = TGradientDirection::gdHorizontal;
    bool FPictureStretched = false;
    // Thickness across the track, so 2 means a groove 2 high when horizontal and 2 wide when
    // vertical.
    int FSize = 2;
    bool FBorder3D = true;
    bool FRounded = false;
    bool FVisible = true;
    int FOffset = 10;
    // Neither a setter nor Assign writes this, so Steps returns 20 for every slider.
    int FSteps = 20;
    std::unique_ptr<TGDIPPicture> FPicture;
    std::unique_ptr<TGDIPPicture> FPictureDisabled;
    std::unique_ptr<TGDIPPicture> FPictureCompleted;
    std::unique_ptr<TGDIPPicture> FPictureCompletedDisabled;
    // Not owned and may be null, in which case a loaded picture changes neither Size nor the
    // border.
    TCustomTrackBar* FGpTrackBar = nullptr;
};

// The tick marks beside the track, with optional value texts.
class TTrackBarTick : public TTrackBarPart {
    Q_OBJECT
public:
    TTrackBarTick();
    ~TTrackBarTick() override;

    // Every property in this list signals, so changing several in a row on a connected part calls
    // the listener once for each value that differs.
    QV8_TRACK_SIGNALLED(TColor, Color)
    QV8_TRACK_SIGNALLED(TColor, ColorDisabled)
    QV8_TRACK_SIGNALLED(bool, Line3D)
    QV8_TRACK_SIGNALLED(TTickMark, Position)
    QV8_TRACK_SIGNALLED(bool, RotateFontVert)
    QV8_TRACK_SIGNALLED(TTickStyle, Style)
    QV8_TRACK_SIGNALLED(bool, ShowText)
    QV8_TRACK_SIGNALLED(bool, ShowImageAtThumbOnly)
    QV8_TRACK_SIGNALLED(int, ShowImageAtSteps)
    QV8_TRACK_SIGNALLED(int, Spacing)
    QV8_TRACK_SIGNALLED(int, Size)

    TFont& Font() { return FFont; }
    // The const form is for reading. The other overload allows the font to be edited in place, and
    // the handler attached in the constructor passes such edits on as a change of the ticks.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    TGDIPPicture& Picture() const { return *FPicture; }
    TGDIPPicture& PictureDisabled() const { return *FPictureDisabled; }
    void SetPicture(const TGDIPPicture& value) { FPicture->Assign(&value); }
    void SetPictureDisabled(const TGDIPPicture& value) { FPictureDisabled->Assign(&value); }

    // Mostly built from the signalling setters, so on a connected part the listener may run
    // several times and see the copy half done. It should do no more than schedule work or read
    // single values.
    void Assign(const TTrackBarTick& source);

private:
    TColor FColor = clBlack;
    TColor FColorDisabled = 0;
    // Gets its name and its change handler in the constructor, so the declaration alone does not
    // show its starting state.
    TFont FFont;
    bool FLine3D = false;
    TTickMark FPosition = TTickMark::tmBottomRight;
    bool FRotateFontVert = true;
    TTickStyle FStyle = TTickStyle::tsAuto;
    bool FShowText = false;
    bool FShowImageAtThumbOnly = false;
    int FShowImageAtSteps = 1;
    int FSpacing = 8;
    int FSize = 4;
    // Both are made in the constructor and kept for the part's lifetime. A change in either one
    // signals, but no size is derived from it.
    std::unique_ptr<TGDIPPicture> FPicture;
    std::unique_ptr<TGDIPPicture> FPictureDisabled;
};

// The two end buttons (minimum and maximum) with their auto-repeat.
class TTrackBarButtons : public TTrackBarPart {
    Q_OBJECT
public:
    TTrackBarButtons();
    ~TTrackBarButtons() override;

    // The six mirror colours, the repeat settings and Step only store their value, so setting them
    // brings no repaint. The remaining properties signal when the value differs.
    QV8_TRACK_SIGNALLED(TColor, BorderColor)
    QV8_TRACK_SIGNALLED(TColor, BorderColorHot)
    QV8_TRACK_SIGNALLED(TColor, BorderColorDown)
    QV8_TRACK_SIGNALLED(TColor, Color)
    QV8_TRACK_SIGNALLED(TColor, ColorTo)
    QV8_TRACK_SIGNALLED(TColor, ColorHot)
    QV8_TRACK_SIGNALLED(TColor, ColorHotTo)
    QV8_TRACK_SIGNALLED(TColor, ColorDown)
    QV8_TRACK_SIGNALLED(TColor, ColorDownTo)
    QV8_TRACK_PLAIN(TColor, ColorMirror)
    QV8_TRACK_PLAIN(TColor, ColorMirrorTo)
    QV8_TRACK_PLAIN(TColor, ColorMirrorHot)
    QV8_TRACK_PLAIN(TColor, ColorMirrorHotTo)
    QV8_TRACK_PLAIN(TColor, ColorMirrorDown)
    QV8_TRACK_PLAIN(TColor, ColorMirrorDownTo)
    QV8_TRACK_SIGNALLED(TGDIPGradient, Gradient)
    QV8_TRACK_SIGNALLED(TGDIPGradient, GradientMirror)
    QV8_TRACK_PLAIN(int, InitRepeatPause)
    QV8_TRACK_PLAIN(int, RepeatPause)
    QV8_TRACK_PLAIN(bool, RepeatClick)
    QV8_TRACK_SIGNALLED(bool, RotateText)
    QV8_TRACK_SIGNALLED(bool, Visible)
    QV8_TRACK_SIGNALLED(TTrackButtonShape, Shape)
    QV8_TRACK_SIGNALLED(int, Spacing)
    QV8_TRACK_PLAIN(int, Step)
    QV8_TRACK_SIGNALLED(int, CornerRadius)

    int Size() const { return FSize; }
    // Dropped while either end picture holds an image.
    void SetSize(int value);

    // The six getters return references to pictures that exist from construction on; test Empty on
    // the picture to learn whether an image is loaded.
    TGDIPPicture& MinPicture() const { return *FMinPicture; }
    TGDIPPicture& MaxPicture() const { return *FMaxPicture; }
    TGDIPPicture& MinPictureHot() const { return *FMinPictureHot; }
    TGDIPPicture& MinPictureDown() const { return *FMinPictureDown; }
    TGDIPPicture& MaxPictureHot() const { return *FMaxPictureHot; }
    TGDIPPicture& MaxPictureDown() const { return *FMaxPictureDown; }
    // May change Size as well as the picture. While both end pictures hold images the minimum one
    // decides, so loading a new maximum picture then signals but leaves Size as the minimum
    // picture gives it.
    void SetMinPicture(const TGDIPPicture& value) { FMinPicture->Assign(&value); }
    void SetMaxPicture(const TGDIPPicture& value) { FMaxPicture->Assign(&value); }
    // The hot and pressed pictures are stored without any signal, so the new image shows at the
    // next repaint that something else brings about.
    void SetMinPictureHot(const TGDIPPicture& value) { FMinPictureHot->Assign(&value); }
    void SetMinPictureDown(const TGDIPPicture& value) { FMinPictureDown->Assign(&value); }
    void SetMaxPictureHot(const TGDIPPicture& value) { FMaxPictureHot->Assign(&value); }
    void SetMaxPictureDown(const TGDIPPicture& value) { FMaxPictureDown->Assign(&value); }

    // Keeps this object's own track bar and listener. If an end picture is copied, Size follows
    // from this track bar's orientation and may differ from the source's Size.
    void Assign(const TTrackBarButtons& source);

    TCustomTrackBar* GpTrackBar() const { return FGpTrackBar; }
    void SetGpTrackBar(TCustomTrackBar* value) { FGpTrackBar = value; }
    // The picture rule: Size from the minimum (else maximum) picture.
    void PictureChanged();

private:
    TColor FBorderColor = 0x8D572F;
    TColor FBorderColorHot = 0x99CEDB;
    TColor FBorderColorDown = 0x45667B;
    TColor FColor = 0xEEDBC8;
    TColor FColorTo = 0xF6DDC9;
    TColor FColorHot = 0xEBFDFF;
    TColor FColorHotTo = 0xACECFF;
    TColor FColorDown = 0x76AFF1;
    TColor FColorDownTo = 0x4190F3;
    TColor FColorMirror = 0xEDD4C0;
    TColor FColorMirrorTo = 0xF7E1D0;
    TColor FColorMirrorHot = 0x59DAFF;
    TColor FColorMirrorHotTo = 0xA4E9FF;
    TColor FColorMirrorDown = 0x0E72F1;
    TColor FColorMirrorDownTo = 0x4C9FFD;
    TGDIPGradient FGradient = TGDIPGradient::ggVertical;
    TGDIPGradient FGradientMirror = TGDIPGradient::ggVertical;
    int FInitRepeatPause = 400;
    int FRepeatPause = 100;
    bool FRepeatClick = true;
    bool FRotateText = true;
    bool FVisible = false;
    // Runs along the track, as the thumb's Width does and not its Size: by default a button takes
    // 20 of the width when horizontal and 20 of the height when vertical.
    int FSize = 20;
    TTrackButtonShape FShape = TTrackButtonShape::bsRound;
    int FSpacing = 2;
    int FStep = 1;
    int FCornerRadius = 0;
    // Only these two end pictures take part in sizing. If either holds an image, SetSize is
    // ignored; the four below have no influence on it.
    std::unique_ptr<TGDIPPicture> FMinPicture;
    std::unique_ptr<TGDIPPicture> FMaxPicture;
    std::unique_ptr<TGDIPPicture> FMinPictureHot;
    std::unique_ptr<TGDIPPicture> FMinPictureDown;
    std::unique_ptr<TGDIPPicture> FMaxPictureHot;
    std::unique_ptr<TGDIPPicture> FMaxPictureDown;
    // Not owned. While it is null, loading an end picture signals but keeps the current Size.
    TCustomTrackBar* FGpTrackBar = nullptr;
};

// The value label; its text is Format applied to the track bar's Position.
class TTrackBarLabel : public TTrackBarPart {
    Q_OBJECT
public:
    TTrackBarLabel();

    // These four properties all signal, including Format, so a new text pattern brings a repaint
    // without the position having to move.
    QV8_TRACK_SIGNALLED(bool, Visible)
    QV8_TRACK_SIGNALLED(TLabelPosition, Position)
    QV8_TRACK_SIGNALLED(QString, Format)
    QV8_TRACK_SIGNALLED(int, Spacing)
    TFont& Font() { return FFont; }
    // Serves read-only access; edits made through the other overload reach OnChange by way of the
    // font's own change event.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }

    void Assign(const TTrackBarLabel& source);

private:
    bool FVisible = false;
    TLabelPosition FPosition = TLabelPosition::lpTopCenter;
    TFont FFont;
    // The pattern needs a place for one integer: at position 42 the default gives "Pos: 42".
    QString FFormat = QStringLiteral("Pos: %d");
    int FSpacing = 4;
};

#undef QV8_TRACK_SIGNALLED
#undef QV8_TRACK_PLAIN

}  // namespace qv8::gdiplus
