#include <gtest/gtest.h>

#include <QImage>

#include "ErrorOf.h"
#include "platform/Bitmap.h"
#include "platform/ComponentStream.h"
#include "widgets/plot/vPlotAxis.h"
#include "widgets/plot/vPlotDataCursor.h"
#include "widgets/plot/vPlotLabel.h"
#include "widgets/plot/vPlotLayoutManager.h"
#include "widgets/plot/vPlotLegend.h"
#include "widgets/plot/vPlotLimit.h"
#include "widgets/plot/vPlotMaster.h"
#include "widgets/plot/vPlotTable.h"
#include "widgets/plot/vPlotToolBar.h"
#include "widgets/plot/vPlotXYChannel.h"
#include "widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {
using testing::ErrorOf;

const QString kClass = QStringLiteral("TvXYPlot");

void AddSquare(TvXYPlot& plot, int list, int side, QRgb colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    TBitmap bitmap;
    bitmap.SetImage(image);
    plot.ImageListAdd(list, bitmap);
}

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
void ExpectUsable(TvXYPlot& plot) {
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

}  // namespace
}  // namespace qv8::plot
