#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv8::plot {

// A growable block of bytes with a read/write position, and the text
// operations the library's files are written and read with: 8-bit text in the
// system code page, one line at a time.
class TvMemoryStream {
public:
    TvMemoryStream() = default;
    explicit TvMemoryStream(QByteArray bytes) : FBytes(std::move(bytes)) {}
    virtual ~TvMemoryStream() = default;

    const QByteArray& Bytes() const { return FBytes; }
    qsizetype Size() const { return FBytes.size(); }
    qsizetype Position() const { return FPosition; }
    void SetPosition(qsizetype value) { FPosition = value; }
    // Writes at the position (overwriting, then growing) and moves past.
    void Write(const QByteArray& bytes);
    void Clear();

    // Raises "String Exceeds 255 Characters" for 256 characters or more,
    // before anything is written.
    void WriteString(const QString& value);
    void WriteCRLF();
    void WriteStringCRLF(const QString& value);
    // The next byte as the character of the same code; raises "EOF" when that
    // byte is the last of the stream (or there is none).
    QChar ReadChar();

private:
    QByteArray FBytes;
    qsizetype FPosition = 0;
};

// The minimal XML of the scheme files: one element per line, no declaration,
// attributes or escaping; names compare exactly.
class TvXMLMemoryStream : public TvMemoryStream {
public:
    using TvMemoryStream::TvMemoryStream;

    const QString& CurrentElementStart() const { return FCurrentElementStart; }

    void StartElement(const QString& name);
    void EndElement(const QString& name);
    void WriteElement(const QString& name, const QString& value);

    // The name of the next start tag; end tags on the way are passed over and
    // attributes after a blank are ignored.
    QString GetNameElementStart();
    void GotoElementStart(const QString& name);
    // The text up to the next "<", on which the stream is left.
    QString GetElementValue();
    // The name of the end tag that must follow at once.
    QString GetNameElementStop();
    QString GetElement(const QString& name);
    // The next tag's inside ("Scheme", "/Scheme") or text piece, skipping
    // line breaks.
    QString GetNextPiece();
    QString PeekNextPiece();

private:
    QChar PeekChar();
    QString CollectName();

    QString FCurrentElementStart;
};

// The line list of a scheme tells by its class where the scheme came from:
// the user's file or the library's own.
class TvSchemeLineList : public QStringList {
public:
    virtual ~TvSchemeLineList() = default;
    virtual bool IsUser() const = 0;
};

class TvUserSchemeList : public TvSchemeLineList {
public:
    bool IsUser() const override { return true; }
};

class TvVarnexSchemeList : public TvSchemeLineList {
public:
    bool IsUser() const override { return false; }
};

// Where a digital trace starts, stops and changes state.
struct TDigitalSequenceData {
    bool StartSet = false;
    double StartXValue = 0;
    bool StartYValue = false;
    bool StopSet = false;
    double StopXValue = 0;
    bool TransitionSet = false;
    double TransitionXValue = 0;

    // Clears the three flags; the values stay.
    void Clear() { StartSet = StopSet = TransitionSet = false; }
};

// The extremes and the first and last value of one pixel column of a trace.
struct TvPlotMinMaxPoint {
    bool Empty = true;
    int XPixels = 0;
    double XValue = 0;
    double YMax = -1e301;
    double YMin = 1e301;
    double YFirst = 0;
    double YLast = 0;

    void Clear();
    // Inline: a trace of a million points adds each of them.
    void AddData(double newXValue, double newYValue, int newXPixels) {
        if (Empty) {
            Empty = false;
            XPixels = newXPixels;
            XValue = newXValue;
            YFirst = newYValue;
        }
        if (newYValue > YMax) YMax = newYValue;
        if (!(newYValue >= YMin)) YMin = newYValue;
        YLast = newYValue;
    }
    void AssignDown(const TvPlotMinMaxPoint& source) { *this = source; }
};

struct TvLimitData {
    double Value1 = 0;
    double Value2 = 0;
    double Value3 = 0;
};

// A growable list of three-value records.
class TvLimitDataList {
public:
    static constexpr int kMaxCapacity = (1 << 27) - 1;

    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }
    int Add(double value1, double value2, double value3);
    // Raises "Exceed Maximum List Size" above kMaxCapacity and below 0.
    void SetCapacity(int newCapacity);
    void Clear();
    // Raise "Index out of Bounds" outside 0..Count - 1.
    const TvLimitData& Item(int index) const;
    double Value1(int index) const { return Item(index).Value1; }
    double Value2(int index) const { return Item(index).Value2; }
    double Value3(int index) const { return Item(index).Value3; }

private:
    void Grow();

    std::vector<TvLimitData> FList;
    int FCount = 0;
    int FCapacity = 0;
};

}  // namespace qv8::plot
