/*
 * Checks the small data classes of the plot: the memory streams that write and parse simple XML
 * text, the scheme lists, the collectors for points and digital sequences, and a growing list of
 * limit data. The stream tests share one rule: the last byte is never read, so the text to parse
 * needs at least one more byte after its final tag.
 */
#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "qv8/widgets/plot/base/vClasses.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;

// With 9 characters of tags, 247 make 256 and are refused, while 246 make exactly 255 and pass.
// The line end is not counted in the limit but is stored, hence 257 bytes. A refused line leaves
// the stream empty because the length is checked first.
TEST(vMemoryStreamTest, LinesAreLimitedTo255CharactersAndCheckedBeforeWriting) {
    TvXMLMemoryStream stream;
    // "<ab>" + value + "</ab>" is 9 characters around the value.
    EXPECT_EQ(ErrorOf([&] { stream.WriteElement("ab", QString(247, u'x')); }), "String Exceeds 255 Characters");
    EXPECT_EQ(stream.Size(), 0);
    stream.WriteElement("ab", QString(246, u'x'));
    EXPECT_EQ(stream.Size(), 257);
    EXPECT_TRUE(stream.Bytes().endsWith("</ab>\r\n"));
}

// Three bytes of UTF-8 go in and two come out, followed by the line end, so the text is converted
// and not copied. The result depends on the code page in use.
TEST(vMemoryStreamTest, TextIsWrittenInTheSystemCodePage) {
    TvMemoryStream stream;
    stream.WriteStringCRLF(QString::fromUtf8("\xE4\xB8\xAD"));  // one CJK character
    EXPECT_EQ(stream.Bytes(), QByteArray("\xD6\xD0\r\n"));
}

TEST(vMemoryStreamTest, TheLastByteIsNeverReadAndAOneByteStreamFailsAtOnce) {
    TvMemoryStream one(QByteArray("a"));
    EXPECT_EQ(ErrorOf([&] { one.ReadChar(); }), "EOF");
    TvMemoryStream two(QByteArray("ab"));
    EXPECT_EQ(two.ReadChar(), u'a');
    EXPECT_EQ(ErrorOf([&] { two.ReadChar(); }), "EOF");
}

// The stray end tag inside the element neither ends it nor shows in its value. The next read
// starts behind the matching end tag.
TEST(vXMLMemoryStreamTest, GetElementSkipsForeignEndTagsAndLeavesTheStreamAfterTheEndTag) {
    TvXMLMemoryStream stream(QByteArray("<Root>\r\n<Name>abc</Other></Name>\r\n<Next>1</Next>\r\n"));
    EXPECT_EQ(stream.GetElement("Name"), "abc");
    EXPECT_EQ(stream.GetNextPiece(), "Next");
}

// The calls must come in this order, as each starts where the last one stopped: start tag, value,
// end tag.
TEST(vXMLMemoryStreamTest, StartTagsSkipEndTagsAndIgnoreAttributes) {
    TvXMLMemoryStream stream(QByteArray("</A><B x=\"1\">t</B><C>"));
    EXPECT_EQ(stream.GetNameElementStart(), "B");
    EXPECT_EQ(stream.GetElementValue(), "t");
    EXPECT_EQ(stream.GetNameElementStop(), "B");
}

// The end tag is checked character by character, so the message names the first one that is wrong.
// Looking for a start tag that does not exist runs on to the end of the data.
TEST(vXMLMemoryStreamTest, EndTagErrors) {
    TvXMLMemoryStream noOpen(QByteArray("x/B>..."));
    EXPECT_EQ(ErrorOf([&] { noOpen.GetNameElementStop(); }), "XML Parsing Error - \"<\" not Found");
    TvXMLMemoryStream noSlash(QByteArray("<B>..."));
    EXPECT_EQ(ErrorOf([&] { noSlash.GetNameElementStop(); }), "XML Parsing Error - \"/\" not Found");
    TvXMLMemoryStream missing(QByteArray("<A>1</A>\r\n"));
    EXPECT_EQ(ErrorOf([&] { missing.GotoElementStart("Z"); }), "EOF");
}

