#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

#include "../support/AddressSpaceCap.h"
#include "../support/FreedMemoryKept.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/FileReader.h"
#include "qv8/platform/TextDecoder.h"
#include "qv8/platform/TextFile.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {
namespace {

// "锘俊\t好": GBK writes its first character EF BB and the second BF A1.
const QString kLikeTheMark = QString::fromUtf8("\xE9\x94\x98\xE4\xBF\x8A\t\xE5\xA5\xBD");
const QByteArray kGbkLikeTheMark("\xEF\xBB\xBF\xA1\t\xBA\xC3");

TEST(TextFileTest, ReadsEveryEncodingAndLineEnd) {
    struct TCase {
        QByteArray Bytes;
        QStringList Lines;
    };
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    const TCase cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\r\n\n\rz", {"", "", "", "", "z"}},
        {"", {}},
        {"\xEF\xBB\xBF\xE4\xB8\xAD\n", {zhong}},
        {QByteArray("\xFF\xFE\x2D\x4E\x0D\x00\x0A\x00x\x00", 10), {zhong, "x"}},
        {QByteArray("\xFE\xFF\x4E\x2D\x00\x0A", 6), {zhong}},
        {"\xD6\xD0", {zhong}},  // GBK without a mark
        // A U+FEFF after the mark is a character of the first line.
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", {QString(QChar(0xFEFF)) + "x"}},
        {QByteArray("\xFF\xFE\xFF\xFEx\x00", 6), {QString(QChar(0xFEFF)) + "x"}},
        // A file that begins as the UTF-8 mark is UTF-8, even where GBK text
        // would begin so: its stray bytes read as their Latin-1 characters.
        {kGbkLikeTheMark, {QString::fromLatin1("\xA1\t\xBA\xC3")}},
    };
    for (const TCase& c : cases) EXPECT_EQ(TextLinesFromBytes(c.Bytes), c.Lines) << c.Bytes.toHex().toStdString();
    // The reader by pieces keeps them too.
    for (const TCase& c : {cases[9], cases[11]}) {
        TTextFileReader reader(c.Bytes);
        EXPECT_EQ(reader.Read(), c.Lines.first()) << c.Bytes.toHex().toStdString();
    }
}

QByteArray Utf8Lines(const QStringList& lines) { return (lines.join('\n') + '\n').toUtf8(); }

QByteArray GbkLines(const QStringList& lines) {
    return QByteArray::fromStdString(ToAnsi((lines.join('\n') + '\n').toStdString()));
}

QByteArray Utf16LeLines(const QStringList& lines) {
    const QString text = lines.join('\n') + '\n';
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype{sizeof(char16_t)});
}

// Lines of Chinese text with a Tab, as a translation table holds them.
QStringList ChineseLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87 %1\t\xE6\xB1\x89\xE5\xAD\x97 %1").arg(i);
    return lines;
}

QString ReadInPieces(const QByteArray& bytes) {
    TTextFileReader reader(bytes);
    QString text;
    for (QString piece = reader.Read(); !piece.isEmpty(); piece = reader.Read()) text += piece;
    return text;
}

