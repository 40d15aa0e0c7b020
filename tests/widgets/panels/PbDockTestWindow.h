/*
 * Gives docking tests a window with a dock site in it, clients to drag, and the means to drive the
 * mouse and see what happened. Build it, add clients, show it, then drag: the mouse calls need the
 * native window that showing creates. The site's and clients' handlers write to one event log, and
 * two flags decide whether the site accepts a dock or lets a client go.
 */
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "qv8/platform/FloatingDockHost.h"
#include "qv8/widgets/panels/PbDockManager.h"
#include "qv8/widgets/panels/PbPanel.h"

namespace qv8 {

using DockLog = std::vector<std::string>;

// A null object reads as "none", so a log entry can name a missing target.
inline std::string DockObjectName(const QObject* object) { return object ? object->objectName().toStdString() : "none"; }

// Indexed by the enumerator's value, so the names must keep the order of TDockSide.
inline const char* DockSideName(TDockSide side) {
    static const char* const kNames[] = {"whole", "left", "top", "right", "bottom"};
    return kNames[static_cast<int>(side)];
}

// A window at a known place of the screen holding a frameless dock-site
// panel at its top-left and room beside it; the site records its dock
// events.
struct TDockWindow {
    // The window is 120 pixels wider than the site, which leaves room for an undocked client. The
    // handlers capture this, so the object must stay where it was built.
    explicit TDockWindow(QSize siteSize = QSize(300, 200)) {
        Window.setGeometry(100, 100, siteSize.width() + 120, siteSize.height());
        Site = new TPbPanel(&Window);
        Site->setObjectName("site");
        Site->SetBorderOuter(TFrameStyleEx::fsNone);
        Site->setGeometry(QRect(QPoint(0, 0), siteSize));
        Site->SetDockSite(true);
        Manager = qobject_cast<TPbPanelDockManager*>(Site->DockManager());
        // Only entering is logged, so moves within the site add no entries, while the flag answers
        // every call.
        Site->SetOnDockOver([this](QObject*, const TDragDockObject& source, int, int, TDragState state, bool& accept) {
            if (state == TDragState::dsDragEnter)
                Record("site: over " + DockObjectName(source.Control) + " " + DockSideName(source.DropSide) + " of " +
                       DockObjectName(source.DropOnControl));
            accept = AcceptDock;
        });
        Site->SetOnDockDrop([this](QObject*, const TDragDockObject& source, int, int) {
            Record("site: dropped " + DockObjectName(source.Control));
        });
        // Logged before the answer is given, so a refused undock leaves an entry too.
        Site->SetOnUnDock([this](QObject*, QWidget* client, QWidget* target, bool& allow) {
            Record("site: undock " + DockObjectName(client) + " to " + DockObjectName(target));
            allow = AllowUndock;
        });
    }
    // A floating host is a top-level widget, outside Window's children, and would outlast the
    // test; deleting null does nothing.
    ~TDockWindow() { delete Host(); }

    // A dockable panel with a caption, docked from code when asked.
    TPbPanel* Client(const char* name, TColor colour, bool docked = true) {
        auto* client = new TPbPanel(&Window);
        client->setObjectName(name);
        client->SetCaption(name);
        client->SetColor(colour);
        client->SetBorderOuter(TFrameStyleEx::fsNone);
        client->SetDragKind(TDragKind::dkDock);
        client->SetOnStartDock([this](QObject* sender) { Record(DockObjectName(sender) + ": start"); });
        client->SetOnEndDock([this](QObject* sender, QObject* target, int, int) {
            Record(DockObjectName(sender) + ": end in " + DockObjectName(target));
        });
        if (docked)
            Manager->InsertControl(client);
        else
            client->show();
        return client;
    }
    void Show() {
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    void Record(const std::string& entry) { Events.push_back(entry); }

    // Press, a move past the drag distance, moves, release: in window
    // coordinates, all sent to window.
    static void Drag(QWindow* window, QPoint from, std::vector<QPoint> through) {
        // Through must not be empty, because the release uses its last point.
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + QPoint(0, 15));
        for (QPoint at : through) QTest::mouseMove(window, at);
        QTest::mouseRelease(window, Qt::LeftButton, {}, through.back());
    }
    void Drag(QPoint from, std::vector<QPoint> through) { Drag(Window.windowHandle(), from, std::move(through)); }
    QWidget* DropFrame() const { return Window.findChild<QWidget*>("dockDropFrame"); }
    bool DropFrameShown() const { return DropFrame() != nullptr && DropFrame()->isVisible(); }
    // Hosts that hold no control are passed over; the result is null when nothing floats.
    static TFloatingDockHost* Host() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* host = qobject_cast<TFloatingDockHost*>(top); host != nullptr && host->Control() != nullptr)
                return host;
        }
        return nullptr;
    }

    // Declared before Window, so the log and flags outlive it and handlers that fire during its
    // destruction can still use them.
    DockLog Events;
    bool AcceptDock = true;
    bool AllowUndock = true;
    QWidget Window;
    TPbPanel* Site;
    TPbPanelDockManager* Manager;
};

constexpr TColor kRed = RGB(200, 60, 60);
constexpr TColor kGreen = RGB(60, 160, 60);
constexpr TColor kBlue = RGB(60, 90, 200);

}  // namespace qv8
