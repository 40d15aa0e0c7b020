/*
 * Checks what a plot writes to disk and reads back: properties, annotations, translations, data
 * and log files. A typical test fills one plot through its setters, saves it into a temporary
 * folder, loads that file into a second plot and compares the two. Other tests write a file by
 * hand, line by line or float by float, to reach input a save would not produce. Errors are
 * compared as text through ErrorOf, where an empty text means that nothing was raised, and
 * ExpectUsable then looks for state a broken-off load may have left behind. Loads that could run
 * out of memory or never end run in a child process with limits.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QRegularExpression>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../../support/AddressSpaceCap.h"
#include "../../support/BoundedChild.h"
#include "ErrorOf.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {
using testing::ErrorOf;

// googletest makes a new fixture object for each test, so each has its own temporary folder, which
// QTemporaryDir removes with its contents at the end. File names such as bad.txt can therefore
// recur in several tests, and within one test a second write under the same name replaces the
// first.
class PlotFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    // Gives back the full path, so a call can stand directly inside the load under test. Each line
    // ends in CR LF on disk: the one line "left as it was" is later read back as "left as it
    // was\r\n".
    QString WriteText(const QString& name, const QStringList& lines) const {
        SaveTextFileLines(Path(name), lines);
        return Path(name);
    }
    // Stores the bytes as given, for binary layouts and for files cut off in the middle of a
    // value, which WriteText cannot make because it ends its lines with CR LF.
    QString WriteBytes(const QString& name, const QByteArray& bytes) const {
        SaveFileBytes(Path(name), bytes);
        return Path(name);
    }
    // EXPECT rather than ASSERT, since ASSERT leaves by a plain return and does not compile in a
    // function with a result. After a failed open readAll gives an empty array, so the caller's
    // comparison runs on and fails too.
    static QByteArray ReadBytes(const QString& fileName) {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The layout is enabled and no update bracket is left open.
    static void ExpectUsable(const TvPlotComponent& plot) {
        EXPECT_TRUE(plot.Master().LayoutManager()->Enabled());
        EXPECT_FALSE(plot.UpdateActive());
    }

    QTemporaryDir FDir;
};

// Makes the number part of a Compact Interval file: 32-bit floats, lowest byte first on any host.
// 1.5F, for example, becomes the four bytes 00 00 C0 3F. The expected files are thus built without
// the plot's own writer.
QByteArray Floats(std::initializer_list<float> values) {
    QByteArray bytes;
    for (float value : values) {
        char raw[4];
        qToLittleEndian(value, raw);
        bytes.append(raw, 4);
    }
    return bytes;
}

// ---- Properties file ----

TEST_F(PlotFiles, PropertiesFileStartsWithTypeCountsAndZOrders) {
    TvXYPlot plot;
    // A new plot already has one channel, so this one makes ChannelCount 2. The other counts
    // expected below are those of a plot as it is constructed, with no table and no limit.
    plot.AddChannel();
    // A value other than 1 tells the DataViewZHorz line apart from DataViewZVert, which stays at
    // 1.
    plot.SetDataViewZHorz(4);
    const QStringList lines = plot.PropertiesFileLines();
    const QStringList head{"File Type = Plot Config", "ChannelCount = 2",  "XAxisCount = 1",    "YAxisCount = 1",
                           "ToolBarCount = 1",        "LegendCount = 1",   "TableCount = 0",    "LabelCount = 1",
                           "DataViewCount = 1",       "DataCursorCount = 1", "LimitCount = 0",  "DataViewZHorz = 4",
                           "DataViewZVert = 1"};
    // Compares the first thirteen lines by position, so a count line that moves, goes missing or
    // is added among them fails here.
    EXPECT_EQ(lines.mid(0, head.size()), head);
    // Sections follow in kind order, then the plot's own lines without prefix.
    const auto firstWith = [&](const QString& prefix) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(prefix)) return i;
        // A missing section gives -1. On the right-hand side of the comparisons below that fails,
        // as no index lies under -1, so the chain also shows that the sections from Channel1
        // onwards are there.
        return -1;
    };
    EXPECT_LT(firstWith("Channel0."), firstWith("Channel1."));
    EXPECT_LT(firstWith("Channel1."), firstWith("XAxis0."));
    EXPECT_LT(firstWith("XAxis0."), firstWith("YAxis0."));
    EXPECT_LT(firstWith("YAxis0."), firstWith("ToolBar0."));
    EXPECT_LT(firstWith("ToolBar0."), firstWith("Legend0."));
    EXPECT_LT(firstWith("Legend0."), firstWith("Label0."));
    EXPECT_LT(firstWith("Label0."), firstWith("DataView0."));
    EXPECT_LT(firstWith("DataView0."), firstWith("DataCursor0."));
    EXPECT_LT(firstWith("DataCursor0."), firstWith("PrintMarginLeft = "));
    // Without a section prefix these would be the plot's own name and width, which a plain save
    // leaves out. The Width line is present once SetOptionSaveAllProperties(true) is set, as the
    // test of a plot's size from a file relies on.
    EXPECT_EQ(firstWith("Name = "), -1);
    EXPECT_EQ(firstWith("Width = "), -1);
}

TEST_F(PlotFiles, PropertiesRoundTripRecreatesEveryObject) {
    TvXYPlot source;
    source.AddChannel();
    source.GetChannel(0)->SetTitleText("Gain");
    source.GetChannel(1)->SetTitleText("Level");
    source.GetChannel(1)->SetColor(clBlue);
    source.AddXAxis();
    source.GetXAxis(1)->SetName("Second X");
    source.AddLabel();
    // The file holds one setting per line, so a line break inside a caption must be written in
    // some other form than a real break, and the load must turn it back into CR LF.
    source.GetLabel(1)->SetCaption("Note\r\nTwo lines");
    source.SetTitleText("Transfer");
    source.AddTable();
    source.AddLimit();
    source.GetLimit(0)->SetLine1Position(7.5);
    source.SetPrintMarginLeft(0.5);
    source.SetPrintDocumentName("Curve");
    source.SetOuterMarginTop(9);
    const QString file = Path("plot.txt");
    int saved = 0;
    source.Events().OnAfterSaveProperties = [&](QObject*) { ++saved; };
    source.SavePropertiesToFile(file);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(source.LastPropertiesFileName(), file);

    TvXYPlot target;
    // The extra legend and data cursor are not in the file. The load has to bring both counts down
    // to one, so it replaces the objects a plot already has instead of adding to them.
    target.AddLegend();
    target.AddDataCursor();
    QStringList order;
    target.Events().OnBeforeLoadProperties = [&](QObject*) { order << "before"; };
    target.Events().OnAfterLoadProperties = [&](QObject*) { order << "after"; };
    target.LoadPropertiesFromFile(file);
    // Both handlers write into one list, so this checks that each fires once and that the one
    // before the load comes first.
    EXPECT_EQ(order, QStringList({"before", "after"}));
    EXPECT_EQ(target.LastPropertiesFileName(), file);
    ASSERT_EQ(target.ChannelCount(), 2);
    EXPECT_EQ(target.GetChannel(0)->TitleText(), "Gain");
    EXPECT_EQ(target.GetChannel(1)->TitleText(), "Level");
    EXPECT_EQ(target.GetChannel(1)->Color(), clBlue);
    ASSERT_EQ(target.XAxisCount(), 2);
    EXPECT_EQ(target.GetXAxis(1)->Name(), "Second X");
    EXPECT_EQ(target.LegendCount(), 1);
    EXPECT_EQ(target.DataCursorCount(), 1);
    ASSERT_EQ(target.LabelCount(), 2);
    EXPECT_EQ(target.GetLabel(1)->Caption(), "Note\r\nTwo lines");
    EXPECT_EQ(target.TitleText(), "Transfer");
    EXPECT_EQ(target.PrintMarginLeft(), 0.5);
    EXPECT_EQ(target.PrintDocumentName(), "Curve");
    EXPECT_EQ(target.OuterMarginTop(), 9);
    EXPECT_EQ(target.ToolBarCount(), 1);
    EXPECT_EQ(target.TableCount(), 1);
    ASSERT_EQ(target.LimitCount(), 1);
    EXPECT_EQ(target.GetLimit(0)->Line1Position(), 7.5);
    // Compares everything a save would write for the two plots. A setting that is saved but not
    // restored shows up here even if no line above names it.
    EXPECT_EQ(target.PropertiesFileLines(), source.PropertiesFileLines());
    ExpectUsable(target);
}

// The cursor and legend text settings of an axis are kept by the file like
// its label settings.
TEST_F(PlotFiles, AxisCursorAndLegendTextSettingsSurviveTheFile) {
    struct Setting {
        const char* name;
        QVariant onX;
        QVariant onY;
    };
    // The X and Y axes get different values for the styles, precisions, formats and lengths, so a
    // value stored under the wrong axis is noticed. Enumerators are cast to int because QVariant
    // takes an int directly; they are converted back before the comparison.
    const Setting settings[] = {
        {"CursorFormatStyle", int(iptfExponent), int(iptfDateTime)},
        {"CursorPrecisionStyle", int(ipsFixedDecimalPoints), int(ipsFixedDecimalPoints)},
        {"CursorPrecision", 7, 11},
        {"CursorDateTimeFormat", "hh:nn", "d mmm"},
        {"CursorMinLength", 2.5, 9.0},
        {"CursorMinLengthAutoAdjust", true, true},
        {"LegendFormatStyle", int(iptfPrefix), int(iptfThousands)},
        {"LegendPrecisionStyle", int(ipsFixedDecimalPoints), int(ipsFixedDecimalPoints)},
        {"LegendPrecision", 6, 1},
        {"LegendDateTimeFormat", "yyyy", "m/d"},
        {"LegendMinLength", 0.5, 12.0},
        {"LegendMinLengthAutoAdjust", true, true},
    };
    TvXYPlot source;
    for (const Setting& setting : settings) {
        // QObject::setProperty returns false for a name the class does not declare and attaches a
        // dynamic property instead. Without the ASSERT, a misspelt name would be set on the source
        // and simply never reach the file.
        ASSERT_TRUE(source.GetXAxis(0)->setProperty(setting.name, setting.onX)) << setting.name;
        ASSERT_TRUE(source.GetYAxis(0)->setProperty(setting.name, setting.onY)) << setting.name;
    }
    const QString file = Path("plot.txt");
    source.SavePropertiesToFile(file);

    TvXYPlot target;
    target.LoadPropertiesFromFile(file);
    for (const Setting& setting : settings) {
        QVariant onX = setting.onX;
        QVariant onY = setting.onY;
        // The property reads back in its own type, which may be an enumeration, while the table
        // holds ints, doubles and strings. Converting the expected values to that type first makes
        // the comparison one of like with like.
        const QMetaType type = target.GetXAxis(0)->property(setting.name).metaType();
        ASSERT_TRUE(onX.convert(type) && onY.convert(type)) << setting.name;
        EXPECT_EQ(target.GetXAxis(0)->property(setting.name), onX) << setting.name;
        EXPECT_EQ(target.GetYAxis(0)->property(setting.name), onY) << setting.name;
    }
    // And the texts are made with them.
    target.GetXAxis(0)->SetCursorUseDefaultFormat(false);
    // With the default format switched off, CursorFormat has to give the axis's own settings. This
    // shows that the loaded values reach the format used for texts and are not merely stored in
    // the properties.
    EXPECT_EQ(target.GetXAxis(0)->CursorFormat().Precision, 7);
    EXPECT_EQ(target.GetXAxis(0)->CursorFormat().FormatStyle, iptfExponent);
}

TEST_F(PlotFiles, LoadedChannelsStartRedWhenTheirSectionLeavesColorOut) {
    TvXYPlot source;
    source.AddChannel();
    source.GetChannel(0)->SetColor(clRed);
    source.GetChannel(1)->SetColor(clRed);
    // A differential save leaves out a property that has its starting value. Both channels are
    // red, and the ASSERT below confirms that the file says nothing of Channel1's color, so the
    // red seen after loading cannot come from the file.
    source.SetDifferentialPropertySave(true);
    const QString file = Path("plot.txt");
    source.SavePropertiesToFile(file);
    ASSERT_FALSE(LoadTextFileLines(file).join('\n').contains("Channel1.Color"));

    TvXYPlot target;
    // Gives the existing channel another color, so the test fails if the load keeps the old
    // channel's color when its section does not mention one.
    target.GetChannel(0)->SetColor(clLime);
    target.LoadPropertiesFromFile(file);
    ASSERT_EQ(target.ChannelCount(), 2);
    EXPECT_EQ(target.GetChannel(0)->Color(), clRed);
    EXPECT_EQ(target.GetChannel(1)->Color(), clRed);
}

TEST_F(PlotFiles, FileTypeIsCheckedIgnoringCase) {
    struct Case {
        QString typeLine;
        bool loads;
    };
    const Case cases[] = {
        {"File Type = Plot Config", true},
        {"file type = PLOT CONFIG", true},
        {"File Type = TvXYPlot", false},
        {"File Type = Plot Channel Config", false},
        {"File Type = ", false},
        {"", false},
    };
    for (const Case& c : cases) {
        TvXYPlot plot;
        // The file asks for two channels while a new plot has one, so the count afterwards tells
        // whether anything was applied: 2 after a load, 1 after a refusal. The type is thus
        // checked before objects are made.
        const QString file = WriteText("typed.txt", {c.typeLine, "ChannelCount = 2", "Channel0.TitleText = A",
                                                     "Channel1.TitleText = B"});
        const QString error = ErrorOf([&] { plot.LoadPropertiesFromFile(file); });
        if (c.loads) {
            EXPECT_EQ(error, "") << c.typeLine.toStdString();
            EXPECT_EQ(plot.ChannelCount(), 2) << c.typeLine.toStdString();
        } else {
            EXPECT_EQ(error, "Error Loading Properties - Incompatible Plot Configuration File Type")
                << c.typeLine.toStdString();
            EXPECT_EQ(plot.ChannelCount(), 1) << c.typeLine.toStdString();
            EXPECT_EQ(plot.LastPropertiesFileName(), "");
        }
        ExpectUsable(plot);
    }
}

// The separator is written under its published name; files that hold it
// under the old key still set it, and the current key wins over the old.
TEST_F(PlotFiles, TheColumnSeparatorIsWrittenUnderItsNameAndReadUnderTheOldKeyToo) {
    {
        TvXYPlot plot;
        plot.SetDataFileColumnSeparator(ipdfcsComma);
        const QStringList lines = plot.PropertiesFileLines();
        // Here contains looks for a whole line, so both the key and the number written for the
        // comma must match.
        EXPECT_TRUE(lines.contains("DataFileColumnSeparator = 1"));
        EXPECT_FALSE(lines.filter("DataFileColumnSeparatorStyle").size() > 0);
    }
    struct Case {
        QStringList lines;
        TvPlotDataFileColumnSeparator expected;
    };
    // The last two cases hold both keys in either order with opposite values. The result is Tab
    // both times, so it is the key that decides and not which line comes last.
    const Case cases[] = {
        {{"DataFileColumnSeparator = 1"}, ipdfcsComma},
        {{"DataFileColumnSeparatorStyle = 1"}, ipdfcsComma},
        {{"DataFileColumnSeparatorStyle = 1", "DataFileColumnSeparator = 0"}, ipdfcsTab},
        {{"DataFileColumnSeparator = 0", "DataFileColumnSeparatorStyle = 1"}, ipdfcsTab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(" / ").toStdString());
        TvXYPlot plot;
        // The plot starts from the opposite of what the file should give: a new plot uses Tab, so
        // a case that expects Tab is first set to the comma. A load that ignored the key would
        // otherwise pass.
        if (c.expected == ipdfcsTab) plot.SetDataFileColumnSeparator(ipdfcsComma);
        const QString file = WriteText("separator.txt", QStringList{"File Type = Plot Config"} + c.lines);
        EXPECT_EQ(ErrorOf([&] { plot.LoadPropertiesFromFile(file); }), "");
        EXPECT_EQ(plot.DataFileColumnSeparator(), c.expected);
    }
}

TEST_F(PlotFiles, DamagedPropertiesFilesAreRefusedAndLeaveThePlotUsable) {
    struct Case {
        QStringList lines;
        // An empty text here still means that the load must fail, and only the start of the
        // message is checked. In the test of object counts further down, an empty text means that
        // the file loads.
        QString error;
    };
    const Case cases[] = {
        {{"File Type = Plot Config", "ChannelCount = two"},
         "Error Loading Properties - 'two' is not a valid integer value"},
        {{"File Type = Plot Config", "ChannelCount = -1"}, "Error Loading Properties - ChannelCount -1 out of range"},
        {{"File Type = Plot Config", "XAxisCount = 2000000000", "XAxis0.Name = A"},
         "Error Loading Properties - XAxisCount 2000000000 out of range"},
        {{"File Type = Plot Config", "ChannelCount = 1", "Channel0.Visible = 7"}, ""},
        {{"File Type = Plot Config", "DataViewZVert = 2.5"}, "Error Loading Properties - '2.5' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        TvXYPlot plot;
        const QString error = ErrorOf([&] { plot.LoadPropertiesFromFile(WriteText("bad.txt", c.lines)); });
        if (c.error.isEmpty()) EXPECT_TRUE(error.startsWith("Error Loading Properties - ")) << error.toStdString();
        else EXPECT_EQ(error, c.error);
        ExpectUsable(plot);
    }
    TvXYPlot plot;
    // A file that does not exist is reported with the same prefix as one with bad contents, so a
    // caller sees one form of error for both.
    EXPECT_TRUE(ErrorOf([&] { plot.LoadPropertiesFromFile(Path("missing.txt")); })
                    .startsWith("Error Loading Properties - "));
}

// A file may make only as many objects of each kind as a plot can use,
// and hold no text longer than the format writes: two bytes a line made a
// channel, and a title of megabytes made every paint take a minute.
TEST_F(PlotFiles, ObjectCountsAndTextsOfAFileAreBounded) {
    // The padding gives the file at least as many lines as it declares objects. XAxisCount
    // 2000000000 in a three-line file is refused above with a shorter message, so without the
    // padding these cases might not reach the limit of the kind. The lines have no key and are
    // ignored, as the case of 1024 channels loads.
    const auto manyLines = [](QStringList lines, int count) {
        for (int i = 0; i < count; ++i) lines << "a";
        return lines;
    };
    struct Case {
        const char* name;
        QStringList lines;
        QString error;  // empty: loads
    };
    // The channel count and the title length are tried on both sides of their limits: 1024
    // channels load and 1025 do not, 255 characters load and 256 do not. The message for a
    // channel's title names TitleText without the Channel0 prefix.
    const Case cases[] = {
        {"1024 channels", manyLines({"File Type = Plot Config", "ChannelCount = 1024"}, 1024), ""},
        {"1025 channels", manyLines({"File Type = Plot Config", "ChannelCount = 1025"}, 1025),
         "Error Loading Properties - ChannelCount 1025 out of range: a plot holds at most 1024"},
        {"257 X axes", manyLines({"File Type = Plot Config", "XAxisCount = 257"}, 257),
         "Error Loading Properties - XAxisCount 257 out of range: a plot holds at most 256"},
        {"65 data views", manyLines({"File Type = Plot Config", "DataViewCount = 65"}, 65),
         "Error Loading Properties - DataViewCount 65 out of range: a plot holds at most 64"},
        {"17 toolbars", manyLines({"File Type = Plot Config", "ToolBarCount = 17"}, 17),
         "Error Loading Properties - ToolBarCount 17 out of range: a plot holds at most 16"},
        {"title of 255", {"File Type = Plot Config", "TitleText = " + QString(255, u't')}, ""},
        {"title of 256", {"File Type = Plot Config", "TitleText = " + QString(256, u't')},
         "Error Loading Properties - TitleText is longer than 255 characters"},
        {"channel title of a megabyte",
         {"File Type = Plot Config", "ChannelCount = 1", "Channel0.TitleText = " + QString(1 << 20, u't')},
         "Error Loading Properties - TitleText is longer than 255 characters"},
    };
    for (const Case& c : cases) {
        TvXYPlot plot;
        const QString error = ErrorOf([&] { plot.LoadPropertiesFromFile(WriteText("bounded.txt", c.lines)); });
        EXPECT_EQ(error, c.error) << c.name;
        ExpectUsable(plot);
    }
    TvXYPlot plot;
    EXPECT_EQ(ErrorOf([&] { plot.LoadAnnotationsFromFile(WriteText("notes.txt", manyLines({"AnnotationCount = 4097"}, 4097))); }),
              "Error Loading Annotations - AnnotationCount 4097 out of range: a plot holds at most 4096");
    // The same plot takes a file at exactly the limit after refusing one above it, so the refusal
    // leaves nothing behind that blocks the next load.
    EXPECT_EQ(ErrorOf([&] { plot.LoadAnnotationsFromFile(WriteText("notes.txt", manyLines({"AnnotationCount = 4096"}, 4096))); }),
              "");
    EXPECT_EQ(plot.AnnotationCount(), 4096);
}

TEST_F(PlotFiles, AnnotationsFileReplacesThePlotsAnnotations) {
    TvXYPlot source;
    for (const char* text : {"First", "Second"}) source.GetAnnotation(source.AddAnnotation())->SetText(text);
    source.GetAnnotation(1)->SetX(42);
    const QString file = Path("notes.txt");
    source.SaveAnnotationsToFile(file);

    TvXYPlot target;
    target.GetAnnotation(target.AddAnnotation())->SetText("Old");
    target.LoadAnnotationsFromFile(file);
    ASSERT_EQ(target.AnnotationCount(), 2);
    EXPECT_EQ(target.GetAnnotation(0)->Text(), "First");
    EXPECT_EQ(target.GetAnnotation(1)->Text(), "Second");
    EXPECT_EQ(target.GetAnnotation(1)->X(), 42);
    ExpectUsable(target);

    // Declares 99 annotations in a file of two lines. The load must raise an error and not fill up
    // the count with empty annotations.
    const QString damaged = WriteText("damaged.txt", {"AnnotationCount = 99", "Annotation0.Text = A"});
    EXPECT_TRUE(ErrorOf([&] { target.LoadAnnotationsFromFile(damaged); }).startsWith("Error Loading Annotations - "));
    ExpectUsable(target);
}

TEST_F(PlotFiles, TablesAndLimitsAreLoadedWithTheirSections) {
    TvXYPlot plot;
    plot.AddTable();  // replaced by the file's, not added to
    plot.AddLimit();
    // Two limits come from the file although the plot had one, and the one table it had gives way
    // to the file's. OuterMarginLeft stands after the sections to show that reading goes on to the
    // plot's own lines.
    const QString file = WriteText(
        "tables.txt", {"File Type = Plot Config", "ChannelCount = 1", "TableCount = 1", "LabelCount = 1",
                       "LimitCount = 2", "Channel0.TitleText = A", "Table0.Name = T", "Table0.Visible = 0",
                       "Label0.Caption = Title here", "Limit0.Name = L", "Limit0.Line1Position = 5",
                       "Limit1.Name = M", "OuterMarginLeft = 12"});
    plot.LoadPropertiesFromFile(file);
    EXPECT_EQ(plot.GetChannel(0)->TitleText(), "A");
    // The plot's title is the caption of its label 0: the file sets only Label0.Caption, and
    // TitleText gives that text back.
    EXPECT_EQ(plot.TitleText(), "Title here");
    EXPECT_EQ(plot.OuterMarginLeft(), 12);
    ASSERT_EQ(plot.TableCount(), 1);
    EXPECT_EQ(plot.GetTable(0)->Name(), "T");
    EXPECT_FALSE(plot.GetTable(0)->Visible());
    ASSERT_EQ(plot.LimitCount(), 2);
    EXPECT_EQ(plot.GetLimit(0)->Name(), "L");
    EXPECT_EQ(plot.GetLimit(0)->Line1Position(), 5);
    EXPECT_EQ(plot.GetLimit(1)->Name(), "M");
    ExpectUsable(plot);
}

TEST_F(PlotFiles, EveryToolBarSectionGoesToTheOneToolBar) {
    TvXYPlot plot;
    // Each section switches off a different button. If the second section were dropped, or started
    // from a fresh toolbar, one of the two buttons would still show. The margin line at the end
    // proves that a surplus section does not stop the reading.
    const QString file =
        WriteText("toolbars.txt", {"File Type = Plot Config", "ToolBarCount = 2", "ToolBar0.ShowSaveButton = 0",
                                   "ToolBar1.ShowPrintButton = 0", "OuterMarginLeft = 3"});
    plot.LoadPropertiesFromFile(file);
    EXPECT_EQ(plot.ToolBarCount(), 1);
    EXPECT_FALSE(plot.GetToolBar(0)->ShowSaveButton());
    EXPECT_FALSE(plot.GetToolBar(0)->ShowPrintButton());
    EXPECT_EQ(plot.OuterMarginLeft(), 3);
}

TEST_F(PlotFiles, AFailedSaveRaisesAndReportsNothingSaved) {
    TvXYPlot plot;
    int saved = 0;
    plot.Events().OnAfterSaveProperties = [&](QObject*) { ++saved; };
    // The folders do not exist, so the file cannot be created. The event after saving and the last
    // file name belong to a completed save, hence the zero and the empty name below.
    const QString error = ErrorOf([&] { plot.SavePropertiesToFile(Path("no/such/folder/plot.txt")); });
    EXPECT_TRUE(error.startsWith("Error Saving Properties - ")) << error.toStdString();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(plot.LastPropertiesFileName(), "");
}

// ---- Data file ----

void AddPoints(TvPlotChannelCustom& channel, int count, double scale) {
    // X rises by 0.5 and Y by scale. With count 3 and scale 1.5 the points are (0, 0), (0.5, 1.5)
    // and (1, 3), which binary floating point holds exactly, so the tests can compare texts and
    // floats for equality.
    for (int i = 0; i < count; ++i) channel.AddXY(i * 0.5, i * scale);
}

TEST_F(PlotFiles, TextDataFileHasPairsOfColumnsAndEmptyCellsForShortChannels) {
    TvXYPlot plot;
    plot.AddChannel();
    plot.GetChannel(0)->SetTitleText("A");
    plot.GetChannel(1)->SetTitleText("B");
    AddPoints(*plot.GetChannel(0), 3, 1.5);
    AddPoints(*plot.GetChannel(1), 5, 2);
    plot.GetChannel(0)->SetDataNull(1, true);
    plot.GetChannel(1)->SetDataEmpty(4, true);
    const QString file = Path("data.txt");
    plot.SaveDataToFile(file);
    EXPECT_EQ(plot.LastDataFileName(), file);
    const QStringList lines = LoadTextFileLines(file);
    // Channel A ends after three rows, so rows four and five hold two empty cells in its columns
    // and B keeps its place. A Null or Empty point keeps its X and has the word in place of Y: A's
    // point 1 is written as 0.5 and Null.
    EXPECT_EQ(lines, QStringList({"A(X)\tA(Y)\tB(X)\tB(Y)", "0\t0\t0\t0", "0.5\tNull\t0.5\t2", "1\t3\t1\t4",
                                  "\t\t1.5\t6", "\t\t2\tEmpty"}));

    TvXYPlot target;
    target.AddChannel();
    target.LoadDataFromFile(file);
    // The empty cells that pad A's columns must not become points, so A comes back with 3 and B
    // with 5.
    ASSERT_EQ(target.GetChannel(0)->Count(), 3);
    ASSERT_EQ(target.GetChannel(1)->Count(), 5);
    EXPECT_TRUE(target.GetChannel(0)->GetDataNull(1));
    EXPECT_TRUE(target.GetChannel(1)->GetDataEmpty(4));
    EXPECT_EQ(target.GetChannel(1)->GetYValue(3), 6);
    EXPECT_EQ(target.GetChannel(0)->GetXValue(2), 1);
    ExpectUsable(target);
}

// A large file is written a block of points and a megabyte of text at a
// time: rows across those seams read as every row does.
TEST_F(PlotFiles, TextDataFileOfManyBlocksHasEveryRowAsItsPoints) {
    TvXYPlot plot;
    plot.AddChannel();
    plot.SetDataFileColumnSeparator(ipdfcsComma);
    TvPlotChannelCustom& longer = *plot.GetChannel(0);
    TvPlotChannelCustom& shorter = *plot.GetChannel(1);
    // With values of many digits this many rows make a file of more than 2 MB, which the size
    // check below confirms, so the text passes the one-megabyte seam more than once.
    constexpr int kRows = 90'000;
    for (int i = 0; i < kRows; ++i) longer.AddXY(i * 0.1, std::sin(i) * 1e7);
    // This channel ends one point after 4096, and the marks below sit at 4095 and 4096, on either
    // side of that round number. A slip by one row at such a seam would move a mark or an empty
    // cell.
    for (int i = 0; i < 4097; ++i) shorter.AddXY(-i, 1.0 / (i + 1));
    longer.SetDataNull(4095, true);
    longer.SetDataEmpty(4096, true);
    shorter.SetDataNull(4096, true);
    const QString file = Path("large.csv");
    plot.SaveDataToFile(file);

    QStringList expected{longer.TitleText() + "(X)," + longer.TitleText() + "(Y)," + shorter.TitleText() + "(X)," +
                         shorter.TitleText() + "(Y)"};
    // Works out the two cells of a channel's row from its points, apart from the plot's writer.
    // Past the channel's end it gives a lone comma, the separator between two empty cells.
    const auto cells = [](const TvPlotChannelCustom& channel, int row) -> QString {
        if (row >= channel.Count()) return ",";
        const QString y = channel.GetDataNull(row)    ? QStringLiteral("Null")
                          : channel.GetDataEmpty(row) ? QStringLiteral("Empty")
                                                      : FloatToStr(channel.GetYValue(row));
        return FloatToStr(channel.GetXValue(row)) + "," + y;
    };
    for (int row = 0; row < kRows; ++row) expected << cells(longer, row) + "," + cells(shorter, row);
    EXPECT_GT(QFileInfo(file).size(), 2 << 20);
    EXPECT_EQ(LoadTextFileLines(file, kMaxDataFileBytes), expected);
}

TEST_F(PlotFiles, TextDataOfUntitledChannelsReadsBackAsPairs) {
    TvXYPlot plot;
    plot.AddChannel();
    plot.GetChannel(0)->SetTitleText("");
    plot.GetChannel(1)->SetTitleText("");
    plot.GetChannel(0)->AddXY(1, 10);
    plot.GetChannel(1)->AddXY(2, 20);
    plot.SetDataFileColumnSeparator(ipdfcsComma);
    const QString file = Path("untitled.csv");
    plot.SaveDataToFile(file);
    // A log file also starts with a bare (X), but there X is shared. Read that way, the row
    // 1,10,2,20 would give the second channel the point (1, 2); the checks below want (2, 20), so
    // the repeated (X) must count.
    EXPECT_EQ(LoadTextFileLines(file).first(), "(X),(Y),(X),(Y)");
    TvXYPlot target;
    target.AddChannel();
    target.LoadDataFromFile(file);
    ASSERT_EQ(target.GetChannel(1)->Count(), 1);
    EXPECT_EQ(target.GetChannel(1)->GetXValue(0), 2);
    EXPECT_EQ(target.GetChannel(1)->GetYValue(0), 20);
}

TEST_F(PlotFiles, TextDataLayoutsAndCells) {
    struct Case {
        const char* name;
        QStringList lines;
        std::vector<std::vector<QPointF>> expected;  // points per channel
    };
    // In the log layout the row 2, 4, blank gives A a point and B none, and a row without X gives
    // neither a point. With blank cells, the first row lacks A's X and B's Y, so both pairs are
    // dropped; the second row ends after A's pair, which is complete, and only (3, 4) is kept.
    const Case cases[] = {
        {"log layout shares X", {"(X)\tA(Y)\tB(Y)", "1\t2\t3", "2\t4\t", "\t9\t9"}, {{{1, 2}, {2, 4}}, {{1, 3}}}},
        {"decimal commas", {"A(X)\tA(Y)", "1,5\t2,25"}, {{{1.5, 2.25}}, {}}},
        {"comma separated, trailing separator", {"A(X),A(Y),B(X),B(Y),", "1,2,3,4,"}, {{{1, 2}}, {{3, 4}}}},
        {"blank cells skipped", {"A(X)\tA(Y)\tB(X)\tB(Y)", " \t1\t2\t ", "3\t4"}, {{{3, 4}}, {}}},
        {"extra channels ignored", {"A(X)\tA(Y)\tB(X)\tB(Y)\tC(X)\tC(Y)", "1\t2\t3\t4\t5\t6"}, {{{1, 2}}, {{3, 4}}}},
        {"header only", {"A(X)\tA(Y)"}, {{}, {}}},
    };
    for (const Case& c : cases) {
        TvXYPlot plot;
        plot.AddChannel();
        plot.LoadDataFromFile(WriteText("layout.txt", c.lines));
        for (int ch = 0; ch < 2; ++ch) {
            const auto& points = c.expected[ch];
            // ASSERT, because the loop below reads as many points as are expected and must not run
            // past the end of a channel that got fewer.
            ASSERT_EQ(plot.GetChannel(ch)->Count(), int(points.size())) << c.name << " channel " << ch;
            for (int i = 0; i < int(points.size()); ++i) {
                EXPECT_EQ(plot.GetChannel(ch)->GetXValue(i), points[i].x()) << c.name;
                EXPECT_EQ(plot.GetChannel(ch)->GetYValue(i), points[i].y()) << c.name;
            }
        }
    }
}

// A file that is no data file at all, which would load as nothing, is
// refused as invalid data; one of a header only, of numbers only, or with
// nothing but white space in it loads, as does what a plot without channels
// writes (a blank line). A file whose cell is no number is refused by that
// cell.
TEST_F(PlotFiles, AFileThatIsNoDataFileIsRefused) {
    struct Case {
        const char* name;
        QStringList lines;
        QString error;
    };
    const QString invalid = "Error Loading Data - Invalid Data";
    const auto notANumber = [](const char* cell) {
        return QStringLiteral("Error Loading Data - '%1' is not a valid floating point value").arg(cell);
    };
    // The first line may be a header, so words there are no error in themselves: for a,b followed
    // by c,d the complaint names c. The password file has no separator at all, and the letter has
    // a comma only in its first line, so both are refused as a whole. Blank input is not an error,
    // whatever separators it contains.
    const Case cases[] = {
        {"a password file",
         {"root:x:0:0:root:/root:/bin/bash", "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin"},
         invalid},
        {"two lines of prose", {"Dear reader, this is a letter.", "It holds no data at all."}, invalid},
        {"words in pairs", {"a,b", "c,d"}, notANumber("c")},
        {"words in pairs, Tab-separated", {"name\tvalue", "x\ty"}, notANumber("x")},
        {"titles, then words", {"A(X),A(Y)", "1,abc"}, notANumber("abc")},
        {"a header only", {"A(X)\tA(Y)"}, ""},
        {"a log header only", {"(X),A(Y)"}, ""},
        {"numbers only", {"1\t2", "3\t4"}, ""},
        {"nothing", {}, ""},
        {"a blank line", {""}, ""},
        {"blank lines", {"", "", ""}, ""},
        {"white space only", {"  ", " \t ", "\t"}, ""},
        {"separators and white space only", {" , ", ",,"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TvXYPlot plot;
        EXPECT_EQ(ErrorOf([&] { plot.LoadDataFromFile(WriteText("file.txt", c.lines)); }), c.error);
        // The file name is recorded only by a load that succeeds, so it is empty exactly in the
        // cases that expect an error.
        EXPECT_EQ(plot.LastDataFileName().isEmpty(), !c.error.isEmpty());
        ExpectUsable(plot);
    }
    TvXYPlot empty;
    // A plot without channels saves a file with nothing but a blank line, and the same plot has to
    // accept that file again.
    empty.RemoveAllChannels();
    empty.SaveDataToFile(Path("empty.txt"));
    EXPECT_EQ(ErrorOf([&] { empty.LoadDataFromFile(Path("empty.txt")); }), "");
}

TEST_F(PlotFiles, LoadingAppendsToExistingPoints) {
    TvXYPlot plot;
    plot.GetChannel(0)->AddXY(7, 7);
    plot.LoadDataFromFile(WriteText("one.txt", {"A(X)\tA(Y)", "1\t2"}));
    EXPECT_EQ(plot.GetChannel(0)->Count(), 2);
}

// Later X values are not stored: a channel of any layout takes them from
// the first X and the interval of the first two.
TEST_F(PlotFiles, CompactIntervalFileHoldsTheFirstTwoXValuesAndEveryY) {
    TvXYPlot plot;
    plot.GetChannel(0)->AddXY(10, 1);
    plot.GetChannel(0)->AddXY(10.5, 2);
    plot.GetChannel(0)->AddXY(11, 3);
    plot.GetChannel(0)->AddXY(11.5, 4);
    plot.SetDataFileFormat(ipdffCompactInterval);
    const QString file = Path("data.bin");
    plot.SaveDataToFile(file);
    // After the marker and the channel count the floats run row by row: X and Y for the first two
    // rows (10, 1, 10.5, 2), then Y alone (3, 4), and 2e38 as the end mark. X 11 and 11.5 are not
    // in the file; they come back as 10 + 2 × 0.5 and 10 + 3 × 0.5.
    EXPECT_EQ(ReadBytes(file), QByteArray("Compact Interval\r\n1\r\n") + Floats({10, 1, 10.5F, 2, 3, 4, 2e38F}));

    for (const TvPlotDataStyle style : {ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature}) {
        TvXYPlot target;
        target.GetChannel(0)->SetDataStyle(style);
        target.LoadDataFromFile(file);
        ASSERT_EQ(target.GetChannel(0)->Count(), 4) << int{style};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(target.GetChannel(0)->GetXValue(i), 10 + i * 0.5) << int{style} << " " << i;
            EXPECT_EQ(target.GetChannel(0)->GetYValue(i), i + 1) << int{style} << " " << i;
        }
    }
}

TEST_F(PlotFiles, CompactIntervalOfOneOrNoPointReadsBack) {
    // With fewer than two rows there is no pair of X values to take an interval from. The save
    // must still write a file that the load accepts.
    for (int points : {0, 1}) {
        TvXYPlot plot;
        AddPoints(*plot.GetChannel(0), points, 4);
        plot.SetDataFileFormat(ipdffCompactInterval);
        const QString file = Path("short.bin");
        plot.SaveDataToFile(file);
        TvXYPlot target;
        EXPECT_EQ(ErrorOf([&] { target.LoadDataFromFile(file); }), "") << points;
        EXPECT_EQ(target.GetChannel(0)->Count(), points);
    }
}

TEST_F(PlotFiles, CompactIntervalFillsShortChannelsWithTheMissingMark) {
    TvXYPlot plot;
    plot.AddChannel();
    plot.GetChannel(0)->AddXY(0, 1);
    AddPoints(*plot.GetChannel(1), 3, 1);
    plot.SetDataFileFormat(ipdffCompactInterval);
    const QByteArray bytes = plot.DataFileBytes();
    // Row 0 holds (0, 1) and (0, 0). In row 1 channel 0 has no point, so 1e38 stands for both its
    // X and its Y, followed by (0.5, 1). Row 2 holds Y only, 1e38 and 2, and then comes the end
    // mark 2e38. Without the fillers channel 1's values would slide into channel 0's place.
    EXPECT_EQ(bytes, QByteArray("Compact Interval\r\n2\r\n") +
                         Floats({0, 1, 0, 0, 1e38F, 1e38F, 0.5F, 1, 1e38F, 2, 2e38F}));
    TvXYPlot target;
    target.AddChannel();
    target.LoadDataFromBytes(bytes);
    // The 1e38 fillers are skipped on loading and do not become points, so channel 0 still has
    // one.
    EXPECT_EQ(target.GetChannel(0)->Count(), 1);
    EXPECT_EQ(target.GetChannel(1)->Count(), 3);
}

TEST_F(PlotFiles, DamagedCompactIntervalFiles) {
    const QByteArray head("Compact Interval\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString error;
        int points;
    };
    // What breaks the structure is refused: a float of two bytes, or a count that has no line end,
    // is no number or is negative. The rest loads. Without an end mark the values run to the end
    // of the file, so 0, 1, 1, 2, 3 gives (0, 1), (1, 2) and a third point with Y 3. Of two
    // channels in the file, the pair 5, 6 belongs to one the plot does not have and is passed
    // over.
    const Case cases[] = {
        {"float cut short", head + "1\r\n" + Floats({0}) + QByteArray(2, 'x'), "Error Loading Data - Invalid Data", 0},
        {"no count line", head + "1", "Error Loading Data - Invalid Data", 0},
        {"count not a number", head + "x\r\n" + Floats({0, 1}), "Error Loading Data - Invalid Data", 0},
        {"negative count", head + "-1\r\n" + Floats({0, 1}), "Error Loading Data - Invalid Data", 0},
        {"no channels but bytes", head + "0\r\n" + Floats({0, 1, 2}), "", 0},
        {"no rows written", head + "1\r\n" + Floats({2e38F}), "", 0},
        {"no end mark", head + "1\r\n" + Floats({0, 1, 1, 2, 3}), "", 3},
        {"lower case marker", "compact interval\r\n1\r\n" + Floats({0, 1, 2e38F}), "", 1},
        {"more channels than the plot", head + "2\r\n" + Floats({0, 1, 5, 6, 2e38F}), "", 1},
    };
    for (const Case& c : cases) {
        TvXYPlot plot;
        const QString error = ErrorOf([&] { plot.LoadDataFromFile(WriteBytes("bad.bin", c.bytes)); });
        EXPECT_EQ(error.toStdString(), c.error.toStdString()) << c.name;
        EXPECT_EQ(plot.GetChannel(0)->Count(), c.points) << c.name;
        ExpectUsable(plot);
    }
}

TEST_F(PlotFiles, BadNumbersFailTheLoadWithTheReason) {
    TvXYPlot plot;
    int loaded = 0;
    plot.Events().OnAfterLoadData = [&](QObject*) { ++loaded; };
    // The bad cell is in the second data row, after a good one. The load still counts as failed:
    // the event after loading does not fire and no file name is kept.
    const QString error =
        ErrorOf([&] { plot.LoadDataFromFile(WriteText("bad.txt", {"A(X)\tA(Y)", "1\t2", "x\t3"})); });
    EXPECT_TRUE(error.startsWith("Error Loading Data - ")) << error.toStdString();
    EXPECT_TRUE(error.contains("'x'")) << error.toStdString();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(plot.LastDataFileName(), "");
    ExpectUsable(plot);
    EXPECT_TRUE(ErrorOf([&] { plot.SaveDataToFile(Path("no/folder/d.txt")); }).startsWith("Error Saving Data - "));
}

TEST_F(PlotFiles, ALongBadCellIsNamedByItsStart) {
    TvXYPlot plot;
    // Two million characters in one cell: the message quotes the first 64 and three dots, and
    // stays under 200 characters in all. The failure texts below are cut to 80 for the same
    // reason.
    const QString cell(2 * 1024 * 1024, u'x');
    const QString error = ErrorOf([&] { plot.LoadDataFromFile(WriteText("long.txt", {"A(X)\tA(Y)", cell + "\t3"})); });
    EXPECT_TRUE(error.startsWith("Error Loading Data - ")) << error.left(80).toStdString();
    EXPECT_TRUE(error.contains("'" + cell.left(64) + "...'")) << error.left(80).toStdString();
    EXPECT_LT(error.size(), 200);
}

// A data file is read as a stream: what a load takes beyond the points it
// keeps is a small constant, whatever the length of the file's lines or
// the size of a binary file (a file of tens of megabytes took sixteen times
// its size). Each load runs in a child whose address space is capped a
// little above what it uses.
TEST_F(PlotFiles, DataFilesAreReadInBoundedMemory) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than a cap leaves";
#endif
    // 16 MB is half the length of the long line and less than half of the binary file, so a load
    // that took either into memory as a whole would hit the cap.
    constexpr long kHeadroom = 16L << 20;
    // Each unused cell is a Tab and one digit, so 16 × 1,048,576 cells make 32 MB. They are
    // written in 256 pieces of 65,536 cells to keep the test's own memory small.
    constexpr int kUnusedCells = 16 << 20;
    {
        // One line of 32 MB of which the plot's one channel uses two cells.
        QFile file(Path("wide.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("A(X)\tA(Y)\r\n1\t2");
        const QByteArray unused = QByteArray("\t9").repeated(1 << 16);
        for (int written = 0; written < kUnusedCells; written += 1 << 16) file.write(unused);
        // Ends the long line and adds a short one. The point (3, 4) is found only if the reader
        // skips the unused cells up to the true end of the line.
        file.write("\r\n3\t4\r\n");
    }
    {
        // A binary file of 40 MB for a channel the plot does not have.
        QFile file(Path("binary.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Compact Interval\r\n1\r\n");
        const QByteArray values = QByteArray(Floats({1.5F})).repeated(1 << 16);
        // 10 × 1,048,576 floats of four bytes make the 40 MB. The value 1.5 is neither the missing
        // mark nor the end mark, so the reader has to go through them one after another up to the
        // 2e38 at the end.
        for (int written = 0; written < (10 << 20); written += 1 << 16) file.write(values);
        file.write(Floats({2e38F}));
    }
    const auto loadWide = [&] {
        TvXYPlot plot;
        plot.LoadDataFromFile(Path("wide.txt"));
        const TvPlotChannelCustom* channel = plot.GetChannel(0);
        return channel->Count() == 2 && channel->GetYValue(0) == 2 && channel->GetYValue(1) == 4;
    };
    const auto loadBinary = [&] {
        TvXYPlot plot;
        // With no channel to take them, no points are kept, and what memory the load uses is the
        // reader's own.
        plot.RemoveAllChannels();
        plot.LoadDataFromFile(Path("binary.dat"));
        // There are no points to look at, so success is read from the file name, which is set only
        // when a load completes.
        return plot.LastDataFileName() == Path("binary.dat");
    };
    for (const auto& [name, load] : {std::pair<const char*, std::function<bool()>>{"wide text", loadWide},
                                     {"binary", loadBinary}}) {
        const qv8::test::TChildEnd end = qv8::test::RunInBoundedChild(load, {.Seconds = 120, .AddressSpaceHeadroom = kHeadroom});
        EXPECT_EQ(end, qv8::test::TChildEnd::Passed) << name << ": " << qv8::test::ChildEndName(end);
    }
}

// A channel that appends a line to the file being loaded for every point
// it is given, so the file grows all the while it is read.
class TGrowingFileChannel : public TvXYPlotChannel {
public:
    using TvXYPlotChannel::TvXYPlotChannel;
    // Static because the plot makes its channels through a factory with a fixed list of arguments,
    // which leaves no room for a path. It must be set before the load starts.
    static inline QString GrowingFile;
    // Adds 64 lines of five bytes, 320 bytes, for each point received. A reader that went on to
    // the current end of the file would gain 64 new lines for each one it took and would never
    // finish.
    int AddXY(double x, double y) override {
        QFile file(GrowingFile);
        if (file.open(QIODevice::Append)) file.write(QByteArray("7\t7\r\n").repeated(64));
        return TvXYPlotChannel::AddXY(x, y);
    }
};

// A data file is read up to the size it had when it was opened: lines
// written to it while it is read are not taken, so the load ends.
TEST_F(PlotFiles, AFileGrowingWhileReadIsReadAsItWasWhenOpened) {
    constexpr int kLines = 20000;  // several pieces of the reader
    QStringList lines{"A(X)\tA(Y)"};
    for (int i = 0; i < kLines; ++i) lines << QString::number(i) + "\t1";
    TGrowingFileChannel::GrowingFile = WriteText("growing.txt", lines);
    const auto load = [] {
        TvXYPlot plot;
        plot.Master().SetChannelClass([](IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                         TNotifyEvent onRemove, TNotifyEvent onRename) -> TvPlotChannelCustom* {
            return new TGrowingFileChannel(owner, onChange, onInsert, onRemove, onRename);
        });
        // The channel a new plot comes with was made before the class was set. Removing it and
        // adding another gives a channel 0 of the growing kind.
        plot.RemoveAllChannels();
        plot.AddChannel();
        plot.LoadDataFromFile(TGrowingFileChannel::GrowingFile);
        const TvPlotChannelCustom* channel = plot.GetChannel(0);
        // Checks the number of points and the last X, 19,999: no appended 7, 7 line was taken, and
        // none of the original lines was lost.
        return channel->Count() == kLines && channel->GetXValue(kLines - 1) == kLines - 1;
    };
    const qv8::test::TChildEnd end = qv8::test::RunInBoundedChild(load, {.Seconds = 120});
    EXPECT_EQ(end, qv8::test::TChildEnd::Passed) << qv8::test::ChildEndName(end);
    // Proves that the file really grew during the load: 20,000 points × 64 lines × 5 bytes is
    // 6,400,000 bytes. Without this check the test would also pass if the load did not go through
    // the overridden AddXY.
    EXPECT_GE(QFileInfo(TGrowingFileChannel::GrowingFile).size(), qint64{kLines} * 64 * 5);
}

// Reads of what is not a regular file, or of more than the format can hold,
// are refused at once with a message, and leave the plot usable.
TEST_F(PlotFiles, OnlyRegularFilesOfABoundedSizeAreRead) {
    const QString fifo = Path("fifo.txt");
    // Opening a FIFO for reading normally waits until something opens it for writing, and here
    // nothing does. The loads below return only if the kind of file is found out without such a
    // wait.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = Path("huge.txt");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxDataFileBytes + 1));  // sparse: costs no disk
    }
    TvXYPlot plot;
    // A device that delivers zero bytes without end, so a check on size alone would not stop the
    // read; it has to be refused for not being a regular file.
    const QString fromZero = ErrorOf([&] { plot.LoadDataFromFile("/dev/zero"); });
    EXPECT_TRUE(fromZero.startsWith("Error Loading Data - ")) << fromZero.toStdString();
    EXPECT_TRUE(fromZero.contains("not a regular file")) << fromZero.toStdString();
    const QString fromFifo = ErrorOf([&] { plot.LoadPropertiesFromFile(fifo); });
    EXPECT_TRUE(fromFifo.startsWith("Error Loading Properties - ")) << fromFifo.toStdString();
    EXPECT_TRUE(fromFifo.contains("not a regular file")) << fromFifo.toStdString();
    EXPECT_TRUE(ErrorOf([&] { plot.LoadAnnotationsFromFile(fifo); }).contains("not a regular file"));
    const QString tooLarge = ErrorOf([&] { plot.LoadDataFromFile(huge); });
    EXPECT_TRUE(tooLarge.contains("larger than")) << tooLarge.toStdString();
    EXPECT_TRUE(ErrorOf([&] { plot.LoadPropertiesFromFile(huge); }).contains("larger than"));
    ExpectUsable(plot);
}

// A size from a file is held to what a screen can show, and a plot of that
// size paints without complaint.
TEST_F(PlotFiles, APlotsSizeFromAFileIsBoundedToAScreen) {
    TvXYPlot plot;
    // Needed so that the lines Width, Height and Left exist to be replaced below; a plain save
    // leaves the plot's width out.
    plot.SetOptionSaveAllProperties(true);
    QStringList lines = plot.PropertiesFileLines();
    // The ^ ties the pattern to the start of the line, so only the plot's own Width changes and
    // not that of an object, whose line starts with its section prefix.
    lines.replaceInStrings(QRegularExpression("^Width = .*"), "Width = 1000000000");
    lines.replaceInStrings(QRegularExpression("^Height = .*"), "Height = 16000");
    lines.replaceInStrings(QRegularExpression("^Left = .*"), "Left = 2147483647");
    plot.LoadPropertiesFromFile(WriteText("huge.txt", lines));
    EXPECT_EQ(plot.width(), TvComponent::kMaxExtent);
    EXPECT_EQ(plot.height(), TvComponent::kMaxExtent);
    EXPECT_LE(plot.x(), TvComponent::kMaxPosition);
    int warnings = 0;
    static int* counter = nullptr;
    // qInstallMessageHandler takes a plain function pointer, and only a lambda without captures
    // converts to one. The handler therefore reaches the local count through a static pointer.
    counter = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++*counter; });
    plot.SetBounds(0, 0, 1000, 200);
    const QImage painted = plot.PaintedImage();
    // The earlier handler goes back in before the checks, so messages that come later do not reach
    // a pointer to a count that ends with this test.
    qInstallMessageHandler(previous);
    EXPECT_EQ(painted.size(), QSize(1000, 200));
    EXPECT_EQ(warnings, 0);
}

// A plot whose paint event's off-screen paint a test may call.
class TPaintablePlot : public TvXYPlot {
public:
    using TvXYPlot::Paint;
};

// The off-screen page of a plot of the largest size is one allocation; when
// the system cannot give it, the paint leaves the window as it was, without
// the warnings of a painter drawing on no picture.
TEST_F(PlotFiles, APageTheSystemCannotGiveLeavesThePlotBlank) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than a cap leaves";
#endif
    TPaintablePlot plot;
    plot.SetBounds(0, 0, TvComponent::kMaxExtent, TvComponent::kMaxExtent);
    QImage window(16, 16, QImage::Format_RGB32);
    window.fill(Qt::green);
    QPainter painter(&window);
    static int* counter = nullptr;
    int warnings = 0;
    counter = &warnings;
    {
        const qv8::test::TAddressSpaceCap cap(64L << 20);
        ASSERT_TRUE(cap.Capped());
        // Makes sure that a page of the largest size cannot be had under this cap. If it could,
        // the paint below would succeed and the test would say nothing about a failed allocation.
        ASSERT_TRUE(QImage(TvComponent::kMaxExtent, TvComponent::kMaxExtent, QImage::Format_RGB32).isNull());
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++*counter; });
        plot.Paint(painter);
        qInstallMessageHandler(previous);
    }
    EXPECT_EQ(warnings, 0);
    const QImage blank = window.copy();
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x) ASSERT_EQ(blank.pixel(x, y), QColor(Qt::green).rgb());
    // A page the system can give is painted.
    plot.SetBounds(0, 0, 100, 50);
    plot.Paint(painter);
    // Ends drawing on the window before its pixel is read. The green must be gone by now, which
    // shows that the earlier failure did not stop the plot from painting later.
    painter.end();
    EXPECT_NE(window.pixel(8, 8), QColor(Qt::green).rgb());
}

// Integer properties at the integer limits, and margins of 1e30
// characters, are held to what their use can bear; the plot then lays out
// and paints with every sum in range.
TEST_F(PlotFiles, ExtremePropertyValuesAreHeldToTheirRanges) {
    TvXYPlot plot;
    plot.AddLegend();
    plot.AddAnnotation();
    // The numbers sit at the ends of int, or at 1e30 for margins in characters. Unbounded, a sum
    // or a change of sign with them would overflow once the layout adds them up.
    const QString file = WriteText("extreme.txt", {"File Type = Plot Config", "ChannelCount = 1", "XAxisCount = 1",
                                                   "YAxisCount = 1", "LegendCount = 1", "LabelCount = 1", "DataViewCount = 1",
                                                   "Channel0.MarkersSize = 2147483647",
                                                   "XAxis0.MajorLength = 2147483647", "XAxis0.InnerMargin = -2147483648",
                                                   "XAxis0.StackingEndsMargin = 1e30",
                                                   "XAxis0.LabelsFont.Height = -2147483648",
                                                   "XAxis0.LabelsFont.Orientation = -2147483648",
                                                   "Legend0.MarginTop = 1e30", "Legend0.LineColumnWidth = 2147483647",
                                                   "Label0.MarginLeft = -1e30", "OuterMarginLeft = -2147483648"});
    plot.LoadPropertiesFromFile(file);
    EXPECT_EQ(plot.GetChannel(0)->MarkersSize(), TvPlotChannelCustom::kMaxMarkersSize);
    TvPlotAxis& axis = *plot.GetXAxis(0);
    EXPECT_EQ(axis.MajorLength(), TvPlotObject::kMaxInteger);
    // The lower bound mirrors the upper one. -2147483648 itself has no positive counterpart in an
    // int, so a range of equal size on both sides keeps negation in range.
    EXPECT_EQ(axis.InnerMargin(), -TvPlotObject::kMaxInteger);
    EXPECT_EQ(axis.StackingEndsMargin(), TvPlotObject::kMaxCharacters);
    EXPECT_EQ(axis.LabelsFont().Height(), -TFont::kMaxHeight);
    // Angles wrap around and are not cut off at a limit. A turn is 3600 units, tenths of a degree,
    // and -2147483648 + 596,523 × 3,600 = -848, which points the same way.
    EXPECT_EQ(axis.LabelsFont().Orientation(), -848);  // less 596,523 whole turns
    EXPECT_EQ(plot.GetLegend(0)->MarginTop(), TvPlotObject::kMaxCharacters);
    EXPECT_EQ(plot.GetLegend(0)->LineColumnWidth(), TvPlotObject::kMaxInteger);
    EXPECT_EQ(plot.GetLabel(0)->MarginLeft(), -TvPlotObject::kMaxCharacters);
    EXPECT_EQ(plot.OuterMarginLeft(), -TvComponent::kMaxExtent);
    // These two values come through the setters and not from the file, and are not checked for a
    // bound. What matters is that the paint below copes with a position and a negative width of
    // that size.
    plot.GetAnnotation(0)->SetX(1e30);
    plot.GetAnnotation(0)->SetWidth(-1e30);
    EXPECT_EQ(plot.PaintedImage().size(), plot.size());
}

TEST_F(PlotFiles, ALogAxisRefusesANonPositiveMinInEitherOrder) {
    // A logarithm needs a value above zero. With Min first, -100 is set before the scale changes
    // and has to give way when the axis turns logarithmic; with ScaleType first, -100 itself must
    // be turned away. Min is 1 both ways, so the result does not depend on the order of lines.
    for (const QStringList& order : {QStringList{"XAxis0.Min = -100", "XAxis0.ScaleType = 1"},
                                     QStringList{"XAxis0.ScaleType = 1", "XAxis0.Min = -100"}}) {
        TvXYPlot plot;
        plot.LoadPropertiesFromFile(WriteText("log.txt", QStringList{"File Type = Plot Config", "XAxisCount = 1"} + order));
        EXPECT_EQ(plot.GetXAxis(0)->Min(), 1) << order.join(", ").toStdString();
    }
}

// ---- Log file ----

class PlotLog : public PlotFiles {
protected:
    // The folder belongs to the base class, so it exists before the plot is built and outlives it.
    // Path can therefore be used here, and a log still open at the end of a test is given up
    // before its folder is removed.
    PlotLog() {
        plot.AddChannel();
        plot.GetChannel(0)->SetTitleText("A");
        plot.GetChannel(1)->SetTitleText("B");
        plot.SetLogFileName(Path("log.txt"));
    }
    // One call gives both channels a value at the same X, which makes one line of the log.
    void AddRow(double x, double a, double b) { plot.AddDataArray(x, QVariantList{a, b}); }
    // Reads the file from disk even while logging is active, so it shows what has really been
    // written and not what still waits in the buffer.
    QStringList LogLines() const { return LoadTextFileLines(plot.LogFileName()); }

    TvXYPlot plot;
};

TEST_F(PlotLog, EveryRowIsWrittenWhenTheBufferIsZero) {
    plot.LogActivate(false);
    EXPECT_TRUE(plot.LoggingActive());
    EXPECT_EQ(LogLines(), QStringList({"(X)\tA(Y)\tB(Y)"}));
    AddRow(1, 10, 20);
    EXPECT_EQ(LogLines().size(), 2);
    // In a row, 5e-301 stands for a Null point: the log gets the word Null, and the reader below
    // finds its second point marked as Null.
    AddRow(2, 30, 5e-301);
    EXPECT_EQ(LogLines(), QStringList({"(X)\tA(Y)\tB(Y)", "1\t10\t20", "2\t30\tNull"}));
    plot.LogDeactivate();
    EXPECT_FALSE(plot.LoggingActive());

    // The log reads back as a data file with one shared X column.
    TvXYPlot reader;
    reader.AddChannel();
    reader.LoadDataFromFile(plot.LogFileName());
    ASSERT_EQ(reader.GetChannel(1)->Count(), 2);
    EXPECT_EQ(reader.GetChannel(0)->GetXValue(1), 2);
    EXPECT_EQ(reader.GetChannel(0)->GetYValue(1), 30);
    EXPECT_TRUE(reader.GetChannel(1)->GetDataNull(1));
}

TEST_F(PlotLog, BufferedRowsAreWrittenWhenFullAndWhenTheLogEnds) {
    // With room for three rows the file keeps only its header after two. The third row fills the
    // buffer and all three are written, which makes four lines; the fourth row waits until
    // LogDeactivate and makes the fifth.
    plot.SetLogBufferSize(3);
    plot.LogActivate(false);
    AddRow(1, 1, 1);
    AddRow(2, 2, 2);
    EXPECT_EQ(LogLines().size(), 1);
    AddRow(3, 3, 3);
    EXPECT_EQ(LogLines().size(), 4);
    AddRow(4, 4, 4);
    plot.LogDeactivate();
    EXPECT_EQ(LogLines().size(), 5);
    EXPECT_EQ(LogLines().last(), "4\t4\t4");
}

TEST_F(PlotLog, ClearingTheDataEndsTheLogWithNothingLeftOut) {
    plot.SetLogBufferSize(10);
    plot.LogActivate(false);
    AddRow(1, 1, 1);
    // One row still waits in a buffer of ten. Clearing must write that row and end the log before
    // the points are gone, since the file is expected to hold it.
    plot.ClearAllData();
    EXPECT_FALSE(plot.LoggingActive());
    EXPECT_EQ(LogLines(), QStringList({"(X)\tA(Y)\tB(Y)", "1\t1\t1"}));
    EXPECT_EQ(plot.GetChannel(0)->Count(), 0);
}

TEST_F(PlotLog, CompactIntervalLogWritesTheFirstTwoXValues) {
    plot.SetDataFileFormat(ipdffCompactInterval);
    plot.LogActivate(false);
    AddRow(0, 1, 2);
    AddRow(0.5, 3, 4);
    AddRow(1, 5, 6);
    plot.LogDeactivate();
    // The row's X is repeated for each channel in the first two rows: 0, 1, 0, 2 and 0.5, 3, 0.5,
    // 4. The third row is only its Y values, 5 and 6. Unlike a saved data file, a log has no 2e38
    // at the end, so the reader has to stop at the end of the file.
    EXPECT_EQ(ReadBytes(plot.LogFileName()),
              QByteArray("Compact Interval\r\n2\r\n") + Floats({0, 1, 0, 2, 0.5F, 3, 0.5F, 4, 5, 6}));
    TvXYPlot reader;
    reader.AddChannel();
    reader.LoadDataFromFile(plot.LogFileName());
    EXPECT_EQ(reader.GetChannel(1)->Count(), 3);
}

TEST_F(PlotLog, AppendingKeepsTheFileAndNeedsIt) {
    // The file already has its header and a row. Appending must add only the new row; a second
    // header would end up in the middle of the data.
    WriteText("log.txt", {"(X)\tA(Y)\tB(Y)", "0\t0\t0"});
    plot.LogActivate(true);
    AddRow(1, 1, 1);
    plot.LogDeactivate();
    EXPECT_EQ(LogLines(), QStringList({"(X)\tA(Y)\tB(Y)", "0\t0\t0", "1\t1\t1"}));
    plot.SetLogFileName(Path("missing.txt"));
    // Appending does not create the file. The error starts with the path, and the plot is not left
    // in the logging state.
    EXPECT_TRUE(ErrorOf([&] { plot.LogActivate(true); }).startsWith(Path("missing.txt")));
    EXPECT_FALSE(plot.LoggingActive());
}

// A log on a FIFO without a reader, a device or a folder is refused at
// once, by the plot and by a channel; it never waits for a reader.
TEST_F(PlotLog, APathThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const QString fifo = Path("fifo.log");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Runs in a child, as opening a FIFO for writing can wait forever when nothing reads it; the
    // time limit turns that into a failure. The outcome is a bool and the reasons go to stderr,
    // because failures that googletest notes in another process do not count in this one.
    const auto refusesAll = [&] {
        bool refused = true;
        for (const QString& path : {fifo, QStringLiteral("/dev/null"), FDir.path()}) {
            for (bool append : {false, true}) {
                plot.SetLogFileName(path);
                const QString plotError = ErrorOf([&] { plot.LogActivate(append); });
                TvPlotChannelCustom& channel = *plot.GetChannel(0);
                channel.SetLogFileName(path);
                const QString channelError = ErrorOf([&] { channel.LogActivate(append); });
                for (const QString& error : {plotError, channelError}) {
                    if (error != path + ": It is not a regular file") {
                        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
                        refused = false;
                    }
                }
                // A refused start must not leave the plot or the channel believing that it is
                // logging. Once false, the result stays false for the remaining paths, which are
                // still tried and reported.
                refused = refused && !plot.LoggingActive() && !channel.LoggingActive();
            }
        }
        return refused;
    };
    const qv8::test::TChildEnd end = qv8::test::RunInBoundedChild(refusesAll, {.Seconds = 20});
    EXPECT_EQ(end, qv8::test::TChildEnd::Passed) << qv8::test::ChildEndName(end);
}

TEST_F(PlotLog, RefusedOperations) {
    TvXYPlot unnamed;
    // A name of blanks only counts as no name, so the refusal comes before any attempt to open a
    // file.
    unnamed.SetLogFileName("   ");
    EXPECT_EQ(ErrorOf([&] { unnamed.LogActivate(false); }), "Log File Name not Defined");
    EXPECT_EQ(ErrorOf([&] { plot.LogDeactivate(); }), "Logging not Active");
    plot.LogActivate(false);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Logging Already Active", [&] { plot.LogActivate(false); }},
        {"Data File Format can not be changed while logging active", [&] { plot.SetDataFileFormat(ipdffText); }},
        {"Data File Column Seperator can not be changed while logging active",
         [&] { plot.SetDataFileColumnSeparator(ipdfcsComma); }},
        {"Log File Name can not be changed while logging is active.", [&] { plot.SetLogFileName("other.txt"); }},
    };
    for (const auto& [message, action] : cases) EXPECT_EQ(ErrorOf(action), message);
    // Setting the separator or the file name to the value it already has is accepted during a log.
    // The format is stricter: above, even ipdffText, which the plot already uses, is refused.
    EXPECT_EQ(ErrorOf([&] { plot.SetDataFileColumnSeparator(ipdfcsTab); }), "");
    EXPECT_EQ(ErrorOf([&] { plot.SetLogFileName(plot.LogFileName()); }), "");
    EXPECT_EQ(plot.DataFileFormat(), ipdffText);
}


// Whatever a data file save writes reads back to the same points; what the
// format cannot hold is refused by the save, and nothing is written.
struct TDataRoundTripCase {
    const char* Name;
    TvPlotDataFileFormat Format;
    // Called after the format is set on the plot, and adds the points or changes the channels that
    // the case is about.
    std::function<void(TvXYPlot&)> Fill;
    // Empty when the file reads back; else what the save's error holds.
    QString SaveError;
};

// The points as the format keeps them: the Compact Interval layout keeps
// the first two X values only.
std::vector<std::string> PointsOf(const TvPlotComponent& plot, TvPlotDataFileFormat format) {
    // Turns the points into text, one entry each with the channel's number in front, so a point
    // that moved to another channel also counts as a difference. Channels without points leave no
    // entry.
    std::vector<std::string> points;
    for (int c = 0; c < plot.ChannelCount(); ++c) {
        const TvPlotChannelCustom& channel = *plot.GetChannel(c);
        for (int i = 0; i < channel.Count(); ++i) {
            const TvPlotDataCustomList::TPoint point = channel.GetXYEmptyNull(i);
            // For the binary layout later X values become a dash on both sides of the comparison:
            // the file does not hold them, and the reader works them out from the interval.
            const bool keepsX = format == ipdffText || i < 2;
            // Seventeen significant digits tell any two doubles apart, and nine do the same for
            // floats. Y is first cast to float for the binary layout, so the 0.1 that was saved
            // equals the float 0.1 that was read.
            const QString x = keepsX ? QString::number(point.X, 'g', 17) : QStringLiteral("-");
            // The binary layout keeps 32-bit floats.
            const QString y = point.Null    ? QStringLiteral("Null")
                              : point.Empty ? QStringLiteral("Empty")
                              : format == ipdffText ? QString::number(point.Y, 'g', 17)
                                                    : QString::number(static_cast<float>(point.Y), 'g', 9);
            points.push_back(QStringLiteral("%1: %2 %3").arg(c).arg(x, y).toStdString());
        }
    }
    return points;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const TDataRoundTripCase kDataRoundTrips[] = {
    {"NoChannels", ipdffText, [](TvXYPlot& plot) { plot.RemoveAllChannels(); }, {}},
    {"NoChannelsCompactInterval", ipdffCompactInterval, [](TvXYPlot& plot) { plot.RemoveAllChannels(); }, {}},
    {"NoPoints", ipdffText, [](TvXYPlot&) {}, {}},
    {"NoPointsCompactInterval", ipdffCompactInterval, [](TvXYPlot&) {}, {}},
    {"LargestDoubles", ipdffText,
     [](TvXYPlot& plot) {
         // The largest double. Rounded to 15 digits it would be written as 1.79769313486232E308,
         // which is beyond the range and could not be read back, so the save has to write more
         // digits for values like these.
         plot.GetChannel(0)->AddXY(1, 1.7976931348623157E308);
         plot.GetChannel(0)->AddXY(-1.7976931348623157E308, -1.7976931348623155E308);
         plot.GetChannel(0)->AddXY(2, 1.797693134862315E308);
     },
     {}},
    {"TinyAndOrdinaryNumbers", ipdffText,
     [](TvXYPlot& plot) {
         // Lies just below the smallest normal double, and 4.94065645841247E-324 in the next point
         // is the smallest value above zero. Both must come back as they were and not as 0.
         plot.GetChannel(0)->AddXY(0.1, 2.2250738585072E-308);
         plot.GetChannel(0)->AddXY(4.94065645841247E-324, -12.5);
     },
     {}},
    {"NonNumbersAndNullPoints", ipdffText,
     [](TvXYPlot& plot) {
         TvPlotChannelCustom& channel = *plot.GetChannel(0);
         channel.AddXY(1, 1);
         channel.AddXY(2, kNaN);
         channel.AddXY(kNaN, 5);
         channel.AddXY(-kInf, 7);
         // AddXY returns the index of the point it added, which SetDataNull needs; the points
         // before it need not be counted by hand.
         channel.SetDataNull(channel.AddXY(5, 0), true);
         channel.AddXY(6, 2);
     },
     {}},
    {"TitlesWithLineBreaksAndSeparators", ipdffText,
     [](TvXYPlot& plot) {
         plot.AddChannel();
         // Written as it is, the line break would end the header early and the Tab would add a
         // column. Only points are compared, so the title itself may come back changed, but the
         // header must stay one line of four columns.
         plot.GetChannel(0)->SetTitleText("first\r\nline\ttab");
         plot.GetChannel(1)->SetTitleText("second\rthird\n");
         plot.GetChannel(0)->AddXY(1, 2);
         plot.GetChannel(1)->AddXY(3, 4);
         plot.GetChannel(1)->AddXY(5, 6);
     },
     {}},
    {"CompactIntervalWithAnEmptyPoint", ipdffCompactInterval,
     [](TvXYPlot& plot) {
         plot.GetChannel(0)->AddXY(0, 1);
         plot.GetChannel(0)->AddXY(1, kNaN);
         // Large but allowed: it fits a float, and the marks 1e38 and 2e38 are positive. The NaN
         // before it stands for an Empty point, which this layout can hold.
         plot.GetChannel(0)->AddXY(2, -3e38);
         plot.GetChannel(0)->AddXY(3, 0.1);
     },
     {}},
    {"CompactIntervalRefusesAValueBeyondFloats", ipdffCompactInterval,
     [](TvXYPlot& plot) {
         plot.GetChannel(0)->AddXY(0, 1);
         plot.GetChannel(0)->AddXY(1, kNaN);
         plot.GetChannel(0)->AddXY(2, 1e300);
     },
     "Error Saving Data - 1E300 lies beyond the values the Compact Interval format holds"},
    {"CompactIntervalRefusesAValueReadAsAMark", ipdffCompactInterval,
     [](TvXYPlot& plot) {
         plot.GetChannel(0)->AddXY(0, 1);
         // Fits a float, yet lies between the missing mark 1e38 and the end mark 2e38, so a reader
         // could not tell it from a mark. The save has to refuse it.
         plot.GetChannel(0)->AddXY(1, 1.5e38);
     },
     "Error Saving Data - 1.5E38 lies beyond the values the Compact Interval format holds"},
    {"CompactIntervalRefusesNullPoints", ipdffCompactInterval,
     [](TvXYPlot& plot) { plot.GetChannel(0)->SetDataNull(plot.GetChannel(0)->AddXY(0, 0), true); },
     "Error Saving Data - the Compact Interval format holds no Null points"},
};

// googletest finds this function by the type of its argument and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const TDataRoundTripCase& c, std::ostream* os) { *os << c.Name; }

// Adds parameters to the existing fixture through WithParamInterface, as TestWithParam would bring
// in a second ::testing::Test base.
class DataFileRoundTrip : public PlotFiles, public ::testing::WithParamInterface<TDataRoundTripCase> {};

TEST_P(DataFileRoundTrip, ReadsBackWhatItWroteOrRefusesTheSave) {
    const TDataRoundTripCase& c = GetParam();
    TvXYPlot plot;
    plot.SetDataFileFormat(c.Format);
    c.Fill(plot);
    // The file exists beforehand, so a refused save can be shown to leave it alone. For that the
    // points must be checked before the old contents are cut off.
    const QString file = WriteText("data.txt", {"left as it was"});
    const QString error = ErrorOf([&] { plot.SaveDataToFile(file); });
    EXPECT_EQ(error.toStdString(), c.SaveError.toStdString());
    if (!c.SaveError.isEmpty()) {
        EXPECT_EQ(ReadBytes(file), "left as it was\r\n");
        return;
    }
    // The reader gets as many channels as the plot, since those the file has in excess would be
    // ignored. For a plot without channels the reader keeps its own one, which stays empty and
    // adds nothing to PointsOf.
    TvXYPlot reader;
    while (reader.ChannelCount() < plot.ChannelCount()) reader.AddChannel();
    EXPECT_EQ(ErrorOf([&] { reader.LoadDataFromFile(file); }), "");
    EXPECT_EQ(PointsOf(reader, c.Format), PointsOf(plot, c.Format));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileRoundTrip, ::testing::ValuesIn(kDataRoundTrips),
                         [](const auto& param) { return std::string(param.param.Name); });

// A file failing part way adds none of its points.
TEST_F(PlotFiles, ALoadFailingPartWayLeavesTheChannelsAsTheyWere) {
    TvXYPlot plot;
    plot.AddChannel();
    plot.GetChannel(0)->AddXY(7, 7);
    const std::vector<std::string> before = PointsOf(plot, ipdffText);
    // The fault is the very last cell. By then a whole row and A's pair (5, 6) have been read
    // without error, and still none of these points may appear in a channel.
    const QString text = WriteText("bad.txt", {"A(X)\tA(Y)\tB(X)\tB(Y)", "1\t2\t3\t4", "5\t6\t7\tx"});
    EXPECT_TRUE(ErrorOf([&] { plot.LoadDataFromFile(text); }).contains("'x'"));
    EXPECT_EQ(PointsOf(plot, ipdffText), before);
    // Holds a complete row for two channels and a pair for the first, then two stray bytes. The
    // values before the break are valid, so they must be held back until the whole file has been
    // read.
    const QString binary =
        WriteBytes("bad.bin", QByteArray("Compact Interval\r\n2\r\n") + Floats({0, 1, 0, 2, 1, 3}) + QByteArray(2, 'x'));
    EXPECT_EQ(ErrorOf([&] { plot.LoadDataFromFile(binary); }), "Error Loading Data - Invalid Data");
    EXPECT_EQ(PointsOf(plot, ipdffText), before);
    ExpectUsable(plot);

    TvPlotChannelCustom& channel = *plot.GetChannel(0);
    const QString own = WriteText("own.txt", {"1\t2", "3\tx"});
    // A channel's own load follows the same rule: its first row is good, the second fails, and the
    // channel keeps just the point it had.
    EXPECT_TRUE(ErrorOf([&] { channel.LoadDataFromFile(own, true); }).contains("'x'"));
    EXPECT_EQ(PointsOf(plot, ipdffText), before);
}


// Every text file of the plot keeps every character: text GBK holds stays
// GBK byte for byte, other text is written as UTF-8 after its mark.
TEST_F(PlotFiles, TextFilesLoseNoCharacter) {
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the letter e is one. Joined, it would be read as a single escape too large for a char.
    const QString text = QString::fromUtf8("Gr\xC3\xB6\xC3\x9F" "e \xC3\x84\xC3\x96\xC3\x9C \xC3\x9F \xC3\xA9 \xE2\x82\xAC "
                                           "\xCE\xA9 \xE2\x9C\x93 \xE4\xB8\xAD\xE6\x96\x87");
    const QString gbkText = QString::fromUtf8("\xC3\xA9 \xE2\x82\xAC \xCE\xA9 \xE4\xB8\xAD\xE6\x96\x87");
    for (const QString& written : {text, gbkText}) {
        SCOPED_TRACE(written.toStdString());
        TvXYPlot plot;
        plot.GetChannel(0)->SetTitleText(written);
        plot.GetLabel(0)->SetCaption(written);
        plot.GetAnnotation(plot.AddAnnotation())->SetText(written);
        // The translation differs from its source by the exclamation mark. Otherwise a reader that
        // found no translation and gave the text back unchanged would pass.
        plot.AddTranslation(written, written + "!");
        plot.GetChannel(0)->AddXY(1, 2);

        plot.SavePropertiesToFile(Path("plot.txt"));
        plot.SaveAnnotationsToFile(Path("annotations.txt"));
        plot.SaveTranslationsToFile(Path("translations.txt"));
        plot.SaveDataToFile(Path("data.txt"));
        const bool gbk = written == gbkText;
        for (const char* name : {"plot.txt", "annotations.txt", "translations.txt", "data.txt"}) {
            const QByteArray bytes = ReadBytes(Path(name));
            // The three bytes are the UTF-8 byte order mark. It stands in front only when GBK
            // cannot hold the text, so a GBK file has no mark and is recognized without one.
            EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), !gbk) << name;
            EXPECT_EQ(TextLinesFromBytes(bytes).join('\n').contains(written), true) << name;
        }
        const QByteArray data = ReadBytes(Path("data.txt"));
        // The data file goes through the same encoding as other text files: its bytes equal those
        // TextLinesToBytes makes from the two lines, title and values together.
        EXPECT_EQ(data, TextLinesToBytes({written + "(X)\t" + written + "(Y)", "1\t2"}));
        if (gbk) {
            // Spells out the GBK bytes by hand. The check above uses the same encoder as the plot,
            // so a mistake in that encoder would not show there.
            EXPECT_TRUE(data.startsWith(QByteArray("\xA8\xA6 \x80 \xA6\xB8 \xD6\xD0\xCE\xC4(X)")));
        }

        TvXYPlot reader;
        reader.LoadPropertiesFromFile(Path("plot.txt"));
        EXPECT_EQ(reader.GetChannel(0)->TitleText(), written);
        EXPECT_EQ(reader.GetLabel(0)->Caption(), written);
        reader.LoadAnnotationsFromFile(Path("annotations.txt"));
        ASSERT_EQ(reader.AnnotationCount(), 1);
        EXPECT_EQ(reader.GetAnnotation(0)->Text(), written);
        reader.LoadTranslationsFromFile(Path("translations.txt"));
        EXPECT_EQ(reader.TranslateString(written), written + "!");
        // The header holds the special characters as well, so this load also shows that a title in
        // either encoding does not disturb the reading of the points.
        reader.LoadDataFromFile(Path("data.txt"));
        EXPECT_EQ(reader.GetChannel(0)->Count(), 1);
    }
}

}  // namespace
}  // namespace qv8::plot
