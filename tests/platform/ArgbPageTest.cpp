/*
 * Checks that a page starts transparent, covers another canvas only where it was drawn on, and is
 * transparent again after Clear.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "qv8/platform/ArgbPage.h"

namespace qv8 {
namespace {

TEST(ArgbPageTest, OnlyWhatWasDrawnCoversTheCanvasBelow) {
    TArgbPage page(10, 10);
    page.Canvas().Brush().SetColor(clRed);
    // The point (3, 3) lies inside this rectangle, (0, 0) outside it.
    page.Canvas().FillRect({2, 2, 5, 5});
    EXPECT_EQ(qAlpha(page.Image().pixel(0, 0)), 0);
    QImage below(10, 10, QImage::Format_RGB32);
    below.fill(Qt::blue);
    {
        TCanvas canvas(below);
        page.DrawOn(canvas, 0, 0);
    }
    EXPECT_EQ(below.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(below.pixel(3, 3), qRgb(255, 0, 0));
    page.Clear();
    EXPECT_EQ(qAlpha(page.Image().pixel(3, 3)), 0);
}

}  // namespace
}  // namespace qv8
