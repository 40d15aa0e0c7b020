/*
 * Tests the plot object base classes and the plot button by driving their setters, mouse and key
 * entry points directly, with no window involved. The fixture's fake host acts as owner and keeps
 * a log of event names, so most tests compare that log with an exact sequence: a missing, extra or
 * reordered notification fails just as a wrong value does. Tests clear the log between steps to
 * judge the next step alone. The button tests count clicks through lambdas instead, first by
 * calling the tick by hand and then by advancing a manual clock.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include <functional>

#include "FakePlotHost.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;
using Events = std::vector<std::string>;

class vPlotObjectsTest : public ::testing::Test {
protected:
    // Wires the object's handlers to the host's log under the names the tests expect. The
    // rectangle spans x 10 to 110 and y 20 to 60, so its centre is (60, 40); the hit tests and the
    // keyboard popup position depend on these numbers.
    std::unique_ptr<TvPlotLayoutObject> MakeLayoutObject() {
        auto object = std::make_unique<TvPlotLayoutObject>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                                           FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        object->SetOnLayoutChange(FHost.Recorder("LayoutChange"));
        object->SetOnInvalidateNow(FHost.Recorder("InvalidateNow"));
        object->SetOnSetFocus(FHost.Recorder("SetFocus"));
        object->SetDrawRect({10, 20, 110, 60});
        return object;
    }

    // Must outlive the objects a test makes, because their destructors still call the recorded
    // handlers. Objects local to a test body are destroyed before the fixture's members, which
    // guarantees it.
    TFakePlotHost FHost;
    QMenu FMenu;
};

TEST_F(vPlotObjectsTest, ManagerObjectsRequireEveryCallbackInOrder) {
    const TNotifyEvent set = [](QObject*) {};
    // Turns the outcome of a construction into text, so that refusal and success can be compared
    // the same way. An exception of another type is not caught here and fails the test.
    const auto message = [](const std::function<void()>& make) {
        try {
            make();
        } catch (const Exception& e) {
            return e.Message().toStdString();
        }
        return std::string("created");
    };
    // Each call supplies one argument more than the last, so the message shows which check comes
    // first among those that would still fail.
    EXPECT_EQ(message([&] { TvPlotManagerObject(nullptr, {}, {}, {}, {}); }), "Owner must be assigned");
    EXPECT_EQ(message([&] { TvPlotManagerObject(&FHost, {}, {}, {}, {}); }), "OnChange event handler can not be null");
    EXPECT_EQ(message([&] { TvPlotManagerObject(&FHost, set, {}, {}, {}); }), "OnInsert event handler can not be null");
    EXPECT_EQ(message([&] { TvPlotManagerObject(&FHost, set, set, {}, {}); }), "OnRemove event handler can not be null");
    EXPECT_EQ(message([&] { TvPlotManagerObject(&FHost, set, set, set, {}); }),
              "AOnRename event handler can not be null");
    EXPECT_EQ(message([&] { TvPlotManagerObject(&FHost, set, set, set, set); }), "created");
    // The base class accepts no owner and no handlers; the requirement starts with the manager
    // object.
    EXPECT_NO_THROW(TvPlotObject(nullptr, {}, {}, {}, {}));
}

TEST_F(vPlotObjectsTest, SettersNotifyOnlyOnChange) {
    auto object = MakeLayoutObject();
    // These are the values a new object already holds, so assigning them must leave the log empty.
    object->SetVisible(true);
    object->SetLayer(100);
    object->SetHorizontal(false);
    object->SetName(QString());
    EXPECT_EQ(FHost.Log, Events{});
    // Layer and orientation affect the arrangement and log a LayoutChange after their Change. The
    // Z order logs Change alone, and a new name logs Rename before Change.
    object->SetLayer(5);
    object->SetHorizontal(true);
    object->SetZOrder(2);
    object->SetName("a");
    object->SetName("A");  // case counts
    EXPECT_EQ(FHost.Log, (Events{"Change", "LayoutChange", "Change", "LayoutChange", "Change", "Rename", "Change",
                                 "Rename", "Change"}));
    EXPECT_EQ(object->NameOld(), "a");
    // The keys are padded with zeros to a fixed width, so sorting them as text gives numeric
    // order: "000005" comes before "000010".
    EXPECT_EQ(object->GetLayerSortKey(), "000005");
    EXPECT_EQ(object->GetZOrderSortKey(), "002");
}

TEST_F(vPlotObjectsTest, PercentsStayInRangeAndApart) {
    auto object = MakeLayoutObject();
    // Start and stop stay at least 1 apart: 150 is cut to 99 to leave room for a stop of 100. In
    // the same way a stop of 0.5 is raised to 1 and pushes start down to 0.
    object->SetStartPercent(150);
    EXPECT_EQ(object->StartPercent(), 99);
    EXPECT_EQ(object->StopPercent(), 100);
    object->SetStopPercent(0.5);
    EXPECT_EQ(object->StartPercent(), 0);
    EXPECT_EQ(object->StopPercent(), 1);
    object->SetStopPercent(50.5);
    FHost.Clear();
    // With stop at 50.5 the gap would be 0.5, so stop moves to 51. Both values change, yet a
    // single Change is logged.
    object->SetStartPercent(50);  // moves StopPercent silently
    EXPECT_EQ(object->StopPercent(), 51);
    EXPECT_EQ(FHost.Log, Events{"Change"});
    object->SetStartPercent(std::nan(""));
    EXPECT_EQ(object->StartPercent(), 0);
    object->SetPercentRange(70, 20);  // stored unchanged
    EXPECT_EQ(object->StartPercent(), 70);
    EXPECT_EQ(object->GetStartPercentSortKey(), "070");
}

TEST_F(vPlotObjectsTest, SelectionAndDisabling) {
    auto object = MakeLayoutObject();
    object->SetUserSelected(true);
    EXPECT_EQ(FHost.Log, (Events{"InvalidateNow", "SetFocus", "GotFocus"}));
    // Presses inside the rectangle so that disabling has a held button to drop as well as a
    // selection.
    object->vMouseDown(TMouseButton::mbLeft, {}, 20, 30, 0, 0, &FMenu);
    EXPECT_TRUE(object->MouseDown());
    FHost.Clear();
    object->SetEnabled(false);
    EXPECT_FALSE(object->MouseDown());
    EXPECT_FALSE(object->UserSelected());
    EXPECT_EQ(FHost.Log, (Events{"InvalidateNow", "LostFocus", "Change"}));
    FHost.Clear();
    object->vMouseDown(TMouseButton::mbLeft, {}, 20, 30, 0, 0, &FMenu);
    EXPECT_EQ(FHost.Log, Events{});
}

TEST_F(vPlotObjectsTest, MouseEventsFollowTheHitTest) {
    auto object = MakeLayoutObject();
    // The right edge at x = 110 lies outside, so four presses leave three MouseDown entries. The
    // middle button counts as a press too.
    object->vMouseDown(TMouseButton::mbLeft, {}, 10, 20, 0, 0, &FMenu);    // top-left inclusive
    object->vMouseDown(TMouseButton::mbLeft, {}, 110, 20, 0, 0, &FMenu);   // right exclusive
    object->vMouseDown(TMouseButton::mbMiddle, {}, 50, 30, 0, 0, &FMenu);
    object->vMouseDown(TMouseButton::mbLeft, {}, 50, 30, 0, 0, &FMenu);
    object->vMouseUp(TMouseButton::mbLeft, {}, 500, 500, 0, 0, false, &FMenu);  // released anywhere
    EXPECT_EQ(FHost.Log, (Events{"MouseDown 10 20", "MouseDown 50 30", "MouseDown 50 30", "MouseUp"}));
    object->SetXYAxesReversed(true);
    EXPECT_EQ(object->GetAxisPixels(3, 4), QPoint(4, 3));
}

TEST_F(vPlotObjectsTest, RightClickOpensTheMenuOnRelease) {
    auto object = MakeLayoutObject();
    object->SetOnEdit(FHost.Recorder("Edit"));
    FMenu.addAction("stale");
    FHost.Translation = "Bearbeiten...";
    // The first pair of coordinates is used for the hit test, the second is where the popup opens.
    // The menu comes up during the release, before MouseUp is logged.
    object->vMouseDown(TMouseButton::mbRight, {}, 50, 30, 1050, 2030, &FMenu);
    object->vMouseUp(TMouseButton::mbRight, {}, 50, 30, 1050, 2030, false, &FMenu);
    EXPECT_EQ(FHost.Events(), (Events{"MouseDown 50 30", "PopupMenu", "Popup 1050 2030", "MouseUp"}));
    // The base clears the menu; kinds add their items.
    EXPECT_TRUE(FMenu.actions().isEmpty());
    object->AddEditMenuItem(&FMenu);
    ASSERT_EQ(FMenu.actions().size(), 1);
    EXPECT_EQ(FMenu.actions()[0]->text(), "Bearbeiten...");
    FMenu.actions()[0]->trigger();
    EXPECT_EQ(FHost.Log.back(), "Edit");
    object->SetUserCanEdit(false);
    // Removes the item added earlier; otherwise the empty check could not show that a non-editable
    // object adds none.
    object->ClearPopupMenu(&FMenu);
    object->AddEditMenuItem(&FMenu);
    EXPECT_TRUE(FMenu.actions().isEmpty());

    FHost.Clear();
    object->SetPopupEnabled(false);
    object->vMouseDown(TMouseButton::mbRight, {}, 50, 30, 0, 0, &FMenu);
    EXPECT_TRUE(object->MouseDown());
    object->vMouseUp(TMouseButton::mbRight, {}, 50, 30, 0, 0, false, &FMenu);
    EXPECT_EQ(FHost.Events(), (Events{"MouseDown 50 30", "MouseUp"}));
}

TEST_F(vPlotObjectsTest, KeysOpenTheMenuAtTheCentre) {
    auto object = MakeLayoutObject();
    int key = VK_F1 + 9;
    // Shift+F10 and the menu key both open the menu at the centre (60, 40), which the host reports
    // as (1060, 2040).
    object->vKeyDown(key, TShiftStateItem::ssShift, &FMenu);
    key = VK_APPS;
    object->vKeyDown(key, {}, &FMenu);
    key = VK_F1 + 9;
    object->vKeyDown(key, {}, &FMenu);  // F10 alone: nothing
    EXPECT_EQ(FHost.Events(), (Events{"PopupMenu", "Popup 1060 2040", "PopupMenu", "Popup 1060 2040"}));
    FHost.Clear();
    // A cancelled popup still raises PopupMenu, but the menu is not shown.
    FHost.CancelPopup = true;
    key = VK_APPS;
    object->vKeyDown(key, {}, &FMenu);
    EXPECT_EQ(FHost.Events(), Events{"PopupMenu"});

    // An object without a rectangle of its own only prepares the menu.
    FHost.Clear();
    FHost.CancelPopup = false;
    TvPlotManagerObject plain(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"), FHost.Recorder("Remove"),
                              FHost.Recorder("Rename"));
    plain.vKeyDown(key, {}, &FMenu);
    EXPECT_EQ(FHost.Events(), Events{"PopupMenu"});
}

TEST_F(vPlotObjectsTest, InsertAndDestroyTellTheOwner) {
    auto object = MakeLayoutObject();
    object->DoInsert();
    EXPECT_EQ(FHost.Log, (Events{"Insert", "LayoutChange"}));
    FHost.Clear();
    object.reset();
    EXPECT_EQ(FHost.Log, (Events{"Remove", "LayoutChange", "Change"}));
}

TEST_F(vPlotObjectsTest, ButtonRepeatsWhileHeldAndClicksOnRelease) {
    TvPlotButton button;
    int clicks = 0;
    int groupClicks = 0;
    button.SetOnClick([&](QObject*) { ++clicks; });
    button.SetOnGroupClick([&](QObject*) { ++groupClicks; });
    button.SetDrawRect({0, 0, 20, 10});
    button.SetTimerEnabled(true);
    // The press itself does not click. It starts the timer at 500 ms, and the first tick shortens
    // the interval to 50; two ticks and the release make three clicks.
    button.vMouseDown(TMouseButton::mbLeft, {}, 5, 5, 0, 0, nullptr);
    EXPECT_EQ(button.TimerInterval(), 500);
    button.TimerTick();
    EXPECT_EQ(button.TimerInterval(), 50);
    button.TimerTick();
    EXPECT_EQ(clicks, 2);
    button.vMouseUp(TMouseButton::mbLeft, {}, 5, 5, 0, 0, false, nullptr);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(button.TimerInterval(), 0);
    EXPECT_EQ(groupClicks, 0);

    button.SetGroupIndex(1);
    button.vMouseDown(TMouseButton::mbLeft, {}, 5, 5, 0, 0, nullptr);
    // x = 20 is the exclusive right edge, so this release gives no click, while (19, 9) below is
    // the last pixel inside.
    button.vMouseUp(TMouseButton::mbLeft, {}, 20, 5, 0, 0, false, nullptr);  // outside: nothing
    EXPECT_EQ(clicks, 3);
    button.vMouseDown(TMouseButton::mbLeft, {}, 5, 5, 0, 0, nullptr);
    button.vMouseUp(TMouseButton::mbLeft, {}, 19, 9, 0, 0, false, nullptr);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(groupClicks, 1);

    int invalidations = 0;
    int downChanges = 0;
    button.SetOnInvalidate([&](QObject*) { ++invalidations; });
    button.SetOnDownChange([&](QObject*) { ++downChanges; });
    button.SetDown(true);
    button.SetDown(true);
    EXPECT_EQ(invalidations, 1);
    EXPECT_EQ(downChanges, 1);
    button.vMouseDown(TMouseButton::mbLeft, {}, 5, 5, 0, 0, nullptr);
    button.SetEnabled(false);
    EXPECT_EQ(button.TimerInterval(), 0);
}

TEST_F(vPlotObjectsTest, HeldButtonRepeatsAfterHalfASecondThenEveryFiftyMilliseconds) {
    // Declared ahead of the button, so the clock and the override are still there when the button
    // is destroyed.
    TManualTimerSource clock;
    TTimerSourceOverride useClock(clock);
    TvPlotButton button;
    int clicks = 0;
    button.SetOnClick([&](QObject*) { ++clicks; });
    button.SetDrawRect({0, 0, 20, 10});
    button.SetTimerEnabled(true);
    button.vMouseDown(TMouseButton::mbLeft, {}, 5, 5, 0, 0, nullptr);
    clock.Advance(499);
    EXPECT_EQ(clicks, 0);
    clock.Advance(1);
    EXPECT_EQ(clicks, 1);
    // The clock now stands at 649 ms after the press: the ticks at 550 and 600 have fired, the one
    // at 650 has not.
    clock.Advance(149);  // 550, 600 and 650 lie beyond: two more
    EXPECT_EQ(clicks, 3);
    button.vMouseUp(TMouseButton::mbLeft, {}, 5, 5, 0, 0, false, nullptr);
    EXPECT_EQ(clicks, 4);  // the release's own click
    EXPECT_EQ(clock.ActiveCount(), 0);
    clock.Advance(1000);
    EXPECT_EQ(clicks, 4);

    // A click that disables the button frees the timer from inside its tick.
    button.SetOnClick([&](QObject*) { button.SetEnabled(false); });
    button.vMouseDown(TMouseButton::mbLeft, {}, 5, 5, 0, 0, nullptr);
    // Long enough for ticks at 500, 550 and 600, but the click from the first one disables the
    // button, so the timer must survive being stopped during its own callback.
    clock.Advance(600);
    EXPECT_EQ(button.TimerInterval(), 0);
}

}  // namespace
}  // namespace qv8::plot
