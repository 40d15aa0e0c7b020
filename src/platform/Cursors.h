#pragma once

#include <QCursor>

namespace qv8 {

// A cursor by its classic number: the standard cursors are the negative
// numbers below, positive numbers are free for cursors an application
// registers with RegisterScreenCursor.
using TCursor = int;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// The Qt shape of a standard cursor; Qt::ArrowCursor for any other number.
Qt::CursorShape CursorShapeOf(TCursor cursor);

// The screen's cursor table: registering a cursor under a number makes
// ScreenCursor(number) answer it (a library registers its hand cursor as 99
// at start-up). Standard numbers keep their standard cursors.
void RegisterScreenCursor(TCursor number, const QCursor& cursor);
QCursor ScreenCursor(TCursor number);

// Shows a cursor over the whole application while it lives (the hourglass
// during a long operation), then restores what was shown before.
class TScreenCursorScope {
public:
    explicit TScreenCursorScope(TCursor cursor = crHourGlass);
    ~TScreenCursorScope();
    TScreenCursorScope(const TScreenCursorScope&) = delete;
    TScreenCursorScope& operator=(const TScreenCursorScope&) = delete;
};

}  // namespace qv8
