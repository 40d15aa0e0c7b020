#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/PresetWindows.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmGate.h"
#include "dialogs/TfmHidData.h"
#include "dialogs/TfmIpAddress.h"
#include "dialogs/TfmLockWindows.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmTestSignal.h"
#include "mainwindow/TfmMain.h"
#include "protocol/LUnitControl.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/plot/vPlotComponent.h"

namespace qv8 {
namespace {

using test::RunLoopUntil;

// How the user dismisses a window without its buttons.
enum class Dismissal { Escape, CloseButton };

const char* Name(Dismissal dismissal) { return dismissal == Dismissal::Escape ? "Esc" : "close button"; }

// Through the window, as the window system delivers them: Esc to the focused
// control, the close button as the window manager's close request.
void Dismiss(QWidget& window, Dismissal dismissal) {
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr) << window.objectName().toStdString() << " is not shown";
    if (dismissal == Dismissal::Escape) {
        QTest::keyClick(handle, Qt::Key_Escape);
    } else {
        QCloseEvent request;
        QCoreApplication::sendEvent(handle, &request);
    }
}

// Public: the table's rows reach the editor through it.
class DialogDismissal : public ::testing::Test {
public:
    void SetUp() override {
        main.SetPortLister(&noPorts);
        Timer("tmStartConnect")->SetEnabled(false);
    }
    TTimer* Timer(const char* name) { return main.ControlAs<TTimer>(QString::fromLatin1(name)); }
    QAction* Action(const char* name) { return main.ControlAs<QAction>(QString::fromLatin1(name)); }

