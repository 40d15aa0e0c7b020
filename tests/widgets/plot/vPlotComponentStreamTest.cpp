#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <vector>

#include "ErrorOf.h"
#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLayoutManager.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotLimit.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vPlotTable.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotTranslation.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {
using testing::ErrorOf;

const QString kClass = QStringLiteral("TvXYPlot");

void AddPicture(TvXYPlot& plot, int list, int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    TBitmap bitmap;
    bitmap.SetImage(image);
    plot.ImageListAdd(list, bitmap);
}

void AddSquare(TvXYPlot& plot, int list, int side, QRgb colour) { AddPicture(plot, list, side, side, colour); }

// A plot with objects of every kind set away from their defaults, pictures
// in two image lists and a translation table.
void Furnish(TvXYPlot& plot) {
    plot.AddChannel();
    plot.GetChannel(0)->SetTitleText(QStringLiteral("Gain"));
    plot.GetChannel(1)->SetTitleText(QStringLiteral("Level"));
    plot.GetChannel(1)->SetColor(clBlue);
    plot.AddXAxis();
    plot.GetXAxis(1)->SetName(QStringLiteral("Second X"));
    plot.GetXAxis(1)->SetMin(-40);
    plot.GetYAxis(0)->SetSpan(60);
    plot.GetYAxis(0)->SetReverseScale(true);
    plot.AddLegend();
    plot.GetLegend(1)->SetHorizontal(true);
    plot.AddTable();
    plot.AddLimit();
    plot.GetLimit(0)->SetLine1Position(7.5);
    plot.AddLabel();
    plot.GetLabel(1)->SetCaption(QStringLiteral("Note\r\nTwo lines"));
    TFont font = plot.GetLabel(1)->Font();
    font.SetSize(14);
    plot.GetLabel(1)->SetFont(font);
    plot.SetTitleText(QStringLiteral("Transfer"));
    plot.AddDataView();
    plot.GetDataCursor(0)->SetVisible(true);
    plot.GetDataCursor(0)->SetPointer1Position(25);
    plot.GetToolBar(0)->SetZoomInOutFactor(2);
    plot.SetDataViewZHorz(4);
    plot.SetOuterMarginTop(9);
    plot.SetUserCanEditObjects(false);
    AddSquare(plot, 0, 16, qRgb(200, 0, 0));
    AddSquare(plot, 0, 16, qRgb(0, 200, 0));
    AddSquare(plot, 2, 8, qRgb(0, 0, 200));
    plot.AddTranslation(QStringLiteral("Edit..."), QStringLiteral("Bearbeiten..."));
    plot.AddTranslation(QStringLiteral("Copy"), QStringLiteral("Kopieren"));
}

// The layout is enabled, no update bracket is left open and the plot paints.
void ExpectUsable(TvPlotComponent& plot) {
    EXPECT_TRUE(plot.Master().LayoutManager()->Enabled());
    EXPECT_FALSE(plot.UpdateActive());
    EXPECT_FALSE(plot.PaintedImage().isNull());
}

TEST(PlotStoredLayout, AStreamReadIntoAFreshPlotGivesTheSamePlot) {
    TvXYPlot source;
    Furnish(source);
    const QByteArray stream = WriteComponentStream(source, kClass);
    // Writing leaves the written plot as it was.
    ExpectUsable(source);

    TvXYPlot target;
    ReadComponentStream(stream, target);
    EXPECT_EQ(target.PropertiesFileLines(), source.PropertiesFileLines());
    EXPECT_EQ(target.ChannelCount(), 2);
    EXPECT_EQ(target.LegendCount(), 2);
    EXPECT_EQ(target.DataViewCount(), 2);
    EXPECT_TRUE(target.GetDataCursor(0)->Visible());
    EXPECT_EQ(target.GetLabel(1)->Font().Size(), 14);
    EXPECT_EQ(target.DataViewZHorz(), 4);
    ASSERT_EQ(target.TranslationCount(), 2);
    EXPECT_EQ(target.GetTranslationOriginalString(1), source.GetTranslationOriginalString(1));
    EXPECT_EQ(target.GetTranslationReplacementString(1), source.GetTranslationReplacementString(1));
    for (int list = 0; list < 3; ++list) {
        ASSERT_EQ(target.ImageListCount(list), source.ImageListCount(list)) << list;
        EXPECT_EQ(target.ImageListWidth(list), source.ImageListWidth(list)) << list;
    }
    EXPECT_EQ(target.ImageListCount(1), 0);
    ExpectUsable(target);
    // What was read writes the same stream again.
    EXPECT_EQ(WriteComponentStream(target, kClass), stream);
}

