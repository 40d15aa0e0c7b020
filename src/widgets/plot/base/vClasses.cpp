/*
 * Writes and parses line-based, XML-like text over a byte buffer, and keeps small data holders for
 * plots. The parsing methods share one position and move it forward through ReadChar, so they must
 * be called in the order of the elements in the stream; the peeking ones put it back. A missing
 * element or a cut-off tag shows up as the "EOF" exception, which is also what ends the search
 * loops.
 */
#include "qv8/widgets/plot/base/vClasses.h"

#include "qv8/platform/Exception.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8::plot {

// ---- TvMemoryStream ----

void TvMemoryStream::Write(const QByteArray& bytes) {
    const qsizetype end = FPosition + bytes.size();
    if (end > FBytes.size()) FBytes.resize(end);
    std::copy(bytes.begin(), bytes.end(), FBytes.begin() + FPosition);
    FPosition = end;
}

void TvMemoryStream::Clear() {
    FBytes.clear();
    FPosition = 0;
}

void TvMemoryStream::WriteString(const QString& value) {
    // WriteElement passes its whole line through here, so the tags count towards the limit and the
    // line break does not. An element named Color uses 7 + 8 = 15 characters for its tags, which
    // leaves 240 for the value.
    if (value.size() >= 256) throw Exception(QStringLiteral("String Exceeds 255 Characters"));
    Write(QByteArray::fromStdString(ToAnsi(value.toStdString())));
}

void TvMemoryStream::WriteCRLF() { Write(QByteArrayLiteral("\r\n")); }

void TvMemoryStream::WriteStringCRLF(const QString& value) {
    WriteString(value);
    WriteCRLF();
}

QChar TvMemoryStream::ReadChar() {
    // The last byte of a stream is never handed out: reaching the end while
    // reading means the element being read is incomplete.
    if (FPosition < 0 || FPosition + 1 >= FBytes.size()) {
        FPosition = FBytes.size();
        throw Exception(QStringLiteral("EOF"));
    }
    return QChar(static_cast<unsigned char>(FBytes.at(FPosition++)));
}

// ---- TvXMLMemoryStream ----

void TvXMLMemoryStream::StartElement(const QString& name) { WriteStringCRLF(u'<' + name + u'>'); }

void TvXMLMemoryStream::EndElement(const QString& name) { WriteStringCRLF(QStringLiteral("</") + name + u'>'); }

void TvXMLMemoryStream::WriteElement(const QString& name, const QString& value) {
    WriteStringCRLF(u'<' + name + u'>' + value + QStringLiteral("</") + name + u'>');
}

QChar TvXMLMemoryStream::PeekChar() {
    const qsizetype position = Position();
    const QChar c = ReadChar();
    SetPosition(position);
    return c;
}

QString TvXMLMemoryStream::CollectName() {
    QString name;
    bool blank = false;
    for (QChar c = ReadChar(); c != u'>'; c = ReadChar()) {
        if (c == u' ') blank = true;
        if (!blank) name += c;
    }
    return name;
}

QString TvXMLMemoryStream::GetNameElementStart() {
    for (;;) {
        while (ReadChar() != u'<') {
        }
        if (PeekChar() == u'/') continue;
        QString name;
        bool blank = false;
        bool endTag = false;
        for (QChar c = ReadChar(); c != u'>'; c = ReadChar()) {
            // A slash anywhere in the tag, as in an empty element, makes the search drop it and go
            // on to the next "<".
            if (c == u'/') {
                endTag = true;
                break;
            }
            if (c == u' ') blank = true;
            if (!blank) name += c;
        }
        if (!endTag) return name;
    }
}

void TvXMLMemoryStream::GotoElementStart(const QString& name) {
    while (GetNameElementStart() != name) {
    }
}

QString TvXMLMemoryStream::GetElementValue() {
    QString value;
    for (QChar c = PeekChar(); c != u'<'; c = PeekChar()) value += ReadChar();
    return value;
}

QString TvXMLMemoryStream::GetNameElementStop() {
    if (ReadChar() != u'<') throw Exception(QStringLiteral("XML Parsing Error - \"<\" not Found"));
    if (ReadChar() != u'/') throw Exception(QStringLiteral("XML Parsing Error - \"/\" not Found"));
    return CollectName();
}

QString TvXMLMemoryStream::GetElement(const QString& name) {
    GotoElementStart(name);
    const QString value = GetElementValue();
    // Each round demands "</" at once, so a nested element or a line break before the end tag
    // raises an error instead of being skipped.
    while (GetNameElementStop() != name) {
    }
    return value;
}

QString TvXMLMemoryStream::GetNextPiece() {
    QChar c = PeekChar();
    while (c == u'\r' || c == u'\n') {
        ReadChar();
        c = PeekChar();
    }
    if (c == u'<') {
        ReadChar();
        QString piece;
        for (QChar next = ReadChar(); next != u'>'; next = ReadChar()) piece += next;
        return piece;
    }
    return GetElementValue();
}

QString TvXMLMemoryStream::PeekNextPiece() {
    const qsizetype position = Position();
    QString piece;
    // A failed read leaves the position at the end of the stream, so it has to be put back on this
    // path too.
    try {
        piece = GetNextPiece();
    } catch (...) {
        SetPosition(position);
        throw;
    }
    SetPosition(position);
    return piece;
}

// ---- TvPlotMinMaxPoint ----

void TvPlotMinMaxPoint::Clear() {
    Empty = true;
    // The limits start out crossed, so the first ordinary value added replaces both.
    YMax = -1e301;
    YMin = 1e301;
}

// ---- TvLimitDataList ----

int TvLimitDataList::Add(double value1, double value2, double value3) {
    if (FCount == FCapacity) Grow();
    FList[static_cast<std::size_t>(FCount)] = {value1, value2, value3};
    return FCount++;
}

void TvLimitDataList::Grow() {
    // From 0 the capacity goes 4, 8, 12, 28, 44, 60, 76, then grows by a quarter: 76 + 19 = 95.
    int delta = 16;
    if (FCapacity > 64)
        delta = FCapacity / 4;
    else if (FCapacity < 9)
        delta = 4;
    SetCapacity(FCapacity + delta);
}

void TvLimitDataList::SetCapacity(int newCapacity) {
    if (newCapacity < 0 || newCapacity > kMaxCapacity) throw Exception(QStringLiteral("Exceed Maximum List Size"));
    if (newCapacity == FCapacity) return;
    // FList holds FCapacity slots, not FCount, which is why Item checks against FCount. Shrinking
    // below the count drops the records at the end.
    FList.resize(static_cast<std::size_t>(newCapacity));
    FList.shrink_to_fit();
    FCapacity = newCapacity;
    if (FCount > newCapacity) FCount = newCapacity;
}

void TvLimitDataList::Clear() {
    FList.clear();
    FList.shrink_to_fit();
    FCount = 0;
    FCapacity = 0;
}

const TvLimitData& TvLimitDataList::Item(int index) const {
    if (index < 0 || index >= FCount) throw Exception(QStringLiteral("Index out of Bounds"));
    return FList[static_cast<std::size_t>(index)];
}

}  // namespace qv8::plot
