#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>

#include "mainwindow/FileDialogRunner.h"

namespace qv8 {
namespace {

// Qt's file dialog behind the runner: Run returns at once, and the answer
// comes when the dialog closes.
class QtFileDialogs : public ::testing::Test {
protected:
    QFileDialog* Run(const FileDialogRequest& request) {
        runner.Run(request, [this](const std::optional<QString>& path) { answer = path; });
        return owner.findChild<QFileDialog*>(request.name);
    }

    QWidget owner;
    QtFileDialogRunner runner{&owner};
    std::optional<std::optional<QString>> answer;  // outer: answered at all
    QTemporaryDir dir;
};

TEST_F(QtFileDialogs, ASaveDialogAnswersNothingWhenCancelled) {
    QFileDialog* dialog = Run({FileDialogRequest::Kind::Save, QStringLiteral("sdSavePreset"), QStringLiteral("*.prs")});
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(answer.has_value()) << "no nested event loop: the dialog is still open";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("*.prs")});
    dialog->reject();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}

TEST_F(QtFileDialogs, AnOpenDialogAnswersTheChosenFile) {
    const QString path = dir.filePath(QStringLiteral("device.unt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFileDialog* dialog = Run({FileDialogRequest::Kind::Open, QStringLiteral("odOpenUnit"), QStringLiteral("*.unt")});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->value_or(QString()), path);
}

}  // namespace
}  // namespace qv8
