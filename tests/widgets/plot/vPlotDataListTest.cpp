#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotDataList.h"

namespace qv8::plot {
namespace {

const std::vector<TvPlotDataStyle> kAllStyles = {ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature};

std::vector<double> Ys(const TvPlotDataCustomList& list) {
    std::vector<double> ys;
    for (int i = 0; i < list.Count(); ++i) ys.push_back(list.GetY(i));
    return ys;
}

void AddYs(TvPlotDataCustomList& list, int first, int last) {
    for (int y = first; y <= last; ++y) list.Add(y, y, false, false);
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message().toStdString();
    }
    return "no exception";
}

TEST(vPlotDataListTest, LayoutSizesAndMaxima) {
    struct TCase {
        TvPlotDataStyle Style;
        int Size;
        int Max;
    };
    for (const TCase c : {TCase{ipdsStandard, 24, 89478485},
                          {ipdsCompact, 8, 268435455},
                          {ipdsCompactInterval, 4, 536870911},
                          {ipdsFullFeature, 144, 14913080}}) {
        const auto list = CreatePlotDataList(c.Style);
        EXPECT_EQ(list->DataPointSize(), c.Size);
        EXPECT_EQ(list->MaxDataPoints(), c.Max);
        EXPECT_TRUE(list->StoredBarVisible());
        EXPECT_EQ(MessageOf([&] { list->SetCapacity(c.Max + 1); }), "Exceed Maximum List Size");
        EXPECT_EQ(MessageOf([&] { list->SetCapacity(-1); }), "Exceed Maximum List Size");
        EXPECT_EQ(list->Capacity(), 0);
    }
}

TEST(vPlotDataListTest, GrowthSteps) {
    TvPlotDataNullList list;
    std::vector<int> capacities;
    for (int i = 0; i < 100; ++i) {
        list.Add(i, i, false, false);
        if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    for (int i = 100; i < 119; ++i) list.Add(i, i, false, false);
    EXPECT_EQ(list.Capacity(), 147);
    EXPECT_EQ(list.MemoryUsed(), 147 * 24);
}

// A layout whose points are so large that only 100 fit.
class TLargePointList final : public TvPlotDataListOf<double> {
public:
    TLargePointList() : TvPlotDataListOf(2147483647 / 100) {}
    double GetX(int index) const override { return At(index); }
    double GetY(int index) const override { return At(index); }
    void SetX(int, double) override {}
    void SetY(int index, double value) override { At(index) = value; }
    int Add(double, double y, bool, bool) override { return Store(y, y); }
};

TEST(vPlotDataListTest, GrowthNearTheMaximumIsCappedThenRefused) {
    TLargePointList list;
    ASSERT_EQ(list.MaxDataPoints(), 100);
    for (int i = 0; i < 96; ++i) list.Add(0, i, false, false);
    EXPECT_EQ(list.Capacity(), 118 > 100 ? 100 : 118);
    for (int i = 96; i < 100; ++i) list.Add(0, i, false, false);
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(MessageOf([&] { list.Add(0, 100, false, false); }), "Exceed Maximum List Size");
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(list.GetY(99), 99);
}

TEST(vPlotDataListTest, RingBufferOverwritesTheOldest) {
    for (const TvPlotDataStyle style : kAllStyles) {
        const auto list = CreatePlotDataList(style);
        list->SetRingBufferSize(3);
        std::vector<int> indexes;
        for (int y = 1; y <= 5; ++y) indexes.push_back(list->Add(y, y, false, false));
        EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 2, 2})) << style;
        EXPECT_EQ(Ys(*list), (std::vector<double>{3, 4, 5})) << style;
        EXPECT_EQ(list->RingBufferSize(), 3);
        EXPECT_EQ(list->GetX(0), 3) << style;
    }
}

