#pragma once

#include <QFile>
#include <QString>

namespace qv8 {

// How a file written in place (a log) is opened: emptied (created when
// missing), or kept to append to (it must exist).
enum class TAppendFileStart { Empty, Keep };

// Opens a file to append to, only when it is a regular file: a FIFO (with
// or without a reader), a device or a folder is refused at once instead of
// being waited on or written into. Failures raise Exception
// "<fileName>: <reason>", the reason "It is not a regular file" for those.
void OpenRegularFileToAppend(const QString& fileName, TAppendFileStart start, QFile& file);

}  // namespace qv8
