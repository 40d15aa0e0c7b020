#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "EventLoopWait.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "links/LinkSendPath.h"
#include "mainwindow/TfmMain.h"

namespace qv8::test {

// Waits for the message with the text of key and checks that the wait on the
// device it names ended as a lost link does: the link dropped, no progress
// window, the scan window up beneath the message.
inline ::testing::AssertionResult EndedAsALostLink(TfmMain& main, EditorWindows& windows, const char* key) {
    TfmInformation& message = windows.Information();
    if (!RunLoopUntil([&] { return message.isVisible(); })) return ::testing::AssertionFailure() << "no message came";
    const QString expected = main.GetText(QString::fromLatin1(key));
    if (message.Message() != expected) {
        return ::testing::AssertionFailure() << "the message says \"" << message.Message().toStdString()
                                             << "\", not " << key;
    }
    if (main.IsLinked() || main.SendPath().AnyTransport()) return ::testing::AssertionFailure() << "the link lives";
    if (windows.Process().isVisible()) return ::testing::AssertionFailure() << "the progress window stays";
    if (!windows.Scan().isVisible()) return ::testing::AssertionFailure() << "no scan window";
    return ::testing::AssertionSuccess();
}

}  // namespace qv8::test
