#pragma once

#include <QByteArray>
#include <QTextDocument>

namespace qv8 {

// Writes a Qt document as rich text (RTF) that ReadRtf reads back into the
// same document: a font and a colour table, the character formatting of every
// fragment and the alignment, indents and spacing of every paragraph.
// Characters outside ASCII are written as "\uN?" so that the bytes do not
// depend on a code page.
QByteArray WriteRtf(const QTextDocument& document);

}  // namespace qv8