// The time plot is stored under its own class name, and its time channels
// read back as time channels. The layout holds no points: data has files of
// its own.
TEST(PlotStoredLayout, ATimePlotReadsBackUnderItsOwnClassNameWithoutItsPoints) {
    TvPlot source;
    source.AddChannel();
    source.GetChannel(1)->SetTitleText(QStringLiteral("Level"));
    source.GetChannel(1)->AddXY(1, 2);
    source.GetXAxis(0)->SetSpan(30);
    const QByteArray stream = WriteComponentStream(source, QStringLiteral("TvPlot"));
    EXPECT_TRUE(stream.startsWith(QByteArray("TPF0\x06TvPlot")));

    TvPlot target;
    ReadComponentStream(stream, target);
    EXPECT_EQ(target.PropertiesFileLines(), source.PropertiesFileLines());
    ASSERT_EQ(target.ChannelCount(), 2);
    EXPECT_EQ(target.GetChannel(1)->TitleText(), QStringLiteral("Level"));
    EXPECT_EQ(target.GetChannel(1)->Count(), 0);
    ExpectUsable(target);
}

// The defined values stand after the published ones, in their order, and
// empty image lists, managers and tables are left out.
TEST(PlotStoredLayout, DefinedValuesAreWrittenInOrderAndOnlyWithData) {
    TvXYPlot plot;
    plot.RemoveAllLimits();
    AddSquare(plot, 1, 4, qRgb(9, 9, 9));
    const QByteArray stream = WriteComponentStream(plot, kClass);
    const QList<QByteArray> present = {"DataViewZHorz", "DataViewZVert", "ImageList1",   "ToolBarManager",
                                       "LegendManager", "XAxisManager",  "YAxisManager", "ChannelManager",
                                       "DataViewManager", "DataCursorManager", "LabelManager"};
    qsizetype at = stream.indexOf("AutoFrameRate");
    for (const QByteArray& name : present) {
        const qsizetype next = stream.indexOf(name);
        EXPECT_GT(next, at) << name.constData();
        at = next;
    }
    for (const char* absent : {"ImageList0", "ImageList2", "TableManager", "LimitManager", "TranslationManager",
                               "OPCItems"})
        EXPECT_EQ(stream.indexOf(absent), -1) << absent;
    // The z-orders are written once, as defined values.
    EXPECT_EQ(stream.count("DataViewZHorz"), 1);
}

// A stored toolbar in the title's band and place goes outside it.
TEST(PlotStoredLayout, AToolBarInTheTitlesPlaceIsRaisedAboveIt) {
    TvXYPlot source;
    source.GetToolBar(0)->SetZOrder(source.GetLabel(0)->ZOrder());
    const QByteArray stream = WriteComponentStream(source, kClass);
    EXPECT_EQ(source.GetToolBar(0)->ZOrder(), 2);
    TvXYPlot target;
    ReadComponentStream(stream, target);
    EXPECT_EQ(target.GetLabel(0)->ZOrder(), 2);
    EXPECT_EQ(target.GetToolBar(0)->ZOrder(), 3);
}

