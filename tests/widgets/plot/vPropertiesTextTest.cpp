/*
 * Checks how a component's properties become lines of the form "Path = value" and how such lines
 * set them again. Some tests go through files, with SavePropertiesToFile and
 * LoadPropertiesFromFile; others pass string lists straight to SavePropertiesToStrings and
 * LoadPropertiesFromStrings, which shows what a load leaves in the list. A load takes lines in
 * order and removes those it has applied, so the rest stays for the next caller, also after an
 * exception. The last tests cover the helpers beneath: splitting and finding lines, and reaching a
 * property by its dotted name.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AllKindsComponent.h"
#include "ErrorOf.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/controls/vLed.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;
using testing::TAllKindsComponent;

class vPropertiesTextTest : public ::testing::Test {
protected:
    // Uses the same path on each call, so a written file has to be loaded before the next call.
    QString Write(const QStringList& lines) {
        const QString path = FDir.filePath("props.txt");
        SaveTextFileLines(path, lines);
        return path;
    }
    // Qt deletes the directory and its files with the fixture, and gtest builds a new fixture for
    // each test, so tests share no files.
    QTemporaryDir FDir;
};

TEST_F(vPropertiesTextTest, AnLedFileLeavesOutGeometryUnlessAllAreAsked) {
    TvLedRectangle led;
    led.SetActiveColor(clYellow);
    QStringList lines = ComponentPropertyLines(led);
    EXPECT_EQ(lines.first(), "File Type = TvLedRectangle");
    // Colors are written as signed decimal numbers: yellow is 0x00FFFF, which gives 65535. The
    // font color below, -16777208, is 0xFF000008 read as a signed 32-bit integer.
    EXPECT_TRUE(lines.contains("ActiveColor = 65535"));
    EXPECT_TRUE(lines.contains("CenterLabelFont.Name = MS Sans Serif"));
    EXPECT_TRUE(lines.contains("CenterLabelFont.Color = -16777208"));
    EXPECT_FALSE(lines.contains("CenterLabelFont.Size = 8"));  // not stored
    for (const QString& line : lines) EXPECT_FALSE(line.startsWith("Width") || line.startsWith("Left")) << line.toStdString();
    // The option belongs to the component and ComponentPropertyLines obeys it, so the same call
    // now also gives the geometry.
    led.SetOptionSaveAllProperties(true);
    lines = ComponentPropertyLines(led);
    EXPECT_TRUE(lines.contains("Width = 20")) << lines.join("|").toStdString();
    EXPECT_TRUE(lines.contains("Visible = 1"));
}

TEST_F(vPropertiesTextTest, AnLedSavesAndLoadsBack) {
    TvLedRectangle led;
    led.SetActiveColor(clYellow);
    led.SetActive(true);
    led.SetBevelStyle(ibsRaised);
    // The font is a local copy: the new height reaches the LED only through SetCenterLabelFont.
    TFont font = led.CenterLabelFont();
    font.SetHeight(-20);
    led.SetCenterLabelFont(font);
    const QString path = FDir.filePath("led.txt");
    led.SavePropertiesToFile(path);
    EXPECT_TRUE(QFile(path).size() > 0);

    // A fresh object, so the values checked below can only come from the file or from its own
    // defaults, which the saved ones are meant to differ from.
    TvLedRectangle copy;
    copy.LoadPropertiesFromFile(path);
    EXPECT_EQ(copy.ActiveColor(), clYellow);
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.BevelStyle(), ibsRaised);
    EXPECT_EQ(copy.CenterLabelFont().Height(), -20);
    // The load must leave no update open on the component.
    EXPECT_FALSE(copy.UpdateActive());
}

TEST_F(vPropertiesTextTest, EveryKindIsWrittenAsTheFormatSays) {
    TAllKindsComponent component;
    component.SetCaption("A\r\nB");
    component.SetRatio(0.1);
    // A set is written as the sum of its members' bits. These two give 5, that is 1 + 4.
    component.SetSides(TAllKindsComponent::TSides(TAllKindsComponent::sdLeft) | TAllKindsComponent::sdRight);
    component.SetFlag(true);
    component.SetLetter('z');
    QStringList lines;
    SavePropertiesToStrings(&component, "Comp", lines, true);
    // The line break inside the caption is written as #13#10, since a raw one would split the
    // value over two lines of the file.
    EXPECT_TRUE(lines.contains("Comp.Caption = A#13#10B"));
    EXPECT_TRUE(lines.contains("Comp.Ratio = 0.1"));
    EXPECT_TRUE(lines.contains("Comp.Sides = 5"));
    EXPECT_TRUE(lines.contains("Comp.Flag = 1"));
    // A character is stored as its code: 'z' is 122.
    EXPECT_TRUE(lines.contains("Comp.Letter = 122")) << lines.join("|").toStdString();
    EXPECT_TRUE(lines.contains("Comp.Color = -16777201"));
    EXPECT_TRUE(lines.contains("Comp.Part.Size = 3"));
    EXPECT_FALSE(lines.contains("Comp.Count = 0"));  // at its default, skipped
    for (const QString& line : lines) EXPECT_FALSE(line.startsWith("Comp.Big") || line.startsWith("Comp.Missing"));
}

TEST_F(vPropertiesTextTest, ValuesReadBackByKind) {
    TAllKindsComponent component;
    // Unknown names, an unknown path and a line without an equals sign are passed over without
    // ending the load; Count stands last to prove that it got that far. The comma in "1,5" is
    // accepted as a decimal separator.
    component.LoadPropertiesFromFile(Write({"File Type = TAllKindsComponent", "Caption = A#13#10B", "Ratio = 1,5",
                                            "Sides = 255", "Shape = 2", "Color = -16777201", "Part.Size = 9",
                                            "Font.Height = -30", "Font.Nothing = 1", "no equals sign",
                                            "Missing.Size = 1", "Count = 42"}));
    EXPECT_EQ(component.Caption(), "A\r\nB");
    EXPECT_EQ(component.Ratio(), 1.5);
    // Of the 255 in the file only the bits of the three members are kept: 255 & 7 is 7.
    EXPECT_EQ(component.Sides(), TAllKindsComponent::TSides(7));
    EXPECT_EQ(component.Shape(), TAllKindsComponent::shStar);
    EXPECT_EQ(component.Color(), clBtnFace);
    EXPECT_EQ(component.Part()->Size(), 9);
    EXPECT_EQ(component.Font().Height(), -30);
    EXPECT_EQ(component.Count(), 42);
}

// A file with the UTF-8 mark is read as UTF-8, a Latin-1 byte in it as its
// letter, whatever else the file holds.
TEST_F(vPropertiesTextTest, AMarkedFileWithAStrayByteReadsAsUtf8) {
    const QString path = FDir.filePath("marked.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // the F of "File" would otherwise become part of \xBF.
    file.write("\xEF\xBB\xBF" "File Type = TAllKindsComponent\r\n"
               "Caption = \xE4\xB8\xAD\xE6\x96\x87 caf\xE9\r\nCount = 42\r\n");
    // Closing flushes the buffered bytes, so the load below sees the whole file.
    file.close();
    TAllKindsComponent component;
    component.LoadPropertiesFromFile(path);
    // The lone byte E9 is not valid UTF-8 and is read as U+00E9, which is C3 A9 in UTF-8. The
    // Chinese letters before it on the same line stay intact.
    EXPECT_EQ(component.Caption(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9"));
    EXPECT_EQ(component.Count(), 42);
}

TEST_F(vPropertiesTextTest, ABadValueRaisesKeepsEarlierLinesAndClosesTheBracket) {
    TAllKindsComponent component;
    // The first line is applied, "Width = x" raises, and the third is not reached, so Count stays
    // 7 rather than 8.
    EXPECT_TRUE(ErrorOf([&] { component.LoadPropertiesFromFile(Write({"Count = 7", "Width = x", "Count = 8"})); })
                    .startsWith("Error Loading Properties - 'x' is not a valid integer value"));
    EXPECT_EQ(component.Count(), 7);
    // The update opened for the load has to be closed on the failing path too, or the component
    // would stay in it.
    EXPECT_FALSE(component.UpdateActive());
    EXPECT_TRUE(ErrorOf([&] { component.LoadPropertiesFromFile(FDir.filePath("none.txt")); })
                    .startsWith("Error Loading Properties - "));
}

TEST_F(vPropertiesTextTest, OrdinalsOutsideTheirEnumerationAreRefused) {
    TAllKindsComponent component;
    // Shape takes 0 to 2, so 3 and -1 lie just outside at either end. A flag in a file takes 0 or
    // 1, although SetPropertyValue accepts the text "2" as true.
    for (const QString& line : {QString("Shape = 3"), QString("Flag = 2"), QString("Shape = -1")}) {
        EXPECT_TRUE(ErrorOf([&] { component.LoadPropertiesFromFile(Write({line})); })
                        .startsWith("Error Loading Properties - "))
            << line.toStdString();
    }
    EXPECT_EQ(component.Shape(), TAllKindsComponent::shSquare);
    EXPECT_FALSE(component.Flag());
}

TEST_F(vPropertiesTextTest, LongValuesAndLinesAreCutAt255) {
    TAllKindsComponent component;
    component.SetCaption(QString(300, u'x'));
    QStringList lines;
    SavePropertiesToStrings(&component, QString(), lines, false);
    for (const QString& line : lines) EXPECT_LE(line.size(), 255);
    // "Caption = " takes 10 of the 255 characters, which leaves 245 for the value.
    EXPECT_TRUE(lines.contains("Caption = " + QString(245, u'x')));
}

TEST_F(vPropertiesTextTest, ACutValueEndsAsItReadsBackSoASavedFileSavesAgainUnchanged) {
    // "Caption = " leaves 245 characters of the value on the line.
    const QString kept = QString(240, u'x');
    // The space, two control characters and two more spaces fill positions 241 to 245, so the cut
    // falls just before the z. In the other tail five blanks do the same before the first y. Both
    // cut values therefore end in characters that reading would trim.
    const QString controls = QString(u' ') + QChar(1) + QChar(0) + QStringLiteral("  z");
    for (const QString& tail : {QStringLiteral("  \t  yyyy"), controls}) {
        TAllKindsComponent component;
        component.SetCaption(kept + tail);
        QStringList saved;
        SavePropertiesToStrings(&component, QString(), saved, false);
        // The save drops the blanks and control characters left at the end of the cut. If they
        // stayed, the reread caption would be shorter than the line and the second save would
        // differ.
        EXPECT_TRUE(saved.contains("Caption = " + kept)) << saved.join('|').toStdString();

        TAllKindsComponent reread;
        // Loading removes lines from the list it is given, so it gets a copy and saved stays whole
        // for the comparison.
        QStringList lines = saved;
        LoadPropertiesFromStrings(&reread, QString(), lines);
        QStringList savedAgain;
        SavePropertiesToStrings(&reread, QString(), savedAgain, false);
        EXPECT_EQ(savedAgain, saved);
    }
}

// A character outside the 16-bit range is a pair of UTF-16 units: the cut
// keeps the pair whole or leaves it out, so the saved file holds no half
// character and reads back to what the line shows.
TEST_F(vPropertiesTextTest, TheCutNeverSplitsACharacter) {
    // One character, two UTF-16 units. After 244 letters it would need units 245 and 246, one too
    // many, so it is left out whole; after 243 it takes 244 and 245 and fits.
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    // "Caption = " leaves 245 units of the value on the line.
    const struct {
        int Before;
        QString ReadBack;
    } cases[] = {
        {244, QString(244, u'a')},           // the pair would straddle the cut
        {243, QString(243, u'a') + smiley},  // the pair ends at the cut
    };
    for (const auto& c : cases) {
        TAllKindsComponent component;
        component.SetCaption(QString(c.Before, u'a') + smiley + QStringLiteral("zz"));
        QStringList saved;
        SavePropertiesToStrings(&component, QString(), saved, false);
        // Goes through a real file, since half a pair has no valid UTF-8 form and would not
        // survive the writing.
        QStringList lines = LoadTextFileLines(Write(saved));
        TAllKindsComponent reread;
        LoadPropertiesFromStrings(&reread, QString(), lines);
        EXPECT_EQ(reread.Caption(), c.ReadBack) << c.Before;
    }
}

TEST_F(vPropertiesTextTest, APrefixStopsAtTheFirstForeignLine) {
    TAllKindsComponent component;
    // The prefix is compared with case, so "comp.Count" is foreign to "Comp" and ends the load.
    // The last line would match, yet stays unread behind it; this is how objects saved one after
    // another in a list each take only their own lines.
    QStringList lines{"Comp.Count = 1", "Comp.Part.Size = 4", "comp.Count = 2", "Comp.Count = 3"};
    LoadPropertiesFromStrings(&component, "Comp", lines);
    EXPECT_EQ(component.Count(), 1);
    EXPECT_EQ(component.Part()->Size(), 4);
    EXPECT_EQ(lines, (QStringList{"comp.Count = 2", "Comp.Count = 3"}));
}

TEST_F(vPropertiesTextTest, AFailedLoadTakesOutOnlyTheLinesItApplied) {
    TAllKindsComponent component;
    const QStringList file{"Count = 7", "Font.Height = -30", "Shape = 9", "Count = 8"};
    QStringList lines = file;  // shared with the file's list until a line goes
    EXPECT_THROW(LoadPropertiesFromStrings(&component, QString(), lines), Exception);
    // The refused line stays at the head of the list, so a caller can see where the load stopped.
    EXPECT_EQ(lines, (QStringList{"Shape = 9", "Count = 8"}));
    EXPECT_EQ(file.size(), 4);
    EXPECT_EQ(component.Count(), 7);
    EXPECT_EQ(component.Font().Height(), -30);

    // Skips the three lines up to and including the bad one and carries on with "Count = 8".
    lines = file.mid(3);
    LoadPropertiesFromStrings(&component, QString(), lines);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(component.Count(), 8);
}

TEST_F(vPropertiesTextTest, PathsAreJoinedUnderThePrefixAndCut) {
    TAllKindsComponent component;
    // Count has to differ from its default of 0, or the save would skip it.
    component.SetCount(5);
    TFont font = component.Font();
    font.SetHeight(-30);
    component.SetFont(font);
    // A prefix longer than a line leaves no room for name or value: after the cut the line is 255
    // times p.
    const QString longPrefix(300, u'p');
    const struct {
        QString Prefix;
        QString Line;
    } cases[] = {
        {QString(), "Count = 5"},
        {"  ", "Count = 5"},  // a blank prefix adds nothing
        {"Comp", "Comp.Count = 5"},
        {"Comp", "Comp.Font.Height = -30"},
        {"Comp", "Comp.Part.Size = 3"},
        {"Comp", "Comp.Letter = 97"},
        {longPrefix, QString(255, u'p')},
    };
    for (const auto& c : cases) {
        QStringList lines;
        SavePropertiesToStrings(&component, c.Prefix, lines, true);
        EXPECT_TRUE(lines.contains(c.Line)) << c.Line.left(40).toStdString() << ": " << lines.join('|').toStdString();
        for (const QString& line : lines) EXPECT_LE(line.size(), 255);
    }
}

TEST_F(vPropertiesTextTest, ObjectsSavedIntoOneListMoveItsLinesRarely) {
    // Each move copies every line saved so far: one per object would make
    // saving n objects take time in n squared.
    TAllKindsComponent component;
    QStringList lines;
    int moves = 0;
    for (int i = 0; i < 2000; ++i) {
        // A changed address of the list's data means that its storage was moved. Growth by
        // doubling keeps this rare: from one entry to 20,000 takes 15 steps, well under the limit
        // of 40 below.
        const QString* before = lines.constData();
        SavePropertiesToStrings(&component, QStringLiteral("Comp%1").arg(i), lines, false);
        if (lines.constData() != before) ++moves;
    }
    EXPECT_LT(moves, 40);
}

TEST_F(vPropertiesTextTest, LineHelpers) {
    EXPECT_EQ(SplitNameValue("  Name \t=  value  ", u'='), std::make_pair(QString("Name"), QString("value")));
    EXPECT_EQ(SplitNameValue("no separator", u'='), std::make_pair(QString(), QString()));
    QStringList lines{"A = 1", "b = 2", "B = 3"};
    // Names are compared without case, so "B" finds "b = 2" first. Only that line is removed, and
    // the later "B = 3" stays.
    EXPECT_EQ(FindAndRemoveValue("B", lines), "2");
    EXPECT_EQ(lines, (QStringList{"A = 1", "B = 3"}));
    EXPECT_FALSE(FindAndRemoveValue("C", lines).has_value());
    // Several keys in one pass: the first line of each, wherever it stands,
    // in the order of the keys; names of another length never match.
    QStringList header{"ZCount = 9", " aCOUNT\t= 1 ", "ACount2 = 7", "no separator", "ACount = 5", "Rest = x"};
    const std::vector<std::optional<QString>> values =
        FindAndRemoveValues({"ACount", "Missing", "ZCount", "ACount2"}, header);
    // A missing key gives nullopt in its own place, so results stay lined up with the keys.
    EXPECT_EQ(values, (std::vector<std::optional<QString>>{"1", std::nullopt, "9", "7"}));
    EXPECT_EQ(header, (QStringList{"no separator", "ACount = 5", "Rest = x"}));
    QString path = "Plot.Axis.Min";
    // The match ignores case but returns the prefix as the path spells it, and takes it off the
    // path together with its dot. Without a match the path is left alone.
    EXPECT_EQ(ExtractPathPrefix("plot", path), "Plot");
    EXPECT_EQ(path, "Axis.Min");
    EXPECT_EQ(ExtractPathPrefix("Other", path), "");
    EXPECT_EQ(path, "Axis.Min");
    TAllKindsComponent component;
    EXPECT_EQ(ObjectPropertyByName(&component, "part"), component.Part());
    // Count exists but holds no object, so the result is null.
    EXPECT_EQ(ObjectPropertyByName(&component, "Count"), nullptr);
}

TEST_F(vPropertiesTextTest, SetPropertyValueAndKinds) {
    TAllKindsComponent component;
    SetPropertyValue(&component, QString(), "FALSE", "flag");
    EXPECT_FALSE(component.Flag());
    SetPropertyValue(&component, QString(), "2", "Flag");
    EXPECT_TRUE(component.Flag());
    SetPropertyValue(&component, QString(), "0", "Flag");
    EXPECT_FALSE(component.Flag());
    SetPropertyValue(&component, QString(), "True", "Flag");
    EXPECT_TRUE(component.Flag());
    SetPropertyValue(&component, QString(), "11", "Font.Height");
    EXPECT_EQ(component.Font().Height(), 11);
    SetPropertyValue(&component, QString(), 2.5, "Ratio");
    EXPECT_EQ(component.Ratio(), 2.5);
    SetPropertyValue(&component, QString(), "15", "Sides");
    EXPECT_EQ(component.Sides(), TAllKindsComponent::TSides(7));
    // An unknown name is ignored without an exception, while a bad value for a known property, as
    // in the next two lines, raises.
    SetPropertyValue(&component, QString(), "1", "NoSuchProperty");
    EXPECT_THROW(SetPropertyValue(&component, QString(), "abc", "Count"), Exception);
    EXPECT_THROW(SetPropertyValue(&component, QString(), "7", "Shape"), Exception);
    EXPECT_EQ(GetPropertyKind(&component, "caption"), TTypeKind::tkString);
    EXPECT_EQ(GetPropertyKind(&component, "Part.Size"), TTypeKind::tkInteger);
    // The lookup follows dotted paths into fonts as well as into object properties, and a color
    // counts as an integer.
    EXPECT_EQ(GetPropertyKind(&component, "Font.Color"), TTypeKind::tkInteger);
    EXPECT_EQ(GetPropertyKind(&component, "Nothing"), TTypeKind::tkUnknown);
}

}  // namespace
}  // namespace qv8::plot