    static constexpr LanAddress kAddress = 0x0A000001u;
    test::PortList noPorts;
    TfmMain main;
    EditorWindows windows{main};
    bool informationClosed = false;  // by the information window's caller
};

// One row per secondary window: how the program opens it, and what its
// Cancel (or its only close action) leaves behind, which Esc and the close
// button must leave too.
struct DismissCase {
    const char* window;
    std::function<QWidget&(DialogDismissal&)> open;
    std::function<void(DialogDismissal&, const std::string& how)> expect;
};

void ExpectHidden(QWidget& window, const std::string& how) {
    EXPECT_FALSE(window.isVisible()) << window.objectName().toStdString() << " after " << how;
}

// Every secondary window a user can dismiss, as the program opens it.
const std::vector<DismissCase>& EverySecondaryWindow() {
    static const std::vector<DismissCase> cases = {
        {"unlock: the link is dropped, so the user can search again",
         [](DialogDismissal& t) -> QWidget& {
             t.windows.ShowUnlockWindow();
             return t.windows.Unlock();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.Unlock(), how);
             EXPECT_TRUE(t.Timer("tmDisconnect")->Enabled()) << how;
             EXPECT_FALSE(t.windows.Unlock().findChild<TTimer*>(QStringLiteral("tmCheck"))->Enabled()) << how;
         }},
        {"lock setup: nothing sent, no disconnect",
         [](DialogDismissal& t) -> QWidget& {
             t.Action("LockSetup")->trigger();
             return t.windows.LockSetup();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.LockSetup(), how);
             EXPECT_FALSE(t.windows.LockSetup().findChild<TTimer*>(QStringLiteral("tmClose"))->Enabled()) << how;
             EXPECT_FALSE(t.Timer("tmDisconnect")->Enabled()) << how;
         }},
        {"exit: the program goes on",
         [](DialogDismissal& t) -> QWidget& {
             t.main.SetExitConfirmed(1);
             t.windows.ShowExitWindow();
             return t.windows.Exit();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.Exit(), how);
             EXPECT_FALSE(t.main.ExitConfirmed()) << how;
         }},
        {"factory default",
         [](DialogDismissal& t) -> QWidget& {
             t.windows.ShowFactoryWindow();
             return t.windows.Factory();
         },
         [](DialogDismissal& t, const std::string& how) { ExpectHidden(t.windows.Factory(), how); }},
        {"equaliser reset: the band stays",
         [](DialogDismissal& t) -> QWidget& {
             t.main.UnitControl().SetPeqBand(1, 0, BandSlot{10, 200, 30, 0}, false);
             t.windows.ShowPeqResetWindow(1);
             return t.windows.PeqReset();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.PeqReset(), how);
             EXPECT_EQ(t.main.UnitControl().GetPeqBand(1, 0), (BandSlot{10, 200, 30, 0})) << how;
         }},
        {"store list",
         [](DialogDismissal& t) -> QWidget& {
             t.windows.StoreList().ShowModal();
             return t.windows.StoreList();
         },
         [](DialogDismissal& t, const std::string& how) { ExpectHidden(t.windows.StoreList(), how); }},
        {"name window over the store list: the list stays for another choice",
         [](DialogDismissal& t) -> QWidget& {
             t.windows.StoreList().ShowModal();
             t.windows.StoreList().ChooseRow(1);
             return t.windows.NameWindow();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.NameWindow(), how);
             EXPECT_TRUE(t.windows.StoreList().isVisible()) << how;
             t.windows.StoreList().hide();
         }},
        {"name window over the recall list: the list closes too",
         [](DialogDismissal& t) -> QWidget& {
             t.windows.RecallList().ShowModal();
             t.windows.RecallList().ChooseRow(2);
             return t.windows.NameWindow();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.NameWindow(), how);
             EXPECT_FALSE(t.windows.RecallList().isVisible()) << how;
         }},
        {"information: its caller goes on",
         [](DialogDismissal& t) -> QWidget& {
             t.informationClosed = false;
             t.windows.ShowInformationThen(QStringLiteral("Message"), [&t] { t.informationClosed = true; });
             return t.windows.Information();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.Information(), how);
             EXPECT_TRUE(t.informationClosed) << how;
         }},
        {"scan window once the search is over: demo",
         [](DialogDismissal& t) -> QWidget& {
             // Without an address the search has nothing to try and is over
             // at once; with one it would wait out a network try's 6 s.
             t.main.SetLanAddress(0);
             t.main.LinkButtonClick();
             auto* demo = t.windows.Scan().findChild<TPbBmpButton*>(QStringLiteral("btnExit"));
             EXPECT_TRUE(RunLoopUntil([demo] { return demo->isEnabled(); }));
             return t.windows.Scan();
         },
         [](DialogDismissal& t, const std::string& how) {
             t.main.SetLanAddress(DialogDismissal::kAddress);
             ExpectHidden(t.windows.Scan(), how);
             EXPECT_TRUE(t.main.ControlAs<QWidget>(QStringLiteral("bmbMenuLink"))->isEnabled()) << how;
             EXPECT_TRUE(t.Action("Connect")->isEnabled()) << how;
         }},
        {"connect address: nothing applied",
         [](DialogDismissal& t) -> QWidget& {
             t.Action("LinkIpAddrSetting")->trigger();
             t.windows.ConnectAddress().Field(0)->setText(QStringLiteral("192"));
             return t.windows.ConnectAddress();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.ConnectAddress(), how);
             EXPECT_EQ(t.main.GetLanAddress(), DialogDismissal::kAddress) << how;
         }},
        {"device address: nothing applied",
         [](DialogDismissal& t) -> QWidget& {
             t.Action("UnitIpAddrChange")->trigger();
             t.windows.ChangeAddress().Field(0)->setText(QStringLiteral("192"));
             return t.windows.ChangeAddress();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.ChangeAddress(), how);
             EXPECT_EQ(t.main.GetLanAddress(), DialogDismissal::kAddress) << how;
         }},
        {"test signal",
         [](DialogDismissal& t) -> QWidget& {
             t.Action("Tone")->trigger();
             return t.windows.TestSignal();
         },
         [](DialogDismissal& t, const std::string& how) { ExpectHidden(t.windows.TestSignal(), how); }},
        {"about",
         [](DialogDismissal& t) -> QWidget& {
             t.Action("About")->trigger();
             return t.windows.About();
         },
         [](DialogDismissal& t, const std::string& how) { ExpectHidden(t.windows.About(), how); }},
        {"traffic monitor",
         [](DialogDismissal& t) -> QWidget& {
             t.Action("HidData")->trigger();
             return t.windows.Traffic();
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.Traffic(), how);
             EXPECT_FALSE(t.windows.IsTrafficMonitorVisible()) << how;
         }},
        {"message list",
         [](DialogDismissal& t) -> QWidget& {
             t.windows.Memo().show();
             return t.windows.Memo();
         },
         [](DialogDismissal& t, const std::string& how) { ExpectHidden(t.windows.Memo(), how); }},
        {"RS232 code table",
         [](DialogDismissal& t) -> QWidget& {
             t.Action("Rs232Code")->trigger();
             return t.windows.Document(DocumentKind::Rs232Code, false);
         },
         [](DialogDismissal& t, const std::string& how) {
             ExpectHidden(t.windows.Document(DocumentKind::Rs232Code, false), how);
         }},
        {"gate",
         [](DialogDismissal& t) -> QWidget& {
             t.Action("MicGate")->trigger();
             return t.windows.Gate();
         },
         [](DialogDismissal& t, const std::string& how) { ExpectHidden(t.windows.Gate(), how); }},
        {"compressor",
         [](DialogDismissal& t) -> QWidget& {
             t.windows.Comp().ShowModal();
             return t.windows.Comp();
         },
         [](DialogDismissal& t, const std::string& how) { ExpectHidden(t.windows.Comp(), how); }},
    };
    return cases;
}