TEST(vPlotDataListTest, IndexesAreChecked) {
    for (const TvPlotDataStyle style : kAllStyles) {
        const auto list = CreatePlotDataList(style);
        AddYs(*list, 1, 3);
        EXPECT_EQ(MessageOf([&] { list->GetY(3); }), "Index out of Bounds") << style;
        EXPECT_EQ(MessageOf([&] { list->GetY(-1); }), "Index out of Bounds") << style;
        EXPECT_EQ(MessageOf([&] { list->GetXYEmptyNull(3); }), "Index out of Bounds") << style;
        if (style != ipdsCompactInterval) {
            EXPECT_EQ(MessageOf([&] { list->GetX(-1); }), "Index out of Bounds");
        }
    }
    TvPlotDataCompactIntervalList interval;
    AddYs(interval, 10, 11);
    EXPECT_EQ(interval.GetX(7), 17);
    EXPECT_EQ(interval.GetX(-1), 9);
}

TEST(vPlotDataListTest, CompactIntervalLearnsItsIntervalOnce) {
    TvPlotDataCompactIntervalList list;
    EXPECT_EQ(list.Interval(), -1);
    list.Add(10, 1, false, false);
    list.Add(12, 2, false, false);
    list.Add(99, 3, false, false);
    EXPECT_EQ((std::vector<double>{list.GetX(0), list.GetX(1), list.GetX(2)}), (std::vector<double>{10, 12, 14}));
    EXPECT_EQ(list.Interval(), 2);
    list.Add(16, 4, false, false);
    list.DeletePoints(2);
    EXPECT_EQ((std::vector<double>{list.GetX(0), list.GetX(1)}), (std::vector<double>{14, 16}));
    EXPECT_EQ(Ys(list), (std::vector<double>{3, 4}));
    list.SetX(0, 100);
    EXPECT_EQ(list.GetX(1), 102);
    EXPECT_EQ(MessageOf([&] { list.SetX(1, 0); }),
              "Data Style does not support setting individual X-Value with the exception of the first X-Value");

    // A real interval of -1 is kept, not learned again.
    TvPlotDataCompactIntervalList falling;
    falling.Add(5, 0, false, false);
    falling.Add(4, 0, false, false);
    EXPECT_TRUE(falling.IntervalKnown());
    falling.Clear();
    falling.Add(5, 0, false, false);
    falling.Add(4, 0, false, false);
    falling.Add(3, 0, false, false);
    EXPECT_EQ(falling.GetX(2), 3);

    // A full ring moves the first X on with every overwrite.
    TvPlotDataCompactIntervalList ring;
    ring.SetRingBufferSize(2);
    for (int x = 0; x < 5; ++x) ring.Add(x * 10, x, false, false);
    EXPECT_EQ(ring.GetX(0), 30);
    EXPECT_EQ(ring.GetX(1), 40);
}

TEST(vPlotDataListTest, FlagsAndAttributesPerLayout) {
    TvPlotDataNullList null;
    null.SetStoredMarkerVisible(true);
    null.SetStoredMarkerStyle(ipmsTriangleLeft);
    null.Add(1, 2, true, false);
    null.Add(3, 4, false, true);
    EXPECT_TRUE(null.GetNull(0));
    EXPECT_FALSE(null.GetEmpty(0));
    EXPECT_TRUE(null.GetEmpty(1));
    EXPECT_TRUE(null.GetMarkerVisible(1));
    EXPECT_EQ(null.GetMarkerStyle(1), ipmsTriangleLeft);
    null.SetMarkerStyle(1, ipmsCharacter);
    null.SetMarkerVisible(1, false);
    EXPECT_EQ(null.GetMarkerStyle(1), ipmsCharacter);
    EXPECT_FALSE(null.GetMarkerVisible(1));
    EXPECT_TRUE(null.GetEmpty(1));
    EXPECT_EQ(null.GetHigh(0), 0);

    TvPlotDataCompactList compact;
    compact.SetStoredTraceLineColor(clRed);
    compact.Add(1.5, 2.5, true, true);
    const auto p = compact.GetXYEmptyNull(0);
    EXPECT_EQ(p.X, 1.5);
    EXPECT_EQ(p.Y, 2.5);
    EXPECT_FALSE(p.Null);
    EXPECT_FALSE(p.Empty);
    compact.SetTraceLineColor(0, clBlue);
    EXPECT_EQ(compact.GetTraceLineColor(0), clRed);

    TvPlotDataFullList full;
    full.SetStoredBarPenColor(clGreen);
    full.SetStoredMarkerCharacter(u'x');
    full.Add(1, 2, false, true);
    full.SetHigh(0, 9);
    full.SetBarPenColor(0, clBlue);
    EXPECT_EQ(full.GetHigh(0), 9);
    EXPECT_EQ(full.GetBarPenColor(0), clBlue);
    EXPECT_EQ(full.GetMarkerCharacter(0), 0);
    EXPECT_TRUE(full.GetEmpty(0));
    EXPECT_EQ(full.StoredBarPenColor(), clGreen);
}

