/*
 * Checks the button's behaviour behind its properties: which key a caption answers to, how an old
 * stored property is read, and where the font comes from. The accelerator tests go from the pure
 * caption functions to DialogChar and then to real Alt keys sent to an active window. The font
 * tests change a parent's font before and after the button exists, and watch whether ParentFont
 * lets the change through.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <vector>

#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbPanel.h"

namespace qv8 {
namespace {

TFont ArialFont(int height) {
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetHeight(height);
    return font;
}

// ---- Accelerators ----

TEST(PbButtonAccelerator, CaptionMarksTheAcceleratorWithASingleAmpersand) {
    struct TCase {
        const char* Caption;
        QChar Expected;
    };
    // A doubled ampersand is a literal one, so "R&&B" has no accelerator, while in "R&&&B" the
    // first two make the literal and the third marks the B. An ampersand at the end has no letter
    // to mark.
    const std::vector<TCase> cases{
        {"&Bypass", QLatin1Char('B')}, {"By&pass", QLatin1Char('p')}, {"R&&B", QChar()},
        {"R&&&B", QLatin1Char('B')},   {"Bypass&", QChar()},         {"", QChar()},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(CaptionAccelerator(QString::fromLatin1(test.Caption)), test.Expected) << test.Caption;
    EXPECT_TRUE(IsCaptionAccelerator(QLatin1Char('b'), QStringLiteral("&Bypass")));
    EXPECT_FALSE(IsCaptionAccelerator(QLatin1Char('y'), QStringLiteral("&Bypass")));
}

// Puts a button with the accelerator B into a shown, active window and counts its clicks. Button
// is declared after Form and so is destroyed first, which takes it out of its parent before Form
// deletes the children it still has.
class PbButtonAcceleratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.resize(200, 100);
        Button.SetCaption(QStringLiteral("&Bypass"));
        Button.SetOnClick([this](QObject*) { ++Clicks; });
        Form.show();
        // The Alt keys of these tests work as window shortcuts, and Qt delivers those in the
        // active window, so the setup waits for activation before a test sends any key.
        QApplication::setActiveWindow(&Form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    QWidget Form;
    TPbButton Button{&Form};
    int Clicks = 0;
};

TEST_F(PbButtonAcceleratorTest, DialogCharClicksAButtonThatCanTakeTheFocus) {
    EXPECT_TRUE(Button.DialogChar(QLatin1Char('b')));
    EXPECT_TRUE(Button.DialogChar(QLatin1Char('B')));
    EXPECT_FALSE(Button.DialogChar(QLatin1Char('y')));
    EXPECT_EQ(Clicks, 2);

    // A disabled or hidden button must refuse the letter and leave it to others, so DialogChar
    // returns false and the count stays at 2.
    Button.setEnabled(false);
    EXPECT_FALSE(Button.DialogChar(QLatin1Char('b')));
    Button.setEnabled(true);
    Button.hide();
    EXPECT_FALSE(Button.DialogChar(QLatin1Char('b')));
    EXPECT_EQ(Clicks, 2);
}

TEST_F(PbButtonAcceleratorTest, AltWithTheLetterClicksAndFollowsTheCaption) {
    QTest::keyClick(&Form, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(Clicks, 1);

    // The shortcut belongs to the caption: after the change Alt+B must be dead and Alt+M alive.
    // Without an ampersand, as further down, no letter works.
    Button.SetCaption(QStringLiteral("&Mute"));
    QTest::keyClick(&Form, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(Clicks, 1);
    QTest::keyClick(&Form, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(Clicks, 2);

    Button.SetCaption(QStringLiteral("Mute"));
    QTest::keyClick(&Form, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(Clicks, 2);
}

TEST_F(PbButtonAcceleratorTest, AcceleratorOfAGroupButtonClicksWithoutLatching) {
    // Only a completed press latches; the accelerator clicks, as the dialog
    // keys do.
    Button.SetGroupIndex(1);
    QTest::keyClick(&Form, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Button.Down());
}

// ---- Stored properties ----

TEST(PbButtonProps, ObsoleteFrameFlatIsReadIntoHotTrack) {
    // The result tells whether the name was recognised, not the value that was read. The name is
    // matched without regard to case, and an unknown name such as FrameStyle is refused.
    TPbButton button;
    EXPECT_TRUE(button.ReadObsoleteProperty(QStringLiteral("FrameFlat"), true));
    EXPECT_TRUE(button.HotTrack());
    EXPECT_FALSE(button.testAttribute(Qt::WA_OpaquePaintEvent)) << "the hot-track corners show the parent";
    EXPECT_TRUE(button.ReadObsoleteProperty(QStringLiteral("frameflat"), false));
    EXPECT_FALSE(button.HotTrack());
    EXPECT_FALSE(button.ReadObsoleteProperty(QStringLiteral("FrameStyle"), true));
    // Read, never written.
    EXPECT_EQ(button.metaObject()->indexOfProperty("FrameFlat"), -1);
}

// ---- Parent font ----

TEST(PbButtonParentFont, FollowsALibraryParentOrAQtParentWhoseFontWasSet) {
    TPbPanel panel;
    panel.SetFont(ArialFont(-15));
    TPbButton onPanel(&panel);
    EXPECT_TRUE(onPanel.ParentFont());
    EXPECT_EQ(onPanel.Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(onPanel.Font().Height(), -15);

    QWidget plain;
    TPbButton onPlain(&plain);
    EXPECT_EQ(onPlain.Font().Name(), TFont().Name()) << "a Qt default font is not taken";

    QFont qtFont(QStringLiteral("Courier"));
    // A pixel size of 13 arrives as a height of -13. A QFont holds no colour, so the button keeps
    // the colour of a default TFont.
    qtFont.setPixelSize(13);
    qtFont.setBold(true);
    plain.setFont(qtFont);
    EXPECT_EQ(onPlain.Font().Name(), QStringLiteral("Courier"));
    EXPECT_EQ(onPlain.Font().Height(), -13);
    EXPECT_EQ(onPlain.Font().Style(), TFontStyles(TFontStyle::fsBold));
    EXPECT_EQ(onPlain.Font().Color(), TFont().Color());

    // This button is made without a parent, so it can take the panel's font only when setParent
    // gives it one.
    TPbButton moved;
    moved.setParent(&panel);
    EXPECT_EQ(moved.Font().Name(), QStringLiteral("Arial"));
}

// The equaliser panel's bypass buttons are made before the panel is given
// its font: they must take the later font, colour and all.
TEST(PbButtonParentFont, FollowsALaterChangeOfALibraryParentsFont) {
    TPbPanel panel;
    // The panel owns the button as its child and deletes it, so the test does not.
    auto* button = new TPbButton(&panel);
    TFont later = ArialFont(-11);
    later.SetColor(RGB(236, 232, 228));
    panel.SetFont(later);
    EXPECT_EQ(button->Font().Height(), -11);
    EXPECT_EQ(button->Font().Color(), RGB(236, 232, 228));

    TFont own = ArialFont(-20);
    button->SetFont(own);
    panel.SetFont(ArialFont(-9));
    EXPECT_EQ(button->Font().Height(), -20) << "a font of its own stays";
}

TEST(PbButtonParentFont, SettingAFontClearsParentFontAndStoresTheFont) {
    QWidget parent;
    TPbButton button(&parent);
    EXPECT_TRUE(IsDefaultPropValue(button, "ParentFont"));
    EXPECT_FALSE(IsStoredProp(button, "Font"));

    button.SetFont(ArialFont(-20));
    EXPECT_FALSE(button.ParentFont());
    EXPECT_TRUE(IsStoredProp(button, "Font"));
    // While ParentFont is off a change of the parent's font does not reach the button. Turning it
    // on again takes the font the parent has at that moment, without waiting for another change.
    QFont qtFont(QStringLiteral("Courier"));
    qtFont.setPixelSize(13);
    parent.setFont(qtFont);
    EXPECT_EQ(button.Font().Name(), QStringLiteral("Arial"));

    button.SetParentFont(true);
    EXPECT_EQ(button.Font().Name(), QStringLiteral("Courier"));
}

}  // namespace
}  // namespace qv8
