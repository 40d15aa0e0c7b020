#pragma once

#include <QDialog>

#include <cstdint>

#include "links/DeviceIdentity.h"

class QLabel;
class QLineEdit;

namespace qv8 {

class TfmMain;
class TPbBmpButton;
class TTimer;

// The window of the device's lock password: the field, its label and the two
// buttons. Enter in the field presses OK.
class LockWindowBase : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 300;
    static constexpr int kClientHeight = 150;

    QLineEdit* Field() const { return FField; }
    void PressOk();
    void PressCancel();

protected:
    LockWindowBase(TfmMain& main, const char* cancelName, QWidget* parent);
    void ApplyTexts(const char* titleKey, const char* labelKey);
    void ResetField(const QString& text);
    TTimer* AddTimer(const char* name);
    virtual void OkClick() = 0;
    virtual void CancelClick() { QDialog::reject(); }
    // Esc and the close button take the Cancel path.
    void reject() override { CancelClick(); }

    TfmMain& FMain;

private:
    QLineEdit* FField = nullptr;
    QLabel* FLabel = nullptr;
    TPbBmpButton* FOk = nullptr;
    TPbBmpButton* FCancel = nullptr;
};

// Lock setup: sends the new password ("8061" offered) and drops the link,
// which the device then asks for at the next connect.
class TfmLockSetup : public LockWindowBase {
    Q_OBJECT

public:
    static constexpr const char* kDefaultPassword = "8061";
    explicit TfmLockSetup(TfmMain& main, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void OkClick() override;
};

// Unlock: sends the typed password and waits for the device's verdict
// (255 pending, 0 wrong, 1 accepted) for up to 31 ticks of 100 ms.
class TfmLockPassWord : public LockWindowBase {
    Q_OBJECT

public:
    explicit TfmLockPassWord(TfmMain& main, QWidget* parent = nullptr);

    void SetResult(std::uint8_t result) { FWait.SetResult(result); }
    std::uint8_t Result() const { return FWait.Result(); }

protected:
    void showEvent(QShowEvent* event) override;
    void OkClick() override;
    void CancelClick() override;

private:
    void CheckTick();
    void ShowMessage(const QString& text);

    UnlockVerdictWait FWait;
};

}  // namespace qv8
