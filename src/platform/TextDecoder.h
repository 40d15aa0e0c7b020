#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace qv8 {

// The bytes of the libraries' text files decoded by one rule, whether a file
// is read whole or piece by piece: a byte-order mark gives the encoding
// (UTF-8, UTF-16 LE or BE), and a file without one is in the system code
// page (GBK). A file that begins with the UTF-8 mark is UTF-8 throughout.
//
// In a UTF-8 file a byte that begins no well-formed sequence reads as the
// Latin-1 character of its value. Such a byte is most often a Latin-1
// letter another program wrote into the file ("caf\xE9" reads "café"), and
// its value is kept: it costs no character but its own, and a save writes
// the character back.
//
// A file without a mark reads by the rule of the GBK converter (FromAnsi):
// a lead byte and a trail byte after it are one character, and every other
// byte is one of its own, a '?' when it is 0xFF (which GBK never uses) or a
// lead byte before no trail.
//
// A file reads the same in pieces as whole: a character cut at the end of
// a piece is decoded whole with the next one. A GBK piece ends at AnsiSeam,
// before a lead byte that it ends unpaired, which the converter would read
// with the next piece's first byte.
// The odd last byte of a UTF-16 file reads as its Latin-1 character too.
class TTextDecoder {
public:
    // How many bytes at the start of a file tell its encoding.
    static constexpr qsizetype kMarkBytes = 3;

    // Starts a file: takes its encoding from its first bytes (kMarkBytes of
    // them, or all the file holds when it is shorter) and returns the length
    // of its mark, which is no part of the text.
    qsizetype Start(QByteArrayView firstBytes);
    // The characters of the file's next bytes. With last they end the file,
    // and the bytes of a character cut short read as what they are.
    QString Decode(QByteArrayView bytes, bool last);

private:
    enum class TEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

    QString DecodeUtf16(QByteArrayView bytes, bool last);

    TEncoding FEncoding = TEncoding::Ansi;
    QStringDecoder FUtf16;
    QByteArray FPending;
};

// The whole text of a file's bytes.
QString DecodeTextFile(QByteArrayView bytes);

}  // namespace qv8
