#pragma once

#include <QByteArray>
#include <QFontDatabase>
#include <QString>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace qv8::test {

// A TrueType font, made here, that maps the control characters U+0000 and
// U+0001 and one letter, the combining small r above (U+036C), which the
// installed fonts lack, with a line two ems tall, taller than theirs. It
// stands for the fallback fonts (Noto Sans Mono among them) whose character
// maps carry control characters: the font configuration's character sets
// leave control characters out, so Qt asks such a font for them only once
// another character has made it load the font.
class TControlCharacterFont {
public:
    static constexpr char16_t kLetter = 0x036C;

    static QByteArray Bytes() {
        const std::map<QByteArray, QByteArray> tables{
            {"OS/2", Os2()}, {"cmap", Cmap()}, {"glyf", Glyf()}, {"head", Head()}, {"hhea", Hhea()},
            {"hmtx", Hmtx()}, {"loca", Loca()}, {"maxp", Maxp()}, {"name", Name()}, {"post", Post()},
        };
        return Sfnt(tables);
    }

private:
    static constexpr int kUnitsPerEm = 1000;
    static constexpr int kAscender = 1600;
    static constexpr int kDescender = 400;
    // Glyphs: the missing glyph, U+0000 and U+0001 (empty, no advance, as
    // fonts draw them), and the letter, a square.
    static constexpr int kGlyphs = 4;
    static constexpr int kSquare = 400;

    static QString Family() { return QStringLiteral("QV8 Control Characters"); }

    // The binary search fields of the font's directory and of a character
    // map: the largest power of two not above a count, and its logarithm.
    struct TSearch {
        unsigned Power = 1;
        unsigned Log = 0;
    };
    static TSearch SearchFor(unsigned count) {
        TSearch search;
        while (search.Power * 2 <= count) {
            search.Power *= 2;
            ++search.Log;
        }
        return search;
    }

    static void U16(QByteArray& out, unsigned value) {
        out.append(static_cast<char>((value >> 8) & 0xFF));
        out.append(static_cast<char>(value & 0xFF));
    }
    static void U32(QByteArray& out, std::uint32_t value) {
        U16(out, value >> 16);
        U16(out, value & 0xFFFF);
    }
    static void I16(QByteArray& out, int value) {
        U16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }

    static QByteArray Head() {
        QByteArray t;
        U32(t, 0x00010000);  // version
        U32(t, 0x00010000);  // font revision
        U32(t, 0);           // checksum adjustment
        U32(t, 0x5F0F3CF5);  // magic number
        U16(t, 0x000B);      // baseline at 0, integer scaling
        U16(t, kUnitsPerEm);
        for (int i = 0; i < 4; ++i) U32(t, 0);  // created, modified
        I16(t, 0);                               // bounds of every glyph
        I16(t, -kDescender);
        I16(t, kSquare);
        I16(t, kAscender);
        U16(t, 0);   // style
        U16(t, 8);   // smallest readable size
        I16(t, 2);   // direction hint
        I16(t, 0);   // short offsets in loca
        I16(t, 0);   // glyph data format
        return t;
    }

    static QByteArray Hhea() {
        QByteArray t;
        U32(t, 0x00010000);
        I16(t, kAscender);
        I16(t, -kDescender);
        I16(t, 0);  // line gap
        U16(t, kSquare);
        I16(t, 0);
        I16(t, 0);
        I16(t, kSquare);
        I16(t, 1);  // caret slope rise
        I16(t, 0);
        I16(t, 0);
        for (int i = 0; i < 4; ++i) I16(t, 0);
        I16(t, 0);  // metric data format
        U16(t, kGlyphs);
        return t;
    }

    static QByteArray Maxp() {
        QByteArray t;
        U32(t, 0x00010000);
        U16(t, kGlyphs);
        U16(t, 4);  // points
        U16(t, 1);  // contours
        U16(t, 0);
        U16(t, 0);
        U16(t, 2);  // zones
        for (int i = 0; i < 8; ++i) U16(t, 0);
        return t;
    }

    static QByteArray Os2() {
        QByteArray t;
        U16(t, 1);               // version
        I16(t, kSquare);         // average width
        U16(t, 400);             // weight
        U16(t, 5);               // width
        U16(t, 0);               // embedding allowed
        for (int i = 0; i < 10; ++i) I16(t, 0);  // sub- and superscript, strike-out
        I16(t, 0);               // family class
        t.append(QByteArray(10, '\0'));  // panose
        for (int i = 0; i < 4; ++i) U32(t, i == 0 ? 0x3 : 0);  // Latin and Latin-1
        t.append("QV8 ");        // vendor
        U16(t, 0x40);            // regular
        U16(t, 0);               // first character
        U16(t, kLetter);         // last character
        I16(t, kAscender);       // typographic ascender, descender, gap
        I16(t, -kDescender);
        I16(t, 0);
        U16(t, kAscender);       // Windows ascent and descent
        U16(t, kDescender);
        U32(t, 1);               // code pages: Latin 1
        U32(t, 0);
        return t;
    }

    static QByteArray Hmtx() {
        QByteArray t;
        for (int advance : {kSquare, 0, 0, kSquare}) {
            U16(t, advance);
            I16(t, 0);
        }
        return t;
    }