TEST(vPlotDataListTest, DeletePointsAndClear) {
    for (const TvPlotDataStyle style : kAllStyles) {
        const auto list = CreatePlotDataList(style);
        AddYs(*list, 1, 5);
        const std::string message =
            style == ipdsFullFeature ? "Delete Size Out Of Range" : "Delete size out of Range";
        EXPECT_EQ(MessageOf([&] { list->DeletePoints(5); }), message) << style;
        EXPECT_EQ(MessageOf([&] { list->DeletePoints(-1); }), message) << style;
        list->DeletePoints(2);
        EXPECT_EQ(Ys(*list), (std::vector<double>{3, 4, 5})) << style;
        EXPECT_EQ(list->Capacity(), 8);
        list->Clear();
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(list->Capacity(), 0);
    }
    TvPlotDataNullList ring;
    ring.SetRingBufferSize(4);
    AddYs(ring, 1, 6);
    ring.Clear();
    EXPECT_EQ(ring.Capacity(), 4);
}

TEST(vPlotDataListTest, WrappedRingDeletesAndResizesInLogicalOrder) {
    TvPlotDataNullList ring;
    ring.SetRingBufferSize(5);
    AddYs(ring, 1, 7);  // holds 3..7, wrapped
    ring.DeletePoints(2);
    EXPECT_EQ(Ys(ring), (std::vector<double>{5, 6, 7}));
    ring.Add(8, 8, false, false);
    EXPECT_EQ(Ys(ring), (std::vector<double>{5, 6, 7, 8}));

    TvPlotDataNullList shrink;
    shrink.SetRingBufferSize(5);
    AddYs(shrink, 1, 7);
    shrink.SetRingBufferSize(3);
    EXPECT_EQ(Ys(shrink), (std::vector<double>{5, 6, 7}));
    shrink.SetRingBufferSize(6);
    AddYs(shrink, 8, 8);
    EXPECT_EQ(Ys(shrink), (std::vector<double>{5, 6, 7, 8}));

    TvPlotDataNullList cut;
    cut.SetRingBufferSize(5);
    AddYs(cut, 1, 7);
    cut.SetCapacity(2);
    EXPECT_EQ(Ys(cut), (std::vector<double>{3, 4}));

    TvPlotDataNullList off;
    off.SetRingBufferSize(5);
    AddYs(off, 1, 7);
    off.SetRingBufferSize(0);
    EXPECT_EQ(off.Count(), 0);
    EXPECT_EQ(off.Capacity(), 0);

    TvPlotDataNullList on;
    AddYs(on, 1, 20);
    on.SetRingBufferSize(10);
    EXPECT_EQ(Ys(on).front(), 11);
    EXPECT_EQ(on.Count(), 10);
    EXPECT_EQ(on.Capacity(), 10);
}

