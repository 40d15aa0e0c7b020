/*
 * Checks the rectangular lamp by its painted pixels and by the events it raises. The fixture gives
 * each test a fresh lamp of fixed size and colours, whose window updates are counted. Painting
 * tests read single pixels of the rendered image; state tests set handlers first, switch the lamp,
 * then compare the events, the repaint count and the final state.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "qv8/widgets/plot/controls/vLed.h"

namespace qv8::plot {
namespace {

// The alpha byte is masked off on both sides, so the comparison is about the colour alone.
QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

// Counts the repaints that reach the window.
class TCountingLed : public TvLedRectangle {
public:
    int Repaints = 0;

protected:
    // Counts in place of the base class's update, which is not called.
    void InvalidateWindow() override { ++Repaints; }
};

class vLedTest : public testing::Test {
protected:
    vLedTest() {
        // The expected pixel positions depend on this size: (15, 6) is the middle and (29, 11) the
        // last corner.
        FLed.resize(30, 12);
        FLed.SetActiveColor(clYellow);
        FLed.SetInactiveColor(clOlive);
    }
    QImage Face() { return FLed.PaintedImage(); }

    TCountingLed FLed;
};

TEST_F(vLedTest, ALitLampShowsItsColourSunkenEdgeAndReflection) {
    FLed.SetActive(true);
    const QImage face = Face();
    EXPECT_EQ(Pixel(face, 15, 6), Rgb(255, 255, 0));
    // The white reflection covers x = 3 and 4 in this row and has ended at 5.
    EXPECT_EQ(Pixel(face, 3, 3), Rgb(255, 255, 255));
    EXPECT_EQ(Pixel(face, 4, 3), Rgb(255, 255, 255));
    EXPECT_EQ(Pixel(face, 5, 3), Rgb(255, 255, 0));
    // The edge is two pixels wide. Grey over dark grey at the top left and white over a light tone
    // at the bottom right make the lamp look sunken.
    EXPECT_EQ(Pixel(face, 0, 0), Rgb(128, 128, 128));
    EXPECT_EQ(Pixel(face, 1, 1), Rgb(64, 64, 64));
    EXPECT_EQ(Pixel(face, 29, 11), Rgb(255, 255, 255));
    EXPECT_EQ(Pixel(face, 28, 10), Rgb(212, 208, 200));
}

TEST_F(vLedTest, UnlitColourIsDerivedUnlessAutomaticIsOff) {
    // The olive set by the fixture is passed over while the automatic colour is on: the lamp shows
    // the active yellow divided by three, 255 / 3 = 85. Olive appears once the automatic is off.
    EXPECT_EQ(Pixel(Face(), 15, 6), Rgb(85, 85, 0));
    FLed.SetAutoInactiveColor(false);
    EXPECT_EQ(Pixel(Face(), 15, 6), Rgb(128, 128, 0));
}

TEST_F(vLedTest, ALabelOfBlanksDrawsNothing) {
    FLed.SetActive(true);
    const QImage plain = Face();
    FLed.SetCenterLabelText("   ");
    EXPECT_EQ(Face(), plain);
    FLed.SetCenterLabelText("ON");
    EXPECT_NE(Face(), plain);
}

TEST_F(vLedTest, ActiveEventsComeInOrderAndOnlyForAChange) {
    std::vector<QString> events;
    FLed.SetOnChangeProtected([&](QObject*, const QString& name) { events.push_back("protected " + name); });
    FLed.SetOnChange([&](QObject*) { events.push_back("change"); });
    // The fixture's setters may have counted repaints already, so counting restarts here.
    FLed.Repaints = 0;
    // A new lamp is unlit, so this sets the state it already has and must stay silent.
    FLed.SetActive(false);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(FLed.Repaints, 0);
    FLed.SetActive(true);
    EXPECT_EQ(events, (std::vector<QString>{"protected Active", "change"}));
    EXPECT_EQ(FLed.Repaints, 1);
}

TEST_F(vLedTest, ARefusingRequestEditKeepsTheState) {
    QString asked;
    FLed.SetOnRequestEdit([&](QObject*, const QString& name, bool& canEdit) {
        asked = name;
        // The handler refuses through its reference argument. It is asked before the state
        // changes, so neither the state nor a change event follows.
        canEdit = false;
    });
    int changes = 0;
    FLed.SetOnChange([&](QObject*) { ++changes; });
    FLed.SetActive(true);
    EXPECT_EQ(asked, "Active");
    EXPECT_FALSE(FLed.Active());
    EXPECT_EQ(changes, 0);
}

TEST_F(vLedTest, SetActiveNoEventFiresNoChangeButKeepsTheHandler) {
    int changes = 0;
    int protectedChanges = 0;
    FLed.SetOnChange([&](QObject*) { ++changes; });
    FLed.SetOnChangeProtected([&](QObject*, const QString&) { ++protectedChanges; });
    // Holds back OnChange alone; the protected event still fires once.
    FLed.SetActiveNoEvent(true);
    EXPECT_TRUE(FLed.Active());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(protectedChanges, 1);
    // An ordinary change afterwards reaches OnChange again, which shows that the handler was kept.
    FLed.SetActive(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(vLedTest, AChangedLabelFontRepaints) {
    FLed.Repaints = 0;
    TFont font = FLed.CenterLabelFont();
    // An equal font is no change, so nothing is repainted; only the new height counts, and it also
    // marks the background as changed.
    FLed.SetCenterLabelFont(font);
    EXPECT_EQ(FLed.Repaints, 0);
    font.SetHeight(-20);
    FLed.SetCenterLabelFont(font);
    EXPECT_EQ(FLed.Repaints, 1);
    EXPECT_TRUE(FLed.BackGroundChanged());
}

TEST_F(vLedTest, DefaultsOfANewLamp) {
    // Built apart from the fixture, whose constructor has already replaced some of these defaults.
    // The unlit colour is lime divided by three.
    const TvLedRectangle led;
    EXPECT_EQ(led.width(), 20);
    EXPECT_EQ(led.ActiveColor(), clLime);
    EXPECT_EQ(led.InactiveColor(), RGB(0, 85, 0));
    EXPECT_EQ(led.BevelStyle(), ibsLowered);
    EXPECT_TRUE(led.AutoInactiveColor());
    EXPECT_TRUE(led.ShowReflection());
    EXPECT_EQ(led.CenterLabelEndsMargin(), 5);
    EXPECT_EQ(led.CenterLabelFontInactiveColor(), clWhite);
}

}  // namespace
}  // namespace qv8::plot
