/*
 * Checks how a set of sides travels through QVariant, and that set and alignment properties report
 * their declared defaults correctly. SidesOf wraps the conversion, so a refused value can be told
 * from an empty set, and the first tests feed it numbers and text in both directions. The
 * parameterized suite then takes rows of control, property, default and other value, creates a
 * fresh control for each and watches the default and write queries change their answer after one
 * write.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/PbFrameController.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbLabel.h"
#include "qv8/widgets/panels/PbPanel.h"

namespace qv8 {
namespace {

// ---- A set of sides through QVariant ----

std::optional<TSides> SidesOf(QVariant value) {
    // convert() is asked first because value<TSides>() returns a default-constructed set on
    // failure, which would look the same as a valid 0. It changes the variant in place, hence the
    // parameter by value.
    if (!value.convert(QMetaType::fromType<TSides>())) return std::nullopt;
    return value.value<TSides>();
}

// The bits are sdLeft 1, sdTop 2, sdRight 4 and sdBottom 8: 5 is left and right, 0x0C is right and
// bottom, 15 is all four. Text may hold a number or names joined by a bar, with blanks around
// them.
TEST(PbSidesProperty, ConvertsFromItsByteAndFromSideNames) {
    EXPECT_EQ(SidesOf(QVariant(15)), TSides::All());
    EXPECT_EQ(SidesOf(QVariant(qlonglong{5})), TSide::sdLeft | TSide::sdRight);
    EXPECT_EQ(SidesOf(QVariant(0)), TSides());
    EXPECT_EQ(SidesOf(QStringLiteral("sdTop|sdBottom")), TSide::sdTop | TSide::sdBottom);
    EXPECT_EQ(SidesOf(QStringLiteral(" sdLeft | sdTop ")), TSide::sdLeft | TSide::sdTop);
    EXPECT_EQ(SidesOf(QStringLiteral("0x0C")), TSide::sdRight | TSide::sdBottom);
    EXPECT_EQ(SidesOf(QString()), TSides());
}

// One bad part refuses the whole value: sdLeft is not kept when sdMiddle is unknown, and -1 is not
// masked down to 15.
TEST(PbSidesProperty, RefusesValuesThatAreNoSetOfSides) {
    EXPECT_EQ(SidesOf(QVariant(16)), std::nullopt);  // not cut down to the empty set
    EXPECT_EQ(SidesOf(QVariant(-1)), std::nullopt);
    EXPECT_EQ(SidesOf(QStringLiteral("sdLeft|sdMiddle")), std::nullopt);
    EXPECT_EQ(SidesOf(QStringLiteral("left")), std::nullopt);
}

TEST(PbSidesProperty, ConvertsBackToItsByteAndItsText) {
    const QVariant sides = QVariant::fromValue(TSide::sdLeft | TSide::sdBottom);
    // sdLeft 1 plus sdBottom 8.
    EXPECT_EQ(sides.toInt(), 9);
    EXPECT_EQ(sides.toString(), QStringLiteral("sdLeft|sdBottom"));
    EXPECT_EQ(SidesOf(QVariant::fromValue(TSides::All()).toString()), TSides::All());
}

TEST(PbSidesProperty, SetAndAlignmentPropertiesAreWritableByName) {
    TPbPanel panel;
    ASSERT_TRUE(panel.setProperty("BorderSides", QStringLiteral("sdTop|sdRight")));
    EXPECT_EQ(panel.BorderSides(), TSide::sdTop | TSide::sdRight);
    // A failed conversion must leave the property as it was, so the sides written before are still
    // there.
    EXPECT_FALSE(panel.setProperty("BorderSides", QStringLiteral("sdAround")));
    EXPECT_EQ(panel.BorderSides(), TSide::sdTop | TSide::sdRight);
    ASSERT_TRUE(panel.setProperty("Alignment", QStringLiteral("taRightJustify")));
    EXPECT_EQ(panel.Alignment(), TAlignment::taRightJustify);
}

// ---- Declared defaults of set and alignment properties ----

struct TDefaultCase {
    // Control and Property together make up the test's name, so the pair has to be unique in the
    // table.
    const char* Control;
    std::function<std::unique_ptr<QObject>()> Create;
    const char* Property;
    QVariant Default;  // what a fresh control holds
    QVariant Other;    // any other value
};

// GoogleTest finds this overload by the argument's type and uses it to name the row in messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const TDefaultCase& c, std::ostream* out) { *out << c.Control << "::" << c.Property; }

// The unique_ptr to the control converts to one of QObject, whose virtual destructor lets the
// caller delete any control through it.
template <typename Control>
std::function<std::unique_ptr<QObject>()> Make() {
    return [] { return std::make_unique<Control>(); };
}

const QVariant kAllSides = QVariant::fromValue(TSides::All());
// Wrapped in TSides so that the variant holds a set; a bare sdTop would make it hold the single
// enumerator.
const QVariant kTopSide = QVariant::fromValue(TSides(TSide::sdTop));
const QVariant kCenter = QVariant::fromValue(TAlignment::taCenter);
const QVariant kLeftJustify = QVariant::fromValue(TAlignment::taLeftJustify);
const QVariant kRightJustify = QVariant::fromValue(TAlignment::taRightJustify);

class PbPropertyDefaults : public testing::TestWithParam<TDefaultCase> {};

// A fresh control must read back the default and not ask to be written. After Other is set both
// answers have to flip, so Other must differ from Default in every row.
TEST_P(PbPropertyDefaults, ReadBackAndTellAChangedValueApart) {
    const TDefaultCase& c = GetParam();
    const std::unique_ptr<QObject> control = c.Create();
    ASSERT_TRUE(DeclaredDefault(*control, c.Property).has_value());
    EXPECT_EQ(control->property(c.Property), c.Default);
    EXPECT_TRUE(IsDefaultPropValue(*control, c.Property));
    EXPECT_FALSE(ShouldWriteProp(*control, c.Property));

    ASSERT_TRUE(control->setProperty(c.Property, c.Other));
    EXPECT_FALSE(IsDefaultPropValue(*control, c.Property));
    EXPECT_TRUE(ShouldWriteProp(*control, c.Property));
}

INSTANTIATE_TEST_SUITE_P(
    SetsAndAlignments, PbPropertyDefaults,
    testing::Values(TDefaultCase{"TPbFrameController", Make<TPbFrameController>(), "FrameSides", kAllSides, kTopSide},
                    TDefaultCase{"TPbPanel", Make<TPbPanel>(), "BorderSides", kAllSides, kTopSide},
                    TDefaultCase{"TPbGroupBox", Make<TPbGroupBox>(), "BorderSides", kAllSides, kTopSide},
                    TDefaultCase{"TPbLabel", Make<TPbLabel>(), "BorderSides", kAllSides, kTopSide},
                    TDefaultCase{"TPbComboBox", Make<TPbComboBox>(), "FrameSides", kAllSides, kTopSide},
                    TDefaultCase{"TPbPanel", Make<TPbPanel>(), "Alignment", kCenter, kRightJustify},
                    TDefaultCase{"TPbGroupBox", Make<TPbGroupBox>(), "Alignment", kLeftJustify, kCenter},
                    TDefaultCase{"TPbLabel", Make<TPbLabel>(), "Alignment", kLeftJustify, kCenter},
                    TDefaultCase{"TPbButton", Make<TPbButton>(), "Alignment", kCenter, kLeftJustify}),
    [](const testing::TestParamInfo<TDefaultCase>& param) {
        // A control such as TPbPanel has several rows, so its name alone would give duplicate test
        // names.
        return std::string(param.param.Control) + "_" + param.param.Property;
    });

}  // namespace
}  // namespace qv8
