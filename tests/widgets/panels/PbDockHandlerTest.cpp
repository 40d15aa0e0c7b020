#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <string>
#include <vector>

#include "qv8/platform/DragDock.h"
#include "widgets/panels/PbDockTestWindow.h"

namespace qv8 {
namespace {

// A user's drag or dock handler that frees a control the drag is using, as
// a program may do in any of them: the drag ends quietly and nothing freed
// is touched again.
enum class TFreedControl { Source, Target, Site, Client };

struct TFreeingHandlerCase {
    const char* Handler;
    TFreedControl Freed;
};

std::string FreeingCaseName(const testing::TestParamInfo<TFreeingHandlerCase>& param) {
    static const char* const kFreed[] = {"Source", "Target", "Site", "Client"};
    return std::string(param.param.Handler) + "Frees" + kFreed[static_cast<int>(param.param.Freed)];
}

// One over Two, docked in the site; Loose beside the site. A drag carries
// Loose onto One (One takes it); a dock drag carries Two by its strip onto
// One's left half, so it leaves its place and docks again in the same site.
struct TFreeingDrag {
    TFreeingDrag() {
        One = W.Client("One", kRed);
        Two = W.Client("Two", kGreen);
        Loose = W.Client("Loose", kBlue, false);
        Loose->setGeometry(310, 10, 100, 60);
        Loose->SetDragKind(TDragKind::dkDrag);
        Loose->SetDragMode(TDragMode::dmAutomatic);
        One->SetOnDragOver([](QObject*, QObject*, int, int, TDragState, bool& accept) { accept = true; });
    }

    bool IsDockDrag(const std::string& handler) const {
        return handler.find("Dock") != std::string::npos || handler == "OnGetSiteInfo";
    }

    // The control that case frees: the dragged control, the control it is
    // dropped on (the site, for a dock drag), the site, or the docked client
    // the drag does not carry.
    QWidget* Victim(const TFreeingHandlerCase& freeing) const {
        const bool dock = IsDockDrag(freeing.Handler);
        switch (freeing.Freed) {
            case TFreedControl::Source: return dock ? Two : Loose;
            case TFreedControl::Target: return dock ? W.Site : One;
            case TFreedControl::Site: return W.Site;
            case TFreedControl::Client: return dock ? One : Two;
        }
        return nullptr;
    }

    // Sets the handler the case names, on the control that fires it, to one
    // that frees the victim (once; some handlers fire more than once).
    void InstallFreeingHandler(const TFreeingHandlerCase& freeing) {
        const std::string handler = freeing.Handler;
        TDragDockControl& source = IsDockDrag(handler) ? static_cast<TDragDockControl&>(*Two) : *Loose;
        const QPointer<QWidget> victim = Victim(freeing);
        const auto strike = [victim] { delete victim.data(); };
        if (handler == "OnStartDrag" || handler == "OnStartDock") {
            const TStartDragEvent event = [strike](QObject*) { strike(); };
            handler == "OnStartDrag" ? source.SetOnStartDrag(event) : source.SetOnStartDock(event);
        } else if (handler == "OnDragOver") {
            One->SetOnDragOver([strike](QObject*, QObject*, int, int, TDragState, bool& accept) {
                accept = true;
                strike();
            });
        } else if (handler == "OnDragDrop") {
            One->SetOnDragDrop([strike](QObject*, QObject*, int, int) { strike(); });
        } else if (handler == "OnEndDrag" || handler == "OnEndDock") {
            const TEndDragEvent event = [strike](QObject*, QObject*, int, int) { strike(); };
            handler == "OnEndDrag" ? source.SetOnEndDrag(event) : source.SetOnEndDock(event);
        } else if (handler == "OnDockOver") {
            W.Site->SetOnDockOver([strike](QObject*, const TDragDockObject&, int, int, TDragState, bool& accept) {
                accept = true;
                strike();
            });
        } else if (handler == "OnDockDrop") {
            W.Site->SetOnDockDrop([strike](QObject*, const TDragDockObject&, int, int) { strike(); });
        } else if (handler == "OnUnDock") {
            W.Site->SetOnUnDock([strike](QObject*, QWidget*, QWidget*, bool& allow) {
                allow = true;
                strike();
            });
        } else if (handler == "OnGetSiteInfo") {
            // Saying no, it sends the search for a site on outwards.
            W.Site->SetOnGetSiteInfo([strike](QObject*, QWidget*, QRect&, QPoint, bool& canDock) {
                canDock = false;
                strike();
            });
        }
    }

