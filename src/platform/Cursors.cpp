/*
 * Turns cursor numbers into Qt cursors. ScreenCursor looks in the table of registered cursors and
 * falls back to the fixed mapping onto Qt shapes. Registration ignores numbers in the standard
 * range, so the table cannot shadow a standard cursor. The scope class pushes its cursor on Qt's
 * override stack and pops the top entry when destroyed, so scopes must end in the reverse order of
 * their start.
 */
#include "qv8/platform/Cursors.h"

#include <QGuiApplication>

#include <map>

namespace qv8 {
namespace {

std::map<TCursor, QCursor>& RegisteredCursors() {
    static std::map<TCursor, QCursor> cursors;
    return cursors;
}

// The range runs from -22 to 0 without gaps, so the unassigned -5 counts as standard too: it
// cannot be registered and shows as an arrow.
bool IsStandardCursor(TCursor cursor) { return cursor >= crSizeAll && cursor <= crDefault; }

}  // namespace

Qt::CursorShape CursorShapeOf(TCursor cursor) {
    switch (cursor) {
        case crNone: return Qt::BlankCursor;
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        case crSizeNESW: return Qt::SizeBDiagCursor;
        case crSizeNS: return Qt::SizeVerCursor;
        case crSizeNWSE: return Qt::SizeFDiagCursor;
        case crSizeWE: return Qt::SizeHorCursor;
        case crUpArrow: return Qt::UpArrowCursor;
        case crHourGlass:
        case crSQLWait: return Qt::WaitCursor;
        case crDrag: return Qt::DragMoveCursor;
        case crMultiDrag: return Qt::DragCopyCursor;
        case crNoDrop:
        case crNo: return Qt::ForbiddenCursor;
        case crHSplit: return Qt::SplitHCursor;
        case crVSplit: return Qt::SplitVCursor;
        case crAppStart: return Qt::BusyCursor;
        case crHelp: return Qt::WhatsThisCursor;
        case crHandPoint: return Qt::PointingHandCursor;
        case crSizeAll: return Qt::SizeAllCursor;
        default: return Qt::ArrowCursor;
    }
}

void RegisterScreenCursor(TCursor number, const QCursor& cursor) {
    if (!IsStandardCursor(number)) RegisteredCursors()[number] = cursor;
}

QCursor ScreenCursor(TCursor number) {
    const auto& registered = RegisteredCursors();
    if (const auto found = registered.find(number); found != registered.end()) return found->second;
    return QCursor(CursorShapeOf(number));
}

TScreenCursorScope::TScreenCursorScope(TCursor cursor) { QGuiApplication::setOverrideCursor(ScreenCursor(cursor)); }

TScreenCursorScope::~TScreenCursorScope() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace qv8
