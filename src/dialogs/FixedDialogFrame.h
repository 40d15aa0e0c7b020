#pragma once

#include <QObject>
#include <Qt>

class QDialog;

namespace qv8 {

// The frame of a fixed-size dialog (the information, confirmation, lock,
// about, progress, scan, network address, gate and compressor windows): a
// caption, at most a close function, and never minimise or maximise. Naming
// the close function is what keeps the window manager from offering every
// function: a frame that names none of close, minimise and maximise is read
// as "all of them" by some window managers. The progress and scan windows
// name none, as the user may not close them.
//
// A window manager that minimises or maximises the dialog anyway (a key
// binding, or the iconify of the whole window group) is undone at once, and
// the window the dialog belongs to comes back with it: a modal dialog
// iconified with its owner would leave nothing on screen to click when
// there is no task bar.
class FixedDialogFrame : public QObject {
public:
    enum class Buttons { Close, None };

    static Qt::WindowFlags Flags(Buttons buttons);
    // Sets the frame's flags (keeping the dialog's stay-on-top hint) and
    // keeps the dialog and its owner on screen for its whole life.
    static void Apply(QDialog& dialog, Buttons buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FixedDialogFrame(QDialog& dialog);
};

}  // namespace qv8
