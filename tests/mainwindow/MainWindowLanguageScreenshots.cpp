// Pictures of every page in English, reached through the language menu and
// the page buttons as a user reaches them, the volume page in Simplified
// Chinese after switching back, and the effect page's stereo echo layout in
// both languages, for a person to look at. They go where the Chinese page
// pictures go ($QV8_SCREENSHOT_DIR, else main-window-screenshots/).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "mainwindow/TfmMain.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

QString Folder() {
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("main-window-screenshots"));
    QDir().mkpath(folder);
    return folder;
}

const char* const kLanguageSuffixes[7] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4", "Gain"};
const char* const kNames[7] = {"1-microphone", "2-music", "3-main", "4-centre", "5-subwoofer", "6-effect", "0-volume"};

void Save(TfmMain& window, const QString& name) {
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    EXPECT_EQ(picture.size(), QSize(TfmMain::kDesignWidth, TfmMain::kDesignHeight));
    const QString file = Folder() + QStringLiteral("/main-window-%1.png").arg(name);
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

void ShowLanguagePage(TfmMain& window, int page) {
    auto* button = window.ControlAs<TPbBmpButton>(QStringLiteral("bmbMenu") + QString::fromLatin1(kLanguageSuffixes[page]));
    button->SetDown(true);
    window.bmbMenuInAClick(button);
    ASSERT_EQ(window.Page(), page);
}

void ShowStereoEcho(TfmMain& window, bool stereo) {
    window.SetNoSend(true);
    window.UnitControl().SetEchoStereo(stereo ? 1 : 0);
    window.RefreshAllControls();
    window.SetNoSend(false);
}

TEST(MainWindowScreenshots, EveryPageInEnglishAndTheEffectPageInStereoInBothLanguages) {
    TfmMain window;
    window.show();
    QApplication::processEvents();
    window.ControlAs<QAction>(QStringLiteral("English"))->trigger();
    ASSERT_EQ(window.Language(), QStringLiteral("English"));
    for (int page = 0; page <= 6; ++page) {
        ShowLanguagePage(window, page);
        // A high band selected shows its 12.13 kHz read-out whole.
        if (page == 0) {
            auto* band9 = window.ControlAs<TPbBmpButton>(QStringLiteral("bmbEq9InA"));
            band9->SetDown(true);
            band9->Click();
        }
        Save(window, QStringLiteral("en-") + QString::fromLatin1(kNames[page]));
    }
    ShowLanguagePage(window, 5);
    ShowStereoEcho(window, true);
    Save(window, QStringLiteral("en-6-effect-stereo"));

    window.ControlAs<QAction>(QStringLiteral("ChineseSimplified"))->trigger();
    ASSERT_EQ(window.Language(), QStringLiteral("ChineseGB"));
    Save(window, QStringLiteral("6-effect-stereo"));
    ShowStereoEcho(window, false);
    ShowLanguagePage(window, 6);
    Save(window, QStringLiteral("zh-after-english-0-volume"));
}

}  // namespace
}  // namespace qv8
