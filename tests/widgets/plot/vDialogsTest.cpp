/*
 * Runs the colour, font, open and save dialogs against a fake runner, so the fixture's tests reach
 * the code around a dialog without a window opening. A test puts an answer into the runner, calls
 * Execute, then checks both the request the runner recorded and what the dialog kept of the
 * answer. The tests of the font and colour dialog build the real Qt dialog instead, and one of
 * them lets the desktop runner open it modally. Two further tests check the filter texts alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/base/vFontColorDialog.h"

namespace qv8::plot {
namespace {

// Answers every dialog from what the test put in, and records the requests.
class TFakeRunner : public TvDialogRunner {
public:
    // An empty answer stands for a cancelled dialog: Execute then returns false. The three answers
    // start empty, so a test that sets none of them tests the cancel path.
    std::optional<TColor> Color;
    std::optional<TFont> Font;
    std::optional<TvFileAnswer> File;
    TvFileRequest LastRequest;
    TColor LastInitialColor = 0;

    std::optional<TColor> RunColor(QWidget*, TColor initial) override {
        LastInitialColor = initial;
        return Color;
    }
    std::optional<TFont> RunFont(QWidget*, const TFont&) override { return Font; }
    std::optional<TvFileAnswer> RunOpen(QWidget*, const TvFileRequest& request) override {
        LastRequest = request;
        return File;
    }
    std::optional<TvFileAnswer> RunSave(QWidget*, const TvFileRequest& request) override {
        LastRequest = request;
        return File;
    }
};

class vDialogsTest : public ::testing::Test {
protected:
    TFakeRunner FRunner;
    // Must stay declared after FRunner: it takes a reference to the runner when built, and members
    // are destroyed in reverse order, so the override is gone before the runner it points to.
    TvDialogRunnerOverride FOverride{FRunner};
    QWidget FForm;
};

TEST_F(vDialogsTest, FilterConversion) {
    // Each part ends in a null character and one more null closes the list. The nulls are appended
    // as QChar values because one inside a plain literal would end the text there.
    EXPECT_EQ(ConvertFilter("Text|*.txt", true), QString("Text") + QChar(0) + "*.txt" + QChar(0) + QChar(0));
    // For an empty filter the flag decides the result: a lone null with true, a null string with
    // false.
    EXPECT_EQ(ConvertFilter("", true), QString(QChar(0)));
    EXPECT_EQ(ConvertFilter("", false), QString());
}

// The file dialogs show each description once, with its patterns after it
// only where the description does not already end in them.
TEST_F(vDialogsTest, FileDialogFiltersShowTheirPatternsOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"Config (*.cfg)|*.cfg|All Files (*.*)|*.*", "Config (*.cfg);;All Files (*.*)"},
        {"Bitmap (*.bmp)|*.bmp", "Bitmap (*.bmp)"},
        {"Text|*.txt|All|*.*", "Text (*.txt);;All (*.*)"},
        {"Pictures|*.png;*.jpg", "Pictures (*.png *.jpg)"},
        {"Pictures (*.png *.jpg)|*.png;*.jpg", "Pictures (*.png *.jpg)"},
        {"Old (*.dat)|*.log", "Old (*.dat) (*.log)"},
        {"", ""},
    };
    // Semicolons between patterns become spaces, as Qt separates them. "Pictures (*.png *.jpg)" is
    // recognised as already ending in its patterns despite that difference, while "Old (*.dat)"
    // with *.log gets a second bracket because the two do not match.
    for (const auto& [filter, shown] : cases) EXPECT_EQ(QtFileDialogFilter(filter), shown) << filter;
}

TEST_F(vDialogsTest, ColorDialogNeedsAWidgetOwnerAndStoresTheChoice) {
    QObject notAWidget;
    TvColorDialog orphan(&notAWidget);
    EXPECT_THROW(orphan.Execute(), Exception);
    TvColorDialog dialog(&FForm);
    dialog.SetColor(clBtnFace);
    // FRunner.Color is still empty, so this is a cancel. The runner was asked all the same, and it
    // received the system colour already resolved to plain RGB.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(FRunner.LastInitialColor, ColorToRGB(clBtnFace));
    FRunner.Color = clRed;
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), clRed);
}

TEST_F(vDialogsTest, FontDialogCopiesTheCharsetOnlyForANewFace) {
    TvFontDialog dialog(&FForm);
    TFont chosen;
    chosen.SetName("ms sans serif");
    chosen.SetCharset(134);
    chosen.SetHeight(-20);
    chosen.SetStyle(TFontStyle::fsBold);
    FRunner.Font = chosen;
    // This answer does not count as a new face, so its charset 134 is dropped while its height and
    // style are taken over.
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Height(), -20);
    EXPECT_EQ(dialog.Font().Charset(), TFont::DEFAULT_CHARSET);
    EXPECT_TRUE(dialog.Font().Style().Contains(TFontStyle::fsBold));
    // Arial is a new face for the dialog, so this time charset 134 comes along.
    chosen.SetName("Arial");
    FRunner.Font = chosen;
    dialog.Execute();
    EXPECT_EQ(dialog.Font().Charset(), 134);
}

// The font dialog shows the font's colour with its effects and gives back
// what the user chose of both.
TEST(vFontColorDialogTest, ShowsAndReturnsTheColourWithTheEffects) {
    TFont initial;
    initial.SetName("Arial");
    initial.SetHeight(-13);
    initial.SetColor(clRed);
    initial.SetStyle(TFontStyle::fsUnderline);
    TvFontColorDialog dialog(initial);
    EXPECT_EQ(dialog.ColorList()->currentText(), "Red");
    EXPECT_EQ(dialog.ColorList()->count(), 16);
    EXPECT_TRUE(dialog.FontChooser()->currentFont().underline());
    // The colour value holds blue in its high byte, green in the middle and red in the low byte,
    // so Navy comes back below as 0x800000.
    dialog.ColorList()->setCurrentIndex(dialog.ColorList()->findText("Navy"));
    // The pick starts from the chooser's current font, so only the two effects differ and the
    // height of -13 can be checked for surviving the round trip.
    QFont struck = dialog.FontChooser()->currentFont();
    struck.setUnderline(false);
    struck.setStrikeOut(true);
    dialog.FontChooser()->setCurrentFont(struck);
    const TFont chosen = dialog.SelectedFont();
    EXPECT_EQ(chosen.Color(), TColor(0x800000));
    EXPECT_TRUE(chosen.Style().Contains(TFontStyle::fsStrikeOut));
    EXPECT_FALSE(chosen.Style().Contains(TFontStyle::fsUnderline));
    EXPECT_EQ(chosen.Height(), -13);
    // The environment variable wins over the folder compiled in through the macro. Saving does not
    // create folders, so the chosen one must exist or the expectation fails.
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral(QV8_PLOT_TEST_OUTPUT_DIR));
    EXPECT_TRUE(dialog.grab().save(QDir(folder).filePath("plot-font-colour-dialog.png")));

    // A colour outside the sixteen is kept as the "Custom" entry; a system
    // colour shows as the colour it stands for.
    initial.SetColor(0x123456);
    TvFontColorDialog custom(initial);
    EXPECT_EQ(custom.ColorList()->currentText(), "Custom");
    EXPECT_EQ(custom.SelectedFont().Color(), TColor(0x123456));
    initial.SetColor(clWindowText);
    TvFontColorDialog system(initial);
    EXPECT_EQ(system.ColorList()->currentText(), "Black");
}

// The sample text of the font choice shows the chosen colour, from the
// start and after a pick in the colour list.
TEST(vFontColorDialogTest, TheSampleShowsTheChosenColour) {
    TFont initial;
    initial.SetColor(clRed);
    TvFontColorDialog dialog(initial);
    // The name is the one Qt gives the sample field inside its own font dialog. The assertion
    // stops the test before the null pointer is used, should a Qt version name the field
    // otherwise.
    const auto* sample = dialog.FontChooser()->findChild<QLineEdit*>("qt_fontDialog_sampleEdit");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(Qt::red));
    QComboBox* colors = dialog.ColorList();
    dialog.show();
    // The key goes to the window, which passes it to the widget with the focus. The window must be
    // active and the list focused first, or the key would not reach the colour list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    colors->setFocus();
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Home);  // Black, the first
    EXPECT_EQ(colors->currentText(), "Black");
    EXPECT_EQ(sample->palette().color(QPalette::Text), QColor(Qt::black));
}

// The desktop's runner opens that dialog for the font pickers, and a colour
// chosen in it comes back with the font.
TEST(vFontColorDialogTest, TheDesktopRunnerReturnsTheChosenColour) {
    QWidget owner;
    TFont initial;
    initial.SetColor(clBlack);
    bool seen = false;
    // Queued before RunFont because that call blocks in the dialog's own event loop, and the timer
    // fires inside that loop. Accepting the dialog there is what lets RunFont return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TvFontColorDialog*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (!dialog) return;
        dialog->SetColor(0x00FF00);
        dialog->accept();
    });
    TvDialogRunner desktop;
    const std::optional<TFont> chosen = desktop.RunFont(&owner, initial);
    // Checked first, to tell a dialog that was not found from one whose answer got lost.
    ASSERT_TRUE(seen);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->Color(), TColor(0x00FF00));
}

TEST_F(vDialogsTest, OpenDialogWithoutAnOwnerShowsNothing) {
    TvOpenDialog dialog;
    // An answer is ready, so the false result comes from the missing owner and not from a cancel.
    FRunner.File = TvFileAnswer{"/tmp/a.txt", 1};
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "");
}

TEST_F(vDialogsTest, OpenDialogMultiSelectGivesFullPaths) {
    TvOpenDialog dialog(&FForm);
    dialog.SetAllowMultiSelect(true);
    // Longer than the request may carry: the 300 characters are cut to 260 before the runner sees
    // them.
    dialog.SetFileName(QString(300, u'x'));
    // A multiple choice comes as the folder followed by the names, separated by nulls. "a.txt" is
    // joined to "/data", while "/other/b.txt" is already absolute and stays as it is. FileName
    // then gives the first of the list.
    FRunner.File = TvFileAnswer{QString("/data") + QChar(0) + "a.txt" + QChar(0) + "/other/b.txt" + QChar(0), 1};
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(FRunner.LastRequest.FileName.size(), 260);
    EXPECT_EQ(FRunner.LastRequest.InitialDir, ".");
    EXPECT_EQ(dialog.Files(), (QStringList{"/data/a.txt", "/other/b.txt"}));
    EXPECT_EQ(dialog.FileName(), "/data/a.txt");
    // Without nulls the answer is one full path. It replaces the earlier list and is not added to
    // it.
    FRunner.File = TvFileAnswer{"/data/only.txt", 1};
    dialog.Execute();
    EXPECT_EQ(dialog.Files(), QStringList{"/data/only.txt"});
}

TEST_F(vDialogsTest, SaveDialogAppendsTheChosenExtension) {
    TvSaveDialog dialog(&FForm);
    dialog.SetFilter("Bitmap|*.bmp|PNG picture|*.png");
    // Filter indexes count from 1, so 2 means the PNG entry and "/tmp/plot" becomes
    // "/tmp/plot.png".
    FRunner.File = TvFileAnswer{"/tmp/plot", 2};
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/tmp/plot.png");
    EXPECT_EQ(dialog.ReturnExt(), ".png");
    // The name already ends in the chosen extension, which must not be added twice.
    FRunner.File = TvFileAnswer{"/tmp/plot.png", 2};
    dialog.Execute();
    EXPECT_EQ(dialog.FileName(), "/tmp/plot.png");
    // The pattern *.* names no extension, so the file name stays bare.
    dialog.SetFilter("All|*.*");
    FRunner.File = TvFileAnswer{"/tmp/plot", 1};
    dialog.Execute();
    EXPECT_EQ(dialog.FileName(), "/tmp/plot");
    // The request was recorded before the answer of 1 arrived, so it still shows the 2 chosen in
    // the run before: the dialog opens again on the last filter used.
    EXPECT_EQ(FRunner.LastRequest.FilterIndex, 2);
}

}  // namespace
}  // namespace qv8::plot
