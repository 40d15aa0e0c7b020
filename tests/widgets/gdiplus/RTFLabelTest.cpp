/*
 * Tests a label that shows rich text, and the rich edit it takes its document from and gives it
 * to. The fixture's label edits through RTF() between BeginUpdate and EndUpdate, and ShowRTFCount
 * tells how often the edited document was taken over. Other tests render labels into images, print
 * to a PDF file and load the reference documents from the program's resources. The two picture
 * tests run only when QV8_SCREENSHOT_DIR is set; they check that the file is saved, not how it
 * looks.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QImage>
#include <QTextCursor>
#include <QWidget>

#include "qv8/widgets/gdiplus/RTFLabel.h"

namespace qv8::gdiplus {
namespace {

// The label is a child of the window, which deletes it, so tests must not delete it themselves.
// The window is declared first because the label's initializer needs it.
struct RTFLabelTest : ::testing::Test {
    QWidget window;
    TRTFLabel* label = new TRTFLabel(&window);
};

// Only the EndUpdate that matches the outermost BeginUpdate takes the document over. The third
// EndUpdate has no partner and must leave the count at 1.
TEST_F(RTFLabelTest, NestedUpdatesTakeTheDocumentOverOnce) {
    label->BeginUpdate();
    label->BeginUpdate();
    TRichEdit* edit = label->RTF();
    ASSERT_NE(edit, nullptr);
    QTextCursor(&edit->Document()).insertText(QStringLiteral("Hello"));
    label->EndUpdate();
    EXPECT_EQ(label->ShowRTFCount(), 0);
    label->EndUpdate();
    EXPECT_EQ(label->ShowRTFCount(), 1);
    label->EndUpdate();
    EXPECT_EQ(label->ShowRTFCount(), 1);
    EXPECT_TRUE(label->RichText().startsWith("{\\rtf1"));
    EXPECT_TRUE(label->RichText().contains("Hello"));
}

// Without a parent there is no edit to hand out, so callers must expect null from RTF(). ShowRTF
// then keeps the stored bytes instead of replacing them with an empty document.
TEST_F(RTFLabelTest, WithoutParentNothingIsTakenOver) {
    TRTFLabel orphan;
    EXPECT_EQ(orphan.RTF(), nullptr);
    orphan.SetRichText("{\\rtf1 kept}");
    orphan.ShowRTF();
    EXPECT_EQ(orphan.RichText(), QByteArray("{\\rtf1 kept}"));
    EXPECT_EQ(orphan.ShowRTFCount(), 0);
}

TEST_F(RTFLabelTest, CopyThroughRichEditsKeepsTheBytes) {
    TRichEdit source;
    // Under code page 936 the two hex escapes together make one character, so the text comparison
    // below also covers double-byte decoding.
    source.LoadFromBytes(R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0 Arial;}}\f0\fs24\b Code \'c4\'e3\par line2})");
    label->CopyFromRichEdit(source);
    const QByteArray first = label->RichText();
    TRichEdit other;
    label->CopyToRichEdit(other);
    // Loading the label's bytes into a second edit and saving them again must change nothing, or
    // each further copy would drift from the first.
    EXPECT_EQ(other.SaveToBytes(), first);
    EXPECT_EQ(other.Document().toPlainText(), source.Document().toPlainText());
}

TEST_F(RTFLabelTest, CharactersKeepTheirLowByte) {
    // 0x417B has the low byte 0x7B, which is the opening brace; the high byte is dropped.
    label->SetRichTextString(QString(QChar(0x417B)) + QStringLiteral("\\rtf1 a}"));
    EXPECT_EQ(label->RichText(), QByteArray("{\\rtf1 a}"));
}

TEST(RTFLabelTwips, RectangleStartsOnePixelInAndScalesByTheDeviceResolution) {
    // At 120 dots per inch a pixel is 1440 / 120 = 12 twips. The left edge is one pixel in, at 12,
    // while the right edge stays at 600 * 12 = 7200, which leaves a width of 7188.
    const TRect at120 = TRTFLabel::TwipsRect({0, 0, 600, 100}, 120, 120);
    EXPECT_EQ(at120.Width(), 7188);
    EXPECT_EQ(at120.Left, 12);
    EXPECT_EQ(at120.Top, 12);
    // A resolution of zero counts as 96, so a device that reports none causes no division by zero.
    EXPECT_EQ(TRTFLabel::TwipsRect({0, 0, 600, 100}, 0, 0), TRTFLabel::TwipsRect({0, 0, 600, 100}, 96, 96));
}

TEST_F(RTFLabelTest, EmptyDocumentPaintsOnlyTheBackground) {
    label->setGeometry(0, 0, 40, 20);
    label->SetColor(RGB(10, 20, 30));
    QImage image(40, 20, QImage::Format_ARGB32);
    // White differs from the label's colour, so a pixel left unpainted would show. The three
    // channel values differ too, which would reveal red and blue swapped.
    image.fill(Qt::white);
    label->render(&image);
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(39, 19), qRgb(10, 20, 30));
}

// A length past any page in the label's text is held to one: the paint
// finishes (the test's time-out is the bound) where it once never did.
TEST_F(RTFLabelTest, PaintsTextWithLengthsPastAnyPage) {
    label->setGeometry(0, 0, 80, 30);
    label->SetRichText("{\\rtf1 \\sa2147483647 x\\par}");
    QImage image(80, 30, QImage::Format_ARGB32);
    label->render(&image);
    // The same bound has to hold for space before a paragraph and for a negative indent.
    label->SetRichText("{\\rtf1 \\sb300000000\\li-300000000 y\\par}");
    label->render(&image);
}

}  // namespace
}  // namespace qv8::gdiplus

namespace qv8::gdiplus {
namespace {

TEST(RTFLabelPicture, ScreenshotOfARichTextLabel) {
    const QString dir = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set QV8_SCREENSHOT_DIR to save the picture";
    QWidget window;
    window.resize(420, 200);
    auto* label = new TRTFLabel(&window);
    label->setGeometry(10, 10, 400, 180);
    label->SetColor(clWhite);
    label->SetRichText(
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 Tahoma;}{\\f1\\fcharset134 SimSun;}}"
        "{\\colortbl ;\\red0\\green0\\blue160;\\red200\\green0\\blue0;}"
        "\\pard\\qc\\f0\\fs32\\b\\cf1 RS232 Control Codes\\b0\\par"
        "\\pard\\sb120\\f0\\fs20 Baud rate: \\b 115200\\b0 , 8 data bits, no parity, 1 stop bit\\par"
        "\\pard\\li300\\fs20\\cf2 Mute\\cf0\\tab A5 01 02 03\\par"
        "\\pard\\li300\\i Volume\\i0\\tab A5 01 04 \\ul xx\\ulnone\\par"
        "\\pard\\sb120\\f1\\fs22 \\'d2\\'f4\\'c1\\'bf\\'bf\\'d8\\'d6\\'c6 (\\u38899?\\u37327?)\\par}");
    QImage shot(window.size(), QImage::Format_ARGB32);
    shot.fill(qRgb(200, 200, 200));
    window.render(&shot);
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("rtflabel.png"))));
}

}  // namespace
}  // namespace qv8::gdiplus

namespace qv8::gdiplus {
namespace {

TEST(RTFLabelPrint, PrintsTheDocumentPageByPage) {
    TRichEdit edit;
    edit.LoadFromBytes("{\\rtf1 printed text\\par second}");
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    const QString path = QDir::temp().filePath(QStringLiteral("qv8-rtf-print-%1.pdf").arg(QCoreApplication::applicationPid()));
    {
        // The inner scope destroys the writer before the file is opened for reading, so the PDF is
        // complete by then.
        QPdfWriter writer(path);
        edit.PrintTo(writer, QStringLiteral("Codes"));
    }
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Only the PDF signature is checked; the number of pages and the text on them are not.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    pdf.remove();
}

}  // namespace
}  // namespace qv8::gdiplus

namespace qv8::gdiplus {
namespace {

TEST(ReferenceDocuments, EveryEditionReadsAsRichTextInItsLanguage) {
    struct Case {
        const char* Name;
        QString Expected;
    };
    // Each expected text is a phrase in the document's own language, so a wrongly decoded code
    // page fails the test even when the file loads.
    const Case cases[] = {
        {"rs232_english.rtf", QStringLiteral("115200 baud")},
        {"rs232_chinese.rtf", QStringLiteral("波特率 115200")},
        {"working_status_english.rtf", QStringLiteral("Memorize")},
        {"working_status_chinese.rtf", QStringLiteral("断电记忆")},
    };
    for (const Case& c : cases) {
        QFile file(QStringLiteral(":/documents/") + QLatin1String(c.Name));
        // The documents are read from Qt resources, so they must be built into the test program; a
        // missing one ends the test here with its name.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.Name;
        TRichEdit edit;
        edit.LoadFromBytes(file.readAll());
        EXPECT_TRUE(edit.Document().toPlainText().contains(c.Expected)) << c.Name;
    }
}

TEST(ReferenceDocuments, ScreenshotOfTheChineseRs232Document) {
    const QString dir = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set QV8_SCREENSHOT_DIR to save the picture";
    QFile file(QStringLiteral(":/documents/rs232_chinese.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QWidget window;
    window.resize(650, 900);
    auto* label = new TRTFLabel(&window);
    label->setGeometry(10, 10, 630, 880);
    label->SetColor(clWhite);
    label->SetRichText(file.readAll());
    QImage shot(window.size(), QImage::Format_ARGB32);
    shot.fill(qRgb(200, 200, 200));
    window.render(&shot);
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("rs232_chinese.png"))));
}

}  // namespace
}  // namespace qv8::gdiplus
