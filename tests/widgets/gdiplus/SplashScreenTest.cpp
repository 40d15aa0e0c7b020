/*
 * Runs the splash screen with real Qt windows, so a QApplication must exist. A test sets up the
 * splash, often with a fake main form, shows it and then inspects the window, its opacity and its
 * image buffer. Closing is driven by the timeout, by firing the form's show handler, by Hide() or
 * by destroying the splash. The show handler is the shared state to watch: the splash may take it
 * over, and the form's own handler must still run once for each show.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "qv8/widgets/gdiplus/StartupSplash.h"

namespace qv8::gdiplus {
namespace {

// A main window stand-in that calls its show handler when it is shown.
class TFakeMainForm : public QWidget, public ISplashMainForm {
public:
    // The own handler counts its calls and keeps the sender, which shows whether it still runs
    // after the splash has put another handler in its place.
    TFakeMainForm() {
        OnShowHandler = [this](QObject* sender) {
            ++OwnShowCalls;
            LastSender = sender;
        };
    }
    QWidget* FormWidget() override { return this; }
    // Returns a reference, so that the splash can replace the handler and put it back.
    TShowHandler& OnShow() override { return OnShowHandler; }
    void FireShow() {
        // Calls a copy, so the running handler stays alive even if the call assigns a new one to
        // OnShowHandler.
        const TShowHandler handler = OnShowHandler;
        if (handler) handler(this);
    }

    TShowHandler OnShowHandler;
    int OwnShowCalls = 0;
    QObject* LastSender = nullptr;
};

// Keeps the event loop running, so that timers and window events arrive while waiting. The
// condition is asked once more at the end, and its answer is the result, so running out of time
// gives false.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct SplashScreenTest : ::testing::Test {
    // Counting instead of sleeping makes fades finish at once and lets a test check the number of
    // their steps.
    SplashScreenTest() { splash.Sleep = [this](int) { ++sleeps; }; }
    TGpSmoothSplashScreen splash;
    int sleeps = 0;
};

TEST_F(SplashScreenTest, StartupSplashIsALayeredWindowOfThePictureAndBorderCentredOnTheScreen) {
    ConfigureStartupSplash(splash);
    // Keeps the timeout from closing the window while it is examined.
    splash.CloseOnTimeout = false;
    splash.Show();
    ASSERT_TRUE(splash.Showing());
    TSplashScreenWindow* window = splash.SplashWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Layered());
    EXPECT_EQ(window->size(), QSize(622, 352));
    EXPECT_EQ(window->Opacity(), 255);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->pos(), QPoint(screen.x() + (screen.width() - 622) / 2, screen.y() + (screen.height() - 352) / 2));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    // Outside the picture's rounded corner the buffer stays transparent.
    EXPECT_EQ(qAlpha(window->MainBuffer().pixel(1, 1)), 0);
    EXPECT_GT(qAlpha(window->MainBuffer().pixel(311, 176)), 200);
    EXPECT_EQ(sleeps, 0);
}

TEST_F(SplashScreenTest, ClosesWhenTheTimeOutFires) {
    ConfigureStartupSplash(splash);
    int closes = 0;
    splash.OnClose = [&](QObject*) { ++closes; };
    splash.Show();
    // QPointer turns null when the window is deleted, which tells a real close from a mere hide.
    QPointer<TSplashScreenWindow> window = splash.SplashWindow();
    ASSERT_TRUE(splash.Showing());
    EXPECT_TRUE(WaitUntil([&] { return !splash.Showing(); }));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(closes, 1);
}

TEST_F(SplashScreenTest, MainFormShowClosesItAndRunsTheFormsOwnHandlerOnce) {
    ConfigureStartupSplash(splash);
    TFakeMainForm form;
    splash.SetMainForm(&form);
    splash.Show();
    ASSERT_TRUE(splash.Showing());
    // The handler taken over closes the splash and passes the call on, with the form as sender.
    // The second call below must reach the own handler again, without the splash and without
    // running it twice.
    form.FireShow();
    EXPECT_FALSE(splash.Showing());
    EXPECT_EQ(splash.SplashWindow(), nullptr);
    EXPECT_EQ(form.OwnShowCalls, 1);
    EXPECT_EQ(form.LastSender, &form);
    form.FireShow();
    EXPECT_EQ(form.OwnShowCalls, 2);
}

TEST_F(SplashScreenTest, ShowingTwiceWithTheSameFormTakesItsHandlerOverOnce) {
    TFakeMainForm form;
    splash.DisplayStyle = dsNormal;
    splash.SetMainForm(&form);
    splash.Show();
    splash.Hide();
    // At this point the form may already hold the handler of the splash. Were that saved as the
    // form's own, the form's handler would be lost or the call would go round in circles.
    splash.Show();
    form.FireShow();
    EXPECT_FALSE(splash.Showing());
    EXPECT_EQ(form.OwnShowCalls, 1);
    form.FireShow();
    EXPECT_EQ(form.OwnShowCalls, 2);
}

TEST_F(SplashScreenTest, WithoutCloseOnMainFormShowTheHandlerIsLeftAlone) {
    TFakeMainForm form;
    splash.DisplayStyle = dsNormal;
    splash.CloseOnMainFormShow = false;
    splash.SetMainForm(&form);
    splash.Show();
    // The form's handler runs directly and the window stays until Hide().
    form.FireShow();
    EXPECT_TRUE(splash.Showing());
    EXPECT_EQ(form.OwnShowCalls, 1);
    splash.Hide();
    EXPECT_FALSE(splash.Showing());
}

TEST_F(SplashScreenTest, FadesLandExactlyOnTheirLimits) {
    // A fill that is not fully opaque gives a layered window, which the fade needs.
    splash.Fill().SetOpacity(200);
    splash.CloseOnMainFormShow = false;
    splash.Show();
    ASSERT_TRUE(splash.SplashWindow()->Layered());
    EXPECT_EQ(splash.SplashWindow()->Opacity(), 255);
    EXPECT_EQ(sleeps, 12);  // 5, 25, ..., 245, then cut to 255
    splash.SplashWindow()->SetOpacity(5);
    splash.FadeIn(20, 5, 255);
    EXPECT_EQ(splash.SplashWindow()->Opacity(), 255);
    // Steps of 20 from 255 reach 15; the next would pass the limit, so it is cut to 10.
    splash.FadeOut(20, 5, 10);
    EXPECT_EQ(splash.SplashWindow()->Opacity(), 10);
    // The window is already below 50, and fading out must not raise it.
    splash.FadeOut(20, 5, 50);
    EXPECT_EQ(splash.SplashWindow()->Opacity(), 10);
}

TEST_F(SplashScreenTest, OpaqueFillGivesAPlainWindowOfTheDefaultSize) {
    splash.Fill().SetOpacity(255);
    splash.DisplayStyle = dsNormal;
    // Without a picture the window takes its default size, and an opaque fill needs no layering.
    splash.Show();
    EXPECT_FALSE(splash.SplashWindow()->Layered());
    EXPECT_EQ(splash.SplashWindow()->size(), QSize(600, 400));
    EXPECT_EQ(splash.SplashWindow()->Opacity(), 255);
    EXPECT_EQ(sleeps, 0);
}

TEST_F(SplashScreenTest, ListLineUpdatesRefreshTheLayeredWindowAndAddingALineDoesNot) {
    ConfigureStartupSplash(splash);
    splash.CloseOnTimeout = false;
    splash.Show();
    // This copy keeps its pixels when the window repaints its buffer later.
    const QImage before = splash.SplashWindow()->MainBuffer();
    TSplashListItem* added = splash.ListItems().Add();
    added->HTMLText = QStringLiteral("<FONT size=\"20\" color=\"clWhite\">Ready</FONT>");
    EXPECT_EQ(splash.SplashWindow()->MainBuffer(), before);
    // Updates nest: after two BeginUpdate calls the first EndUpdate repaints nothing, and only the
    // outer one brings the new line into the buffer.
    added->BeginUpdate();
    added->BeginUpdate();
    added->EndUpdate();
    EXPECT_EQ(splash.SplashWindow()->MainBuffer(), before);
    added->EndUpdate();
    EXPECT_NE(splash.SplashWindow()->MainBuffer(), before);
}

TEST_F(SplashScreenTest, AClickIsToldAndDoesNotCloseTheWindow) {
    splash.DisplayStyle = dsNormal;
    int clicks = 0;
    splash.OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &splash);
        ++clicks;
    };
    splash.Show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers at once, so the count can be read right after. Press and release together
    // make one click, told with the splash as sender and not its window.
    QCoreApplication::sendEvent(splash.SplashWindow(), &press);
    QCoreApplication::sendEvent(splash.SplashWindow(), &release);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(splash.Showing());
    EXPECT_TRUE(splash.SplashWindow()->testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(SplashScreenTest, FocusParentFormBringsTheMainFormForwardWithTheFocus) {
    TFakeMainForm form;
    form.setFocusPolicy(Qt::StrongFocus);
    splash.DisplayStyle = dsNormal;
    splash.FocusParentForm = true;
    splash.SetMainForm(&form);
    splash.Show();
    form.show();
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    other.setFocus();
    // Focus arrives through window events, so it has to be waited for. The other window must hold
    // it first, or the final check could pass without the splash doing anything.
    ASSERT_TRUE(WaitUntil([&] { return other.hasFocus(); }));
    ASSERT_FALSE(form.hasFocus());
    form.FireShow();
    EXPECT_FALSE(splash.Showing());
    EXPECT_TRUE(WaitUntil([&] { return form.hasFocus(); }));
}

TEST_F(SplashScreenTest, TopLayerPanelsAreFilledWhereTheirAlignmentPutsThem) {
    splash.Fill().SetOpacity(250);
    splash.Fill().SetColor(clWhite);
    splash.Fill().SetColorTo(clWhite);
    splash.Fill().SetGradientType(gtSolid);
    splash.DisplayStyle = dsNormal;
    splash.Show();
    TGpSplashTopLayerItem* panel = splash.TopLayerItems().Add();
    panel->Align = alNone;
    panel->Left = 40;
    panel->Top = 30;
    panel->Width = 50;
    panel->Height = 20;
    panel->Fill()->SetColor(RGB(255, 0, 0));
    panel->Fill()->SetColorTo(RGB(255, 0, 0));
    panel->Fill()->SetGradientType(gtSolid);
    // The panel was added after Show(), so the buffer has to be painted again before it is read.
    splash.Refresh();
    const QImage& buffer = splash.SplashWindow()->MainBuffer();
    // The panel covers 40 to 90 across and 30 to 50 down. The point (60, 40) lies inside, while
    // (20, 20) and (100, 40) lie outside and keep the fill with its opacity of 250.
    EXPECT_EQ(buffer.pixel(60, 40), qRgba(255, 0, 0, 255));
    EXPECT_EQ(buffer.pixel(20, 20), qRgba(255, 255, 255, 250));
    EXPECT_EQ(buffer.pixel(100, 40), qRgba(255, 255, 255, 250));
}

TEST(SplashScreenLifetime, DestroyingItWhileShownClosesTheWindowFirst) {
    QPointer<TSplashScreenWindow> window;
    TFakeMainForm form;
    {
        // The inner scope destroys the splash while the form lives on. The form's own handler has
        // to be back by then, or FireShow() would call into a destroyed object.
        TGpSmoothSplashScreen splash;
        splash.DisplayStyle = dsNormal;
        splash.SetMainForm(&form);
        splash.Show();
        window = splash.SplashWindow();
        ASSERT_FALSE(window.isNull());
    }
    EXPECT_TRUE(window.isNull());
    form.FireShow();
    EXPECT_EQ(form.OwnShowCalls, 1);
}

TEST(SplashScreenPicture, ScreenshotOfTheStartupSplash) {
    // Saves a picture to look at and runs only when the variable names a directory. That directory
    // must exist, since saving does not create it and would fail the test.
    const QString dir = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set QV8_SCREENSHOT_DIR to save the picture";
    TGpSmoothSplashScreen splash;
    ConfigureStartupSplash(splash);
    splash.CloseOnTimeout = false;
    splash.Show();
    QImage shot(splash.SplashWindow()->size(), QImage::Format_ARGB32);
    // The grey ground makes the transparent corners visible in the saved picture.
    shot.fill(qRgb(230, 230, 230));
    QPainter painter(&shot);
    painter.drawImage(0, 0, splash.SplashWindow()->MainBuffer());
    painter.end();
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("splash.png"))));
}

}  // namespace
}  // namespace qv8::gdiplus