    // The drag through the window: pressed on Loose, or on Two's strip, and
    // released over One's left half, with moves on the way and after.
    void DragAndDrop(bool dock) {
        const QPoint from = dock ? QPoint(50, 105) : QPoint(360, 40);
        W.Drag(from, {QPoint(200, 60), QPoint(40, 50), QPoint(30, 50)});
        QTest::mouseMove(W.Window.windowHandle(), QPoint(60, 60));
        QTest::mouseMove(W.Window.windowHandle(), QPoint(350, 150));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TDockWindow W;
    TPbPanel* One;
    TPbPanel* Two;
    TPbPanel* Loose;
};

bool HandlerErrorShown() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(top) != nullptr && top->isVisible()) return true;
    }
    return false;
}

class PbDockFreeingHandler : public testing::TestWithParam<TFreeingHandlerCase> {};

TEST_P(PbDockFreeingHandler, EndsTheDragQuietly) {
    TFreeingDrag drag;
    const QPointer<QWidget> victim = drag.Victim(GetParam());
    const QPointer<QWidget> site = drag.W.Site;
    drag.InstallFreeingHandler(GetParam());
    drag.W.Show();

    drag.DragAndDrop(drag.IsDockDrag(GetParam().Handler));

    EXPECT_TRUE(victim.isNull()) << "the handler ran and freed its victim";
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the drag cursor is gone";
    EXPECT_FALSE(drag.W.DropFrameShown());
    EXPECT_FALSE(HandlerErrorShown());
    if (site) {
        for (QWidget* client : drag.W.Manager->Clients()) EXPECT_EQ(client->parentWidget(), site.data());
    }

    // The window goes on taking the mouse as before.
    QTest::mouseClick(drag.W.Window.windowHandle(), Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_FALSE(IsDragging());
}

std::vector<TFreeingHandlerCase> FreeingCases(std::initializer_list<const char*> handlers,
                                               std::initializer_list<TFreedControl> freed) {
    std::vector<TFreeingHandlerCase> cases;
    for (const char* handler : handlers) {
        for (TFreedControl control : freed) cases.push_back({handler, control});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Drag, PbDockFreeingHandler,
                         testing::ValuesIn(FreeingCases({"OnStartDrag", "OnDragOver", "OnDragDrop", "OnEndDrag"},
                                                        {TFreedControl::Source, TFreedControl::Target,
                                                         TFreedControl::Site, TFreedControl::Client})),
                         FreeingCaseName);

INSTANTIATE_TEST_SUITE_P(Dock, PbDockFreeingHandler,
                         testing::ValuesIn(FreeingCases({"OnStartDock", "OnGetSiteInfo", "OnDockOver", "OnUnDock",
                                                         "OnDockDrop", "OnEndDock"},
                                                        {TFreedControl::Source, TFreedControl::Site,
                                                         TFreedControl::Client})),
                         FreeingCaseName);

// The window the drop is released in goes with the target.
TEST(PbDockFreedControl, ADropHandlerThatFreesTheWholeWindowEndsTheDragQuietly) {
    const QPointer<QWidget> window = new QWidget;
    window->setGeometry(100, 100, 300, 100);
    auto* source = new TPbPanel(window);
    source->setGeometry(0, 0, 100, 100);
    source->SetDragMode(TDragMode::dmAutomatic);
    auto* target = new TPbPanel(window);
    target->setGeometry(200, 0, 100, 100);
    target->SetOnDragOver([](QObject*, QObject*, int, int, TDragState, bool& accept) { accept = true; });
    target->SetOnDragDrop([window](QObject*, QObject*, int, int) { delete window.data(); });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    TDockWindow::Drag(window->windowHandle(), QPoint(50, 50), {QPoint(250, 50)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The site lays its clients out again while a boundary is dragged; a
// client's OnResize may free another client on the way.
TEST(PbDockFreedControl, AClientFreedByAResizeHandlerWhileABoundaryIsDraggedLeavesTheSiteWhole) {
    TDockWindow w(QSize(300, 210));
    TPbPanel* one = w.Client("One", kRed);
    TPbPanel* two = w.Client("Two", kGreen);
    const QPointer<QWidget> three = w.Client("Three", kBlue);
    w.Show();
    one->SetOnResize([three](QObject*) { delete three.data(); });

    QWindow* window = w.Window.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 71));
    QTest::mouseMove(window, QPoint(100, 91));
    QTest::mouseMove(window, QPoint(100, 111));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(100, 111));

    EXPECT_TRUE(three.isNull());
    EXPECT_EQ(w.Manager->Clients(), (std::vector<QWidget*>{one, two}));
    EXPECT_EQ(w.Manager->ZoneRect(two).Bottom, 210) << "the two left share the site";
    EXPECT_EQ(w.Manager->ZoneRect(one).Bottom, w.Manager->ZoneRect(two).Top);
    const TRect zone = w.Manager->ZoneRect(two);
    EXPECT_EQ(two->geometry(), QRect(0, zone.Top + 14, 300, zone.Height() - 14)) << "Two stands in its zone";
}

}  // namespace
}  // namespace qv8