// The null list keeps flag words only once one is set: a flag set late, on
// a wrapped ring, stays with its point through growth, deletion and the
// ring being put back in order, and every other point reads as plain.
TEST(vPlotDataListTest, NullListFlagsSetLateStayWithTheirPoints) {
    const auto flagged = [](const TvPlotDataCustomList& list) {
        std::vector<double> ys;
        for (int i = 0; i < list.Count(); ++i)
            if (list.GetNull(i) || list.GetEmpty(i) || list.GetMarkerVisible(i)) ys.push_back(list.GetY(i));
        return ys;
    };
    TvPlotDataNullList ring;
    ring.SetRingBufferSize(6);
    AddYs(ring, 1, 9);  // holds 4..9, wrapped
    EXPECT_EQ(flagged(ring), std::vector<double>{});
    ring.SetNull(3, true);           // 7
    ring.SetMarkerVisible(4, true);  // 8
    ring.SetMarkerStyle(4, ipmsPlus);
    ring.Add(10, 10, false, true);  // overwrites 4
    EXPECT_EQ(flagged(ring), (std::vector<double>{7, 8, 10}));
    ring.DeletePoints(1);       // 6..10, put back in order
    ring.SetRingBufferSize(0);  // not wrapped any more, so the points stay
    AddYs(ring, 11, 200);
    EXPECT_EQ(flagged(ring), (std::vector<double>{7, 8, 10}));
    EXPECT_TRUE(ring.GetNull(1));
    EXPECT_EQ(ring.GetMarkerStyle(2), ipmsPlus);
    EXPECT_TRUE(ring.GetEmpty(4));
    std::vector<TvPlotDataCustomList::TPoint> points(5);
    ring.ReadPoints(0, 5, points.data());
    EXPECT_TRUE(points[1].Null);
    EXPECT_TRUE(points[4].Empty);
    EXPECT_FALSE(points[0].Null || points[0].Empty);
}

// Writes a pattern into the block's leading bytes, and tells whether they
// still hold it.
void Fill(TvPlotPointBlock& block, std::size_t bytes) {
    auto* data = static_cast<unsigned char*>(block.Data());
    for (std::size_t i = 0; i < bytes; ++i) data[i] = static_cast<unsigned char>(i * 131 % 251);
}

bool Intact(const TvPlotPointBlock& block, std::size_t bytes) {
    const auto* data = static_cast<const unsigned char*>(block.Data());
    for (std::size_t i = 0; i < bytes; ++i)
        if (data[i] != static_cast<unsigned char>(i * 131 % 251)) return false;
    return true;
}

// Whether X is sorted follows every change of the points: adding in order
// or out of it, null and empty points by the X they hold, NaN, moving an X,
// adding in bulk, a ring dropping the point out of order, deleting it,
// cutting the newest off and clearing.
TEST(vPlotDataListTest, XOrderFollowsEveryChange) {
    for (const TvPlotDataStyle style : {ipdsStandard, ipdsCompact, ipdsFullFeature}) {
        SCOPED_TRACE(style);
        const auto list = CreatePlotDataList(style);
        EXPECT_TRUE(list->XSorted());
        AddYs(*list, 1, 5);  // X 1 to 5
        list->Add(5, 0, true, false);
        EXPECT_TRUE(list->XSorted()) << "a null point at the same X";
        list->Add(0, 0, false, true);
        EXPECT_FALSE(list->XSorted()) << "an empty point back at X 0";
        list->Add(6, 0, false, false);
        EXPECT_FALSE(list->XSorted());
        list->ChangeX(6, 5.5);
        EXPECT_TRUE(list->XSorted()) << "the X moved between its neighbours";
        list->ChangeX(0, 9);
        EXPECT_FALSE(list->XSorted());
        list->ChangeX(0, 1);
        EXPECT_TRUE(list->XSorted());
        list->Add(std::nan(""), 0, false, false);
        EXPECT_FALSE(list->XSorted()) << "NaN";
        list->Clear();
        EXPECT_TRUE(list->XSorted());

        const double falling[] = {3, 1, 2};
        const double ys[] = {0, 0, 0};
        list->AddPoints(falling, ys, 3);
        EXPECT_FALSE(list->XSorted()) << "in bulk";
        list->DeletePoints(1);
        EXPECT_TRUE(list->XSorted()) << "the point out of order deleted";
        list->AddPoints(falling + 1, ys, 1);  // X 1 after X 2
        EXPECT_FALSE(list->XSorted());
        list->SetCapacity(2);
        EXPECT_TRUE(list->XSorted()) << "the newest point cut off";

        list->Clear();
        list->SetRingBufferSize(3);
        for (const double x : {1.0, 0.0, 2.0}) list->Add(x, 0, false, false);
        EXPECT_FALSE(list->XSorted());
        list->Add(3, 0, false, false);
        EXPECT_TRUE(list->XSorted()) << "the ring dropped X 1";
        list->Add(2.5, 0, false, false);
        EXPECT_FALSE(list->XSorted());
        list->SetRingBufferSize(0);
    }
    // Points an interval apart are sorted unless the interval is negative.
    TvPlotDataCompactIntervalList interval;
    AddYs(interval, 1, 3);
    EXPECT_TRUE(interval.XSorted());
    interval.Clear();
    interval.Add(5, 0, false, false);
    interval.Add(4, 0, false, false);
    EXPECT_FALSE(interval.XSorted());
}

