#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "qv8/widgets/plot/base/vClasses.h"

namespace qv8::plot {

// Named sets of property values (schemes) in categories, read from a
// component class's scheme files in XML: the library's own file (the
// library theme folder + class name + ".xml") first, then the user's
// (the user theme folder + class name + "User.xml"). A category present in
// both holds the library's schemes first.
class TvThemes {
public:
    struct TScheme {
        QString Name;
        std::unique_ptr<TvSchemeLineList> Lines;
    };
    struct TCategory {
        QString Name;
        std::vector<TScheme> Schemes;
    };

    void Clear() { FCategories.clear(); }
    // Clears, then reads both files of the class when they exist; the
    // folders come from the registry (see GetThemePaths).
    void LoadThemes(const QString& className);
    // Reads one scheme file's categories into the table; a malformed file
    // raises "Error Loading Scheme. XML File Malformed" or the stream's own
    // error, keeping what was read before.
    void LoadSchemeFile(TvXMLMemoryStream& stream, bool user);

    // Indexes outside the lists raise the list index error.
    int CategoryCount() const { return static_cast<int>(FCategories.size()); }
    const QString& CategoryName(int category) const;
    int SchemeCount(int category) const;
    const QString& SchemeName(int category, int scheme) const;
    bool SchemeIsUser(int category, int scheme) const;
    const TvSchemeLineList& SchemeLines(int category, int scheme) const;
    // The category of that name (without regard to case), appended when new.
    TCategory& Category(const QString& name);

    // Sets each "path = value" line of the scheme on target, in order; a
    // value that does not convert raises, keeping the lines before it.
    void ApplyScheme(QObject* target, int category, int scheme) const;

    // The library's and the user's theme folders, each ending in a path
    // separator when not empty.
    static std::pair<QString, QString> GetThemePaths();

private:
    const TCategory& CategoryAt(int category) const;
    const TScheme& SchemeAt(int category, int scheme) const;

    std::vector<TCategory> FCategories;
};

}  // namespace qv8::plot
