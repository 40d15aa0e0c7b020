/*
 * Implements the rules by which the appearance objects keep their fields, their pictures and the
 * track bar's repaint in step. Each constructor attaches a handler to the pictures it makes, so
 * editing a picture in place is noticed just as a call to a setter is. For the thumb, the slider
 * and the end buttons that handler first derives sizes from the loaded picture and the track's
 * orientation, then signals. The Assign methods mix direct field writes, which stay silent, with
 * setters, which may signal, and their order matters where a picture decides a size.
 */
#include "qv8/widgets/gdiplus/TrackBarParts.h"

#include "qv8/widgets/gdiplus/GpTrackBar.h"

namespace qv8::gdiplus {

// The change event is attached after construction, so making the picture cannot run handler. The
// handlers passed in capture the part's raw this, which holds as long as the picture stays owned
// by that part. handler is called without a test, so pass a lambda that does nothing rather than
// an empty function, which would throw when called.
std::unique_ptr<TGDIPPicture> TTrackBarPart::MakePicture(std::function<void()> handler) {
    auto picture = std::make_unique<TGDIPPicture>();
    picture->SetOnChange([handler = std::move(handler)](TGraphic&) { handler(); });
    return picture;
}

// ---- Thumb ----

TTrackBarThumb::TTrackBarThumb() {
    // All four pictures share one handler, yet it measures FPicture alone. Loading a hot picture
    // therefore re-reads the plain one's size and signals, and never takes the hot picture's own
    // dimensions.
    FPicture = MakePicture([this] { PictureChanged(); });
    FPictureHot = MakePicture([this] { PictureChanged(); });
    FPictureDown = MakePicture([this] { PictureChanged(); });
    FPictureDisabled = MakePicture([this] { PictureChanged(); });
}

TTrackBarThumb::~TTrackBarThumb() = default;

// Only the plain picture blocks the change; a hot, pressed or disabled picture on its own leaves
// Size and Width free to be set.
void TTrackBarThumb::SetSize(int value) {
    if (!FPicture->Empty()) return;
    Update(FSize, value);
}

void TTrackBarThumb::SetWidth(int value) {
    if (!FPicture->Empty()) return;
    Update(FWidth, value);
}

void TTrackBarThumb::SetThumbPointer(TThumbPointer value) {
    if (value == FThumbPointer) return;
    // The track bar is asked only about a real change, and without an owner the value passes
    // unasked. What is stored below is value as it stands after this call.
    if (FGpTrackBar != nullptr && !FGpTrackBar->AllowThumbPointerChange(*this, value)) return;
    FThumbPointer = value;
    Changed();
}

// Writes FSize and FWidth directly because SetSize and SetWidth refuse any value while the picture
// holds an image. This also gives one signal for both. When the picture is emptied, the last sizes
// taken from it stay until a setter changes them.
void TTrackBarThumb::PictureChanged() {
    if (!FPicture->Empty() && FGpTrackBar != nullptr) {
        FPicture->GetImageSizes();
        // A picture 12 wide and 20 high gives Width 20 and Size 12 on a vertical track, but Width
        // 12 and Size 20 on a horizontal one.
        if (FGpTrackBar->IsVertical()) {
            FWidth = FPicture->Height();
            FSize = FPicture->Width();
        } else {
            FSize = FPicture->Height();
            FWidth = FPicture->Width();
        }
    }
    Changed();
}

void TTrackBarThumb::Assign(const TTrackBarThumb& source) {
    // The colours, steps and gradients go straight into the fields, so a listener is not called
    // once for each of them.
    FBorderColor = source.FBorderColor;
    FColor = source.FColor;
    FColorTo = source.FColorTo;
    FBorderColorHot = source.FBorderColorHot;
    FColorHot = source.FColorHot;
    FColorHotTo = source.FColorHotTo;
    FSteps = source.FSteps;
    FBorderColorDown = source.FBorderColorDown;
    FColorDown = source.FColorDown;
    FColorDownTo = source.FColorDownTo;
    FBorderColorDisabled = source.FBorderColorDisabled;
    FColorDisabled = source.FColorDisabled;
    FColorDisabledTo = source.FColorDisabledTo;
    FColorMirror = source.FColorMirror;
    FColorMirrorTo = source.FColorMirrorTo;
    FColorMirrorHot = source.FColorMirrorHot;
    FColorMirrorHotTo = source.FColorMirrorHotTo;
    FColorMirrorDown = source.FColorMirrorDown;
    FColorMirrorDownTo = source.FColorMirrorDownTo;
    FColorMirrorDisabled = source.FColorMirrorDisabled;
    FColorMirrorDisabledTo = source.FColorMirrorDisabledTo;
    FGradient = source.FGradient;
    FGradientMirror = source.FGradientMirror;
    // The pictures are assigned before SetWidth and SetSize, since those two test whether FPicture
    // is empty. With an image in place they do nothing, and the sizes found by PictureChanged
    // stand.
    SetPicture(*source.FPicture);
    SetPictureHot(*source.FPictureHot);
    SetPictureDown(*source.FPictureDown);
    SetPictureDisabled(*source.FPictureDisabled);
    SetWidth(source.FWidth);
    SetShape(source.FShape);
    SetStyle(source.FStyle);
    SetSize(source.FSize);
    // Comes last so that the track bar, when asked about the pointer, sees a thumb whose shape,
    // style and sizes are already settled.
    SetThumbPointer(source.FThumbPointer);
}

// ---- Slider ----

TTrackBarSlider::TTrackBarSlider() {
    FPicture = MakePicture([this] { PictureChanged(); });
    FPictureDisabled = MakePicture([this] { PictureChanged(); });
    FPictureCompleted = MakePicture([this] { PictureChanged(); });
    FPictureCompletedDisabled = MakePicture([this] { PictureChanged(); });
}

TTrackBarSlider::~TTrackBarSlider() = default;

void TTrackBarSlider::PictureChanged() {
    if (!FPicture->Empty() && FGpTrackBar != nullptr) {
        FPicture->GetImageSizes();
        // Takes the dimension across the track: a picture 40 wide and 6 high gives Size 6 on a
        // horizontal track and 40 on a vertical one.
        FSize = FGpTrackBar->IsVertical() ? FPicture->Width() : FPicture->Height();
        // Goes through the setter, so it signals by itself when the border was not yet clNone, and
        // Changed below then signals again. FSize is set before it, so that earlier listener call
        // already finds the new size.
        SetBorderColor(clNone);
    }
    Changed();
}

void TTrackBarSlider::Assign(const TTrackBarSlider& source) {
    // The border colour and FSize must be copied before the pictures. A loaded picture then
    // replaces both through PictureChanged; in the reverse order these copies would undo its
    // result.
    FBorderColor = source.FBorderColor;
    FBorderColorDisabled = source.FBorderColorDisabled;
    FColor = source.FColor;
    FColorTo = source.FColorTo;
    FColorDisabled = source.FColorDisabled;
    FColorDisabledTo = source.FColorDisabledTo;
    FColorCompletedTo = source.FColorCompletedTo;
    FColorCompleted = source.FColorCompleted;
    FColorCompletedDisabled = source.FColorCompletedDisabled;
    FColorCompletedDisabledTo = source.FColorCompletedDisabledTo;
    FSize = source.FSize;
    FRounded = source.FRounded;
    SetBorder3D(source.FBorder3D);
    SetVisible(source.FVisible);
    SetPicture(*source.FPicture);
    SetPictureDisabled(*source.FPictureDisabled);
    FPictureStretched = source.FPictureStretched;
    SetPictureCompleted(*source.FPictureCompleted);
    SetPictureCompletedDisabled(*source.FPictureCompletedDisabled);
    SetOffset(source.FOffset);
}

// ---- Tick marks ----

TTrackBarTick::TTrackBarTick() {
    // The name is set before the handler is attached, so choosing the default font does not
    // signal.
    FFont.SetName(QStringLiteral("Tahoma"));
    FFont.SetOnChange([this] { Changed(); });
    // These pictures only signal. Unlike the thumb's, they leave Size alone, so it can be set
    // whether or not a picture is loaded.
    FPicture = MakePicture([this] { Changed(); });
    FPictureDisabled = MakePicture([this] { Changed(); });
}

TTrackBarTick::~TTrackBarTick() = default;

void TTrackBarTick::Assign(const TTrackBarTick& source) {
    SetColor(source.FColor);
    SetColorDisabled(source.FColorDisabled);
    SetSize(source.FSize);
    SetPosition(source.FPosition);
    SetStyle(source.FStyle);
    SetPicture(*source.FPicture);
    SetPictureDisabled(*source.FPictureDisabled);
    SetFont(source.FFont);
    SetShowText(source.FShowText);
    SetLine3D(source.FLine3D);
    FShowImageAtThumbOnly = source.FShowImageAtThumbOnly;
    FShowImageAtSteps = source.FShowImageAtSteps;
    SetSpacing(source.FSpacing);
}

// ---- End buttons ----

TTrackBarButtons::TTrackBarButtons() {
    FMinPicture = MakePicture([this] { PictureChanged(); });
    FMaxPicture = MakePicture([this] { PictureChanged(); });
    // The hot and pressed pictures get a handler that does nothing: changing them neither signals
    // nor affects Size.
    FMinPictureHot = MakePicture([] {});
    FMinPictureDown = MakePicture([] {});
    FMaxPictureHot = MakePicture([] {});
    FMaxPictureDown = MakePicture([] {});
}

TTrackBarButtons::~TTrackBarButtons() = default;

void TTrackBarButtons::SetSize(int value) {
    if (!FMinPicture->Empty() || !FMaxPicture->Empty()) return;
    Update(FSize, value);
}

void TTrackBarButtons::PictureChanged() {
    // With no picture left, FSize keeps its value and only the signal goes out. Returning here
    // also guarantees that the picture chosen below holds an image.
    if (FMinPicture->Empty() && FMaxPicture->Empty()) {
        Changed();
        return;
    }
    if (FGpTrackBar != nullptr) {
        TGDIPPicture& picture = FMinPicture->Empty() ? *FMaxPicture : *FMinPicture;
        picture.GetImageSizes();
        // Measures along the track. With a minimum picture 16 wide and 24 high, Size becomes 16 on
        // a horizontal track and 24 on a vertical one, whatever the maximum picture measures.
        FSize = FGpTrackBar->IsVertical() ? picture.Height() : picture.Width();
    }
    Changed();
}

void TTrackBarButtons::Assign(const TTrackBarButtons& source) {
    SetBorderColor(source.FBorderColor);
    SetBorderColorHot(source.FBorderColorHot);
    SetBorderColorDown(source.FBorderColorDown);
    SetColor(source.FColor);
    SetColorTo(source.FColorTo);
    SetColorHot(source.FColorHot);
    SetColorHotTo(source.FColorHotTo);
    SetColorDown(source.FColorDown);
    SetColorDownTo(source.FColorDownTo);
    FColorMirror = source.FColorMirror;
    FColorMirrorTo = source.FColorMirrorTo;
    FColorMirrorHot = source.FColorMirrorHot;
    FColorMirrorHotTo = source.FColorMirrorHotTo;
    FColorMirrorDown = source.FColorMirrorDown;
    FColorMirrorDownTo = source.FColorMirrorDownTo;
    SetMinPicture(*source.FMinPicture);
    SetMinPictureHot(*source.FMinPictureHot);
    SetMinPictureDown(*source.FMinPictureDown);
    SetMaxPicture(*source.FMaxPicture);
    SetMaxPictureHot(*source.FMaxPictureHot);
    SetMaxPictureDown(*source.FMaxPictureDown);
    SetVisible(source.FVisible);
    // Must follow the pictures, because SetSize looks at this object's own end pictures: an image
    // copied above makes the call do nothing, and the size taken from that image remains.
    SetSize(source.FSize);
    SetShape(source.FShape);
    SetCornerRadius(source.FCornerRadius);
    FRepeatClick = source.FRepeatClick;
    FRepeatPause = source.FRepeatPause;
    SetRotateText(source.FRotateText);
    FInitRepeatPause = source.FInitRepeatPause;
    SetSpacing(source.FSpacing);
    FStep = source.FStep;
}

// ---- Label ----

TTrackBarLabel::TTrackBarLabel() {
    FFont.SetName(QStringLiteral("Tahoma"));
    FFont.SetOnChange([this] { Changed(); });
}

void TTrackBarLabel::Assign(const TTrackBarLabel& source) {
    FVisible = source.FVisible;
    FFormat = source.FFormat;
    SetFont(source.FFont);
    SetPosition(source.FPosition);
}

}  // namespace qv8::gdiplus
