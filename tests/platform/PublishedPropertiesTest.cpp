/*
 * Checks the rules that decide whether a property is written out: its declared default, its stored
 * rule and its current value. The rules are text in Q_CLASSINFO entries named "default" or
 * "stored" plus the property's name, looked up through the meta-object and turned into the
 * property's type. ShouldWriteProp joins them: a property goes out if it is stored and its value
 * is off the default. The derived classes override single entries to show that each class is
 * judged by its own rules.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "qv8/platform/Color.h"
#include "qv8/platform/PublishedProperties.h"

namespace qv8 {
namespace {

// The members start at the values that the class infos declare as defaults. The test of a fresh
// panel rests on that, so change a default and its initial value together. Caption has no default
// on purpose, and About is kept out by STORED false.
class TSamplePanel : public QObject {
    Q_OBJECT
public:
    enum TStyle { stRaised, stFlat, stLowered };
    // Without this registration the text "stFlat" could not be turned into a value through the
    // meta-object.
    Q_ENUM(TStyle)
    enum TSide { sdLeft = 1, sdTop = 2, sdRight = 4 };
    Q_DECLARE_FLAGS(TSides, TSide)
    Q_FLAG(TSides)

private:
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_PROPERTY(bool ParentColor MEMBER FParentColor)
    Q_PROPERTY(int BevelWidth MEMBER FBevelWidth)
    Q_PROPERTY(TStyle Style MEMBER FStyle)
    Q_PROPERTY(TSides Sides READ Sides WRITE SetSides)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int About MEMBER FAbout STORED false)
    Q_CLASSINFO("default Color", "0xFF000005")
    Q_CLASSINFO("stored Color", "IsColorStored")
    Q_CLASSINFO("default ParentColor", "False")
    Q_CLASSINFO("default BevelWidth", "-1")
    Q_CLASSINFO("default Style", "stFlat")
    Q_CLASSINFO("default Sides", "sdLeft|sdTop")
    Q_CLASSINFO("default Ratio", "0.5")
public:
    // The class info "stored Color" names this method as text, and Q_INVOKABLE makes it callable
    // by that name. A panel that follows its parent's colour does not store its own.
    Q_INVOKABLE bool IsColorStored() const { return !FParentColor; }
    TSides Sides() const { return FSides; }
    void SetSides(TSides value) { FSides = value; }

    TColor FColor = clWindow;
    bool FParentColor = false;
    int FBevelWidth = -1;
    TStyle FStyle = stFlat;
    TSides FSides = TSides(sdLeft) | sdTop;
    double FRatio = 0.5;
    QString FCaption;
    int FAbout = 0;
};

// A derived class that republishes Color with another default.
class TSampleButton : public TSamplePanel {
    Q_OBJECT
    Q_CLASSINFO("default Color", "0xFF00000F")
};

TEST(PublishedProperties, DeclaredDefaultsComeInThePropertysType) {
    const TSamplePanel panel;
    // The text "0xFF000005" has to arrive as a TColor, not as a string or another number type.
    EXPECT_EQ(DeclaredDefault(panel, "Color"), QVariant::fromValue<TColor>(clWindow));
    EXPECT_EQ(DeclaredDefault(panel, "ParentColor"), QVariant(false));
    EXPECT_EQ(DeclaredDefault(panel, "BevelWidth"), QVariant(-1));
    // The key name "stFlat" becomes 1. In the next line "sdLeft|sdTop" becomes 1 | 2 = 3.
    EXPECT_EQ(DeclaredDefault(panel, "Style")->toInt(), TSamplePanel::stFlat);
    EXPECT_EQ(DeclaredDefault(panel, "Sides")->toInt(), TSamplePanel::sdLeft | TSamplePanel::sdTop);
    EXPECT_EQ(DeclaredDefault(panel, "Ratio"), QVariant(0.5));
    EXPECT_FALSE(DeclaredDefault(panel, "Caption").has_value());  // none declared
    EXPECT_FALSE(DeclaredDefault(panel, "Missing").has_value());
    // The entry of the derived class wins over the one it inherits for the same name.
    EXPECT_EQ(DeclaredDefault(TSampleButton(), "Color"), QVariant::fromValue<TColor>(clBtnFace));
}

TEST(PublishedProperties, OnlyValuesOffTheirDefaultAreWritten) {
    TSamplePanel panel;
    // These six have a default and a fresh panel sits on it, so none is to be written.
    for (const char* name : {"Color", "ParentColor", "BevelWidth", "Style", "Sides", "Ratio"}) {
        EXPECT_TRUE(IsDefaultPropValue(panel, name)) << name;
        EXPECT_FALSE(ShouldWriteProp(panel, name)) << name;
    }
    EXPECT_TRUE(ShouldWriteProp(panel, "Caption"));  // no default: always written
    // Moves four values off their defaults: -1 to 2, stFlat to stLowered, 1 | 2 = 3 to 7, and 0.5
    // to 0.25.
    panel.FBevelWidth = 2;
    panel.FStyle = TSamplePanel::stLowered;
    panel.FSides |= TSamplePanel::sdRight;
    panel.FRatio = 0.25;
    for (const char* name : {"BevelWidth", "Style", "Sides", "Ratio"}) EXPECT_TRUE(ShouldWriteProp(panel, name)) << name;

    TSampleButton button;  // the panel's default is off the button's own
    EXPECT_TRUE(ShouldWriteProp(button, "Color"));
    // Now the colour equals the button's default and is no longer written, although it is off the
    // panel's.
    button.FColor = clBtnFace;
    EXPECT_FALSE(ShouldWriteProp(button, "Color"));
}

TEST(PublishedProperties, StoredRulesAndStoredFalseKeepPropertiesOut) {
    TSamplePanel panel;
    // Red is off the default, so from here on the stored rule alone decides whether the colour is
    // written.
    panel.FColor = clRed;
    EXPECT_TRUE(IsStoredProp(panel, "Color"));
    EXPECT_TRUE(ShouldWriteProp(panel, "Color"));
    panel.FParentColor = true;
    EXPECT_FALSE(IsStoredProp(panel, "Color"));
    EXPECT_FALSE(ShouldWriteProp(panel, "Color"));
    EXPECT_FALSE(IsStoredProp(panel, "About"));
    // An unknown name counts as not stored; it is no error.
    EXPECT_FALSE(IsStoredProp(panel, "Missing"));
}

// A second derived class, asked before its base is.
class TSampleSwitch : public TSamplePanel {
    Q_OBJECT
    Q_CLASSINFO("default Ratio", "2")
};

TEST(PublishedProperties, EachClassKeepsItsOwnRules) {
    const TSampleSwitch sampleSwitch;
    const TSamplePanel panel;
    // The derived class is asked first, so rules remembered under the wrong class would show up in
    // the panel's answer.
    const TPropertyRules* switchRatio = PropertyRulesOf(*sampleSwitch.metaObject(), "Ratio");
    const TPropertyRules* panelRatio = PropertyRulesOf(*panel.metaObject(), "Ratio");
    ASSERT_TRUE(switchRatio && panelRatio);
    // The text "2" becomes the double 2.0, because Ratio is a double.
    EXPECT_EQ(switchRatio->Default, QVariant(2.0));
    EXPECT_EQ(panelRatio->Default, QVariant(0.5));
    // Asking again gives the same address, so the rules of a class are kept and not built anew for
    // each call.
    EXPECT_EQ(PropertyRulesOf(*panel.metaObject(), "Ratio"), panelRatio);
    EXPECT_EQ(PropertyRulesOf(*panel.metaObject(), "ratio"), nullptr);  // names are exact
    EXPECT_TRUE(IsStoredProp(sampleSwitch, "Ratio"));
    // The switch still starts with the inherited value 0.5, which is off its own default of 2.
    EXPECT_FALSE(IsDefaultPropValue(sampleSwitch, "Ratio"));
    EXPECT_TRUE(IsDefaultPropValue(panel, "Ratio"));
}

}  // namespace
}  // namespace qv8

#include "PublishedPropertiesTest.moc"
