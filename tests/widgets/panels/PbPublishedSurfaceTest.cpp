/*
 * Walks the library's classes through Qt's property system and checks what they publish by name.
 * One group of tests discovers the properties from the meta object and applies the same rules to
 * all of them, while the other compares named properties and events with tables kept here. Both
 * create objects through factories stored in the test parameters, so no test inherits state from
 * another. For events, CountingHandler builds a handler of the property's exact type and
 * IsAssigned tells whether one is set. The drag and dock tables at the end run through the same
 * named tests as the general ones.
 */
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QObject>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PbTestSupport.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/DragDock.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbDockManager.h"
#include "qv8/widgets/panels/PbFrameController.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbLabel.h"
#include "qv8/widgets/panels/PbPanel.h"
#include "qv8/widgets/panels/PbRegIniFile.h"
#include "qv8/widgets/panels/PbShapeButton.h"
#include "qv8/widgets/panels/Px3DText.h"
#include "qv8/widgets/panels/PxButtons.h"
#include "qv8/widgets/panels/PxClasses.h"

namespace qv8 {
namespace {

// ---- Every class of the library, through the property system ----

struct TLibraryClass {
    // Used as the test name's suffix, so it has to be unique within the list and made of
    // characters that GoogleTest accepts in names.
    std::string Name;
    std::function<std::unique_ptr<QObject>()> Create;
    // Decides whether the class also takes part in the Tag tests, through LibraryControls.
    bool IsControl;
};

void PrintTo(const TLibraryClass& c, std::ostream* out) { *out << c.Name; }

// Pairs a class with a factory; the captureless lambda creates a new object on each call, so the
// row itself holds no object.
template <typename T>
TLibraryClass Control(const char* name) {
    return {name, [] { return std::make_unique<T>(); }, true};
}
// Same as Control but with the flag off, which keeps the class out of the Tag tests.
template <typename T>
TLibraryClass Component(const char* name) {
    return {name, [] { return std::make_unique<T>(); }, false};
}

// A class added here is picked up by the EveryClass tests, and by the EveryControl tests too if it
// is entered with Control.
std::vector<TLibraryClass> LibraryClasses() {
    return {Control<TPbPanel>("TPbPanel"),
            Control<TPbGroupBox>("TPbGroupBox"),
            Control<TPbLabel>("TPbLabel"),
            Control<TPbBmpButton>("TPbBmpButton"),
            Control<TPbButton>("TPbButton"),
            Control<TPbComboBox>("TPbComboBox"),
            Control<TPbShapeButton>("TPbShapeButton"),
            Control<TPxDemoButton>("TPxDemoButton"),
            Control<TPxPowerButton>("TPxPowerButton"),
            Component<TPbFrameController>("TPbFrameController"),
            Component<TPbRegIniFile>("TPbRegIniFile"),
            Component<TPbButtonBitmaps>("TPbButtonBitmaps"),
            Component<TPxPalette>("TPxPalette"),
            Component<TPxFont3D>("TPxFont3D")};
}

// The properties the class adds above Qt's own base class.
std::vector<QMetaProperty> PublishedProperties(const QObject& object) {
    const QMetaObject* meta = object.metaObject();
    const QMetaObject* qtBase = meta;
    // Climbs past all classes of this namespace, which meta objects name with their qv8:: prefix,
    // and stops at the first foreign one. Properties of intermediate library classes are thereby
    // included, not just those of the most derived class.
    while (qtBase != nullptr && QString::fromLatin1(qtBase->className()).startsWith(QStringLiteral("qv8::")))
        qtBase = qtBase->superClass();
    // Property indexes run from the root class down, so the Qt base's count is the index of the
    // first property added above it: if the base had 60, the list would begin at index 60. Without
    // a foreign base it begins at 0.
    const int first = qtBase != nullptr ? qtBase->propertyCount() : 0;
    std::vector<QMetaProperty> properties;
    for (int i = first; i < meta->propertyCount(); ++i) properties.push_back(meta->property(i));
    return properties;
}

class PbPublishedSurface : public testing::TestWithParam<TLibraryClass> {};

// The fresh object is only read, so its defaults stay valid for the whole loop. Writing happens on
// a second object, where a property receives the value it already has and must still count as
// default afterwards.
TEST_P(PbPublishedSurface, EveryPropertyHoldsItsDeclaredDefaultAndTakesItsValueBackByName) {
    const std::unique_ptr<QObject> fresh = GetParam().Create();
    const std::vector<QMetaProperty> properties = PublishedProperties(*fresh);
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(properties.empty());
    for (const QMetaProperty& property : properties) {
        // Adds the property's name to failures inside the loop, which would otherwise not tell
        // which property was meant.
        SCOPED_TRACE(property.name());
        ASSERT_TRUE(property.isReadable());
        // Remembered for the check after the write. A property without a declared default still
        // has to be readable, and has to accept its own value if it is writable.
        const bool declared = DeclaredDefault(*fresh, property.name()).has_value();
        if (declared) {
            EXPECT_TRUE(IsDefaultPropValue(*fresh, property.name()));
        }
        // Read-only properties have been checked as far as they can be.
        if (!property.isWritable()) continue;
        // Each on a control of its own: setting Font, say, clears ParentFont.
        const std::unique_ptr<QObject> object = GetParam().Create();
        // Fails if the property's type cannot go through a QVariant and back, even though the
        // value itself does not change.
        EXPECT_TRUE(object->setProperty(property.name(), object->property(property.name())));
        if (declared) {
            EXPECT_TRUE(IsDefaultPropValue(*object, property.name()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, PbPublishedSurface, testing::ValuesIn(LibraryClasses()),
                         [](const testing::TestParamInfo<TLibraryClass>& param) { return param.param.Name; });

// Built by filtering the full list, so the two cannot drift apart.
std::vector<TLibraryClass> LibraryControls() {
    std::vector<TLibraryClass> controls = LibraryClasses();
    std::erase_if(controls, [](const TLibraryClass& c) { return !c.IsControl; });
    return controls;
}

class PbControlTag : public testing::TestWithParam<TLibraryClass> {};

// A Tag of 0 is the declared default; 3 differs from it, so the property must then ask to be
// written.
TEST_P(PbControlTag, RoundTripsByNameFromItsDefaultZero) {
    const std::unique_ptr<QObject> control = GetParam().Create();
    ASSERT_TRUE(DeclaredDefault(*control, "Tag").has_value());
    EXPECT_EQ(control->property("Tag"), QVariant(0));
    ASSERT_TRUE(control->setProperty("Tag", 3));
    EXPECT_EQ(control->property("Tag").toInt(), 3);
    EXPECT_TRUE(ShouldWriteProp(*control, "Tag"));
}

INSTANTIATE_TEST_SUITE_P(EveryControl, PbControlTag, testing::ValuesIn(LibraryControls()),
                         [](const testing::TestParamInfo<TLibraryClass>& param) { return param.param.Name; });

// ---- The properties and events each class publishes ----

struct TNamedProperty {
    // Looked up in the meta object first, so a misspelled name fails at once instead of turning
    // into a dynamic property.
    const char* Name;
    QVariant Default;  // invalid: no declared default
    // Written after the default has been checked, then read back and compared through SameValue.
    QVariant Other;
};

// One class with the properties and events it is expected to have by name. The two lists are
// checked by separate tests, each on an object of its own.
struct TSurfaceCase {
    std::string Name;
    std::function<std::unique_ptr<QObject>()> Create;
    std::vector<TNamedProperty> Properties;
    std::vector<const char*> Events;
};

void PrintTo(const TSurfaceCase& c, std::ostream* out) { *out << c.Name; }

// A handler of the event property's type that counts its calls; invalid for
// a type the table does not know.
QVariant CountingHandler(QMetaType type, int& calls) {
    // The variant has to hold exactly the property's type, since one callable type does not
    // convert to another, so each signature needs its own branch. The counter is captured by
    // reference and must be alive whenever the handler is called.
    if (type == QMetaType::fromType<TNotifyEvent>()) return QVariant::fromValue(TNotifyEvent([&calls](QObject*) { ++calls; }));
    if (type == QMetaType::fromType<TMouseEvent>())
        return QVariant::fromValue(TMouseEvent([&calls](QObject*, TMouseButton, TShiftState, int, int) { ++calls; }));
    if (type == QMetaType::fromType<TMouseMoveEvent>())
        return QVariant::fromValue(TMouseMoveEvent([&calls](QObject*, TShiftState, int, int) { ++calls; }));
    // A type apart from TMouseEvent: its button is Qt::MouseButton and not TMouseButton.
    if (type == QMetaType::fromType<TPxMouseEvent>())
        return QVariant::fromValue(TPxMouseEvent([&calls](QObject*, Qt::MouseButton, TShiftState, int, int) { ++calls; }));
    if (type == QMetaType::fromType<TKeyEvent>())
        return QVariant::fromValue(TKeyEvent([&calls](QObject*, int&, TShiftState) { ++calls; }));
    if (type == QMetaType::fromType<TKeyPressEvent>())
        return QVariant::fromValue(TKeyPressEvent([&calls](QObject*, QChar&) { ++calls; }));
    if (type == QMetaType::fromType<TDragOverEvent>())
        return QVariant::fromValue(TDragOverEvent([&calls](QObject*, QObject*, int, int, TDragState, bool&) { ++calls; }));
    if (type == QMetaType::fromType<TDragDropEvent>())
        return QVariant::fromValue(TDragDropEvent([&calls](QObject*, QObject*, int, int) { ++calls; }));
    if (type == QMetaType::fromType<TEndDragEvent>())
        return QVariant::fromValue(TEndDragEvent([&calls](QObject*, QObject*, int, int) { ++calls; }));
    if (type == QMetaType::fromType<TDockOverEvent>())
        return QVariant::fromValue(
            TDockOverEvent([&calls](QObject*, const TDragDockObject&, int, int, TDragState, bool&) { ++calls; }));
    if (type == QMetaType::fromType<TDockDropEvent>())
        return QVariant::fromValue(TDockDropEvent([&calls](QObject*, const TDragDockObject&, int, int) { ++calls; }));
    if (type == QMetaType::fromType<TUnDockEvent>())
        return QVariant::fromValue(TUnDockEvent([&calls](QObject*, QWidget*, QWidget*, bool&) { ++calls; }));
    if (type == QMetaType::fromType<TGetSiteInfoEvent>())
        return QVariant::fromValue(TGetSiteInfoEvent([&calls](QObject*, QWidget*, QRect&, QPoint, bool&) { ++calls; }));
    // An invalid variant stops the event test with the type's name in the message. A new event
    // type therefore needs a branch here and one in IsAssigned.
    return {};
}

// Whether the variant holds a handler that is set.
bool IsAssigned(const QVariant& value) {
    // The type is compared before the value is taken out, because value<T>() on another type would
    // give an empty handler and look like an unassigned event.
    if (value.metaType() == QMetaType::fromType<TNotifyEvent>())
        return static_cast<bool>(value.value<TNotifyEvent>());
    if (value.metaType() == QMetaType::fromType<TMouseEvent>()) return static_cast<bool>(value.value<TMouseEvent>());
    if (value.metaType() == QMetaType::fromType<TMouseMoveEvent>())
        return static_cast<bool>(value.value<TMouseMoveEvent>());
    if (value.metaType() == QMetaType::fromType<TPxMouseEvent>())
        return static_cast<bool>(value.value<TPxMouseEvent>());
    if (value.metaType() == QMetaType::fromType<TKeyEvent>()) return static_cast<bool>(value.value<TKeyEvent>());
    if (value.metaType() == QMetaType::fromType<TKeyPressEvent>())
        return static_cast<bool>(value.value<TKeyPressEvent>());
    if (value.metaType() == QMetaType::fromType<TDragOverEvent>()) return static_cast<bool>(value.value<TDragOverEvent>());
    if (value.metaType() == QMetaType::fromType<TDragDropEvent>()) return static_cast<bool>(value.value<TDragDropEvent>());
    if (value.metaType() == QMetaType::fromType<TEndDragEvent>()) return static_cast<bool>(value.value<TEndDragEvent>());
    if (value.metaType() == QMetaType::fromType<TDockOverEvent>()) return static_cast<bool>(value.value<TDockOverEvent>());
    if (value.metaType() == QMetaType::fromType<TDockDropEvent>()) return static_cast<bool>(value.value<TDockDropEvent>());
    if (value.metaType() == QMetaType::fromType<TUnDockEvent>()) return static_cast<bool>(value.value<TUnDockEvent>());
    if (value.metaType() == QMetaType::fromType<TGetSiteInfoEvent>())
        return static_cast<bool>(value.value<TGetSiteInfoEvent>());
    // A type without a branch counts as unassigned, so it would pass the check before the write
    // and fail the one after it.
    return false;
}

// Fonts compare by what they draw with.
bool SameValue(const QVariant& a, const QVariant& b) {
    // Name and size decide for two fonts. If just one side is a font, the comparison falls through
    // to the variants' own equality.
    if (a.metaType() == QMetaType::fromType<TFont>() && b.metaType() == QMetaType::fromType<TFont>()) {
        const TFont x = a.value<TFont>();
        const TFont y = b.value<TFont>();
        return x.Name() == y.Name() && x.Size() == y.Size();
    }
    return a == b;
}

class PbNamedSurface : public testing::TestWithParam<TSurfaceCase> {};

// All rows of a class are written to one object in table order, so an earlier write can influence
// a later row. A row whose default is checked has to come before any row that would change it.
TEST_P(PbNamedSurface, PropertiesHaveTheirDefaultsAndTakeOtherValues) {
    const std::unique_ptr<QObject> object = GetParam().Create();
    for (const TNamedProperty& property : GetParam().Properties) {
        SCOPED_TRACE(property.Name);
        // setProperty() on an undeclared name would add a dynamic property, so the name is
        // confirmed to be declared before anything is written.
        ASSERT_GE(object->metaObject()->indexOfProperty(property.Name), 0);
        // Rows with an invalid Default skip this part and are only tested for taking the other
        // value.
        if (property.Default.isValid()) {
            ASSERT_TRUE(DeclaredDefault(*object, property.Name).has_value());
            EXPECT_EQ(object->property(property.Name), property.Default);
            // Asked before the write below, while the property still holds its default.
            EXPECT_FALSE(ShouldWriteProp(*object, property.Name));
        }
        ASSERT_TRUE(object->setProperty(property.Name, property.Other));
        EXPECT_TRUE(SameValue(object->property(property.Name), property.Other));
    }
}

// Checks the life of an event property: unassigned and not stored at first, then assigned once a
// handler of its type is written by name. The handlers are set and not called.
TEST_P(PbNamedSurface, EventsAreHandlersAssignableByName) {
    const std::unique_ptr<QObject> object = GetParam().Create();
    for (const char* name : GetParam().Events) {
        SCOPED_TRACE(name);
        const int index = object->metaObject()->indexOfProperty(name);
        ASSERT_GE(index, 0);
        const QMetaProperty property = object->metaObject()->property(index);
        EXPECT_FALSE(IsAssigned(object->property(name))) << "unassigned at first";
        EXPECT_FALSE(IsStoredProp(*object, name));
        int calls = 0;
        // The type comes from the meta object and not from the table, so the tables need to list
        // names alone.
        const QVariant handler = CountingHandler(property.metaType(), calls);
        ASSERT_TRUE(handler.isValid()) << property.typeName();
        ASSERT_TRUE(object->setProperty(name, handler));
        EXPECT_TRUE(IsAssigned(object->property(name)));
    }
}

// Shared by the panel and the group box, whose rows in SurfaceCases copy it into vectors.
const char* const kPanelEvents[] = {"OnClick",     "OnDblClick",   "OnEnter",      "OnExit",
                                    "OnMouseDown", "OnMouseUp",    "OnMouseMove",  "OnMouseEnter",
                                    "OnMouseLeave", "OnResize",    "OnPaint"};

// In the order a loader sets them: ShowHint clears ParentShowHint.
std::vector<TNamedProperty> PanelProperties() {
    // An empty pair of braces gives an invalid variant, so ShowHint is tested without a declared
    // default. ParentShowHint stands before it because its default of true could no longer be read
    // after ShowHint was set.
    return {{"ParentFont", true, false}, {"ParentShowHint", true, false}, {"ShowHint", {}, true},
            {"TabStop", false, true},    {"Tag", 0, 12}};
}

// Sets the name and the size, the two values SameValue compares, so a font that was ignored or
// only partly taken over is noticed.
TFont Courier(int size) {
    TFont font;
    font.SetName(QStringLiteral("Courier New"));
    font.SetSize(size);
    return font;
}

std::vector<TSurfaceCase> SurfaceCases() {
    std::vector<TNamedProperty> panel = PanelProperties();
    // Added to the panel's copy alone; the group box uses PanelProperties() as it is.
    panel.push_back({"AutoSize", false, true});
    const QVariant font = QVariant::fromValue(Courier(11));
    // A row gives the test name, the factory, the properties in writing order and the events.
    // Fonts have no default entered, so they are checked just for taking the Courier value.
    return {
        {"TPbPanel", [] { return std::make_unique<TPbPanel>(); }, panel,
         std::vector<const char*>(std::begin(kPanelEvents), std::end(kPanelEvents))},
        {"TPbGroupBox", [] { return std::make_unique<TPbGroupBox>(); }, PanelProperties(),
         std::vector<const char*>(std::begin(kPanelEvents), std::end(kPanelEvents))},
        {"TPxDemoButton", [] { return std::make_unique<TPxDemoButton>(); },
         {{"Tag", 0, 4}, {"FontEnter", {}, font}, {"FontLeave", {}, font}},
         {"OnClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
          "OnMouseUp"}},
        {"TPxPowerButton", [] { return std::make_unique<TPxPowerButton>(); }, {{"Tag", 0, 5}, {"Font", {}, font}},
         {"OnClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
          "OnMouseUp"}},
        {"TPbBmpButton", [] { return std::make_unique<TPbBmpButton>(); },
         {{"Font", {}, font},
          {"Align", QVariant::fromValue(TAlign::alNone), QVariant::fromValue(TAlign::alTop)},
          {"Tag", 0, 6}},
         {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyUp", "OnMouseDown", "OnMouseEnter",
          "OnMouseLeave", "OnMouseMove", "OnMouseUp"}},
        {"TPbComboBox", [] { return std::make_unique<TPbComboBox>(); },
         {{"Sorted", false, true},
          {"CharCase", QVariant::fromValue(TPbCustomComboBox::TEditCharCase::ecNormal),
           QVariant::fromValue(TPbCustomComboBox::TEditCharCase::ecUpperCase)},
          {"TextHint", {}, QStringLiteral("Choose")},
          {"AutoCloseUp", false, true},
          {"Tag", 0, 7}},
         {"OnKeyDown", "OnKeyUp", "OnEnter", "OnExit", "OnDblClick", "OnKeyPress", "OnChange", "OnClick",
          "OnCloseUp", "OnDropDown", "OnSelect", "OnMouseEnter", "OnMouseLeave"}},
        {"TPbButton", [] { return std::make_unique<TPbButton>(); }, {{"Tag", 0, 8}},
         {"OnEnter", "OnExit", "OnKeyPress", "OnClick", "OnKeyDown", "OnKeyUp", "OnMouseDown", "OnMouseEnter",
          "OnMouseLeave", "OnMouseMove", "OnMouseUp"}},
    };
}

// PbNamedSurface is instantiated a second time below with many of the same class names; the
// different prefix keeps the full test names apart.
INSTANTIATE_TEST_SUITE_P(NamedByTheParts, PbNamedSurface, testing::ValuesIn(SurfaceCases()),
                         [](const testing::TestParamInfo<TSurfaceCase>& param) { return param.param.Name; });

// ---- The drag and dock properties and events ----

const std::vector<const char*> kDockSiteEvents{"OnDockDrop", "OnDockOver", "OnDragDrop",    "OnDragOver",
                                               "OnEndDock",  "OnEndDrag",  "OnGetSiteInfo", "OnStartDock",
                                               "OnStartDrag", "OnUnDock"};
// The dock site list without OnDockDrop, OnDockOver, OnGetSiteInfo and OnUnDock, for controls that
// can be dragged or docked but are not listed here as a place to dock in.
const std::vector<const char*> kDockableEvents{"OnDragDrop", "OnDragOver",  "OnEndDock",
                                               "OnEndDrag",  "OnStartDock", "OnStartDrag"};

// withKind adds DragKind, the choice between dragging and docking, and is false for a class that
// is expected to offer dragging alone.
std::vector<TNamedProperty> DragProperties(bool withKind) {
    std::vector<TNamedProperty> properties{
        {"DragCursor", -12, -21},
        {"DragMode", QVariant::fromValue(TDragMode::dmManual), QVariant::fromValue(TDragMode::dmAutomatic)}};
    if (withKind)
        properties.push_back(
            {"DragKind", QVariant::fromValue(TDragKind::dkDrag), QVariant::fromValue(TDragKind::dkDock)});
    return properties;
}

// Builds a row from the class, so its factory and the shared drag properties are not repeated in
// the table. The event list is taken by value and moved in, which leaves the shared constant lists
// untouched.
template <typename T>
TSurfaceCase DragSurface(const char* name, bool withKind, std::vector<const char*> events) {
    return {name, [] { return std::make_unique<T>(); }, DragProperties(withKind), std::move(events)};
}

// The panel and the group box take the full dock site list. TPbShapeButton has no DragKind row
// and, to match, neither OnStartDock nor OnEndDock among its events.
INSTANTIATE_TEST_SUITE_P(
    DragAndDock, PbNamedSurface,
    testing::Values(DragSurface<TPbPanel>("TPbPanel", true, kDockSiteEvents),
                    DragSurface<TPbGroupBox>("TPbGroupBox", true, kDockSiteEvents),
                    DragSurface<TPbBmpButton>("TPbBmpButton", true, kDockableEvents),
                    DragSurface<TPbButton>("TPbButton", true, kDockableEvents),
                    DragSurface<TPbComboBox>("TPbComboBox", true, kDockableEvents),
                    DragSurface<TPxDemoButton>("TPxDemoButton", true, kDockableEvents),
                    DragSurface<TPxPowerButton>("TPxPowerButton", true, kDockableEvents),
                    DragSurface<TPbShapeButton>("TPbShapeButton", false,
                                                {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"})),
    [](const testing::TestParamInfo<TSurfaceCase>& param) { return param.param.Name; });

}  // namespace
}  // namespace qv8
