// What a track bar leaves on the screen after its thumb moves: the window's
// own picture (the backing store that partial repaints accumulate in) must
// equal a fresh paint of the whole control at the new position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <ostream>
#include <string>

#include "../../support/ScreenPicture.h"
#include "GdipWidgetTestSupport.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"

namespace qv8::gdiplus {
namespace {

// Library is the thumb the bar draws by itself; Pictures uses the stock thumb images together with
// a thin groove and no ticks.
enum class Look { Library, Pictures };

// A grey window holding one bar, shown and painted.
class BarOnWindow {
public:
    // Configures the bar completely before the window is shown, then waits for exposure and lets
    // pending events run. The backing store thus holds a finished first paint at position 40, and
    // a later difference can be put down to the move under test.
    BarOnWindow(Look look, TTrackBarOrientation orientation) : bar(&window) {
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0x60, 0x68, 0x70));
        window.setPalette(palette);
        window.resize(220, 240);
        bar.SetOrientation(orientation);
        const bool vertical = orientation == TTrackBarOrientation::trVertical;
        // The bar leaves a margin in the 220 x 240 window, so a point such as (2, 2) lies on the
        // window but outside the bar.
        bar.setGeometry(vertical ? QRect(40, 20, 24, 190) : QRect(20, 40, 150, 26));
        if (look == Look::Pictures) {
            bar.Slider().SetSize(3);
            bar.Slider().SetBorderColor(clMedGray);
            if (!vertical) bar.Slider().SetOffset(8);
            bar.TickMark().SetStyle(TTickStyle::tsNone);
            LoadStockThumbPictures(bar.Thumb(), orientation, true);
        }
        bar.Loaded();
        // With the frame enabled, the focused cases also check that partial repaints keep its dots
        // intact.
        bar.SetShowFocus(true);
        bar.SetMax(100);
        bar.SetPosition(40);
        window.show();
        // A constructor cannot use the ASSERT macros, because they return from the function. A
        // window that fails to appear is recorded as a failure and the set-up continues.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        Settle();
    }

    // The native window exists once the widget has been shown, which the constructor has done.
    // Input is sent to it, and not to the bar, so that Qt routes keys and pointer events as it
    // would for a user.
    QWindow* Handle() { return window.windowHandle(); }
    // Events sent to the window need window coordinates, while the bar reports its rectangles in
    // its own.
    QPoint InWindow(QPoint inBar) const { return bar.mapTo(&window, inBar); }
    QPoint ThumbCentre() const { return bar.GetThumbRect().ToQRect().center(); }

    // Focus changes arrive through the event loop, so this pumps events for at most 50 rounds and
    // then checks the result. The final Settle lets the repaint caused by the focus change finish
    // before a move begins.
    void Focus(bool focused) {
        window.activateWindow();
        if (focused) {
            bar.setFocus(Qt::OtherFocusReason);
        } else {
            bar.clearFocus();
        }
        for (int i = 0; i < 50 && bar.hasFocus() != focused; ++i) QApplication::processEvents();
        EXPECT_EQ(bar.hasFocus(), focused);
        Settle();
    }

    static void Settle() { test::SettleEvents(); }

    // The window must be declared before the bar: the bar is built as its child and destroyed
    // first, which takes it off the window's list of children. In the opposite order the window
    // would try to delete a member object.
    QWidget window;
    TGpTrackBar bar;
};

// One row of the table: how the bar looks, whether it has focus, and the action that moves the
// thumb. Move must end at a position other than the starting one, or the test stops.
struct MoveCase {
    std::string Name;
    Look Appearance;
    TTrackBarOrientation Orientation;
    bool Focused;
    std::function<void(BarOnWindow&)> Move;
};

void SetFromCode(BarOnWindow& f) { f.bar.SetPosition(73); }

void Keys(BarOnWindow& f) {
    // Settling after each key gives each step its own partial repaint. Without it Qt could merge
    // the updates into one larger region and hide leftovers from a step in between.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End}) {
        QTest::keyClick(f.Handle(), key);
        BarOnWindow::Settle();
    }
}

