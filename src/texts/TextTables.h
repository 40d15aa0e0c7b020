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
// caption never comes out empty. (The tables themselves carry every key the
// windows look up in English and Simplified; the fallback serves keys no
// table holds and tables edited later.)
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
