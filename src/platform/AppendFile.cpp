/*
 * Opens a file by descriptor, checks on that descriptor that it is a regular file, and only then
 * empties it and hands it to the QFile. Until the QFile has taken the descriptor, each failure
 * closes it before raising.
 */
#include "qv8/platform/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "qv8/platform/Exception.h"

namespace qv8 {
namespace {

[[noreturn]] void RaiseOpenError(const QString& fileName, const QString& reason) {
    throw Exception(QStringLiteral("%1: %2").arg(fileName, reason));
}

[[noreturn]] void RaiseNotRegular(const QString& fileName) {
    RaiseOpenError(fileName, QStringLiteral("It is not a regular file"));
}

}  // namespace

void OpenRegularFileToAppend(const QString& fileName, TAppendFileStart start, QFile& file) {
    // Opened without blocking: a FIFO without a reader fails at once (ENXIO)
    // instead of waiting for one; the kind is then asked of the open file.
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC;
    // Emptying waits for ftruncate below, since O_TRUNC would act before the kind is known.
    if (start == TAppendFileStart::Empty) flags |= O_CREAT;
    const int fd = ::open(QFile::encodeName(fileName).constData(), flags, 0666);
    if (fd < 0) {
        if (errno == ENXIO || errno == EISDIR) RaiseNotRegular(fileName);
        RaiseOpenError(fileName, qt_error_string(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        RaiseNotRegular(fileName);
    }
    // F_SETFL replaces the status flags, so this drops O_NONBLOCK; O_APPEND must be named again to
    // stay.
    const bool ready = (start == TAppendFileStart::Keep || ::ftruncate(fd, 0) == 0) &&
                       ::fcntl(fd, F_SETFL, O_APPEND) == 0;
    if (!ready) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        RaiseOpenError(fileName, qt_error_string(error));
    }
    // With AutoCloseHandle the QFile closes the descriptor from here on.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        RaiseOpenError(fileName, file.errorString());
    }
}

}  // namespace qv8
