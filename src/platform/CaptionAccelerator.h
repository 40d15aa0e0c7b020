#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QShortcut;
class QWidget;

namespace qv8 {

// The character a caption marks with a single "&" as its accelerator; null
// when there is none ("&&" shows one "&" and marks nothing).
QChar CaptionAccelerator(const QString& caption);

// True when character is the caption's accelerator; letters match in either
// case.
bool IsCaptionAccelerator(QChar character, const QString& caption);

// Alt + the caption's accelerator, handed to the control as a dialog
// character. A letter that several controls share reaches one of them per
// key press, in turn.
class TCaptionAccelerator {
public:
    TCaptionAccelerator(QWidget& control, std::function<bool(QChar)> dialogChar);
    void SetCaption(const QString& caption);
    // A disabled accelerator takes no key: Alt + the letter goes on to the window.
    void SetEnabled(bool enabled);

private:
    QWidget& FControl;
    std::function<bool(QChar)> FDialogChar;
    QShortcut* FShortcut = nullptr;
    QChar FCharacter;
    bool FEnabled = true;
};

}  // namespace qv8
