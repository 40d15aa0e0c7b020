/*
 * Turns numbers into the text the data files hold, and reads text and binary data files back piece
 * by piece. On the text side, NextLine has to come before the cells of a line: it sets the two
 * flags, FInLine and FCellsLeft, that ReadCell and ReadRestOfLine go by, and both leave the line
 * end for the next NextLine to consume. All scanning goes through Peek, which loads the next piece
 * when one runs out; the byte reader does the same through Fill. A cell gathers its characters
 * with Append and is only parsed when Number or IsNumber is called.
 */
#include "qv8/widgets/plot/vPlotDataFileReader.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"

namespace qv8::plot {
namespace {

constexpr qsizetype kKeptTailChars = 64;
constexpr qint64 kBytePieceBytes = 64 * 1024;

// Being noreturn lets ReadLine end on this call without returning a value.
[[noreturn]] void RaiseInvalidData() { throw Exception(QStringLiteral("Invalid Data")); }

// The 15-digit text of a double from here on is past the double range.
constexpr double kLargestFifteenDigitsInRange = 1.797693134862315e308;

std::optional<double> SpecialNumber(const QString& text) {
    if (text.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) return std::numeric_limits<double>::quiet_NaN();
    if (text.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0) return std::numeric_limits<double>::infinity();
    if (text.compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0) return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

}  // namespace

// ---- Numbers ----

int DataFileNumberChars(double value, char* out) {
    // An infinity passes the first comparison too, so isfinite sends it on to FloatToChars; a NaN
    // fails the comparison and goes there as well.
    if (std::abs(value) >= kLargestFifteenDigitsInRange && std::isfinite(value)) {
        const QByteArray text = FloatToShortestText(value).toLatin1();
        std::memcpy(out, text.constData(), static_cast<std::size_t>(text.size()));
        return static_cast<int>(text.size());
    }
    return FloatToChars(value, out);
}

QString DataFileNumberText(double value) {
    char text[kFloatCharsCapacity];
    // The buffer gets no terminating zero here, so the returned length must go with it.
    return QString::fromLatin1(text, DataFileNumberChars(value, text));
}

// ---- TvDataCell ----

void TvDataCell::Clear() {
    Text.clear();
    Tail.clear();
    Cut = false;
    EndedBySeparator = false;
}

void TvDataCell::Append(QChar c) {
    // A cell of exactly 4096 characters stays whole; the 4097th sets Cut, and from then on Text no
    // longer changes.
    if (!Cut && Text.size() < kKeptChars) {
        Text += c;
        return;
    }
    Cut = true;
    Tail += c;
    // Trimming in batches avoids shifting the text for each character: at 128 characters the first
    // 64 go, so Tail never holds more than 127 between calls.
    if (Tail.size() >= 2 * kKeptTailChars) Tail.remove(0, Tail.size() - kKeptTailChars);
}

// The cell's text as a number is read from it.
QString TvDataCell::NumberText(bool decimalComma) const {
    QString text = Text.trimmed();
    if (decimalComma) {
        const qsizetype comma = text.indexOf(u',');
        // Only the first comma changes: "1,5" becomes "1.5", while "1,234,5" becomes "1.234,5".
        if (comma >= 0) text[comma] = u'.';
    }
    return text;
}

double TvDataCell::Number(bool decimalComma) const {
    if (Cut) {
        // As StrToFloat names a long text: by its start.
        throw EConvertError(QStringLiteral("'%1...' is not a valid floating point value").arg(Text.left(64)));
    }
    const QString text = NumberText(decimalComma);
    if (const std::optional<double> special = SpecialNumber(text)) return *special;
    return StrToFloat(text);
}

bool TvDataCell::IsNumber() const {
    if (Cut) return false;
    const QString text = NumberText(true);
    double value = 0;
    return SpecialNumber(text).has_value() || TryStrToFloat(text, value);
}

// ---- TvDataTextReader ----

bool TvDataTextReader::Peek(QChar& c) {
    // An empty piece means the end of the text, and c is then left as it was. Skip does no check
    // of its own, so it may only follow a Peek that succeeded.
    while (FPosition >= FChars.size()) {
        FChars = FText.Read();
        FPosition = 0;
        if (FChars.isEmpty()) return false;
    }
    c = FChars.at(FPosition);
    return true;
}

void TvDataTextReader::SkipLineEnd() {
    QChar c;
    if (!Peek(c) || !IsLineEnd(c)) return;
    Skip();
    // The second Peek overwrites c, so the CR test must come first. It also loads the next piece
    // when CR and LF fall on either side of a piece boundary, which keeps the pair one line end.
    if (c == u'\r' && Peek(c) && c == u'\n') Skip();
}

void TvDataTextReader::Restart() {
    FText.Rewind();
    FChars.clear();
    FPosition = 0;
    // With FInLine still set, the next NextLine would skip the first line. The separator is kept.
    FInLine = false;
    FCellsLeft = false;
}

bool TvDataTextReader::FirstLineContains(QChar wanted) {
    Restart();
    bool found = false;
    QChar c;
    while (!found && Peek(c) && !IsLineEnd(c)) {
        found = c == wanted;
        Skip();
    }
    Restart();
    return found;
}

bool TvDataTextReader::NextLine() {
    QChar c;
    if (FInLine) {
        while (Peek(c) && !IsLineEnd(c)) Skip();
        SkipLineEnd();
    }
    // An empty line still counts as a line, as Peek finds its line end, and ReadCell then gives
    // one blank cell for it.
    FInLine = Peek(c);
    FCellsLeft = FInLine;
    return FInLine;
}

bool TvDataTextReader::ReadCell(TvDataCell& cell) {
    if (!FCellsLeft) return false;
    cell.Clear();
    QChar c;
    while (Peek(c) && !IsLineEnd(c)) {
        Skip();
        if (c == FSeparator) {
            cell.EndedBySeparator = true;
            // With tabs, "a", tab, tab, "b" gives three cells, the middle one empty, while "a",
            // tab, "b", tab gives two.
            FCellsLeft = Peek(c) && !IsLineEnd(c);
            return true;
        }
        cell.Append(c);
    }
    FCellsLeft = false;
    return true;
}

void TvDataTextReader::ReadRestOfLine(TvDataCell& cell) {
    cell.Clear();
    QChar c;
    // After a separator that ended the line FCellsLeft is already false, and the cell stays empty.
    while (FCellsLeft && Peek(c) && !IsLineEnd(c)) {
        Skip();
        cell.Append(c);
    }
    FCellsLeft = false;
}

// ---- TvDataByteReader ----

bool TvDataByteReader::Fill() {
    if (FPosition < FPiece.size()) return true;
    FPiece = FBytes.Read(kBytePieceBytes);
    FPosition = 0;
    return !FPiece.isEmpty();
}

// Asking may read the next piece from the file, but it consumes no byte.
bool TvDataByteReader::AtEnd() { return !Fill(); }

char TvDataByteReader::ReadByte() {
    if (!Fill()) RaiseInvalidData();
    return FPiece.at(FPosition++);
}

void TvDataByteReader::Rewind() {
    FBytes.Rewind();
    // Bytes left in the old piece would otherwise be served before those at the start of the file.
    FPiece.clear();
    FPosition = 0;
}

QByteArray TvDataByteReader::ReadLine(qsizetype maxLength) {
    QByteArray line;
    while (!AtEnd()) {
        const char c = ReadByte();
        if (c == '\n') {
            if (line.endsWith('\r')) line.chop(1);
            return line;
        }
        // Stops a file without an LF from being gathered whole. The test precedes the append, so
        // with maxLength 80 a line of 80 characters and its CR still passes.
        if (line.size() > maxLength) RaiseInvalidData();
        line += c;
    }
    RaiseInvalidData();
}

float TvDataByteReader::ReadFloat() {
    char raw[sizeof(float)];
    // Byte by byte, as a float may straddle two pieces.
    for (char& byte : raw) byte = ReadByte();
    return qFromLittleEndian<float>(raw);
}

}  // namespace qv8::plot
