#include "qv8/platform/TextFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

#include "qv8/platform/Exception.h"
#include "qv8/platform/FileReader.h"
#include "qv8/platform/TextDecoder.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {
namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Lines end at CR LF, LF or CR. Each kind of end is found with the
// string's own search, which scans many characters at a time. None when the
// text has more than maxLines lines.
std::optional<QStringList> SplitLines(const QString& text, qsizetype maxLines) {
    const auto next = [&text](char16_t end, qsizetype from) {
        const qsizetype at = text.indexOf(QChar(end), from);
        return at < 0 ? text.size() : at;
    };
    QStringList lines;
    lines.reserve(std::min(text.count(u'\n') + 1, maxLines));
    qsizetype cr = next(u'\r', 0);
    qsizetype lf = next(u'\n', 0);
    qsizetype start = 0;
    while (start < text.size()) {
        if (lines.size() == maxLines) return std::nullopt;
        const qsizetype end = std::min(cr, lf);
        lines.append(text.mid(start, end - start));
        if (end == text.size()) break;
        start = end == cr && lf == cr + 1 ? lf + 1 : end + 1;
        if (cr < start) cr = next(u'\r', start);
        if (lf < start) lf = next(u'\n', start);
    }
    return lines;
}

}  // namespace

QStringList TextLinesFromBytes(const QByteArray& bytes) {
    return *SplitLines(DecodeTextFile(bytes), std::numeric_limits<qsizetype>::max());
}

// GBK held every character when the conversion made no '?' beyond the
// text's own: a '?' byte stands for nothing else in GBK (no double-byte
// character has it as its second byte). GBK bytes that begin as the UTF-8
// mark would be taken for it, so such a text is written as UTF-8 too.
QByteArray TextLinesToBytes(const QStringList& lines) {
    QByteArray bytes;
    qsizetype ownQuestionMarks = 0;
    for (const QString& line : lines) {
        bytes += QByteArray::fromStdString(ToAnsi(line.toStdString()));
        bytes += "\r\n";
        ownQuestionMarks += line.count(u'?');
    }
    if (bytes.count('?') == ownQuestionMarks && !bytes.startsWith(kUtf8Mark)) return bytes;
    QByteArray utf8(kUtf8Mark);
    for (const QString& line : lines) {
        utf8 += line.toUtf8();
        utf8 += "\r\n";
    }
    return utf8;
}

QByteArray ReadFileBytes(const QString& fileName, qint64 maxBytes) {
    QFile file;
    const qint64 size = OpenRegularFile(fileName, maxBytes, file);
    const auto tooLarge = [&] {
        return Exception(QStringLiteral("Cannot read file \"%1\". It is larger than %2 bytes").arg(fileName).arg(maxBytes));
    };
    // Read by what the file holds: a read of the bound would take memory for
    // the largest file, however small this one is. A file that grew since is
    // read on until its end or one byte past the bound.
    QByteArray bytes;
    qint64 wanted = size + 1;
    while (true) {
        const QByteArray chunk = file.read(wanted);
        if (file.error() != QFileDevice::NoError)
            throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
        bytes += chunk;
        if (chunk.size() < wanted || bytes.size() > maxBytes) break;
        wanted = std::min<qint64>(qint64{1} << 20, maxBytes + 1 - bytes.size());
    }
    if (bytes.size() > maxBytes) throw tooLarge();
    return bytes;
}

QStringList LoadTextFileLines(const QString& fileName, qint64 maxBytes, qsizetype maxLines) {
    std::optional<QStringList> lines = SplitLines(DecodeTextFile(ReadFileBytes(fileName, maxBytes)), maxLines);
    if (!lines)
        throw Exception(QStringLiteral("Cannot read file \"%1\". It has more than %2 lines").arg(fileName).arg(maxLines));
    return std::move(*lines);
}

void SaveFileBytes(const QString& fileName, const QByteArray& bytes) {
    SaveFileStream(fileName, [&](QIODevice& file) { file.write(bytes); });
}

void SaveFileStream(const QString& fileName, const std::function<void(QIODevice&)>& write) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    write(file);
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

void SaveTextFileLines(const QString& fileName, const QStringList& lines) {
    SaveFileBytes(fileName, TextLinesToBytes(lines));
}

}  // namespace qv8
