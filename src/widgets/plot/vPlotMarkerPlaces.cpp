/*
 * Sizes the bitmap of marker places, one bit per pixel within reach of the visible area.
 */
#include "qv8/widgets/plot/vPlotMarkerPlaces.h"

namespace qv8::plot {

TvPlotMarkerPlaces::TvPlotMarkerPlaces(const QRect& visible, int reach) {
    if (visible.isEmpty()) return;  // no place shows
    FBounds = visible.adjusted(-reach, -reach, reach, reach);
    // Rounded up to whole words: 65 places take two.
    FSeen.resize((static_cast<std::size_t>(FBounds.width()) * static_cast<std::size_t>(FBounds.height()) + 63) / 64);
}

}  // namespace qv8::plot
