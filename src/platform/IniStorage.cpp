#include "platform/IniStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/IniFile.h"

namespace qv8 {

std::optional<QByteArray> TIniFileStorage::Load() const {
    const QFileInfo info(FFileName);
    if (!info.exists()) return std::nullopt;
    QFile file(FFileName);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw EIniFileException(QStringLiteral("Unable to read %1").arg(FFileName));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw EIniFileException(QStringLiteral("Unable to read %1").arg(FFileName));
    return bytes;
}

void TIniFileStorage::Save(const QByteArray& bytes) {
    QSaveFile file(FFileName);
    // Where the folder forbids a new file but the file itself may be
    // written, it is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(FFileName));
}

}  // namespace qv8
