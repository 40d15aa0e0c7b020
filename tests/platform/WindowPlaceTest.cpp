/*
 * Checks that a window registered with KeepWithinScreen ends up, frame included, inside the
 * screen's available area. KeepWithinScreen is called once, before the window is shown; the
 * fitting is then observed after show and SettleEvents, since the final geometry may depend on
 * events still in the queue.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <string>

#include "../support/ScreenPicture.h"
#include "qv8/platform/WindowPlace.h"

namespace qv8 {
namespace {

using test::AvailableArea;
using test::RectText;
using test::SettleEvents;

// Each case is a window's inside as it asks to be shown, as a share of the
// screen's available area, so that the table holds on any screen.
TEST(KeepWithinScreen, AWindowOpensWithinTheAvailableAreaCutOnlyWhereItDoesNotFit) {
    const QRect area = AvailableArea();
    // With a tiny area the shares and fixed offsets in the table would no longer describe the
    // cases they are named after.
    ASSERT_GT(area.width(), 200);
    ASSERT_GT(area.height(), 200);
    struct Case {
        const char* name;
        QRect asked;
    };
    const int w = area.width();
    const int h = area.height();
    // The last case has a size that fits but starts a quarter of the width before the right edge,
    // so about half of it hangs over; it has to be moved, not cut.
    const Case cases[] = {
        {"fits", QRect(area.left() + 40, area.top() + 40, w / 2, h / 2)},
        {"too wide", QRect(area.left() + 40, area.top() + 40, w + 200, h / 2)},
        {"too high", QRect(area.left() + w / 2, area.top() + 40, w / 4, h + 100)},
        {"both", QRect(area.left() + 10, area.top() + 10, w + 325, h + 125)},
        {"fits but hangs over the right edge", QRect(area.right() - w / 4, area.top() + 40, w / 2, h / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        KeepWithinScreen(window);
        window.setGeometry(c.asked);
        window.show();
        SettleEvents();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << RectText(frame) << " within " << RectText(area);
        const QSize border = frame.size() - window.size();
        // The limit applies to width and height separately and leaves room for the frame. With an
        // area 1000 wide and borders of 2 in total, a request for 1200 gives 998, while a height
        // that fits stays as asked.
        EXPECT_EQ(window.size(), c.asked.size().boundedTo(area.size() - border)) << "cut only where it does not fit";
        // The position is compared only when the request, grown by 8 pixels on each side as an
        // allowance for the frame, still lies inside the area; nearer the edge a move may be
        // needed.
        if (c.asked.size() == window.size() && area.contains(c.asked.marginsAdded(QMargins(8, 8, 8, 8)))) {
            EXPECT_EQ(window.geometry().topLeft(), c.asked.topLeft()) << "a window that fits keeps its place";
        }
    }
}

TEST(KeepWithinScreen, AWindowShownAgainIsFittedAgain) {
    QWidget window;
    KeepWithinScreen(window);
    window.resize(AvailableArea().width() + 100, 100);
    window.show();
    SettleEvents();
    window.hide();
    // Asking for a new, larger width while hidden makes sure the second show has something to cut,
    // so a fit done only at the first show would fail.
    window.resize(AvailableArea().width() + 300, 100);
    window.show();
    SettleEvents();
    EXPECT_TRUE(AvailableArea().contains(window.frameGeometry())) << RectText(window.frameGeometry());
}

}  // namespace
}  // namespace qv8
