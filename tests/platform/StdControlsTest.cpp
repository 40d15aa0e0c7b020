/*
 * Drives the controls both from code, through their setters, and as a user would, through
 * simulated keys, mouse buttons and focus events. The tests then look at the state, at which
 * handlers fired, or at a picture grabbed from the widget. Handlers are lambdas that count or
 * record into locals of the test, so a count also shows when a handler stayed silent. Time-outs
 * and timer bounds are chosen so that a slow machine does not fail them.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>

#include "../widgets/DensityPictures.h"
#include "qv8/platform/ComponentLookup.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/StdChoices.h"
#include "qv8/platform/StdContainers.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/StdGraphics.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/platform/StdUpDown.h"
#include "qv8/platform/VirtualKeys.h"

namespace qv8 {
namespace {

TEST(StdControls, EveryControlCarriesAReadableAndWritableTag) {
    QWidget owner;
    // The owner deletes the controls as its children. The order matters: the casts at the end take
    // index 0 for the TEdit and 11 for the TTimer. The plain QWidget stands for an object whose
    // class declares no Tag.
    std::vector<QObject*> controls = {new TEdit(&owner),    new TMemo(&owner),       new TLabel(&owner),
                                      new TCheckBox(&owner), new TComboBox(&owner),  new TPanel(&owner),
                                      new TGroupBox(&owner), new TScrollBox(&owner), new TShape(&owner),
                                      new TImage(&owner),    new TUpDown(&owner),    new TTimer(&owner),
                                      new QWidget(&owner)};
    // Starting at 1 keeps each written tag apart from the initial 0, and the check for 0 in each
    // round shows that no tag leaks from one control to the next.
    int tag = 1;
    for (QObject* control : controls) {
        EXPECT_EQ(TagOf(*control), 0);
        SetTagOf(*control, tag);
        EXPECT_EQ(TagOf(*control), tag) << control->metaObject()->className();
        ++tag;
    }
    // A declared Tag is the one the class's own accessor reads.
    EXPECT_EQ(static_cast<TEdit*>(controls[0])->Tag(), 1);
    EXPECT_EQ(static_cast<TTimer*>(controls[11])->Tag(), 12);
}

TEST(StdControls, TimerEnablingARunningTimerDoesNotRestartItButANewIntervalDoes) {
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(10000);
    timer.SetOnTimer([&](QObject*) { ++ticks; });
    // The inner QTimer is reached as a child because its remaining time tells a restart from a
    // timer left running.
    auto* inner = timer.findChild<QTimer*>();
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(timer.IsTicking());
    QElapsedTimer started;
    started.start();
    QTest::qSleep(600);

    // Each bound allows for the time measured since the call in question, so
    // a loaded machine cannot fail it, and for a coarse timer's 5 %.
    timer.SetEnabled(true);
    // After at least 600 ms the bound is at most 9900, while a restart would put the remaining
    // time back near 10000.
    EXPECT_LE(inner->remainingTime(), 10500 - started.elapsed());

    QElapsedTimer restarted;
    restarted.start();
    timer.SetInterval(10000);
    EXPECT_TRUE(timer.IsTicking());
    // Here the timer must have started over: otherwise about 9400 would be left, under a bound of
    // about 9499.
    EXPECT_GE(inner->remainingTime(), 9500 - restarted.elapsed() - 1);

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsTicking());
    // A new interval restarts only an enabled timer; on a disabled one it is kept until
    // SetEnabled(true), after which the 5 ms ticks arrive while qWaitFor runs the event loop.
    timer.SetInterval(5);
    EXPECT_FALSE(timer.IsTicking());
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 10000));
}

TEST(StdControls, EditKeyDownSeesVirtualKeysAndMaySwallowThem) {
    TEdit edit;
    std::vector<int> keys;
    // The key comes by reference, and setting it to 0 stops the edit from handling it: "b" is
    // recorded but never typed. Letters arrive as upper-case key codes whatever the case typed.
    edit.SetOnKeyDown([&](QObject* sender, int& key, TShiftState) {
        EXPECT_EQ(sender, &edit);
        keys.push_back(key);
        if (key == 'B') key = 0;
    });
    QTest::keyClicks(&edit, "ab");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.Text(), "a");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], 'A');
    EXPECT_EQ(keys[2], VK_RETURN);
}

TEST(StdControls, EditMaxLengthLimitsTypingAndExitAndMouseDownFire) {
    TEdit edit;
    edit.SetMaxLength(7);
    QTest::keyClicks(&edit, "123456789");
    EXPECT_EQ(edit.Text(), "1234567");
    // The limit binds typing only: text set by code keeps all 8 characters under a limit of 7. A
    // limit of 0 means none, so "89" is then accepted after the 7 digits.
    edit.SetText("20.16KHz");
    EXPECT_EQ(edit.Text(), "20.16KHz");
    edit.SetText("1234567");
    edit.SetMaxLength(0);
    QTest::keyClicks(&edit, "89");
    EXPECT_EQ(edit.Text(), "123456789");

    int exits = 0;
    edit.SetOnExit([&](QObject* sender) {
        EXPECT_EQ(sender, &edit);
        ++exits;
    });
    // The edit is never shown here, so the loss of focus is sent to it by hand.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(&edit, &focusOut);
    QCoreApplication::processEvents();  // OnExit fires once the focus change is over
    EXPECT_EQ(exits, 1);

    int downs = 0;
    edit.SetOnMouseDown([&](QObject*, TMouseButton button, TShiftState, int x, int y) {
        EXPECT_EQ(button, TMouseButton::mbRight);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 4);
        ++downs;
    });
    QTest::mousePress(&edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 4));
    EXPECT_EQ(downs, 1);
    // A button left down would reach the next test's clicks.
    QTest::mouseRelease(&edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 4));
}

TEST(StdControls, DropDownListSelectsOnlyListedItemsAndCodeFiresNothing) {
    TComboBox box;
    int changes = 0;
    box.SetOnChange([&](QObject*) { ++changes; });
    box.SetItems({"Peak", "Low Shelf"});
    box.SetItemIndex(1);
    EXPECT_EQ(box.ItemIndex(), 1);
    // An index past the two items clears the selection instead of stopping at the last one, and
    // neither call from code fires OnChange.
    box.SetItemIndex(7);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
}

// Rows of edits and drop-down lists line up whatever row height their owner
// computes: both take the height their font gives.
TEST(StdControls, EditAndDropDownListTakeTheHeightTheirFontGives) {
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetSize(8);
    const int line = TextMetricsOf(font).Height;
    TComboBox box;
    box.setFont(ToQFont(font));
    // One height is too small and one too large, so both must be overruled by the font's line
    // height plus 8.
    for (const int given : {7, 45}) {
        box.setGeometry(0, 0, 80, given);
        EXPECT_EQ(box.height(), line + 8) << given;
    }
    TEdit edit;
    edit.setFont(ToQFont(font));
    EXPECT_EQ(edit.AutoSizeHeight(), line + 8);

    font.SetSize(14);
    box.setFont(ToQFont(font));
    // The new font alone changes the height; no geometry is set in between.
    EXPECT_EQ(box.height(), TextMetricsOf(font).Height + 8);
}

TEST(StdControls, UpDownKeepsItsPositionInItsRange) {
    TUpDown spin;
    spin.SetMin(-24);
    spin.SetMax(24);
    // The range is set first because the position is clamped to it: 30 becomes 24. The click on
    // btPrev then steps down by one to 23 and fires the handler once.
    spin.SetPosition(30);
    EXPECT_EQ(spin.Position(), 24);
    int clicks = 0;
    spin.SetOnClick([&](QObject*, TUDBtnType button) {
        EXPECT_EQ(button, TUDBtnType::btPrev);
        ++clicks;
    });
    spin.Click(TUDBtnType::btPrev);
    EXPECT_EQ(spin.Position(), 23);
    EXPECT_EQ(clicks, 1);
}

TEST(StdControls, ShapesAreFoundByNameAndPaintTheirFill) {
    QWidget owner;
    for (int k = 1; k <= 3; ++k) {
        auto* shape = new TShape(&owner);
        shape->setObjectName(QStringLiteral("shape%1").arg(k));
        shape->SetBrushColor(0x0000FF * k);
    }
    // The lookup ignores case, as the object is named "shape2". Each shape has its own colour, and
    // 0xFF * 2 = 0x1FE proves that the second was found.
    auto* second = FindComponentAs<TShape>(owner, u"Shape2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Brush().Color(), 0x0001FEu);
    second->resize(10, 10);
    second->SetBrushColor(0x00FF00);
    const QImage picture = second->grab().toImage();
    // The corner shows the black outline, the middle the fill.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(0, 255, 0));
}

// Every figure of a shape, with a thin pen, on a denser surface is its
// picture at a pixel per point, scaled.
TEST(StdControls, ShapesDrawTheSamePictureScaled) {
    for (const TShapeType type : {TShapeType::stRectangle, TShapeType::stSquare, TShapeType::stRoundRect,
                                  TShapeType::stRoundSquare, TShapeType::stEllipse, TShapeType::stCircle}) {
        SCOPED_TRACE(static_cast<int>(type));
        TShape shape;
        shape.SetShape(type);
        // Unequal sides make the square and circle figures differ from the rectangle and ellipse.
        shape.resize(41, 29);
        ExpectTheSamePictureScaled(shape);
    }
}

TEST(StdControls, PanelDrawsItsColourInsideItsBevels) {
    TPanel panel;
    panel.resize(14, 20);
    panel.SetColor(clBlack);
    panel.SetBevelOuter(TPanelBevel::bvLowered);
    panel.SetBevelInner(TPanelBevel::bvLowered);
    const QImage picture = panel.grab().toImage();
    // A lowered bevel is dark at the top left and light at the bottom right, so opposite corners
    // are read; (7, 10) lies inside both bevels.
    EXPECT_EQ(picture.pixelColor(0, 0), ToQColor(clBtnShadow));
    EXPECT_EQ(picture.pixelColor(13, 19), ToQColor(clBtnHighlight));
    EXPECT_EQ(picture.pixelColor(7, 10), QColor(Qt::black));
}

}  // namespace
}  // namespace qv8
