/*
 * These tests fix how a listing of keys and texts is parsed and how a lookup moves from one
 * language to the next. The first group parses a single inline table and checks what Find,
 * Contains and Keys make of it. The fixture group joins three small tables, given in the order
 * English, Simplified, Traditional, and checks which of them supplies the text. The last test
 * covers the names that stand for the languages.
 */
#include <gtest/gtest.h>

#include "texts/TextTables.h"

namespace qv8 {
namespace {

TextTable Table(const char* utf8) { return TextTable::FromUtf8(QByteArray(utf8)); }

TEST(TextTable, KeysAreFoundWhateverTheirCase) {
    const TextTable table = Table("SID_EXIT\nExit\nSID_VOL_MICA+B\nMic A+B\n");
    for (const char* key : {"SID_EXIT", "sid_exit", "Sid_Exit"}) EXPECT_EQ(table.Find(key), QString("Exit")) << key;
    EXPECT_EQ(table.Find("sid_vol_mica+b"), QString("Mic A+B"));
}

TEST(TextTable, TheFirstEntryOfADuplicatedKeyWins) {
    // The section line between the two entries belongs to neither. The second SID_EXIT adds no
    // text and no second place in Keys.
    const TextTable table = Table("SID_EXIT\nExit\n// Exit Form\nSID_EXIT\nInformation\n");
    EXPECT_EQ(table.Find("SID_EXIT"), QString("Exit"));
    EXPECT_EQ(table.Keys(), QStringList{"SID_EXIT"});
}

TEST(TextTable, ATextOverSeveralLinesGivesItsFirstLine) {
    // Lines after the first text line are passed over until the next key line, so SID_NEXT is
    // still found behind the two continuations.
    const TextTable table = Table("SID_MEMORY_MEG\nFirst line.\nsecond line\nthird line\nSID_NEXT\nNext\n");
    EXPECT_EQ(table.Find("SID_MEMORY_MEG"), QString("First line."));
    EXPECT_EQ(table.Find("SID_NEXT"), QString("Next"));
    EXPECT_EQ(table.Keys(), (QStringList{"SID_MEMORY_MEG", "SID_NEXT"}));
}

TEST(TextTable, TextLinesAreTakenWholeAndNeverReadAsKeys) {
    // Blanks at either end belong to the text; a text that looks like a key
    // or a section is still a text; CR LF line ends are accepted.
    const TextTable table = Table("SID_VOL_MIC\r\n  Mic \r\nSID_ODD\r\nSID_EXIT\r\nSID_SLASH\r\n// not a section\r\n");
    EXPECT_EQ(table.Find("SID_VOL_MIC"), QString("  Mic "));
    EXPECT_EQ(table.Find("SID_ODD"), QString("SID_EXIT"));
    EXPECT_FALSE(table.Contains("SID_EXIT"));
    EXPECT_EQ(table.Find("SID_SLASH"), QString("// not a section"));
}

TEST(TextTable, SectionsContinuationsAndTextsFindNothing) {
    // SID_LAST closes the input with no text behind it, so it never becomes an entry.
    const TextTable table = Table("// Face of frmMain\nSID_A\nText A\nmore of A\nSID_LAST\n");
    for (const char* key : {"// Face of frmMain", "Text A", "more of A", "SID_LAST", "SID_MISSING", ""}) {
        EXPECT_FALSE(table.Contains(key)) << key;
    }
}

// English holds A, B, C; Simplified A, B; Traditional A.
class TextFallback : public ::testing::Test {
protected:
    TextTables FTables{Table("SID_A\nA en\nSID_B\nB en\nSID_C\nC en\n"), Table("SID_A\nA gb\nSID_B\nB gb\n"),
                       Table("SID_A\nA big5\n")};
};

TEST_F(TextFallback, AMissingKeyFallsBackAlongTheChainAndAKeyInNoTableGivesItself) {
    struct Case {
        Language language;
        const char* key;
        const char* text;
    };
    // Traditional asks Simplified and then English: SID_C is missing from the first two tables and
    // comes out as "C en". A key found nowhere comes back in the caller's own spelling, so
    // "sid_online" stays in lower case.
    const Case cases[] = {
        {Language::ChineseBIG5, "SID_A", "A big5"}, {Language::ChineseBIG5, "SID_B", "B gb"},
        {Language::ChineseBIG5, "SID_C", "C en"},   {Language::ChineseBIG5, "SID_ONLINE", "SID_ONLINE"},
        {Language::ChineseGB, "SID_A", "A gb"},     {Language::ChineseGB, "SID_C", "C en"},
        {Language::ChineseGB, "sid_online", "sid_online"},
        {Language::English, "SID_B", "B en"},       {Language::English, "SID_ONLINE", "SID_ONLINE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FTables.GetText(c.language, c.key), QString::fromUtf8(c.text)) << LanguageKey(c.language).toStdString() << " " << c.key;
    }
}

TEST_F(TextFallback, EnglishFallsBackToNoOtherTable) {
    // Only the Simplified table holds the key. English is the end of the chain, so the lookup
    // gives the key itself.
    const TextTables tables(Table("SID_A\nA en\n"), Table("SID_ONLY_GB\ngb\n"), Table(""));
    EXPECT_EQ(tables.GetText(Language::English, "SID_ONLY_GB"), QString("SID_ONLY_GB"));
}

TEST_F(TextFallback, TheLookupReadsTheCurrentLanguageSimplifiedAtStart) {
    EXPECT_EQ(FTables.CurrentLanguage(), Language::ChineseGB);
    // Without a language argument GetText follows SetLanguage, so the same call gives another text
    // below.
    EXPECT_EQ(FTables.GetText("SID_A"), QString("A gb"));
    FTables.SetLanguage(Language::English);
    EXPECT_EQ(FTables.GetText("SID_A"), QString("A en"));
}

TEST(LanguageKeys, RoundTripAndUnknownKeys) {
    for (Language language : {Language::English, Language::ChineseGB, Language::ChineseBIG5}) {
        EXPECT_EQ(LanguageFromKey(LanguageKey(language)), language);
    }
    EXPECT_EQ(LanguageKey(Language::ChineseBIG5), QString("ChineseBIG5"));
    // Unlike text keys, language names must match in case.
    EXPECT_FALSE(LanguageFromKey("chinesegb").has_value());
    EXPECT_FALSE(LanguageFromKey("").has_value());
}

}  // namespace
}  // namespace qv8