TEST_F(DialogDismissal, EscAndTheCloseButtonTakeEachWindowsCancelPath) {
    main.SetLanAddress(kAddress);
    for (const DismissCase& c : EverySecondaryWindow()) {
        for (Dismissal dismissal : {Dismissal::Escape, Dismissal::CloseButton}) {
            const std::string how = std::string(Name(dismissal)) + " in " + c.window;
            Timer("tmDisconnect")->SetEnabled(false);
            QWidget& window = c.open(*this);
            ASSERT_TRUE(window.isVisible()) << how;
            Dismiss(window, dismissal);
            c.expect(*this, how);
        }
    }
}

// The controls of a window that take the keyboard when clicked: those that
// take the focus by a click, and plots, which take it themselves on a
// press. A click on a button, or on a row of a preset
// list, is the control's action (it closes the window or opens the next),
// so those are left out.
std::vector<QWidget*> ControlsTakingTheKeyboard(QWidget& window) {
    std::vector<QWidget*> controls;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled()) continue;
        const bool byClick = (control->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
        if (!byClick && qobject_cast<plot::TvPlotComponent*>(control) == nullptr) continue;
        if (qobject_cast<TPbBmpButton*>(control) != nullptr || qobject_cast<QPushButton*>(control) != nullptr) continue;
        if (qobject_cast<TfmPresetList*>(&window) != nullptr && qobject_cast<QAbstractItemView*>(control) != nullptr)
            continue;
        controls.push_back(control);
    }
    return controls;
}

// A click puts the keyboard in a control of the window (the transfer plot
// of the gate and compressor windows used to keep Esc from then on); Esc
// then still takes the window's cancel path, and so it does once the window,
// closed by Esc or by its close button, is opened again.
TEST_F(DialogDismissal, EscClosesEachWindowAfterAClickOnAnyControlAndAgainOnceReopened) {
    main.SetLanAddress(kAddress);
    QStringList clicked;
    for (const DismissCase& c : EverySecondaryWindow()) {
        Timer("tmDisconnect")->SetEnabled(false);
        QWidget& opened = c.open(*this);
        const std::vector<QWidget*> controls = ControlsTakingTheKeyboard(opened);
        Dismiss(opened, Dismissal::Escape);
        c.expect(*this, std::string("Esc in ") + c.window);
        for (QWidget* control : controls) {
            clicked << control->objectName();
            for (Dismissal first : {Dismissal::Escape, Dismissal::CloseButton}) {
                const std::string how = std::string(Name(first)) + " after a click on " +
                                        control->metaObject()->className() + " " +
                                        control->objectName().toStdString() + " in " + c.window;
                Timer("tmDisconnect")->SetEnabled(false);
                QWidget& window = c.open(*this);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << how;
                QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  control->mapTo(&window, control->rect().center()));
                ASSERT_TRUE(window.isVisible()) << how;
                EXPECT_TRUE(window.focusWidget() == control || control->isAncestorOf(window.focusWidget()))
                    << how << ": the click left the keyboard elsewhere";
                // A list the click opened closes on the first Esc, the window on the next.
                if (QApplication::activePopupWidget() != nullptr) {
                    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
                    ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << how;
                    ASSERT_TRUE(window.isVisible()) << how;
                }
                Dismiss(window, first);
                c.expect(*this, how);

                Timer("tmDisconnect")->SetEnabled(false);
                QWidget& reopened = c.open(*this);
                ASSERT_TRUE(reopened.isVisible()) << how;
                Dismiss(reopened, Dismissal::Escape);
                c.expect(*this, how + ", then Esc in the window opened again");
            }
        }
    }
    for (const char* plot : {"ipGate", "ipComp"})
        EXPECT_TRUE(clicked.contains(QLatin1String(plot))) << plot << " was not clicked";
}

TEST_F(DialogDismissal, TheProgressWindowHasNoCloseActionAndStays) {
    windows.ShowProgress(QStringLiteral("Reading"), 0, 9, true);
    for (Dismissal dismissal : {Dismissal::Escape, Dismissal::CloseButton}) {
        Dismiss(windows.Process(), dismissal);
        EXPECT_TRUE(windows.Process().isVisible()) << Name(dismissal);
    }
    windows.CloseProgress();
    EXPECT_FALSE(windows.Process().isVisible());
}

