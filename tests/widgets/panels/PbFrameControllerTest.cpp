/*
 * Checks how a frame controller keeps its look settings and hands them to the controls registered
 * with it. One helper control implements the notification interface and reads the controller back
 * when called; the other only publishes Qt properties, which the controller writes by name, and
 * logs each write. The tests count notifications or compare the log, so both the number and the
 * order of pushes are fixed, not just the final values. Registering a control already causes one
 * push, so expected counts start from one and logs are cleared before the step under test. The moc
 * include at the end is needed because a class with Q_OBJECT is defined in this source file.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>

#include <memory>

#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbFrameController.h"

namespace qv8 {
namespace {

// A control that reads the controller itself, as panels and labels do; it
// remembers what the controller showed at each notification.
class TNotifiedControl : public QWidget, public IFrameControllerNotify {
public:
    explicit TNotifiedControl(const TPbFrameController& controller) : FController(controller) {}
    void FrameControllerChanged() override {
        ++FNotifications;
        // Reads the style during the call, so a test can tell that the new value was already in
        // place when the notification went out.
        FSeenFrameStyle = FController.FrameStyle();
    }

    // Held by reference, so the controller has to outlive the control. The tests declare the
    // controller first, and locals are destroyed in reverse order.
    const TPbFrameController& FController;
    int FNotifications = 0;
    TFrameStyle FSeenFrameStyle = TFrameStyle::fsNone;
};

// A control that only publishes some properties of the controller's names;
// it logs every write.
class TPublishingControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(qv8::TColor FocusColor READ FocusColor WRITE SetFocusColor)
    Q_PROPERTY(qv8::TSides FrameSides READ FrameSides WRITE SetFrameSides)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx FrameStyle READ FrameStyle WRITE SetFrameStyle)
    Q_PROPERTY(bool FrameVisible READ FrameVisible WRITE SetFrameVisible)
    Q_PROPERTY(quint16 FrameControllerNotifications MEMBER FNotifications)

public:
    TColor Color() const { return FColor; }
    // The assignment is the argument, so the field holds the new value before the name is logged.
    // A write is logged even when it changes nothing, which lets repeated pushes show up; the
    // other setters work the same way.
    void SetColor(TColor value) { Log("Color", FColor = value); }
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value) { Log("ParentColor", FParentColor = value); }
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor value) { Log("FocusColor", FFocusColor = value); }
    TSides FrameSides() const { return FFrameSides; }
    void SetFrameSides(TSides value) { Log("FrameSides", FFrameSides = value); }
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle value) { Log("FrameStyle", FFrameStyle = value); }
    bool FrameVisible() const { return FFrameVisible; }
    void SetFrameVisible(bool value) { Log("FrameVisible", FFrameVisible = value); }

    // Takes a value of whatever type only so that each setter can assign and log in one
    // expression; the value itself is ignored.
    template <typename T>
    void Log(const char* name, const T&) { FWrites.append(QString::fromLatin1(name)); }

    // These starting values differ from what the controller pushes in the tests below, for
    // instance fsNone here against its default fsFlat, so a property that was not pushed is
    // noticed.
    TColor FColor = clBlack;
    bool FParentColor = true;
    TColor FFocusColor = clBlack;
    TSides FFrameSides;
    TFrameStyle FFrameStyle = TFrameStyle::fsNone;
    bool FFrameVisible = false;
    // One bit for each controller property the control wants to receive, at the position given by
    // its fcp constant. The controller finds this field through the FrameControllerNotifications
    // property above.
    quint16 FNotifications = kAllFrameControllerNotifications;
    QStringList FWrites;
};

TEST(PbFrameControllerDefaults, EveryPropertyStartsAtItsDeclaredDefault) {
    const TPbFrameController controller;
    // FrameSides is not in this list; its starting value is compared directly further down. The
    // ASSERT ends the test at a name without a declared default, before the comparison that
    // depends on one.
    for (const char* name : {"Color", "FocusColor", "DisabledColor", "ReadOnlyColor", "ReadOnlyColorOnFocus",
                             "ParentColor", "FlatButtonColor", "FlatButtons", "FrameColor", "FrameHotColor",
                             "FrameHotTrack", "FrameHotStyle", "FrameStyle", "FrameVisible", "FramingPreference"}) {
        ASSERT_TRUE(DeclaredDefault(controller, name).has_value()) << name;
        EXPECT_TRUE(IsDefaultPropValue(controller, name)) << name;
    }
    EXPECT_EQ(controller.Color(), clWindow);
    EXPECT_EQ(controller.FocusColor(), clWindow);
    EXPECT_EQ(controller.DisabledColor(), clBtnFace);
    EXPECT_EQ(controller.ReadOnlyColor(), clInfoBk);
    EXPECT_EQ(controller.FlatButtonColor(), clBtnFace);
    EXPECT_TRUE(controller.FlatButtons());
    EXPECT_EQ(controller.FrameColor(), clBtnShadow);
    EXPECT_EQ(controller.FrameHotColor(), clBtnShadow);
    EXPECT_EQ(controller.FrameHotStyle(), TFrameStyle::fsFlatBold);
    EXPECT_EQ(controller.FrameSides(), TSides::All());
    EXPECT_EQ(controller.FrameStyle(), TFrameStyle::fsFlat);
    EXPECT_EQ(controller.FramingPreference(), TFramingPreference::fpXPThemes);
    EXPECT_EQ(controller.RegIniFile(), nullptr);
    EXPECT_FALSE(IsStoredProp(controller, "About"));
}

TEST(PbFrameControllerDefaults, ColorIsStoredOnlyWithoutParentColor) {
    TPbFrameController controller;
    controller.SetColor(clRed);
    EXPECT_TRUE(ShouldWriteProp(controller, "Color"));
    // The same property stops being stored once the parent's colour is used, so a saved form holds
    // no Color that would compete with ParentColor.
    controller.SetParentColor(true);
    EXPECT_FALSE(IsStoredProp(controller, "Color"));
}

TEST(PbFrameControllerPush, RegisteringPushesAtOnceAndOnlyOnce) {
    TPbFrameController controller;
    TNotifiedControl control(controller);
    controller.AddControl(&control);
    EXPECT_EQ(control.FNotifications, 1);
    controller.AddControl(&control);
    EXPECT_EQ(control.FNotifications, 1);

    // The count goes from 1 to 2 and not to 3, which also shows that the second AddControl left no
    // duplicate entry behind.
    controller.SetFrameStyle(TFrameStyle::fsRaised);
    EXPECT_EQ(control.FNotifications, 2);
    EXPECT_EQ(control.FSeenFrameStyle, TFrameStyle::fsRaised);
    controller.SetFrameStyle(TFrameStyle::fsRaised);  // the current value: nothing happens
    EXPECT_EQ(control.FNotifications, 2);

    controller.RemoveControl(&control);
    // This is a real change, from fsRaised to fsGroove, so an unchanged count can only come from
    // the removal.
    controller.SetFrameStyle(TFrameStyle::fsGroove);
    EXPECT_EQ(control.FNotifications, 2);
}

TEST(PbFrameControllerPush, ABracketUpdatesEveryControlOnceAtItsEnd) {
    TPbFrameController controller;
    TNotifiedControl first(controller);
    TNotifiedControl second(controller);
    controller.AddControl(&first);
    controller.AddControl(&second);

    // Brackets nest. Both controls stand at 1 from registering, the three setters inside are held
    // back, the inner EndUpdate still sends nothing, and the outer one sends a single update that
    // brings each control to 2.
    controller.BeginUpdate();
    controller.BeginUpdate();
    controller.SetFrameStyle(TFrameStyle::fsLowered);
    controller.SetFrameVisible(true);
    controller.SetColor(clYellow);
    controller.EndUpdate();
    EXPECT_EQ(first.FNotifications, 1);  // still inside the outer bracket
    controller.EndUpdate();
    EXPECT_EQ(first.FNotifications, 2);
    EXPECT_EQ(second.FNotifications, 2);
    EXPECT_EQ(second.FSeenFrameStyle, TFrameStyle::fsLowered);

    // The surplus call still updates the controls, from 2 to 3. The setter after it must push at
    // once, giving 4, which shows that no bracket was left open.
    controller.EndUpdate();  // one too many: the counter stays at zero
    EXPECT_EQ(first.FNotifications, 3);
    controller.SetFrameVisible(false);
    EXPECT_EQ(first.FNotifications, 4);
}

TEST(PbFrameControllerPush, AFreedControlDropsOutOfTheList) {
    TPbFrameController controller;
    auto control = std::make_unique<TNotifiedControl>(controller);
    TNotifiedControl survivor(controller);
    controller.AddControl(control.get());
    controller.AddControl(&survivor);
    // Destroyed while still registered and without RemoveControl. The next push must not reach the
    // dead object, and the survivor must still get it: one notification from registering and one
    // from the setter.
    control.reset();
    controller.SetFrameVisible(true);
    EXPECT_EQ(survivor.FNotifications, 2);
}

TEST(PbFrameControllerPush, OtherControlsGetTheirPublishedPropertiesInTheFullOrder) {
    TPbFrameController controller;
    controller.SetColor(clYellow);
    controller.SetFrameStyle(TFrameStyle::fsGroove);
    TPublishingControl control;
    controller.AddControl(&control);
    // ParentColor comes before Color, and properties the control does not publish, such as
    // DisabledColor, are skipped without a trace in the log.
    EXPECT_EQ(control.FWrites,
              QStringList({"ParentColor", "Color", "FocusColor", "FrameSides", "FrameStyle", "FrameVisible"}));
    EXPECT_EQ(control.FColor, clYellow);
    EXPECT_EQ(control.FFocusColor, clYellow);  // moved along with Color
    EXPECT_FALSE(control.FParentColor);
    EXPECT_EQ(control.FFrameSides, TSides::All());
    EXPECT_EQ(control.FFrameStyle, TFrameStyle::fsGroove);

    control.FWrites.clear();
    // The setter itself pushes ParentColor, and UpdateControls then sends the full list again.
    // That is why ParentColor stands twice in the expected log.
    controller.SetParentColor(true);
    controller.UpdateControls();
    EXPECT_EQ(control.FWrites,  // Color is left alone while the parent's colour counts
              QStringList({"ParentColor", "ParentColor", "FocusColor", "FrameSides", "FrameStyle", "FrameVisible"}));
    EXPECT_TRUE(control.FParentColor);
}

TEST(PbFrameControllerPush, ASetterSetsOnlyItsOwnPropertyAndOnlyWhereChosen) {
    TPbFrameController controller;
    TPublishingControl control;
    controller.AddControl(&control);
    // Registering has already logged a full push, which would hide what the single setters write.
    control.FWrites.clear();

    controller.SetFrameSides(TSides(TSide::sdLeft) | TSide::sdTop);
    controller.SetDisabledColor(clRed);  // the control has no such property
    EXPECT_EQ(control.FWrites, QStringList({"FrameSides"}));
    EXPECT_EQ(control.FFrameSides, TSides(TSide::sdLeft) | TSide::sdTop);

    control.FWrites.clear();
    // Leaves only the FrameStyle bit set. SetFrameVisible then writes nothing, while SetFrameStyle
    // and the full UpdateControls each write FrameStyle once, so the log has two entries.
    control.FNotifications = static_cast<quint16>(1u << fcpFrameStyle);
    controller.SetFrameVisible(true);
    controller.SetFrameStyle(TFrameStyle::fsBump);
    controller.UpdateControls();
    EXPECT_EQ(control.FWrites, QStringList({"FrameStyle", "FrameStyle"}));

    control.FWrites.clear();
    control.FNotifications = kAllFrameControllerNotifications;
    controller.SetParentColor(true);
    controller.SetParentColor(false);  // turning it off pushes Color as well
    EXPECT_EQ(control.FWrites, QStringList({"ParentColor", "ParentColor", "Color"}));
}

TEST(PbFrameControllerSetters, ColorCarriesFocusColorAlongOnlyWhenTheyWereEqual) {
    TPbFrameController controller;
    // Turned on first so that the last check of this block proves SetColor switches it off again.
    controller.SetParentColor(true);
    controller.SetColor(clAqua);
    EXPECT_EQ(controller.FocusColor(), clAqua);
    EXPECT_FALSE(controller.ParentColor());

    controller.SetFocusColor(clRed);
    // FocusColor is now clRed and Color clAqua. As they differ, the new Color must leave
    // FocusColor alone.
    controller.SetColor(clLime);
    EXPECT_EQ(controller.FocusColor(), clRed);
}

TEST(PbFrameControllerSetters, HotTrackingShowsTheFrameOnAllSidesExceptWhileLoading) {
    TPbFrameController controller;
    // Narrowed to one side first, since all sides is the default and the widening would otherwise
    // not be visible.
    controller.SetFrameSides(TSides(TSide::sdTop));
    controller.SetFrameHotTrack(true);
    EXPECT_TRUE(controller.FrameVisible());
    EXPECT_EQ(controller.FrameSides(), TSides::All());

    TPbFrameController loading;
    TNotifiedControl control(loading);
    loading.AddControl(&control);
    // While loading, turning hot tracking on still makes the frame visible but keeps the sides
    // already set. A stored FrameSides therefore survives a FrameHotTrack that is read after it.
    loading.Loading();
    loading.SetFrameSides(TSides(TSide::sdTop));
    loading.SetFrameHotTrack(true);
    EXPECT_TRUE(loading.FrameVisible());
    EXPECT_EQ(loading.FrameSides(), TSides(TSide::sdTop));
    // The count is taken just before Loaded, so the test demands exactly one update from ending
    // the load, whatever was sent earlier.
    const int before = control.FNotifications;
    loading.Loaded();
    EXPECT_FALSE(loading.IsLoading());
    EXPECT_EQ(control.FNotifications, before + 1);
}

TEST(PbFrameControllerSetters, AssignCopiesAllSixteenAndUpdatesOnce) {
    TPbFrameController source;
    source.SetColor(clRed);
    source.SetFocusColor(clBlue);
    source.SetDisabledColor(clGray);
    source.SetReadOnlyColor(clCream);
    source.SetReadOnlyColorOnFocus(true);
    // Has to follow SetColor, which turns ParentColor off.
    source.SetParentColor(true);
    source.SetFlatButtonColor(clSilver);
    source.SetFlatButtons(false);
    source.SetFrameColor(clNavy);
    source.SetFrameHotColor(clTeal);
    // Has to come before FrameSides and FrameVisible, because turning it on shows the frame and
    // selects all sides.
    source.SetFrameHotTrack(true);
    source.SetFrameHotStyle(TFrameStyle::fsPopup);
    source.SetFrameSides(TSides(TSide::sdBottom));
    source.SetFrameStyle(TFrameStyle::fsStatus);
    source.SetFrameVisible(false);
    source.SetFramingPreference(TFramingPreference::fpCustomFraming);

    TPbFrameController target;
    TNotifiedControl control(target);
    target.AddControl(&control);
    target.Assign(source);
    // One notification from registering and one for the whole Assign, not one for each copied
    // property.
    EXPECT_EQ(control.FNotifications, 2);
    for (const char* name : {"Color", "FocusColor", "DisabledColor", "ReadOnlyColor", "ReadOnlyColorOnFocus",
                             "ParentColor", "FlatButtonColor", "FlatButtons", "FrameColor", "FrameHotColor",
                             "FrameHotTrack", "FrameHotStyle", "FrameSides", "FrameStyle", "FrameVisible",
                             "FramingPreference"})
        EXPECT_EQ(target.property(name), source.property(name)) << name;
}

TEST(PbFrameControllerSetters, ObsoleteStoredPropertiesAreTranslated) {
    TPbFrameController controller;
    // One old flag turns into three settings: hot tracking on, fsStatus as the normal style and
    // fsLowered as the hot style.
    EXPECT_TRUE(controller.ReadObsoleteProperty("FrameFlat", true));
    EXPECT_TRUE(controller.FrameHotTrack());
    EXPECT_EQ(controller.FrameStyle(), TFrameStyle::fsStatus);
    EXPECT_EQ(controller.FrameHotStyle(), TFrameStyle::fsLowered);

    EXPECT_TRUE(controller.ReadObsoleteProperty("FrameFocusStyle", QStringLiteral("fsRaised")));
    EXPECT_EQ(controller.FrameHotStyle(), TFrameStyle::fsRaised);
    // The result says whether the name is known, not whether the value was used. Here the name is
    // accepted but the value is refused, so fsRaised stays.
    EXPECT_TRUE(controller.ReadObsoleteProperty("FrameFocusStyle", QStringLiteral("fsFlatRounded")));
    EXPECT_EQ(controller.FrameHotStyle(), TFrameStyle::fsRaised);  // not a frame style of the controller

    EXPECT_TRUE(controller.ReadObsoleteProperty("FrameFlatStyle", QStringLiteral("fsGroove")));  // discarded
    EXPECT_FALSE(controller.ReadObsoleteProperty("FrameWhatever", 1));
}

TEST(PbFrameControllerSetters, TheStorageReferenceClearsWhenTheStorageIsFreed) {
    TPbFrameController controller;
    auto storage = std::make_unique<TPbRegIniFile>();
    controller.SetRegIniFile(storage.get());
    EXPECT_EQ(controller.RegIniFile(), storage.get());
    // The test owns the storage and the controller only refers to it, so the reference has to
    // become null when the storage dies.
    storage.reset();
    EXPECT_EQ(controller.RegIniFile(), nullptr);
}

}  // namespace
}  // namespace qv8

#include "PbFrameControllerTest.moc"