// The lines of the bytes to the in-memory reader and to the file reader,
// and the same text to the reader by pieces.
void ExpectEveryReaderReads(const QByteArray& bytes, const QStringList& lines) {
    EXPECT_EQ(TextLinesFromBytes(bytes), lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("file.txt");
    SaveFileBytes(path, bytes);
    EXPECT_EQ(LoadTextFileLines(path), lines);
    EXPECT_EQ(ReadInPieces(bytes), DecodeTextFile(bytes));
}

// A file that begins with the UTF-8 mark is UTF-8 to every reader, read
// whole or in pieces, wherever a stray byte stands: the byte reads as its
// Latin-1 character and costs no other. Files without the mark, or with
// the UTF-16 mark, read as before.
TEST(TextFileTest, EveryReaderReadsAMarkedFileAsUtf8) {
    const QByteArray mark("\xEF\xBB\xBF");
    const QString cafe = QString::fromLatin1("caf\xE9");
    const QStringList thousand = ChineseLines(1000);
    const QStringList beyondFirstPiece = ChineseLines(4000);  // some 100 KB
    ASSERT_GT(Utf8Lines(beyondFirstPiece).size(), 64 * 1024);
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
    } cases[] = {
        {"a Latin-1 byte early", mark + "caf\xE9\n" + Utf8Lines(thousand), QStringList{cafe} + thousand},
        {"a Latin-1 byte after the first 64 KB", mark + Utf8Lines(beyondFirstPiece) + "caf\xE9\n",
         beyondFirstPiece + QStringList{cafe}},
        {"1,000 Chinese lines", mark + Utf8Lines(thousand), thousand},
        {"GBK without a mark", GbkLines(thousand), thousand},
        {"UTF-16", Utf16LeLines(thousand), thousand},
        // Each byte of what is no sequence is a character of its own: a cut
        // sequence, a lone continuation byte, an overlong form, a surrogate,
        // a cut sequence at the very end.
        {"bytes of no sequence", mark + "\xE4\xB8-\x80-\xC0\xAF-\xED\xA0\x80\n\xE4\n",
         {QString::fromLatin1("\xE4\xB8-\x80-\xC0\xAF-\xED\xA0\x80"), QString::fromLatin1("\xE4")}},
        // A sequence cut short where the first piece ends.
        {"a cut sequence across pieces", mark + QByteArray(65535, 'a') + "\xE4\xB8" + "b\n",
         {QString(65535, u'a') + QString::fromLatin1("\xE4\xB8") + "b"}},
        // A lead byte and a continuation byte that make no sequence, where
        // the first piece ends, and at the end of the file.
        {"an overlong start across pieces", mark + QByteArray(65534, 'a') + "\xE0\x80" + "b\n",
         {QString(65534, u'a') + QString::fromLatin1("\xE0\x80") + "b"}},
        {"a surrogate's start at the end", mark + "x\xED\xA0", {QString::fromLatin1("x\xED\xA0")}},
        // Two Latin-1 letters where the first 64 KB end, each the start of
        // a sequence that the next byte breaks.
        {"a Latin-1 word across the first 64 KB", mark + QByteArray(65532, 'a') + "cr\xE9\xE9" "e\r\n",
         {QString(65532, u'a') + QString::fromLatin1("cr\xE9\xE9" "e")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectEveryReaderReads(c.Bytes, c.Lines);
    }
}

// UTF-8 read byte by byte, as a reference: a well-formed sequence (no
// overlong form, no surrogate, nothing past U+10FFFF) is its character,
// every other byte its Latin-1 character.
QString Utf8ByteByByte(QByteArrayView bytes) {
    const auto sequenceAt = [&bytes](qsizetype at, char32_t& character) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
        if (length == 0 || at + length > bytes.size()) return 0;
        character = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[at + k]);
            if ((next & 0xC0) != 0x80) return 0;
            character = character << 6 | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        return character < kLeast[length] || character > 0x10FFFF || surrogate ? 0 : length;
    };
    QString text(bytes.size(), Qt::Uninitialized);  // no more characters than bytes
    QChar* out = text.data();
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t character = 0;
        const int length = sequenceAt(at, character);
        if (length == 0) character = static_cast<unsigned char>(bytes[at]);
        at += std::max(length, 1);
        if (character > 0xFFFF) *out++ = QChar(QChar::highSurrogate(character));
        *out++ = QChar(character > 0xFFFF ? QChar::lowSurrogate(character) : character);
    }
    text.truncate(out - text.constData());
    return text;
}

// Where a marked file's text is cut for decoding: every 64 KB, whether it
// is read whole or in pieces. The reader in pieces cuts any file there: its
// first piece is the bytes read for a mark and 64 KB more.
constexpr qsizetype kSeams[] = {64 << 10, 128 << 10, 192 << 10};
const QByteArray kMark("\xEF\xBB\xBF");

// How many of the files the whole read and the read in pieces each get
// wrong, beside the reference, and on how many the two differ.
struct TWrongReads {
    int Whole = 0;
    int InPieces = 0;
    int Differing = 0;
    QByteArray FirstWrong;

    void Check(const QByteArray& file, const QString& expected) {
        const QString whole = DecodeTextFile(file);
        const QString inPieces = ReadInPieces(file);
        const bool wholeWrong = whole != expected;
        const bool piecesWrong = inPieces != expected;
        Whole += wholeWrong;
        InPieces += piecesWrong;
        // Two reads that match the reference match each other.
        Differing += (wholeWrong || piecesWrong) && whole != inPieces;
        if ((wholeWrong || piecesWrong) && FirstWrong.isEmpty()) FirstWrong = file;
    }
};

