#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

// The message boxes that report errors raised in the libraries' event
// handling, as a user sees them: open, with their texts.
inline QStringList OpenErrorBoxTexts() {
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) texts << box->text();
    return texts;
}

inline void CloseErrorBoxes() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) box->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
