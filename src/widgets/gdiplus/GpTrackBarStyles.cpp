// The colour presets a track bar takes through SetComponentStyle.
#include <array>

#include "qv8/widgets/gdiplus/GpTrackBar.h"

namespace qv8::gdiplus {

namespace {

// Holds a fixed table of colour presets and copies the chosen one into a track bar's thumb,
// buttons, slider and tick marks. SetComponentStyle first resets pictures, shape and spacing, then
// uses the style's number as an index into the table. Two templates pass the entry on: one sets
// the plain colours, which may differ between thumb and buttons, the other the hot and down
// colours, which both parts share. The order of the table's entries must therefore match the enum.
struct TLook {
    TColor Color;
    TColor ColorTo;
    // The mirror pair may be clNone, as it is for the thumb in entries 10 to 15.
    TColor ColorMirror;
    TColor ColorMirrorTo;
    TColor Border;
};

struct TPreset {
    TLook Thumb;
    TLook Buttons;
    // Colours the tick marks as well as the slider's border.
    TColor SliderBorder;
    // Hot and Down serve both thumb and buttons, so in entries 10 to 12 the buttons get clNone
    // mirror colours in these states although their plain look has real ones.
    TLook Hot;
    TLook Down;
};

// Colours are decimal with red in the low byte: 7778289 is 118 * 65536 + 175 * 256 + 241, so red
// 241, green 175, blue 118.
constexpr TLook kOfficeDown{7778289, 4296947, 946929, 5021693, 4548219};
constexpr TLook kOffice2003Hot{13432063, 11332863, 5888767, 9556223, 10079963};
constexpr TLook kOffice2007Hot{15465983, 11332863, 5888767, 10807807, 10079963};
// In this look and the next the mirror pair is the main pair reversed.
constexpr TLook kOffice2010Hot{14678013, 7987195, 7987195, 14678013, 3457776};
constexpr TLook kOffice2010Down{6670325, 9102591, 9102591, 6670325, 2914498};

// For entries whose thumb and buttons share one plain look; the others spell out both.
constexpr TPreset Same(TLook plain, TColor slider, TLook hot, TLook down) { return {plain, plain, slider, hot, down}; }

// Indexed by TStylePreset; the entry of tsCustom is never used.
const std::array<TPreset, 16> kPresets{{
    {{15653832, 16178633, 15586496, 16245200, 14727579}, {16706781, 16374724, 16706781, 14854529, 10248507},
     12752500, kOffice2003Hot, kOfficeDown},
    Same({15586496, 15128792, 15586496, 13152947, 9598070}, 9598070, kOffice2003Hot, kOfficeDown),
    Same({13627626, 13627626, 13627626, 9224369, 9224369}, 9224369, kOffice2003Hot, kOfficeDown),
    Same({16777215, 13226453, 16777215, 13226453, clBlack}, 9598070, kOffice2007Hot, kOfficeDown),
    Same({15653832, 16178633, 15586496, 16245200, 14727579}, 12752500, kOffice2007Hot, kOfficeDown),
    Same({14671574, 15000283, 14144974, 15197664, 12631218}, 12631218, kOffice2007Hot, kOfficeDown),
    Same({16777215, 12179676, 12179676, 12179676, 12179676}, 9598070,
         {15717318, 15717318, 15717318, 15717318, clHighlight}, {11899524, 11899524, 11899524, 11899524, clHighlight}),
    Same({16777215, 14675440, 14675440, 14675440, 10070188}, 9598070, kOffice2003Hot, kOfficeDown),
    {},  // tsCustom
    Same({15987697, 16119283, 15657703, 16316406, 13421257}, 13421257, kOffice2007Hot, kOfficeDown),
    {{16776697, 16642263, clNone, clNone, 16703386}, {16776697, 16642263, 16776697, 16642263, 16703386}, 16703386,
     {16776697, 16775920, clNone, clNone, 16703386}, {16710128, 16642263, clNone, clNone, 16703386}},
    {{16575452, 16571329, clNone, clNone, 13542013}, {16575452, 16571329, 16575452, 16571329, 13542013}, 13542013,
     {16645114, 16643051, clNone, clNone, 14922381}, {16575452, 16571329, clNone, clNone, 13542013}},
    {{clBtnFace, clBtnFace, clNone, clNone, clBlack}, {clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBlack}, clBlack,
     {clSilver, clSilver, clNone, clNone, clBlack}, {clHighlight, clHighlight, clNone, clNone, clBlack}},
    {{16710905, 15391181, clNone, clNone, 10060659}, {16710905, 15391181, 15391181, 15391181, 10060659}, 10060659,
     kOffice2010Hot, kOffice2010Down},
    {{16645370, 16645370, clNone, clNone, 9734527}, {16645370, 16645370, 16645370, 16645370, 9734527}, 9734527,
     kOffice2010Hot, kOffice2010Down},
    {{13224393, 8421504, clNone, clNone, 2500134}, {13224393, 8421504, 8421504, 8421504, 2500134}, 2500134,
     kOffice2010Hot, kOffice2010Down},
}};

// A template because thumb and buttons need only offer the same setters, not share a type.
template <class TPart>
void ApplyStateLooks(TPart& part, const TPreset& preset) {
    part.SetColorHot(preset.Hot.Color);
    part.SetColorHotTo(preset.Hot.ColorTo);
    part.SetColorMirrorHot(preset.Hot.ColorMirror);
    part.SetColorMirrorHotTo(preset.Hot.ColorMirrorTo);
    part.SetBorderColorHot(preset.Hot.Border);
    part.SetColorDown(preset.Down.Color);
    part.SetColorDownTo(preset.Down.ColorTo);
    part.SetColorMirrorDown(preset.Down.ColorMirror);
    part.SetColorMirrorDownTo(preset.Down.ColorMirrorTo);
    part.SetBorderColorDown(preset.Down.Border);
    // The gradient direction is not part of the table: each preset sets it to vertical.
    part.SetGradient(TGDIPGradient::ggVertical);
    part.SetGradientMirror(TGDIPGradient::ggVertical);
}

template <class TPart>
void ApplyPlainLook(TPart& part, const TLook& look) {
    part.SetColor(look.Color);
    part.SetColorTo(look.ColorTo);
    part.SetColorMirror(look.ColorMirror);
    part.SetColorMirrorTo(look.ColorMirrorTo);
    part.SetBorderColor(look.Border);
}

}  // namespace

void TCustomTrackBar::SetComponentStyle(TStylePreset style) {
    // The resets down to the spacing run for any style, tsCustom included.
    FSlider->SetOffset(10);
    for (TGDIPPicture* picture : {&FSlider->Picture(), &FSlider->PictureCompleted(), &FSlider->PictureDisabled(),
                                  &FSlider->PictureCompletedDisabled(), &FTickMark->Picture(),
                                  &FTickMark->PictureDisabled(), &FThumb->Picture(), &FThumb->PictureDown(),
                                  &FThumb->PictureHot(), &FThumb->PictureDisabled()}) {
        picture->Assign(nullptr);
    }
    FSlider->SetPictureStretched(false);
    FTickMark->SetPosition(TTickMark::tmBottomRight);
    FThumb->SetShape(TThumbShape::tsPointer);
    FButtons->SetSpacing(2);
    const int index = static_cast<int>(style);
    // Negative values must be stopped before the cast to size_t, which would turn -1 into a huge
    // index that operator[] does not check. The upper bound names the last style, so a style added
    // after it needs both a new table entry and a new bound. On this path the colours stay as they
    // were, but the resets above still call for an update.
    if (style == tsCustom || index < 0 || index > static_cast<int>(tsOffice2010Black)) {
        update();
        return;
    }
    const TPreset& preset = kPresets[static_cast<std::size_t>(index)];
    ApplyPlainLook(*FThumb, preset.Thumb);
    ApplyPlainLook(*FButtons, preset.Buttons);
    ApplyStateLooks(*FThumb, preset);
    ApplyStateLooks(*FButtons, preset);
    FSlider->SetBorderColor(preset.SliderBorder);
    // Reads the border colour back from the slider, so it must follow the call that sets it.
    FTickMark->SetColor(FSlider->BorderColor());
    update();
}

}  // namespace qv8::gdiplus
