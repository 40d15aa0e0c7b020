#include "mainwindow/FileDialogRunner.h"

#include <QFileDialog>

namespace qv8 {

void QtFileDialogRunner::Run(const FileDialogRequest& request, Answer answer) {
    auto* dialog = new QFileDialog(FOwner, QString(), QString(), request.pattern);
    dialog->setObjectName(request.name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A save starts with an empty name; the extension is the caller's to add.
    if (save) dialog->selectFile(QString());
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) {
            answer(files.first());
        } else {
            answer(std::nullopt);
        }
    });
    dialog->open();
}

}  // namespace qv8
