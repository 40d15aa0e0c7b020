#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <stdexcept>

#include "qv8/widgets/plot/editor/vEditorContainers.h"

namespace qv8::plot {
namespace {

TEST(vEditorPageControlTest, TabIndexIsStoredWithoutChoosingAPage) {
    TvComponentEditorPageControl pages;
    pages.addTab(new QLabel("a"), "A");
    pages.addTab(new QLabel("b"), "B");
    pages.SetTabIndex(1);
    EXPECT_EQ(pages.TabIndex(), 1);
    EXPECT_EQ(pages.currentIndex(), 0);
    pages.Disable();
    EXPECT_FALSE(pages.widget(1)->isEnabled());
    pages.Enable();
    EXPECT_TRUE(pages.widget(1)->isEnabled());
}

TEST(vPaintBoxTest, TheOwnerPaintsOnTheCanvasAndAFailingPaintIsContained) {
    TvPaintBox box;
    box.resize(20, 10);
    bool fail = false;
    box.SetOnPaint([&](QObject* sender) {
        EXPECT_EQ(sender, &box);
        box.Canvas().Brush().SetColor(0x0000FF);
        box.Canvas().FillRect(TRect{0, 0, 20, 10});
        if (fail) throw std::runtime_error("paint failed");
    });
    EXPECT_EQ(box.grab().toImage().pixel(10, 5), qRgb(0xFF, 0, 0));
    fail = true;
    EXPECT_NO_THROW(box.grab());
}

// The group is framed by an etched line whose top edge carries the
// caption; inside, what lies beneath shows.
TEST(vEditorGroupBoxTest, AnEtchedFrameWithTheCaptionInItsTopEdge) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    page.setPalette(palette);
    page.resize(200, 100);
    TvComponentEditorGroupBox group(&page);
    group.setTitle("Pen");
    group.setGeometry(10, 10, 150, 80);
    const QImage picture = page.grab().toImage();
    const QRect caption = group.CaptionRect();
    const int hh = 10 + caption.height() / 2;
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    const QRgb highlight = ToQColor(clBtnHighlight).rgb();
    const QRgb beneath = qRgb(0, 200, 0);
    // The left edge below the caption, the bottom and right edges.
    EXPECT_EQ(picture.pixel(10, 60), shadow);
    EXPECT_EQ(picture.pixel(11, 60), highlight);
    EXPECT_EQ(picture.pixel(80, 10 + 78), shadow);
    EXPECT_EQ(picture.pixel(80, 10 + 79), highlight);
    EXPECT_EQ(picture.pixel(10 + 148, 60), shadow);
    EXPECT_EQ(picture.pixel(10 + 149, 60), highlight);
    // The top edge right of the caption, and the gap the caption stands in.
    EXPECT_EQ(picture.pixel(10 + 140, hh), shadow);
    EXPECT_EQ(picture.pixel(10 + caption.left() - 1, hh), beneath);
    // The inside is the page's.
    EXPECT_EQ(picture.pixel(80, 60), beneath);
}

}  // namespace
}  // namespace qv8::plot
