/*
 * Checks the 3D text settings: their defaults, their change notifications, copying them with
 * Assign, and the picture that Paint makes of them. The painting test keeps no stored pixels. It
 * builds the expected picture from plain DrawText calls, one for each offset copy, and compares it
 * with what Paint drew through the same kind of canvas. Both pictures thus use the same font and
 * can be compared exactly.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "PxTestPicture.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/Px3DText.h"

namespace qv8 {
namespace {

TEST(PxFont3D, DefaultsAreTheDeclaredOnes) {
    const TPxFont3D font3D;
    EXPECT_EQ(font3D.Style(), TPxFont3DStyle::f3dNone);
    EXPECT_EQ(font3D.HighlightColor(), clBtnHighlight);
    EXPECT_EQ(font3D.ShadowColor(), clBtnShadow);
    EXPECT_EQ(font3D.HighlightDepth(), 1);
    EXPECT_EQ(font3D.ShadowDepth(), 1);
    // Checks that each property has a declared default and that a new object holds it. A failure
    // prints the property's name.
    for (const char* name : {"Style", "HighlightColor", "ShadowColor", "HighlightDepth", "ShadowDepth"}) {
        EXPECT_TRUE(DeclaredDefault(font3D, name).has_value()) << name;
        EXPECT_TRUE(IsDefaultPropValue(font3D, name)) << name;
    }
}

TEST(PxFont3D, StyleIsWrittenByNameAndEveryRealChangeNotifies) {
    TPxFont3D font3D;
    int changes = 0;
    font3D.SetOnChange([&](QObject*) { ++changes; });
    // The depth is 1 already, so the setter must stay silent.
    font3D.SetShadowDepth(1);  // unchanged
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(font3D.setProperty("Style", QStringLiteral("f3dSunken")));
    font3D.SetHighlightColor(clYellow);
    font3D.SetShadowColor(clNavy);
    font3D.SetHighlightDepth(2);
    font3D.SetShadowDepth(3);
    // One for the style set by name, two for the colours and two for the depths.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(font3D.Style(), TPxFont3DStyle::f3dSunken);
    EXPECT_FALSE(IsDefaultPropValue(font3D, "Style"));
}

TEST(PxFont3D, AssignCopiesAllFiveValuesWithOneNotification) {
    TPxFont3D source;
    source.SetStyle(TPxFont3DStyle::f3dShadow);
    source.SetHighlightColor(clYellow);
    source.SetShadowColor(clNavy);
    // Depths 2 and 3 differ from the default 1 and from each other, so a missed or swapped copy
    // shows.
    source.SetHighlightDepth(2);
    source.SetShadowDepth(3);
    TPxFont3D target;
    int changes = 0;
    target.SetOnChange([&](QObject*) { ++changes; });
    target.Assign(source);
    // Passing the values through five notifying setters would give 5 here.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.Style(), TPxFont3DStyle::f3dShadow);
    EXPECT_EQ(target.HighlightColor(), clYellow);
    EXPECT_EQ(target.ShadowColor(), clNavy);
    EXPECT_EQ(target.HighlightDepth(), 2);
    EXPECT_EQ(target.ShadowDepth(), 3);
}

// A grey picture with a canvas in the fixed test font, drawing black text.
class TextPicture : public TCanvasPicture {
public:
    TextPicture() : TCanvasPicture(80, 40, clGray) {}
    // Draws text in one colour at rect moved by (offset, offset).
    void Text(const QString& text, TRect rect, int offset, unsigned format, TColor color) {
        // The colour stays set on the canvas font after the call, so each call sets its own.
        Canvas().Font().SetColor(color);
        // rect is a copy, so the caller's stays put. An offset of 3 turns (10, 5, 70, 35) into
        // (13, 8, 73, 38).
        rect = rect.Offset(offset, offset);
        DrawText(Canvas(), text, rect, format);
    }
};

struct Pass {
    int Offset;
    TColor Color;
};

TEST(PxFont3D, EachStyleDrawsItsOffsetCopiesUnderTheTextAndKeepsTheFontColour) {
    constexpr TRect rect = Rect(10, 5, 70, 35);
    constexpr unsigned format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    const QString text = QStringLiteral("Reset");
    // Highlight depth 2 and shadow depth 3 tell the two offsets apart.
    const struct {
        TPxFont3DStyle style;
        // In drawing order: a later pass covers an earlier one, so the text itself, at offset 0,
        // comes last.
        std::vector<Pass> passes;
    } cases[] = {
        {TPxFont3DStyle::f3dNone, {{0, clBlack}}},
        {TPxFont3DStyle::f3dRaised, {{3, clNavy}, {-2, clYellow}, {0, clBlack}}},
        {TPxFont3DStyle::f3dSunken, {{2, clYellow}, {-3, clNavy}, {0, clBlack}}},
        {TPxFont3DStyle::f3dShadow, {{3, clNavy}, {0, clBlack}}},
    };
    for (const auto& c : cases) {
        TPxFont3D font3D;
        font3D.SetStyle(c.style);
        font3D.SetHighlightColor(clYellow);
        font3D.SetShadowColor(clNavy);
        font3D.SetHighlightDepth(2);
        font3D.SetShadowDepth(3);
        TextPicture painted;
        painted.Canvas().Brush().SetStyle(TBrushStyle::bsSolid);  // Paint must clear it
        font3D.Paint(painted.Canvas(), rect, format, text);
        // The passes change the font colour, so Paint has to put back the black it found.
        EXPECT_EQ(painted.Canvas().Font().Color(), clBlack);
        EXPECT_EQ(painted.Canvas().Brush().Style(), TBrushStyle::bsClear);

        TextPicture expected;
        // A solid brush would fill behind the letters and hide the copies drawn before.
        expected.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        for (const Pass& pass : c.passes) expected.Text(text, rect, pass.Offset, format, pass.Color);
        EXPECT_EQ(painted.Image(), expected.Image()) << static_cast<int>(c.style);
        // Two empty pictures would also be equal, so this makes sure that something was drawn.
        EXPECT_NE(painted.Image(), TextPicture().Image());
    }
}

}  // namespace
}  // namespace qv8
