/*
 * Checks the helpers behind the panel widgets: enum names and side sets, text and font functions,
 * Windows version tests, and the repainting of transparent children. Most tests compare a
 * function's result with a fixed value. The version test first puts a made-up system version in
 * place of the real one, and the repaint test needs a visible window and an event loop to count
 * paint events.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaEnum>
#include <QWidget>

#include "platform/PlatformServicesTestSupport.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PbCommon.h"

namespace qv8 {
namespace {

// The numbers are tied to the names: twelve keys with fsFlatRounded at 11 means that a value
// inserted earlier in the enum shifts the later ones and fails here.
TEST(PbCommonEnums, ValueNamesAreReadableInDeclarationOrder) {
    const QMetaEnum styles = QMetaEnum::fromType<TFrameStyleEx>();
    EXPECT_EQ(styles.keyCount(), 12);
    EXPECT_STREQ(styles.valueToKey(11), "fsFlatRounded");
    EXPECT_STREQ(QMetaEnum::fromType<TGradientDirection>().valueToKey(9), "gdBigSquareBox");
    EXPECT_STREQ(QMetaEnum::fromType<TPbAboutInfo>().valueToKey(0), "aiComponentInfo");
}

// With left as bit 0 and bottom as bit 3, the two together are 1 + 8 = 9, and the four sides make
// 15.
TEST(PbCommonEnums, SidesAreOneByteWithLeftAsBitZero) {
    EXPECT_EQ(TSides::All().Bits(), 15);
    EXPECT_EQ((TSide::sdLeft | TSide::sdBottom).Bits(), 9);
    EXPECT_FALSE(TSides::All().Without(TSide::sdTop).Contains(TSide::sdTop));
    // Only the low four bits name sides, so the upper half of 0xF4 is dropped and 4 remains.
    EXPECT_EQ(TSides::FromBits(0xF4).Bits(), 4);
}

TEST(PbCommonText, HotkeyPrefixesAreStripped) {
    struct TCase {
        const char* Text;
        const char* Visible;
    };
    // A single ampersand goes, a doubled one becomes one, and one at the very end stays because no
    // character follows it to be marked.
    const TCase cases[] = {
        {"&File", "File"}, {"Save && Exit", "Save & Exit"}, {"Trailing&", "Trailing&"},
        {"", ""},          {"&", "&"},
    };
    for (const TCase& c : cases) EXPECT_EQ(StripHotkeyPrefix(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Visible));
    EXPECT_EQ(LastCharOf(QStringLiteral("abc")), QChar(u'c'));
    // An empty string has no last character; the result is then a null QChar.
    EXPECT_EQ(LastCharOf(QString()), QChar());
}

// The expected values are the Win32 DrawText flags written out: DT_LEFT is 0, DT_CENTER 1,
// DT_RIGHT 2 and DT_WORDBREAK 0x10.
TEST(PbCommonText, AlignmentAndWordWrapMapToDrawTextFlags) {
    EXPECT_EQ(AlignmentTextFlags(TAlignment::taLeftJustify), 0u);
    EXPECT_EQ(AlignmentTextFlags(TAlignment::taRightJustify), 2u);
    EXPECT_EQ(AlignmentTextFlags(TAlignment::taCenter), 1u);
    EXPECT_EQ(WordWrapTextFlags(false), 0u);
    EXPECT_EQ(WordWrapTextFlags(true), 0x10u);
}

TEST(PbCommonText, RotatedFontKeepsTheFaceAndTurnsByTenthsOfADegree) {
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetStyle(TFontStyle::fsBold | TFontStyle::fsItalic);
    font.SetHeight(-13);
    // The angle goes in as whole degrees and is stored in tenths, so 90 becomes 900. The negative
    // height must come through with its sign.
    const TFont rotated = CreateRotatedFont(font, 90);
    EXPECT_EQ(rotated.Orientation(), 900);
    EXPECT_EQ(rotated.Name(), font.Name());
    EXPECT_EQ(rotated.Style(), font.Style());
    EXPECT_EQ(rotated.Height(), -13);
    EXPECT_TRUE(IsTrueTypeFont(font));
    font.SetName(QStringLiteral("MS Sans Serif"));
    EXPECT_FALSE(IsTrueTypeFont(font));
}

// Reports a chosen version through the system services, so the version tests do not depend on the
// machine they run on.
class FixedVersion : public TSystemServices {
public:
    explicit FixedVersion(TOSVersion version) : FVersion(version) {}
    TOSVersion OSVersion() const override { return FVersion; }

private:
    TOSVersion FVersion;
};

TEST(PbCommonVersion, ExactAndAtLeastFollowThePlatformAndVersionPair) {
    using enum TWindowsVersion;
    constexpr auto nt = TPlatformId::VER_PLATFORM_WIN32_NT;
    constexpr auto nineX = TPlatformId::VER_PLATFORM_WIN32_WINDOWS;
    struct TCase {
        TOSVersion Running;
        TWindowsVersion Version;
        bool Exactly;
        bool AtLeast;
    };
    // Version numbers alone are not enough: 4.0 is Windows NT on the NT platform but Windows 95 on
    // the 9x one. That is why a running 9x system never counts as NT or 2000 here, even at 4.90.
    const TCase cases[] = {
        {{nt, 6, 1, 0}, wvWin7, true, true},
        {{nt, 6, 1, 0}, wvWinVista, false, true},
        {{nt, 6, 1, 0}, wvWin98, false, true},  // the 9x versions count on either platform
        {{nt, 6, 0, 0}, wvWin7, false, false},
        {{nt, 4, 0, 0}, wvWinNT, true, true},
        {{nt, 5, 1, 0}, wvWinNT, false, true},
        {{nt, 5, 1, 0}, wvWinXP, true, true},
        {{nineX, 4, 10, 0}, wvWin98, true, true},
        {{nineX, 4, 10, 0}, wvWinMe, false, false},
        {{nineX, 4, 90, 0}, wvWin2000, false, false},  // the NT versions need the NT platform
        {{nineX, 4, 90, 0}, wvWinNT, false, false},
        {{nineX, 4, 0, 0}, wvWin95, true, true},
    };
    for (const TCase& c : cases) {
        // Declared before the override that refers to it, so it is destroyed after it. Both end
        // with each pass, and the next row starts afresh.
        const FixedVersion services(c.Running);
        const TSystemServicesOverride use(services);
        SCOPED_TRACE(static_cast<int>(c.Version));
        EXPECT_EQ(IsWindowsVersion(c.Version), c.Exactly);
        EXPECT_EQ(IsWindowsVersionOrLater(c.Version), c.AtLeast);
    }
}

// Counts its paint events and offers Transparent as a Qt property, so it can be looked up by name.
// Q_OBJECT in a .cpp file needs the .moc include at the end.
class PaintCounter : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    using QWidget::QWidget;
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }

private:
    bool FTransparent = false;
};

TEST(PbCommonInvalidate, RepaintsOnlyTheTransparentChildren) {
    QWidget parent;
    parent.resize(200, 100);
    PaintCounter transparent(&parent);
    transparent.setGeometry(0, 0, 50, 50);
    transparent.SetTransparent(true);
    PaintCounter opaque(&parent);
    opaque.setGeometry(100, 0, 50, 50);
    QWidget plain(&parent);  // no Transparent property at all
    plain.setGeometry(0, 60, 20, 20);
    parent.show();
    QCoreApplication::processEvents();
    // Showing the window has already painted the children, so the counts start again from here.
    transparent.Paints = 0;
    opaque.Paints = 0;

    InvalidateTransparentChildren(&parent);
    QCoreApplication::processEvents();
    // At least one, because the number of paint events Qt delivers is not fixed. The opaque child
    // lies clear of the transparent one, so a repaint of one does not touch the other.
    EXPECT_GE(transparent.Paints, 1);
    EXPECT_EQ(opaque.Paints, 0);
}

}  // namespace
}  // namespace qv8

#include "PbCommonTestServices.moc"
