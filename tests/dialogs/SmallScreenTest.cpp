// The editor on a screen smaller than its windows (800 x 600, the test
// program's only screen): every window opens within it and scrolls.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <string>

#include "dialogs/DocumentWindows.h"
#include "dialogs/EditorWindows.h"
#include "mainwindow/TfmMain.h"
#include "../support/ScreenPicture.h"

namespace qv8 {
namespace {

class SmallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 600))
            << "the test program runs on its own 800 x 600 screen";
    }

    // Shown and fitted: under a window manager the fit that takes the frame
    // into account comes once the manager has framed the window.
    static bool ShownWithin(QWidget& window) {
        return QTest::qWaitFor([&] { return window.isVisible() && test::AvailableArea().contains(window.frameGeometry()); });
    }

    // The whole screen as it shows now, saved to be looked at.
    static void SaveScreen(const char* name) {
        test::SettleEvents();
        const QPixmap screen = QApplication::primaryScreen()->grabWindow(0);
        const QString file = QStringLiteral(QV8_SCREENSHOT_DIR "/") + QString::fromLatin1(name) + QStringLiteral(".png");
        EXPECT_TRUE(screen.save(file)) << file.toStdString();
    }

    TfmMain main;
    EditorWindows windows{main};
};

TEST_F(SmallScreen, TheMainWindowOpensAtTheAvailableSizeAndItsPagesScroll) {
    main.show();
    EXPECT_TRUE(ShownWithin(main)) << "frame at " << test::RectText(main.frameGeometry());
    EXPECT_EQ(main.frameGeometry().size(), test::AvailableArea().size()) << "the whole available area, no more";
    EXPECT_TRUE(main.AutoScroll());

    // The link button on the right edge and the store and recall buttons of
    // the preset bar at the bottom are reached by scrolling.
    auto* scroller = main.findChild<QScrollArea*>(QStringLiteral("ClientArea"));
    ASSERT_NE(scroller, nullptr);
    for (const char* name : {"bmbMenuLink", "bStore", "bRecall"}) {
        SCOPED_TRACE(name);
        auto* control = main.ControlAs<QWidget>(QString::fromLatin1(name));
        scroller->ensureWidgetVisible(control, 0, 0);
        const QRect shown(control->mapTo(scroller->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(scroller->viewport()->rect().contains(shown));
    }
    scroller->horizontalScrollBar()->setValue(0);
    scroller->verticalScrollBar()->setValue(0);
    SaveScreen("main-window-on-an-800x600-screen");
}

// The RS232 reference is 666 high, more than the screen has below its top.
TEST_F(SmallScreen, AReferenceWindowOpensSizedToFitAndScrollsToItsEnd) {
    TfmDocument& document = windows.Document(DocumentKind::Rs232Code, false);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        main.ControlAs<QAction>(QStringLiteral("Rs232Code"))->trigger();
        ASSERT_TRUE(ShownWithin(document)) << "frame at " << test::RectText(document.frameGeometry());
        EXPECT_EQ(document.frameGeometry().height(), test::AvailableArea().height());
        EXPECT_EQ(document.width(), 755) << "a side that fits keeps its size";
        QScrollBar* bar = document.Scroller()->verticalScrollBar();
        bar->setValue(bar->maximum());
        const QRect content(document.Content()->mapTo(document.Scroller()->viewport(), QPoint(0, 0)),
                            document.Content()->size());
        EXPECT_LE(content.bottom(), document.Scroller()->viewport()->height()) << "the end of the document is reached";
        bar->setValue(0);
        if (showing == 1) SaveScreen("rs232-reference-on-an-800x600-screen");
        document.close();
    }
}

}  // namespace
}  // namespace qv8