// Every cut of the stream, a damaged picture list and streams of other
// things raise the read error and leave a plot that works.
TEST(PlotStoredLayout, ACutOrForeignStreamRaisesTheReadErrorAndLeavesAUsablePlot) {
    TvXYPlot source;
    Furnish(source);
    const QByteArray stream = WriteComponentStream(source, kClass);
    for (qsizetype length = 0; length < stream.size(); length += 7) {
        TvXYPlot target;
        EXPECT_THROW(ReadComponentStream(stream.left(length), target), EReadError) << length;
        ExpectUsable(target);
    }
    QByteArray damagedList = stream;
    const qsizetype list = damagedList.indexOf("IL\x01\x01");
    ASSERT_GT(list, 0);
    damagedList[list] = 'X';
    QByteArray oversizedList = stream;
    oversizedList[list + 4] = '\xFF';  // a count of pictures the bytes do not hold
    oversizedList[list + 5] = '\x7F';
    for (const QByteArray& bytes : {damagedList, oversizedList}) {
        TvXYPlot target;
        EXPECT_EQ(ErrorOf([&] { ReadComponentStream(bytes, target); }), "Failed to read ImageList data from stream");
        EXPECT_EQ(target.ImageListCount(0), 0);
        ExpectUsable(target);
    }
    QByteArray foreignRecord = stream;
    foreignRecord.replace("ChannelManager", "ChannelMangler");
    for (const QByteArray& bytes :
         {foreignRecord, QByteArray("TPF0\x07TObject\x00\x05Stuff\x02\x01\x00\x00", 21), QByteArray("not a stream")}) {
        TvXYPlot target;
        EXPECT_THROW(ReadComponentStream(bytes, target), EReadError);
        ExpectUsable(target);
    }
}

// ---- The properties file's limits ----

QByteArray Stream(const QByteArray& records) {
    return QByteArray("TPF0\x08TvXYPlot\x00", 14) + records + QByteArray(2, '\0');
}

QByteArray ShortString(const QByteArray& text) { return static_cast<char>(text.size()) + text; }

// A collection of unnamed objects: each item only its list markers.
QByteArray Items(int count) { return '\x0E' + QByteArray("\x01\x00", 2).repeated(count) + '\0'; }

// A long string of 8-bit characters.
QByteArray LongText(int length) {
    QByteArray value("\x0C", 1);
    for (int shift = 0; shift < 32; shift += 8) value += static_cast<char>((length >> shift) & 0xFF);
    return value + QByteArray(length, 'T');
}

struct TvKindLimit {
    QByteArray Record;
    int Limit;
    std::function<int(const TvXYPlot&)> Count;
};

// Each kind reads up to its limit; one object more refuses the stream
// before that object is made (the read of 20,000 channels once took
// seconds, 20,000 toolbars hundreds of megabytes).
TEST(PlotStoredLayout, EachKindReadsUpToThePropertiesFileLimitAndNoFurther) {
    const std::vector<TvKindLimit> kinds{
        {"ToolBarManager", 16, [](const TvXYPlot& plot) { return plot.ToolBarCount(); }},
        {"LegendManager", 256, [](const TvXYPlot& plot) { return plot.LegendCount(); }},
        {"TableManager", 256, [](const TvXYPlot& plot) { return plot.TableCount(); }},
        {"XAxisManager", 256, [](const TvXYPlot& plot) { return plot.XAxisCount(); }},
        {"YAxisManager", 256, [](const TvXYPlot& plot) { return plot.YAxisCount(); }},
        {"ChannelManager", 1024, [](const TvXYPlot& plot) { return plot.ChannelCount(); }},
        {"DataViewManager", 64, [](const TvXYPlot& plot) { return plot.DataViewCount(); }},
        {"DataCursorManager", 256, [](const TvXYPlot& plot) { return plot.DataCursorCount(); }},
        {"LimitManager", 256, [](const TvXYPlot& plot) { return plot.LimitCount(); }},
        {"LabelManager", 256, [](const TvXYPlot& plot) { return plot.LabelCount(); }},
    };
    for (const TvKindLimit& kind : kinds) {
        TvXYPlot atLimit;
        ReadComponentStream(Stream(ShortString(kind.Record) + Items(kind.Limit)), atLimit);
        EXPECT_EQ(kind.Count(atLimit), kind.Limit) << kind.Record.constData();
        TvXYPlot beyond;
        EXPECT_THROW(ReadComponentStream(Stream(ShortString(kind.Record) + Items(kind.Limit + 1)), beyond), EReadError)
            << kind.Record.constData();
        EXPECT_LE(kind.Count(beyond), kind.Limit) << kind.Record.constData();
        ExpectUsable(beyond);
    }
}

