#include <gtest/gtest.h>

#include <QImage>
#include <QTextCursor>
#include <QWidget>

#include "widgets/gdiplus/RTFLabel.h"

namespace qv8::gdiplus {
namespace {

struct RTFLabelTest : ::testing::Test {
    QWidget window;
    TRTFLabel* label = new TRTFLabel(&window);
};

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
    source.LoadFromBytes(R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0 Arial;}}\f0\fs24\b Code \'c4\'e3\par line2})");
    label->CopyFromRichEdit(source);
    const QByteArray first = label->RichText();
    TRichEdit other;
    label->CopyToRichEdit(other);
    EXPECT_EQ(other.SaveToBytes(), first);
    EXPECT_EQ(other.Document().toPlainText(), source.Document().toPlainText());
}

TEST_F(RTFLabelTest, CharactersKeepTheirLowByte) {
    label->SetRichTextString(QString(QChar(0x417B)) + QStringLiteral("\\rtf1 a}"));
    EXPECT_EQ(label->RichText(), QByteArray("{\\rtf1 a}"));
}

TEST(RTFLabelTwips, RectangleStartsOnePixelInAndScalesByTheDeviceResolution) {
    const TRect at120 = TRTFLabel::TwipsRect({0, 0, 600, 100}, 120, 120);
    EXPECT_EQ(at120.Width(), 7188);
    EXPECT_EQ(at120.Left, 12);
    EXPECT_EQ(at120.Top, 12);
    EXPECT_EQ(TRTFLabel::TwipsRect({0, 0, 600, 100}, 0, 0), TRTFLabel::TwipsRect({0, 0, 600, 100}, 96, 96));
}

TEST_F(RTFLabelTest, EmptyDocumentPaintsOnlyTheBackground) {
    label->setGeometry(0, 0, 40, 20);
    label->SetColor(RGB(10, 20, 30));
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    label->render(&image);
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(39, 19), qRgb(10, 20, 30));
}

}  // namespace
}  // namespace qv8::gdiplus
