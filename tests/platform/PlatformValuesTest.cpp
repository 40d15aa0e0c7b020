/*
 * Checks the small value helpers of the platform layer by exact results: colours to and from text,
 * format strings, the font's change notice and its properties by name, and the notices of an owned
 * collection. Each test builds its own objects, so their order does not matter. TNamedItem serves
 * the collection test: its setters end in Changed(false), and the list passes that on to its
 * OnUpdate callback as a notice about that one item.
 */
#include <gtest/gtest.h>

#include <QMetaProperty>

#include <limits>

#include "qv8/platform/Collection.h"
#include "qv8/platform/ColorNames.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/SafeFormat.h"

namespace qv8 {
namespace {

TEST(ColorNames, BothWays) {
    // Each row is checked in both directions. 0x00123456 stands for the colours without a name: it
    // becomes "$" and eight hex digits.
    const struct {
        TColor Color;
        const char* Text;
    } cases[] = {
        {clNone, "clNone"},       {clWhite, "clWhite"},         {clBtnFace, "clBtnFace"},
        {clDefault, "clDefault"}, {0x00123456, "$00123456"},    {clSilver, "clSilver"},
        {clWindowText, "clWindowText"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), QString::fromLatin1(c.Text));
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.Text)), c.Color) << c.Text;
    }
    // Names are read without regard to case.
    EXPECT_EQ(StringToColor(QStringLiteral("CLNONE")), clNone);
    // Decimal text is taken as a signed 32-bit number: -16777216 + 15 = -16777201, the bit pattern
    // 0xFF00000F.
    EXPECT_EQ(StringToColor(QStringLiteral("-16777201")), clBtnFace);
    EXPECT_EQ(StringToColor(QStringLiteral("536870911")), clNone);
    // Text that is no colour gives a result that tests false: an unknown name, a "$" without
    // digits, and nine hex digits, which do not fit in 32 bits.
    EXPECT_FALSE(StringToColor(QStringLiteral("clNothing")));
    EXPECT_FALSE(StringToColor(QStringLiteral("$")));
    EXPECT_FALSE(StringToColor(QStringLiteral("$123456789")));
}