    // Format 4 for the Windows Unicode map: U+0000-U+0001, the letter and
    // the closing segment.
    static QByteArray Cmap() {
        struct TSegment {
            unsigned First;
            unsigned Last;
            unsigned Glyph;
        };
        const std::vector<TSegment> segments{{0x0000, 0x0001, 1}, {kLetter, kLetter, 3}, {0xFFFF, 0xFFFF, 0}};
        const auto count = static_cast<unsigned>(segments.size());
        QByteArray sub;
        U16(sub, 4);
        U16(sub, 16 + 8 * count);
        U16(sub, 0);
        U16(sub, 2 * count);
        const TSearch search = SearchFor(count);
        U16(sub, 2 * search.Power);
        U16(sub, search.Log);
        U16(sub, 2 * count - 2 * search.Power);
        for (const TSegment& s : segments) U16(sub, s.Last);
        U16(sub, 0);
        for (const TSegment& s : segments) U16(sub, s.First);
        for (const TSegment& s : segments) U16(sub, s.Last == 0xFFFF ? 1 : (s.Glyph - s.First) & 0xFFFF);
        for (std::size_t i = 0; i < segments.size(); ++i) U16(sub, 0);
        QByteArray t;
        U16(t, 0);
        U16(t, 1);
        U16(t, 3);  // Windows
        U16(t, 1);  // Unicode BMP
        U32(t, 12);
        return t + sub;
    }

    // The missing glyph and the letter are squares; the control
    // characters have no outline.
    static QByteArray SquareGlyph() {
        QByteArray g;
        I16(g, 1);  // contours
        I16(g, 0);
        I16(g, 0);
        I16(g, kSquare);
        I16(g, kSquare);
        U16(g, 3);  // last point
        U16(g, 0);  // no instructions
        for (int i = 0; i < 4; ++i) g.append('\x01');  // on curve, long coordinates
        for (int dx : {0, 0, kSquare, 0}) I16(g, dx);
        for (int dy : {0, kSquare, 0, -kSquare}) I16(g, dy);
        return g;
    }

    static QByteArray Glyf() { return SquareGlyph() + SquareGlyph(); }

    static QByteArray Loca() {
        const int square = static_cast<int>(SquareGlyph().size());
        QByteArray t;
        for (int offset : {0, square, square, square, 2 * square}) U16(t, offset / 2);
        return t;
    }

    static QByteArray Name() {
        const std::vector<std::pair<int, QString>> names{
            {1, Family()}, {2, QStringLiteral("Regular")}, {4, Family()}, {6, QStringLiteral("QV8ControlCharacters")}};
        QByteArray strings;
        QByteArray records;
        for (const auto& [id, text] : names) {
            QByteArray utf16;
            for (QChar c : text) U16(utf16, c.unicode());
            U16(records, 3);
            U16(records, 1);
            U16(records, 0x0409);
            U16(records, id);
            U16(records, static_cast<unsigned>(utf16.size()));
            U16(records, static_cast<unsigned>(strings.size()));
            strings += utf16;
        }
        QByteArray t;
        U16(t, 0);
        U16(t, static_cast<unsigned>(names.size()));
        U16(t, static_cast<unsigned>(6 + records.size()));
        return t + records + strings;
    }

    static QByteArray Post() {
        QByteArray t;
        U32(t, 0x00030000);  // no glyph names
        for (int i = 0; i < 7; ++i) U32(t, 0);
        return t;
    }

    static std::uint32_t Checksum(QByteArray table) {
        while (table.size() % 4 != 0) table.append('\0');
        std::uint32_t sum = 0;
        for (qsizetype i = 0; i < table.size(); i += 4)
            sum += qFromBigEndian<std::uint32_t>(reinterpret_cast<const uchar*>(table.constData() + i));
        return sum;
    }

    static QByteArray Sfnt(const std::map<QByteArray, QByteArray>& tables) {
        const auto count = static_cast<unsigned>(tables.size());
        const TSearch search = SearchFor(count);
        QByteArray directory;
        U32(directory, 0x00010000);
        U16(directory, count);
        U16(directory, 16 * search.Power);
        U16(directory, search.Log);
        U16(directory, 16 * count - 16 * search.Power);
        QByteArray data;
        const std::uint32_t offset = 12 + 16 * count;
        for (const auto& [tag, table] : tables) {
            directory += tag;
            U32(directory, Checksum(table));
            U32(directory, offset + static_cast<std::uint32_t>(data.size()));
            U32(directory, static_cast<std::uint32_t>(table.size()));
            data += table;
            while (data.size() % 4 != 0) data.append('\0');
        }
        return directory + data;
    }
};

// The font added to the application's fonts for the life of the object.
// Adding and removing a font starts Qt's font engines afresh, as in a new
// process: no fallback font is loaded yet.
class TAddedControlCharacterFont {
public:
    TAddedControlCharacterFont() : FId(QFontDatabase::addApplicationFontFromData(TControlCharacterFont::Bytes())) {}
    ~TAddedControlCharacterFont() {
        if (FId >= 0) QFontDatabase::removeApplicationFont(FId);
    }
    TAddedControlCharacterFont(const TAddedControlCharacterFont&) = delete;
    TAddedControlCharacterFont& operator=(const TAddedControlCharacterFont&) = delete;
    bool Added() const { return FId >= 0; }

private:
    int FId = -1;
};

}  // namespace qv8::test
