/*
 * Drives docking with simulated mouse input and checks where the clients end up. A test builds a
 * TDockWindow, adds coloured clients and shows it before sending any mouse event, because the
 * events go to the native window handle. Results are read back from the manager's zones and client
 * order, from the event log and from the floating host window. The default site is 300 by 200 and
 * a docked client gives up 14 pixels to its strip, which is where most expected rectangles come
 * from. Tests that expect a window to be freed first deliver the deferred deletes themselves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <ostream>
#include <vector>

#include "qv8/platform/Cursors.h"
#include "widgets/panels/PbDockTestWindow.h"
#include "widgets/panels/PbTestPicture.h"

namespace qv8 {
namespace {

// The press, moves and release are sent one by one instead of through Drag, so that the drop frame
// can be checked between the moves.
TEST(PbDockDrag, ALooseControlDraggedOverADockedClientShowsWhereItLandsAndDocksThere) {
    TDockWindow w;
    TPbPanel* one = w.Client("One", kRed);
    TPbPanel* loose = w.Client("Loose", kGreen, false);
    // Lies to the right of the 300 wide site. It spans x 310 to 409 and y 10 to 69, so a press at
    // (360, 40) hits its middle.
    loose->setGeometry(310, 10, 100, 60);
    loose->SetDragMode(TDragMode::dmAutomatic);
    w.Show();

    QTest::mousePress(w.Window.windowHandle(), Qt::LeftButton, {}, QPoint(360, 40));
    QTest::mouseMove(w.Window.windowHandle(), QPoint(340, 40));
    EXPECT_FALSE(w.DropFrameShown()) << "not over the site yet";
    // One fills the whole site, so this point is 50 from the right edge, 100 from top and bottom
    // and 250 from the left. The right edge wins, and the frame covers the right half of One.
    QTest::mouseMove(w.Window.windowHandle(), QPoint(250, 100));  // nearest the right edge of One
    ASSERT_TRUE(w.DropFrameShown());
    EXPECT_EQ(w.DropFrame()->geometry(), QRect(150, 0, 150, 200));
    QTest::mouseMove(w.Window.windowHandle(), QPoint(100, 180));  // nearest its bottom
    EXPECT_EQ(w.DropFrame()->geometry(), QRect(0, 100, 300, 100));
    QTest::mouseMove(w.Window.windowHandle(), QPoint(30, 100));  // nearest its left
    EXPECT_EQ(w.DropFrame()->geometry(), QRect(0, 0, 150, 200));
    QTest::mouseRelease(w.Window.windowHandle(), Qt::LeftButton, {}, QPoint(30, 100));

    EXPECT_FALSE(w.DropFrameShown());
    // The log expects a single "over" entry, with the side found on entering the site, although
    // the side changed twice before the drop. The drop itself follows the last position, on the
    // left.
    EXPECT_EQ(w.Events, (DockLog{"Loose: start", "site: over Loose right of One", "site: dropped Loose",
                             "Loose: end in site"}));
    EXPECT_EQ(w.Manager->Clients(), (std::vector<QWidget*>{loose, one}));
    EXPECT_EQ(w.Manager->ZoneRect(loose), Rect(0, 0, 150, 200));
    EXPECT_EQ(w.Manager->ZoneRect(one), Rect(150, 0, 300, 200));
    // The zone is 150 by 200; the strip takes the top 14 pixels, which leaves 186 for the control.
    EXPECT_EQ(loose->geometry(), QRect(0, 14, 150, 186));

    // Dropped on the bottom of a client in a row: that client's room becomes
    // a column of two.
    TPbPanel* third = w.Client("Third", kBlue, false);
    third->setGeometry(310, 10, 100, 60);
    third->SetDragMode(TDragMode::dmAutomatic);
    // One now spans x 150 to 300, so this point is 75 from its left and right edges but 10 from
    // its bottom. Third therefore takes the lower half of One's zone, and Loose keeps its own.
    w.Drag(QPoint(360, 40), {QPoint(225, 190)});
    EXPECT_EQ(w.Manager->ZoneRect(one), Rect(150, 0, 300, 100));
    EXPECT_EQ(w.Manager->ZoneRect(third), Rect(150, 100, 300, 200));
    EXPECT_EQ(w.Manager->ZoneRect(loose), Rect(0, 0, 150, 200));
}

// The flag picks which of the two ways of refusing is set up, and also which outcome is expected
// at the end.
struct TRefusedDockCase {
    const char* Name;
    bool DockOverRefuses;
};

class PbDockRefused : public testing::TestWithParam<TRefusedDockCase> {};

// A site that refuses in OnDockOver shows no frame and takes nothing; one
// whose OnGetSiteInfo says it cannot dock is no site at all, so the control
// floats where it is dropped.
TEST_P(PbDockRefused, TheControlDoesNotDock) {
    TDockWindow w;
    w.Client("One", kRed);
    TPbPanel* loose = w.Client("Loose", kGreen, false);
    loose->setGeometry(310, 10, 100, 60);
    loose->SetDragMode(TDragMode::dmAutomatic);
    // Both refusals are set up before the drag starts, since the site is asked while the pointer
    // moves over it.
    if (GetParam().DockOverRefuses)
        w.AcceptDock = false;
    else
        w.Site->SetOnGetSiteInfo([](QObject*, QWidget*, QRect&, QPoint, bool& canDock) { canDock = false; });
    w.Show();
    w.Drag(QPoint(360, 40), {QPoint(250, 100)});
    EXPECT_EQ(w.Manager->Clients().size(), 1u);
    EXPECT_FALSE(w.DropFrameShown());
    EXPECT_EQ(w.Events.back(), "Loose: end in none");
    // The log ends the same way in both cases, so the parent is what tells them apart: a refused
    // drop leaves the control in the window, while a missing site gives it a floating host.
    if (GetParam().DockOverRefuses) {
        EXPECT_EQ(loose->parentWidget(), &w.Window);
    } else {
        ASSERT_NE(TDockWindow::Host(), nullptr);
        EXPECT_EQ(TDockWindow::Host()->Control(), loose);
    }
}

// The last argument turns Name into the suffix of the test's name. GoogleTest wants these suffixes
// to be unique and made of letters, digits and underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, PbDockRefused,
                         testing::Values(TRefusedDockCase{"DockOverRefuses", true},
                                         TRefusedDockCase{"GetSiteInfoCannotDock", false}),
                         [](const testing::TestParamInfo<TRefusedDockCase>& param) { return param.param.Name; });

TEST(PbDockDrag, AClientDraggedByItsStripOutOfTheSiteFloatsAndDocksAgainFromItsOwnWindow) {
    TDockWindow w;
    TPbPanel* one = w.Client("One", kRed);
    TPbPanel* two = w.Client("Two", kGreen);
    w.Show();
    ASSERT_EQ(w.Manager->ZoneRect(two), Rect(0, 100, 300, 200));

    // Pressed 5 pixels into Two's strip, released beside the site at (380, 150).
    w.Drag(QPoint(50, 105), {QPoint(200, 150), QPoint(380, 150)});
    // The drag first passes over Two's own zone, which the log shows as "whole of Two", and ends
    // outside the site, which undocks it.
    TFloatingDockHost* host = TDockWindow::Host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Control(), two);
    EXPECT_TRUE(host->isVisible());
    // The grabbed spot stays under the pointer: it was 50 across and 5 down in Two, so the window
    // lands at (430, 245). Its inside is 300 by 86, the room Two had in a zone 100 high less its
    // strip.
    EXPECT_EQ(host->geometry(), QRect(QPoint(100 + 380 - 50, 100 + 150 - 5), TFloatingDockHost::FrameSizeFor(QSize(300, 86))));
    EXPECT_EQ(w.Manager->Clients(), std::vector<QWidget*>{one});
    EXPECT_EQ(w.Manager->ZoneRect(one), Rect(0, 0, 300, 200));
    EXPECT_EQ(w.Events, (DockLog{"Two: start", "site: over Two whole of Two", "site: undock Two to none",
                             "Two: end in none"}));

    // From the floating window's own caption onto the top of One.
    w.Events.clear();
    // A QPointer turns null when its object dies, so the check at the end can ask about the window
    // without touching freed memory.
    QPointer<TFloatingDockHost> floating = host;
    // The drag is sent to the floating window, so the target has to be given in that window's
    // coordinates, even though it may lie outside it. It is 20 below the site's top, hence "top of
    // One".
    const QPoint overOne = host->mapFromGlobal(w.Site->mapToGlobal(QPoint(150, 20)));
    TDockWindow::Drag(host->windowHandle(), QPoint(30, 8), {overOne});
    EXPECT_EQ(w.Manager->Clients(), (std::vector<QWidget*>{two, one}));
    EXPECT_EQ(w.Manager->ZoneRect(two), Rect(0, 0, 300, 100));
    EXPECT_EQ(two->parentWidget(), w.Site);
    EXPECT_EQ(w.Events, (DockLog{"Two: start", "site: over Two top of One", "site: dropped Two", "Two: end in site"}));
    // The window is freed through a deferred delete, which has to be delivered here before the
    // pointer can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(floating.isNull()) << "the empty floating window is freed";
}

// Floating a control that floats already, as a program's "Float" button
// does after its first float by code or by a drag: the control keeps one
// window of its own, owned by the window it came from, which the mouse still
// drags; a handler that then frees the control frees that window too.
struct TFloatTwiceCase {
    const char* Name;
    bool FirstByMouse;
};

class PbDockFloatTwice : public testing::TestWithParam<TFloatTwiceCase> {};

TEST_P(PbDockFloatTwice, TheControlKeepsOneWindowOfItsOwn) {
    TDockWindow w;
    w.Client("One", kRed);
    // Held by QPointer because the Delete button frees the panel during the test.
    QPointer<TPbPanel> two = w.Client("Two", kGreen);
    const QRect frame(QPoint(600, 400), TFloatingDockHost::FrameSizeFor(QSize(300, 86)));
    auto* floatButton = new QPushButton(QStringLiteral("Float"), &w.Window);
    floatButton->setGeometry(310, 10, 100, 30);
    // Takes the control out of the manager before floating it, on the second float as on the
    // first. At that time the control is no longer docked, so the removal has to cope with a
    // control the manager does not hold.
    QObject::connect(floatButton, &QPushButton::clicked, [&] {
        w.Manager->RemoveControl(two);
        TFloatingDockHost::Float(*two, frame);
    });
    auto* deleteButton = new QPushButton(QStringLiteral("Delete"), &w.Window);
    deleteButton->setGeometry(310, 50, 100, 30);
    QObject::connect(deleteButton, &QPushButton::clicked, [&] { delete two.data(); });
    w.Show();
    // Delivers pending deletes before counting, so a host that is merely waiting to be freed does
    // not count. The hosts are found as children of the main window, the owner this test expects
    // them to have.
    const auto floatingWindows = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.Window.findChildren<TFloatingDockHost*>().size();
    };

    if (GetParam().FirstByMouse) {
        w.Drag(QPoint(50, 105), {QPoint(380, 150)});
    } else {
        w.Manager->RemoveControl(two);
        // Starts from another position than the button uses, so that the geometry check below
        // proves that the second float moved the window.
        TFloatingDockHost::Float(*two, QRect(QPoint(500, 300), frame.size()));
    }
    ASSERT_NE(TFloatingDockHost::HostOf(two), nullptr);
    // The point (360, 25) lies in the Float button, which spans y 10 to 39; the later click at y
    // 65 lies in the Delete button, which spans y 50 to 79.
    QTest::mouseClick(w.Window.windowHandle(), Qt::LeftButton, {}, QPoint(360, 25));
    ASSERT_EQ(floatingWindows(), 1);
    ASSERT_FALSE(two.isNull()) << "floated again, the control is still there";
    QPointer<TFloatingDockHost> host = TFloatingDockHost::HostOf(two);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Control(), two);
    EXPECT_EQ(host->parentWidget(), &w.Window);
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(two->isVisible());
    EXPECT_EQ(host->geometry(), frame);
    EXPECT_EQ(w.Manager->Clients().size(), 1u);

    // Its caption strip still drags it: dropped where no site is, it moves.
    TDockWindow::Drag(host->windowHandle(), QPoint(30, 8), {QPoint(30, 60)});
    ASSERT_FALSE(host.isNull());
    // The pointer went from y 8 to y 60 inside the window, so the window moves down by 52 and
    // keeps its x.
    EXPECT_EQ(host->pos(), frame.topLeft() + QPoint(0, 52));
    EXPECT_EQ(TFloatingDockHost::HostOf(two), host);

    QTest::mouseClick(w.Window.windowHandle(), Qt::LeftButton, {}, QPoint(360, 65));
    EXPECT_TRUE(two.isNull());
    EXPECT_EQ(floatingWindows(), 0);
    EXPECT_TRUE(host.isNull()) << "the empty window is freed with its control";
}

INSTANTIATE_TEST_SUITE_P(Cases, PbDockFloatTwice,
                         testing::Values(TFloatTwiceCase{"FirstByCode", false}, TFloatTwiceCase{"FirstByMouse", true}),
                         [](const testing::TestParamInfo<TFloatTwiceCase>& param) { return param.param.Name; });

// A control floated out of a control that floats itself gets a window owned
// by the window they both came from: docking the outer control again, which
// frees the outer window, leaves the inner one floating.
TEST(PbDockDrag, AControlFloatedOutOfAFloatingControlOutlivesItsWindow) {
    TDockWindow w;
    w.Client("One", kRed);
    TPbPanel* outer = w.Client("Outer", kGreen);
    // A child of Outer, so it travels into Outer's floating window until it is floated itself.
    auto* inner = new TPbPanel(outer);
    inner->setObjectName("Inner");
    QPointer<TPbPanel> alive = inner;
    w.Show();
    w.Manager->RemoveControl(outer);
    QPointer<TFloatingDockHost> outerWindow =
        TFloatingDockHost::Float(*outer, QRect(QPoint(500, 300), TFloatingDockHost::FrameSizeFor(outer->size())));
    QPointer<TFloatingDockHost> innerWindow =
        TFloatingDockHost::Float(*inner, QRect(QPoint(600, 400), TFloatingDockHost::FrameSizeFor(QSize(50, 40))));
    // Qt deletes children with their parent, so an inner window owned by the outer one would die
    // with it in the next step.
    EXPECT_EQ(innerWindow->parentWidget(), &w.Window);

    w.Manager->InsertControl(outer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(outerWindow.isNull());
    // Checked before inner is used again below: had the panel been freed along with the outer
    // window, the plain pointer would dangle.
    ASSERT_FALSE(alive.isNull());
    ASSERT_FALSE(innerWindow.isNull());
    EXPECT_EQ(TFloatingDockHost::HostOf(inner), innerWindow);
    EXPECT_TRUE(innerWindow->isVisible());
}

TEST(PbDockDrag, OnUnDockCanKeepAClientDocked) {
    TDockWindow w;
    w.Client("One", kRed);
    TPbPanel* two = w.Client("Two", kGreen);
    w.AllowUndock = false;
    w.Show();
    // The same drag as one that floats Two when undocking is allowed; here it still ends with "end
    // in none", but the client keeps its zone and its parent.
    w.Drag(QPoint(50, 105), {QPoint(380, 150)});
    EXPECT_EQ(TDockWindow::Host(), nullptr);
    EXPECT_EQ(two->parentWidget(), w.Site);
    EXPECT_EQ(w.Manager->ZoneRect(two), Rect(0, 100, 300, 200));
    EXPECT_EQ(w.Events.back(), "Two: end in none");
}

TEST(PbDockDrag, DraggingTheBoundaryBetweenTwoClientsResizesOnlyThoseTwo) {
    // A height of 210 shares out evenly among three clients, 70 each, so the boundaries lie at 70
    // and 140.
    TDockWindow w(QSize(300, 210));
    TPbPanel* one = w.Client("One", kRed);
    TPbPanel* two = w.Client("Two", kGreen);
    TPbPanel* three = w.Client("Three", kBlue);
    w.Show();
    ASSERT_EQ(w.Manager->ZoneRect(two), Rect(0, 70, 300, 140));

    // Pressed one pixel below the boundary at 70 and moved by 20. The boundary moves by the same
    // 20 to 90 instead of jumping to the pointer at 91.
    QTest::mousePress(w.Window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 71));
    QTest::mouseMove(w.Window.windowHandle(), QPoint(100, 91));
    QTest::mouseRelease(w.Window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 91));
    EXPECT_EQ(w.Manager->ZoneRect(one), Rect(0, 0, 300, 90));
    EXPECT_EQ(w.Manager->ZoneRect(two), Rect(0, 90, 300, 140));
    EXPECT_EQ(w.Manager->ZoneRect(three), Rect(0, 140, 300, 210));
    EXPECT_EQ(one->geometry(), QRect(0, 14, 300, 76));
    EXPECT_EQ(w.Manager->Clients().size(), 3u) << "a boundary drag is no undock";

    // Dragged past its neighbour, a zone keeps a minimum; the site's room is
    // then shared in the new proportions.
    QTest::mousePress(w.Window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 141));
    QTest::mouseMove(w.Window.windowHandle(), QPoint(100, 20));
    QTest::mouseRelease(w.Window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(w.Manager->ZoneRect(two), Rect(0, 90, 300, 110));
    // The zones are 90, 20 and 100 high at this point. Twice the height doubles them to 180, 40
    // and 200, so Three starts at 220.
    w.Site->resize(300, 420);
    EXPECT_EQ(w.Manager->ZoneRect(one), Rect(0, 0, 300, 180));
    EXPECT_EQ(w.Manager->ZoneRect(three), Rect(0, 220, 300, 420));
}

// The pointer on a boundary shows the split cursor, before and while the
// boundary is dragged; anywhere else, and after the drag, the site shows
// its own cursor again.
TEST(PbDockDrag, ABoundaryShowsTheSplitCursorAndTheSiteKeepsItsOwnCursorElsewhere) {
    TDockWindow w(QSize(300, 210));
    w.Client("One", kRed);
    w.Client("Two", kGreen);
    // Gives the site a cursor of its own, so that the test can tell a restored cursor from a plain
    // default one.
    w.Site->setCursor(ScreenCursor(crCross));
    w.Show();
    QWindow* window = w.Window.windowHandle();
    const auto shape = [&] { return w.Site->cursor().shape(); };
    const Qt::CursorShape split = ScreenCursor(crVSplit).shape();
    const Qt::CursorShape own = ScreenCursor(crCross).shape();
    // With equal shapes the checks below would pass without proving anything.
    ASSERT_NE(split, own);

    QTest::mouseMove(window, QPoint(100, 50));
    EXPECT_EQ(shape(), own);
    // Two clients share 210 pixels, so the boundary is at 105 and this point is just past it.
    QTest::mouseMove(window, QPoint(100, 106));
    EXPECT_EQ(shape(), split) << "hovering the boundary";
    QTest::mouseMove(window, QPoint(100, 160));
    EXPECT_EQ(shape(), own) << "off the boundary";

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 106));
    QTest::mouseMove(window, QPoint(100, 126));
    EXPECT_EQ(shape(), split) << "while resizing";
    // The drag moved the boundary by 20 to 125, so the pointer at 126 is still on it and the split
    // cursor stays until the next move.
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(100, 126));
    EXPECT_EQ(shape(), split) << "released on the moved boundary";
    QTest::mouseMove(window, QPoint(100, 180));
    EXPECT_EQ(shape(), own) << "after the resize";
}

// One layout and one drag along it. OneAfter is the zone expected for the first client after the
// drag; the second client's zone is worked out from it in the test.
struct TBoundaryCase {
    const char* Name;
    TAlign SiteAlign;        // alTop: grabbers at the clients' left
    TDockSide TwoBesideOne;  // Right: side by side; Bottom: stacked
    QPoint PressAt;          // on the boundary, away from the strips' row
    QPoint ReleaseAt;
    TRect OneAfter;
};

// GoogleTest finds this overload by the parameter's namespace and uses it to print a case by name;
// without it the message would show the raw bytes of the struct.
void PrintTo(const TBoundaryCase& boundary, std::ostream* out) { *out << boundary.Name; }

class PbDockBoundary : public testing::TestWithParam<TBoundaryCase> {};

// However the site is laid out, the boundary between two clients takes the
// mouse along its whole length: it shows the split cursor there and moves
// when dragged from there.
TEST_P(PbDockBoundary, IsGrabbedAlongItsWholeLength) {
    const TBoundaryCase& boundary = GetParam();
    TDockWindow w;
    w.Site->SetAlign(boundary.SiteAlign);
    TPbPanel* one = w.Client("One", kRed);
    TPbPanel* two = w.Client("Two", kGreen, false);
    // Two is added undocked and then inserted relative to One, which lets the case choose the
    // side.
    w.Manager->InsertControl(two, boundary.TwoBesideOne, one);
    w.Show();
    QWindow* window = w.Window.windowHandle();
    const bool sideBySide = boundary.TwoBesideOne == TDockSide::Right;

    QTest::mouseMove(window, boundary.PressAt);
    // The topmost child at the point is the one that gets the mouse, so a client reaching over the
    // boundary would show up here instead of the site.
    QWidget* underPointer = w.Window.childAt(boundary.PressAt);
    ASSERT_NE(underPointer, nullptr);
    EXPECT_EQ(underPointer, w.Site) << "no client covers the boundary";
    EXPECT_EQ(underPointer->cursor().shape(), ScreenCursor(sideBySide ? crHSplit : crVSplit).shape());

    QTest::mousePress(window, Qt::LeftButton, {}, boundary.PressAt);
    QTest::mouseMove(window, boundary.ReleaseAt);
    QTest::mouseRelease(window, Qt::LeftButton, {}, boundary.ReleaseAt);
    EXPECT_EQ(w.Manager->ZoneRect(one), boundary.OneAfter);
    // Two gets what One leaves of the 300 by 200 site: with One ending at x 200, Two is expected
    // from 200 to 300 over the full height.
    const TRect twoAfter =
        sideBySide ? Rect(boundary.OneAfter.Right, 0, 300, 200) : Rect(0, boundary.OneAfter.Bottom, 300, 200);
    EXPECT_EQ(w.Manager->ZoneRect(two), twoAfter);
    EXPECT_FALSE(one->isHidden() || two->isHidden()) << "no close cross was clicked";
    EXPECT_FALSE(TDockWindow::Host()) << "no client was undocked";
    const QString shot = QStringLiteral(QV8_SCREENSHOT_DIR "/dock-boundary-%1.png").arg(boundary.Name);
    EXPECT_TRUE(w.Window.grab().save(shot));
}

// In each case the boundary starts in the middle, at 150 or 100, and moves by the distance from
// press to release. In the first, 151 to 201 is 50 to the right, so One ends at 200; in the
// second, 101 to 61 is 40 up, so One ends at 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, PbDockBoundary,
    testing::Values(
        TBoundaryCase{"SideBySideBelowTopStrips", TAlign::alNone, TDockSide::Right, {151, 180}, {201, 180},
                      Rect(0, 0, 200, 200)},
        TBoundaryCase{"StackedOnTheLowerClientsCross", TAlign::alNone, TDockSide::Bottom, {290, 101}, {290, 61},
                      Rect(0, 0, 300, 60)},
        TBoundaryCase{"SideBySideBesideLeftStrips", TAlign::alTop, TDockSide::Right, {152, 180}, {102, 180},
                      Rect(0, 0, 100, 200)},
        TBoundaryCase{"StackedRightOfLeftStrips", TAlign::alTop, TDockSide::Bottom, {200, 102}, {200, 142},
                      Rect(0, 0, 300, 140)}),
    [](const testing::TestParamInfo<TBoundaryCase>& param) { return param.param.Name; });

// One | Two over Three.
struct TThreeClients {
    // The order of insertion makes the layout: Two first takes the right half of One, then Three
    // takes the lower half of Two. One is left with x 0 to 150 over the full height.
    TThreeClients() {
        One = W.Client("One", kRed);
        Two = W.Client("Two", kGreen, false);
        Three = W.Client("Three", kBlue, false);
        W.Manager->InsertControl(Two, TDockSide::Right, One);
        W.Manager->InsertControl(Three, TDockSide::Bottom, Two);
        W.Show();
    }
    TDockWindow W;
    TPbPanel* One;
    TPbPanel* Two;
    TPbPanel* Three;
};

TEST(PbDockDrag, TheCloseCrossHidesItsClientAndItsNeighboursTakeItsRoom) {
    TThreeClients site;
    ASSERT_EQ(site.W.Manager->ZoneRect(site.Two), Rect(150, 0, 300, 100));
    // Two's strip runs along the top from x 150 to 300 and its cross sits near the right end, so
    // the click lands 10 pixels before that edge.
    QTest::mouseClick(site.W.Window.windowHandle(), Qt::LeftButton, {}, QPoint(290, 5));
    EXPECT_TRUE(site.Two->isHidden());
    EXPECT_EQ(site.W.Manager->ZoneRect(site.Three), Rect(150, 0, 300, 200));
    EXPECT_EQ(site.W.Manager->ZoneRect(site.One), Rect(0, 0, 150, 200));

    // One's strip ends at x 150, so its cross is again 10 pixels before the end. With Two hidden
    // as well, Three is left with the whole site.
    QTest::mouseClick(site.W.Window.windowHandle(), Qt::LeftButton, {}, QPoint(140, 5));
    EXPECT_TRUE(site.One->isHidden());
    EXPECT_EQ(site.W.Manager->ZoneRect(site.Three), Rect(0, 0, 300, 200));

    site.Two->show();  // back in its own place
    // Two comes back above Three, where it was, but spans the full width because One is still
    // hidden.
    EXPECT_EQ(site.W.Manager->ZoneRect(site.Two), Rect(0, 0, 300, 100));
    // Deleting a docked client must free its room just as hiding does. The pointer in the fixture
    // dangles from here on, so it must not be used again.
    delete site.Three;
    EXPECT_EQ(site.W.Manager->ZoneRect(site.Two), Rect(0, 0, 300, 200));
}

TEST(PbDockDrag, ASiteHoldingThreeClientsShowsTheirStripsAndRooms) {
    TThreeClients site;
    const QImage shot = site.W.Window.grab().toImage();
    EXPECT_TRUE(shot.save(QStringLiteral(QV8_SCREENSHOT_DIR "/dock-site-three-clients.png")));
    // Away from the captions (the clients draw theirs in the middle): each
    // strip's end and each client's room.
    struct TSpot {
        QPoint At;
        TColor Colour;
    };
    // The strip points lie 12 pixels down, inside the 14 pixel strips, and left of the crosses;
    // Three's strip starts at y 100, hence 112. The other three points lie in the clients' own
    // rooms, clear of strips and boundaries.
    for (const TSpot& spot : {TSpot{{120, 12}, clActiveCaption}, TSpot{{270, 12}, clActiveCaption},
                              TSpot{{270, 112}, clActiveCaption}, TSpot{{20, 100}, kRed},
                              TSpot{{170, 30}, kGreen}, TSpot{{170, 130}, kBlue}}) {
        // ColorToRGB turns a system colour such as clActiveCaption into the actual colour, which
        // is what the grabbed image holds.
        EXPECT_EQ(PixelAt(shot, spot.At.x(), spot.At.y()), ColorToRGB(spot.Colour))
            << spot.At.x() << "," << spot.At.y();
    }
}

}  // namespace
}  // namespace qv8
