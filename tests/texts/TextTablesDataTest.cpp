/*
 * The text tables built into the program are checked here against the keys the windows ask for and
 * against the raw lines of their resource files. Lookups go through a default-constructed
 * TextTables, while ResourceLines reads the same texts unparsed, so a test can compare what the
 * parser gives with what the file holds. Further tests guard the layout of the files, where each
 * key line must be followed by its text, and the line by line match between the two Chinese
 * tables.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "texts/TextTables.h"

namespace qv8 {
namespace {

constexpr Language kAllLanguages[] = {Language::English, Language::ChineseGB, Language::ChineseBIG5};

// Reads the list of keys from the path in QV8_LOOKED_UP_KEYS, one key to a line, leaving out blank
// lines and those starting with #. A file that can't be opened gives an empty list, which the
// count check in the caller turns into a failure.
QStringList LookedUpKeys() {
    QFile file(QStringLiteral(QV8_LOOKED_UP_KEYS));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) keys.append(line);
    }
    return keys;
}

// Splitting keeps empty lines, so an index in the list is a position in the file; a final line
// break leaves one empty string at the end. A resource that can't be opened gives an empty list.
QStringList ResourceLines(const char* name) {
    QFile file(QStringLiteral(":/texts/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

class CompiledTextTables : public ::testing::Test {
protected:
    TextTables FTables;
};

TEST_F(CompiledTextTables, EveryKeyTheWindowsLookUpStandsInEachTable) {
    const QStringList keys = LookedUpKeys();
    // The exact count stops the loops below from passing on an empty or shortened list. It has to
    // change whenever the key list does.
    ASSERT_EQ(keys.size(), 232);
    for (Language language : kAllLanguages) {
        for (const QString& key : keys) {
            EXPECT_TRUE(FTables.Table(language).Contains(key)) << LanguageKey(language).toStdString() << " lacks " << key.toStdString();
        }
    }
    // This key stands in none of the tables the lookup goes through, so it comes back unchanged.
    EXPECT_EQ(FTables.GetText("SID_ONLINE"), QString("SID_ONLINE"));
}

TEST_F(CompiledTextTables, KnownTextsInEachLanguage) {
    struct Case {
        Language language;
        const char* key;
        const char* text;
    };
    // The texts are expected exactly as the tables hold them, with leading blanks, doubled
    // ampersands and unusual spellings kept. SID_LANGUAGE is written in the other language:
    // Chinese in the English table, English in both Chinese ones.
    const Case cases[] = {
        {Language::English, "SID_EXIT", "Exit"},
        {Language::ChineseGB, "SID_EXIT", "离开"},
        {Language::ChineseBIG5, "SID_EXIT", "離開"},
        {Language::English, "sid_exit", "Exit"},
        {Language::English, "SID_MUSIC_BBE", "BBE"},
        {Language::English, "SID_VOL_MIC", "  Mic"},
        {Language::English, "SID_NUMBER", "  Number"},
        {Language::ChineseGB, "SID_NUMBER", "     代码"},
        {Language::English, "SID_START_SCAN", "Scaning"},
        {Language::English, "SID_SCAN", "Scaning"},
        {Language::English, "SID_CHINESE_TRODITIONAL", "Troditional Chinese"},
        {Language::English, "SID_LANGUAGE", "语言"},
        {Language::ChineseGB, "SID_LANGUAGE", "Language"},
        {Language::ChineseBIG5, "SID_LANGUAGE", "Language"},
        {Language::ChineseGB, "SID_CHINESE_SIMPLIFIED", "中文"},
        {Language::English, "SID_CHINESE_SIMPLIFIED", "中文"},
        {Language::English, "SID_MIC_MUSIC", "Mic&&Music"},
        {Language::English, "SID_PARAM", "Frequency  ( ← / → )      Q(＋/－)     Gain (  ↑ / ↓  )"},
        {Language::ChineseGB, "SID_CONNECT", "连接机器"},
        {Language::ChineseGB, "SID_NO_DEVICE", "未发现USB硬件，确认进入演示模式。"},
        {Language::ChineseBIG5, "SID_INFO_CON_FIRST", "請先連接機台 !!"},
        {Language::English, "SID_U01_MEG", "All the parameters will be reload from the preset U01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FTables.GetText(c.language, c.key), QString::fromUtf8(c.text)) << LanguageKey(c.language).toStdString() << " " << c.key;
    }
}

TEST_F(CompiledTextTables, TheWorkingStateExplanationsGiveTheirFirstLine) {
    EXPECT_TRUE(FTables.GetText(Language::ChineseGB, "SID_MEMORY_MEG").endsWith(QString::fromUtf8("。")));
    const QStringList lines = ResourceLines("simplified.txt");
    for (const char* key : {"SID_MEMORY_MEG", "SID_FORGET_MEG", "SID_U01_MEG"}) {
        // With the key at line n, line n + 1 is the text the lookup must give, and line n + 2 must
        // be more of the same text, not a key. That proves the file really holds a longer text of
        // which only the first line is returned.
        const qsizetype at = lines.indexOf(QLatin1String(key));
        ASSERT_GE(at, 0) << key;
        EXPECT_EQ(FTables.GetText(Language::ChineseGB, key), lines[at + 1]) << key;
        EXPECT_FALSE(TextTable::IsKeyLine(lines[at + 2])) << key << " runs on over a further line";
    }
}

TEST_F(CompiledTextTables, DuplicatedKeysGiveTheirFirstText) {
    // The exit window's section repeats the menu's key with another text.
    EXPECT_EQ(FTables.GetText(Language::English, "SID_EXIT"), QString("Exit"));
    // Two occurrences in the raw file show that the key is in fact repeated, so the check above
    // does test which text wins.
    EXPECT_EQ(ResourceLines("english.txt").count(QStringLiteral("SID_EXIT")), 2);
}

TEST_F(CompiledTextTables, EveryLineIsAKeyItsTextASectionOrAContinuation) {
    // Catches an edit that drops a text line: the next key would become its text.
    static const QRegularExpression keyShape(QStringLiteral("^SID_[A-Z0-9_+]+$"));
    for (const char* name : {"english.txt", "simplified.txt", "traditional.txt"}) {
        const QStringList lines = ResourceLines(name);
        // Stops a missing or badly shortened resource from passing the loop below with little or
        // nothing to check.
        ASSERT_GT(lines.size(), 400) << name;
        EXPECT_EQ(lines.first(), QString("SID_DISCONNECT")) << name;
        // Ends one line early so that the line after a key can be read.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (!TextTable::IsKeyLine(lines[i])) continue;
            EXPECT_TRUE(keyShape.match(lines[i]).hasMatch()) << name << ": " << lines[i].toStdString();
            EXPECT_FALSE(TextTable::IsKeyLine(lines[i + 1])) << name << ": " << lines[i].toStdString() << " has no text";
            EXPECT_FALSE(lines[i + 1].isEmpty()) << name << ": " << lines[i].toStdString() << " has an empty text";
            // Steps over the text together with its key, as the parser takes them: after a key at
            // index 4 the next line looked at is index 6.
            ++i;
        }
    }
}

TEST_F(CompiledTextTables, TraditionalMirrorsSimplifiedLineByLine) {
    // The Traditional table is a character conversion of the Simplified one.
    const QStringList simplified = ResourceLines("simplified.txt");
    const QStringList traditional = ResourceLines("traditional.txt");
    ASSERT_EQ(traditional.size(), simplified.size());
    for (qsizetype i = 0; i < simplified.size(); ++i) {
        // The conversion replaces character by character, so each pair of lines has the same
        // length in UTF-16 units. Only texts may differ; keys and section lines must be identical.
        EXPECT_EQ(traditional[i].size(), simplified[i].size()) << "line " << i + 1;
        if (TextTable::IsKeyLine(simplified[i]) || simplified[i].startsWith(QLatin1String("//"))) {
            EXPECT_EQ(traditional[i], simplified[i]) << "line " << i + 1;
        }
    }
    EXPECT_EQ(FTables.Table(Language::ChineseBIG5).Keys(), FTables.Table(Language::ChineseGB).Keys());
}

}  // namespace
}  // namespace qv8
