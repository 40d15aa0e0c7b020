/*
 * Collects drawing in a bitmap that is first fitted to the control, and turns each change into a
 * repaint request unless a paint is already running. Paint then puts the bitmap on the control.
 */
#include "qv8/platform/BackingImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace qv8 {

TBackingImage::TBackingImage(QWidget& control) : FControl(control) {}

void TBackingImage::FollowControlSize() {
    // The ratio goes first, so the sizes compared next are points at the current ratio.
    FBitmap.SetPixelRatio(FControl.devicePixelRatioF());
    if (FBitmap.Width() != FControl.width() || FBitmap.Height() != FControl.height())
        FBitmap.SetSize(FControl.width(), FControl.height());
}

TCanvas& TBackingImage::Canvas() {
    FollowControlSize();
    return FBitmap.Canvas();
}

void TBackingImage::CopyFrom(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    Canvas().CopyRect(dest, source, sourceRect);
    Changed(dest);
}

void TBackingImage::Changed(const TRect& rect) {
    if (FPainting) return;
    if (!rect.IsEmpty()) FControl.update(rect.ToQRect());
}

void TBackingImage::Paint(const QPaintEvent& event, const std::function<void()>& draw) {
    FPainting = true;
    try {
        FollowControlSize();
        draw();
    } catch (...) {
        // Left set after a throw, the flag would make Changed ignore all later copies.
        FPainting = false;
        throw;
    }
    FPainting = false;
    // The drawing must be finished before the image is read.
    FBitmap.Canvas().Release();
    QPainter painter(&FControl);
    painter.setClipRegion(event.region());
    painter.drawImage(0, 0, FBitmap.Image());
}

}  // namespace qv8
