#pragma once

#include <QString>

#include <optional>

#include "texts/TextTable.h"

namespace qv8 {

// The languages of the texts, known by their keys "English", "ChineseGB"
// (Simplified Chinese) and "ChineseBIG5" (Traditional Chinese).
enum class Language { English, ChineseGB, ChineseBIG5 };

QString LanguageKey(Language language);
std::optional<Language> LanguageFromKey(const QString& key);

// The three text tables of the editor and the lookup of a text by key in the
// current language, Simplified Chinese until another is chosen.
//
// A key the current table lacks is looked up in the table it falls back to:
// Traditional falls back to Simplified, Simplified to English, English to
// none; a key found nowhere along that chain gives the key itself, so a
// caption never comes out empty.
//
// The tables (data/*.txt) carry every key a window looks up, in all three
// languages; the Traditional table is made from the Simplified one by
// character conversion (data/make-traditional.sh). Keys repeated in a later
// section keep their second entry, which the lookup never returns. Keys that
// no window reads are not carried. SID_ONLINE stays in no table on purpose:
// its lookup gives the key itself, which no caption of the connect button
// equals, so the network items' lock condition (their comparison of the two)
// never holds.
class TextTables {
public:
    // The tables compiled into the program.
    TextTables();
    TextTables(TextTable english, TextTable simplified, TextTable traditional);

    Language CurrentLanguage() const { return FLanguage; }
    void SetLanguage(Language language) { FLanguage = language; }

    QString GetText(const QString& key) const { return GetText(FLanguage, key); }
    QString GetText(Language language, const QString& key) const;

    const TextTable& Table(Language language) const;

private:
    TextTable FEnglish;
    TextTable FSimplified;
    TextTable FTraditional;
    Language FLanguage = Language::ChineseGB;
};

}  // namespace qv8
