/*
 * Replaces a dialog's window flags with a restricted set and installs an event filter that
 * reverses minimising, maximising and full screen on the dialog and its owner's window.
 */
#include "dialogs/FixedDialogFrame.h"

#include <QDialog>
#include <QEvent>

namespace qv8 {

namespace {

constexpr Qt::WindowStates kOffScreenStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

void BringBack(QWidget& window) {
    if (window.windowState() & kOffScreenStates) window.setWindowState(window.windowState() & ~kOffScreenStates);
}

}  // namespace

Qt::WindowFlags FixedDialogFrame::Flags(Buttons buttons) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == Buttons::Close) flags |= Qt::WindowCloseButtonHint;
    return flags;
}

void FixedDialogFrame::Apply(QDialog& dialog, Buttons buttons) {
    const Qt::WindowFlags kept = dialog.windowFlags() & Qt::WindowStaysOnTopHint;
    // setWindowFlags hides a visible window, so Apply belongs before the first show.
    dialog.setWindowFlags(Flags(buttons) | kept);
    dialog.installEventFilter(new FixedDialogFrame(dialog));
}

FixedDialogFrame::FixedDialogFrame(QDialog& dialog) : QObject(&dialog) {}

bool FixedDialogFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::WindowStateChange) return false;
    auto* dialog = static_cast<QDialog*>(watched);
    if (!(dialog->windowState() & kOffScreenStates)) return false;
    // Clearing the state raises this event again; that nested call finds no such state left and
    // returns, which ends the recursion.
    BringBack(*dialog);
    if (QWidget* owner = dialog->parentWidget(); owner != nullptr) BringBack(*owner->window());
    return false;
}

}  // namespace qv8
