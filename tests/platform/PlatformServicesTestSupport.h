#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <utility>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace qv8 {

// A temporary home: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point into a
// fresh folder for the fixture's lifetime and are restored afterwards.
class TTemporaryHome {
public:
    TTemporaryHome() {
        Set("HOME", FFolder.path());
        Set("XDG_CONFIG_HOME", FFolder.filePath(QStringLiteral("config")));
        Set("XDG_DATA_HOME", FFolder.filePath(QStringLiteral("data")));
    }
    ~TTemporaryHome() {
        // Newest first: a variable set twice gets back the value from before the first time.
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->second.isNull()) qunsetenv(it->first);
            else qputenv(it->first, it->second);
        }
    }
    TTemporaryHome(const TTemporaryHome&) = delete;
    TTemporaryHome& operator=(const TTemporaryHome&) = delete;

    QString Path(const QString& relative) const { return FFolder.filePath(relative); }

    void Set(const char* name, const QString& value) {
        FSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, value.toUtf8());
    }

    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void WriteFileBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

private:
    QTemporaryDir FFolder;
    std::vector<std::pair<const char*, QByteArray>> FSaved;
};

}  // namespace qv8
