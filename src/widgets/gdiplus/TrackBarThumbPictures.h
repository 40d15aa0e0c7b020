#pragma once

#include "qv8/widgets/gdiplus/TrackBarParts.h"

namespace qv8::gdiplus {

// Loads the project's stock fader-cap pictures into the thumb: 16 x 29
// for vertical bars, 29 x 16 for horizontal ones, normal, hot and pressed,
// and disabled when asked. Their bottom-left pixel is the key colour, so
// they draw transparent.
void LoadStockThumbPictures(TTrackBarThumb& thumb, TTrackBarOrientation orientation, bool withDisabled);

}  // namespace qv8::gdiplus
