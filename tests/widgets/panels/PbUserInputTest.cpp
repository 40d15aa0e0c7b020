// The controls as a person's mouse meets them, in an application object
// that catches nothing.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

#include "../../support/ErrorBoxes.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbShapeButton.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

// Puts the button under test in a shown window and clicks it twice with a handler that throws on
// both clicks. A button left stuck by the first exception would not count the second click. The
// window is the button's parent and deletes it.
template <class Button>
void ExpectClickErrorShownAndTheButtonStillWorks() {
    QWidget window;
    window.resize(200, 100);
    auto* button = new Button(&window);
    button->setGeometry(20, 20, 75, 25);
    int clicks = 0;
    // The count goes up before the throw, so a call that fails is still counted.
    button->SetOnClick([&](QObject*) {
        ++clicks;
        throw Exception(QStringLiteral("Cannot open file \"preset.prs\""));
    });
    window.show();
    // The ASSERT macros return from the enclosing function on failure, which is why this helper
    // returns void.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The click goes to the native window and Qt finds the child under the point. The button
    // starts at (20, 20), so (50, 30) in the window is (30, 10) in the button.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(clicks, 1);
    // Comparing whole lists also fails when the error was shown twice.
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
    // No press comes before the moves, so no button is held. A widget that had not asked for mouse
    // tracking would get no move events here.
    QWidget window;
    window.resize(200, 100);
    auto* control = new Control(&window);
    control->setGeometry(20, 20, 75, 25);
    // Starts as (0, 0), which differs from the expected point, so a handler that is not called
    // fails the test.
    QPoint moved;
    control->SetOnMouseMove([&](QObject*, TShiftState, int x, int y) { moved = QPoint(x, y); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), QPoint(30, 30));
    QTest::mouseMove(window.windowHandle(), QPoint(40, 32));
    // The handler gets control coordinates: (40, 32) less the control's corner (20, 20) is (20,
    // 12). The first move alone would have left (10, 10).
    EXPECT_EQ(moved, QPoint(20, 12));
}

TEST(PbMouseMoves, WithoutAButtonReachThePushButton) { ExpectMovesWithoutAButtonFired<TPbButton>(); }

TEST(PbMouseMoves, WithoutAButtonReachThePowerButton) { ExpectMovesWithoutAButtonFired<TPxPowerButton>(); }

// ---- Handlers fired from outside the control's own events

constexpr auto kFailure = "Cannot write to the device";

// Throws the one text that the tests below look for in the error boxes.
[[noreturn]] void Fail() { throw Exception(QString::fromLatin1(kFailure)); }

// A handler that counts its calls and fails.
TNotifyEvent Failing(int& calls) {
    // The handler refers to the test's own counter, so the counter has to exist whenever the
    // handler can fire.
    return [&calls](QObject*) {
        ++calls;
        Fail();
    };
}

// A window that holds the control under test beside an edit that can take
// the focus away from it.
struct THandlerWindow {
    // Has to be declared before Other: members are initialised in this order, and Other takes the
    // window as its parent. The window then deletes the edit.
    QWidget Window;
    QLineEdit* Other = new QLineEdit(&Window);
    THandlerWindow() {
        Window.resize(260, 120);
        Other->setGeometry(150, 80, 100, 22);
    }
    // A failed wait ends Show alone; the calling test goes on with the failure recorded.
    void Show() {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window.isActiveWindow(); }));
    }
};

// The window's Return and Escape reach a default or cancel button through
// the window, by the button's filter of the window's keys.
struct TDialogKeyCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string Name;
    bool Default;
    bool Cancel;
    // When false, the edit has the focus and the key can reach the button only through the window.
    bool FocusOnButton;
    Qt::Key Key;
};

class PbDialogKeyErrors : public testing::TestWithParam<TDialogKeyCase> {
protected:
    // The second key press leaves its box open, and an ASSERT can end the test early, so the boxes
    // are closed here.
    void TearDown() override { CloseErrorBoxes(); }
};

