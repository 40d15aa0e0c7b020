/*
 * Runs the file dialog runner with real QFileDialog windows, the test taking the user's part. Run
 * in the fixture passes a request on, keeps what the callback reports in answer, and returns the
 * open dialog so that the test can reject or accept it. Two tests check the Save and Open
 * outcomes. The last one switches the language in a main window and reads the folder type, date
 * and Cancel button of a fresh dialog after each switch.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>

#include "../mainwindow/EventLoopWait.h"
#include "mainwindow/FileDialogRunner.h"
#include "mainwindow/TfmMain.h"

namespace qv8 {
namespace {

// Qt's file dialog behind the runner: Run returns at once, and the answer
// comes when the dialog closes.
class QtFileDialogs : public ::testing::Test {
protected:
    QFileDialog* Run(const FileDialogRequest& request) {
        runner.Run(request, [this](const std::optional<QString>& path) { answer = path; });
        // The dialog is looked up by object name among the owner's children, so the runner has to
        // parent it to owner and name it after the request. Otherwise this is null, which the
        // tests assert against first.
        return owner.findChild<QFileDialog*>(request.name);
    }

    // Declared before the runner, which keeps the address it is given: members are destroyed in
    // reverse order, so owner outlives runner.
    QWidget owner;
    QtFileDialogRunner runner{&owner};
    // A cancelled dialog assigns an empty path, which still fills the outer optional:
    // answer.has_value() is then true and answer->has_value() false.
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
    // The file must exist on disk, because a dialog in ExistingFile mode does not accept a missing
    // name.
    const QString path = dir.filePath(QStringLiteral("device.unt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFileDialog* dialog = Run({FileDialogRequest::Kind::Open, QStringLiteral("odOpenUnit"), QStringLiteral("*.unt")});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->selectFile(path);
    // accept() is protected in QFileDialog, so it is called by name as a slot. On the same thread
    // the call is direct, and the answer is there when it returns.
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->value_or(QString()), path);
}

// What the file list shows of one entry: its type and its date.
struct Listing {
    QString type;
    QString date;
};

// Reads the row through the dialog's proxy model if it has one, since rows and columns are taken
// from the index as shown. Without a file system model both texts are empty, which the caller's
// wait treats as not ready yet.
Listing ListingOf(QFileDialog& dialog, const QString& path) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (files == nullptr) return {};
    const QModelIndex source = files->index(path);
    const QModelIndex shown = dialog.proxyModel() != nullptr ? dialog.proxyModel()->mapFromSource(source) : source;
    const QAbstractItemModel* model = shown.model();
    return {model->data(shown.siblingAtColumn(2)).toString(), model->data(shown.siblingAtColumn(3)).toString()};
}

// The language chosen in the editor sets the locale of Qt's own windows:
// a folder's type, the dates and the buttons of a file dialog read in that
// language, not in the one the process started with.
TEST_F(QtFileDialogs, FollowTheLanguageChosenInTheEditor) {
    TfmMain main;
    main.show();  // applies the language it starts with, Simplified Chinese
    const QString folder = dir.filePath(QStringLiteral("presets"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime modified = QFileInfo(folder).lastModified();
    // A null item means that no language is chosen, so the first row tests the start language. The
    // last row returns to Chinese after English, which shows that the switch works both ways.
    struct Case {
        const char* item;
        QLocale locale;
    };
    for (const Case& c : {Case{nullptr, QLocale(QLocale::Chinese, QLocale::China)},
                          Case{"English", QLocale(QLocale::English, QLocale::UnitedStates)},
                          Case{"ChineseSimplified", QLocale(QLocale::Chinese, QLocale::China)}}) {
        SCOPED_TRACE(c.item != nullptr ? c.item : "at start");
        if (c.item != nullptr) main.ControlAs<QAction>(QString::fromLatin1(c.item))->trigger();
        const bool chinese = c.locale.language() == QLocale::Chinese;
        QFileDialog* dialog = Run({FileDialogRequest::Kind::Save, QStringLiteral("sdSaveUnit"), QStringLiteral("*.unt")});
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        // QFileSystemModel gathers file details in the background, so the date is empty at first
        // and comparing at once would fail.
        ASSERT_TRUE(test::RunLoopUntil([&] { return !ListingOf(*dialog, folder).date.isEmpty(); }));
        const Listing listing = ListingOf(*dialog, folder);
        const QString folderType = QCoreApplication::translate("QFileDialog", "Folder");
        // translate() gives the source text back when no translator knows it. Without this check,
        // a missing Chinese translation would leave "Folder" on both sides of the next comparison
        // and pass.
        EXPECT_EQ(folderType != QStringLiteral("Folder"), chinese) << "the system's Qt translation is in use";
        EXPECT_EQ(listing.type, folderType);
        EXPECT_EQ(listing.date, c.locale.toString(modified, QLocale::ShortFormat));
        if (chinese) {
            EXPECT_NE(listing.date, QLocale::system().toString(modified, QLocale::ShortFormat));
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(),
                  chinese ? QString::fromUtf8("\xe5\x8f\x96\xe6\xb6\x88") : QStringLiteral("Cancel"));
        // The runner deletes a closed dialog later, from the event loop. Until this pointer turns
        // null, Run could find the old dialog, as the next round uses the same request name.
        const QPointer<QFileDialog> closed(dialog);
        dialog->reject();
        ASSERT_TRUE(test::RunLoopUntil([&] { return closed.isNull(); })) << "the next dialog is a new one";
    }
}

}  // namespace
}  // namespace qv8
