/*
 * Two password windows share one base, which sends Enter and the OK button to OkClick and every
 * form of cancelling to CancelClick. Work after OK is spread over named timers that each handler
 * turns off first, so they act as single shots. Lock setup sends the password, then tmClose starts
 * the main window's disconnect timer and closes. Unlock sends the password, then tmCheck polls
 * FWait, which SetResult feeds; an accepted verdict starts tmCmd, which requests the preset flags
 * and closes.
 */
#include "dialogs/TfmLockWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "dialogs/FixedDialogFrame.h"
#include "links/DeviceIdentity.h"
#include "mainwindow/ButtonFaces.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Commands.h"
#include "qv8/platform/CaptionFit.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

constexpr int kPasswordLength = 4;

}  // namespace

LockWindowBase::LockWindowBase(TfmMain& main, const char* cancelName, QWidget* parent)
    : QDialog(parent), FMain(main) {
    FixedDialogFrame::Apply(*this, FixedDialogFrame::Buttons::Close);
    setFixedSize(kClientWidth, kClientHeight);
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("lblLockPassword"));
    FLabel->setGeometry(20, 24, 260, 20);
    FField = new QLineEdit(this);
    FField->setObjectName(QStringLiteral("edName"));
    FField->setGeometry(90, 52, 120, 26);
    FField->setMaxLength(kPasswordLength);
    FField->setAlignment(Qt::AlignCenter);
    // Keeps input methods from composing text here, so the field receives plain key presses.
    FField->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Letters are forced to upper case as they are typed.
    connect(FField, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited is raised for user edits only, so the setText below does not run this handler
        // again. setText moves the cursor to the end, hence the saved position: typing b between A
        // and C gives AbC with the cursor at 2, and it is still at 2 after the change to ABC.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = FField->cursorPosition();
            FField->setText(upper);
            FField->setCursorPosition(cursor);
        }
    });
    connect(FField, &QLineEdit::returnPressed, this, [this] { PressOk(); });
    FOk = new TPbBmpButton(this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setGeometry(50, 100, 90, 30);
    ButtonFaces::Apply(*FOk);
    FOk->SetOnClick([this](QObject*) { OkClick(); });
    FCancel = new TPbBmpButton(this);
    FCancel->setObjectName(QString::fromLatin1(cancelName));
    FCancel->setGeometry(160, 100, 90, 30);
    ButtonFaces::Apply(*FCancel);
    FCancel->SetOnClick([this](QObject*) { CancelClick(); });
}

void LockWindowBase::PressOk() { OkClick(); }
void LockWindowBase::PressCancel() { CancelClick(); }

void LockWindowBase::ApplyTexts(const char* titleKey, const char* labelKey) {
    setWindowTitle(FMain.GetText(QString::fromLatin1(titleKey)));
    FLabel->setText(FMain.GetText(QString::fromLatin1(labelKey)));
    FOk->SetCaption(FMain.GetText(QStringLiteral("SID_EXIT_OK")));
    FCancel->SetCaption(FMain.GetText(QStringLiteral("SID_EXIT_CANCEL")));
}

// Selecting everything lets the first key replace the offered text. Without it a field already
// holding four characters would take no more typing, because of its maximum length.
void LockWindowBase::ResetField(const QString& text) {
    FField->setText(text);
    FField->setFocus();
    FField->selectAll();
}

// The timer starts disabled and is owned by the window. The handlers find it again by this object
// name, so the two spellings must match.
TTimer* LockWindowBase::AddTimer(const char* name) {
    auto* timer = new TTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->SetInterval(100);
    timer->SetEnabled(false);
    return timer;
}

// --- Lock setup

TfmLockSetup::TfmLockSetup(TfmMain& main, QWidget* parent) : LockWindowBase(main, "btnExit", parent) {
    setObjectName(QStringLiteral("fmLockSetup"));
    TTimer* close = AddTimer("tmClose");
    close->SetOnTimer([this, close](QObject*) {
        // Off first, so the disconnect and the accept happen once for each OK.
        close->SetEnabled(false);
        FMain.ControlAs<TTimer>(QStringLiteral("tmDisconnect"))->SetEnabled(true);
        accept();
    });
}

void TfmLockSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ApplyTexts("SID_LOCK_TITLE", "SID_LOCK_PASSWORD");
    ResetField(QString::fromLatin1(kDefaultPassword));
}

void TfmLockSetup::OkClick() {
    const Password password = PasswordBytes(Field()->text().toStdString());
    FMain.SendCommand(CM_MCS_SET_LOCK(FMain.DeviceId(), password), kNoMerge, kFramed);
    // Closing is left to the timer, so the lock command is sent 100 ms before the disconnect timer
    // is even started.
    findChild<TTimer*>(QStringLiteral("tmClose"))->SetEnabled(true);
}

// --- Unlock

TfmLockPassWord::TfmLockPassWord(TfmMain& main, QWidget* parent) : LockWindowBase(main, "bnCancel", parent) {
    setObjectName(QStringLiteral("fmLockPassWord"));
    Field()->setEchoMode(QLineEdit::Password);
    AddTimer("tmCheck")->SetOnTimer([this](QObject*) { CheckTick(); });
    TTimer* command = AddTimer("tmCmd");
    command->SetOnTimer([this, command](QObject*) {
        command->SetEnabled(false);
        FMain.RequestPresetFlags();
        accept();
    });
}

void TfmLockPassWord::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ApplyTexts("SID_UNLOCK_TITLE", "SID_UNLOCK_PASSWORD");
    // The stars are real field text, shown masked and selected, so typing replaces them.
    ResetField(QStringLiteral("****"));
}

void TfmLockPassWord::OkClick() {
    const Password password = PasswordBytes(Field()->text().toStdString());
    FMain.SendCommand(CM_MCS_PASS_SUBMIT(FMain.DeviceId(), 0, password), kNoMerge, kFramed);
    // Submit comes before the timer is enabled, so the first tick already belongs to this attempt.
    // At 100 ms a tick, 31 ticks give the device about 3.1 seconds.
    FWait.Submit();
    findChild<TTimer*>(QStringLiteral("tmCheck"))->SetEnabled(true);
}

// Cancel drops the link 300 ms later.
void TfmLockPassWord::CancelClick() {
    // Polling stops first, so no later tick can act on a verdict after the window has closed.
    findChild<TTimer*>(QStringLiteral("tmCheck"))->SetEnabled(false);
    FMain.ControlAs<TTimer>(QStringLiteral("tmDisconnect"))->SetEnabled(true);
    // The base class must be named here: this window's own reject() calls CancelClick, so a plain
    // reject() would recurse without end.
    QDialog::reject();
}

void TfmLockPassWord::CheckTick() {
    TTimer* check = findChild<TTimer*>(QStringLiteral("tmCheck"));
    // The timer is off while the step is handled, and only KeepWaiting turns it on again. A step
    // that shows a message or starts tmCmd therefore cannot be handled twice.
    check->SetEnabled(false);
    switch (FWait.Tick()) {
        case UnlockVerdictWait::Step::PasswordError:
            ShowMessage(QStringLiteral("Password Error!!"));
            ResetField(QStringLiteral("****"));
            // A wrong password leaves the window open for another try, whereas a time-out goes
            // down the Cancel path and drops the link.
            break;
        case UnlockVerdictWait::Step::Accepted:
            findChild<TTimer*>(QStringLiteral("tmCmd"))->SetEnabled(true);
            break;
        case UnlockVerdictWait::Step::TimedOut:
            ShowMessage(QStringLiteral("Check Time Out!"));
            CancelClick();
            break;
        case UnlockVerdictWait::Step::KeepWaiting:
            check->SetEnabled(true);
            break;
        case UnlockVerdictWait::Step::Stay:
            break;
    }
}

// A message box opened without a nested event loop.
void TfmLockPassWord::ShowMessage(const QString& text) {
    // The main window is the parent because the time-out path closes this dialog right after
    // showing the box, and a child of the dialog would be hidden along with it.
    auto* box = new TMessageBox(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, &FMain);
    box->setObjectName(QStringLiteral("LockMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Over the modal unlock window: modal to the whole application, so it
    // is the one that has the keyboard.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

}  // namespace qv8
