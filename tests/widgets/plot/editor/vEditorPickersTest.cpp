/*
 * Drives the editor's small picker buttons and the base class of its forms, without opening a real
 * file or font dialog. A scripted dialog runner, installed for the life of each picker test,
 * records what a picker asks for and hands back the answer the test chose, an empty answer
 * standing for Cancel. The tests then compare the picker's value, its events and the change count
 * of the form it sits on. The value converter does open a window of its own, so its test also has
 * to deliver Qt's deferred deletions by hand.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <optional>
#include <vector>

#include "EditorFormSpy.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"
#include "qv8/widgets/plot/editor/vEditorPickers.h"
#include "qv8/widgets/plot/editor/vValueConverterPicker.h"

#include <QTabWidget>

namespace qv8::plot {
namespace {

// Answers the file and font dialogs with what the test put in and keeps
// the requests.
class TSaveAnswer : public TvDialogRunner {
public:
    // Empty until a test fills it, so a save or open dialog counts as cancelled by default.
    std::optional<TvFileAnswer> Answer;
    std::optional<TFont> FontAnswer;
    std::vector<TvFileRequest> Requests;
    std::optional<TvFileAnswer> RunSave(QWidget*, const TvFileRequest& request) override {
        Requests.push_back(request);
        return Answer;
    }
    std::optional<TvFileAnswer> RunOpen(QWidget*, const TvFileRequest& request) override {
        Requests.push_back(request);
        return Answer;
    }
    std::optional<TFont> RunFont(QWidget*, const TFont&) override { return FontAnswer; }
};

class vEditorSavePickerTest : public ::testing::Test {
protected:
    vEditorSavePickerTest() {
        FPicker.SetOnClick([this](QObject*) { FEvents.push_back("click"); });
        FPicker.SetOnChange([this](QObject*) { FEvents.push_back("change:" + FPicker.FileName()); });
    }
    TSaveAnswer FRunner;
    // Refers to FRunner and is therefore declared after it: members are destroyed in reverse
    // order, so the override goes before the runner it points at.
    TvDialogRunnerOverride FOverride{FRunner};
    EditorFormSpy FForm;
    // Declared after the form it is given, so the picker is destroyed before the form is.
    TvComponentEditorSavePicker FPicker{&FForm};
    std::vector<QString> FEvents;
};

TEST(FileDialogStartNameTest, AFolderIsOfferedAsUntitledInIt) {
    struct Case {
        QString fileName;
        QString startName;
    };
    // A trailing separator, slash or backslash, is what marks a folder: "/home/a/" gains
    // "Untitled", "/home/a/plot.txt" stays as it is, and an empty name stays empty.
    for (const Case& c : {Case{"C:\\plots\\", "C:\\plots\\Untitled"}, Case{"/home/a/", "/home/a/Untitled"},
                          Case{"/home/a/plot.txt", "/home/a/plot.txt"}, Case{"", ""}}) {
        EXPECT_EQ(FileDialogStartName(c.fileName), c.startName) << c.fileName.toStdString();
    }
}

TEST_F(vEditorSavePickerTest, AConfirmedNameIsTakenAfterTheClickAndTellsTheForm) {
    FPicker.SetFileName("/data/");
    FRunner.Answer = TvFileAnswer{"/data/out.txt", 1};
    QTest::mouseClick(&FPicker, Qt::LeftButton);
    ASSERT_EQ(FRunner.Requests.size(), 1u);
    EXPECT_EQ(FRunner.Requests[0].FileName, "/data/Untitled");
    EXPECT_EQ(FPicker.FileName(), "/data/out.txt");
    EXPECT_EQ(FEvents, (std::vector<QString>{"click", "change:/data/out.txt"}));
    EXPECT_EQ(FForm.UserChanges, 1);
}

TEST_F(vEditorSavePickerTest, ACancelledDialogChangesNothingAndReportsFalse) {
    FPicker.SetFileName("/data/plot.txt");
    EXPECT_FALSE(FPicker.Execute());
    EXPECT_EQ(FPicker.FileName(), "/data/plot.txt");
    EXPECT_TRUE(FEvents.empty());
    EXPECT_EQ(FForm.UserChanges, 0);
}

TEST_F(vEditorSavePickerTest, TheDefaultFolderIsOfferedOnTheFirstRunOnly) {
    FPicker.SetDefaultDir("/defaultfolder");
    // No answer is set, so both runs are cancelled; even a cancelled run uses up the default
    // folder.
    FPicker.Execute();
    FPicker.Execute();
    ASSERT_EQ(FRunner.Requests.size(), 2u);
    EXPECT_TRUE(FRunner.Requests[0].InitialDir.contains("defaultfolder"));
    EXPECT_FALSE(FRunner.Requests[1].InitialDir.contains("defaultfolder"));
    EXPECT_EQ(FPicker.text(), "Save");
    EXPECT_EQ(FPicker.size(), QSize(75, 25));
}

TEST_F(vEditorSavePickerTest, TheOpenPickerStartsInItsFolderEveryTimeAndKeepsTheChosenFiles) {
    TvComponentEditorOpenPicker open(&FForm);
    int changes = 0;
    open.SetOnChange([&](QObject*) { ++changes; });
    open.SetDefaultDir("/defaultfolder");
    open.SetFileName("/data/");
    open.SetFileMustExist(true);
    FRunner.Answer = TvFileAnswer{"/data/in.txt", 1};
    QTest::mouseClick(&open, Qt::LeftButton);
    QTest::mouseClick(&open, Qt::LeftButton);
    ASSERT_EQ(FRunner.Requests.size(), 2u);
    EXPECT_EQ(FRunner.Requests[0].FileName, "/data/Untitled");
    EXPECT_TRUE(FRunner.Requests[0].FileMustExist);
    for (const TvFileRequest& request : FRunner.Requests) EXPECT_TRUE(request.InitialDir.contains("defaultfolder"));
    EXPECT_EQ(open.FileName(), "/data/in.txt");
    EXPECT_EQ(open.Files(), QStringList{"/data/in.txt"});
    // The second click confirms the same file again and still counts: a change is reported per
    // confirmation, not per different name.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(FForm.UserChanges, 2);
    EXPECT_EQ(open.text(), "Open");
}

TEST_F(vEditorSavePickerTest, TheFontPickerTakesOnlyAConfirmedFont) {
    TvComponentEditorFontPicker picker(&FForm);
    int changes = 0;
    picker.SetOnChange([&](QObject*) { ++changes; });
    const TFont before = picker.Font();
    // FontAnswer is still empty here, so this click is a cancelled dialog.
    QTest::mouseClick(&picker, Qt::LeftButton);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(picker.Font().Size(), before.Size());
    TFont chosen;
    chosen.SetSize(before.Size() + 5);
    FRunner.FontAnswer = chosen;
    QTest::mouseClick(&picker, Qt::LeftButton);
    EXPECT_EQ(picker.Font().Size(), before.Size() + 5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(FForm.UserChanges, 1);
    EXPECT_EQ(picker.text(), "Font");
}

// The value converter window opens on its page, translated, with the
// associated edit's number; only OK writes back, as if the user had typed.
TEST_F(vEditorSavePickerTest, TheValueConverterPickerWritesBackOnlyAConfirmedValue) {
    TvComponentEditorEdit edit(&FForm);
    edit.setGeometry(10, 20, 80, 21);
    edit.SetAsFloat(1.5);
    int updates = 0;
    edit.SetOnUpdate([&](QObject*) { ++updates; });
    TvComponentEditorValueConverterPicker picker(&FForm);
    picker.SetAssociate(&edit);
    // The picker places itself against the edit's right side: left is 10 + 80 = 90, the top stays
    // 20, and it is a square as high as the edit, 21 by 21.
    EXPECT_EQ(picker.geometry(), QRect(90, 20, 21, 21));
    EXPECT_EQ(picker.text(), "...");
    picker.SetDefaultPage(ivcptPrice32nd);
    QWidget* translated = nullptr;
    picker.SetTranslationMethod([&](QWidget* form) { translated = form; });
    int changes = 0;
    picker.SetOnChange([&](QObject*) { ++changes; });

    QTest::mouseClick(&picker, Qt::LeftButton);
    ASSERT_NE(picker.OpenForm(), nullptr);
    EXPECT_EQ(translated, picker.OpenForm());
    EXPECT_EQ(picker.OpenForm()->PageControl->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(picker.OpenForm()->Value(), 1.5);
    picker.OpenForm()->reject();
    // The closed window is deleted through a posted event. No event loop is running, so the test
    // delivers that event itself before it looks at OpenForm.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.OpenForm(), nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(updates, 0);

    // The rejected window is gone, so this click has to open a new one, and its accept is the only
    // source of the single update and the single change counted below.
    QTest::mouseClick(&picker, Qt::LeftButton);
    picker.OpenForm()->SetValue(2.25);
    picker.OpenForm()->accept();
    EXPECT_DOUBLE_EQ(picker.DateTime(), 2.25);
    EXPECT_EQ(edit.AsString(), "2.25");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(changes, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- The form base ----

TEST(vCustomEditorForm, CloseAsksOnCloseAndCreateAndDestroyFireTheirEvents) {
    // The using-declaration makes DoCreate callable from the test.
    struct TForm : TvCustomEditorForm {
        using TvCustomEditorForm::DoCreate;
    };
    auto* form = new TForm;
    int created = 0;
    bool destroyed = false;
    form->SetOnCreate([&](QObject*) { ++created; });
    form->DoCreate();
    EXPECT_EQ(created, 1);
    form->SetOnDestroy([&](QObject* sender) { destroyed = sender == form; });
    TCloseAction answer = TCloseAction::caNone;
    // The handler is offered caHide, and what it leaves in action decides: caNone keeps the window
    // open and makes close() return false, caHide hides it, and caFree has it deleted later.
    form->SetOnClose([&](QObject*, TCloseAction& action) {
        EXPECT_EQ(action, TCloseAction::caHide);
        action = answer;
    });
    form->show();
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    answer = TCloseAction::caHide;
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    answer = TCloseAction::caFree;
    // A QPointer turns null by itself when its object is deleted, so it can still be asked once
    // the raw pointer has become invalid.
    QPointer<TForm> guard = form;
    form->show();
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace qv8::plot
