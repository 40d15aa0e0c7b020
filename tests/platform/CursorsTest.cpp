/*
 * Checks how cursor numbers become Qt cursors: numbers map to shapes, a registered number answers
 * with its own cursor, and a scope object sets the application's override cursor and takes it
 * back. Registered cursors outlast the test that adds them. The table test expects the arrow for
 * 99, so it has to run before the test that registers 99.
 */
#include <gtest/gtest.h>

#include <QBitmap>
#include <QGuiApplication>

#include "qv8/platform/Cursors.h"

namespace qv8 {
namespace {

TEST(Cursors, StandardNumbersMapToTheirQtShapes) {
    const struct {
        TCursor cursor;
        Qt::CursorShape shape;
    } cases[] = {
        {crDefault, Qt::ArrowCursor},      {crArrow, Qt::ArrowCursor},      {crNone, Qt::BlankCursor},
        {crHandPoint, Qt::PointingHandCursor}, {crHourGlass, Qt::WaitCursor}, {crSizeWE, Qt::SizeHorCursor},
        {crSizeNS, Qt::SizeVerCursor},     {crSizeNWSE, Qt::SizeFDiagCursor}, {crSizeNESW, Qt::SizeBDiagCursor},
        {crDrag, Qt::DragMoveCursor},      {crIBeam, Qt::IBeamCursor},      {crSizeAll, Qt::SizeAllCursor},
        {crNo, Qt::ForbiddenCursor},       {-23, Qt::ArrowCursor},          {99, Qt::ArrowCursor},
    };
    // The last two rows, the bare numbers -23 and 99, must give the plain arrow rather than fail.
    for (const auto& c : cases) {
        EXPECT_EQ(CursorShapeOf(c.cursor), c.shape) << c.cursor;
        EXPECT_EQ(ScreenCursor(c.cursor).shape(), c.shape) << c.cursor;
    }
}

TEST(Cursors, ARegisteredCursorAnswersUnderItsNumberButStandardOnesStay) {
    QBitmap image(32, 32);
    image.fill(Qt::color1);
    RegisterScreenCursor(99, QCursor(image, image, 10, 5));
    EXPECT_EQ(ScreenCursor(99).shape(), Qt::BitmapCursor);
    EXPECT_EQ(ScreenCursor(99).hotSpot(), QPoint(10, 5));
    // A standard number can't be replaced: the call goes through, but the lookup still gives the
    // pointing hand.
    RegisterScreenCursor(crHandPoint, QCursor(Qt::CrossCursor));
    EXPECT_EQ(ScreenCursor(crHandPoint).shape(), Qt::PointingHandCursor);
}

TEST(Cursors, TheHourglassScopeShowsTheWaitCursorAndRestoresWhatWasBefore) {
    // An override left over from earlier would spoil the last check, which expects none.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const TScreenCursorScope outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // Scopes nest like Qt's stack of override cursors, so the inner one has to end first.
            const TScreenCursorScope inner(crHandPoint);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace qv8
