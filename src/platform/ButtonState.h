#pragma once

#include <QDialog>
#include <QWidget>

#include <cstdint>

namespace qv8 {

// The look a drawn button is in: bsExclusive is the latched look of a button
// whose Down is true.
enum class TButtonState : std::uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

// What a modal window answers when it closes; 0 keeps it open.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

// Gives the window that contains control the modal result value. A window
// shown modally closes with a value other than mrNone, and its exec()
// returns that value; any other window only keeps it as its result.
inline void SetFormModalResult(QWidget* control, TModalResult value) {
    auto* dialog = control != nullptr ? qobject_cast<QDialog*>(control->window()) : nullptr;
    if (dialog == nullptr) return;
    if (value != mrNone && dialog->isModal() && dialog->isVisible()) {
        dialog->done(value);
        return;
    }
    dialog->setResult(value);
}

}  // namespace qv8