// The bytes around the first wrong file's seams, for the failure message.
std::string AroundTheSeams(const QByteArray& file) {
    std::string around;
    for (const qsizetype seam : kSeams)
        if (file.size() > TTextDecoder::kMarkBytes + seam)
            around += " " + file.mid(TTextDecoder::kMarkBytes + seam - 6, 12).toHex(' ').toStdString() + " |";
    return around;
}

// Bytes that begin no well-formed sequence, or end none, put on every side
// of each seam of a marked file at once: ending before it, cut by it at each
// of their bytes, beginning at it and after it. Each byte of them reads as
// its Latin-1 character, to the reader of the whole file and to the reader
// in pieces alike, and the well-formed sequences beside them as their
// characters. The first seam may cut a character, which moves the later
// seams back by the bytes of it before that seam; the bytes are then put
// around the seams where they moved.
TEST(TextFileTest, BytesOfNoSequenceReadAsLatin1OnEverySideOfEachSeam) {
    const test::TFreedMemoryKept freedMemoryKept;
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"a cut three-byte sequence", "\xE2\x82"},
        {"a cut four-byte sequence", "\xF0\x9F\x98"},
        {"a lone lead byte", "\xE9"},
        {"two lone lead bytes", "\xE9\xE9"},
        {"a Latin-1 word", "cr\xE9\xE9" "e"},
        {"a cut sequence and a lone lead byte", "\xE2\x82\xE9"},
        {"a surrogate", "\xED\xA0\x80"},
        {"an overlong form", "\xC0\x80"},
        {"an overlong three-byte start", "\xE0\x80"},
        {"a lone continuation byte", "\x80"},
        {"three continuation bytes", "\x80\xBF\x80"},
        {"past U+10FFFF", "\xF4\x90"},
        {"bytes that begin nothing", "\xF8\xFF"},
        {"a mark cut short", "\xEF\xBB"},
        // Well-formed sequences across the seams read as their characters.
        {"a two-byte character", "\xC3\xA9"},
        {"a three-byte character", "\xE4\xB8\xAD"},
        {"a four-byte character", "\xF0\x9F\x98\x80"},
        {"a mark inside the text", "\xEF\xBB\xBF"},
    };
    const QByteArray seamMovers[] = {"", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    for (const auto& c : cases) {
        TWrongReads wrong;
        int files = 0;
        for (const QByteArray& mover : seamMovers) {
            const qsizetype moved = std::max<qsizetype>(0, mover.size() - 1);
            for (qsizetype offset = -c.Bytes.size() - 2; offset <= 2; ++offset, ++files) {
                QByteArray text(kSeams[2] + 64, 'a');
                text.replace(kSeams[0] - moved, mover.size(), mover);
                for (const qsizetype seam : kSeams)
                    if (mover.isEmpty() || seam != kSeams[0])
                        text.replace(seam - moved + offset, c.Bytes.size(), c.Bytes);
                wrong.Check(kMark + text, Utf8ByteByByte(text));
            }
        }
        EXPECT_EQ(wrong.Whole, 0) << c.Name << ", of " << files << " files read whole;" << AroundTheSeams(wrong.FirstWrong);
        EXPECT_EQ(wrong.InPieces, 0) << c.Name << ", of " << files << " files read in pieces;"
                                     << AroundTheSeams(wrong.FirstWrong);
    }
}

