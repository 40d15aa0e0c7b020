/*
 * Feeds RTF byte strings to ReadRtf and checks the text, formats, tab stops and size of the
 * QTextDocument that comes out. Read supplies a fresh document and FormatAt the format of one
 * character, so positions count characters of the decoded text plus one for each block break.
 * Broken, deeply nested and oversized inputs are checked for coming to an end, the nested ones in
 * a bounded child. WriteRtf is checked by reading its output back, and TRichEdit by the pixels it
 * draws into a QImage.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>
#include <memory>

#include "../support/BoundedChild.h"
#include "qv8/platform/RichEdit.h"
#include "qv8/platform/RtfReader.h"
#include "qv8/platform/RtfWriter.h"

namespace qv8 {
namespace {

// A QTextDocument is a QObject and can be neither copied nor moved, so the document is handed back
// by pointer.
std::unique_ptr<QTextDocument> Read(const QByteArray& rtf) {
    auto document = std::make_unique<QTextDocument>();
    ReadRtf(rtf, *document);
    return document;
}

// QTextCursor::charFormat gives the format of the character before the cursor, hence position + 1.
// The cursor's constructor wants a non-const document; the cast only serves that, as nothing is
// changed here.
QTextCharFormat FormatAt(const QTextDocument& document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST(RtfReader, DecodesBytesThroughTheDocumentsCodePage) {
    struct Case {
        const char* Rtf;
        QString Text;
    };
    const Case cases[] = {
        {R"({\rtf1\ansi\ansicpg936 \'c4\'e3\'ba\'c3})", QStringLiteral("你好")},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset134 SimSun;}}\f0 \'c4\'e3})", QStringLiteral("你")},
        {R"({\rtf1\ansi\ansicpg1252 caf\'e9})", QStringLiteral("café")},
        {R"({\rtf1\ansi\uc1 A\u20320?\u22909?B})", QStringLiteral("A你好B")},
        {R"({\rtf1\ansi\uc2 \u-3913\'3f\'3fx})", QString(QChar(char16_t(61623))) + u'x'},
        {R"({\rtf1 a\{b\}c\\d})", QStringLiteral("a{b}c\\d")},
        {R"({\rtf1 keep{\*\unknown gone}{\pict\pngblip 89504e47}{\info{\title t}} here})", QStringLiteral("keep here")},
        {"{\\rtf1 x\\bin3 {}\\y}", QStringLiteral("xy")},
        {"{\\rtf1 x\\bin999999 abc}", QStringLiteral("x")},
        {R"({\rtf1 a\tab b\line c})", QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + u'c'},
        
    };
    // Input that does not open with an RTF header is taken as plain text, with its bytes still
    // decoded.
    QTextDocument plain;
    ReadRtf("plain \xc4\xe3", plain);
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("plain 你"));
    // toRawText keeps the line separator that \line yields; toPlainText would turn it into a
    // newline.
    for (const Case& c : cases) EXPECT_EQ(Read(c.Rtf)->toRawText(), c.Text) << c.Rtf;
}

TEST(RtfReader, CarriesCharacterAndParagraphFormatting) {
    // The colour table opens with an empty entry 0, so \cf1 is red and \cf2 blue. The first block
    // reads "Bigitn": positions 0 to 2 are "Big", 3 and 4 the group's "it", 5 the "n" after it.
    const std::unique_ptr<QTextDocument> owned = Read(
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
        R"(\pard\qc\li300\sa120 \f1\fs40\b\cf1 Big{\i\ul\cf2\cb2 it}\b0 n\par)"
        R"(\pard\qr\strike r\par last})");
    const QTextDocument& document = *owned;
    ASSERT_EQ(document.blockCount(), 3);
    const QTextBlock first = document.begin();
    EXPECT_EQ(first.text(), QStringLiteral("Bigitn"));
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Twips become pixels at 96 dpi, 15 to a pixel: \li300 gives 20 and \sa120 gives 8. \fs counts
    // half points, so \fs40 is 20 pt.
    EXPECT_DOUBLE_EQ(first.blockFormat().leftMargin(), 20.0);
    EXPECT_DOUBLE_EQ(first.blockFormat().bottomMargin(), 8.0);
    const QTextCharFormat big = FormatAt(document, 0);
    EXPECT_DOUBLE_EQ(big.fontPointSize(), 20.0);
    EXPECT_EQ(big.fontWeight(), QFont::Bold);
    EXPECT_EQ(big.foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat italic = FormatAt(document, 3);
    EXPECT_TRUE(italic.fontItalic());
    EXPECT_TRUE(italic.fontUnderline());
    EXPECT_EQ(italic.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(italic.background().color(), QColor(0, 0, 255));
    // The closing brace ends italic and blue, so red returns from the outer group; the weight is
    // normal because of the \b0 that follows the brace.
    const QTextCharFormat afterGroup = FormatAt(document, 5);
    EXPECT_FALSE(afterGroup.fontItalic());
    EXPECT_EQ(afterGroup.fontWeight(), QFont::Normal);
    EXPECT_EQ(afterGroup.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(FormatAt(document, first.next().position()).fontStrikeOut());
}

// Nothing is asserted about the text: coming back from each read is the test. The inputs end
// inside a control word or escape, close groups that were never opened, overflow a number, or
// leave 5000 groups open.
TEST(RtfReader, SurvivesBrokenInput) {
    const QByteArray inputs[] = {"{\\rtf", "{\\rtf1 }}}}} a {{{{", "{\\rtf1 \\'", "{\\rtf1 \\u", "{\\rtf1 \\fs-99999999999 x",
                                 QByteArray(5000, '{').prepend("{\\rtf1")};
    for (const QByteArray& input : inputs) Read(input);
}

// The text stands in the innermost group only; the groups around it hold nothing but the next one.
QByteArray Nested(int depth, const QByteArray& inside) {
    return QByteArray(depth, '{') + inside + QByteArray(depth, '}');
}

// A group opens with its parent's state and its changes end with it, at
// every depth a document uses; what lies deeper than any document nests is
// skipped and the text after it read.
TEST(RtfReader, GroupsKeepTheirChangesToThemselvesAtEveryDepth) {
    // "in" sits 200 groups down and is kept, while "lost" at 300 is dropped. Positions in "aincde"
    // are then a 0, i 1, n 2, c 3, d 4, e 5.
    const std::unique_ptr<QTextDocument> owned =
        Read("{\\rtf1\\tx300\\b a" + Nested(200, "\\i\\tx600 in") + "{\\b0 c}d" + Nested(300, "lost") + "e\\par}");
    const QTextDocument& document = *owned;
    EXPECT_EQ(document.begin().text(), QStringLiteral("aincde"));
    EXPECT_TRUE(FormatAt(document, 1).fontItalic());
    EXPECT_EQ(FormatAt(document, 1).fontWeight(), QFont::Bold);
    EXPECT_FALSE(FormatAt(document, 3).fontItalic());
    EXPECT_EQ(FormatAt(document, 3).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatAt(document, 4).fontWeight(), QFont::Bold);
    // The one tab stop left is \tx300; \tx600 ended with the group that set it.
    EXPECT_EQ(document.begin().blockFormat().tabPositions().size(), 1);
}

// Hostile nesting takes memory near the input's size: each input of 2 MB
// is read under an address space of 20 times its size beyond what the
// process holds, and within a time-out that only a hang reaches.
TEST(RtfReader, HostileNestingTakesMemoryNearTheInputsSize) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap leaves";
#endif
    constexpr int kSize = 2 << 20;
    QByteArray tabs;
    // The tab stops make the inherited state large. Copied into each of 1048576 open groups, even
    // at 4 bytes a stop, it would take 256 MB, against a cap of some 40 MB.
    for (int i = 1; i <= 64; ++i) tabs += "\\tx" + QByteArray::number(i * 100);
    struct Case {
        const char* Name;
        QByteArray Rtf;
    };
    const Case cases[] = {
        {"nested groups", "{\\rtf1 " + Nested(kSize / 2, "x") + "}"},
        {"nested groups after 64 tab stops", "{\\rtf1 " + tabs + Nested(kSize / 2, "x") + "}"},
        {"groups never closed", "{\\rtf1 " + tabs + QByteArray(kSize, '{')},
        {"a change in every group", "{\\rtf1 " + tabs + Nested(kSize / 8, "\\tx9").replace("{{", "{\\b{") + "}"},
        {"groups side by side", "{\\rtf1 " + tabs + QByteArray("{\\tx1 a}").repeated(kSize / 9) + "}"},
    };
    for (const Case& c : cases) {
        const auto read = [&] {
            // Made inside the callable, the document counts toward the bound along with the
            // reader's own state.
            QTextDocument document;
            ReadRtf(c.Rtf, document);
            return true;
        };
        const test::TChildEnd end = test::RunInBoundedChild(read, {60, 20L * c.Rtf.size()});
        EXPECT_EQ(end, test::TChildEnd::Passed) << c.Name << ": " << test::ChildEndName(end);
    }
}

// Lengths past any page are held to one (22 inches): the layout and the
// control's paint then finish, where \sa2147483647 held the thread for good.
TEST(RtfReader, HoldsEveryLengthToAPage) {
    // 22 * 96 is 2112 pixels, or 31680 twips.
    constexpr double kPagePixels = 22 * 96;
    const QByteArray measures[] = {"\\sa2147483647", "\\sa300000000", "\\sb2147483647", "\\li2147483647",
                                   "\\li-2147483647", "\\ri2147483647", "\\fi-2147483647", "\\tx2147483647"};
    for (const QByteArray& measure : measures) {
        const QByteArray rtf = "{\\rtf1 " + measure + " x\\tab y\\par}";
        const std::unique_ptr<QTextDocument> document = Read(rtf);
        const QTextBlockFormat format = document->begin().blockFormat();
        // Side margins and the indent may be negative, so these are held by their magnitude.
        for (const double length : {format.topMargin(), format.bottomMargin(), std::abs(format.leftMargin()),
                                    std::abs(format.rightMargin()), std::abs(format.textIndent())})
            EXPECT_LE(length, kPagePixels) << measure.constData();
        for (const QTextOption::Tab& tab : format.tabPositions()) EXPECT_LE(tab.position, kPagePixels);
        // Three pages leave room for the capped spacing and the lines of text; \sa300000000
        // uncapped would alone add 20 million pixels.
        EXPECT_LE(document->size().height(), 3 * kPagePixels) << measure.constData();

        TRichEdit edit;
        edit.LoadFromBytes(rtf);
        QImage image(200, 100, QImage::Format_ARGB32);
        QPainter painter(&image);
        // No pixel is looked at: the call only has to return.
        edit.FormatRange(painter, 96, 96, {0, 0, 200 * 15, 100 * 15});
    }
}

// Text is taken into the document in runs; a block that starts inside the
// text ("\'0a", "\'0d") takes the paragraph format of its own moment, and a
// carriage return and a line feed read one after the other start a block
// each.
TEST(RtfReader, BlocksStartedInsideTheTextKeepTheirParagraphFormat) {
    const std::unique_ptr<QTextDocument> owned = Read(R"({\rtf1 \qc x\'0ay\ql z\par w\'0d\u10?v})");
    const QTextDocument& document = *owned;
    ASSERT_EQ(document.blockCount(), 5);
    const QTextBlock x = document.begin();
    EXPECT_EQ(x.text(), QStringLiteral("x"));
    EXPECT_EQ(x.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlock yz = x.next();
    EXPECT_EQ(yz.text(), QStringLiteral("yz"));
    EXPECT_EQ(yz.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(yz.next().text(), QStringLiteral("w"));
    EXPECT_EQ(yz.next().next().text(), QString());
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("v"));
}

// A label reads its text again into the document it lays out: the read
// leaves the document laid out as one read into a fresh document.
TEST(RtfReader, ReadingIntoALaidOutDocumentLaysItOutAgain) {
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 400; ++i) rtf += "\\u20320?\\u22909? ";
    rtf += "}";
    QTextDocument reused;
    reused.setTextWidth(120);
    ReadRtf("{\\rtf1 short}", reused);
    // Asking for the size forces a layout of the short text, so the next read meets a document
    // already laid out.
    const double shortHeight = reused.size().height();
    ReadRtf(rtf, reused);
    QTextDocument fresh;
    fresh.setTextWidth(120);
    ReadRtf(rtf, fresh);
    EXPECT_EQ(reused.toRawText(), fresh.toRawText());
    // Guards the comparison below: a height left over from the short text would fail here.
    EXPECT_GT(reused.size().height(), shortHeight * 10);
    EXPECT_EQ(reused.size(), fresh.size());
}

TEST(RtfWriter, RoundTripKeepsTheDocument) {
    const QByteArray source =
        R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0 Arial;}}{\colortbl ;\red0\green128\blue0;})"
        R"(\pard\qc\li150\fi-75\sb60 \f0\fs28\b Title \'c4\'e3\par)"
        R"(\pard \fs20\cf1\ul green {\}\\} \i x\tab y\par\pard\qj last})";
    const std::unique_ptr<QTextDocument> firstOwned = Read(source);
    const QTextDocument& first = *firstOwned;
    const QByteArray written = WriteRtf(first);
    const std::unique_ptr<QTextDocument> secondOwned = Read(written);
    const QTextDocument& second = *secondOwned;
    EXPECT_EQ(second.toPlainText(), first.toPlainText());
    // Writing what was read back must give the same bytes, which also covers formatting that the
    // other checks do not look at.
    EXPECT_EQ(WriteRtf(second), written);
    ASSERT_EQ(second.blockCount(), first.blockCount());
    // Only a is tested for the end; the block counts asserted equal above keep b valid alongside
    // it.
    for (QTextBlock a = first.begin(), b = second.begin(); a.isValid(); a = a.next(), b = b.next())
        EXPECT_EQ(a.blockFormat().alignment(), b.blockFormat().alignment());
    EXPECT_EQ(FormatAt(second, 0).fontWeight(), QFont::Bold);
    EXPECT_TRUE(second.toPlainText().contains(QStringLiteral("你")));
}

TEST(RichEdit, RendersInsideTheTwipsRectangleOnly) {
    TRichEdit edit;
    // Twenty-four capitals at 24 pt are far wider than the 50 pixels allowed, so text that is not
    // held in would mark pixels outside.
    edit.LoadFromBytes(R"({\rtf1{\colortbl ;\red0\green0\blue0;}\fs48\cf1 MMMMMMMMMMMMMMMMMMMMMMMM})");
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        // 96 dpi: 1440 twips per 96 pixels, so (15, 15) is pixel (1, 1).
        edit.FormatRange(painter, 96, 96, {15, 15, 15 + 50 * 15, 15 + 40 * 15});
    }
    bool inked = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
            EXPECT_TRUE(x >= 1 && x < 51 && y >= 1 && y < 41) << x << "," << y;
            inked = true;
        }
    // Without this, a control that drew nothing would pass.
    EXPECT_TRUE(inked);
}

// A control that has drawn before draws as a new one: its layout follows
// the new wrap, width and device.
TEST(RichEdit, DrawsAgainWithTheNewWrapAndWidth) {
    const QByteArray rtf = R"({\rtf1{\colortbl ;\red0\green0\blue0;}\fs24\cf1 one two three four five six seven})";
    // The control comes in by reference and keeps its layout from one call to the next, which is
    // what the test relies on.
    const auto render = [&](TRichEdit& edit, bool wrap, int widthTwips) {
        QImage image(160, 80, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        edit.SetWordWrap(wrap);
        edit.FormatRange(painter, 96, 96, {0, 0, widthTwips, 80 * 15});
        return image;
    };
    TRichEdit used;
    used.LoadFromBytes(rtf);
    const QImage wrappedNarrow = render(used, true, 40 * 15);
    const QImage wide = render(used, false, 160 * 15);
    TRichEdit fresh;
    fresh.LoadFromBytes(rtf);
    EXPECT_EQ(wide, render(fresh, false, 160 * 15));
    // The two settings must give different pictures, or the equality above would hold even for a
    // stale layout.
    EXPECT_NE(wide, wrappedNarrow);
    EXPECT_EQ(render(used, true, 40 * 15), wrappedNarrow);
}

}  // namespace
}  // namespace qv8
