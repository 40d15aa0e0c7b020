/*
 * Checks the linked list of plots that TPlotList keeps by id: where a plot goes, what a
 * replacement retains, and how copying, appending and removing affect the order. Add fills a list
 * with small plots, Ids reads the ids back from the head, and the tests compare that sequence with
 * the expected one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/PlotList.h"

namespace qv8 {
namespace {

std::vector<int> Ids(const TPlotList& list) {
    std::vector<int> ids;
    for (const TPlotListMember* m = list.Head(); m; m = m->Next.get()) ids.push_back(m->Id);
    return ids;
}

// The x values are just the indices 0, 1, 2 and so on, so a test only has to supply y.
void Add(TPlotList& list, int id, std::vector<double> y, std::uint32_t colour = 0xFF,
         TMyPlotStyle style = TMyPlotStyle::Line) {
    std::vector<double> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = double(i);
    list.AddOrReplace(x.data(), y.data(), int(y.size()), id, colour, style);
}

TEST(PlotList, NewIdsGoToTheHeadAndReplacingKeepsPlaceColourAndStyle) {
    TPlotList list;
    Add(list, 1, {1});
    Add(list, 2, {2}, 0x00FF00, TMyPlotStyle::Squares);
    Add(list, 3, {3});
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));
    const double x[] = {10, 11, 12};
    const double y[] = {5, 6, 7};
    // The result tells whether the id was already there. On a replacement the colour and style
    // passed in are ignored, while the points and their number are taken over.
    EXPECT_TRUE(list.AddOrReplace(x, y, 3, 2, 0x0000FF, TMyPlotStyle::Line));
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));
    const TPlotListMember* two = list.Find(2);
    EXPECT_EQ(two->Color, 0x00FF00u);
    EXPECT_EQ(two->Style, TMyPlotStyle::Squares);
    EXPECT_EQ(two->NumPoints, 3);
    EXPECT_EQ(two->Y, (std::vector<double>{5, 6, 7}));
    EXPECT_EQ(two->X, (std::vector<double>{10, 11, 12}));
    EXPECT_FALSE(list.AddOrReplace(x, y, 3, 4, 0, TMyPlotStyle::Line));
    EXPECT_EQ(list.Head()->Id, 4);
}

TEST(PlotList, CopyAndAppendReverseTheOrder) {
    TPlotList list;
    Add(list, 1, {1}, 0x11);
    Add(list, 2, {2}, 0x22);
    Add(list, 3, {3}, 0x33);
    const TPlotList copy(list);
    // The source is walked from its head and each new id goes to the head of the target: 3, then
    // 2, then 1 arrive, which leaves 1, 2, 3.
    EXPECT_EQ(Ids(copy), (std::vector<int>{1, 2, 3}));
    TPlotList appended;
    appended.Append(list);
    EXPECT_EQ(Ids(appended), (std::vector<int>{1, 2, 3}));

    TPlotList destination;
    Add(destination, 1, {9, 9}, 0xAA);
    Add(destination, 2, {9, 9}, 0xBB);
    Add(destination, 3, {9, 9}, 0xCC);
    destination.Append(list);
    // Here every id already exists, so each member is replaced where it stands and nothing is
    // reversed.
    EXPECT_EQ(Ids(destination), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(destination.Find(2)->Y, std::vector<double>{2});
    EXPECT_EQ(destination.Find(2)->Color, 0xBBu);
}

TEST(PlotList, RemoveUnlinksHeadOrLaterMember) {
    TPlotList list;
    Add(list, 1, {1});
    Add(list, 2, {2});
    Add(list, 3, {3});
    EXPECT_FALSE(list.Remove(7));
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));
    // Id 3 is the head, while id 1 is reached through the link of its predecessor, so both ways of
    // unlinking are used.
    EXPECT_TRUE(list.Remove(3));
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1}));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(Ids(list), std::vector<int>{2});
    list.Clear();
    EXPECT_EQ(list.Head(), nullptr);
}

TEST(PlotList, ReplacingFromItsOwnArraysCopiesFirstAndSelfAppendChangesNothing) {
    TPlotList list;
    Add(list, 1, {1, 2, 3, 4, 5});
    Add(list, 2, {7, 8});
    TPlotListMember* one = list.Find(1);
    // The arguments point into the member being overwritten, which shrinks from 5 points to 3, so
    // they must be copied before its arrays change.
    EXPECT_TRUE(list.AddOrReplace(one->X.data(), one->Y.data(), 3, 1, 0, TMyPlotStyle::Line));
    EXPECT_EQ(list.Find(1)->Y, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(list.Find(1)->X, (std::vector<double>{0, 1, 2}));
    list.Append(list);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(list.Find(2)->Y, (std::vector<double>{7, 8}));
}

TEST(PlotList, APlotOfNoPointsIsStoredEmpty) {
    TPlotList list;
    // Null arrays are accepted with a count of 0 or less, and a negative count is stored as 0.
    list.AddOrReplace(nullptr, nullptr, 0, 5, 0, TMyPlotStyle::Line);
    list.AddOrReplace(nullptr, nullptr, -3, 6, 0, TMyPlotStyle::Line);
    EXPECT_EQ(list.Find(5)->NumPoints, 0);
    EXPECT_EQ(list.Find(6)->NumPoints, 0);
    EXPECT_TRUE(list.Find(6)->Y.empty());
}

}  // namespace
}  // namespace qv8