// Files of ASCII text with well-formed characters of one to four bytes
// across each seam, over which one to four runs of bytes that make no
// sequence are put at and near the seams: both readers read each file as
// the reference does.
TEST(TextFileTest, RandomFilesWithBytesOfNoSequenceNearTheSeamsReadAsTheReferenceDoes) {
    const test::TFreedMemoryKept freedMemoryKept;
    const QByteArray broken[] = {"\xE2\x82", "\xF0\x9F\x98", "\xE9",     "\xED\xA0\x80", "\xC0\x80", "\x80",
                                 "\xF4\x90", "\xE0\x80",     "\xE9\xE9", "\xFF",         "\xEF\xBB", "\xC3"};
    const QByteArray characters[] = {"a", "\r\n", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF"};
    std::mt19937 random(20261215);
    constexpr int kFiles = 3000;
    TWrongReads wrong;
    for (int file = 0; file < kFiles; ++file) {
        QByteArray text(kSeams[2] + 64, 'a');
        for (const qsizetype seam : kSeams) {
            QByteArray across;
            while (across.size() < 24) across += characters[random() % std::size(characters)];
            text.replace(seam - 12 - static_cast<qsizetype>(random() % 4), across.size(), across);
        }
        for (int count = 1 + static_cast<int>(random() % 4); count > 0; --count) {
            const QByteArray& bytes = broken[random() % std::size(broken)];
            const qsizetype at = kSeams[random() % std::size(kSeams)] + static_cast<qsizetype>(random() % 13) - 6;
            text.replace(at, bytes.size(), bytes);
        }
        wrong.Check(kMark + text, Utf8ByteByByte(text));
    }
    EXPECT_EQ(wrong.Whole, 0) << "of " << kFiles << " files read whole;" << AroundTheSeams(wrong.FirstWrong);
    EXPECT_EQ(wrong.InPieces, 0) << "of " << kFiles << " files read in pieces;" << AroundTheSeams(wrong.FirstWrong);
}

// GBK read a character at a time, as a reference: a lead byte (0x81 to
// 0xFE) and a trail byte after it (0x40 to 0x7E, 0x80 to 0xFE) are one
// character, every other byte is one of its own, and each character is
// converted by itself.
QString GbkCharacterByCharacter(QByteArrayView bytes) {
    const auto byteAt = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    const auto isTrail = [](unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; };
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype ascii = std::find_if(bytes.begin() + at, bytes.end(), [](char byte) { return byte & 0x80; }) -
                                bytes.begin();
        text += QLatin1StringView(bytes.sliced(at, ascii - at));
        if (ascii == bytes.size()) break;
        const bool lead = byteAt(ascii) >= 0x81 && byteAt(ascii) <= 0xFE;
        const qsizetype length = lead && ascii + 1 < bytes.size() && isTrail(byteAt(ascii + 1)) ? 2 : 1;
        text += QString::fromStdString(FromAnsi(std::string_view(bytes.data() + ascii, length)));
        at = ascii + length;
    }
    return text;
}

// A file without a mark reads as GBK to every reader, whole or in pieces,
// and a byte that makes no GBK character where the first piece ends reads
// as it does anywhere else: 0xFF, which GBK never uses, is a character of
// its own (a '?') and never the first byte of two.
TEST(TextFileTest, EveryReaderReadsAnUnmarkedFileAsGbk) {
    const QStringList thousand = ChineseLines(1000);
    const QStringList beyondFirstPiece = ChineseLines(4000);  // some 100 KB
    ASSERT_GT(GbkLines(beyondFirstPiece).size(), 64 * 1024);
    const QString a65537(65537, u'a');
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
    } cases[] = {
        {"1,000 Chinese lines", GbkLines(thousand), thousand},
        {"Chinese lines beyond the first piece", GbkLines(beyondFirstPiece), beyondFirstPiece},
        {"a character cut by the first piece", QByteArray(65538, 'a') + "\xD6\xD0\n", {QString(65538, u'a') + zhong}},
        // 81 41 is "丄".
        {"0xFF and a character across the first piece", QByteArray(65537, 'a') + "\xFF\x81\x41" "tail\n",
         {a65537 + QString::fromUtf8("?\xE4\xB8\x84" "tail")}},
        {"two 0xFF bytes and a character", QByteArray(65536, 'a') + "\xFF\xFF\xD6\xD0\n",
         {QString(65536, u'a') + "??" + zhong}},
        {"a lead byte before a line end where the first piece ends", QByteArray(65538, 'a') + "\xD6\nb",
         {QString(65538, u'a') + "?", "b"}},
        {"a lead byte before 0xFF", QByteArray(65538, 'a') + "\xD6\xFF" "b", {QString(65538, u'a') + "??b"}},
        {"a lead byte that ends the file", "x\xD6", {"x?"}},
        // 0x80 is the euro sign, a character of one byte.
        {"0x80 where the first piece ends", QByteArray(65538, 'a') + "\x80\xD6\xD0",
         {QString(65538, u'a') + QString::fromUtf8("\xE2\x82\xAC") + zhong}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectEveryReaderReads(c.Bytes, c.Lines);
    }
}

