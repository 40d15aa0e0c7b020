/*
 * Checks the docking manager of a panel by calling it directly and comparing exact numbers: where
 * strips, captions, close crosses and clients land, what gets painted, and how focus and clicks
 * change them. Layout tests build a bare panel with a manager, dock line edits in it and read back
 * zones and geometry. Picture tests paint one frame into an image and compare it letter by letter,
 * or only measure where text lies. Focus and mouse tests need a shown window, because activation
 * and grabbed pixels depend on it. The expected figures hang together: a change to the strip or
 * cross size shifts numbers in nearly every group.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/panels/PbDockManager.h"
#include "qv8/widgets/panels/PbPanel.h"
#include "widgets/panels/PbTestPicture.h"

namespace qv8 {
namespace {

using Rows = std::vector<std::string>;

// Differs from the strip colours, so pixels the painting leaves alone stand out as dots in the
// expected pictures.
constexpr TColor kDockBackground = RGB(0, 128, 0);

// A panel without frames, so that the docking area is the whole panel, and
// its manager.
struct TDockSite {
    // The frame is removed, and the alignment and size are set, before the manager is made, so the
    // first docked client already meets the final layout. The default of 200 by 100 gives two
    // stacked clients 50 pixels each.
    explicit TDockSite(TAlign align = TAlign::alNone, QSize size = QSize(200, 100)) {
        Panel.SetBorderOuter(TFrameStyleEx::fsNone);
        Panel.SetAlign(align);
        Panel.resize(size);
        Manager = new TPbPanelDockManager(&Panel);
    }
    TPbPanel Panel;
    TPbPanelDockManager* Manager;
};

// The line edit starts without a parent and becomes a child of the panel when it is inserted. A
// line edit can take the focus, so its strip is inactive until it gets it; tests that want an
// active strip without focus use a label instead.
QWidget* Dock(TPbPanelDockManager& manager, const QString& caption) {
    auto* edit = new QLineEdit;
    edit->setWindowTitle(caption);
    manager.InsertControl(edit);
    return edit;
}

// ---- Layout numbers ----

struct TFrameLayoutCase {
    TAlign Align;
    TPbDockFrameLayout Expected;
};

// valueToKey returns null for a value the enum does not register, and a string cannot be built
// from null, so only registered alignments may be passed.
std::string AlignName(TAlign align) {
    return QMetaEnum::fromType<TAlign>().valueToKey(static_cast<int>(align));
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Failures then show the alignment instead of raw bytes.
void PrintTo(const TFrameLayoutCase& layoutCase, std::ostream* out) { *out << AlignName(layoutCase.Align); }

class PbDockFrameLayout : public testing::TestWithParam<TFrameLayoutCase> {};

// The zone starts at (10, 20) rather than at the origin, so a layout that forgot to add the zone's
// corner would fail. AdjustDockRect narrows the rectangle in place and has to agree with the
// client part of FrameLayout, here even with no control given.
TEST_P(PbDockFrameLayout, PlacesStripCaptionAndCloseGlyph) {
    TDockSite site(GetParam().Align);
    const TRect zone = Rect(10, 20, 110, 80);
    EXPECT_EQ(site.Manager->FrameLayout(zone), GetParam().Expected);
    TRect client = zone;
    site.Manager->AdjustDockRect(nullptr, client);
    EXPECT_EQ(client, GetParam().Expected.Client);
}

// The strip takes the top 14 rows, 20 to 34, and the client gets the rest. The caption starts 2
// pixels in from the left; the cross box is 13 by 11, ending 2 pixels before the right edge (110 -
// 2 = 108) and starting 1 below the top.
const TPbDockFrameLayout kGrabberAtTop{
    Rect(10, 20, 110, 34), Rect(10, 34, 110, 80), QPoint(12, 20), false, Rect(95, 21, 108, 32)};
// The strip takes the left 14 columns, 10 to 24. The caption starts near the bottom, 3 pixels up
// (80 - 3 = 77) and 12 in from the left, since it runs upwards; the cross box is 11 by 11, one
// pixel in from the top-left corner.
const TPbDockFrameLayout kGrabberAtLeft{
    Rect(10, 20, 24, 80), Rect(24, 20, 110, 80), QPoint(22, 77), true, Rect(11, 21, 22, 32)};

// Of the alignments listed, only the two that make a wide, low panel put the strip at the left,
// where it costs no height.
INSTANTIATE_TEST_SUITE_P(ByPanelAlign, PbDockFrameLayout,
                         testing::Values(TFrameLayoutCase{TAlign::alNone, kGrabberAtTop},
                                         TFrameLayoutCase{TAlign::alLeft, kGrabberAtTop},
                                         TFrameLayoutCase{TAlign::alRight, kGrabberAtTop},
                                         TFrameLayoutCase{TAlign::alClient, kGrabberAtTop},
                                         TFrameLayoutCase{TAlign::alTop, kGrabberAtLeft},
                                         TFrameLayoutCase{TAlign::alBottom, kGrabberAtLeft}),
                         [](const testing::TestParamInfo<TFrameLayoutCase>& param) {
                             // The name becomes part of the test's name, so it must be unique
                             // among the cases and hold only letters, digits and underscores.
                             return AlignName(param.param.Align);
                         });

// The 14 is the offset between zone and client in the layout tests: a zone from 50 has its client
// at 64.
TEST(PbDockManager, GrabberIs14PixelsAndCaptionFontIsVerdana8) {
    TDockSite site;
    EXPECT_EQ(site.Manager->GrabberSize(), 14);
    EXPECT_EQ(site.Manager->CaptionFont().Name(), "Verdana");
    EXPECT_EQ(site.Manager->CaptionFont().Size(), 8);
}

// FAIL records the failure and leaves the test, so the catch block runs only for a real throw. The
// empty child list shows that the failed constructor left nothing attached to the widget.
TEST(PbDockManager, RefusesADockSiteThatIsNoPanel) {
    QWidget site;
    try {
        TPbPanelDockManager manager(&site);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Invalid class typecast");
    }
    EXPECT_TRUE(site.children().isEmpty());
}

// A site inside a panel inside a window, which another window owns.
struct TNestedDockSite {
    // The window flag keeps Window a window of its own although Owner is its parent. Owner is
    // declared first and so destroyed last: Window has by then taken itself off Owner's child
    // list, and Owner does not try to delete a member.
    TNestedDockSite() : Window(&Owner, Qt::Window) {
        Holder = new TPbPanel(&Window);
        Site = new TPbPanel(Holder);
        Site->SetDockSite(true);
        Manager = qobject_cast<TPbPanelDockManager*>(Site->DockManager());
    }
    QWidget Owner;
    QWidget Window;
    TPbPanel* Holder;
    TPbPanel* Site;
    TPbPanelDockManager* Manager;
};

struct TUndockableCase {
    const char* Name;
    // A function rather than a pointer to a widget, because the cases are made before any nested
    // site exists; the test calls it on its own site.
    QWidget* (*Control)(TNestedDockSite&);
};

class PbDockRefusesItsHolder : public testing::TestWithParam<TUndockableCase> {};

// Docked, it would become its own child.
TEST_P(PbDockRefusesItsHolder, WithAnException) {
    // One client is docked first, to give the refused insert a neighbour to dock beside and a list
    // that could be damaged. After the exception the control must have its old parent and the list
    // must still hold that client alone.
    TNestedDockSite nested;
    QWidget* client = Dock(*nested.Manager, "One");
    QWidget* control = GetParam().Control(nested);
    QWidget* parent = control->parentWidget();
    try {
        nested.Manager->InsertControl(control, TDockSide::Right, client);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "A dock site cannot dock itself or a control that holds it");
    }
    EXPECT_FALSE(nested.Manager->CanDock(control));
    EXPECT_EQ(control->parentWidget(), parent);
    EXPECT_EQ(nested.Manager->Clients(), std::vector<QWidget*>{client});
    // A plain child of Owner may dock: what counts is holding the site, not belonging to the same
    // owner. Owner frees this widget.
    EXPECT_TRUE(nested.Manager->CanDock(new QWidget(&nested.Owner)));
}

// The cases climb the parent chain one step at a time. The last one crosses a window boundary,
// which QWidget::isAncestorOf does not do, so a check built on that call alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PbDockRefusesItsHolder,
    testing::Values(TUndockableCase{"TheSiteItself", [](TNestedDockSite& n) -> QWidget* { return n.Site; }},
                    TUndockableCase{"APanelHoldingIt", [](TNestedDockSite& n) -> QWidget* { return n.Holder; }},
                    TUndockableCase{"ItsWindow", [](TNestedDockSite& n) -> QWidget* { return &n.Window; }},
                    TUndockableCase{"TheWindowOwningItsWindow",
                                    [](TNestedDockSite& n) -> QWidget* { return &n.Owner; }}),
    [](const testing::TestParamInfo<TUndockableCase>& param) { return param.param.Name; });

// The 100 rows are split into two zones of 50. Each client loses 14 rows to its strip, so the
// second stands at 50 + 14 = 64 and is 50 - 14 = 36 high.
TEST(PbDockManager, StacksClientsBelowTopGrabbers) {
    TDockSite site(TAlign::alNone);
    QWidget* first = Dock(*site.Manager, "One");
    QWidget* second = Dock(*site.Manager, "Two");
    EXPECT_EQ(first->parentWidget(), &site.Panel);
    EXPECT_EQ(site.Manager->ZoneRect(first), Rect(0, 0, 200, 50));
    EXPECT_EQ(site.Manager->ZoneRect(second), Rect(0, 50, 200, 100));
    EXPECT_EQ(first->geometry(), QRect(0, 14, 200, 36));
    EXPECT_EQ(second->geometry(), QRect(0, 64, 200, 36));
}

// The odd width shows where the spare pixel goes: 301 / 2 gives the first zone 150, and the last
// one runs to the panel's edge with 151. Its client starts at 150 + 14 = 164 and is 137 wide.
TEST(PbDockManager, PutsClientsSideBySideBehindLeftGrabbersOnATopAlignedPanel) {
    TDockSite site(TAlign::alTop, QSize(301, 40));
    QWidget* first = Dock(*site.Manager, "One");
    QWidget* second = Dock(*site.Manager, "Two");
    EXPECT_EQ(site.Manager->ZoneRect(first), Rect(0, 0, 150, 40));
    EXPECT_EQ(site.Manager->ZoneRect(second), Rect(150, 0, 301, 40));
    EXPECT_EQ(first->geometry(), QRect(14, 0, 136, 40));
    EXPECT_EQ(second->geometry(), QRect(164, 0, 137, 40));
}

// The frame leaves 96 by 56 pixels from (2, 2). The strip takes 14 rows of that, so the client
// starts at 2 + 14 = 16 and is 42 high.
TEST(PbDockManager, KeepsClientsInsideThePanelFrames) {
    TPbPanel panel;  // fsRaised: two pixels on every side
    panel.resize(100, 60);
    auto* manager = new TPbPanelDockManager(&panel);
    QWidget* client = Dock(*manager, "One");
    EXPECT_EQ(manager->ZoneRect(client), Rect(2, 2, 98, 58));
    EXPECT_EQ(client->geometry(), QRect(2, 16, 96, 42));
}

// The steps build on each other, so their order matters. Resizing to 120 gives three zones of 40,
// and the third starts at 80.
TEST(PbDockManager, FollowsResizeHiddenFreedAndRemovedClients) {
    TDockSite site;
    QWidget* first = Dock(*site.Manager, "One");
    QWidget* second = Dock(*site.Manager, "Two");
    QWidget* third = Dock(*site.Manager, "Three");
    site.Panel.resize(200, 120);
    EXPECT_EQ(site.Manager->ZoneRect(third), Rect(0, 80, 200, 120));

    // A hidden client gives up its room but stays in the list: the two others now have 60 rows
    // each, and the next check still finds it among the clients.
    second->hide();
    EXPECT_TRUE(site.Manager->ZoneRect(second).IsEmpty());
    EXPECT_EQ(site.Manager->ZoneRect(third), Rect(0, 60, 200, 120));

    // No RemoveControl call comes before the delete; the manager has to notice the destruction
    // itself and drop the pointer. The third client, alone in view, then gets 120 - 14 = 106 rows.
    delete first;
    EXPECT_EQ(site.Manager->Clients(), (std::vector<QWidget*>{second, third}));
    EXPECT_EQ(third->geometry(), QRect(0, 14, 200, 106));

    // With the third client removed, the second one comes back into the whole panel when shown,
    // without being docked again.
    site.Manager->RemoveControl(third);
    second->show();
    EXPECT_EQ(site.Manager->Clients(), std::vector<QWidget*>{second});
    EXPECT_EQ(second->geometry(), QRect(0, 14, 200, 106));
}

// A line edit has no caption property and falls back to its title. The panel has both set, which
// shows that the caption wins.
TEST(PbDockManager, CaptionIsTheCaptionPropertyOrTheWindowTitle) {
    QLineEdit edit;
    edit.setWindowTitle("Title");
    EXPECT_EQ(TPbPanelDockManager::CaptionOf(&edit), "Title");
    TPbPanel panel;
    panel.SetCaption("Mixer");
    panel.setWindowTitle("Title");
    EXPECT_EQ(TPbPanelDockManager::CaptionOf(&panel), "Mixer");
}

// ---- Pictures without text: empty captions and the plain grabbers ----

Rows PaintFrame(TAlign align, bool captions, QSize size, TRect zone) {
    // Nothing is shown on screen: the frame is drawn straight into an image. The client has no
    // title, so no font pixels get into the picture and it can be compared exactly.
    TDockSite site(align);
    site.Panel.SetShowDockClientCaptions(captions);
    QLineEdit client;  // can take the focus and has none: inactive colours
    TLetterPicture picture(size.width(), size.height(), kDockBackground);
    picture.Name(clInactiveCaption, 'I');
    picture.Name(clInactiveCaptionText, 'T');
    picture.Name(clCaptionText, 'W');
    picture.Name(clBtnText, 'K');
    // With captions on, this grey must read as I, the ground of the strip; with captions off it is
    // the dark edge of the grabber bars.
    if (!captions) picture.Name(clBtnShadow, 'S');  // the same grey as clInactiveCaption
    {
        // The inner scope ends the canvas before the image is read.
        TCanvas canvas(picture.Image());
        site.Manager->PaintDockFrame(canvas, &client, zone);
    }
    return picture.Rows();
}

// The cross box spans columns 9 to 22 and rows 1 to 12 (24 - 15 = 9, 24 - 2 = 22). The cross
// itself starts 2 pixels inside it, at column 11 and row 3, and is 8 wide and 7 high.
TEST(PbDockPicture, TopStripWithCloseCross) {
    const Rows expected{
        "IIIIIIIIIIIIIIIIIIIIIIII",
        "IIIIIIIIIIIIIIIIIIIIIIII",
        "IIIIIIIIIIIIIIIIIIIIIIII",
        "IIIIIIIIIIITTIIIITTIIIII",
        "IIIIIIIIIIIITTIITTIIIIII",
        "IIIIIIIIIIIIITTTTIIIIIII",
        "IIIIIIIIIIIIIITTIIIIIIII",
        "IIIIIIIIIIIIITTTTIIIIIII",
        "IIIIIIIIIIIITTIITTIIIIII",
        "IIIIIIIIIIITTIIIITTIIIII",
        "IIIIIIIIIIIIIIIIIIIIIIII",
        "IIIIIIIIIIIIIIIIIIIIIIII",
        "IIIIIIIIIIIIIIIIIIIIIIII",
        "IIIIIIIIIIIIIIIIIIIIIIII",
        "........................",
        "........................",
    };
    EXPECT_EQ(PaintFrame(TAlign::alNone, true, QSize(24, 16), Rect(0, 0, 24, 16)), expected);
}

// Upright captions draw in the caption text colour whatever the focus, and
// so does the cross after them.
TEST(PbDockPicture, LeftStripWithCloseCross) {
    // The cross box starts at (1, 1) here, so the cross begins at column 3, row 3, with the same 8
    // by 7 shape as in the top strip.
    const Rows expected{
        "IIIIIIIIIIIIII....",
        "IIIIIIIIIIIIII....",
        "IIIIIIIIIIIIII....",
        "IIIWWIIIIWWIII....",
        "IIIIWWIIWWIIII....",
        "IIIIIWWWWIIIII....",
        "IIIIIIWWIIIIII....",
        "IIIIIWWWWIIIII....",
        "IIIIWWIIWWIIII....",
        "IIIWWIIIIWWIII....",
        "IIIIIIIIIIIIII....",
        "IIIIIIIIIIIIII....",
        "IIIIIIIIIIIIII....",
        "IIIIIIIIIIIIII....",
        "IIIIIIIIIIIIII....",
    };
    EXPECT_EQ(PaintFrame(TAlign::alTop, true, QSize(18, 15), Rect(0, 0, 18, 15)), expected);
}

// The strip keeps the background and holds two raised bars, light at the top and left and dark at
// the bottom and right. The cross box starts at 30 - 15 = 15, and the bars end 2 pixels before it,
// after column 12.
TEST(PbDockPicture, PlainTopGrabberWhenCaptionsAreOff) {
    const Rows expected{
        "..............................",
        "..............................",
        "..............................",
        "..WWWWWWWWWWS....KK....KK.....",
        "..W.........S.....KK..KK......",
        "..SSSSSSSSSSS......KKKK.......",
        "....................KK........",
        "..WWWWWWWWWWS......KKKK.......",
        "..W.........S.....KK..KK......",
        "..SSSSSSSSSSS....KK....KK.....",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        "..............................",
    };
    EXPECT_EQ(PaintFrame(TAlign::alNone, false, QSize(30, 15), Rect(0, 0, 30, 15)), expected);
}

// The bars stand side by side below the cross. They start at row 14, 2 below the cross box that
// ends at 12, and stop 2 rows before the zone's end at 20.
TEST(PbDockPicture, PlainLeftGrabberWhenCaptionsAreOff) {
    const Rows expected{
        "..............",
        "..............",
        "..............",
        "...KK....KK...",
        "....KK..KK....",
        ".....KKKK.....",
        "......KK......",
        ".....KKKK.....",
        "....KK..KK....",
        "...KK....KK...",
        "..............",
        "..............",
        "..............",
        "..............",
        "...WWS.WWS....",
        "...W.S.W.S....",
        "...W.S.W.S....",
        "...SSS.SSS....",
        "..............",
        "..............",
    };
    EXPECT_EQ(PaintFrame(TAlign::alBottom, false, QSize(14, 20), Rect(0, 0, 14, 20)), expected);
}

// ---- Captions (font involved: where the text lands, not its pixels) ----

struct TInkBox {
    // The box starts inside out, so the first pixel found sets all four sides. Right and Bottom
    // are exclusive: a single pixel at (5, 3) gives 5, 3, 6, 4. Right stays -1 when nothing was
    // found, which is what Empty tests.
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
    bool Empty() const { return Right < 0; }
};

// Where pixels other than paper lie in area (text is smoothed, so its
// pixels are not all of the font colour).
TInkBox InkOf(const QImage& image, TColor paper, const TRect& area) {
    // The area must lie within the image. Paper may be a system colour, so it is resolved before
    // each comparison.
    TInkBox box;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (PixelAt(image, x, y) == ColorToRGB(paper)) continue;
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            box.Right = std::max(box.Right, x + 1);
            box.Bottom = std::max(box.Bottom, y + 1);
        }
    }
    return box;
}

// The cross box begins at 120 - 15 = 105, so the search stops there and the cross does not count
// as text. The caption starts at 2; the range up to 4 leaves room for the blank edge of the first
// letter. The last check keeps the paint out of the client area.
TEST(PbDockCaption, RunsRightwardsFromTheTopStripsStart) {
    TDockSite site(TAlign::alNone);
    QLineEdit client;
    client.setWindowTitle("Mixer");
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(ToQColor(kDockBackground));
    {
        TCanvas canvas(image);
        site.Manager->PaintDockFrame(canvas, &client, Rect(0, 0, 120, 40));
    }
    const TInkBox text = InkOf(image, clInactiveCaption, Rect(0, 0, 105, 14));  // left of the cross
    ASSERT_FALSE(text.Empty());
    EXPECT_GE(text.Left, 2);
    EXPECT_LE(text.Left, 4);
    EXPECT_GT(text.Right - text.Left, text.Bottom - text.Top);  // written across
    EXPECT_TRUE(InkOf(image, kDockBackground, Rect(0, 14, 120, 40)).Empty());
}

// The search starts at row 12, where the cross box ends. The text starts at 120 - 3 = 117 and runs
// upwards, so its lowest ink must lie within 2 pixels of that row.
TEST(PbDockCaption, RunsUpwardsFromTheLeftStripsBottomOnItsBaseline) {
    TDockSite site(TAlign::alTop);
    QLineEdit client;
    client.setWindowTitle("Mixer");
    QImage image(40, 120, QImage::Format_RGB32);
    image.fill(ToQColor(kDockBackground));
    {
        TCanvas canvas(image);
        site.Manager->PaintDockFrame(canvas, &client, Rect(0, 0, 40, 120));
    }
    // Baseline at x = 12, start at y = 117; no descenders in "Mixer".
    const TInkBox text = InkOf(image, clInactiveCaption, Rect(0, 12, 14, 120));  // below the cross
    ASSERT_FALSE(text.Empty());
    EXPECT_LE(text.Right, 12);
    EXPECT_LE(text.Bottom, 117);
    EXPECT_GE(text.Bottom, 115);
    EXPECT_GT(text.Bottom - text.Top, text.Right - text.Left);  // written along the strip
    EXPECT_TRUE(InkOf(image, kDockBackground, Rect(14, 0, 40, 120)).Empty());
}

// ---- Focus and mouse, in a shown window ----

struct TShownSite {
    // The site has the stacked layout of two zones of 50 rows, so Second's strip covers rows 50 to
    // 64. Events are processed once so that showing and activation can take effect before a test
    // looks at them.
    TShownSite() {
        Window.resize(220, 120);
        Site = new TPbPanel(&Window);
        Site->SetBorderOuter(TFrameStyleEx::fsNone);
        Site->setGeometry(0, 0, 200, 100);
        Manager = new TPbPanelDockManager(Site);
        First = Dock(*Manager, "One");
        Second = Dock(*Manager, "Two");
        Window.show();
        Window.activateWindow();
        QApplication::processEvents();
    }
    // One pixel in from the zone's corner lies within the strip but before the caption, which
    // starts 2 pixels in, so the pixel has the strip's ground colour whatever the text.
    TColor StripPixel(const QWidget* client) {
        const TRect zone = Manager->ZoneRect(client);
        return PixelAt(Site->grab().toImage(), zone.Left + 1, zone.Top + 1);
    }
    QWidget Window;
    TPbPanel* Site;
    TPbPanelDockManager* Manager;
    QWidget* First;
    QWidget* Second;
};

// Focus needs an active window, which some platforms do not grant; the test is then skipped rather
// than failed. Moving the focus back to First shows that the strip that loses it is repainted too.
TEST(PbDockFocus, FocusedClientsStripTurnsActive) {
    TShownSite shown;
    if (!shown.Window.isActiveWindow()) GTEST_SKIP() << "the platform gives no window the focus";
    shown.Second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(shown.Manager->CaptionColors(shown.Second), (TPbDockCaptionColors{clActiveCaption, clCaptionText}));
    EXPECT_EQ(shown.StripPixel(shown.Second), ColorToRGB(clActiveCaption));
    EXPECT_EQ(shown.StripPixel(shown.First), ColorToRGB(clInactiveCaption));

    shown.First->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(shown.StripPixel(shown.First), ColorToRGB(clActiveCaption));
    EXPECT_EQ(shown.StripPixel(shown.Second), ColorToRGB(clInactiveCaption));
}

// Neither widget has the focus. The label still gets active colours, because by default its focus
// policy accepts none and its strip would otherwise never light up.
TEST(PbDockFocus, AClientThatTakesNoFocusIsAlwaysActive) {
    TDockSite site;
    QLabel label("Level");
    QLineEdit edit;
    EXPECT_EQ(site.Manager->CaptionColors(&label), (TPbDockCaptionColors{clActiveCaption, clCaptionText}));
    EXPECT_EQ(site.Manager->CaptionColors(&edit),
              (TPbDockCaptionColors{clInactiveCaption, clInactiveCaptionText}));
}

// Both events go straight to the target, even when the release point lies elsewhere, as with a
// mouse grab. The release reports no buttons held, since the left one has just gone up.
void Click(QWidget* target, QPoint press, QPoint release) {
    QMouseEvent down(QEvent::MouseButtonPress, press, target->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, release, target->mapToGlobal(release), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

TEST(PbDockMouse, ClickOnTheCrossClosesThatClientAndTheOtherTakesItsPlace) {
    TShownSite shown;
    // Second's cross: (185, 51) - (198, 62).
    EXPECT_EQ(shown.Manager->CloseGlyphAt(QPoint(185, 51)), shown.Second);
    // The right and bottom edges are exclusive: 198 and 62 are the first column and row outside
    // the cross box.
    EXPECT_EQ(shown.Manager->CloseGlyphAt(QPoint(198, 51)), nullptr);
    EXPECT_EQ(shown.Manager->CloseGlyphAt(QPoint(185, 62)), nullptr);

    // Pressing on the cross is not enough; the release must land on it as well, so a user can
    // still back out.
    Click(shown.Site, QPoint(190, 55), QPoint(150, 55));  // released off the cross
    EXPECT_FALSE(shown.Second->isHidden());

    // Press and release may differ as long as both are on the cross. The client is hidden, and
    // First grows to 100 - 14 = 86 rows.
    Click(shown.Site, QPoint(190, 55), QPoint(191, 56));
    EXPECT_TRUE(shown.Second->isHidden());
    EXPECT_FALSE(shown.First->isHidden());
    EXPECT_EQ(shown.First->geometry(), QRect(0, 14, 200, 86));
}

// Press and release both hit the cross, so the button is the only thing that differs from a
// closing click.
TEST(PbDockMouse, RightClickOnTheCrossClosesNothing) {
    TShownSite shown;
    const QPoint cross(190, 55);
    QMouseEvent down(QEvent::MouseButtonPress, cross, shown.Site->mapToGlobal(cross), Qt::RightButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(shown.Site, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, cross, shown.Site->mapToGlobal(cross), Qt::RightButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(shown.Site, &up);
    EXPECT_FALSE(shown.Second->isHidden());
}

// ---- The panel makes its manager ----

TEST(PbDockManager, ADockSitePanelGetsOneAndPaintsItsStrips) {
    // Here SetDockSite makes the manager, and the strips are painted through the panel's own
    // painting rather than by a direct call. Row 12 is the first below the cross box, and row 14
    // the first of the client.
    QWidget window;
    window.resize(120, 80);
    auto* panel = new TPbPanel(&window);
    panel->SetBorderOuter(TFrameStyleEx::fsNone);
    panel->setGeometry(0, 0, 100, 60);
    panel->SetDockSite(true);
    auto* manager = qobject_cast<TPbPanelDockManager*>(panel->DockManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->Panel(), panel);
    QLabel* client = new QLabel;  // takes no focus: active colours
    manager->InsertControl(client);
    window.show();
    QApplication::processEvents();
    const QImage shot = panel->grab().toImage();
    EXPECT_EQ(PixelAt(shot, 1, 1), ColorToRGB(clActiveCaption));
    EXPECT_EQ(PixelAt(shot, 86, 12), ColorToRGB(clActiveCaption));  // below the cross, inside the strip
    EXPECT_NE(PixelAt(shot, 1, 14), ColorToRGB(clActiveCaption));   // the client
}

}  // namespace
}  // namespace qv8
