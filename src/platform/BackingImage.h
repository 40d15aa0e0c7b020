#pragma once

#include <QImage>

#include <functional>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Rect.h"

class QPaintEvent;
class QWidget;

namespace qv8 {

// The pixels of a control kept in an image of the control's size (at the
// pixel ratio of the screen the control is on), so that
// off-screen pages can be copied "to the screen" at any time, not only
// inside a paint event: a copy lands in the image and asks the control to
// repaint that rectangle; the paint event shows the image. A copy made while
// the control is painting schedules nothing, since that paint shows the
// image when it ends - so painting never feeds itself.
class TBackingImage {
public:
    explicit TBackingImage(QWidget& control);
    TBackingImage(const TBackingImage&) = delete;
    TBackingImage& operator=(const TBackingImage&) = delete;

    // The image's canvas, after the image has taken the control's size and
    // pixel ratio (keeping what still fits; new pixels are black).
    TCanvas& Canvas();
    const QImage& Image() const { return FBitmap.Image(); }

    // Copies sourceRect of source onto dest of the image and marks dest as
    // changed.
    void CopyFrom(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    // Outside a paint: asks the control to repaint rect. Inside: nothing.
    void Changed(const TRect& rect);

    bool Painting() const { return FPainting; }
    // The body of a paint event: runs draw (which may copy into the image
    // freely), then shows the event's area of the image on the control.
    void Paint(const QPaintEvent& event, const std::function<void()>& draw);

private:
    void FollowControlSize();

    QWidget& FControl;
    TBitmap FBitmap;
    bool FPainting = false;
};

}  // namespace qv8
