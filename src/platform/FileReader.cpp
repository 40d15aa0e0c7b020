#include "qv8/platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "qv8/platform/Exception.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {

namespace {

Exception TooLarge(const QString& fileName, qint64 maxBytes) {
    return Exception(QStringLiteral("Cannot read file \"%1\". It is larger than %2 bytes").arg(fileName).arg(maxBytes));
}

// A resource compiled into the program is no file of the system: it can be
// neither a FIFO nor a device, and its size is known.
qint64 OpenResource(const QString& name, qint64 maxBytes, QFile& file) {
    file.setFileName(name);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file.errorString()));
    if (file.size() > maxBytes) throw TooLarge(name, maxBytes);
    return file.size();
}

}  // namespace

qint64 OpenRegularFile(const QString& fileName, qint64 maxBytes, QFile& file) {
    if (fileName.startsWith(u':')) return OpenResource(fileName, maxBytes, file);
    // Opened without blocking, so that a FIFO with no writer is refused
    // rather than waited on; the kind is then asked of the open file itself.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, qt_error_string(errno)));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw Exception(QStringLiteral("Cannot read file \"%1\". It is not a regular file").arg(fileName));
    if (status.st_size > maxBytes) throw TooLarge(fileName, maxBytes);
    return status.st_size;
}

TBoundedFileReader::TBoundedFileReader(const QString& fileName, qint64 maxBytes)
    : FFileName(fileName), FSize(OpenRegularFile(fileName, maxBytes, FFile)) {}

TBoundedFileReader::TBoundedFileReader(const QByteArray& bytes) : FDevice(&FMemory), FSize(bytes.size()) {
    FMemory.setData(bytes);
    FMemory.open(QIODevice::ReadOnly);
}

QByteArray TBoundedFileReader::Read(qint64 maxBytes) {
    const qint64 wanted = std::min(maxBytes, FSize - FPosition);
    if (wanted <= 0) return {};
    QByteArray bytes = FDevice->read(wanted);
    if (bytes.size() < wanted && FFile.error() != QFileDevice::NoError) RaiseReadError();
    // Fewer bytes than the size promised: the file was cut short meanwhile.
    FPosition = bytes.size() < wanted ? FSize : FPosition + bytes.size();
    return bytes;
}

void TBoundedFileReader::Rewind() {
    if (!FDevice->seek(0)) RaiseReadError();
    FPosition = 0;
}

void TBoundedFileReader::RaiseReadError() const {
    throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(FFileName, FDevice->errorString()));
}

// ---- TTextFileReader ----

namespace {
constexpr qint64 kTextPieceBytes = 64 * 1024;
}

TTextFileReader::TTextFileReader(const QString& fileName, qint64 maxBytes) : FBytes(fileName, maxBytes) {
    Rewind();
}

TTextFileReader::TTextFileReader(const QByteArray& bytes) : FBytes(bytes) { Rewind(); }

void TTextFileReader::Rewind() {
    FBytes.Rewind();
    FFirstBytes = FBytes.Read(TTextDecoder::kMarkBytes);
    FFirstBytes.remove(0, FDecoder.Start(FFirstBytes));
}

QString TTextFileReader::Read() {
    while (true) {
        const QByteArray bytes = std::exchange(FFirstBytes, {}) + FBytes.Read(kTextPieceBytes);
        const bool last = FBytes.AtEnd();
        QString text = FDecoder.Decode(bytes, last);
        if (!text.isEmpty() || last) return text;
    }
}

}  // namespace qv8