// The channels of a stream that carry no name get the colours channels
// added one by one get, though the read no longer counts the colours in
// use for each.
TEST(PlotStoredLayout, UnnamedChannelsReadTakeTheColoursOfChannelsAddedOneByOne) {
    TvXYPlot read;
    ReadComponentStream(Stream(ShortString("ChannelManager") + Items(70)), read);
    TvXYPlot added;
    added.RemoveAllChannels();
    while (added.ChannelCount() < 70) added.AddChannel();
    ASSERT_EQ(read.ChannelCount(), 70);
    for (int index = 0; index < 70; ++index) {
        EXPECT_EQ(read.GetChannel(index)->Color(), added.GetChannel(index)->Color()) << index;
        EXPECT_EQ(read.GetChannel(index)->Name(), added.GetChannel(index)->Name()) << index;
    }
}

// A plot at the limits writes a stream that reads back the same; one
// beyond them is refused by the writer, so that the plot never writes a
// stream it cannot read.
TEST(PlotStoredLayout, APlotBeyondTheLimitsIsRefusedOnWritingAndOneAtThemReadsBack) {
    TvXYPlot plot;
    plot.BeginUpdate();
    while (plot.ChannelCount() < 1024) plot.AddChannel();
    plot.EndUpdate();
    plot.SetTitleText(QString(32767, u'T'));
    plot.GetChannel(0)->SetTitleText(QString(32767, u'\u4e2d'));
    const QByteArray stream = WriteComponentStream(plot, kClass);
    TvXYPlot target;
    ReadComponentStream(stream, target);
    EXPECT_EQ(target.ChannelCount(), 1024);
    EXPECT_EQ(target.TitleText(), plot.TitleText());
    EXPECT_EQ(target.GetChannel(0)->TitleText(), plot.GetChannel(0)->TitleText());
    EXPECT_EQ(WriteComponentStream(target, kClass), stream);

    plot.AddChannel();
    EXPECT_THROW(WriteComponentStream(plot, kClass), EWriteError);
    TvXYPlot longTitle;
    longTitle.SetTitleText(QString(32768, u'T'));
    EXPECT_THROW(WriteComponentStream(longTitle, kClass), EWriteError);
    TvXYPlot toolBars;
    while (toolBars.ToolBarCount() <= 16) toolBars.AddToolBar();
    EXPECT_THROW(WriteComponentStream(toolBars, kClass), EWriteError);
}

// A text as long as a path may be, with characters beyond Latin-1.
QString LongPath(qsizetype length) {
    QString path = QStringLiteral("/home/\u4e2d\u6587");
    while (path.size() < length) path += QStringLiteral("/Messreihe \u00e4\u00f6\u00fc");
    return path.left(length);
}

void TitleEveryChannel(TvXYPlot& plot, qsizetype length) {
    plot.BeginUpdate();
    while (plot.ChannelCount() < 1024) plot.AddChannel();
    plot.EndUpdate();
    for (int index = 0; index < plot.ChannelCount(); ++index)
        plot.GetChannel(index)->SetTitleText(QString(length, QChar(u'A' + index % 26)));
}

// A translation table of count entries, each text of length characters.
void FillTranslations(TvXYPlot& plot, int count, qsizetype length) {
    for (int index = 0; index < count; ++index)
        plot.AddTranslation(QString::number(index).rightJustified(length, u'o'),
                            QString::number(index).rightJustified(length, u'r'));
}

struct TvLongTextCase {
    const char* Name;
    std::function<void(TvXYPlot&)> Furnish;
    bool Stored;
};

