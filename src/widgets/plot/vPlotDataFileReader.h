#pragma once

#include <QByteArray>
#include <QString>

#include "qv8/platform/FileReader.h"

namespace qv8::plot {

// A number as the data files write it: FloatToStr's 15 significant digits,
// except for the largest doubles, whose 15 digits round past the double
// range and would not read back: they take the digits that read back
// exactly. Not-a-number and the infinities read "NAN", "INF" and "-INF",
// which the reader takes.
QString DataFileNumberText(double value);
// The same text written into out, which holds at least kFloatCharsCapacity
// bytes; returns its length.
int DataFileNumberChars(double value, char* out);

// One cell of a text data file. A cell longer than any number or title the
// plot writes keeps only its start and its end, so one huge cell costs no
// more memory than a short one.
struct TvDataCell {
    static constexpr qsizetype kKeptChars = 4096;

    QString Text;  // the cell, or its first kKeptChars characters when Cut
    QString Tail;  // when Cut, its last characters
    bool Cut = false;
    bool EndedBySeparator = false;

    QString Trimmed() const { return Text.trimmed(); }
    bool IsBlank() const { return !Cut && Trimmed().isEmpty(); }
    bool StartsWith(QLatin1String start) const { return Text.startsWith(start, Qt::CaseInsensitive); }
    bool EndsWith(QLatin1String end) const { return (Cut ? Tail : Text).endsWith(end, Qt::CaseInsensitive); }
    // The cell as a number; with decimalComma the first ',' stands for '.'.
    // "NAN", "INF" and "-INF" (any case) are taken as the writer writes them.
    // A cut cell is no number: it raises the message of an unreadable one.
    double Number(bool decimalComma) const;
    // Whether Number reads the cell (with a decimal comma) without raising.
    bool IsNumber() const;

    void Clear();
    void Append(QChar c);

private:
    QString NumberText(bool decimalComma) const;
};

// A text data file read cell by cell, as the cells are asked for, so that
// reading keeps one cell and one piece of the file, whatever the length of
// its lines. Lines end at CR, LF or CR LF; a line is split at each
// separator, and a separator at a line's end adds no empty cell.
class TvDataTextReader {
public:
    TvDataTextReader(const QString& fileName, qint64 maxBytes) : FText(fileName, maxBytes) {}
    explicit TvDataTextReader(const QByteArray& bytes) : FText(bytes) {}

    // Whether the first line holds c; reading then starts again at the
    // first line.
    bool FirstLineContains(QChar c);
    void SetSeparator(QChar value) { FSeparator = value; }
    // Goes to the start of the next line, skipping what is left of the
    // current one; false at the end of the file.
    bool NextLine();
    // The next cell of the current line; false when the line has none left.
    bool ReadCell(TvDataCell& cell);
    // What is left of the current line, separators included, as one cell.
    void ReadRestOfLine(TvDataCell& cell);

private:
    bool Peek(QChar& c);
    void Skip() { ++FPosition; }
    static bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
    void SkipLineEnd();
    void Restart();

    TTextFileReader FText;
    QString FChars;
    qsizetype FPosition = 0;
    QChar FSeparator = u'\t';
    bool FInLine = false;
    bool FCellsLeft = false;
};

// A binary data file read as bytes, as they are asked for.
class TvDataByteReader {
public:
    TvDataByteReader(const QString& fileName, qint64 maxBytes) : FBytes(fileName, maxBytes) {}
    explicit TvDataByteReader(const QByteArray& bytes) : FBytes(bytes) {}

    // The bytes up to the next LF (a CR before it dropped). A line longer
    // than maxLength, or none before the end, raises "Invalid Data".
    QByteArray ReadLine(qsizetype maxLength);
    // A little-endian 32-bit float; fewer than four bytes left raise
    // "Invalid Data".
    float ReadFloat();
    // Only when not AtEnd.
    char ReadByte();
    bool AtEnd();
    void Rewind();

private:
    bool Fill();

    TBoundedFileReader FBytes;
    QByteArray FPiece;
    qsizetype FPosition = 0;
};

}  // namespace qv8::plot