TEST_P(PbDialogKeyErrors, AreShownAndTheButtonStillWorks) {
    const TDialogKeyCase& c = GetParam();
    THandlerWindow form;
    auto* button = new TPbButton(&form.Window);
    button->setGeometry(20, 20, 75, 25);
    button->SetDefault(c.Default);
    button->SetCancel(c.Cancel);
    int clicks = 0;
    button->SetOnClick(Failing(clicks));
    form.Show();
    // The cast gives both branches a common type, as neither pointer converts to the other.
    QWidget* focus = c.FocusOnButton ? static_cast<QWidget*>(button) : form.Other;
    focus->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); }));

    QTest::keyClick(form.Window.windowHandle(), c.Key);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{kFailure});
    CloseErrorBoxes();
    // The error box may have taken activation and focus. Both are put back so that the second key
    // takes the same path as the first.
    form.Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Window.isActiveWindow(); }));
    focus->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.Window.windowHandle(), c.Key);
    EXPECT_EQ(clicks, 2);
}

// The first case has neither role and relies on the focus; the other two keep the focus in the
// edit and rely on Default or Cancel.
INSTANTIATE_TEST_SUITE_P(PbButton, PbDialogKeyErrors,
                         testing::Values(TDialogKeyCase{"ReturnOnTheFocusedButton", false, false, true, Qt::Key_Return},
                                         TDialogKeyCase{"ReturnAnywhereOnTheDefault", true, false, false, Qt::Key_Return},
                                         TDialogKeyCase{"EscapeAnywhereOnTheCancel", false, true, false, Qt::Key_Escape}),
                         [](const auto& param) { return param.param.Name; });

TEST(PbHandlerErrors, AnErrorInAnAcceleratorsOnClickIsShownAndTheProgramGoesOn) {
    // The accelerator's key reaches a shortcut, not the button.
    THandlerWindow form;
    auto* button = new TPbButton(&form.Window);
    button->setGeometry(20, 20, 75, 25);
    button->SetCaption(QStringLiteral("&Save"));
    int clicks = 0;
    button->SetOnClick(Failing(clicks));
    form.Show();
    // The ampersand in "&Save" marks the S, so the key is Alt+S.
    QTest::keyClick(form.Window.windowHandle(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{kFailure});
    CloseErrorBoxes();
}

TEST(PbHandlerErrors, APushButtonWhoseOnClickFailedLooksAsBeforeOnceTheFocusLeavesIt) {
    // A button frames itself while its click runs; a failed click must end
    // that look as a finished one does.
    THandlerWindow form;
    auto* failing = new TPbButton(&form.Window);
    failing->setGeometry(20, 20, 75, 25);
    // Same size and no caption on either button, so once the focus is elsewhere the two images
    // differ only by what the failed click left behind.
    auto* untouched = new TPbButton(&form.Window);
    untouched->setGeometry(20, 60, 75, 25);
    int clicks = 0;
    failing->SetOnClick(Failing(clicks));
    form.Show();

    QTest::mouseClick(form.Window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    ASSERT_EQ(clicks, 1);
    CloseErrorBoxes();
    form.Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Window.isActiveWindow(); }));
    // A focused button may be drawn differently, so the focus moves to the edit before the images
    // are compared.
    form.Other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Other->hasFocus(); }));
    EXPECT_EQ(failing->grab().toImage(), untouched->grab().toImage());
}

// The combo box's edit part, list and item drawing are Qt's own widgets and
// objects: the handlers fired from their events are guarded as the box's.
class PbComboBoxHandlerErrors : public testing::Test {
protected:
    // The items get the indexes 0 to 2 in this order. The form's window is the box's parent and
    // deletes it.
    void SetUp() override {
        FBox = new TPbComboBox(&FForm.Window);
        FBox->setGeometry(20, 20, 120, 22);
        for (const char* item : {"BW -12", "BW -6", "LP"}) FBox->Add(QString::fromLatin1(item));
    }
    // The drawing test ends with its list still open, so the list is hidden before the boxes are
    // closed.
    void TearDown() override {
        if (FBox->DroppedDown()) FBox->hidePopup();
        CloseErrorBoxes();
    }
    // The open list is a window of its own, so input for it has to go to this handle and not to
    // the form's. Ask for it after showPopup, when the native window exists.
    QWindow* ListWindow() const { return FBox->view()->window()->windowHandle(); }