// Texts as long as real ones get are stored and read back whole, up to
// 32,767 characters each and 1 Mi characters together; a plot with more
// is refused by the writer, so that the reader's bound never refuses what
// the plot wrote. The translation table's texts are looked up, not
// painted: they stand outside the total, so a full table of real lengths
// is stored beside the most titles the total allows.
TEST(PlotStoredLayout, TextsAsLongAsRealOnesReadBackAndLongerOnesAreRefusedOnWriting) {
    const std::vector<TvLongTextCase> cases{
        {"TitleOf300Characters", [](TvXYPlot& plot) { plot.SetTitleText(QString(300, u'T')); }, true},
        {"DataDirectoryOf4000Characters", [](TvXYPlot& plot) { plot.SetDefaultDataDirectory(LongPath(4000)); }, true},
        {"LongTranslation",
         [](TvXYPlot& plot) { plot.AddTranslation(QStringLiteral("Print..."), LongPath(20000)); }, true},
        {"TitleAtTheBound", [](TvXYPlot& plot) { plot.SetTitleText(LongPath(32767)); }, true},
        {"AxisTitleAtTheBound", [](TvXYPlot& plot) { plot.GetYAxis(0)->SetTitle(QString(32767, u'\u4e2d')); }, true},
        {"MostChannelsOf900CharacterTitles", [](TvXYPlot& plot) { TitleEveryChannel(plot, 900); }, true},
        {"TitleOneBeyondTheBound", [](TvXYPlot& plot) { plot.SetTitleText(LongPath(32768)); }, false},
        {"TranslationOneBeyondTheBound",
         [](TvXYPlot& plot) { plot.AddTranslation(QStringLiteral("Print..."), LongPath(32768)); }, false},
        {"TitleOf1MiCharacters", [](TvXYPlot& plot) { plot.SetTitleText(QString(1 << 20, u'T')); }, false},
        {"MostChannelsOf1100CharacterTitles", [](TvXYPlot& plot) { TitleEveryChannel(plot, 1100); }, false},
        {"TableOf40000EntriesOf30Characters", [](TvXYPlot& plot) { FillTranslations(plot, 40000, 30); }, true},
        {"FullTableOf100CharacterTextsBesideTheMostChannelsOf900CharacterTitles",
         [](TvXYPlot& plot) {
             FillTranslations(plot, TvPlotTranslationManager::kMaxCount, 100);
             TitleEveryChannel(plot, 900);
         },
         true},
        {"FullTableBesideTheMostChannelsOf1100CharacterTitles",
         [](TvXYPlot& plot) {
             FillTranslations(plot, TvPlotTranslationManager::kMaxCount, 30);
             TitleEveryChannel(plot, 1100);
         },
         false},
        {"TitleOf2MiCharactersBesideATable",
         [](TvXYPlot& plot) {
             FillTranslations(plot, 100, 30);
             plot.SetTitleText(QString(2 << 20, u'T'));
         },
         false},
    };
    for (const TvLongTextCase& text : cases) {
        SCOPED_TRACE(text.Name);
        TvXYPlot plot;
        text.Furnish(plot);
        if (!text.Stored) {
            EXPECT_THROW(WriteComponentStream(plot, kClass), EWriteError);
            continue;
        }
        const QByteArray stream = WriteComponentStream(plot, kClass);
        TvXYPlot target;
        ReadComponentStream(stream, target);
        EXPECT_EQ(WriteComponentStream(target, kClass), stream);
        EXPECT_EQ(target.TitleText(), plot.TitleText());
        EXPECT_EQ(target.DefaultDataDirectory(), plot.DefaultDataDirectory());
        EXPECT_EQ(target.TranslationCount(), plot.TranslationCount());
        ExpectUsable(target);
    }
}

