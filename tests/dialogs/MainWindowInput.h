#pragma once

// Whether the main window takes a user's input, tried through the window
// system as a user's clicks reach it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <string>

#include "mainwindow/TfmMain.h"

namespace qv8::test {

// A click where the user makes it: through the window that shows target.
inline void ClickInWindow(QWidget& target, QPoint at) {
    QWidget* window = target.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, target.mapTo(window, at));
}

// A click on File in the menu bar; true when its menu opened (it is closed
// again). The menu opens as the click is taken.
inline bool FileMenuOpensOnAClick(TfmMain& main) {
    auto* file = main.ControlAs<QMenu>(QStringLiteral("File"));
    ClickInWindow(*main.menuBar(), main.menuBar()->actionGeometry(file->menuAction()).center());
    QCoreApplication::processEvents();
    if (!file->isVisible()) return false;
    file->close();
    return true;
}

// The shown main window takes clicks: a page button shows its page, and File
// opens its menu.
inline ::testing::AssertionResult MainWindowTakesInput(TfmMain& main) {
    const int page = main.Page();
    auto* pageButton = main.ControlAs<QWidget>(QString::fromLatin1(page == 2 ? "bmbMenuOut2" : "bmbMenuOut1"));
    ClickInWindow(*pageButton, pageButton->rect().center());
    if (main.Page() == page) {
        const QWidget* modal = QApplication::activeModalWidget();
        return ::testing::AssertionFailure() << "a page button took no click"
                                             << (modal != nullptr ? ", under " + modal->objectName().toStdString() : "");
    }
    if (!FileMenuOpensOnAClick(main)) return ::testing::AssertionFailure() << "the menu bar took no click";
    return ::testing::AssertionSuccess();
}

}  // namespace qv8::test
