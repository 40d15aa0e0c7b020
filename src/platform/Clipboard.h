#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qv8 {

// Private clipboard formats: a format registered by name is a MIME type of
// the program's own ("application/x-qv8-" and the name, percent-encoded), so
// the same name always gives the same format and other programs see it as
// opaque bytes.
QString RegisterClipboardFormat(const QString& name);

// Whether the clipboard holds data in the format.
bool ClipboardHasFormat(const QString& format);
// Replaces the clipboard's content by the bytes in the format.
void SetClipboardData(const QString& format, const QByteArray& bytes);
// The bytes in the format; none when the clipboard holds none.
std::optional<QByteArray> GetClipboardData(const QString& format);

}  // namespace qv8
