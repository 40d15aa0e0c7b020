/*
 * Checks what choosing a style preset does to a track bar: which settings it overwrites and which
 * it leaves alone. Most tests apply a preset to a new bar and read the parts back; nothing is
 * painted. Where a reset has to be visible, the bar is first given settings that differ from the
 * preset's result.
 */
#include <gtest/gtest.h>

#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"

namespace qv8::gdiplus {
namespace {

// A bar of the editor's kind: thumb pictures, a grey groove border.
void MakeEditorBar(TGpTrackBar& bar) {
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    LoadStockThumbPictures(bar.Thumb(), TTrackBarOrientation::trVertical, true);
    // Offset 8, ticks on both sides and spacing 5 differ from the 10, tmBottomRight and 2 that the
    // custom style sets, so a reset can be told from an untouched value.
    bar.Slider().SetOffset(8);
    bar.Slider().SetBorderColor(clMedGray);
    bar.TickMark().SetColor(clBlack);
    bar.TickMark().SetPosition(TTickMark::tmBoth);
    bar.Buttons().SetSpacing(5);
}

// The custom style removes the thumb pictures and resets shape and layout, but keeps the colours,
// including those set just before the call.
TEST(TrackBarStyle, CustomResetsPicturesAndShapeButNoColour) {
    TGpTrackBar bar;
    MakeEditorBar(bar);
    const TColor thumbColor = bar.Thumb().Color();
    bar.SetComponentStyle(tsCustom);
    EXPECT_TRUE(bar.Thumb().Picture().Empty());
    EXPECT_TRUE(bar.Thumb().PictureHot().Empty());
    EXPECT_TRUE(bar.Thumb().PictureDisabled().Empty());
    EXPECT_EQ(bar.Thumb().Shape(), TThumbShape::tsPointer);
    EXPECT_EQ(bar.Slider().Offset(), 10);
    EXPECT_EQ(bar.Buttons().Spacing(), 2);
    EXPECT_EQ(bar.TickMark().Position(), TTickMark::tmBottomRight);
    EXPECT_EQ(bar.Slider().BorderColor(), clMedGray);
    EXPECT_EQ(bar.TickMark().Color(), clBlack);
    EXPECT_EQ(bar.Thumb().Color(), thumbColor);
}

TEST(TrackBarStyle, EveryPresetColoursTheTicksLikeTheGroove) {
    // Walking the enum as integers needs the presets to stay contiguous between these two ends;
    // one added outside them is not tested.
    for (int style = tsOffice2003Blue; style <= tsOffice2010Black; ++style) {
        if (style == tsCustom) continue;
        TGpTrackBar bar;
        MakeEditorBar(bar);
        bar.SetComponentStyle(static_cast<TStylePreset>(style));
        // The bar starts with black ticks and a grey groove border, so the two can become equal
        // only if the preset sets them.
        EXPECT_EQ(bar.TickMark().Color(), bar.Slider().BorderColor()) << style;
        EXPECT_TRUE(bar.Thumb().Picture().Empty()) << style;
        EXPECT_EQ(bar.Thumb().Gradient(), TGDIPGradient::ggVertical) << style;
        EXPECT_EQ(bar.Thumb().GradientMirror(), TGDIPGradient::ggVertical) << style;
    }
}

TEST(TrackBarStyle, PresetColoursOfThumbAndButtons) {
    TGpTrackBar bar;
    bar.SetComponentStyle(tsOffice2003Blue);
    EXPECT_EQ(bar.Thumb().Color(), 15653832u);
    EXPECT_EQ(bar.Thumb().BorderColor(), 14727579u);
    EXPECT_EQ(bar.Buttons().ColorMirrorTo(), 14854529u);
    EXPECT_EQ(bar.Buttons().BorderColor(), 10248507u);
    EXPECT_EQ(bar.Thumb().ColorMirrorHot(), 5888767u);
    EXPECT_EQ(bar.Buttons().BorderColorDown(), 4548219u);
    EXPECT_EQ(bar.Slider().BorderColor(), 12752500u);
    // The fill colours of the groove and the disabled thumb stay.
    EXPECT_EQ(bar.Slider().Color(), clWhite);
    // Compared with a newly built thumb, so the check follows the default if that ever changes.
    EXPECT_EQ(bar.Thumb().ColorDisabled(), TTrackBarThumb().ColorDisabled());
}

// These presets use no second gradient on the thumb, which clNone expresses for both mirror
// colours.
TEST(TrackBarStyle, FlatPresetsLeaveTheThumbMirrorUnset) {
    for (const TStylePreset style : {tsWindowsVista, tsWindows7, tsTerminal, tsOffice2010Blue, tsOffice2010Silver,
                                     tsOffice2010Black}) {
        TGpTrackBar bar;
        bar.SetComponentStyle(style);
        EXPECT_EQ(bar.Thumb().ColorMirror(), clNone) << style;
        EXPECT_EQ(bar.Thumb().ColorMirrorTo(), clNone) << style;
    }
}

// Code that knows just the interface must change the same bar, so the result is read back from the
// bar itself.
TEST(TrackBarStyle, IsReachableThroughTheStyleInterface) {
    TGpTrackBar bar;
    IComponentStyle& styled = bar;
    styled.SetComponentStyle(tsTerminal);
    EXPECT_EQ(bar.Slider().BorderColor(), clBlack);
}

}  // namespace
}  // namespace qv8::gdiplus
