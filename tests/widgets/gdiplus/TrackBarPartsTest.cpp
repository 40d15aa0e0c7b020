/*
 * Checks the property objects of the track bar (thumb, groove, tick marks, buttons and label) and
 * the hint window, mostly without painting. The parts hold settings, but a picture loaded into one
 * can override its stored sizes, and how it does so depends on the orientation of the bar that
 * owns the part. Changes are reported through a change callback, and Assign copies a defined
 * subset of the properties. The text tests check that measured sizes agree with what is drawn.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include "../../support/ControlCharacterMeasure.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/TrackHintWindow.h"

namespace qv8::gdiplus {
namespace {

// Encodes a blank picture as a BMP file in memory, since LoadFromBytes takes file bytes and not an
// image. The tests depend on its dimensions, not on its pixels.
QByteArray BmpBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Counts how often a part reports a change. The callback captures this, so the counter must stay
// in place and alive for as long as the watched part may still fire.
struct ChangeCounter {
    int Count = 0;
    void Watch(TTrackBarPart& part) {
        part.SetOnChange([this](QObject*) { ++Count; });
    }
};

// Width is the thumb's extent along the track and Size the extent across it. A 16 x 29 picture on
// a vertical bar therefore gives Width 29 and Size 16, and a 29 x 16 picture on a horizontal bar
// gives the same pair.
TEST(TrackBarThumb, TakesItsSizeFromThePicture) {
    TGpTrackBar vertical;
    vertical.SetOrientation(TTrackBarOrientation::trVertical);
    vertical.Thumb().Picture().LoadFromBytes(BmpBytes(16, 29));
    EXPECT_EQ(vertical.Thumb().Width(), 29);
    EXPECT_EQ(vertical.Thumb().Size(), 16);
    vertical.Thumb().SetWidth(10);  // a stored Width after the picture is dropped
    vertical.Thumb().SetSize(3);
    EXPECT_EQ(vertical.Thumb().Width(), 29);
    EXPECT_EQ(vertical.Thumb().Size(), 16);
    // Removing the picture does not restore the earlier size: Width stays at 29. It does release
    // the setters, so the next SetWidth takes effect.
    vertical.Thumb().Picture().Assign(nullptr);
    EXPECT_EQ(vertical.Thumb().Width(), 29);
    vertical.Thumb().SetWidth(10);
    EXPECT_EQ(vertical.Thumb().Width(), 10);

    TGpTrackBar horizontal;
    horizontal.Thumb().Picture().LoadFromBytes(BmpBytes(29, 16));
    EXPECT_EQ(horizontal.Thumb().Width(), 29);
    EXPECT_EQ(horizontal.Thumb().Size(), 16);
}

// A thumb with no owning bar keeps its starting Width of 10 and Size of 15 although the picture is
// 16 x 29. The load must still be reported; the check is "at least one" because the number of
// notifications is not part of the rule.
TEST(TrackBarThumb, WithoutATrackBarThePictureSetsNoSize) {
    TTrackBarThumb thumb;
    ChangeCounter changes;
    changes.Watch(thumb);
    thumb.Picture().LoadFromBytes(BmpBytes(16, 29));
    EXPECT_EQ(thumb.Width(), 10);
    EXPECT_EQ(thumb.Size(), 15);
    EXPECT_GE(changes.Count, 1);
}

// The hot and down mirror colours are stored without a notification, while the normal mirror
// colour fires once. Setting the value it already has fires nothing, so the count stays at 1.
TEST(TrackBarThumb, OnlyTheSignallingSettersFireOnChange) {
    TTrackBarThumb thumb;
    ChangeCounter changes;
    changes.Watch(thumb);
    thumb.SetColorMirrorHot(0x123456);
    thumb.SetColorMirrorDown(0x123456);
    EXPECT_EQ(changes.Count, 0);
    EXPECT_EQ(thumb.ColorMirrorHot(), 0x123456u);
    thumb.SetColorMirror(0x123456);
    EXPECT_EQ(changes.Count, 1);
    thumb.SetColorMirror(0x123456);
    EXPECT_EQ(changes.Count, 1);
}

// Assign skips some properties, and callers may rely on that. Each block changes one skipped
// property and at least one copied property away from its default: the first must keep the
// target's old value and the second must arrive, which shows that Assign ran at all. A property
// added to a part needs a decision about which group it belongs to.
TEST(TrackBarParts, AssignLeavesTheUncopiedProperties) {
    TTrackBarThumb thumb;
    TTrackBarThumb otherThumb;
    otherThumb.SetShowAtMinMax(false);
    otherThumb.SetColor(0x010203);
    otherThumb.SetShape(TThumbShape::tsRound);
    thumb.Assign(otherThumb);
    EXPECT_TRUE(thumb.ShowAtMinMax());
    EXPECT_EQ(thumb.Color(), 0x010203u);
    EXPECT_EQ(thumb.Shape(), TThumbShape::tsRound);

    TTrackBarSlider slider;
    TTrackBarSlider otherSlider;
    otherSlider.SetDirection(TGradientDirection::gdVertical);
    otherSlider.SetOffset(8);
    slider.Assign(otherSlider);
    EXPECT_EQ(slider.Direction(), TGradientDirection::gdHorizontal);
    EXPECT_EQ(slider.Offset(), 8);

    TTrackBarTick tick;
    TTrackBarTick otherTick;
    otherTick.SetRotateFontVert(false);
    otherTick.SetStyle(TTickStyle::tsNone);
    tick.Assign(otherTick);
    EXPECT_TRUE(tick.RotateFontVert());
    EXPECT_EQ(tick.Style(), TTickStyle::tsNone);

    TTrackBarButtons buttons;
    TTrackBarButtons otherButtons;
    otherButtons.SetGradient(TGDIPGradient::ggRadial);
    otherButtons.SetGradientMirror(TGDIPGradient::ggRadial);
    otherButtons.SetStep(5);
    buttons.Assign(otherButtons);
    EXPECT_EQ(buttons.Gradient(), TGDIPGradient::ggVertical);
    EXPECT_EQ(buttons.GradientMirror(), TGDIPGradient::ggVertical);
    EXPECT_EQ(buttons.Step(), 5);

    TTrackBarLabel label;
    TTrackBarLabel otherLabel;
    otherLabel.SetSpacing(9);
    otherLabel.SetFormat(QStringLiteral("%d dB"));
    label.Assign(otherLabel);
    EXPECT_EQ(label.Spacing(), 4);
    EXPECT_EQ(label.Format(), QStringLiteral("%d dB"));
}

// Loading a groove picture overwrites the border colour set just before it with clNone. On a
// vertical bar the picture's width of 5, the side across the track, becomes the Size.
TEST(TrackBarSlider, APictureSwitchesTheBorderOff) {
    TGpTrackBar bar;
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    bar.Slider().SetBorderColor(clRed);
    bar.Slider().Picture().LoadFromBytes(BmpBytes(5, 40));
    EXPECT_EQ(bar.Slider().BorderColor(), clNone);
    EXPECT_EQ(bar.Slider().Size(), 5);
}

// The maximum button's picture is 30 high and is loaded first, yet Size follows the minimum
// button's 18. While that picture is present SetSize is ignored, so 40 has no effect.
TEST(TrackBarButtons, SizeComesFromTheMinimumPicture) {
    TGpTrackBar bar;
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    bar.Buttons().MaxPicture().LoadFromBytes(BmpBytes(12, 30));
    bar.Buttons().MinPicture().LoadFromBytes(BmpBytes(12, 18));
    EXPECT_EQ(bar.Buttons().Size(), 18);
    bar.Buttons().SetSize(40);
    EXPECT_EQ(bar.Buttons().Size(), 18);
}

// The font is changed directly, not through a setter of the bar, so the change has to travel from
// the font through the tick mark to the bar before TextHeight can grow.
TEST(TrackBarTickMark, AChangeMeasuresTheTickTextAgain) {
    TGpTrackBar bar;
    bar.Loaded();
    const int before = bar.TextHeight();
    EXPECT_GT(before, 4);
    bar.TickMark().Font().SetHeight(-30);
    EXPECT_GT(bar.TextHeight(), before);
}

// The format is not passed on as a printf format: the first %d becomes the position, while %s and
// a second %d stay as literal text. A user's format therefore cannot ask for arguments that do not
// exist. A handler, when set, has the final word, so position 5 gives "10".
TEST(TrackBarLabel, TextGoesThroughTheSafeFormat) {
    TGpTrackBar bar;
    bar.SetPosition(5);
    QString text;
    bar.GetTrackLabelText(text);
    EXPECT_EQ(text, QStringLiteral("Pos: 5"));
    bar.TrackLabel().SetFormat(QStringLiteral("%s %d %d"));
    bar.GetTrackLabelText(text);
    EXPECT_EQ(text, QStringLiteral("%s 5 %d"));
    bar.OnGetTrackLabelText = [](QObject*, int position, QString& value) { value = QString::number(position * 2); };
    bar.GetTrackLabelText(text);
    EXPECT_EQ(text, QStringLiteral("10"));
}

// A text of 40 x 14 gets a window 16 wider and 4 higher, so a hint at (100, 100) ends at (156,
// 118). A window that would cross the right or bottom edge is moved back to 2 pixels inside it:
// from top 795 the bottom would be 813, so it becomes 798 and the top 780.
TEST(TrackHintWindow, StaysInsideItsMonitor) {
    const TRect monitor = Rect(0, 0, 1000, 800);
    EXPECT_EQ(TTrackHintWindow::PlaceOnMonitor(Rect(100, 100, 0, 0), 40, 14, monitor), Rect(100, 100, 156, 118));
    const TRect right = TTrackHintWindow::PlaceOnMonitor(Rect(980, 100, 0, 0), 40, 14, monitor);
    EXPECT_EQ(right.Right, 998);
    const TRect low = TTrackHintWindow::PlaceOnMonitor(Rect(100, 795, 0, 0), 40, 14, monitor);
    EXPECT_EQ(low.Bottom, 798);
    EXPECT_EQ(low.Top, 780);
}

// The hint window and the track label draw their text on a canvas and
// measure it as the canvas does, whichever fallback fonts earlier texts
// loaded: control characters take no room.
TEST(TrackHintWindow, MeasuresTheTextAsItsCanvasDrawsIt) {
    const TTrackHintWindow hint;
    test::ExpectControlCharactersTakeNoRoom([&](const QString& text) { return hint.CalcHintRect(100, text); });
    const TRect ab = hint.CalcHintRect(100, QStringLiteral("ab"));
    // These two checks rule out a measurement that returns the same or an empty width for every
    // text, which would also pass the control character check above.
    EXPECT_GT(ab.Width(), 0);
    EXPECT_GT(hint.CalcHintRect(100, QStringLiteral("abab")).Width(), ab.Width());
}

TEST(TrackBarLabel, MeasuresTheTextAsTheCanvasDrawsIt) {
    for (const TLabelPosition position : {TLabelPosition::lpTopLeft, TLabelPosition::lpBottomRight}) {
        TGpTrackBar bar;
        bar.resize(200, 60);
        bar.TrackLabel().SetVisible(true);
        bar.TrackLabel().SetPosition(position);
        test::ExpectControlCharactersTakeNoRoom([&](const QString& text) {
            bar.TrackLabel().SetFormat(text + QStringLiteral(" %d"));
            // Both rectangles are compared because the label takes its room from the track: a
            // wrongly measured label could shift the track as well.
            return std::make_pair(bar.GetTrackLabelRect(true), bar.GetTrackRect());
        });
        bar.TrackLabel().SetFormat(QStringLiteral("%d"));
        const int narrow = bar.GetTrackLabelRect(true).Width();
        bar.TrackLabel().SetFormat(QStringLiteral("Position %d"));
        EXPECT_GT(bar.GetTrackLabelRect(true).Width(), narrow);
    }
}

// The setter accepts a value and ignores it, so a version stored with a form cannot replace the
// one the control reports.
TEST(TrackBar, PublishesItsVersion) {
    TGpTrackBar bar;
    bar.SetVersion(QStringLiteral("9"));
    EXPECT_EQ(bar.Version(), QStringLiteral("1.6.3.0"));
}

}  // namespace
}  // namespace qv8::gdiplus
