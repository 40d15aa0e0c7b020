#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qv8 {

// One of the main window's four file dialogs: odOpenPreset, sdSavePreset,
// odOpenUnit and sdSaveUnit.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString name;
    // The one pattern the dialog lists, "*.prs" or "*.unt".
    QString pattern;
};

// Runs a file dialog without a nested event loop: the answer is the path the
// user chose, or nothing when they cancelled. The main window asks through
// this interface so that tests answer at once and never block.
class FileDialogRunner {
public:
    using Answer = std::function<void(const std::optional<QString>& path)>;

    virtual ~FileDialogRunner() = default;
    virtual void Run(const FileDialogRequest& request, Answer answer) = 0;
};

// Qt's file dialog, modal over the window given; the answer comes when the
// dialog closes.
class QtFileDialogRunner : public FileDialogRunner {
public:
    explicit QtFileDialogRunner(QWidget* owner) : FOwner(owner) {}
    void Run(const FileDialogRequest& request, Answer answer) override;

private:
    QPointer<QWidget> FOwner;
};

}  // namespace qv8
