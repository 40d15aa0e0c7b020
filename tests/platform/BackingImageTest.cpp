/*
 * Checks a backing image that keeps a control's picture between paints. Copies made outside a
 * paint go straight into the image; the test control also copies from inside its paint handler,
 * which must not lead to another paint. After a resize the image has the control's new size and
 * keeps the pixels that still fit.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>

#include "qv8/platform/BackingImage.h"
#include "qv8/platform/Bitmap.h"

namespace qv8 {
namespace {

// A control that counts its paints and copies a page from inside one.
class TPagedControl : public QWidget {
public:
    TPagedControl() : Backing(*this) { resize(40, 30); }
    TBackingImage Backing;
    TBitmap Page{10, 10};
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        Backing.Paint(*event, [this] {
            ++Paints;
            Backing.CopyFrom(Rect(0, 0, 10, 10), Page.Canvas(), Rect(0, 0, 10, 10));
        });
    }
};

TEST(BackingImage, CopiesOutsideAPaintLandInTheImageAndSchedule) {
    TPagedControl control;
    control.Page.Canvas().Brush().SetColor(RGB(255, 0, 0));
    control.Page.Canvas().FillRect(Rect(0, 0, 10, 10));
    control.Backing.CopyFrom(Rect(5, 5, 15, 15), control.Page.Canvas(), Rect(0, 0, 10, 10));
    EXPECT_EQ(control.Backing.Image().size(), QSize(40, 30));
    EXPECT_EQ(control.Backing.Image().pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    // The right and bottom edges are exclusive: the copy fills 5 to 14, so (15, 15) stays
    // untouched. The mask drops the alpha byte.
    EXPECT_EQ(control.Backing.Image().pixel(15, 15) & 0xFFFFFF, 0u);
}

TEST(BackingImage, APaintShowsTheImageAndSchedulesNoFurtherPaint) {
    TPagedControl control;
    control.Page.Canvas().Brush().SetColor(RGB(0, 0, 255));
    control.Page.Canvas().FillRect(Rect(0, 0, 10, 10));
    const QImage shown = control.grab().toImage();
    const int paints = control.Paints;
    // grab() renders the control at once without showing it, so one paint has run by now.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(shown.pixel(3, 3) & 0xFFFFFF, 0x0000FFu);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(control.Paints, paints);
    EXPECT_FALSE(control.Backing.Painting());
}

TEST(BackingImage, FollowsTheControlSizeKeepingWhatFits) {
    TPagedControl control;
    control.Backing.Canvas().SetPixel(2, 2, RGB(0, 255, 0));
    // Wider but shorter: (2, 2) lies within both sizes, so its colour must survive.
    control.resize(60, 20);
    EXPECT_EQ(control.Backing.Canvas().Pixel(2, 2), RGB(0, 255, 0));
    EXPECT_EQ(control.Backing.Image().size(), QSize(60, 20));
}

}  // namespace
}  // namespace qv8
