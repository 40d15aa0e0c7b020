// The controls as a person's mouse meets them, in an application object
// that catches nothing.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "../../support/ErrorBoxes.h"
#include "platform/Exception.h"
#include "widgets/gdiplus/GpProgressBar.h"
#include "widgets/gdiplus/GpTrackBar.h"

namespace qv8::gdiplus {
namespace {

TEST(GpHandlerErrors, AnErrorInATrackBarsOnChangeFromAClickIsShownAndTheProgramGoesOn) {
    QWidget window;
    window.resize(240, 80);
    auto* bar = new TGpTrackBar(&window);
    bar->setGeometry(10, 10, 200, 40);
    bar->SetMax(10);
    bar->SetPosition(0);
    int changes = 0;
    bar->OnChange = [&](QObject*) {
        ++changes;
        throw Exception(QStringLiteral("Value out of range"));
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(190, 30));
    EXPECT_GE(changes, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Value out of range"});
    CloseErrorBoxes();
    EXPECT_TRUE(window.isVisible());
}

TEST(GpMouseMoves, WithoutAButtonReachTheProgressBarsOnMouseMove) {
    QWidget window;
    window.resize(200, 60);
    auto* bar = new TGpProgressBar(&window);
    bar->setGeometry(10, 10, 128, 18);
    QPoint moved;
    bar->OnMouseMove = [&](QObject*, TShiftState, int x, int y) { moved = QPoint(x, y); };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), QPoint(20, 15));
    QTest::mouseMove(window.windowHandle(), QPoint(30, 20));
    EXPECT_EQ(moved, QPoint(20, 10));
}

}  // namespace
}  // namespace qv8::gdiplus
