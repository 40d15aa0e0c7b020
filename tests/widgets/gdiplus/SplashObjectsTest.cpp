#include <gtest/gtest.h>

#include <vector>

#include "../../support/ControlCharacterMeasure.h"
#include "qv8/widgets/gdiplus/SplashContent.h"
#include "qv8/widgets/gdiplus/SplashProgress.h"

namespace qv8::gdiplus {
namespace {

// Records each value told by the bar in order, so tests can check how often a change was told as
// well as the final position.
struct ProgressBarTest : ::testing::Test {
    ProgressBarTest() {
        bar.OnPositionChanged = [this](QObject*, double value) { positions.push_back(value); };
    }
    TGpSplashProgressBar bar;
    std::vector<double> positions;
};

TEST_F(ProgressBarTest, PositionsAreClampedAndToldOnceWithoutAnimation) {
    bar.SetPosition(50);
    EXPECT_EQ(positions, std::vector<double>{50});
    bar.SetPosition(150);
    EXPECT_EQ(bar.Position(), 100);
    bar.SetPosition(95);
    // One step from 95 ends on the bound and does not pass it.
    bar.Next();
    EXPECT_EQ(bar.Position(), 100);
    bar.Previous(30);
    EXPECT_EQ(bar.Position(), 70);
    // Narrowing the range moves the position along: 70 falls to the new maximum of 40, and a
    // minimum of 45 then lifts it, although that lies above the maximum.
    bar.SetMaximum(40);
    EXPECT_EQ(bar.Position(), 40);
    bar.SetMinimum(45);
    EXPECT_EQ(bar.Position(), 45);
    EXPECT_FALSE(bar.AnimationTimerActive());
}

TEST_F(ProgressBarTest, AnimationApproachesTheTargetAndTellsTheArrivalOnce) {
    bar.SetProgressAnimation(true);
    // Drops whatever was told so far, so that the count below matches the ticks alone.
    positions.clear();
    bar.SetPosition(100);
    EXPECT_TRUE(bar.AnimationInProgress());
    EXPECT_TRUE(bar.AnimationTimerActive());
    int ticks = 0;
    // The bound on ticks makes an animation that never arrives fail the test instead of hanging
    // it.
    while (bar.AnimationTimerActive() && ticks < 1000) {
        bar.AnimationTick();
        ++ticks;
    }
    EXPECT_GT(ticks, 100);
    EXPECT_LT(ticks, 1000);
    EXPECT_EQ(static_cast<int>(positions.size()), ticks);
    EXPECT_EQ(positions.back(), 100);
    EXPECT_LT(positions.front(), 100);
    EXPECT_FALSE(bar.AnimationInProgress());
    // A tick after the arrival must tell nothing more.
    bar.AnimationTick();
    EXPECT_EQ(static_cast<int>(positions.size()), ticks);
}

TEST(StepTowards, StepsByTheLargerOfStepAndToleranceAndSnapsWhenClose) {
    double value = 0;
    // The value moves by the larger of the last two arguments: 3 here, then 0.5, which gives 3.5.
    // At 9.8 only 0.2 is left, so it lands on 10 exactly. The result is true while there is still
    // way to go and false on arrival.
    EXPECT_TRUE(StepTowards(value, 10, 0.5, 3));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(StepTowards(value, 10, 0.5, 0.1));
    EXPECT_EQ(value, 3.5);
    value = 9.8;
    EXPECT_FALSE(StepTowards(value, 10, 0.5, 3));
    EXPECT_EQ(value, 10);
}

TEST(SplashProgressDescription, ValueTextAndFilledPart) {
    TGDIPSplashProgress progress;
    progress.SetValueType(vtPercentage);
    EXPECT_EQ(progress.ValueText(0, 50, 25), QStringLiteral("50%"));
    // The minimum equals the maximum here, and a percentage still comes out: 25 of 50.
    EXPECT_EQ(progress.ValueText(50, 50, 25), QStringLiteral("50%"));
    progress.SetValueType(vtAbsolute);
    EXPECT_EQ(progress.ValueText(0, 100, 150), QStringLiteral("100%"));

    const TRect r = Rect(0, 0, 101, 21);
    // Width and height count one less than the rectangle, 100 and 20, and half of the range fills
    // 50.
    const TGPRectF plain = progress.CalculateProgressRectangle(r, 0, 100, 50);
    EXPECT_FLOAT_EQ(plain.X, 0);
    EXPECT_FLOAT_EQ(plain.Width, 50);
    EXPECT_FLOAT_EQ(plain.Height, 20);
    progress.ProgressFill()->SetBorderColor(0);
    progress.ProgressFill()->SetBorderWidth(2);
    // A border of 2 takes 1 from each side: 100 becomes 98 and 20 becomes 18.
    const TGPRectF bordered = progress.CalculateProgressRectangle(r, 0, 100, 100);
    EXPECT_FLOAT_EQ(bordered.X, 1);
    EXPECT_FLOAT_EQ(bordered.Y, 1);
    EXPECT_FLOAT_EQ(bordered.Height, 18);
    EXPECT_FLOAT_EQ(bordered.Width, 98);
    // An empty range fills nothing.
    EXPECT_FLOAT_EQ(progress.CalculateProgressRectangle(r, 10, 10, 10).Width, 0);
}

TEST(SplashProgressDescription, SettersNotifyOnlyOnChangeAndVisibleAlways) {
    TGDIPSplashProgress progress;
    int changes = 0;
    progress.OnChange = [&](QObject*) { ++changes; };
    progress.SetLeft(50);
    progress.SetStep(3);
    EXPECT_EQ(changes, 0);
    progress.SetLeft(60);
    progress.SetVisible(false);
    // One notice comes from the new Left and one from SetVisible.
    EXPECT_EQ(changes, 2);
    TGDIPSplashProgress copy;
    int copyChanges = 0;
    copy.OnChange = [&](QObject*) { ++copyChanges; };
    copy.Assign(&progress);
    EXPECT_EQ(copy.Left(), 60);
    EXPECT_EQ(copy.Step(), 3);
    // Assign carries over several values but tells a single change.
    EXPECT_EQ(copyChanges, 1);
}

// The description a splash screen keeps holds its position to its range
// as the progress bar does, each change told once.
TEST(SplashProgressDescription, PositionHoldsToTheRange) {
    TGDIPSplashProgress progress;
    int changes = 0;
    progress.OnChange = [&](QObject*) { ++changes; };
    progress.SetPosition(150);
    EXPECT_EQ(progress.Position(), 100);
    progress.SetPosition(1000);
    EXPECT_EQ(changes, 1);  // already at the bound: nothing changed
    progress.SetPosition(-5);
    EXPECT_EQ(progress.Position(), 0);
    progress.SetPosition(70);
    progress.SetMaximum(40);
    EXPECT_EQ(progress.Position(), 40);
    progress.SetMinimum(45);
    EXPECT_EQ(progress.Position(), 45);
    // The five are 100, 0, 70, 40 and 45. A range change that also moves the position is told
    // once, not once for each.
    EXPECT_EQ(changes, 5);
}

TEST(SplashListLayout, OldestLinesScrollAwayWhenTheLastOverflows) {
    TSplashListItemsSettings settings;
    settings.Rect = {0, 0, 100, 50};
    TSplashListItems items;
    for (int i = 0; i < 3; ++i) items.Add()->HTMLText = QStringLiteral("line");
    // With the default space of 8 the lines would start at 0, 28 and 56, and the last would end at
    // 76, past 50. The first is dropped and the others move up. The result is the index of the
    // first line shown, and a line scrolled away gets a Top of -1.
    EXPECT_EQ(LayoutListItems(items, settings, [](const TSplashListItem&) { return 20; }), 1);
    EXPECT_EQ(items.Items(0)->DisplayRect.Top, -1);
    EXPECT_EQ(items.Items(1)->DisplayRect.Top, 0);
    EXPECT_EQ(items.Items(2)->DisplayRect.Top, 28);
    EXPECT_EQ(items.Items(2)->DisplayRect.Bottom, 48);

    // A last line taller than the rectangle is shown alone from its top.
    int call = 0;
    // The height depends on the call count, so this relies on the lines being measured once each,
    // from first to last.
    EXPECT_EQ(LayoutListItems(items, settings, [&](const TSplashListItem&) { return ++call == 3 ? 80 : 10; }), 2);
    EXPECT_EQ(items.Items(2)->DisplayRect.Top, 0);
    EXPECT_EQ(items.Items(1)->DisplayRect.Top, -1);

    // Negative heights and spaces count as nothing.
    settings.Space = -30;
    // With heights and space counted as zero, the three lines lie on each other at the top and all
    // fit, so the first index is 0.
    EXPECT_EQ(LayoutListItems(items, settings, [](const TSplashListItem&) { return -5; }), 0);
    EXPECT_EQ(items.Items(2)->DisplayRect, (TRect{0, 0, 100, 0}));
    TSplashListItems empty;
    // Without lines there is no first index, hence -1.
    EXPECT_EQ(LayoutListItems(empty, settings, [](const TSplashListItem&) { return 1; }), -1);
}

TEST(SplashTopLayer, PanelsArePlacedByAlignmentAndUnalignedOnesAsCustom) {
    TGpSplashTopLayerItem item;
    item.Left = 7;
    item.Top = 9;
    item.Width = 40;
    item.Height = 30;
    const TGPRectF area{0, 0, 621, 351};
    auto rect = [&](TTopLayerAlign align) {
        item.Align = align;
        return TopLayerItemRect(item, area);
    };
    const TGPRectF top = rect(alTop);
    EXPECT_FLOAT_EQ(top.Width, 621);
    EXPECT_FLOAT_EQ(top.Height, 30);
    // 351 - 30 gives 321, and 621 - 40 gives 581 for the right side. Left and Top count only for
    // the custom and unaligned cases.
    EXPECT_FLOAT_EQ(rect(alBottom).Y, 321);
    EXPECT_FLOAT_EQ(rect(alRight).X, 581);
    const TGPRectF custom = rect(alCustom);
    const TGPRectF none = rect(alNone);
    EXPECT_FLOAT_EQ(custom.X, 7);
    EXPECT_FLOAT_EQ(none.X, custom.X);
    EXPECT_FLOAT_EQ(none.Y, custom.Y);
}

TEST(SplashHeadings, TextChangesAreToldThroughTheProgramInfo) {
    TBasicProgramInfo info;
    int changes = 0;
    info.OnChange = [&](QObject*) { ++changes; };
    info.ProgramName().SetText(QStringLiteral("QV-8"));
    // Setting the same text again is not a change.
    info.ProgramName().SetText(QStringLiteral("QV-8"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(info.ProgramName().Font().Size(), 14);
    EXPECT_TRUE(info.ProgramName().Font().Style().Contains(TFontStyle::fsBold));

    info.ProgramName().Location = ilTopLeft;
    info.ProgramVersion().Location = ilTopLeft;
    info.CopyRightLocation = ilBottomRight;
    THeadingSizes sizes;
    sizes.wN = 100;
    sizes.hN = 20;
    sizes.wV = 30;
    sizes.hV = 10;
    sizes.wC = 50;
    sizes.hC = 12;
    const THeadingLayout at = LayoutHeadings(info, Rect(0, 0, 300, 200), sizes);
    EXPECT_EQ(at.NameX, 0);
    EXPECT_EQ(at.VersionX, 101);
    EXPECT_EQ(at.VersionY, 5);
    EXPECT_EQ(at.CopyX, 250);
    EXPECT_EQ(at.CopyY, 188);
}

// The copyright is measured as a canvas measures it and drawn by the GDI+
// text routines: its size is that of what is drawn, whichever fallback
// fonts earlier texts loaded.
TEST(SplashCopyRight, MeasuresWhatIsDrawn) {
    TBasicProgramInfo info;
    const auto extent = [&](const QString& text) {
        info.CopyRight = text;
        return CopyRightExtent(info);
    };
    test::ExpectControlCharactersTakeNoRoom(extent);

    // The text ends at a null character, and a tab takes a space's room, as
    // DrawGradientText draws it.
    const struct {
        // The lengths passed to fromUtf16 keep the null character and what follows it inside the
        // string; without them the text would already end there.
        QString Text;
        QString Drawn;
    } cases[] = {
        {QStringLiteral("a"), QStringLiteral("a")},
        {QString::fromUtf16(u"a\0bbbb", 6), QStringLiteral("a")},
        {QString::fromUtf16(u"(c) 2024\0 and more", 18), QStringLiteral("(c) 2024")},
        {QString::fromUtf16(u"\0abc", 4), QString()},
        {QStringLiteral("(c) 2024 QV-8"), QStringLiteral("(c) 2024 QV-8")},
        {QStringLiteral("(c)\t2024\tQV-8"), QStringLiteral("(c) 2024 QV-8")},
    };
    for (const auto& c : cases) EXPECT_EQ(extent(c.Text), extent(c.Drawn)) << c.Drawn.toStdString();
    EXPECT_EQ(extent(QString()), QSize(0, 0));
    // Guards against a measure that gives the same size for every text, which would pass the table
    // above.
    EXPECT_GT(extent(QStringLiteral("abc")).width(), extent(QStringLiteral("a")).width());
    EXPECT_EQ(extent(QStringLiteral("a")).height(), TextMetricsOf(info.CopyRightFont()).Height);
}

}  // namespace
}  // namespace qv8::gdiplus
