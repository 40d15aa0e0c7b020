#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv8 {

// One text table: lines in which a key line ("SID_" and an identifier) is
// followed by its text line, taken whole with its blanks. Lines that begin
// "//" name a section; any other line between entries continues the text
// before it and is never part of a lookup.
class TextTable {
public:
    TextTable() = default;
    explicit TextTable(QStringList lines);
    // UTF-8 bytes, one line per "\n" (a "\r" before it is dropped).
    static TextTable FromUtf8(const QByteArray& bytes);

    // The text of key, compared without regard to case; the first entry of a
    // key stored twice wins, and a text stored over several lines gives its
    // first line. Empty when the table has no entry for the key.
    std::optional<QString> Find(const QString& key) const;
    bool Contains(const QString& key) const { return Find(key).has_value(); }
    // The keys in table order, each once, as stored.
    const QStringList& Keys() const { return FKeys; }

    static bool IsKeyLine(const QString& line);
    static bool IsSectionLine(const QString& line) { return line.startsWith(QLatin1String("//")); }

private:
    QStringList FLines;
    QStringList FKeys;
    QHash<QString, qsizetype> FTextLineOfKey;  // case-folded key -> index of its text line
};

}  // namespace qv8
