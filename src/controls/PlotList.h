#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/CurveView.h"

namespace qv8 {

// One plot of a curve view: its points, pen colour (0x00BBGGRR), style and
// the caller's id.
class TPlotListMember {
public:
    TPlotListMember() = default;
    // A copy of the other's points, colour, style and id, unlinked.
    TPlotListMember(const TPlotListMember& other);
    TPlotListMember& operator=(const TPlotListMember&) = delete;

    std::vector<double> X;
    std::vector<double> Y;
    std::uint32_t Color = 0;
    TMyPlotStyle Style = TMyPlotStyle::Line;
    std::int32_t NumPoints = 0;
    std::int32_t Id = 0;
    std::unique_ptr<TPlotListMember> Next;
};

// The plots of a view, in drawing order from the head: a new id is pushed at
// the head (so the plot added first is drawn last, on top); replacing a plot
// keeps its place, colour and style. Ids are unique within a list.
class TPlotList {
public:
    TPlotList() = default;
    // The same plots in the reverse order.
    TPlotList(const TPlotList& other);
    TPlotList& operator=(const TPlotList&) = delete;
    ~TPlotList();

    TPlotListMember* Head() const { return FHead.get(); }
    void Clear();
    // The first member with the id, or none.
    TPlotListMember* Find(int id) const;
    // Copies count points of x and y into the plot id (which may be reading
    // from that very plot's arrays): true when it existed and was replaced
    // (its colour and style stay), false when it was added at the head.
    bool AddOrReplace(const double* x, const double* y, int count, int id, std::uint32_t colour, TMyPlotStyle style);
    // Unlinks and frees the first member with the id; false when none.
    bool Remove(int id);
    // AddOrReplace of every member of other, from its head; appending a list
    // to itself changes nothing.
    void Append(const TPlotList& other);

private:
    std::unique_ptr<TPlotListMember> FHead;
};

}  // namespace qv8
