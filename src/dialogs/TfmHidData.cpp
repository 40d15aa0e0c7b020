/*
 * Lists traffic lines handed in from any thread. AddLine brings each line to the GUI thread, where
 * Append adds it. The show and hide events keep an atomic flag that other threads can read;
 * AddLine does not test it, so a caller that wants lines only while the window shows must ask
 * IsShowing first.
 */
#include "dialogs/TfmHidData.h"

#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>

namespace qv8 {

TfmHidData::TfmHidData(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmHidData"));
    setWindowTitle(QStringLiteral("Hid Data"));
    resize(kClientWidth, kClientHeight);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("hbHidData"));
    FList->setGeometry(0, 0, 1009, 505);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("bnClear"));
    clear->setGeometry(466, 510, 80, 26);
    connect(clear, &QPushButton::clicked, this, &TfmHidData::Clear);
}

void TfmHidData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FShowing = true;
    if (parentWidget() != nullptr) move(parentWidget()->geometry().center() - rect().center());
}

void TfmHidData::hideEvent(QHideEvent* event) {
    FShowing = false;
    QDialog::hideEvent(event);
}

void TfmHidData::AddLine(const QString& line) {
    if (QThread::currentThread() == thread()) {
        Append(line);
    } else {
        // The line is captured by value because the call runs later; if the window is destroyed
        // first, Qt drops the pending call.
        QMetaObject::invokeMethod(this, [this, line] { Append(line); }, Qt::QueuedConnection);
    }
}

void TfmHidData::Append(const QString& line) {
    FList->addItem(line);
    // Selecting the newest row also scrolls it into view.
    FList->setCurrentRow(FList->count() - 1);
}

QStringList TfmHidData::Lines() const {
    QStringList lines;
    for (int i = 0; i < FList->count(); ++i) lines << FList->item(i)->text();
    return lines;
}

void TfmHidData::Clear() { FList->clear(); }

}  // namespace qv8
