#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

#include "qv8/platform/TextDecoder.h"

namespace qv8 {

// Opens a file for reading only when it is a regular file of at most
// maxBytes, and returns its size: a folder, a FIFO or a device is refused
// without waiting on it ("... It is not a regular file"), a larger file with
// a message that names the bound. A name starting with ':' is a resource
// compiled into the program. Failures raise Exception.
qint64 OpenRegularFile(const QString& fileName, qint64 maxBytes, QFile& file);

// A regular file read in pieces, up to the size it had when it was opened:
// bytes a writer appends while it is read are not taken, so a growing file
// neither holds the reader nor grows its memory, and a reader keeps no more
// of the file than the piece it asked for.
class TBoundedFileReader {
public:
    // Raises as OpenRegularFile.
    TBoundedFileReader(const QString& fileName, qint64 maxBytes);
    // Bytes already in memory, read the same way.
    explicit TBoundedFileReader(const QByteArray& bytes);

    const QString& FileName() const { return FFileName; }
    qint64 Size() const { return FSize; }
    bool AtEnd() const { return FPosition >= FSize; }
    // The next bytes, at most maxBytes; fewer only at the end of what the
    // file held when it was opened. A file cut short while it is read ends
    // where it was cut.
    QByteArray Read(qint64 maxBytes);
    // Back to the first byte.
    void Rewind();

private:
    [[noreturn]] void RaiseReadError() const;

    QString FFileName;
    QFile FFile;
    QBuffer FMemory;
    QIODevice* FDevice = &FFile;
    qint64 FSize = 0;
    qint64 FPosition = 0;
};

// The text of a file read with TBoundedFileReader, decoded piece by piece
// by the rule of the libraries' text files (TTextDecoder), as a whole read
// decodes it.
class TTextFileReader {
public:
    TTextFileReader(const QString& fileName, qint64 maxBytes);
    explicit TTextFileReader(const QByteArray& bytes);

    const QString& FileName() const { return FBytes.FileName(); }
    // The next characters; empty only at the end of the file.
    QString Read();
    // Back to the first character.
    void Rewind();

private:
    TBoundedFileReader FBytes;
    TTextDecoder FDecoder;
    QByteArray FFirstBytes;  // read with the mark, but text
};

}  // namespace qv8
