// The value boxes of the main window's pages as the windows store them,
// through the window: Tab reaches every box of the page shown, a box
// reached by Tab selects nothing, a selection stays on view when the focus
// leaves, and the typed limit boxes take digits alone from keys and from
// an input method.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <vector>

#include "LevelEditingSupport.h"

namespace qv8::test {
namespace {

constexpr int kVolumePage = 6;

class ValueBoxes : public LevelEditingTest {
protected:
    void ShowPageActive(int page) {
        FWindow.show();
        FWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FWindow));
        ShowOnlyPage(FWindow, page);
        QApplication::processEvents();
    }
    static ValueBox* FocusedBox() {
        QWidget* focused = QApplication::focusWidget();
        return focused == nullptr ? nullptr : qobject_cast<ValueBox*>(focused->parentWidget());
    }
    std::vector<ValueBox*> ShownBoxes() const {
        std::vector<ValueBox*> shown;
        for (ValueBox* box : FWindow.findChildren<ValueBox*>())
            if (box->isVisible()) shown.push_back(box);
        return shown;
    }
    void PressTab() { QTest::keyClick(FWindow.windowHandle(), Qt::Key_Tab); }
};

// From a page's first box, Tab goes round the window's controls back to it
// and meets every box of the page once on the way, none of them selecting
// its text; the selection made in the first box stays on view.
TEST_F(ValueBoxes, TabReachesEveryBoxOfThePageShownOnceSelectingNothing) {
    for (const int page : {kVolumePage, 0, 2, 5}) {
        SCOPED_TRACE(page);
        ShowPageActive(page);
        const std::vector<ValueBox*> shown = ShownBoxes();
        ASSERT_GT(shown.size(), 3U);
        ValueBox* first = shown.front();
        first->SetFocus();
        first->Edit().setSelection(0, 2);
        const QString selected = first->Edit().selectedText();
        std::vector<ValueBox*> reached;
        for (int tabs = 0; tabs < 2000; ++tabs) {
            PressTab();
            ValueBox* box = FocusedBox();
            if (box == first) break;
            if (box == nullptr || (!reached.empty() && reached.back() == box)) continue;
            reached.push_back(box);
            EXPECT_FALSE(box->Edit().hasSelectedText()) << box->objectName().toStdString();
            EXPECT_EQ(first->Edit().selectedText(), selected);
        }
        ASSERT_EQ(FocusedBox(), first) << "Tab never came back to the first box";
        std::vector<ValueBox*> expected(shown.begin() + 1, shown.end());
        std::sort(expected.begin(), expected.end());
        std::vector<ValueBox*> met = reached;
        std::sort(met.begin(), met.end());
        EXPECT_EQ(met, expected);
        EXPECT_EQ(reached.size(), expected.size()) << "a box was met twice";
        for (ValueBox* box : shown) EXPECT_EQ(box->BorderColor(), clHighlightText) << box->objectName().toStdString();
    }
}

// A limit box takes what it is typed as digits only, full-width digits as
// theirs, and Enter applies them.
TEST_F(ValueBoxes, ALimitBoxTakesDigitsAloneFromKeysAndAnInputMethod) {
    Craft([](LUnitControl& m) {
        m.SetLimit(1, 70);
        m.SetGain(1, 0, 0);
    });
    RefreshAll();
    ShowPageActive(kVolumePage);
    auto& box = Get<ValueBox>("cvdLimitBackupInB");
    box.SetFocus();
    box.Edit().selectAll();
    for (const char16_t* key : {u"\uFF17", u"\u0663", u"a", u"-", u"."})
        QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), Qt::Key_unknown, QString::fromUtf16(key),
                            Qt::NoModifier);
    QInputMethodEvent composing(QStringLiteral("zhong"), {});
    QApplication::sendEvent(QGuiApplication::focusObject(), &composing);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ab\u4E2D\uFF12"));
    QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    EXPECT_EQ(box.Text(), QStringLiteral("72"));
    QTest::keyClick(FWindow.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(Model().GetLimit(1), 72);
    EXPECT_EQ(box.Text(), QStringLiteral(" 72"));
}

// The volume page with the focus in the music limit box, part of the
// microphone limit box's text selected before the focus left it; to
// $QV8_SCREENSHOT_DIR when set, else main-window-screenshots/.
TEST_F(ValueBoxes, ScreenshotOfThePageWithTheFocusInABox) {
    ShowPageActive(kVolumePage);
    auto& microphone = Get<ValueBox>("cvdMicLimitBackup");
    microphone.SetFocus();
    microphone.Edit().setSelection(1, 2);
    Get<ValueBox>("cvdLimitBackupInB").SetFocus();
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral("main-window-screenshots"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/main-window-focus-in-a-value-box.png");
    EXPECT_TRUE(FWindow.grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace qv8::test