// Bytes that make no GBK character, and characters, put on every side of
// each seam at which a file without a mark is read in pieces: ending before
// it, cut by it at each of their bytes, beginning at it and after it, amid
// ASCII or amid Chinese text whose characters end at each seam or are cut
// by it. Both readers read each file as the reference does.
TEST(TextFileTest, BytesOfNoGbkCharacterReadAsByThemselvesOnEverySideOfEachSeam) {
    const test::TFreedMemoryKept freedMemoryKept;
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"0xFF", "\xFF"},
        {"two 0xFF", "\xFF\xFF"},
        {"0xFF and a character whose trail is ASCII", "\xFF\x81\x41"},
        {"0xFF and a character", "\xFF\xD6\xD0"},
        {"0x80", "\x80"},
        {"0x80 twice", "\x80\x80"},
        {"a lone lead byte", "\xD6"},
        {"three lead bytes", "\xD6\xD6\xD6"},
        {"a lead byte and a line end", "\xD6\n"},
        {"a lead byte and DEL", "\x81\x7F"},
        {"a lead byte and 0xFF", "\xD6\xFF"},
        {"a lead byte and a blank", "\xD6 "},
        {"a pair the table leaves undefined", "\xA1\x40"},
        // Characters across the seams read as themselves.
        {"a character", "\xD6\xD0"},
        {"a character whose trail is ASCII", "\x81\x40"},
        {"a character whose trail is 0x80", "\x81\x80"},
        {"two characters", "\xD6\xD0\xCE\xC4"},
        {"a line end", "\r\n"},
    };
    const QByteArray chinese = QByteArray("\xD6\xD0").repeated(16);
    const struct {
        const char* Name;
        QByteArray Bytes;
        qsizetype Before;  // how many of the bytes lie before each seam
    } surroundings[] = {
        {"amid ASCII", "", 0},
        {"amid Chinese ending at each seam", chinese, 16},
        {"amid Chinese cut by each seam", chinese, 15},
    };
    for (const auto& c : cases) {
        TWrongReads wrong;
        int files = 0;
        for (const auto& around : surroundings) {
            for (qsizetype offset = -c.Bytes.size() - 2; offset <= 2; ++offset, ++files) {
                QByteArray file(TTextDecoder::kMarkBytes + kSeams[2] + 64, 'a');
                for (const qsizetype seam : kSeams) {
                    const qsizetype at = TTextDecoder::kMarkBytes + seam;
                    file.replace(at - around.Before, around.Bytes.size(), around.Bytes);
                    file.replace(at + offset, c.Bytes.size(), c.Bytes);
                }
                wrong.Check(file, GbkCharacterByCharacter(file));
            }
        }
        EXPECT_EQ(wrong.Whole, 0) << c.Name << ", of " << files << " files read whole;" << AroundTheSeams(wrong.FirstWrong);
        EXPECT_EQ(wrong.InPieces, 0) << c.Name << ", of " << files << " files read in pieces;"
                                     << AroundTheSeams(wrong.FirstWrong);
    }
}

// Files of ASCII text with GBK characters across each seam, over which one
// to four runs of bytes that make no GBK character are put at and near the
// seams: both readers read each file as the reference does, and so alike.
TEST(TextFileTest, RandomFilesWithBytesOfNoGbkCharacterNearTheSeamsReadAsTheReferenceDoes) {
    const test::TFreedMemoryKept freedMemoryKept;
    const QByteArray broken[] = {"\xFF", "\xFF\xFF", "\xFF\x81\x41", "\x80", "\xD6", "\xD6\xD6\xD6",
                                 "\xD6\n", "\x81\x7F", "\xD6\xFF", "\xD6 ", "\xA1\x40"};
    const QByteArray characters[] = {"a", "\r\n", "\xD6\xD0", "\xCE\xC4", "\x81\x40", "\x81\x80", "\x80"};
    std::mt19937 random(20261216);
    constexpr int kFiles = 3000;
    TWrongReads wrong;
    for (int file = 0; file < kFiles; ++file) {
        QByteArray bytes(TTextDecoder::kMarkBytes + kSeams[2] + 64, 'a');
        for (const qsizetype seam : kSeams) {
            QByteArray across;
            while (across.size() < 24) across += characters[random() % std::size(characters)];
            bytes.replace(TTextDecoder::kMarkBytes + seam - 12 - static_cast<qsizetype>(random() % 4), across.size(),
                          across);
        }
        for (int count = 1 + static_cast<int>(random() % 4); count > 0; --count) {
            const QByteArray& run = broken[random() % std::size(broken)];
            const qsizetype seam = kSeams[random() % std::size(kSeams)];
            bytes.replace(TTextDecoder::kMarkBytes + seam + static_cast<qsizetype>(random() % 13) - 6, run.size(), run);
        }
        wrong.Check(bytes, GbkCharacterByCharacter(bytes));
    }
    EXPECT_EQ(wrong.Differing, 0) << "of " << kFiles << " files the readers read differently";
    EXPECT_EQ(wrong.Whole, 0) << "of " << kFiles << " files read whole;" << AroundTheSeams(wrong.FirstWrong);
    EXPECT_EQ(wrong.InPieces, 0) << "of " << kFiles << " files read in pieces;" << AroundTheSeams(wrong.FirstWrong);
}

