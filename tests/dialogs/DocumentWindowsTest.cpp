/*
 * Drives the document windows as a user would, by resizing, key presses, wheel events and closing,
 * and checks where the content, the scroll bars and the window size end up. The fixture builds a
 * fresh main window and set of editor windows for each test, so no scroll position or size carries
 * over between tests. Inside one test, the loops close each window they have shown before going
 * on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "dialogs/DocumentWindows.h"
#include "dialogs/EditorWindows.h"
#include "mainwindow/TfmMain.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GpOfficeImage.h"
#include "qv8/widgets/gdiplus/RTFLabel.h"

namespace qv8 {
namespace {

class DocumentWindows : public ::testing::Test {
protected:
    TfmDocument& Window(DocumentKind kind, bool english) { return windows.Document(kind, english); }
    // Delivered to the scroll area's viewport, where Qt sends real wheel input, and handled before
    // sendEvent returns, so a test can check the position on the next line. The angle is in
    // eighths of a degree, 120 for one notch, and a positive one scrolls up.
    static void Wheel(TfmDocument& window, int angle) {
        QWidget* viewport = window.Scroller()->viewport();
        QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    TfmMain main;
    // Declared after main, which it is built on and must not outlive.
    EditorWindows windows{main};
};

TEST_F(DocumentWindows, TheContentIsCentredFromTheThresholdOn) {
    struct Case {
        DocumentKind kind;
        bool english;
        int width;
        int left;
    };
    // The expected values fit an infrared content 630 wide: (930 - 630) / 2 = 150, and 731 leaves
    // 101 / 2 = 50 in whole pixels. At 729 halving would give 49, so that row shows the fixed
    // margin taking over.
    const Case cases[] = {
        {DocumentKind::InfraredCode, true, 930, 150},   {DocumentKind::InfraredCode, false, 729, 50},
        {DocumentKind::InfraredCode, false, 731, 50},   {DocumentKind::Rs232Code, false, 950, 150},
        {DocumentKind::Rs232Code, true, 500, 50},       {DocumentKind::WorkingStatus, false, 901, 160},
        {DocumentKind::WorkingStatus, true, 599, 10},
    };
    for (const Case& c : cases) {
        TfmDocument& window = Window(c.kind, c.english);
        SCOPED_TRACE(window.objectName().toStdString() + " at " + std::to_string(c.width));
        // Shown first, because Qt holds back the resize event of a hidden widget until it is
        // shown.
        window.show();
        window.resize(c.width, 666);
        EXPECT_EQ(window.Content()->x(), c.left);
        window.close();
    }
}

TEST_F(DocumentWindows, KeysAndTheWheelScrollWithinTheScrollBarsLimits) {
    TfmDocument& window = Window(DocumentKind::Rs232Code, false);
    window.show();
    // The page steps below are one window height, so another height would make the expected
    // figures wrong.
    ASSERT_EQ(window.height(), 666);
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(window.VerticalPosition(), 666);
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(window.VerticalPosition(), 696);
    // A notch down adds 30 like the Down key, 696 + 30 = 726; the three notches up that follow
    // take off only 30 again.
    Wheel(window, -120);
    EXPECT_EQ(window.VerticalPosition(), 726) << "one step per wheel event, whatever its size";
    Wheel(window, 360);
    EXPECT_EQ(window.VerticalPosition(), 696);
    QTest::keyClick(&window, Qt::Key_Up);
    QTest::keyClick(&window, Qt::Key_PageUp);
    EXPECT_EQ(window.VerticalPosition(), 0);
    QTest::keyClick(&window, Qt::Key_PageUp);
    EXPECT_EQ(window.VerticalPosition(), 0) << "the top stops it";
    // Five pages ask for 5 * 666 = 3330, past the end of the document.
    for (int i = 0; i < 5; ++i) QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(window.VerticalPosition(), window.Scroller()->verticalScrollBar()->maximum()) << "so does the bottom";

    // Narrow enough to give the horizontal bar a range; the second Left then starts from 0 and
    // must stay there.
    window.resize(400, 666);
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(window.HorizontalPosition(), 30);
    QTest::keyClick(&window, Qt::Key_Left);
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(window.HorizontalPosition(), 0);
}

TEST_F(DocumentWindows, ClosingPutsTheRestoredSizeAndNormalStateBack) {
    TfmDocument& window = Window(DocumentKind::InfraredCode, false);
    EXPECT_EQ(window.size(), QSize(733, 705)) << "made at its stored size";
    window.showMaximized();
    window.close();
    window.show();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.size(), QSize(733, 666));

    // Differs from 733 x 666 in both directions, so a size left alone would fail the check.
    window.resize(900, 700);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(733, 666)) << "Esc closes it alike";
}

TEST_F(DocumentWindows, TheRichTextDocumentsComeFromTheResources) {
    for (DocumentKind kind : {DocumentKind::Rs232Code, DocumentKind::WorkingStatus}) {
        for (bool english : {false, true}) {
            auto* label = qobject_cast<gdiplus::TRTFLabel*>(Window(kind, english).Content());
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->RichText().startsWith("{\\rtf1"));
        }
    }
}

// Pictures of the six windows for a person to look at.
TEST_F(DocumentWindows, Screenshots) {
    for (DocumentKind kind : {DocumentKind::InfraredCode, DocumentKind::Rs232Code, DocumentKind::WorkingStatus}) {
        for (bool english : {false, true}) {
            TfmDocument& window = Window(kind, english);
            window.show();
            QApplication::processEvents();
            const QString name = QStringLiteral(QV8_SCREENSHOT_DIR "/") + window.objectName();
            EXPECT_TRUE(window.grab().save(name + QStringLiteral(".png")));
            EXPECT_TRUE(window.Scroller()->widget()->grab().save(name + QStringLiteral("-whole.png")));
            window.close();
        }
    }
}

// The infrared windows draw their notice when first shown, the same picture
// in each language, at the content's size.
TEST_F(DocumentWindows, TheInfraredNoticeIsThereWhenTheWindowShows) {
    for (const bool english : {false, true}) {
        TfmDocument& window = Window(DocumentKind::InfraredCode, english);
        auto* image = qobject_cast<gdiplus::TGpOfficeImage*>(window.Content());
        ASSERT_NE(image, nullptr);
        window.show();
        ASSERT_FALSE(image->Picture()->Empty()) << english;
        EXPECT_EQ(image->Picture()->Width(), window.Spec().contentSize.width()) << english;
        EXPECT_EQ(image->Picture()->Height(), window.Spec().contentSize.height()) << english;
        window.close();
        // A second showing must still find a picture, whether kept or drawn again.
        window.show();
        EXPECT_FALSE(image->Picture()->Empty()) << english;
        window.close();
    }
}

}  // namespace
}  // namespace qv8
