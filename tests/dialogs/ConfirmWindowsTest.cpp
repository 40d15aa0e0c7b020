/*
 * Checks the editor's small windows, both for what they do to the model and for how they behave as
 * windows. The reset question is answered through its buttons and the equaliser bands are read
 * back, and the information window is measured with messages of different lengths. A table of the
 * fixed windows then feeds two tests, one reading their window flags and one minimising and
 * maximising them. Each test gets a new main window with its own set of secondary windows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>

#include <functional>

#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmGate.h"
#include "dialogs/TfmIpAddress.h"
#include "dialogs/TfmLockWindows.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "mainwindow/TfmMain.h"
#include "protocol/LUnitControl.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

class ConfirmWindows : public ::testing::Test {
protected:
    // Has to come before the secondary windows, which are built from it and must be destroyed
    // first.
    TfmMain main;
    EditorWindows windows{main};
};

TEST_F(ConfirmWindows, PeqResetOkResetsOnlyTheEqualiserOfThePageThatAsked) {
    LUnitControl& model = main.UnitControl();
    const BandSlot changed{10, 200, 30, 0};
    // Both equalisers get the same change in the same band, so a reset that reached the wrong one,
    // or both, would show.
    model.SetPeqBand(0, 2, changed, false);  // microphone
    model.SetPeqBand(1, 2, changed, false);  // music

    windows.ShowPeqResetWindow(1);
    ASSERT_TRUE(windows.PeqReset().isVisible());
    EXPECT_EQ(windows.PeqReset().windowTitle(), main.GetText(QStringLiteral("SID_PEQRST")));
    EXPECT_EQ(windows.PeqReset().Question(), main.GetText(QStringLiteral("SID_PEQRST_RESET")));
    windows.PeqReset().PressOk();

    EXPECT_FALSE(windows.PeqReset().isVisible());
    EXPECT_EQ(model.GetPeqBand(1, 2), LUnitControl::GetDefaultPeqBand(1, 2)) << "the music equaliser is reset";
    EXPECT_EQ(model.GetPeqBand(0, 2), changed) << "the microphone's is not";
}

TEST_F(ConfirmWindows, PeqResetCancelChangesNothing) {
    LUnitControl& model = main.UnitControl();
    const BandSlot changed{10, 200, 30, 0};
    model.SetPeqBand(1, 0, changed, false);
    windows.ShowPeqResetWindow(1);
    windows.PeqReset().PressCancel();
    EXPECT_FALSE(windows.PeqReset().isVisible());
    EXPECT_EQ(model.GetPeqBand(1, 0), changed);
}

TEST_F(ConfirmWindows, MessageListStartsWithItsLineAndClears) {
    EXPECT_EQ(windows.Memo().windowTitle(), QStringLiteral("Message List"));
    EXPECT_EQ(windows.Memo().Text(), QStringLiteral("Memo"));
    windows.Memo().ClearClick();
    EXPECT_TRUE(windows.Memo().Text().isEmpty());
    EXPECT_FALSE(windows.Memo().isVisible()) << "nothing in the program shows it";
}

// Whether the label shows its whole text in the room it has.
bool ShowsWhole(const QLabel& label) {
    const QRect room = label.contentsRect();
    if (!label.wordWrap()) return label.sizeHint().width() <= label.width() && label.sizeHint().height() <= label.height();
    const QFontMetrics metrics(label.font());
    for (const QString& word : label.text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > room.width()) return false;
    }
    return label.heightForWidth(label.width()) <= label.height();
}

TEST_F(ConfirmWindows, TheInformationWindowShowsEveryMessageWhole) {
    TfmInformation& window = windows.Information();
    auto* label = window.findChild<QLabel*>(QStringLiteral("lbMessage"));
    auto* ok = window.findChild<TPbBmpButton*>(QStringLiteral("btnOK"));
    // Fatal checks, since both pointers are dereferenced below.
    ASSERT_NE(label, nullptr);
    ASSERT_NE(ok, nullptr);
    const char* const messages[] = {
        "You Must Connect First !!",
        "WRITE ERROR: No such file or directory",
        "READ ERROR: /home/somebody/karaoke/room-7/presets/a-rather-long-unit-file-name.unt",
        "\xe6\x9c\xaa\xe5\x8f\x91\xe7\x8e\xb0USB\xe7\xa1\xac\xe4\xbb\xb6\xef\xbc\x8c\xe7\xa1\xae\xe8\xae\xa4"
        "\xe8\xbf\x9b\xe5\x85\xa5\xe6\xbc\x94\xe7\xa4\xba\xe6\xa8\xa1\xe5\xbc\x8f\xe3\x80\x82",
    };
    for (const char* message : messages) {
        // The last message is spelt as UTF-8 bytes; read as Latin-1, each byte would become a
        // character of its own.
        window.ShowMessage(QString::fromUtf8(message));
        EXPECT_TRUE(ShowsWhole(*label)) << message;
        // Starts at 0, 0 because the geometry of the children is relative to the window and not to
        // the screen.
        const QRect client(QPoint(0, 0), window.size());
        EXPECT_TRUE(client.contains(label->geometry())) << message;
        EXPECT_TRUE(client.contains(ok->geometry())) << message;
        // The bottom of a QRect is the last row inside it: a label at y 10 with height 20 has
        // bottom 29, so a button at 30 passes.
        EXPECT_GT(ok->y(), label->geometry().bottom()) << message;
        window.hide();
    }
    window.ShowMessage(QString::fromUtf8(messages[1]));
    EXPECT_TRUE(window.grab().save(QStringLiteral(QV8_SCREENSHOT_DIR "/information-long-message.png")));
    window.hide();

    // Shown after longer messages, so this proves that the window returns to its own size and does
    // not only grow.
    window.ShowMessage(QString::fromUtf8(messages[0]));
    EXPECT_EQ(window.size(), QSize(TfmInformation::kClientWidth, TfmInformation::kClientHeight))
        << "a message that fits keeps the window's own size";
    window.hide();
}


// The fixed windows as the program opens them: modal over the main window.
struct FixedWindowCase {
    const char* name;
    std::function<QDialog&(EditorWindows&)> window;
    bool closable;  // all but the progress and scan windows, which only their operation closes
};

// The rows hold functions because the table exists before the windows do; each test passes in its
// own set. The written return type is needed: without it a lambda would return by value, and a
// QDialog cannot be copied.
const FixedWindowCase kFixedWindows[] = {
    {"information", [](EditorWindows& w) -> QDialog& { return w.Information(); }, true},
    {"exit", [](EditorWindows& w) -> QDialog& { return w.Exit(); }, true},
    {"factory defaults", [](EditorWindows& w) -> QDialog& { return w.Factory(); }, true},
    {"lock setup", [](EditorWindows& w) -> QDialog& { return w.LockSetup(); }, true},
    {"unlock", [](EditorWindows& w) -> QDialog& { return w.Unlock(); }, true},
    {"about", [](EditorWindows& w) -> QDialog& { return w.About(); }, true},
    {"progress", [](EditorWindows& w) -> QDialog& { return w.Process(); }, false},
    {"scan", [](EditorWindows& w) -> QDialog& { return w.Scan(); }, false},
    {"gate", [](EditorWindows& w) -> QDialog& { return w.Gate(); }, true},
    {"compressor", [](EditorWindows& w) -> QDialog& { return w.Comp(); }, true},
    {"connect address", [](EditorWindows& w) -> QDialog& { return w.ConnectAddress(); }, true},
    {"device address", [](EditorWindows& w) -> QDialog& { return w.ChangeAddress(); }, true},
};

// A frame that names none of close, minimise and maximise is taken by some
// window managers as offering all of them; the fixed windows name close
// alone, the progress window names nothing and is a caption only.
TEST_F(ConfirmWindows, FixedWindowsOfferNeitherMinimiseNorMaximise) {
    for (const FixedWindowCase& row : kFixedWindows) {
        const Qt::WindowFlags flags = row.window(windows).windowFlags();
        // Compared under the mask because the type values share bits: a tool window contains the
        // bits of Qt::Dialog and would pass testFlag.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << row.name;
        // Without this hint Qt adds its default title bar buttons by itself.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << row.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << row.name;
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << row.name;
        // Qt names the system menu with the close button; the window
        // manager's menu then offers only the functions named.
        EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), row.closable) << row.name;
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), row.closable) << row.name;
    }
    EXPECT_TRUE(windows.Process().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(windows.Scan().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Minimised by the window manager anyway (a key binding, or the iconify of
// the whole window group), a fixed window comes straight back, and so does
// the main window it was opened over.
TEST_F(ConfirmWindows, AMinimisedFixedWindowComesBackWithTheMainWindow) {
    main.show();
    for (const FixedWindowCase& row : kFixedWindows) {
        for (bool groupIconified : {false, true}) {
            QDialog& window = row.window(windows);
            // Set while the window is hidden, since Qt applies a changed modality only when the
            // window is next shown.
            window.setWindowModality(Qt::ApplicationModal);
            window.show();
            if (groupIconified) main.setWindowState(Qt::WindowMinimized);
            window.setWindowState(Qt::WindowMinimized);
            // Lets the window react to the state change before its state is checked.
            QApplication::processEvents();
            const std::string how = std::string(row.name) + (groupIconified ? ", with the main window" : "");
            EXPECT_TRUE(window.isVisible()) << how;
            EXPECT_FALSE(window.isMinimized()) << how;
            EXPECT_FALSE(main.isMinimized()) << how;
            window.setWindowState(Qt::WindowMaximized);
            QApplication::processEvents();
            EXPECT_FALSE(window.isMaximized()) << how;
            // The minimum size of a fixed window is its only size, so equality shows that the
            // attempt to maximise changed nothing.
            EXPECT_EQ(window.size(), window.minimumSize()) << how << ": keeps its fixed size";
            // Each window is taken down before the next one opens; the progress window is ended by
            // its own Finish.
            if (auto* progress = qobject_cast<TfmProcess*>(&window)) {
                progress->Finish();
            } else {
                window.hide();
            }
            // A failed check does not stop the loop, so the main window is restored here and
            // cannot start the next round minimised.
            main.setWindowState(Qt::WindowNoState);
        }
    }
}

}  // namespace
}  // namespace qv8
