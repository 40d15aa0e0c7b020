// The controls as a person's mouse meets them, in an application object
// that catches nothing.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "../../support/ErrorBoxes.h"
#include "platform/Exception.h"
#include "widgets/panels/PbBmpBtn.h"
#include "widgets/panels/PbButton.h"
#include "widgets/panels/PbShapeButton.h"
#include "widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

template <class Button>
void ExpectClickErrorShownAndTheButtonStillWorks() {
    QWidget window;
    window.resize(200, 100);
    auto* button = new Button(&window);
    button->setGeometry(20, 20, 75, 25);
    int clicks = 0;
    button->SetOnClick([&](QObject*) {
        ++clicks;
        throw Exception(QStringLiteral("Cannot open file \"preset.prs\""));
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Cannot open file \"preset.prs\""});
    CloseErrorBoxes();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(clicks, 2);
    CloseErrorBoxes();
}

TEST(PbHandlerErrors, AnErrorInABitmapButtonsOnClickIsShownAndTheProgramGoesOn) {
    ExpectClickErrorShownAndTheButtonStillWorks<TPbBmpButton>();
}

TEST(PbHandlerErrors, AnErrorInAShapeButtonsOnClickIsShownAndTheProgramGoesOn) {
    ExpectClickErrorShownAndTheButtonStillWorks<TPbShapeButton>();
}

// Moves without a button reach OnMouseMove, as on the desktop.
template <class Control>
void ExpectMovesWithoutAButtonFired() {
    QWidget window;
    window.resize(200, 100);
    auto* control = new Control(&window);
    control->setGeometry(20, 20, 75, 25);
    QPoint moved;
    control->SetOnMouseMove([&](QObject*, TShiftState, int x, int y) { moved = QPoint(x, y); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), QPoint(30, 30));
    QTest::mouseMove(window.windowHandle(), QPoint(40, 32));
    EXPECT_EQ(moved, QPoint(20, 12));
}

TEST(PbMouseMoves, WithoutAButtonReachThePushButton) { ExpectMovesWithoutAButtonFired<TPbButton>(); }

TEST(PbMouseMoves, WithoutAButtonReachThePowerButton) { ExpectMovesWithoutAButtonFired<TPxPowerButton>(); }

}  // namespace
}  // namespace qv8