// A piece is either a tag's name without its brackets or the text between two tags. Line ends
// before a tag are skipped. Peeking does not move the position.
TEST(vXMLMemoryStreamTest, PeekingReturnsTheSamePieceUntilItIsTaken) {
    TvXMLMemoryStream stream(QByteArray("\r\n<Scheme>text piece<End>..."));
    EXPECT_EQ(stream.PeekNextPiece(), "Scheme");
    EXPECT_EQ(stream.PeekNextPiece(), "Scheme");
    EXPECT_EQ(stream.GetNextPiece(), "Scheme");
    EXPECT_EQ(stream.GetNextPiece(), "text piece");
    EXPECT_EQ(stream.GetNextPiece(), "End");
}

TEST(vXMLMemoryStreamTest, WrittenElementsReadBack) {
    TvXMLMemoryStream stream;
    stream.StartElement("Properties");
    stream.WriteElement("Font.Color", "255");
    stream.EndElement("Properties");
    // Writing leaves the position at the end, so it must be set back before reading.
    stream.SetPosition(0);
    EXPECT_EQ(stream.GetNextPiece(), "Properties");
    EXPECT_EQ(stream.GetNextPiece(), "Font.Color");
    EXPECT_EQ(stream.GetElementValue(), "255");
    EXPECT_EQ(stream.GetNameElementStop(), "Font.Color");
    // An end tag read as a piece keeps its slash, which tells it from a start tag.
    EXPECT_EQ(stream.PeekNextPiece(), "/Properties");
}

TEST(vSchemeListTest, TheClassTellsWhereASchemeCameFrom) {
    const TvUserSchemeList user;
    const TvVarnexSchemeList library;
    EXPECT_TRUE(user.IsUser());
    EXPECT_FALSE(library.IsUser());
}

// The values 3, 7 and 5 fall on one pixel column and are reduced to four: first 3, highest 7,
// lowest 3 and last 5. Clearing sets the highest to a huge negative number and the lowest to a
// huge positive one, so the next value replaces both.
TEST(vPlotMinMaxPointTest, KeepsFirstLastAndExtremes) {
    TvPlotMinMaxPoint point;
    for (const double y : {3.0, 7.0, 5.0}) point.AddData(1.5, y, 12);
    EXPECT_FALSE(point.Empty);
    EXPECT_EQ(point.XPixels, 12);
    EXPECT_EQ(point.YFirst, 3);
    EXPECT_EQ(point.YMax, 7);
    EXPECT_EQ(point.YMin, 3);
    EXPECT_EQ(point.YLast, 5);
    point.Clear();
    EXPECT_TRUE(point.Empty);
    EXPECT_EQ(point.YMax, -1e301);
    EXPECT_EQ(point.YMin, 1e301);
}

// The values stay after a clear, so a reader has to look at the flag before using one.
TEST(vDigitalSequenceDataTest, ClearDropsTheFlagsOnly) {
    TDigitalSequenceData data{true, 1.0, true, true, 2.0, true, 3.0};
    data.Clear();
    EXPECT_FALSE(data.StartSet || data.StopSet || data.TransitionSet);
    EXPECT_EQ(data.StopXValue, 2.0);
}

// Capacity grows by 4 up to 12, then by 16 up to 76, then by a quarter: 76 + 19 = 95. A capacity
// is recorded only when it differs from the last one.
TEST(vLimitDataListTest, GrowsThroughTheClassicCapacities) {
    TvLimitDataList list;
    std::vector<int> capacities;
    for (int i = 0; i < 95; ++i) {
        EXPECT_EQ(list.Add(i, i * 2, i * 3), i);
        if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
    EXPECT_EQ(list.Value3(94), 282);
}

// Refused calls leave both entries in place. A smaller capacity cuts the count down with it, and
// clearing also gives up the storage.
TEST(vLimitDataListTest, CapacityAndIndexErrors) {
    TvLimitDataList list;
    list.Add(1, 2, 3);
    list.Add(4, 5, 6);
    EXPECT_EQ(ErrorOf([&] { list.SetCapacity(TvLimitDataList::kMaxCapacity + 1); }), "Exceed Maximum List Size");
    EXPECT_EQ(ErrorOf([&] { list.SetCapacity(-1); }), "Exceed Maximum List Size");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(ErrorOf([&] { list.Item(2); }), "Index out of Bounds");
    EXPECT_EQ(ErrorOf([&] { list.Value1(-1); }), "Index out of Bounds");
    list.SetCapacity(1);
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);
}

}  // namespace
}  // namespace qv8::plot
