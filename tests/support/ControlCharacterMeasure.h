#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <utility>
#include <vector>

#include "ControlCharacterFont.h"

namespace qv8::test {

// Texts with control characters other than the tab, the line ends and the
// null character, each with the text that shows of it: every such
// character of C0 and C1 alone between two letters, all of them in one run,
// and a text of nothing else.
inline std::vector<std::pair<QString, QString>> TextsWithControlCharacters() {
    const QString shown = QStringLiteral("ab");
    std::vector<std::pair<QString, QString>> texts{{QStringLiteral("a\x01\x02\x1b" "b"), shown}};
    QString all;
    for (char16_t code = 1; code <= 0x9F; ++code) {
        const bool control = code < 0x20 || code >= 0x7F;
        if (!control || code == u'\t' || code == u'\n' || code == u'\r') continue;
        texts.emplace_back(QStringLiteral("a") + QChar(code) + QStringLiteral("b"), shown);
        all += QChar(code);
    }
    texts.emplace_back(QStringLiteral("a") + all + QStringLiteral("b"), shown);
    texts.emplace_back(all, QString());
    return texts;
}

// Expects measure to answer for each text with control characters what it
// answers for the text that shows of it, in a new font set where a fallback
// font maps control characters (TAddedControlCharacterFont): before that
// font is loaded, and after measuring its letter made Qt load it, as a text
// shown earlier would.
template <typename Measure>
void ExpectControlCharactersTakeNoRoom(Measure measure) {
    const TAddedControlCharacterFont afresh;
    ASSERT_TRUE(afresh.Added());
    const auto checkEach = [&](const char* when) {
        for (const auto& [text, shown] : TextsWithControlCharacters()) {
            const QString codes = QString::fromLatin1(text.toUtf8().toHex(' '));
            EXPECT_EQ(measure(text), measure(shown)) << when << ": " << codes.toStdString();
        }
    };
    checkEach("before the fallback font is loaded");
    measure(QString(QChar(TControlCharacterFont::kLetter)));
    checkEach("after");
}

}  // namespace qv8::test
