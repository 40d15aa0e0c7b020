#include "platform/IniStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/IniFile.h"

namespace qv8 {

std::optional<QByteArray> TIniFileStorage::Load() const {
    // Read whole and at once, without a buffer in between: a file read per
    // value (the registry reads one per value) pays for nothing else.
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (!QFileInfo::exists(FFileName)) return std::nullopt;
        throw EIniFileException(QStringLiteral("Unable to read %1").arg(FFileName));  // a folder, or not ours to read
    }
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