// The odd last byte of a UTF-16 file (a program appended one byte, or the
// file was cut) reads as its Latin-1 character to every reader, rather than
// vanishing; whole UTF-16 files read as before.
TEST(TextFileTest, TheOddLastByteOfAUtf16FileReadsAsItsLatin1Character) {
    const QStringList thousand = ChineseLines(1000);
    const QStringList beyondFirstPiece = ChineseLines(4000);
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
    } cases[] = {
        {"1,000 Chinese lines", Utf16LeLines(thousand), thousand},
        {"lines beyond the first piece", Utf16LeLines(beyondFirstPiece), beyondFirstPiece},
        {"big endian", QByteArray("\xFE\xFF\x4E\x2D\x00\x0A\x00z", 8), {QString::fromUtf8("\xE4\xB8\xAD"), "z"}},
        {"one byte appended", Utf16LeLines({"a", "b"}) + "z", {"a", "b", "z"}},
        {"one byte after the first piece", Utf16LeLines(beyondFirstPiece) + "z", beyondFirstPiece + QStringList{"z"}},
        {"the mark and one byte", QByteArray("\xFF\xFEz"), {"z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectEveryReaderReads(c.Bytes, c.Lines);
    }
    // A piece that ends inside a character waits for the next.
    TTextDecoder decoder;
    EXPECT_EQ(decoder.Start(QByteArrayView("\xFF\xFEx", 3)), 2);
    EXPECT_EQ(decoder.Decode(QByteArrayView("x\0y", 3), false), "x");
    EXPECT_EQ(decoder.Decode(QByteArrayView("\0z", 2), true), "yz");
}

TEST(TextFileTest, SavesGbkWithCrLfAfterEveryLine) {
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    EXPECT_EQ(TextLinesToBytes({zhong, "b"}), QByteArray("\xD6\xD0\r\nb\r\n"));
    // The text's own question marks are no loss.
    EXPECT_EQ(TextLinesToBytes({"?", zhong + "??"}), QByteArray("?\r\n\xD6\xD0??\r\n"));
}

// A text with a character GBK cannot hold is written whole as UTF-8 after
// its mark, and reads back as it was.
TEST(TextFileTest, SavesUtf8WithItsMarkWhenGbkWouldLoseACharacter) {
    const QString mixed = QString::fromUtf8("Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93 ?");
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    const QByteArray bytes = TextLinesToBytes({zhong, mixed});
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + zhong.toUtf8() + "\r\n" + mixed.toUtf8() + "\r\n");
    EXPECT_EQ(TextLinesFromBytes(bytes), QStringList({zhong, mixed}));
}

// GBK bytes that would begin as the UTF-8 mark are not written: the text is
// written as UTF-8 after the mark, and reads back as it was.
TEST(TextFileTest, SavesUtf8WhenGbkWouldBeginAsTheMark) {
    const QString suo = kLikeTheMark.first(1);
    const struct {
        QStringList Lines;
        QByteArray Bytes;
    } cases[] = {
        {{kLikeTheMark, "b"}, "\xEF\xBB\xBF" + kLikeTheMark.toUtf8() + "\r\nb\r\n"},
        {{suo}, "\xEF\xBB\r\n"},  // only the first two bytes of the mark
        {{"b", kLikeTheMark}, "b\r\n" + kGbkLikeTheMark + "\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextLinesToBytes(c.Lines), c.Bytes) << c.Lines.join('|').toStdString();
        EXPECT_EQ(TextLinesFromBytes(c.Bytes), c.Lines) << c.Lines.join('|').toStdString();
    }
}

TEST(TextFileTest, AFileOfMoreLinesThanTheReaderTakesIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("three.txt");
    SaveTextFileLines(path, {"a", "b", "c"});
    EXPECT_EQ(LoadTextFileLines(path, kMaxTextFileBytes, 3), QStringList({"a", "b", "c"}));
    try {
        LoadTextFileLines(path, kMaxTextFileBytes, 2);
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot read file \"%1\". It has more than 2 lines").arg(path));
    }
}

