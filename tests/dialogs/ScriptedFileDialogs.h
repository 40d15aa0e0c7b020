#pragma once

// A file dialog runner that answers at once with the paths a test put in, and
// remembers which dialogs were asked for.
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

#include "mainwindow/FileDialogRunner.h"

namespace qv8::test {

class ScriptedFileDialogs : public FileDialogRunner {
public:
    // The next answers, in order; nothing left answers "cancelled".
    std::deque<std::optional<QString>> answers;
    QStringList asked;  // the dialogs' names

    void Run(const FileDialogRequest& request, Answer answer) override {
        asked << request.name;
        std::optional<QString> next;
        if (!answers.empty()) {
            next = answers.front();
            answers.pop_front();
        }
        answer(next);
    }
};

}  // namespace qv8::test