// A block keeps its leading bytes as it grows from the heap into a mapping
// of its own, moves within mappings and shrinks back onto the heap.
TEST(vPlotDataListTest, PointBlockKeepsItsBytesAcrossTheMappedThreshold) {
    constexpr std::size_t kLarge = TvPlotPointBlock::kMappedBytes;
    TvPlotPointBlock block;
    block.Resize(1000);
    Fill(block, 1000);
    EXPECT_FALSE(block.Mapped());
    block.Resize(kLarge + 1);
    EXPECT_TRUE(block.Mapped());
    EXPECT_TRUE(Intact(block, 1000));
    Fill(block, kLarge + 1);
    block.Resize(5 * kLarge + 12345);
    EXPECT_TRUE(block.Mapped());
    EXPECT_TRUE(Intact(block, kLarge + 1));
    block.Resize(kLarge);
    EXPECT_TRUE(Intact(block, kLarge));
    block.Resize(kLarge - 1);
    EXPECT_FALSE(block.Mapped());
    EXPECT_TRUE(Intact(block, kLarge - 1));
    block.Resize(0);
    EXPECT_EQ(block.Data(), nullptr);

    TvPlotPointBlock zeros;
    zeros.AllocateZeroed(2 * kLarge);
    EXPECT_TRUE(zeros.Mapped());
    const auto* data = static_cast<const unsigned char*>(zeros.Data());
    EXPECT_TRUE(std::all_of(data, data + 2 * kLarge, [](unsigned char c) { return c == 0; }));
}

// Past 32 MiB a block's mapping is advised for huge pages: it still grows
// (in place or moved), shrinks and keeps its bytes on the way.
TEST(vPlotDataListTest, PointBlockGrowsOnPastTheSizeFromWhichItTakesHugePages) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    TvPlotPointBlock block;
    block.Resize(30 * kMiB);
    Fill(block, 30 * kMiB);
    for (const std::size_t size : {33 * kMiB, 41 * kMiB, 70 * kMiB}) {
        block.Resize(size);
        ASSERT_TRUE(Intact(block, 30 * kMiB)) << size;
    }
    Fill(block, 70 * kMiB);
    block.Resize(90 * kMiB);
    EXPECT_TRUE(Intact(block, 70 * kMiB));
    block.Resize(20 * kMiB);
    EXPECT_TRUE(Intact(block, 20 * kMiB));
}

