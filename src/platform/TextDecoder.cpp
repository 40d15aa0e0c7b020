#include "qv8/platform/TextDecoder.h"

#include <algorithm>
#include <utility>

#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {
namespace {

// The length of the sequence a byte begins; 0 for a byte that begins none.
int Utf8LeadLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence that begins bytes (the
// Unicode standard's table of well-formed byte sequences: no overlong form,
// no surrogate, nothing past U+10FFFF); 0 when none begins there or bytes
// end inside one.
int Utf8SequenceLength(QByteArrayView bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const int length = Utf8LeadLength(lead);
    if (length == 0 || length > bytes.size()) return 0;
    for (qsizetype i = 1; i < length; ++i)
        if (!IsUtf8Continuation(bytes[i])) return 0;
    if (length > 2) {
        const auto second = static_cast<unsigned char>(bytes[1]);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second > 0x8F))
            return 0;
    }
    return length;
}

// Where UTF-8 bytes are cut between two pieces of a file or two blocks of
// a piece: before a lead byte that the bytes end too soon after (the bytes
// from there wait for the rest, whether or not the rest makes it well
// formed), else at their end. Reading byte by byte stops there too: no
// byte of a well-formed sequence but its first is other than a
// continuation byte, so none runs across a lead byte, nor across an end
// that no unfinished lead byte comes shortly before.
qsizetype Utf8Seam(QByteArrayView bytes) {
    for (qsizetype i = std::max<qsizetype>(0, bytes.size() - 3); i < bytes.size(); ++i) {
        const int length = Utf8LeadLength(static_cast<unsigned char>(bytes[i]));
        if (length < 2 || i + length <= bytes.size()) continue;
        if (std::all_of(bytes.begin() + i + 1, bytes.end(), IsUtf8Continuation)) return i;
    }
    return bytes.size();
}

// Runs of well-formed sequences go through Qt's decoder; each byte between
// them is its Latin-1 character. Written at out, which has room for a
// character per byte; returns the end of what was written.
QChar* AppendLenientUtf8(QStringDecoder& wellFormed, QChar* out, QByteArrayView bytes) {
    qsizetype run = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = Utf8SequenceLength(bytes.sliced(i));
        if (length > 0) {
            i += length;
            continue;
        }
        out = wellFormed.appendToBuffer(out, bytes.sliced(run, i - run));
        *out++ = QChar(static_cast<unsigned char>(bytes[i]));
        run = ++i;
    }
    return wellFormed.appendToBuffer(out, bytes.sliced(run));
}

// Bytes that end at a seam or at the end of the file: a sequence they end
// too soon is bytes of no sequence. Qt's decoder would keep such a sequence
// back for more without an error, to be lost with the decoder's state.
QChar* AppendWholeUtf8(QStringDecoder& wellFormed, QChar* out, QByteArrayView bytes) {
    if (Utf8Seam(bytes) == bytes.size()) {
        QChar* const end = wellFormed.appendToBuffer(out, bytes);
        if (!wellFormed.hasError()) return end;
        wellFormed.resetState();
    }
    return AppendLenientUtf8(wellFormed, out, bytes);
}

// Decoded a block at a time, so that a stray byte slows only its own block:
// the others are decoded at Qt's full speed, and a block that holds a stray
// byte is decoded again. Every block ends at a seam, but the one that ends
// the file (last): a piece of a file and a whole file are cut by the same
// rule, and the bytes after the piece's last seam are left for the next
// piece (decoded tells how many bytes were decoded). EF BB BF is a U+FEFF
// wherever it stands, the file's mark being already taken off.
QString DecodeUtf8(QByteArrayView bytes, bool last, qsizetype& decoded) {
    constexpr qsizetype kBlockBytes = 64 * 1024;
    QStringDecoder wellFormed(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text(wellFormed.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar* const start = text.data();
    QChar* out = start;
    decoded = 0;
    while (decoded < bytes.size()) {
        QByteArrayView block = bytes.sliced(decoded, std::min(bytes.size() - decoded, kBlockBytes));
        const bool endsTheFile = last && decoded + block.size() == bytes.size();
        if (!endsTheFile) block = block.first(Utf8Seam(block));
        if (block.isEmpty()) break;
        out = AppendWholeUtf8(wellFormed, out, block);
        decoded += block.size();
    }
    text.truncate(out - start);
    return text;
}

std::string_view AsStringView(QByteArrayView bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString DecodeAnsi(QByteArrayView bytes) { return QString::fromStdString(FromAnsi(AsStringView(bytes))); }

}  // namespace

qsizetype TTextDecoder::Start(QByteArrayView firstBytes) {
    FPending.clear();
    // Once the mark is taken off, a U+FEFF that begins the text is a
    // character of its first line, not a second mark.
    constexpr auto kKeepFirstCharacter = QStringConverter::Flag::ConvertInitialBom;
    if (firstBytes.startsWith("\xEF\xBB\xBF")) {
        FEncoding = TEncoding::Utf8;
        return 3;
    }
    if (firstBytes.startsWith("\xFF\xFE")) {
        FEncoding = TEncoding::Utf16LE;
        FUtf16 = QStringDecoder(QStringConverter::Utf16LE, kKeepFirstCharacter);
        return 2;
    }
    if (firstBytes.startsWith("\xFE\xFF")) {
        FEncoding = TEncoding::Utf16BE;
        FUtf16 = QStringDecoder(QStringConverter::Utf16BE, kKeepFirstCharacter);
        return 2;
    }
    FEncoding = TEncoding::Ansi;
    return 0;
}

QString TTextDecoder::Decode(QByteArrayView bytes, bool last) {
    QByteArray joined;
    if (!FPending.isEmpty()) {
        joined = std::exchange(FPending, {});
        joined.append(bytes);
        bytes = joined;
    }
    if (FEncoding == TEncoding::Utf16LE || FEncoding == TEncoding::Utf16BE) return DecodeUtf16(bytes, last);
    qsizetype decoded = bytes.size();
    QString text;
    if (FEncoding == TEncoding::Utf8) {
        text = DecodeUtf8(bytes, last, decoded);
    } else {
        if (!last) decoded = static_cast<qsizetype>(AnsiSeam(AsStringView(bytes)));
        text = DecodeAnsi(bytes.first(decoded));
    }
    FPending = bytes.sliced(decoded).toByteArray();
    return text;
}

// Qt's decoder would keep a last odd byte back for more, and lose it at the
// end of the file: it waits here instead, and at the end reads as its
// Latin-1 character, as a stray byte of a UTF-8 file does.
QString TTextDecoder::DecodeUtf16(QByteArrayView bytes, bool last) {
    const qsizetype whole = bytes.size() & ~qsizetype{1};
    QString text = FUtf16(bytes.first(whole));
    if (whole == bytes.size()) return text;
    if (last) text += QChar(static_cast<unsigned char>(bytes.back()));
    else FPending = bytes.sliced(whole).toByteArray();
    return text;
}

QString DecodeTextFile(QByteArrayView bytes) {
    TTextDecoder decoder;
    const qsizetype mark = decoder.Start(bytes.first(std::min(bytes.size(), TTextDecoder::kMarkBytes)));
    return decoder.Decode(bytes.sliced(mark), true);
}

}  // namespace qv8
