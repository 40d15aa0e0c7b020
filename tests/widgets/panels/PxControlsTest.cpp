/*
 * Checks the base controls of the panel family: when they repaint, which events they fire, where
 * their colour comes from and how an image control composes its face. TSampleImageControl counts
 * its paints and draws a known square on its bitmap, so tests can compare both the number of
 * paints and the exact pixels. The last tests look up the hand cursor by its number and read its
 * shape and mask.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QEnterEvent>
#include <QImage>
#include <QPixmap>

#include <string>
#include <vector>

#include "qv8/platform/Cursors.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PxControls.h"

namespace qv8 {
namespace {

// An image control that counts its paints and draws a red square on its
// face before copying the face to the window.
class TSampleImageControl : public TPxCustomImageControl {
public:
    using TPxCustomImageControl::TPxCustomImageControl;
    using TPxCustomImageControl::UpdateControl;

    int Paints = 0;

protected:
    // The order matters: clearing fills the face with the control's colour, the square goes on
    // top, and the base class then copies the finished face to the window. Drawing after that copy
    // would not show until the next paint.
    void Paint() override {
        ++Paints;
        ClearBitmapCanvas();
        TCanvas& canvas = GetBitmapCanvas();
        canvas.Brush().SetColor(clRed);
        // Right and bottom are exclusive, so the square covers columns 2 to 4 and rows 1 to 2.
        canvas.FillRect(Rect(2, 1, 5, 3));
        TPxCustomImageControl::Paint();
    }
};

// Version can be read through the getter and the property system, but it is left out when
// properties are stored.
TEST(PxCustomControl, CarriesTheFamilysVersionWhichIsNeverStored) {
    const TPxCustomControl control;
    EXPECT_EQ(control.Version(), QStringLiteral("1.4.5"));
    EXPECT_EQ(control.property("Version").toString(), QStringLiteral("1.4.5"));
    EXPECT_FALSE(IsStoredProp(control, "Version"));
}

TEST(PxCustomControl, UpdateControlRepaintsAtOnceOutsideBracketsAndLoading) {
    TSampleImageControl control;
    control.resize(20, 10);
    control.show();
    QApplication::processEvents();
    // Paints caused by showing are over by now. No events are processed below, so an increase
    // means that the call itself painted.
    const int before = control.Paints;

    control.UpdateControl();
    EXPECT_EQ(control.Paints, before + 1);

    // Two open brackets hold back the UpdateControl between them. The inner EndUpdate stays silent
    // and the outer one paints once, giving before + 2.
    control.BeginUpdate();
    control.BeginUpdate();
    control.UpdateControl();
    control.EndUpdate();
    EXPECT_EQ(control.Paints, before + 1);
    control.EndUpdate();  // the last one repaints
    EXPECT_EQ(control.Paints, before + 2);

    // Unlike a bracket, loading drops the request: turning it off makes up for nothing, and the
    // count reaches before + 3 through the UpdateControl that follows.
    control.SetLoading(true);
    control.UpdateControl();
    EXPECT_EQ(control.Paints, before + 2);
    control.SetLoading(false);
    control.UpdateControl();
    EXPECT_EQ(control.Paints, before + 3);
}

// The expectations inside the handlers run just when those are called. The list checked at the end
// proves that both were, once each and in order.
TEST(PxCustomControl, MouseEnterAndLeaveFireTheirEventsWithTheControlAsSender) {
    TPxCustomControl control;
    std::vector<std::string> fired;
    control.SetOnMouseEnter([&](QObject* sender) {
        EXPECT_EQ(sender, &control);
        fired.push_back("enter");
    });
    control.SetOnMouseLeave([&](QObject* sender) {
        EXPECT_EQ(sender, &control);
        fired.push_back("leave");
    });
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&control, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &leave);
    QCoreApplication::processEvents();  // heard once Qt has handled the crossing
    EXPECT_EQ(fired, (std::vector<std::string>{"enter", "leave"}));
}

TEST(PxCustomControl, FontAndCaptionChangesFireTheirEvents) {
    TPxCustomControl control;
    int fontChanges = 0;
    int textChanges = 0;
    control.SetOnFontChanged([&](QObject*) { ++fontChanges; });
    control.SetOnTextChanged([&](QObject*) { ++textChanges; });

    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetColor(clRed);
    // Name and colour change together in one SetFont, so a single event is expected.
    control.SetFont(font);
    EXPECT_EQ(fontChanges, 1);
    EXPECT_EQ(control.Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(control.Font().Color(), clRed);

    control.SetCaption(QStringLiteral("Bypass"));
    control.SetCaption(QStringLiteral("Bypass"));  // unchanged: no event
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(control.Caption(), QStringLiteral("Bypass"));
}

TEST(PxCustomControl, ParentColorFollowsTheParentsColourUntilAColourIsSet) {
    QWidget parent;
    // A plain QWidget has no Color property, so this creates a dynamic one. The control has to
    // find it by name, which lets a parent outside the family pass on its colour.
    parent.setProperty("Color", QVariant::fromValue<TColor>(clNavy));
    TPxCustomControl control(&parent);
    // A new control does not follow its parent; it starts with clBtnFace until ParentColor is
    // turned on. Setting a colour later turns ParentColor off again.
    EXPECT_EQ(control.Color(), clBtnFace);
    control.SetParentColor(true);
    EXPECT_EQ(control.Color(), clNavy);
    control.SetColor(clYellow);
    EXPECT_EQ(control.Color(), clYellow);
    EXPECT_FALSE(control.ParentColor());
}

TEST(PxCustomImageControl, PaintsItsComposedFaceExactlyAndFollowsItsSize) {
    TSampleImageControl control;
    control.SetColor(clAqua);
    control.resize(8, 5);
    // The control is never shown; grab renders it all the same. Converting to RGB32 removes
    // transparency from the comparison.
    QImage face = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(face.size(), QSize(8, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool square = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(FromQColor(face.pixelColor(x, y)), square ? clRed : clAqua) << x << "," << y;
        }

    control.resize(12, 7);
    face = control.grab().toImage();
    EXPECT_EQ(control.BitmapImage().Width(), 12);
    EXPECT_EQ(control.BitmapImage().Height(), 7);
    // This corner lies outside the former 8 by 5 face, so it has the right colour just when the
    // bitmap has grown and been filled anew.
    EXPECT_EQ(FromQColor(face.pixelColor(11, 6)), clAqua);
}

TEST(PxHandPointCursor, IsRegisteredAsScreenCursor99AtStartUp) {
    const QCursor cursor = ScreenCursor(crPxHandPoint);
    EXPECT_EQ(crPxHandPoint, 99);
    // Cursors of other shapes have no bitmap, mask or hot spot of their own, so the checks below
    // would mean nothing for them.
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(10, 5));
    const QImage shape = cursor.bitmap().toImage();
    // Its pixels are compared with the corner (0, 0) and not with a fixed 0 or 1, so the test does
    // not depend on which index means drawn.
    const QImage mask = cursor.mask().toImage();
    ASSERT_EQ(shape.size(), QSize(32, 32));
    ASSERT_EQ(mask.size(), QSize(32, 32));
    // The fingertip under the hot spot is drawn; the corners are see-through.
    EXPECT_NE(mask.pixelIndex(10, 5), mask.pixelIndex(0, 0));
    EXPECT_EQ(mask.pixelIndex(31, 31), mask.pixelIndex(0, 0));
}

TEST(PxHandPointCursor, AnyControlCanShowIt) {
    TPxCustomControl control;
    // Looks the cursor up by the bare number, which has to lead to the same cursor as
    // crPxHandPoint.
    control.setCursor(ScreenCursor(99));
    EXPECT_EQ(control.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(control.cursor().hotSpot(), QPoint(10, 5));
}

}  // namespace
}  // namespace qv8