// The gate and compressor windows open centred the first time and then, like
// the other windows, where the user left them. They used to centre again at
// every opening, after the place keeper had put them back.
TEST_F(DialogDismissal, TheGateAndCompressorWindowsReopenWhereTheyWereLeft) {
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto* compButton = main.ControlAs<TPbBmpButton>(QStringLiteral("bmbCompBackupOut1"));
    ASSERT_NE(compButton, nullptr);
    const std::function<void()> openComp = [&] {
        compButton->window()->raise();
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                          compButton->mapTo(&main, compButton->rect().center()));
    };
    const std::function<void()> openGate = [&] { Action("MicGate")->trigger(); };
    const struct {
        QWidget& window;
        const std::function<void()>& open;
    } cases[] = {{windows.Comp(), openComp}, {windows.Gate(), openGate}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.objectName().toStdString());
        c.open();
        ASSERT_TRUE(c.window.isVisible());
        const QPoint first = c.window.pos();
        Dismiss(c.window, Dismissal::Escape);
        ASSERT_FALSE(c.window.isVisible());
        c.open();
        EXPECT_EQ(c.window.pos(), first) << "opened again without being moved";

        const QPoint moved = first + QPoint(37, -23);  // where the user drags it
        c.window.move(moved);
        Dismiss(c.window, Dismissal::CloseButton);
        c.open();
        EXPECT_EQ(c.window.pos(), moved);
        Dismiss(c.window, Dismissal::Escape);
    }
}

// A message opened while the scan window (which stays on top) shows: the
// window manager must stack it above the scan window, so it is made
// transient for it and stays on top itself; it holds the keyboard. Opened
// with no such window showing, it is the main window's again. (The stacking
// itself needs a window manager; it was checked by hand under one.)
TEST_F(DialogDismissal, AMessageOpenedOverTheScanWindowOpensAboveItWithTheKeyboard) {
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    windows.ShowScanWindow();
    ASSERT_TRUE(windows.Scan().isVisible());
    ASSERT_TRUE(windows.Scan().windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    TfmInformation& message = windows.Information();
    main.ShowInformation("SID_INFO_STORE_FAILED");
    ASSERT_TRUE(message.isVisible());
    QWindow* handle = message.windowHandle();
    EXPECT_EQ(handle->transientParent(), windows.Scan().windowHandle());
    EXPECT_TRUE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QApplication::activeModalWidget(), &message);
    EXPECT_TRUE(RunLoopUntil([&] { return QApplication::activeWindow() == &message; }));
    // Enter reaches the message's OK, not the scan window beneath.
    QTest::keyClick(handle, Qt::Key_Return);
    EXPECT_FALSE(message.isVisible());
    EXPECT_TRUE(windows.Scan().isVisible());

    windows.HideScanWindow();
    main.ShowInformation("SID_INFO_STORE_FAILED");
    ASSERT_TRUE(message.isVisible());
    EXPECT_EQ(message.windowHandle()->transientParent(), main.windowHandle());
    EXPECT_FALSE(message.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    Dismiss(message, Dismissal::Escape);
}

// Qt forgets the window that has the keyboard as it closes it, and would
// keep its connection to the application's focus tracking: one more for
// every message the user closed, by its OK, Esc or the close button.
TEST_F(DialogDismissal, AMessageClosedWithTheKeyboardLeavesNoFocusTrackingBehind) {
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TfmInformation& message = windows.Information();
    const std::vector<std::pair<const char*, std::function<void(QWindow&)>>> closings = {
        {"OK", [](QWindow& handle) { QTest::keyClick(&handle, Qt::Key_Return); }},
        {"Esc", [&](QWindow&) { Dismiss(message, Dismissal::Escape); }},
        {"close button", [&](QWindow&) { Dismiss(message, Dismissal::CloseButton); }},
    };
    for (const auto& [how, close] : closings) {
        main.ShowInformation("SID_INFO_STORE_FAILED");
        QWindow* handle = message.windowHandle();
        ASSERT_TRUE(RunLoopUntil([&] { return QGuiApplication::focusWindow() == handle; })) << how;
        close(*handle);
        ASSERT_FALSE(message.isVisible()) << how;
        ASSERT_NE(QGuiApplication::focusWindow(), handle) << how;
        EXPECT_FALSE(QObject::disconnect(handle, &QWindow::focusObjectChanged, qApp, nullptr))
            << "a connection left after " << how;
    }
}

}  // namespace
}  // namespace qv8