    THandlerWindow FForm;
    TPbComboBox* FBox = nullptr;
};

TEST_F(PbComboBoxHandlerErrors, ADoubleClickInTheEditPart) {
    int doubleClicks = 0;
    FBox->SetOnDblClick(Failing(doubleClicks));
    FForm.Show();
    // The event is sent to the form's window, so a point in the edit part is first turned into
    // window coordinates.
    const QPoint inEdit = FBox->lineEdit()->mapTo(&FForm.Window, QPoint(10, 5));
    QTest::mouseDClick(FForm.Window.windowHandle(), Qt::LeftButton, {}, inEdit);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{kFailure});
}

TEST_F(PbComboBoxHandlerErrors, AKeyPickInTheOpenListThatClosesIt) {
    // The pick runs after the list's own key handling, as a queued call.
    int closes = 0;
    FBox->SetAutoCloseUp(true);
    FBox->SetOnCloseUp(Failing(closes));
    FForm.Show();
    FBox->showPopup();
    ASSERT_TRUE(FBox->DroppedDown());
    QTest::keyClick(ListWindow(), Qt::Key_Down);
    // The pick is queued, so the count can still be 0 when keyClick returns; the wait runs the
    // event loop until it has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes == 1; })) << closes;
    EXPECT_FALSE(FBox->DroppedDown());
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{kFailure});
}

TEST_F(PbComboBoxHandlerErrors, AClickThatPicksInTheList) {
    int closes = 0;
    FBox->SetOnCloseUp(Failing(closes));
    FForm.Show();
    FBox->showPopup();
    ASSERT_TRUE(FBox->DroppedDown());
    QAbstractItemView* list = FBox->view();
    // visualRect is in viewport coordinates, while the click goes to the list's window. Row 1 is
    // the second item, "BW -6".
    const QPoint item = list->viewport()->mapTo(list->window(), list->visualRect(FBox->model()->index(1, 0)).center());
    QTest::mouseClick(ListWindow(), Qt::LeftButton, {}, item);
    EXPECT_EQ(closes, 1);
    // The pick stands although the close-up handler threw.
    EXPECT_EQ(FBox->ItemIndex(), 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{kFailure});
}

TEST_F(PbComboBoxHandlerErrors, DrawingAndMeasuringTheItemsOfTheOpenList) {
    FBox->SetStyle(TPbCustomComboBox::TComboBoxStyle::csOwnerDrawVariable);
    int measures = 0;
    int draws = 0;
    // Its text differs from that of the drawing handler, so the two boxes can be told apart.
    FBox->SetOnMeasureItem([&](QObject*, int, int&) {
        ++measures;
        throw Exception(QStringLiteral("Cannot measure"));
    });
    FBox->SetOnDrawItem([&](QObject*, int, const TRect&, TOwnerDrawState) {
        ++draws;
        Fail();
    });
    FForm.Show();
    FBox->showPopup();
    ASSERT_TRUE(FBox->DroppedDown());
    // Painting may ask for an item more than once, so the test waits for at least one call of each
    // handler and sets no exact count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return draws > 0 && measures > 0; }));
    EXPECT_TRUE(FBox->view()->isVisible());
    // The box about a drawing error opens once the painting is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenErrorBoxTexts().contains(QString::fromLatin1(kFailure)); }));
    EXPECT_TRUE(OpenErrorBoxTexts().contains(QStringLiteral("Cannot measure")));
}

}  // namespace
}  // namespace qv8
