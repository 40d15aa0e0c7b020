#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

class QIODevice;

namespace qv8 {

// The text files of the libraries (property files, translation tables).
// Reading decodes by the rule of TTextDecoder: a byte-order mark gives the
// encoding (UTF-8, UTF-16 LE or BE), and a file without one is the system
// code page (GBK). A line ends at CR, LF or CR LF, and a final line break
// adds no empty line. Writing uses GBK where GBK holds every character of
// the text and its bytes do not begin as the UTF-8 mark (which would read
// as UTF-8), and otherwise UTF-8 after its byte-order mark, so that no
// character is lost and what is written reads back; CR LF after every
// line, the last too. A file is
// written through a temporary file in the same folder that replaces the old
// file only once it is complete, so a failed save leaves the previous file
// as it was.
// Failures raise Exception with the file's name and the system's reason.

QStringList TextLinesFromBytes(const QByteArray& bytes);
QByteArray TextLinesToBytes(const QStringList& lines);

// The largest text file the libraries read: far beyond any file they
// write (a plot of 10,000 objects saves about 10 MB).
inline constexpr qint64 kMaxTextFileBytes = qint64{64} << 20;
// The largest data file (points as text or binary): ten million rows of two
// channels as text.
inline constexpr qint64 kMaxDataFileBytes = qint64{512} << 20;

// A whole file read only when it is a regular file of at most maxBytes:
// a folder, a FIFO or a device is refused without waiting on it, and a
// larger file is refused with a message that names the limit. A name
// starting with ':' is a resource compiled into the program.
QByteArray ReadFileBytes(const QString& fileName, qint64 maxBytes);

// A file of more than maxLines lines is refused with a message that names
// the bound, before more than that many lines are held.
QStringList LoadTextFileLines(const QString& fileName, qint64 maxBytes = kMaxTextFileBytes,
                              qsizetype maxLines = std::numeric_limits<qsizetype>::max());
void SaveTextFileLines(const QString& fileName, const QStringList& lines);

// Writes bytes to the file through the same safe replace.
void SaveFileBytes(const QString& fileName, const QByteArray& bytes);

// Writes the file through the same safe replace from the bytes write puts
// into the device as it makes them, so that a large file need not be held
// whole in memory. A failed write is reported when the file is completed.
void SaveFileStream(const QString& fileName, const std::function<void(QIODevice&)>& write);

}  // namespace qv8
