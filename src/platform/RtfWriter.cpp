/*
 * Turns a document into RTF text in two passes over its blocks and fragments. The first pass
 * gathers the fonts and colours in use into two lists. The second writes the paragraphs and
 * fragments, naming fonts and colours by their place in those lists. The header and both tables
 * are then put in front of the body. The lists are the state the two passes share, so the numbers
 * in the body match the tables a reader meets first. Text and font names go through one escaping
 * routine that leaves nothing but ASCII.
 */
#include "qv8/platform/RtfReader.h"
#include "qv8/platform/RtfWriter.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFragment>
#include <QTextOption>

#include <cmath>
#include <vector>

namespace qv8 {

namespace {

class TRtfBuilder {
public:
    // Keeps a reference, so the document must outlive the builder; WriteRtf builds and finishes
    // within one expression.
    explicit TRtfBuilder(const QTextDocument& document) : FDocument(document) {}

    QByteArray Build() {
        CollectTables();
        QByteArray body;
        for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) {
            // The paragraph mark goes between blocks, not after the last: three blocks give two
            // marks, so reading back adds no empty paragraph.
            if (block != FDocument.begin()) body += "\\par\n";
            body += ParagraphFormat(block.blockFormat());
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.isValid()) body += Fragment(fragment);
            }
        }
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1";
        rtf += FontTable();
        rtf += ColorTable();
        rtf += "\n";
        rtf += body;
        rtf += "}";
        return rtf;
    }

private:
    // Walks the fragments with the same property tests as Fragment, so the lookups made there find
    // existing entries and add none.
    void CollectTables() {
        for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                FontIndex(format);
                if (format.hasProperty(QTextFormat::ForegroundBrush)) ColorIndex(format.foreground().color());
                if (format.hasProperty(QTextFormat::BackgroundBrush)) ColorIndex(format.background().color());
            }
        }
    }

    // Returns the place of the format's first font family in FFonts, adding it when new. The
    // answer is -1 when no family is named, and Fragment then writes no "\f".
    int FontIndex(const QTextCharFormat& format) {
        const QStringList families = format.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? QString() : families.front();
        if (family.isEmpty()) return -1;
        const qsizetype found = FFonts.indexOf(family);
        if (found >= 0) return static_cast<int>(found);
        FFonts.push_back(family);
        return static_cast<int>(FFonts.size() - 1);
    }

    int ColorIndex(const QColor& color) {
        // Drops the alpha byte, so colours that differ only in opacity share one entry.
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        for (std::size_t i = 0; i < FColors.size(); ++i)
            if (FColors[i] == rgb) return static_cast<int>(i + 1);
        // Numbers start at 1, because entry 0 of the written table is the empty one: the first
        // colour stored at place 0 is returned as 1, here as the new size of the list.
        FColors.push_back(rgb);
        return static_cast<int>(FColors.size());
    }

    QByteArray FontTable() const {
        QByteArray table = "{\\fonttbl";
        for (qsizetype i = 0; i < FFonts.size(); ++i)
            table += "{\\f" + QByteArray::number(i) + "\\fnil " + Escaped(FFonts[i]) + ";}";
        return table + "}";
    }

    QByteArray ColorTable() const {
        // The lone ";" is entry 0, the reader's default colour. Without it each colour number in
        // the body would point one entry too far.
        QByteArray table = "{\\colortbl ;";
        for (const QRgb rgb : FColors)
            table += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
                     QByteArray::number(qBlue(rgb)) + ";";
        return table + "}";
    }

    // Control words are appended in place: a document of many short
    // fragments or characters outside ASCII would otherwise build a
    // temporary per word.
    static void AppendWord(QByteArray& rtf, const char* word, qlonglong value) {
        rtf += '\\';
        rtf += word;
        rtf += QByteArray::number(value);
    }

    static void AppendTwips(QByteArray& rtf, const char* word, double pixels) {
        // Rounds to whole twips: 40 pixels give 600, and 1.5 pixels give 22.5 and so 23. A zero is
        // left out because the "\pard" before it has already reset the value.
        const long value = std::lround(pixels * kTwipsPerPixel);
        if (value != 0) AppendWord(rtf, word, static_cast<qlonglong>(value));
    }

    static QByteArray ParagraphFormat(const QTextBlockFormat& format) {
        QByteArray rtf = "\\pard";
        // Only the horizontal part counts. Left alignment writes no word, since "\pard" restores
        // it.
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignRight) rtf += "\\qr";
        else if (align & Qt::AlignHCenter) rtf += "\\qc";
        else if (align & Qt::AlignJustify) rtf += "\\qj";
        AppendTwips(rtf, "li", format.leftMargin());
        AppendTwips(rtf, "ri", format.rightMargin());
        AppendTwips(rtf, "fi", format.textIndent());
        AppendTwips(rtf, "sb", format.topMargin());
        AppendTwips(rtf, "sa", format.bottomMargin());
        // Tab stops bypass AppendTwips, so that a stop at position 0 is still written.
        for (const QTextOption::Tab& tab : format.tabPositions())
            AppendWord(rtf, "tx", static_cast<qlonglong>(std::lround(tab.position * kTwipsPerPixel)));
        // The space ends the last control word; without it, text that follows could be read as
        // part of the word. The reader swallows it.
        rtf += ' ';
        return rtf;
    }

    QByteArray Fragment(const QTextFragment& fragment) {
        const QTextCharFormat format = fragment.charFormat();
        // Each fragment is a group of its own that starts from "\plain", so its formatting cannot
        // leak into the next one and only set attributes need a word.
        QByteArray rtf = "{\\plain";
        const int font = FontIndex(format);
        if (font >= 0) AppendWord(rtf, "f", font);
        const double points = format.fontPointSize();
        // RTF counts sizes in half points: 10.5 points become 21. A format without a point size
        // gets 24, which is 12 points.
        AppendWord(rtf, "fs", points > 0 ? static_cast<int>(std::lround(points * 2)) : 24);
        // Weights below bold, such as demi-bold, are written as regular text.
        if (format.fontWeight() >= QFont::Bold) rtf += "\\b";
        if (format.fontItalic()) rtf += "\\i";
        if (format.fontUnderline()) rtf += "\\ul";
        if (format.fontStrikeOut()) rtf += "\\strike";
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            AppendWord(rtf, "cf", ColorIndex(format.foreground().color()));
        if (format.hasProperty(QTextFormat::BackgroundBrush))
            AppendWord(rtf, "cb", ColorIndex(format.background().color()));
        rtf += ' ';
        AppendEscaped(rtf, fragment.text());
        rtf += '}';
        return rtf;
    }

    static QByteArray Escaped(const QString& text) {
        QByteArray out;
        AppendEscaped(out, text);
        return out;
    }

    static void AppendEscaped(QByteArray& out, const QString& text) {
        out.reserve(out.size() + text.size());
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            // These three characters are RTF syntax and need a backslash to count as text.
            if (code == u'\\' || code == u'{' || code == u'}') {
                out += '\\';
                out += static_cast<char>(code);
            } else if (code == u'\t') {
                out += "\\tab ";
            } else if (code == QChar::LineSeparator) {
                out += "\\line ";
            } else if (code >= 0x20 && code < 0x80) {
                out += static_cast<char>(code);
            } else {
                AppendWord(out, "u", static_cast<short>(code));
                out += '?';
            }
        }
    }

    const QTextDocument& FDocument;
    QStringList FFonts;
    std::vector<QRgb> FColors;
};

}  // namespace

QByteArray WriteRtf(const QTextDocument& document) { return TRtfBuilder(document).Build(); }

}  // namespace qv8
