// Pictures of the seven pages at the design size in Simplified Chinese, for
// a person to look at. They go to $QV8_SCREENSHOT_DIR when it is set (the
// screenshot script sets it), else to main-window-screenshots/ in the test's
// working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "mainwindow/TfmMain.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

QString ScreenshotFolder() {
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("main-window-screenshots"));
    QDir().mkpath(folder);
    return folder;
}

// Shows page (0..6) the way a user's click on its button does: the page's
// two groups visible and in front, its button down and lime.
void ShowPage(TfmMain& window, int page) {
    const QString suffix = page == 6   ? QStringLiteral("Gain")
                           : page < 2 ? QStringLiteral("In") + QChar(u'A' + page)
                                      : QStringLiteral("Out") + QChar(u'1' + page - 2);
    const QStringList all = {QStringLiteral("Gain"), QStringLiteral("InA"),  QStringLiteral("InB"), QStringLiteral("Out1"),
                             QStringLiteral("Out2"), QStringLiteral("Out3"), QStringLiteral("Out4")};
    for (const QString& s : all) {
        const bool shown = s == suffix;
        window.ControlAs<QWidget>(QStringLiteral("grpFft") + s)->setVisible(shown);
        window.ControlAs<QWidget>(QStringLiteral("grpParam") + s)->setVisible(shown);
        auto* button = window.ControlAs<TPbBmpButton>(QStringLiteral("bmbMenu") + s);
        TFont font = button->Font();
        font.SetColor(shown ? 0x00FF00 : 0xFFFFFF);
        button->SetFont(font);
        if (shown) button->SetDown(true);
    }
    window.ControlAs<QWidget>(QStringLiteral("grpFft") + suffix)->raise();
    window.ControlAs<QWidget>(QStringLiteral("grpParam") + suffix)->raise();
}

TEST(MainWindowScreenshots, EachPageAtTheDesignSizeInChinese) {
    TfmMain window;
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.Language(), QStringLiteral("ChineseGB"));
    const char* const names[7] = {"1-microphone", "2-music", "3-main", "4-centre", "5-subwoofer", "6-effect", "0-volume"};
    const QString folder = ScreenshotFolder();
    for (int page = 0; page <= 6; ++page) {
        ShowPage(window, page);
        // A high band selected shows its 12.13 kHz read-out whole.
        if (page == 0) {
            auto* band9 = window.ControlAs<TPbBmpButton>(QStringLiteral("bmbEq9InA"));
            band9->SetDown(true);
            band9->Click();
        }
        QApplication::processEvents();
        const QPixmap picture = window.grab();
        EXPECT_EQ(picture.size(), QSize(TfmMain::kDesignWidth, TfmMain::kDesignHeight));
        const QString file = folder + QStringLiteral("/main-window-%1.png").arg(QString::fromLatin1(names[page]));
        EXPECT_TRUE(picture.save(file)) << file.toStdString();
    }
}

}  // namespace
}  // namespace qv8
