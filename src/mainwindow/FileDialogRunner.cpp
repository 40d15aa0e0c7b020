#include "mainwindow/FileDialogRunner.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace qv8 {

namespace {

// The file list writes sizes and dates in the locale the process started
// with; through this proxy they follow the locale the chosen language sets,
// like the dialog's other texts.
class LocaleFileListing : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kDateColumn) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        if (index.column() == kSizeColumn && !files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

void QtFileDialogRunner::Run(const FileDialogRequest& request, Answer answer) {
    auto* dialog = new QFileDialog(FOwner, QString(), QString(), request.pattern);
    dialog->setObjectName(request.name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setProxyModel(new LocaleFileListing(dialog));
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
