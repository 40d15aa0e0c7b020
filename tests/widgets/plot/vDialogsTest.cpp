#include <gtest/gtest.h>

#include <QWidget>

#include "platform/Exception.h"
#include "widgets/plot/base/vDialogs.h"

namespace qv8::plot {
namespace {

// Answers every dialog from what the test put in, and records the requests.
class TFakeRunner : public TvDialogRunner {
public:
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
    TvDialogRunnerOverride FOverride{FRunner};
    QWidget FForm;
};

TEST_F(vDialogsTest, FilterConversion) {
    EXPECT_EQ(ConvertFilter("Text|*.txt", true), QString("Text") + QChar(0) + "*.txt" + QChar(0) + QChar(0));
    EXPECT_EQ(ConvertFilter("", true), QString(QChar(0)));
    EXPECT_EQ(ConvertFilter("", false), QString());
}

TEST_F(vDialogsTest, ColorDialogNeedsAWidgetOwnerAndStoresTheChoice) {
    QObject notAWidget;
    TvColorDialog orphan(&notAWidget);
    EXPECT_THROW(orphan.Execute(), Exception);
    TvColorDialog dialog(&FForm);
    dialog.SetColor(clBtnFace);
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
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Height(), -20);
    EXPECT_EQ(dialog.Font().Charset(), TFont::DEFAULT_CHARSET);
    EXPECT_TRUE(dialog.Font().Style().Contains(TFontStyle::fsBold));
    chosen.SetName("Arial");
    FRunner.Font = chosen;
    dialog.Execute();
    EXPECT_EQ(dialog.Font().Charset(), 134);
}

TEST_F(vDialogsTest, OpenDialogWithoutAnOwnerShowsNothing) {
    TvOpenDialog dialog;
    FRunner.File = TvFileAnswer{"/tmp/a.txt", 1};
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "");
}

TEST_F(vDialogsTest, OpenDialogMultiSelectGivesFullPaths) {
    TvOpenDialog dialog(&FForm);
    dialog.SetAllowMultiSelect(true);
    dialog.SetFileName(QString(300, u'x'));
    FRunner.File = TvFileAnswer{QString("/data") + QChar(0) + "a.txt" + QChar(0) + "/other/b.txt" + QChar(0), 1};
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(FRunner.LastRequest.FileName.size(), 260);
    EXPECT_EQ(FRunner.LastRequest.InitialDir, ".");
    EXPECT_EQ(dialog.Files(), (QStringList{"/data/a.txt", "/other/b.txt"}));
    EXPECT_EQ(dialog.FileName(), "/data/a.txt");
    FRunner.File = TvFileAnswer{"/data/only.txt", 1};
    dialog.Execute();
    EXPECT_EQ(dialog.Files(), QStringList{"/data/only.txt"});
}

TEST_F(vDialogsTest, SaveDialogAppendsTheChosenExtension) {
    TvSaveDialog dialog(&FForm);
    dialog.SetFilter("Bitmap|*.bmp|PNG picture|*.png");
    FRunner.File = TvFileAnswer{"/tmp/plot", 2};
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/tmp/plot.png");
    EXPECT_EQ(dialog.ReturnExt(), ".png");
    FRunner.File = TvFileAnswer{"/tmp/plot.png", 2};
    dialog.Execute();
    EXPECT_EQ(dialog.FileName(), "/tmp/plot.png");
    dialog.SetFilter("All|*.*");
    FRunner.File = TvFileAnswer{"/tmp/plot", 1};
    dialog.Execute();
    EXPECT_EQ(dialog.FileName(), "/tmp/plot");
    EXPECT_EQ(FRunner.LastRequest.FilterIndex, 2);
}

}  // namespace
}  // namespace qv8::plot