// Texts beyond those bounds are refused on reading: one text of more than
// 32,767 characters (1 MB of title once took a second a paint), as the
// plot's own property and as an object's, and texts of more than 1 Mi
// characters together (1024 channel titles of 32,767 characters take
// seconds a paint); the texts read before keep their values.
TEST(PlotStoredLayout, TextsBeyondTheStoredBoundsAreRefusedOnReading) {
    const QByteArray channelTitle = ShortString("ChannelManager") + "\x0E\x01" + ShortString("TitleText");
    QByteArray titledChannels = ShortString("ChannelManager") + "\x0E";
    for (int index = 0; index < 40; ++index)
        titledChannels += '\x01' + ShortString("TitleText") + LongText(32767) + '\0';
    titledChannels += '\0';
    for (const QByteArray& records : {ShortString("TitleText") + LongText(32768),
                                      ShortString("TitleText") + LongText(1 << 20),
                                      channelTitle + LongText(32768) + QByteArray(2, '\0'), titledChannels}) {
        TvXYPlot plot;
        EXPECT_THROW(ReadComponentStream(Stream(records), plot), EReadError);
        EXPECT_EQ(plot.TitleText(), TvXYPlot().TitleText());
        ExpectUsable(plot);
    }
    TvXYPlot plot;
    ReadComponentStream(Stream(ShortString("TitleText") + LongText(32767)), plot);
    EXPECT_EQ(plot.TitleText(), QString(32767, u'T'));
}

// A list the reader would refuse (a side over 1024 pixels, more than 4096
// pictures) is refused by the writer with the write error; lists at those
// limits read back.
TEST(PlotStoredLayout, AnImageListTheReaderWouldRefuseIsRefusedOnWriting) {
    TvXYPlot wide;
    AddPicture(wide, 1, 2000, 10, qRgb(0, 0, 200));
    TvXYPlot many;
    for (int index = 0; index < 4100; ++index) AddSquare(many, 0, 2, qRgb(0, 200, 0));
    for (TvXYPlot* plot : {&wide, &many}) {
        EXPECT_THROW(WriteComponentStream(*plot, kClass), EWriteError);
        EXPECT_EQ(ErrorOf([&] { WriteComponentStream(*plot, kClass); }), "Failed to write ImageList data to stream");
    }

    TvXYPlot atLimits;
    AddPicture(atLimits, 1, 1024, 10, qRgb(0, 0, 200));
    for (int index = 0; index < 4096; ++index) AddSquare(atLimits, 0, 2, qRgb(0, 200, 0));
    TvXYPlot target;
    ReadComponentStream(WriteComponentStream(atLimits, kClass), target);
    EXPECT_EQ(target.ImageListCount(0), 4096);
    EXPECT_EQ(target.ImageListCount(1), 1);
    EXPECT_EQ(target.ImageListWidth(1), 1024);
}

QRgb PicturePixel(TvXYPlot& plot, int list, int index, int x, int y) {
    QImage page(plot.ImageListWidth(list), y + 1, QImage::Format_RGB32);
    page.fill(Qt::black);
    TCanvas canvas(page);
    plot.DrawImageListPicture(canvas, list, index, 0, 0, true);
    canvas.Release();
    return page.pixel(x, y);
}

// The most pictures of the widest side: side by side they are wider than a
// PNG may be, and the plot still stores them, each in its place.
TEST(PlotStoredLayout, AnImageListOfTheMostPicturesOfTheWidestSideReadsBack) {
    const auto colour = [](int index) { return qRgb(index & 0xFF, index >> 8, 90); };
    TvXYPlot plot;
    for (int index = 0; index < 4096; ++index) {
        QImage image(1024, 4, QImage::Format_RGB32);
        image.fill(colour(index));
        image.setPixel(0, 3, qRgb(1, 2, 3));  // the bottom-left pixel: the transparent colour
        TBitmap bitmap;
        bitmap.SetImage(image);
        plot.ImageListAdd(2, bitmap);
    }
    TvXYPlot target;
    ReadComponentStream(WriteComponentStream(plot, kClass), target);
    ASSERT_EQ(target.ImageListCount(2), 4096);
    EXPECT_EQ(target.ImageListWidth(2), 1024);
    for (int index : {0, 1, 2000, 4095}) EXPECT_EQ(PicturePixel(target, 2, index, 1023, 3), colour(index)) << index;
    ExpectUsable(target);
}

}  // namespace
}  // namespace qv8::plot
