#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "../../support/BoundedChild.h"
#include "ErrorOf.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vFiler.h"
#include "qv8/widgets/plot/vPlotTranslation.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;

// The most entries a table holds.
constexpr int kTableLimit = 65536;

// A plot's stored layout whose translation table holds count entries with
// no properties: the collection marker, a list begin and end per entry, the
// end of the collection.
QByteArray StreamOfEmptyTranslations(int count) {
    const QByteArray name("TranslationManager");
    return QByteArray("TPF0\x08TvXYPlot\x00", 14) + char(name.size()) + name + '\x0E' +
           QByteArray("\x01\x00", 2).repeated(count) + QByteArray(3, '\0');
}

class vPlotTranslationTest : public ::testing::Test {
protected:
    std::vector<QObject*> FInserted;
    std::vector<QObject*> FRemoved;
    std::unique_ptr<TvPlotTranslationManager> FManager = std::make_unique<TvPlotTranslationManager>(
        [this](QObject* sender) { FInserted.push_back(sender); }, [this](QObject* sender) { FRemoved.push_back(sender); });
    QTemporaryDir FDir;

    void AddEntry(const QString& original, const QString& replacement) {
        TvPlotTranslationObject* entry = FManager->GetTranslation(FManager->Add());
        entry->SetOriginalString(original);
        entry->SetReplacementString(replacement);
    }
    QString WriteFile(const QByteArray& bytes) {
        const QString path = FDir.filePath("table.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(vPlotTranslationTest, CallbacksAreRequiredAndToldOfTheTable) {
    EXPECT_EQ(ErrorOf([] { TvPlotTranslationManager({}, [](QObject*) {}); }), "OnInsert event handler can not be null");
    EXPECT_EQ(ErrorOf([] { TvPlotTranslationManager([](QObject*) {}, {}); }), "OnRemove event handler can not be null");
    EXPECT_EQ(FInserted, std::vector<QObject*>{FManager.get()});
    QObject* table = FManager.get();
    FManager.reset();
    EXPECT_EQ(FRemoved, std::vector<QObject*>{table});
}

TEST_F(vPlotTranslationTest, ExactMatchesAreReplacedAndTheNewestWins) {
    EXPECT_EQ(FManager->FindReplacement("Edit..."), "Edit...");
    AddEntry("Edit...", "one");
    AddEntry("Edit...", "two");
    EXPECT_EQ(FManager->Add(), 0);
    EXPECT_EQ(FManager->GetTranslation(0)->OriginalString(), "Unknown");
    EXPECT_EQ(FManager->FindReplacement("Edit..."), "two");
    EXPECT_EQ(FManager->FindReplacement("EDIT..."), "EDIT...");
    FManager->Delete(0);
    EXPECT_EQ(FManager->Count(), 2);
    EXPECT_FALSE(ErrorOf([&] { FManager->GetTranslation(2); }).isEmpty());
}

TEST_F(vPlotTranslationTest, TheLastLineWinsAndSurvivesASaveAndLoad) {
    FManager->LoadFromFile(WriteFile("Edit...\treplacement 1\r\nEdit...\treplacement 2\r\n"));
    EXPECT_EQ(FManager->FindReplacement("Edit..."), "replacement 2");
    const QString saved = FDir.filePath("saved.txt");
    FManager->SaveToFile(saved);
    EXPECT_EQ(LoadTextFileLines(saved), (QStringList{"Edit...\treplacement 1", "Edit...\treplacement 2"}));
    FManager->LoadFromFile(saved);
    EXPECT_EQ(FManager->FindReplacement("Edit..."), "replacement 2");
}

TEST_F(vPlotTranslationTest, TabsSplitAtTheFirstOne) {
    FManager->LoadFromFile(WriteFile("a\tb\tc\n\tempty original\n"));
    EXPECT_EQ(FManager->FindReplacement("a"), "b\tc");
    EXPECT_EQ(FManager->FindReplacement(""), "empty original");
}

TEST_F(vPlotTranslationTest, LoadErrorsKeepTheEntriesBeforeTheBadLine) {
    EXPECT_EQ(ErrorOf([&] { FManager->LoadFromFile(WriteFile("a\tb\nno tab\nc\td\n")); }),
              "Error Loading Data - Invalid Format - Tab Deliminator Missing");
    EXPECT_EQ(FManager->Count(), 1);
    EXPECT_TRUE(ErrorOf([&] { FManager->LoadFromFile(FDir.filePath("missing.txt")); })
                    .startsWith("Error Loading Data - "));
    EXPECT_TRUE(ErrorOf([&] { FManager->SaveToFile(FDir.filePath("no/folder.txt")); })
                    .startsWith("Error Saving Translation Data - "));
}

// The fullest table loads, answers and clears in time in proportion to its
// size (each line once at the end of the table, each clear from the newest
// end); placing each entry at the front after a search took hours for half
// a million lines. A tenth of a second of processor time loads it here: ten
// seconds leave room for any machine, while work in the square of the lines
// (some two thousand million steps) takes longer.
TEST_F(vPlotTranslationTest, TheFullestTableLoadsAndClearsInLinearTime) {
    constexpr int kLines = kTableLimit;
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i) bytes += "text " + QByteArray::number(i % 1000) + "\treplacement " + QByteArray::number(i) + "\r\n";
    const QString path = WriteFile(bytes);
    const auto loadAndClear = [&] {
        FManager->LoadFromFile(path);
        const bool answered = FManager->Count() == kLines &&
                              FManager->FindReplacement("text 535") == "replacement " + QString::number(kLines - 1) &&
                              FManager->GetTranslation(kLines - 1)->ReplacementString() == "replacement 0";
        FManager->Clear();
        return answered && FManager->Count() == 0;
    };
    const qv8::test::TChildEnd end = qv8::test::RunInBoundedChild(loadAndClear, {.Seconds = 10});
    EXPECT_EQ(end, qv8::test::TChildEnd::Passed) << qv8::test::ChildEndName(end);
}

// Past its limit the table takes no more entries, from a file, a stored
// layout or a program; a file too long for it leaves the table as it was.
TEST_F(vPlotTranslationTest, TheTableHoldsNoMoreThanItsLimit) {
    const QString full = QStringLiteral("The translation table holds at most 65536 entries");
    AddEntry("kept", "as it was");
    const QString path = WriteFile(QByteArray("\t\n").repeated(kTableLimit + 1));
    EXPECT_EQ(ErrorOf([&] { FManager->LoadFromFile(path); }),
              QStringLiteral("Error Loading Data - Cannot read file \"%1\". It has more than 65536 lines").arg(path));
    EXPECT_EQ(FManager->Count(), 1);
    EXPECT_EQ(FManager->FindReplacement("kept"), "as it was");

    TvXYPlot plot;
    EXPECT_EQ(ErrorOf([&] { ReadComponentStream(StreamOfEmptyTranslations(kTableLimit + 1), plot); }), full);
    EXPECT_EQ(plot.TranslationCount(), kTableLimit);
    EXPECT_EQ(ErrorOf([&] { plot.AddTranslation("one", "more"); }), full);
    EXPECT_EQ(plot.TranslationCount(), kTableLimit);
}

// Empty translations two bytes each, in a stored layout and in a text file,
// take memory in proportion to the input: they are refused past the table's
// limit before more memory is taken than 20 times the input. (Millions of
// entries took gigabytes.)
TEST_F(vPlotTranslationTest, MillionsOfEmptyTranslationsAreRefusedWithinMemoryOfTheirSize) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap leaves";
#endif
    { TvXYPlot warmUp; }  // the fonts a plot loads once are not the stream's
    const QByteArray stream = StreamOfEmptyTranslations(4'000'000);
    const auto readStream = [&] {
        TvXYPlot plot;
        return !ErrorOf([&] { ReadComponentStream(stream, plot); }).isEmpty();
    };
    qv8::test::TChildEnd end = qv8::test::RunInBoundedChild(readStream, {60, 20L * stream.size()});
    EXPECT_EQ(end, qv8::test::TChildEnd::Passed) << "stream " << qv8::test::ChildEndName(end);