// An emptied block fills again in its own mapping: it holds its own bytes
// there, grows and shrinks as any other block, and a block of zeros made in
// it reads as zeros, not as what it held before.
TEST(vPlotDataListTest, AnEmptiedBlockRefillsItsOwnMappingWithItsOwnBytes) {
    constexpr std::size_t kLarge = TvPlotPointBlock::kMappedBytes;
    TvPlotPointBlock block;
    block.Resize(4 * kLarge);
    std::memset(block.Data(), 0xEE, 4 * kLarge);
    void* const mapping = block.Data();
    block.Resize(0);
    EXPECT_EQ(block.Data(), nullptr);
    block.Resize(1000);
    EXPECT_FALSE(block.Mapped());
    Fill(block, 1000);
    block.Resize(2 * kLarge);
    EXPECT_EQ(block.Data(), mapping);
    EXPECT_TRUE(Intact(block, 1000));
    Fill(block, 2 * kLarge);
    block.Resize(3 * kLarge);
    EXPECT_TRUE(Intact(block, 2 * kLarge));
    block.Resize(1000);
    EXPECT_FALSE(block.Mapped());
    EXPECT_TRUE(Intact(block, 1000));

    TvPlotPointBlock zeros;
    zeros.Resize(2 * kLarge);
    std::memset(zeros.Data(), 0xEE, 2 * kLarge);
    void* const kept = zeros.Data();
    zeros.Resize(0);
    zeros.AllocateZeroed(2 * kLarge);
    EXPECT_EQ(zeros.Data(), kept);
    const auto* data = static_cast<const unsigned char*>(zeros.Data());
    EXPECT_TRUE(std::all_of(data, data + 2 * kLarge, [](unsigned char c) { return c == 0; }));
}

// Whether the page at a page-aligned address belongs to a mapping of the
// process.
bool PageMapped(const void* address) { return msync(const_cast<void*>(address), 1, MS_ASYNC) == 0; }

std::vector<double> Counting(int count) {
    std::vector<double> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = i;
    return values;
}

// The address of the list's X column, a mapping of its own at this size.
const double* XColumn(const TvPlotDataNullList& list) {
    const double* x = nullptr;
    const double* y = nullptr;
    return list.PeekValues(0, list.Count(), x, y) ? x : nullptr;
}