// Grabs the thumb and drags it in steps along the track, through the window.
void Drag(BarOnWindow& f) {
    const QPoint start = f.InWindow(f.ThumbCentre());
    // Six steps of 9 pixels move the thumb 54 pixels, upward on a vertical bar and to the right on
    // a horizontal one.
    const QPoint step = f.bar.IsVertical() ? QPoint(0, -9) : QPoint(9, 0);
    QTest::mouseMove(f.Handle(), start);
    QTest::mousePress(f.Handle(), Qt::LeftButton, Qt::NoModifier, start);
    QPoint at = start;
    for (int i = 0; i < 6; ++i) {
        at += step;
        QTest::mouseMove(f.Handle(), at);
        BarOnWindow::Settle();
    }
    QTest::mouseRelease(f.Handle(), Qt::LeftButton, Qt::NoModifier, at);
    // The pointer leaves the bar, so the thumb loses its hot look too.
    QTest::mouseMove(f.Handle(), QPoint(2, 2));
}

// GoogleTest finds this through the namespace of MoveCase and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.Name; }

class TrackBarRepaint : public ::testing::TestWithParam<MoveCase> {};

// Sets the focus first, performs the move, and then compares the accumulated screen picture with a
// fresh paint of the same state. Any pixel of the old thumb that was not invalidated makes the two
// differ.
TEST_P(TrackBarRepaint, LeavesNothingOfTheOldThumb) {
    const MoveCase& c = GetParam();
    BarOnWindow f(c.Appearance, c.Orientation);
    f.Focus(c.Focused);
    const int before = f.bar.Position();
    c.Move(f);
    // If the thumb had stayed where it was, the pictures would match without testing anything.
    ASSERT_NE(f.bar.Position(), before) << "the move moved nothing";
    EXPECT_EQ(f.bar.hasFocus(), c.Focused);
    const auto [after, fresh] = test::OnScreenAndFresh(f.bar);
    EXPECT_TRUE(after == fresh) << test::Differences(after, fresh);
}

constexpr auto kVertical = TTrackBarOrientation::trVertical;
constexpr auto kHorizontal = TTrackBarOrientation::trHorizontal;

// The rows that use Keys all have focus, since key events sent to the window reach the bar through
// it.
INSTANTIATE_TEST_SUITE_P(
    Moves, TrackBarRepaint,
    ::testing::Values(MoveCase{"CodePicturesVertical", Look::Pictures, kVertical, false, SetFromCode},
                    MoveCase{"CodePicturesVerticalFocused", Look::Pictures, kVertical, true, SetFromCode},
                    MoveCase{"CodePicturesHorizontalFocused", Look::Pictures, kHorizontal, true, SetFromCode},
                    MoveCase{"CodeLibraryLookFocused", Look::Library, kVertical, true, SetFromCode},
                    MoveCase{"KeysPicturesVertical", Look::Pictures, kVertical, true, Keys},
                    MoveCase{"KeysPicturesHorizontal", Look::Pictures, kHorizontal, true, Keys},
                    MoveCase{"KeysLibraryLookHorizontal", Look::Library, kHorizontal, true, Keys},
                    MoveCase{"DragPicturesVertical", Look::Pictures, kVertical, true, Drag},
                    MoveCase{"DragPicturesHorizontal", Look::Pictures, kHorizontal, true, Drag},
                    MoveCase{"DragLibraryLookVertical", Look::Library, kVertical, true, Drag}),
    CaseName());

// The thumb's hot look stays only while the pointer rests on the thumb: a
// key that moves the thumb away from the pointer takes it off.
TEST(TrackBarHotThumb, GoesWhenAKeyMovesTheThumbFromUnderThePointer) {
    // Declared outside the block so that the picture survives while the first window is destroyed.
    // The second window then does not have to compete with it for activation and focus.
    QImage afterKey;
    {
        BarOnWindow f(Look::Library, kHorizontal);
        f.Focus(true);
        const QPoint thumb = f.InWindow(f.ThumbCentre());
        QTest::mouseMove(f.Handle(), thumb);
        QTest::mouseClick(f.Handle(), Qt::LeftButton, Qt::NoModifier, thumb);
        QTest::keyClick(f.Handle(), Qt::Key_End);
        ASSERT_EQ(f.bar.Position(), f.bar.Max());
        // The fresh paint is taken here, not the screen picture: it shows the state the bar
        // believes it is in, so a hot flag that was not cleared would appear in it.
        afterKey = test::OnScreenAndFresh(f.bar).second;
    }
    // The reference bar reaches the same position and focus without any pointer event, so a
    // lasting hot look is the difference to be found.
    BarOnWindow untouched(Look::Library, kHorizontal);
    untouched.Focus(true);
    untouched.bar.SetPosition(untouched.bar.Max());
    const QImage plain = test::OnScreenAndFresh(untouched.bar).second;
    EXPECT_TRUE(afterKey == plain) << test::Differences(afterKey, plain);
}

}  // namespace
}  // namespace qv8::gdiplus
