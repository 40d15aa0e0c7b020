#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv8 {

// The text files of the libraries (property files, translation tables).
// Reading takes a byte-order mark as the encoding (UTF-8, UTF-16 LE or BE)
// and otherwise the system code page (GBK); a line ends at CR, LF or CR LF,
// and a final line break adds no empty line. Writing uses GBK and CR LF
// after every line, the last too, and goes through a temporary file in the
// same folder that replaces the old file only once it is complete, so a
// failed save leaves the previous file as it was.
// Failures raise Exception with the file's name and the system's reason.

QStringList TextLinesFromBytes(const QByteArray& bytes);
QByteArray TextLinesToBytes(const QStringList& lines);

QStringList LoadTextFileLines(const QString& fileName);
void SaveTextFileLines(const QString& fileName, const QStringList& lines);

// Writes bytes to the file through the same safe replace.
void SaveFileBytes(const QString& fileName, const QByteArray& bytes);

}  // namespace qv8
