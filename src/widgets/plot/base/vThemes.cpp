/*
 * Builds a table of categories and schemes from XML and sets a chosen scheme's lines on an object
 * as published properties. Loading finds the folders in the registry, opens the files that exist
 * and parses each into the same table, so schemes from both files can share a category. Lookups by
 * index go through two bounds-checked accessors. References handed out point into the table and
 * last only until it is cleared or loaded again.
 */
#include "qv8/widgets/plot/base/vThemes.h"

#include <QFileInfo>

#include "qv8/platform/Exception.h"
#include "qv8/platform/Registry.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"

namespace qv8::plot {
namespace {

const QString kThemesKey = QStringLiteral("SOFTWARE\\Varnex\\Themes");
const QString kLibraryPathValue = QStringLiteral("Varnex Defined Theme Path");
const QString kUserPathValue = QStringLiteral("User Defined Theme Path");

void Malformed() { throw Exception(QStringLiteral("Error Loading Scheme. XML File Malformed")); }

// Consumes the next piece even when it does not match, so the stream cannot be resumed after the
// exception. Closing tags arrive as pieces with a leading slash.
void RequirePiece(TvXMLMemoryStream& stream, const QString& piece) {
    if (stream.GetNextPiece() != piece) Malformed();
}

// A key that cannot be opened gives two empty strings, the same as values that are blank, so
// GetThemePaths treats both as not set.
std::pair<QString, QString> ReadPaths(HKEY root) {
    TRegistry registry;
    registry.SetRootKey(root);
    if (!registry.OpenKeyReadOnly(kThemesKey)) return {};
    return {registry.ReadString(kLibraryPathValue).trimmed(), registry.ReadString(kUserPathValue).trimmed()};
}

// An empty folder stays empty, because LoadThemes takes that as "no folder"; adding a slash would
// turn it into the root. "C:\Themes" becomes "C:\Themes/".
QString WithSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder;
    return folder + u'/';
}

// A missing theme file is no error: the themes are optional. One that is
// there but cannot be read (not a regular file, larger than any text file
// the libraries read) raises, as a malformed one does.
void LoadFile(TvThemes& themes, const QString& fileName, bool user) {
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return;
    TvXMLMemoryStream stream(ReadFileBytes(fileName, kMaxTextFileBytes));
    themes.LoadSchemeFile(stream, user);
}

}  // namespace

// An exception from the first file leaves the second unread.
void TvThemes::LoadThemes(const QString& className) {
    Clear();
    const auto [libraryFolder, userFolder] = GetThemePaths();
    if (!libraryFolder.isEmpty()) LoadFile(*this, libraryFolder + className + QStringLiteral(".xml"), false);
    if (!userFolder.isEmpty()) LoadFile(*this, userFolder + className + QStringLiteral("User.xml"), true);
}

void TvThemes::LoadSchemeFile(TvXMLMemoryStream& stream, bool user) {
    stream.GotoElementStart(QStringLiteral("SchemeTypes"));
    while (stream.PeekNextPiece() == QStringLiteral("SchemeType")) {
        stream.GotoElementStart(QStringLiteral("SchemeType"));
        // This reference stays valid for the whole inner loop because Category, which may grow the
        // vector, is not called again before the next SchemeType.
        TCategory& category = Category(stream.GetElement(QStringLiteral("Name")));
        while (stream.PeekNextPiece() == QStringLiteral("Scheme")) {
            stream.GotoElementStart(QStringLiteral("Scheme"));
            TScheme scheme;
            scheme.Name = stream.GetElement(QStringLiteral("Name"));
            if (user)
                scheme.Lines = std::make_unique<TvUserSchemeList>();
            else
                scheme.Lines = std::make_unique<TvVarnexSchemeList>();
            // The list lives on the heap, so this reference survives the move of its owner into
            // the vector. The scheme is in the table before its properties are read, and stays
            // there with the lines read so far if a later piece raises.
            TvSchemeLineList& lines = *scheme.Lines;
            category.Schemes.push_back(std::move(scheme));
            stream.GotoElementStart(QStringLiteral("Properties"));
            for (QString path = stream.PeekNextPiece(); path != QStringLiteral("/Properties");
                 path = stream.PeekNextPiece()) {
                const QString value = stream.GetElement(path);
                if (!path.isEmpty()) lines << path + QStringLiteral(" = ") + value;
            }
            RequirePiece(stream, QStringLiteral("/Properties"));
            RequirePiece(stream, QStringLiteral("/Scheme"));
        }
        RequirePiece(stream, QStringLiteral("/SchemeType"));
    }
    RequirePiece(stream, QStringLiteral("/SchemeTypes"));
}

const TvThemes::TCategory& TvThemes::CategoryAt(int category) const {
    // The range is tested while the index is still signed; after the cast a negative one would be
    // a huge number.
    if (category < 0 || category >= CategoryCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(category));
    return FCategories[static_cast<std::size_t>(category)];
}

const TvThemes::TScheme& TvThemes::SchemeAt(int category, int scheme) const {
    const TCategory& found = CategoryAt(category);
    if (scheme < 0 || scheme >= static_cast<int>(found.Schemes.size()))
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(scheme));
    return found.Schemes[static_cast<std::size_t>(scheme)];
}

const QString& TvThemes::CategoryName(int category) const { return CategoryAt(category).Name; }

int TvThemes::SchemeCount(int category) const { return static_cast<int>(CategoryAt(category).Schemes.size()); }

const QString& TvThemes::SchemeName(int category, int scheme) const { return SchemeAt(category, scheme).Name; }

bool TvThemes::SchemeIsUser(int category, int scheme) const { return SchemeAt(category, scheme).Lines->IsUser(); }

const TvSchemeLineList& TvThemes::SchemeLines(int category, int scheme) const {
    return *SchemeAt(category, scheme).Lines;
}

// The first spelling of a name is kept: "dark" read after "Dark" adds its schemes under "Dark".
// Appending may move the categories, so a reference from an earlier call must not be used
// afterwards.
TvThemes::TCategory& TvThemes::Category(const QString& name) {
    for (TCategory& category : FCategories)
        if (category.Name.compare(name, Qt::CaseInsensitive) == 0) return category;
    FCategories.push_back({name, {}});
    return FCategories.back();
}

void TvThemes::ApplyScheme(QObject* target, int category, int scheme) const {
    for (const QString& line : SchemeLines(category, scheme)) {
        // The first "=" splits the line, so a value may contain more of them. For "Font.Size = 12"
        // it is at 10: the path is the trimmed left 10 characters and the value starts at 12.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString path = line.left(equals).trimmed();
        if (path.isEmpty()) continue;
        // The writer puts one blank after "=".
        SetPropertyValue(target, QString(), line.mid(equals + 2), path);
    }
}

// The current user's values replace the machine's one by one: a user who sets only the second path
// still gets the machine's first path.
std::pair<QString, QString> TvThemes::GetThemePaths() {
    auto [library, user] = ReadPaths(HKEY_LOCAL_MACHINE);
    const auto [userLibrary, userUser] = ReadPaths(HKEY_CURRENT_USER);
    if (!userLibrary.isEmpty()) library = userLibrary;
    if (!userUser.isEmpty()) user = userUser;
    return {WithSeparator(library), WithSeparator(user)};
}

}  // namespace qv8::plot
