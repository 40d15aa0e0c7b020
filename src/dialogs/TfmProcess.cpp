/*
 * Shows a bar and a status text that the caller drives: Start sets both and shows the window,
 * SetPosition moves the bar and Finish hides it. Attempts to close it from outside are dropped by
 * closeEvent, keyPressEvent and an empty reject(), with FClosing marking the one moment when a
 * close may pass.
 */
#include "dialogs/TfmProcess.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "dialogs/FixedDialogFrame.h"
#include "mainwindow/TfmMain.h"
#include "qv8/widgets/gdiplus/GpProgressBar.h"

namespace qv8 {

TfmProcess::TfmProcess(TfmMain& main, QWidget* parent)
    : QDialog(parent, Qt::WindowStaysOnTopHint),
      FMain(main) {
    setObjectName(QStringLiteral("fmProcess"));
    FixedDialogFrame::Apply(*this, FixedDialogFrame::Buttons::None);
    setFixedSize(kClientWidth, kClientHeight);
    FBar = new gdiplus::TGpProgressBar(this);
    FBar->setObjectName(QStringLiteral("ProgressBar"));
    FBar->setGeometry(12, 16, kClientWidth - 24, 36);
    FStatus = new QLabel(QStringLiteral("download now"), this);
    FStatus->setObjectName(QStringLiteral("StatusBar"));
    FStatus->setGeometry(0, kClientHeight - 22, kClientWidth, 22);
    FStatus->setFrameShape(QFrame::Panel);
    FStatus->setFrameShadow(QFrame::Sunken);
}

void TfmProcess::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(FMain.GetText(QStringLiteral("SID_PROCESS")));
}

void TfmProcess::Start(const QString& status, int position, int maximum, bool modal) {
    FStatus->setText(status);
    // Back to 0 before the new maximum, so a position left from the last run never exceeds it, as
    // 80 would with a new maximum of 10.
    FBar->SetPosition(0);
    FBar->SetMax(maximum);
    FBar->SetPosition(position);
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    show();
}

void TfmProcess::SetPosition(int position) { FBar->SetPosition(position); }
int TfmProcess::Position() const { return FBar->Position(); }
int TfmProcess::Maximum() const { return FBar->Max(); }
QString TfmProcess::StatusText() const { return FStatus->text(); }

void TfmProcess::Finish() {
    // True only while hide() runs, so closeEvent accepts a close arriving within it and ignores
    // others.
    FClosing = true;
    hide();
    FClosing = false;
}

void TfmProcess::closeEvent(QCloseEvent* event) {
    if (FClosing) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void TfmProcess::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handler would turn Esc into reject(), so the key is stopped before it gets
    // there.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace qv8