TEST(TextFileTest, ASaveThatCannotCompleteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    SaveTextFileLines(path, {"old"});
    EXPECT_EQ(LoadTextFileLines(path), QStringList{"old"});
    // A folder that cannot take the temporary file refuses the save.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(dir.path()).isWritable()) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_THROW(SaveTextFileLines(path, {"new"}), Exception);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(LoadTextFileLines(path), QStringList{"old"});
}

TEST(TextFileTest, AFolderThatTakesNoNewFileKeepsTheOldOne) {
    // The kernel's own files: the old file is there, but no temporary file
    // can be made beside it, whatever the rights.
    const QString path = "/proc/version";
    if (!QFile::exists(path)) GTEST_SKIP() << "no /proc";
    const QStringList before = LoadTextFileLines(path);
    EXPECT_THROW(SaveTextFileLines(path, {"new"}), Exception);
    EXPECT_EQ(LoadTextFileLines(path), before);
}

// A read takes memory for what the file holds, not for the largest file it
// would take: a small file reads while the system has little memory left.
TEST(TextFileTest, ASmallFileReadsWithoutMemoryForTheLargestOne) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than a cap leaves";
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("small.txt");
    SaveTextFileLines(path, {"a = 1"});
    const test::TAddressSpaceCap cap(16L << 20);
    ASSERT_TRUE(cap.Capped());
    EXPECT_EQ(ReadFileBytes(path, kMaxDataFileBytes), QByteArray("a = 1\r\n"));
    EXPECT_EQ(LoadTextFileLines(path), QStringList{"a = 1"});
}

TEST(TextFileTest, AMissingFileRaisesWithItsName) {
    try {
        LoadTextFileLines("/nonexistent/x.txt");
        FAIL();
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().contains("/nonexistent/x.txt"));
    }
}

// A file read in pieces is read as it was when it was opened: bytes
// appended meanwhile are not taken.
TEST(FileReaderTest, ReadsUpToTheSizeSeenAtOpen) {
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.flush();
    TBoundedFileReader reader(path, 1 << 20);
    EXPECT_EQ(reader.Read(4), "0123");
    file.write("appended");
    file.flush();
    EXPECT_EQ(reader.Read(100), "456789");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Read(100), "");
    reader.Rewind();
    EXPECT_EQ(reader.Read(100), "0123456789");
    EXPECT_THROW(TBoundedFileReader("/dev/zero", 1 << 20), Exception);
}

// Pieces are cut between characters: a character that straddles the end of
// a piece is decoded whole, in every encoding. (The first piece ends at byte
// 65539: the three bytes read for the mark and 64 KB more.)
TEST(FileReaderTest, ACharacterSplitBetweenPiecesIsDecodedWhole) {
    const QString zhong = QString::fromUtf8("\xE4\xB8\xAD");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"GBK", QByteArray(65538, 'a') + "\xD6\xD0" + "b"},
        {"UTF-8", "\xEF\xBB\xBF" + QByteArray(65535, 'a') + "\xE4\xB8\xAD" + "b"},
        {"UTF-16", QByteArray("\xFF\xFE", 2) + QByteArray("a\0", 2).repeated(32768) + QByteArray("\x2D\x4E", 2) +
                       QByteArray("b\0", 2)},
    };
    for (const auto& c : cases) {
        TTextFileReader reader(c.bytes);
        QString text;
        for (QString piece = reader.Read(); !piece.isEmpty(); piece = reader.Read()) text += piece;
        ASSERT_TRUE(text.endsWith(zhong + "b")) << c.name;
        EXPECT_EQ(text.count(zhong), 1) << c.name;
        EXPECT_FALSE(text.contains(QChar(QChar::ReplacementCharacter))) << c.name;
    }
}

}  // namespace
}  // namespace qv8
