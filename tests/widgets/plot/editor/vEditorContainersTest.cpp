#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <stdexcept>

#include "widgets/plot/editor/vEditorContainers.h"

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

}  // namespace
}  // namespace qv8::plot
