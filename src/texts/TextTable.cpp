#include "texts/TextTable.h"

#include <utility>

namespace qv8 {

TextTable::TextTable(QStringList lines) : FLines(std::move(lines)) {
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        const QString& line = FLines[i];
        if (IsSectionLine(line) || !IsKeyLine(line)) continue;
        // A key on the last line has no text: it is no entry.
        if (i + 1 >= FLines.size()) break;
        const QString folded = line.toCaseFolded();
        if (!FTextLineOfKey.contains(folded)) {
            FTextLineOfKey.insert(folded, i + 1);
            FKeys.append(line);
        }
        ++i;  // the text line, whatever it holds, is no key
    }
}

TextTable TextTable::FromUtf8(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // The newline that ends the last line opens no further line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    return TextTable(std::move(lines));
}

std::optional<QString> TextTable::Find(const QString& key) const {
    const auto found = FTextLineOfKey.constFind(key.toCaseFolded());
    if (found == FTextLineOfKey.constEnd()) return std::nullopt;
    return FLines[*found];
}

bool TextTable::IsKeyLine(const QString& line) {
    if (!line.startsWith(QLatin1String("SID_"), Qt::CaseInsensitive)) return false;
    for (const QChar c : line) {
        const bool asciiAlnum = c.unicode() < 0x80 && c.isLetterOrNumber();
        if (!asciiAlnum && c != QLatin1Char('_') && c != QLatin1Char('+')) return false;
    }
    return true;
}

}  // namespace qv8
