/*
 * Maps each folder kind to a path from Qt's standard locations, its temp path or the environment,
 * and cleans it before handing it out.
 */
#include "qv8/platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace qv8 {
namespace {

QString FirstConfigDir() {
    const QStringList dirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
    // Relative entries are skipped, as the XDG rules ask: "conf::/opt/xdg" gives "/opt/xdg".
    for (const QString& dir : dirs)
        if (QDir::isAbsolutePath(dir)) return dir;
    return QStringLiteral("/etc/xdg");
}

// Cleaning drops a trailing separator; an empty path stays empty, the sign of an undetermined
// folder.
QString Cleaned(const QString& path) { return path.isEmpty() ? path : QDir::cleanPath(path); }

}  // namespace

QString SpecialFolderPath(TSpecialFolder folder) {
    switch (folder) {
        case TSpecialFolder::UserAppDataRoaming:
            return Cleaned(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        case TSpecialFolder::UserAppDataLocal:
            return Cleaned(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        case TSpecialFolder::UserDocuments:
            return Cleaned(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        case TSpecialFolder::CommonAppData: return Cleaned(FirstConfigDir());
        case TSpecialFolder::Temp: return Cleaned(QDir::tempPath());
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

}  // namespace qv8