// A cleared list reads capacity 0 but keeps its columns' pages for its own
// next fill, whatever other lists let go of meanwhile: a plot of eight
// channels destroyed between the clear and the fill once pushed them out,
// and every fill after it faulted in a million points' pages afresh.
TEST(vPlotDataListTest, AClearedListRefillsItsOwnPagesWhateverOtherListsLetGo) {
    constexpr int kMillion = 1'000'000;
    const std::vector<double> values = Counting(kMillion);
    TvPlotDataNullList list;
    list.AddPoints(values.data(), values.data(), kMillion);
    const double* const column = XColumn(list);
    ASSERT_NE(column, nullptr);
    {
        std::vector<std::unique_ptr<TvPlotDataNullList>> others;
        for (int channel = 0; channel < 8; ++channel) {
            others.push_back(std::make_unique<TvPlotDataNullList>());
            others.back()->AddPoints(values.data(), values.data(), 100'000);
        }
        list.Clear();
        EXPECT_EQ(list.Capacity(), 0);
        EXPECT_EQ(list.MemoryUsed(), 0);
    }
    EXPECT_TRUE(PageMapped(column)) << "the cleared list's pages were given away";
    list.AddPoints(values.data(), values.data(), kMillion);
    EXPECT_EQ(XColumn(list), column);
    EXPECT_EQ(list.GetX(kMillion - 1), kMillion - 1);
}

// Pages this thread faulted in so far.
long FaultsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Pages a list gives up (destroyed, or once it becomes a ring, which keeps
// its storage through a clear) stay with the process for the next new list:
// a million points added one at a time to a new list after another went
// faulted in every page of the two columns afresh (some 3900), and on a
// virtual machine that took thirty times as long as writing them.
TEST(vPlotDataListTest, PagesAListGivesUpFillTheNextNewList) {
    constexpr int kMillion = 1'000'000;
    constexpr long kColumnPages = 2 * kMillion * sizeof(double) / 4096;
    const std::vector<double> values = Counting(kMillion);
    struct TCase {
        const char* Name;
        std::function<void(std::unique_ptr<TvPlotDataNullList>&)> GiveUp;
    };
    const TCase cases[] = {
        {"list destroyed", [](auto& list) { list.reset(); }},
        {"ring buffer set", [](auto& list) { list->SetRingBufferSize(1000); }},
        {"ring buffer set to the capacity of a small refill",
         [](auto& list) {
             AddYs(*list, 1, 100);
             list->SetRingBufferSize(list->Capacity());
         }},
    };
    for (const TCase& c : cases) {
        auto list = std::make_unique<TvPlotDataNullList>();
        list->AddPoints(values.data(), values.data(), kMillion);
        list->Clear();
        c.GiveUp(list);
        TvPlotDataNullList next;
        const long before = FaultsSoFar();
        for (int i = 0; i < kMillion; ++i) next.Add(i, i, false, false);
        // Pages the list left partly unwritten, or other lists gave up, may
        // still fault in.
        EXPECT_LT(FaultsSoFar() - before, kColumnPages / 4) << c.Name;
        EXPECT_EQ(next.GetY(kMillion - 1), kMillion - 1) << c.Name;
    }
}

// What the process holds for new lists is bounded: a column larger than a
// cleared list keeps goes back to the system at once, and beyond 64 MiB in
// all the mappings given up first go back first.
TEST(vPlotDataListTest, GivenUpPagesBeyondTheProcesssBoundGoBackToTheSystem) {
    const auto filled = [](int points) {
        const std::vector<double> values = Counting(points);
        auto list = std::make_unique<TvPlotDataNullList>();
        list->AddPoints(values.data(), values.data(), points);
        return list;
    };
    auto large = filled(5'000'000);  // columns of 40 MB
    const double* const largeColumn = XColumn(*large);
    large->Clear();
    EXPECT_FALSE(PageMapped(largeColumn)) << "a column beyond what a list keeps";

    // Columns of 20 MB: three of them pass the bound.
    auto first = filled(2'500'000);
    auto second = filled(2'500'000);
    const double* const firstColumn = XColumn(*first);
    first.reset();
    EXPECT_TRUE(PageMapped(firstColumn));
    second.reset();
    EXPECT_FALSE(PageMapped(firstColumn)) << "the oldest mapping given up";
}

// Points handed over in two lists of doubles are read where they stand: an
// empty list without a ring takes the caller's buffers rather than copies.
// Whatever changes the points first gives the list a copy of its own, of
// the capacity adding each point would have reached, so the caller's lists
// never change and the list holds what adding each point would leave.
TEST(vPlotDataListTest, AListFilledFromListsSharesThemUntilItIsChanged) {
    constexpr int kPoints = 100'000;
    QList<double> xs(kPoints);
    QList<double> ys(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        xs[i] = i;
        ys[i] = 2.0 * i;
    }
    const QList<double> xsAsHanded = xs;
    const QList<double> ysAsHanded = ys;
    struct TCase {
        const char* Name;
        std::function<void(TvPlotDataCustomList&)> Change;
    };
    const TCase cases[] = {
        {"nothing", [](TvPlotDataCustomList&) {}},
        {"a point added", [](TvPlotDataCustomList& list) { list.Add(-1, -1, false, false); }},
        {"a point flagged null", [](TvPlotDataCustomList& list) { list.SetNull(5, true); }},
        {"an X and a Y set",
         [](TvPlotDataCustomList& list) {
             list.ChangeX(7, 7.5);
             list.SetY(kPoints - 1, -3);
         }},
        {"the oldest deleted", [](TvPlotDataCustomList& list) { list.DeletePoints(10); }},
        {"the capacity cut", [](TvPlotDataCustomList& list) { list.SetCapacity(1000); }},
        {"made a ring", [](TvPlotDataCustomList& list) { list.SetRingBufferSize(500); }},
        {"cleared and refilled", [](TvPlotDataCustomList& list) {
             list.Clear();
             AddYs(list, 1, 3);
         }},
    };
    for (const TCase& c : cases) {
        TvPlotDataNullList shared;
        shared.AddPoints(xs, ys);
        if (std::string(c.Name) == "nothing") {
            EXPECT_EQ(XColumn(shared), xs.constData()) << "no copy";
        }
        TvPlotDataNullList each;
        for (int i = 0; i < kPoints; ++i) each.Add(xs[i], ys[i], false, false);
        EXPECT_EQ(shared.Capacity(), each.Capacity()) << c.Name;
        c.Change(shared);
        c.Change(each);
        xs[3] = 1e9;  // the caller's list detaches from what the list reads
        std::vector<TvPlotDataCustomList::TPoint> got(static_cast<std::size_t>(shared.Count()));
        std::vector<TvPlotDataCustomList::TPoint> expected(static_cast<std::size_t>(each.Count()));
        ASSERT_EQ(got.size(), expected.size()) << c.Name;
        shared.ReadPoints(0, shared.Count(), got.data());
        each.ReadPoints(0, each.Count(), expected.data());
        int wrong = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            wrong += got[i].X != expected[i].X || got[i].Y != expected[i].Y || got[i].Null != expected[i].Null;
        EXPECT_EQ(wrong, 0) << c.Name;
        EXPECT_EQ(shared.Capacity(), each.Capacity()) << c.Name;
        EXPECT_EQ(shared.XSorted(), each.XSorted()) << c.Name;
        xs = xsAsHanded;
        EXPECT_EQ(ys, ysAsHanded) << c.Name;
    }
    // A list that holds points, or is a ring, copies.
    TvPlotDataNullList holding;
    holding.Add(-1, 0, false, false);
    holding.AddPoints(xs, ys);
    EXPECT_NE(XColumn(holding), xs.constData());
    EXPECT_EQ(holding.GetX(kPoints), kPoints - 1);
    TvPlotDataNullList ring;
    ring.SetRingBufferSize(kPoints);
    ring.AddPoints(xs, ys);
    EXPECT_NE(XColumn(ring), xs.constData());
    EXPECT_EQ(ring.GetY(kPoints - 1), ys[kPoints - 1]);
}

// Enough points that every layout's storage becomes a mapping of its own:
// growing, wrapping a ring, deleting and cutting the capacity back onto the
// heap keep every point in logical order.
TEST(vPlotDataListTest, LargeListsKeepTheirPointsInMappedStorage) {
    const auto expectYs = [](const TvPlotDataCustomList& list, int first, TvPlotDataStyle style) {
        int wrong = 0;
        for (int i = 0; i < list.Count(); ++i) wrong += list.GetY(i) != first + i;
        EXPECT_EQ(wrong, 0) << style;
    };
    struct TCase {
        TvPlotDataStyle Style;
        int Points;  // a quarter more than fit below the mapped size
    };
    for (const TCase c : {TCase{ipdsStandard, 655'360}, {ipdsCompact, 655'360}, {ipdsCompactInterval, 1'310'720},
                          {ipdsFullFeature, 40'000}}) {
        const auto growing = CreatePlotDataList(c.Style);
        AddYs(*growing, 0, c.Points - 1);
        EXPECT_EQ(growing->Count(), c.Points);
        expectYs(*growing, 0, c.Style);
        growing->DeletePoints(1000);
        expectYs(*growing, 1000, c.Style);
        growing->SetCapacity(100);
        expectYs(*growing, 1000, c.Style);
        EXPECT_EQ(growing->Count(), 100);

        const auto ring = CreatePlotDataList(c.Style);
        ring->SetRingBufferSize(c.Points);
        AddYs(*ring, 0, c.Points + c.Points / 2 - 1);  // wrapped half way
        EXPECT_EQ(ring->Count(), c.Points);
        expectYs(*ring, c.Points / 2, c.Style);
        ring->SetRingBufferSize(c.Points / 3);  // the newest third, in order
        expectYs(*ring, c.Points + c.Points / 2 - c.Points / 3, c.Style);
    }
    // A flag set late on a mapped null list gets a mapped flag column of
    // zeros around it.
    constexpr int kFlagged = 3'000'000;  // flag words of 2 bytes each
    TvPlotDataNullList flagged;
    AddYs(flagged, 0, kFlagged - 1);
    flagged.SetNull(kFlagged - 1, true);
    EXPECT_TRUE(flagged.GetNull(kFlagged - 1));
    EXPECT_FALSE(flagged.GetNull(0) || flagged.GetEmpty(kFlagged / 2) || flagged.GetNull(kFlagged - 2));
}

}  // namespace
}  // namespace qv8::plot