TEST(SafeFormat, ExpectedConversionsAndLiterals) {
    EXPECT_EQ(SafeFormat(QStringLiteral("%d%%"), 42LL), QStringLiteral("42%"));
    // A width of 3 pads on the left, and with "-" on the right.
    EXPECT_EQ(SafeFormat(QStringLiteral("%3d|%-3d|"), 7LL, 8LL), QStringLiteral("  7|8  |"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%d of %d"), 3LL, 9LL), QStringLiteral("3 of 9"));
    // The number before the colon picks the argument, counted from 0, so "%1:d" takes the 9.
    EXPECT_EQ(SafeFormat(QStringLiteral("%1:d-%0:d"), 3LL, 9LL), QStringLiteral("9-3"));
    // -3.25 is exact in binary and so a true tie between -3.2 and -3.3; the even digit is
    // expected.
    EXPECT_EQ(SafeFormat(QStringLiteral("%.1f dB"), -3.25), QStringLiteral("-3.2 dB"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%f"), 2.0), QStringLiteral("2.00"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%.0n"), 1234567.0), QStringLiteral("1,234,567"));
    // For "e" the precision counts all digits, not the decimals: three of them make 1.23, followed
    // by a signed exponent of three digits.
    EXPECT_EQ(SafeFormat(QStringLiteral("%.3e"), 1234.5), QStringLiteral("1.23E+003"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%x"), 255LL), QStringLiteral("FF"));
    // For "d" the precision is a minimum number of digits, filled up with zeros.
    EXPECT_EQ(SafeFormat(QStringLiteral("%.3d"), 5LL), QStringLiteral("005"));
    // Literals: an unknown type, a string conversion, a type that does not
    // fit, a missing argument, a trailing "%".
    EXPECT_EQ(SafeFormat(QStringLiteral("%s %q %"), 1LL), QStringLiteral("%s %q %"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%f"), 1LL), QStringLiteral("%f"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%d %d %d"), 1LL, 2LL), QStringLiteral("1 2 %d"));
    // The width has ten digits and would overflow an int; the result is expected to stop at 64
    // characters.
    EXPECT_EQ(SafeFormat(QStringLiteral("%9999999999d"), 1LL).size(), 64);
    // The lowest value has no positive counterpart in its type, so a conversion that negates first
    // would overflow.
    EXPECT_EQ(SafeFormat(QStringLiteral("%d"), std::numeric_limits<long long>::min()),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%f"), std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
}

TEST(FontNotice, FiresOncePerRealChange) {
    TFont font;
    int changes = 0;
    font.SetOnChange([&] { ++changes; });
    font.SetColor(clRed);
    // The same colour again must not count: one notice for the colour and one for the size make 2.
    font.SetColor(clRed);
    font.SetSize(12);
    EXPECT_EQ(changes, 2);
    TFont copy(font);
    // A copy takes the values but not the callback, and comparing two fonts leaves the callback
    // out.
    EXPECT_FALSE(copy.OnChange());
    EXPECT_EQ(copy, font);
    font = copy;  // same values: no notice
    EXPECT_EQ(changes, 2);
    copy.SetName(QStringLiteral("Arial"));
    // Assigning a font with another name gives one notice for the whole assignment, and the target
    // keeps its own callback though the source has none.
    font = copy;
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(font.OnChange());
}

TEST(FontFaces, KnownFaces) {
    EXPECT_TRUE(IsKnownFace(QStringLiteral("arial")));
    EXPECT_TRUE(IsKnownFace(QStringLiteral("Times New Roman")));
    EXPECT_FALSE(IsKnownFace(QStringLiteral("No Such Face 789")));
    EXPECT_FALSE(IsKnownFace(QString()));
}

TEST(FontGadget, ValuesByName) {
    TFont font;
    const QMetaObject& meta = TFont::staticMetaObject;
    // Writes by property name, as a caller without the type would. An unknown name gives index -1
    // and an invalid property, whose write returns false.
    const auto write = [&](const char* name, const QVariant& value) {
        return meta.property(meta.indexOfProperty(name)).writeOnGadget(&font, value);
    };
    EXPECT_TRUE(write("Name", QStringLiteral("Tahoma")));
    EXPECT_TRUE(write("Height", -16));
    // The style set is written as its bits; 3 has the two lowest set, and fsItalic must be among
    // them.
    EXPECT_TRUE(write("Style", 3));
    EXPECT_TRUE(write("Color", static_cast<uint>(clBlue)));
    EXPECT_EQ(font.Name(), QStringLiteral("Tahoma"));
    // A height of -16 pixels is 16 * 72 / 96 = 12 points.
    EXPECT_EQ(font.Size(), 12);
    EXPECT_TRUE(font.Style().Contains(TFontStyle::fsItalic));
    EXPECT_EQ(font.Color(), clBlue);
    EXPECT_EQ(meta.property(meta.indexOfProperty("Charset")).readOnGadget(&font).toInt(), TFont::DEFAULT_CHARSET);
}

class TNamedItem : public TCollectionItem {
public:
    int Value() const { return FValue; }
    // There is no comparison with the old value, so setting the same number again gives another
    // notice.
    void SetValue(int value) {
        FValue = value;
        Changed(false);
    }
    // The cast is unchecked: the source must be a TNamedItem, as it is between two lists of that
    // item type.
    void Assign(const TCollectionItem& source) override {
        FValue = static_cast<const TNamedItem&>(source).FValue;
        Changed(false);
    }

private:
    int FValue = 0;
};

TEST(OwnedCollection, NoticesForOneItemAndForTheList) {
    TOwnedCollection<TNamedItem> list;
    std::vector<TCollectionItem*> notices;
    list.SetOnUpdate([&](TCollectionItem* item) { notices.push_back(item); });
    TNamedItem* first = list.Add();
    TNamedItem* second = list.Add();
    first->SetValue(5);
    // Two Adds and one SetValue make three notices. A null pointer means that the list itself
    // changed, an item pointer that just this item did.
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0], nullptr);
    EXPECT_EQ(notices[2], first);
    // Moving the second item to the front pushes the first to index 1, and this counts as a change
    // of the list.
    second->SetIndex(0);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(notices.back(), nullptr);

    notices.clear();
    TOwnedCollection<TNamedItem> copy;
    copy.SetOnUpdate([&](TCollectionItem* item) { notices.push_back(item); });
    // Notices are held back until EndUpdate, which then gives a single one for all that Assign
    // did.
    copy.BeginUpdate();
    copy.Assign(list);
    EXPECT_TRUE(notices.empty());
    copy.EndUpdate();
    ASSERT_EQ(notices.size(), 1u);
    // The copy keeps the order after the move, so the item with value 5 is at index 1.
    EXPECT_EQ(copy.Items(1)->Value(), 5);
    // An index past the end is ignored: of two items, just Delete(0) removes one.
    copy.Delete(7);
    copy.Delete(0);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Item(1), nullptr);
}

}  // namespace
}  // namespace qv8
