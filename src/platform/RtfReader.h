#pragma once

#include <QByteArray>
#include <QTextDocument>

namespace qv8 {

// Twips to the document's pixels at 96 dots per inch, read and written alike.
inline constexpr double kTwipsPerPixel = 15.0;

// Reads the subset of rich text (RTF) the editor's documents and labels use
// into a Qt document: groups, the font and colour tables, character
// formatting (\f \fs \b \i \ul \ulnone \strike \cf \cb \highlight \plain),
// paragraphs (\par \pard \line \tab \ql \qr \qc \qj \li \ri \fi \sa \sb \tx),
// "\'hh" bytes through the document's code page (GBK for \ansicpg936 or a
// font of character set 134, Windows-1252 otherwise) and "\uN" with its
// "\ucN" fallback count. Destinations marked "\*", pictures and the other
// tables are skipped; "\binN" skips at most the bytes that are there.
// Groups nested deeper than any real document (256 levels) are skipped
// with their content. Bytes that do not start with "{\rtf" are taken as
// plain text. Never fails: what cannot be read is left out.
void ReadRtf(const QByteArray& bytes, QTextDocument& document);

}  // namespace qv8
