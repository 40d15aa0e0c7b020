#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "../../support/BoundedChild.h"
#include "ErrorOf.h"
#include "platform/TextFile.h"
#include "widgets/plot/base/vFiler.h"
#include "widgets/plot/vPlotTranslation.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;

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
              "Error Loading Translation Data - Invalid Format - Tab Deliminator Missing");
    EXPECT_EQ(FManager->Count(), 1);
    EXPECT_TRUE(ErrorOf([&] { FManager->LoadFromFile(FDir.filePath("missing.txt")); })
                    .startsWith("Error Loading Translation Data - "));
    EXPECT_TRUE(ErrorOf([&] { FManager->SaveToFile(FDir.filePath("no/folder.txt")); })
                    .startsWith("Error Saving Translation Data - "));
}

// A table of half a million lines loads, answers and clears in time in
// proportion to its size (each line once at the end of the table, each
// clear from the newest end); placing each entry at the front after a
// search took hours.
TEST_F(vPlotTranslationTest, ALargeTableLoadsAndClearsInLinearTime) {
    constexpr int kLines = 500000;
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i) bytes += "text " + QByteArray::number(i % 1000) + "\treplacement " + QByteArray::number(i) + "\r\n";
    const QString path = WriteFile(bytes);
    const auto loadAndClear = [&] {
        FManager->LoadFromFile(path);
        const bool answered = FManager->Count() == kLines &&
                              FManager->FindReplacement("text 999") == "replacement " + QString::number(kLines - 1) &&
                              FManager->GetTranslation(kLines - 1)->ReplacementString() == "replacement 0";
        FManager->Clear();
        return answered && FManager->Count() == 0;
    };
    const qv8::testing::TChildEnd end = qv8::testing::RunInBoundedChild(loadAndClear, {.Seconds = 60});
    EXPECT_EQ(end, qv8::testing::TChildEnd::Passed) << qv8::testing::ChildEndName(end);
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
