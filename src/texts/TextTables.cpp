/*
 * Loads three text tables from the program's resources and answers a lookup by trying one table
 * after another. GetText starts at the wanted language and follows FallbackOf until a table has
 * the key or the chain ends. LanguageKey and LanguageFromKey convert between a language and its
 * stored name.
 */
#include "texts/TextTables.h"

#include <QFile>

#include <utility>

namespace qv8 {

namespace {

// A resource that cannot be opened gives an empty table, so its lookups simply pass on to the
// fallback.
TextTable LoadResource(const char* name) {
    QFile file(QStringLiteral(":/texts/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return TextTable::FromUtf8(file.readAll());
}

std::optional<Language> FallbackOf(Language language) {
    switch (language) {
    case Language::ChineseBIG5: return Language::ChineseGB;
    case Language::ChineseGB: return Language::English;
    case Language::English: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

QString LanguageKey(Language language) {
    switch (language) {
    case Language::English: return QStringLiteral("English");
    case Language::ChineseGB: return QStringLiteral("ChineseGB");
    case Language::ChineseBIG5: return QStringLiteral("ChineseBIG5");
    }
    return {};
}

// Compares with LanguageKey's own results, so the two cannot drift apart. The match is
// case-sensitive: "english" gives none.
std::optional<Language> LanguageFromKey(const QString& key) {
    for (Language language : {Language::English, Language::ChineseGB, Language::ChineseBIG5}) {
        if (key == LanguageKey(language)) return language;
    }
    return std::nullopt;
}

TextTables::TextTables()
    : TextTables(LoadResource("english.txt"), LoadResource("simplified.txt"), LoadResource("traditional.txt")) {}

TextTables::TextTables(TextTable english, TextTable simplified, TextTable traditional)
    : FEnglish(std::move(english)), FSimplified(std::move(simplified)), FTraditional(std::move(traditional)) {}

QString TextTables::GetText(Language language, const QString& key) const {
    // Ends after three tables at most, since FallbackOf never leads back.
    for (std::optional<Language> table = language; table; table = FallbackOf(*table)) {
        if (std::optional<QString> text = Table(*table).Find(key)) return *text;
    }
    return key;
}

const TextTable& TextTables::Table(Language language) const {
    switch (language) {
    case Language::English: return FEnglish;
    case Language::ChineseGB: return FSimplified;
    case Language::ChineseBIG5: return FTraditional;
    }
    return FEnglish;
}

}  // namespace qv8
