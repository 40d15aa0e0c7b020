/*
 * Finds the character a caption marks with "&" and keeps one Qt shortcut in step with it.
 * SetCaption creates, re-keys or deletes that shortcut. The handler reads the stored character
 * when the key arrives, so a new caption needs no new connection.
 */
#include "qv8/platform/CaptionAccelerator.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "qv8/platform/EventGuard.h"

namespace qv8 {

QChar CaptionAccelerator(const QString& caption) {
    // Stops before the last character, so a trailing "&" marks nothing; "&&E&xit" skips the pair
    // and yields x.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1];
        ++i;  // "&&" shows one "&"
    }
    return {};
}

bool IsCaptionAccelerator(QChar character, const QString& caption) {
    const QChar accelerator = CaptionAccelerator(caption);
    // Without the null test, a null character would match a caption that has no accelerator.
    return !accelerator.isNull() && accelerator.toUpper() == character.toUpper();
}

TCaptionAccelerator::TCaptionAccelerator(QWidget& control, std::function<bool(QChar)> dialogChar)
    : FControl(control), FDialogChar(std::move(dialogChar)) {}

void TCaptionAccelerator::SetCaption(const QString& caption) {
    FCharacter = CaptionAccelerator(caption);
    if (FCharacter.isNull()) {
        delete FShortcut;
        FShortcut = nullptr;
        return;
    }
    if (FShortcut == nullptr) {
        FShortcut = new QShortcut(&FControl);
        // The shortcut, not the control, receives the key: the handler the
        // control fires is guarded here.
        const auto react = Guarded(&FControl, [this] { FDialogChar(FCharacter); });
        QObject::connect(FShortcut, &QShortcut::activated, &FControl, react);
        // Qt calls a letter that several visible controls share ambiguous.
        QObject::connect(FShortcut, &QShortcut::activatedAmbiguously, &FControl, react);
    }
    FShortcut->setKey(QKeySequence::mnemonic(QStringLiteral("&") + FCharacter));
    // A new QShortcut starts enabled, so an earlier SetEnabled(false) must be applied here.
    FShortcut->setEnabled(FEnabled);
}

void TCaptionAccelerator::SetEnabled(bool enabled) {
    FEnabled = enabled;
    if (FShortcut != nullptr) FShortcut->setEnabled(enabled);
}

}  // namespace qv8
