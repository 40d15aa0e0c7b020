#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace qv8::plot {

// The places of a channel's markers, each kept once. Markers that all look
// alike paint, at one place, the same pixels in the same colours; where a
// later marker lies on the place of an earlier one it paints over every
// pixel the earlier one painted, so only the last marker at each place
// counts for the picture. Dense data put many points on one pixel: a
// million points on a plot a thousand pixels wide come down to the few
// tens of thousands of places they cover.
//
// Places are given from the last marker to the first and come out first to
// last; places farther than the reach of a marker from the visible area
// are left out, as their markers show nothing.
class TvPlotMarkerPlaces {
public:
    // The visible area in the canvas's coordinates, and how far a marker
    // reaches from its place (radius and pen).
    TvPlotMarkerPlaces(const QRect& visible, int reach);

    void AddFromLast(QPoint place) {
        const int column = place.x() - FBounds.left();
        const int row = place.y() - FBounds.top();
        if (static_cast<unsigned>(column) >= static_cast<unsigned>(FBounds.width()) ||
            static_cast<unsigned>(row) >= static_cast<unsigned>(FBounds.height()))
            return;
        const std::size_t bit = static_cast<std::size_t>(row) * static_cast<std::size_t>(FBounds.width()) +
                                static_cast<std::size_t>(column);
        std::uint64_t& word = FSeen[bit / 64];
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        if (word & mask) return;
        word |= mask;
        FPlaces.push_back(place);
    }

    // The places, from the first marker's to the last.
    template <class TDraw>
    void ForEachFirstToLast(TDraw&& draw) const {
        for (auto place = FPlaces.rbegin(); place != FPlaces.rend(); ++place) draw(*place);
    }

    // The largest reach kept track of: a larger marker is drawn point by
    // point, as its area would cost more than the points.
    static constexpr int kMaxReach = 512;

private:
    QRect FBounds;
    std::vector<std::uint64_t> FSeen;
    std::vector<QPoint> FPlaces;
};

}  // namespace qv8::plot
