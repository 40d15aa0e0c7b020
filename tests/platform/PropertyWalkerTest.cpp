/*
 * Checks TPublishedObject, which lists, reads and writes an object's properties by index. The
 * tests look up an index with IndexOf, which gives an empty optional for an unknown name, and then
 * pass it to Kind, Read, Write or Child. Writes are verified on the walked object itself, not
 * through the walker. TWalkedWidget offers a property for each kind under test, TWalkedPart is an
 * object held by pointer, and TFontHolder holds a font by value, where a child has to write back
 * through the holder.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/PropertyWalker.h"

namespace qv8 {
namespace {

// A child object with a single property of its own, which the walker is expected to list at index
// 0.
class TWalkedPart : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Size READ Size WRITE SetSize)
public:
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }

private:
    int FSize = 3;
};

// The order of the Q_PROPERTY lines matters: the first test compares the names in exactly this
// order. The private section does not hide them, since the meta-object records properties whatever
// their access. Part has no WRITE and is therefore read-only, and Hidden is marked as not stored.
class TWalkedWidget : public TPublishedWidget {
    Q_OBJECT
public:
    enum TShape { shSquare, shRound };
    // Registers the enumeration with the meta-object, so that a property of this type can be told
    // from a plain number.
    Q_ENUM(TShape)
    enum TSide { sdLeft = 1, sdTop = 2 };
    Q_DECLARE_FLAGS(TSides, TSide)
    Q_FLAG(TSides)

private:
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TShape Shape MEMBER FShape)
    Q_PROPERTY(TSides Sides READ Sides WRITE SetSides)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(bool Flag MEMBER FFlag)
    Q_PROPERTY(qint64 Big MEMBER FBig)
    Q_PROPERTY(TWalkedPart* Part READ Part)
    Q_PROPERTY(int Hidden MEMBER FHidden STORED false)

public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    // The part is a member of the widget and lives as long as it does; callers must not delete it.
    TWalkedPart* Part() { return &FPart; }
    TSides Sides() const { return FSides; }
    void SetSides(TSides value) { FSides = value; }

private:
    TColor FColor = clBtnFace;
    TShape FShape = shSquare;
    TSides FSides;
    double FRatio = 0;
    QString FCaption;
    bool FFlag = false;
    qint64 FBig = 0;
    TWalkedPart FPart;
    int FHidden = 0;
};

TEST(PropertyWalkerTest, WalksTheLibraryPropertiesOnlyWithTheClassicOnesFirst) {
    TWalkedWidget widget;
    const TPublishedObject walked(&widget);
    QStringList names;
    for (int i = 0; i < walked.Count(); ++i) names << walked.Name(i);
    // Nine inherited properties come first, then the widget's own in declared order. The
    // objectName that QObject adds is not among them.
    EXPECT_EQ(names, (QStringList{"Left", "Top", "Width", "Height", "Visible", "Enabled", "Tag", "Hint", "Cursor",
                                  "Color", "Shape", "Sides", "Ratio", "Caption", "Flag", "Big", "Part", "Hidden"}));
    // The class name is expected without its namespace.
    EXPECT_EQ(walked.ClassName(), "TWalkedWidget");
}

TEST(PropertyWalkerTest, MapsTypesOntoTheClassicKinds) {
    TWalkedWidget widget;
    const TPublishedObject walked(&widget);
    // Dereferences the optional unchecked, so the name must be one that the widget has.
    const auto kind = [&](const char* name) { return walked.Kind(*walked.IndexOf(name)); };
    // A colour counts as a plain integer, while a bool counts as an enumeration like Shape.
    EXPECT_EQ(kind("Color"), TTypeKind::tkInteger);
    EXPECT_EQ(kind("Shape"), TTypeKind::tkEnumeration);
    EXPECT_EQ(kind("Flag"), TTypeKind::tkEnumeration);
    EXPECT_EQ(kind("Sides"), TTypeKind::tkSet);
    EXPECT_EQ(kind("Ratio"), TTypeKind::tkFloat);
    EXPECT_EQ(kind("Caption"), TTypeKind::tkString);
    EXPECT_EQ(kind("Big"), TTypeKind::tkInt64);
    EXPECT_EQ(kind("Part"), TTypeKind::tkClass);
    // The mask joins all flags of the set: sdLeft | sdTop = 1 | 2 = 3.
    EXPECT_EQ(TPublishedObject::SetMask(walked.Property(*walked.IndexOf("Sides"))), 3);
}

TEST(PropertyWalkerTest, ReadsWritesAndDescendsIntoObjects) {
    TWalkedWidget widget;
    TPublishedObject walked(&widget);
    // Lookup ignores case.
    EXPECT_TRUE(walked.IndexOf("wIDTH").has_value());
    EXPECT_FALSE(walked.IndexOf("objectName").has_value());
    ASSERT_TRUE(walked.Write(*walked.IndexOf("Width"), 40));
    EXPECT_EQ(widget.width(), 40);
    EXPECT_FALSE(walked.IsStored(*walked.IndexOf("Hidden")));
    // Part itself cannot be replaced, yet the object behind it can still be entered and changed,
    // as the next steps show.
    EXPECT_FALSE(walked.IsWritable(*walked.IndexOf("Part")));
    TPublishedObject part = walked.Child(*walked.IndexOf("Part"));
    ASSERT_TRUE(part.IsValid());
    part.Write(0, 9);
    EXPECT_EQ(widget.Part()->Size(), 9);
    // A property that holds no object gives an invalid child instead of an error.
    EXPECT_FALSE(walked.Child(*walked.IndexOf("Ratio")).IsValid());
    // The default of Tag is found although TWalkedWidget declares none itself.
    EXPECT_EQ(walked.DeclaredDefault(*walked.IndexOf("Tag")), QVariant(0));
}

TEST(PropertyWalkerTest, FindsNamesInAnySpellingAndSliceOfText) {
    TWalkedWidget widget;
    const TPublishedObject walked(&widget);
    // The slices below look into this string and own nothing, so it must outlive them. first(4) is
    // "Part", and sliced(5, 4) is "Size".
    const QString path = QStringLiteral("Part.Size = 4");
    const struct {
        QStringView Name;
        std::optional<int> Index;
    } cases[] = {
        {u"cAPTION", walked.IndexOf("Caption")},
        {QStringView(path).first(4), walked.IndexOf("Part")},
        {QStringView(path).sliced(5, 4), std::nullopt},  // Size is the part's, not the widget's
        {u"", std::nullopt},
        {u"Capti\u00F3n", std::nullopt},
        {QString(100, u'w'), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(walked.IndexOf(c.Name), c.Index) << c.Name.toString().toStdString();
    // The row for Caption compares two lookups and would also match if both failed, so this makes
    // sure that the name is found.
    ASSERT_TRUE(walked.IndexOf("Caption").has_value());
    const TPublishedObject part = walked.Child(*walked.IndexOf("Part"));
    // The slice that the widget did not know is index 0 in the part: names are looked up in one
    // object, not down the path.
    EXPECT_EQ(part.IndexOf(QStringView(path).sliced(5, 4)), 0);
}

// A holder of a gadget value.
class TFontHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::TWalkedPart* Part READ Part)
public:
    const TFont& Font() const { return FFont; }
    // The font is handed out as a const reference, so a change made through a walker's child has
    // to come back through this setter.
    void SetFont(const TFont& value) { FFont = value; }
    TWalkedPart* Part() { return &FPart; }

private:
    TFont FFont;
    TWalkedPart FPart;
};

TEST(PropertyWalkerTest, AReadOnlyChildReadsTheGadgetAsItWasAndWritesNothing) {
    TFontHolder holder;
    TFont font = holder.Font();
    font.SetHeight(-17);
    holder.SetFont(font);
    const TPublishedObject walked(&holder);
    const int fontIndex = *walked.IndexOf("Font");
    // Takes the font's values at this moment; later changes of the holder must not show in it.
    TPublishedObject snapshot = walked.ReadOnlyChild(fontIndex);
    ASSERT_TRUE(snapshot.IsValid());
    // This index serves the writable child below as well, since both walk the properties of TFont.
    const int height = *snapshot.IndexOf("Height");
    EXPECT_EQ(snapshot.Read(height), QVariant(-17));
    EXPECT_EQ(snapshot.Read(*snapshot.IndexOf("Name")), walked.Child(fontIndex).Read(*snapshot.IndexOf("Name")));

    // The refused write returns false and leaves the holder's font at -17.
    EXPECT_FALSE(snapshot.Write(height, 40));
    EXPECT_EQ(holder.Font().Height(), -17);
    TPublishedObject child = walked.Child(fontIndex);
    EXPECT_TRUE(child.Write(height, 40));
    EXPECT_EQ(holder.Font().Height(), 40);
    // The holder is at 40 by now, while the snapshot still shows the -17 it was taken with.
    EXPECT_EQ(snapshot.Read(height), QVariant(-17));

    // An object held by pointer is the object itself, written as ever.
    TPublishedObject part = walked.ReadOnlyChild(*walked.IndexOf("Part"));
    ASSERT_TRUE(part.IsValid());
    EXPECT_TRUE(part.Write(0, 9));
    EXPECT_EQ(holder.Part()->Size(), 9);
}

}  // namespace
}  // namespace qv8

#include "PropertyWalkerTest.moc"
