#include "qv8/platform/IniStorage.h"

#include <QFileInfo>
#include <QSaveFile>

#include "qv8/platform/IniFile.h"
#include "qv8/platform/TextFile.h"

namespace qv8 {

std::optional<QByteArray> TIniFileStorage::Load() const {
    if (!QFileInfo::exists(FFileName)) return std::nullopt;
    // A folder, a FIFO, a device or a file past any settings file's size
    // is refused, with the reason, rather than waited on or read whole.
    try {
        return ReadFileBytes(FFileName, kMaxTextFileBytes);
    } catch (const Exception& error) {
        throw EIniFileException(error.Message());
    }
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
