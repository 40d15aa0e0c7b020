/*
 * Finds raw resources by name, as written first and then without regard to case, and loads their
 * bytes.
 */
#include "qv8/platform/RawResources.h"

#include <QDir>
#include <QFile>

namespace qv8 {

std::optional<QString> FindRawResource(const QString& name) {
    // An empty name would find the root folder itself, and a slash would lead below it.
    if (name.isEmpty() || name.contains(u'/')) return std::nullopt;
    const QString exact = kRawResourceRoot + u'/' + name;
    if (QFile::exists(exact)) return exact;
    const QStringList entries = QDir(kRawResourceRoot).entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return kRawResourceRoot + u'/' + entry;
    return std::nullopt;
}

std::optional<QByteArray> LoadRawResource(const QString& name) {
    const auto path = FindRawResource(name);
    if (!path) return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // An empty resource gives an empty array, which differs from the nullopt of a missing one.
    return file.readAll();
}

QByteArray LoadRawResource(int id) {
    const QString name = QString::number(id);
    auto bytes = LoadRawResource(name);
    if (!bytes) throw EResNotFound(name);
    return *bytes;
}

}  // namespace qv8
