/*
 * Scheme files are built in memory with the library's own XML writer, then loaded into a theme
 * store or written to disk for an LED control to find through its registry folders. The store
 * addresses schemes by category index and scheme index, so the order of loading decides which
 * scheme a later call names. The image tests at the end use the same LED as a small picture of
 * known colour and check the bytes and files it exports.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "../../support/AddressSpaceCap.h"
#include "AllKindsComponent.h"
#include "ErrorOf.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Registry.h"
#include "qv8/widgets/plot/base/vImageExport.h"
#include "qv8/widgets/plot/base/vThemes.h"
#include "qv8/widgets/plot/controls/vLed.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;
using testing::TAllKindsComponent;

// A scheme file as the library writes it.
QByteArray SchemeFile(const QString& category, const QStringList& schemes, const QString& properties) {
    // The properties come as one string cut first at semicolons and then at equals signs:
    // "Font.Height=-30;Flag=TRUE" gives a Font.Height element holding -30 and a Flag element
    // holding TRUE. Each piece needs an equals sign, since parts[1] is read without a check, and a
    // value can't hold either separator.
    TvXMLMemoryStream stream;
    stream.StartElement("SchemeTypes");
    stream.StartElement("SchemeType");
    stream.WriteElement("Name", category);
    for (const QString& scheme : schemes) {
        stream.StartElement("Scheme");
        stream.WriteElement("Name", scheme);
        stream.StartElement("Properties");
        for (const QString& line : properties.split(u';', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(u'=');
            stream.WriteElement(parts[0], parts[1]);
        }
        stream.EndElement("Properties");
        stream.EndElement("Scheme");
    }
    stream.EndElement("SchemeType");
    stream.EndElement("SchemeTypes");
    return stream.Bytes();
}

TEST(vThemesTest, LibrarySchemesComeBeforeTheUsersInACategory) {
    TvThemes themes;
    TvXMLMemoryStream library(SchemeFile("Colors", {"Dark", "Light"}, "Count=1"));
    // The category differs from the library's in case alone, yet the two must merge into one.
    // Scheme names do not merge: the user's "Dark" stays beside the library's, giving Dark, Light,
    // Mine, Dark at indices 0 to 3.
    TvXMLMemoryStream user(SchemeFile("colors", {"Mine", "Dark"}, "Count=2"));
    themes.LoadSchemeFile(library, false);
    themes.LoadSchemeFile(user, true);
    ASSERT_EQ(themes.CategoryCount(), 1);
    ASSERT_EQ(themes.SchemeCount(0), 4);
    EXPECT_EQ(themes.SchemeName(0, 0), "Dark");
    EXPECT_EQ(themes.SchemeName(0, 2), "Mine");
    EXPECT_EQ(themes.SchemeName(0, 3), "Dark");
    EXPECT_FALSE(themes.SchemeIsUser(0, 1));
    EXPECT_TRUE(themes.SchemeIsUser(0, 3));
    EXPECT_FALSE(ErrorOf([&] { themes.SchemeName(0, 4); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { themes.CategoryName(1); }).isEmpty());
}

TEST(vThemesTest, ALineTooLongFailsBeforeAnythingIsWritten) {
    TvXMLMemoryStream stream;
    // The tags <Name> and </Name> take 6 + 7 = 13 characters, so 243 x's make a line of 256, one
    // more than the limit.
    EXPECT_EQ(ErrorOf([&] { stream.WriteElement("Name", QString(256 - 13, u'x')); }), "String Exceeds 255 Characters");
    EXPECT_EQ(stream.Size(), 0);
}

TEST(vThemesTest, AMalformedFileKeepsWhatWasRead) {
    QByteArray bytes = SchemeFile("Colors", {"Dark"}, "Count=1");
    // The search text includes the CRLF that ends the writer's lines. If the writer's line ending
    // changed, nothing would be cut out and the file would load without the expected error.
    bytes.replace("</Scheme>\r\n", "");
    TvThemes themes;
    TvXMLMemoryStream stream(bytes);
    EXPECT_EQ(ErrorOf([&] { themes.LoadSchemeFile(stream, false); }), "Error Loading Scheme. XML File Malformed");
    // The scheme was added before the missing end tag was noticed, and the error does not take it
    // back.
    EXPECT_EQ(themes.SchemeCount(0), 1);
}

TEST(vThemesTest, ApplyingASchemeSetsPropertiesByPath) {
    TvThemes themes;
    // The dot in Font.Height leads into the component's font object. Count stands after Nothing,
    // so its value of 5 also shows that the Nothing line does not stop the run.
    TvXMLMemoryStream stream(SchemeFile("A", {"S"}, "Font.Height=-30;Flag=TRUE;Nothing=1;Count=5"));
    themes.LoadSchemeFile(stream, false);
    TAllKindsComponent component;
    themes.ApplyScheme(&component, 0, 0);
    EXPECT_EQ(component.Font().Height(), -30);
    EXPECT_TRUE(component.Flag());
    EXPECT_EQ(component.Count(), 5);

    // Properties are set in file order with no rollback: Count becomes 6, Ratio raises on "abc",
    // and Flag=0 is not reached, so Flag keeps the TRUE of the first scheme. T joins category A
    // behind S, hence scheme index 1.
    TvXMLMemoryStream bad(SchemeFile("A", {"T"}, "Count=6;Ratio=abc;Flag=0"));
    themes.LoadSchemeFile(bad, true);
    EXPECT_THROW(themes.ApplyScheme(&component, 0, 1), Exception);
    EXPECT_EQ(component.Count(), 6);
    EXPECT_TRUE(component.Flag());
}

TEST(vThemesTest, ThemeFilesComeFromTheRegistryFolders) {
    QTemporaryDir dir;
    // Set before the registry is first touched, so that settings kept under the XDG configuration
    // folder land in the temporary directory.
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    TvLedRectangle led;
    // Without the registry entries, loading is no error and leaves the control with no categories.
    led.LoadThemes();
    EXPECT_EQ(led.Themes().CategoryCount(), 0);

    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Varnex\\Themes", true));
    // One folder is stored without a closing slash and the other with one; both forms must lead to
    // the file. The file name is the control's class name, with "User" added for the user's own
    // schemes.
    registry.WriteString("Varnex Defined Theme Path", dir.path());
    registry.WriteString("User Defined Theme Path", dir.path() + "/");
    registry.CloseKey();
    QFile library(dir.filePath("TvLedRectangle.xml"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write(SchemeFile("Lamps", {"Red"}, "ActiveColor=255"));
    library.close();
    QFile user(dir.filePath("TvLedRectangleUser.xml"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    // 16711680 is 0xFF0000. Colours here keep red in the lowest byte and blue in the third, so
    // this is clBlue, while the library's 255 is red.
    user.write(SchemeFile("Lamps", {"Blue"}, "ActiveColor=16711680"));
    user.close();
    led.LoadThemes();
    ASSERT_EQ(led.GetThemeCategoryCount(), 1);
    EXPECT_EQ(led.GetThemeCategoryName(0), "Lamps");
    ASSERT_EQ(led.GetThemeCategorySchemeCount(0), 2);
    EXPECT_EQ(led.GetThemeCategorySchemeName(0, 1), "Blue");
    EXPECT_TRUE(led.GetThemeCategorySchemeIsUser(0, 1));
    led.ApplyScheme(0, 1);
    EXPECT_EQ(led.ActiveColor(), clBlue);
    led.ClearThemes();
    EXPECT_EQ(led.GetThemeCategoryCount(), 0);
    qunsetenv("XDG_CONFIG_HOME");
}

// A theme file that is a FIFO or an endless device is refused with the
// reason, where the one waited for ever and the other read until memory ran
// out; the test's time-out and the address-space cap bound both.
TEST(vThemesTest, ThemeFilesThatAreNoRegularFilesAreRefused) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap leaves";
#endif
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Varnex\\Themes", true));
    registry.WriteString("Varnex Defined Theme Path", dir.path() + "/");
    registry.CloseKey();
    const QString themeFile = dir.filePath("TvLedRectangle.xml");
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would not
    // return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(themeFile).constData(), 0600), 0);
    TvLedRectangle led;
    // 160 shifted left by 20 is 160 MiB. The cap is set after the control exists and before both
    // loads.
    const qv8::test::TAddressSpaceCap cap(qint64{160} << 20);
    EXPECT_TRUE(ErrorOf([&] { led.LoadThemes(); }).contains("not a regular file"));
    ASSERT_TRUE(QFile::remove(themeFile));
    // The theme file is now a symbolic link, so the check has to judge the target and not the
    // link.
    ASSERT_TRUE(QFile::link("/dev/zero", themeFile));
    EXPECT_TRUE(ErrorOf([&] { led.LoadThemes(); }).contains("not a regular file"));
    EXPECT_EQ(led.GetThemeCategoryCount(), 0);
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(vImageExportTest, CompressionRangesAreChecked) {
    TvLedRectangle led;
    led.resize(10, 10);
    QTemporaryDir dir;
    // 0 and 101 lie just outside the JPEG range, -1 and 10 just outside the PNG one. The file must
    // not exist afterwards, so the range is checked before the file is created.
    EXPECT_EQ(ErrorOf([&] { led.SaveImageToJPEG(dir.filePath("a.jpg"), 0, false); }),
              "Compression must be in the range of 1-100");
    EXPECT_EQ(ErrorOf([&] { led.GetBytesJPEG(101, false); }), "Compression must be in the range of 1-100");
    EXPECT_EQ(ErrorOf([&] { led.SaveImageToPNG(dir.filePath("a.png"), -1); }), "Compression must be in the range of 0-9");
    EXPECT_EQ(ErrorOf([&] { led.GetBytesPNG(10); }), "Compression must be in the range of 0-9");
    EXPECT_FALSE(QFile::exists(dir.filePath("a.jpg")));
    // Both ends of each range are accepted. The flag is false at 1 and true at 100, so both of its
    // values are run.
    for (const int level : {1, 100}) EXPECT_FALSE(led.GetBytesJPEG(level, level == 100).isEmpty());
    for (const int level : {0, 9}) EXPECT_FALSE(led.GetBytesPNG(level).isEmpty());
}

TEST(vImageExportTest, PngAndJpegDecodeToThePicture) {
    TvLedRectangle led;
    led.resize(10, 10);
    led.SetActive(true);
    const QByteArray png = led.GetBytesPNG(9);
    EXPECT_TRUE(png.startsWith(QByteArray("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A", 8)));
    const QImage decoded = QImage::fromData(png, "PNG");
    ASSERT_EQ(decoded.size(), QSize(10, 10));
    // The mask drops the alpha byte, leaving the three colour bytes to compare.
    EXPECT_EQ(decoded.pixel(5, 5) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
    QTemporaryDir dir;
    led.SaveImageToJPEG(dir.filePath("a.jpg"), 100, true);
    const QImage jpeg(dir.filePath("a.jpg"));
    ASSERT_EQ(jpeg.size(), QSize(10, 10));
    // JPEG is lossy even at 100, so the green is checked by bounds and not by an exact match.
    EXPECT_GT(qGreen(jpeg.pixel(5, 5)), 200);
    EXPECT_LT(qRed(jpeg.pixel(5, 5)), 60);
    EXPECT_TRUE(led.CreateJPEGImage(50, false).startsWith("\xFF\xD8"));
}

}  // namespace
}  // namespace qv8::plot