    const QByteArray lines = QByteArray("\t\n").repeated(8'000'000);
    const QString path = WriteFile(lines);
    const auto loadFile = [&] { return !ErrorOf([&] { FManager->LoadFromFile(path); }).isEmpty(); };
    end = qv8::test::RunInBoundedChild(loadFile, {60, 20L * lines.size()});
    EXPECT_EQ(end, qv8::test::TChildEnd::Passed) << "file " << qv8::test::ChildEndName(end);
}

// A table saved in GBK whose bytes would begin as the UTF-8 mark is saved
// as UTF-8 instead, and reads back.
TEST_F(vPlotTranslationTest, ATableWhoseGbkWouldBeginAsTheMarkReadsBack) {
    const QString original = QString::fromUtf8("\xE9\x94\x98\xE4\xBF\x8A");  // 锘俊, EF BB BF A1 in GBK
    const QString replacement = QString::fromUtf8("\xE5\xA5\xBD");
    AddEntry(original, replacement);
    const QString saved = FDir.filePath("saved.txt");
    FManager->SaveToFile(saved);
    FManager->LoadFromFile(saved);
    ASSERT_EQ(FManager->Count(), 1);
    EXPECT_EQ(FManager->FindReplacement(original), replacement);
}

// A UTF-8 table with its mark, one of whose lines holds a Latin-1 byte,
// loads as UTF-8: every Chinese entry as it was written, the byte as its
// letter; saved and loaded again, the table holds the same entries.
TEST_F(vPlotTranslationTest, AMarkedTableWithAStrayByteLoadsAsUtf8) {
    const auto original = [](int i) { return QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87 %1").arg(i); };
    const auto replacement = [](int i) { return QString::fromUtf8("\xE6\xB1\x89\xE5\xAD\x97 %1").arg(i); };
    QByteArray bytes("\xEF\xBB\xBF");
    for (int i = 0; i < 1000; ++i) bytes += (original(i) + u'\t' + replacement(i) + "\r\n").toUtf8();
    bytes += "caf\xE9\tcafe\r\n";
    EXPECT_EQ(ErrorOf([&] { FManager->LoadFromFile(WriteFile(bytes)); }), "");
    ASSERT_EQ(FManager->Count(), 1001);
    for (int i : {0, 999}) EXPECT_EQ(FManager->FindReplacement(original(i)), replacement(i));
    EXPECT_EQ(FManager->FindReplacement(QString::fromLatin1("caf\xE9")), "cafe");

    const QString saved = FDir.filePath("saved.txt");
    FManager->SaveToFile(saved);
    TvPlotTranslationManager reloaded([](QObject*) {}, [](QObject*) {});
    reloaded.LoadFromFile(saved);
    ASSERT_EQ(reloaded.Count(), FManager->Count());
    for (int i = 0; i < reloaded.Count(); ++i) {
        EXPECT_EQ(reloaded.GetTranslation(i)->OriginalString(), FManager->GetTranslation(i)->OriginalString());
        EXPECT_EQ(reloaded.GetTranslation(i)->ReplacementString(), FManager->GetTranslation(i)->ReplacementString());
    }
}

TEST_F(vPlotTranslationTest, TheStoredCollectionReadsBackTheSameTable) {
    AddEntry("x", "old");
    AddEntry("x", "new");
    AddEntry("y", "why");
    TvMemoryFiler filer;
    FManager->WriteToStream(filer);
    FManager->ReadFromStream(filer);
    EXPECT_TRUE(filer.AtEnd());
    EXPECT_EQ(FManager->Count(), 3);
    EXPECT_EQ(FManager->FindReplacement("x"), "new");
    EXPECT_EQ(FManager->GetTranslation(0)->OriginalString(), "y");

    TvMemoryFiler notACollection;
    notACollection.WriteValue(0);
    FManager->ReadFromStream(notACollection);
    EXPECT_EQ(FManager->Count(), 0);
}

}  // namespace
}  // namespace qv8::plot
