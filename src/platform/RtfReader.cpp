/*
 * Turns the bytes of an RTF file into the text and formats of a QTextDocument, or loads them as
 * plain text when they lack the RTF opening. The parser walks the bytes once: braces push and pop
 * a stack of group states, control words change the state on top, and other bytes go where that
 * state's destination sends them. Text passes through two buffers, first raw bytes awaiting
 * decoding, then a decoded run awaiting insertion at the cursor. Both depend on the state in force
 * when their content arrived, so bytes are flushed before the font or group changes, and a run is
 * committed once its formats no longer match.
 */
#include "qv8/platform/RtfReader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qv8/platform/Font.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {

namespace {

// Either of these marks text as GBK: \ansicpg936 for the whole document, or \fcharset134 on the
// font in use.
constexpr int kGbkCodePage = 936;
constexpr int kGbkCharset = 134;

// Every length a document states is held to what a page can hold: 22
// inches, the largest page rich text describes. A length past any page
// (\sa2147483647) would have the text layout break pages without end.
constexpr int kMaxPageTwips = 22 * 1440;
// An indent, which may reach back to the page's edge.
int PageOffset(int twips) { return std::clamp(twips, -kMaxPageTwips, kMaxPageTwips); }
// A space or a tab position, never before the paragraph.
int PageSpan(int twips) { return std::clamp(twips, 0, kMaxPageTwips); }

// The defaults are what \plain goes back to: 24 half-points is 12 points, and font -1 matches no
// entry, since the font table takes no negative numbers. Equality decides whether new text may
// join the run being gathered, and being defaulted it takes in a new field by itself.
struct TCharState {
    int Font = -1;
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int ForeColor = 0;
    int BackColor = 0;
    bool operator==(const TCharState&) const = default;
};

// Lengths stay in twips, 1440 to the inch, until the block format is made. The setters hold them
// to a page, so the fields can be used without another check.
struct TParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    int LeftTwips = 0;
    int RightTwips = 0;
    int FirstTwips = 0;
    int BeforeTwips = 0;
    int AfterTwips = 0;
    std::vector<int> TabTwips;
    bool operator==(const TParaState&) const = default;
};

// Where a group's bytes go. Nested groups inherit it, and the closing brace brings back the
// parent's.
enum class TDestination { Text, Skip, FontTable, ColorTable };

struct TGroupState {
    TCharState Char;
    TParaState Para;
    TDestination Destination = TDestination::Text;
    int UnicodeSkip = 1;
};

// Deeper than any document a word processor writes; what lies deeper is
// skipped like an unknown destination, so hostile nesting costs no memory.
constexpr std::size_t kMaxGroupDepth = 256;

// The control words the reader knows; a word not in the table is Other.
// The words from Plain to TabStop are those that change the group's state.
enum class TRtfWord {
    Other, Bin, SkippedDestination, FontTable, ColorTable, Red, Green, Blue, FontCharset, AnsiCodePage,
    UnicodeSkip, Unicode, Par, Line, Tab, EmDash, EnDash, Bullet, LeftQuote, RightQuote, LeftDoubleQuote,
    RightDoubleQuote, Plain, Pard, Font, FontSize, Bold, Italic, Underline, UnderlineNone, Strike, ForeColor,
    BackColor, AlignLeft, AlignRight, AlignCenter, AlignJustify, LeftIndent, RightIndent, FirstIndent, SpaceAfter,
    SpaceBefore, TabStop,
};

// A control word is at most this many letters; the letters after it are text.
constexpr qsizetype kMaxRtfWordLength = 32;

// Looked up once per control word: the documents are mostly control words.
TRtfWord RtfWordOf(std::string_view word) {
    // Built on the first call and kept. The keys are views of string literals, so they outlive the
    // table; a key made from a temporary string would dangle. The lookup is case-sensitive, as
    // "mmathPr" needs, so \PAR is Other.
    static const std::unordered_map<std::string_view, TRtfWord> kWords = [] {
        std::unordered_map<std::string_view, TRtfWord> words{
            {"bin", TRtfWord::Bin}, {"fonttbl", TRtfWord::FontTable}, {"colortbl", TRtfWord::ColorTable},
            {"red", TRtfWord::Red}, {"green", TRtfWord::Green}, {"blue", TRtfWord::Blue},
            {"fcharset", TRtfWord::FontCharset}, {"ansicpg", TRtfWord::AnsiCodePage}, {"uc", TRtfWord::UnicodeSkip},
            {"u", TRtfWord::Unicode}, {"par", TRtfWord::Par}, {"line", TRtfWord::Line}, {"tab", TRtfWord::Tab},
            {"emdash", TRtfWord::EmDash}, {"endash", TRtfWord::EnDash}, {"bullet", TRtfWord::Bullet},
            {"lquote", TRtfWord::LeftQuote}, {"rquote", TRtfWord::RightQuote}, {"ldblquote", TRtfWord::LeftDoubleQuote},
            {"rdblquote", TRtfWord::RightDoubleQuote}, {"plain", TRtfWord::Plain}, {"pard", TRtfWord::Pard},
            {"f", TRtfWord::Font}, {"fs", TRtfWord::FontSize}, {"b", TRtfWord::Bold}, {"i", TRtfWord::Italic},
            {"ul", TRtfWord::Underline}, {"ulnone", TRtfWord::UnderlineNone}, {"strike", TRtfWord::Strike},
            {"cf", TRtfWord::ForeColor}, {"cb", TRtfWord::BackColor}, {"highlight", TRtfWord::BackColor},
            {"ql", TRtfWord::AlignLeft}, {"qr", TRtfWord::AlignRight}, {"qc", TRtfWord::AlignCenter},
            {"qj", TRtfWord::AlignJustify}, {"li", TRtfWord::LeftIndent}, {"ri", TRtfWord::RightIndent},
            {"fi", TRtfWord::FirstIndent}, {"sa", TRtfWord::SpaceAfter}, {"sb", TRtfWord::SpaceBefore},
            {"tx", TRtfWord::TabStop},
        };
        // Destinations whose content is not read.
        for (const char* skipped : {"pict", "stylesheet", "info", "header", "footer", "headerl", "headerr",
                                    "footerl", "footerr", "object", "listtable", "listoverridetable", "fldinst",
                                    "themedata", "datastore", "colorschememapping", "latentstyles", "rsidtbl",
                                    "xmlnstbl", "generator", "mmathPr", "pgdsctbl", "filetbl", "revtbl",
                                    "footnote", "annotation", "nonshppict", "shppict"})
            words.emplace(skipped, TRtfWord::SkippedDestination);
        return words;
    }();
    const auto found = kWords.find(word);
    return found == kWords.end() ? TRtfWord::Other : found->second;
}

// An entry with an empty name still counts for its charset, but leaves the font family unset.
struct TFontEntry {
    QString Name;
    int Charset = 0;
};

class TRtfParser {
public:
    // The bytes are not copied, so the array must outlive the parser.
    TRtfParser(const QByteArray& bytes, QTextDocument& document)
        : FData(bytes.constData()), FSize(bytes.size()), FCursor(&document) {}

    void Run() {
        // The base state lies below the document's own outermost group and is not popped, so
        // State() has something to answer even after a surplus closing brace.
        FGroups.push_back(std::make_shared<TGroupState>());
        // One edit for the whole read: a document that is laid out (a label
        // reloads the one it draws) lays out once at the end, not after
        // every piece of text.
        FCursor.beginEditBlock();
        while (FPos < FSize) {
            const char c = FData[FPos++];
            if (c == '{') {
                BeginGroup();
            } else if (c == '}') {
                EndGroup();
            } else if (c == '\\') {
                // Control words are parsed in skipped groups too: an escaped brace such as \} must
                // not count as the end of a group.
                ControlWord();
            } else if (c == '\r' || c == '\n' || FSkippedDepth > 0) {
                continue;
            } else {
                Byte(static_cast<unsigned char>(c));
            }
        }
        // The last paragraph may end without \par, so its text and format are settled here, in the
        // same order as in Paragraph: decode, insert, then format the block.
        Flush();
        CommitRun();
        ApplyParagraph();
        FCursor.endEditBlock();
    }

private:
    const TGroupState& State() const { return *FGroups.back(); }

    // A group shares its parent's state until it changes it: most groups
    // change nothing or only a word, and a state with its tab stops is
    // large beside the "{" that opens a group.
    TGroupState& MutableState() {
        std::shared_ptr<TGroupState>& state = FGroups.back();
        // Only the top of the stack is changed, so a copy leaves the parent as it was. In "{\b
        // x}y" the group shares its parent's state until \b, the copy turns bold, and dropping it
        // at the brace leaves y plain.
        if (state.use_count() > 1) state = std::make_shared<TGroupState>(*state);
        return *state;
    }

    void BeginGroup() {
        // Past the limit groups are only counted, so that their closing braces pair up with them
        // and not with groups on the stack. The base state takes one of the 256 places, which
        // leaves 255 nested groups that are read.
        if (FSkippedDepth > 0 || FGroups.size() >= kMaxGroupDepth) {
            ++FSkippedDepth;
            return;
        }
        // Pending bytes belong to the outer group, and must be decoded by its font before a new
        // state goes on top.
        Flush();
        // Copies the pointer, not the state.
        FGroups.push_back(FGroups.back());
    }

    void EndGroup() {
        if (FSkippedDepth > 0) {
            --FSkippedDepth;
            return;
        }
        // Decode while the closing group is still on top: its font may be what makes the bytes
        // GBK.
        Flush();
        // Closes an entry whose name had no semicolon before the brace; after a semicolon there is
        // no open entry and the call does nothing.
        if (State().Destination == TDestination::FontTable) EndFontEntry();
        if (FGroups.size() > 1) FGroups.pop_back();
    }

    void ControlWord() {
        if (FPos >= FSize) return;
        const char c = FData[FPos];
        if (!IsLetter(c)) {
            ++FPos;
            if (FSkippedDepth == 0) ControlSymbol(c);
            return;
        }
        // The word is a view into the input, so reading it copies nothing.
        const qsizetype wordStart = FPos;
        while (FPos < FSize && IsLetter(FData[FPos]) && FPos - wordStart < kMaxRtfWordLength) ++FPos;
        const std::string_view word(FData + wordStart, static_cast<std::size_t>(FPos - wordStart));
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (FPos < FSize && FData[FPos] == '-') {
            negative = true;
            ++FPos;
        }
        while (FPos < FSize && IsDigit(FData[FPos])) {
            hasParam = true;
            // Digits beyond the ninth are read but dropped, so the value stays at or below
            // 999999999 and fits an int. \sa2147483647 comes out as 214748364, which PageSpan then
            // brings down to 31680.
            if (param < 100000000) param = param * 10 + (FData[FPos] - '0');
            ++FPos;
        }
        // One space after a word belongs to the word; a second one is text.
        if (FPos < FSize && FData[FPos] == ' ') ++FPos;
        if (negative) param = -param;
        const TRtfWord known = RtfWordOf(word);
        // \bin counts even in a skipped group, because its raw data may contain braces that would
        // upset the depth count.
        if (FSkippedDepth == 0 || known == TRtfWord::Bin) Word(known, hasParam, static_cast<int>(param));
    }

    void ControlSymbol(char c) {
        switch (c) {
        case '\'': {
            int value = 0;
            // Two hex digits make one byte: \'d6 is 13 * 16 + 6 = 214. It joins the pending bytes
            // undecoded, so that the two halves of a GBK character, as in \'d6\'d0, are decoded
            // together.
            for (int i = 0; i < 2 && FPos < FSize; ++i) value = value * 16 + HexValue(FData[FPos++]);
            Byte(static_cast<unsigned char>(value));
            break;
        }
        case '*':
            // Marks the group to be skipped before its name is known. Word tests the table words
            // ahead of the destination, so \*\fonttbl is still read as a font table.
            MutableState().Destination = TDestination::Skip;
            break;
        case '~':
            Text(QString(QChar(0x00A0)));
            break;
        case '_':
            Text(QStringLiteral("-"));
            break;
        case '\\':
        case '{':
        case '}':
            Byte(static_cast<unsigned char>(c));
            break;
        case '\r':
        case '\n':
            Paragraph();
            break;
        default:
            break;
        }
    }

    void Word(TRtfWord word, bool hasParam, int param) {
        if (word == TRtfWord::Bin) {
            Flush();
            // Jumps over the raw data. A negative count moves nothing, and one past the end stops
            // there: \bin10 with 4 bytes left moves 4.
            FPos += std::min<long long>(std::max(param, 0), FSize - FPos);
            return;
        }
        if (word == TRtfWord::SkippedDestination) {
            Flush();
            MutableState().Destination = TDestination::Skip;
            return;
        }
        if (word == TRtfWord::FontTable) {
            MutableState().Destination = TDestination::FontTable;
            return;
        }
        if (word == TRtfWord::ColorTable) {
            MutableState().Destination = TDestination::ColorTable;
            ++FTablesRevision;
            // A colour table replaces any earlier one. The new revision stops later text from
            // joining a run whose colours came from the old table.
            FColors.clear();
            FPendingColor = QColor();
            return;
        }
        const TDestination destination = State().Destination;
        if (destination == TDestination::FontTable) {
            FontTableWord(word, hasParam, param);
            return;
        }
        if (destination == TDestination::ColorTable) {
            // Any word here makes the entry a stated colour, starting from black, so \red255 alone
            // gives 255, 0, 0. An entry without words stays invalid.
            if (!FPendingColor.isValid()) FPendingColor = QColor(0, 0, 0);
            if (word == TRtfWord::Red) FPendingColor.setRed(std::clamp(param, 0, 255));
            if (word == TRtfWord::Green) FPendingColor.setGreen(std::clamp(param, 0, 255));
            if (word == TRtfWord::Blue) FPendingColor.setBlue(std::clamp(param, 0, 255));
            return;
        }
        if (destination == TDestination::Skip) return;
        switch (word) {
        case TRtfWord::AnsiCodePage: FCodePage = param; break;
        case TRtfWord::UnicodeSkip: MutableState().UnicodeSkip = std::clamp(param, 0, 10); break;
        case TRtfWord::Unicode: Unicode(param); break;
        case TRtfWord::Par: Paragraph(); break;
        case TRtfWord::Line: Text(QString(QChar(QChar::LineSeparator))); break;
        case TRtfWord::Tab: Text(QStringLiteral("\t")); break;
        case TRtfWord::EmDash: Text(QString(QChar(0x2014))); break;
        case TRtfWord::EnDash: Text(QString(QChar(0x2013))); break;
        case TRtfWord::Bullet: Text(QString(QChar(0x2022))); break;
        case TRtfWord::LeftQuote: Text(QString(QChar(0x2018))); break;
        case TRtfWord::RightQuote: Text(QString(QChar(0x2019))); break;
        case TRtfWord::LeftDoubleQuote: Text(QString(QChar(0x201C))); break;
        case TRtfWord::RightDoubleQuote: Text(QString(QChar(0x201D))); break;
        default: CharOrParaWord(word, hasParam, param); break;
        }
    }

    // Any other word ends the text gathered so far, known or not.
    void CharOrParaWord(TRtfWord word, bool hasParam, int param) {
        Flush();
        if (!ChangesState(word)) return;
        // The first call makes the state this group's own, so the second finds it unshared and
        // both references lead into the same object.
        TCharState& chr = MutableState().Char;
        TParaState& para = MutableState().Para;
        // A switch word without a number turns on, as does any number but 0: \b and \b1 are bold,
        // \b0 is not.
        const bool on = !hasParam || param != 0;
        switch (word) {
        case TRtfWord::Plain: chr = TCharState{}; break;
        case TRtfWord::Pard: para = TParaState{}; break;
        case TRtfWord::Font: chr.Font = param; break;
        // Half-points again: no number means 24, and the limits are 1 and 1638 points, so \fs0
        // gives a size of 1 point, not 0.
        case TRtfWord::FontSize: chr.HalfPoints = std::clamp(hasParam ? param : 24, 2, 3276); break;
        case TRtfWord::Bold: chr.Bold = on; break;
        case TRtfWord::Italic: chr.Italic = on; break;
        case TRtfWord::Underline: chr.Underline = on; break;
        case TRtfWord::UnderlineNone: chr.Underline = false; break;
        case TRtfWord::Strike: chr.Strike = on; break;
        case TRtfWord::ForeColor: chr.ForeColor = param; break;
        case TRtfWord::BackColor: chr.BackColor = param; break;
        case TRtfWord::AlignLeft: para.Align = Qt::AlignLeft; break;
        case TRtfWord::AlignRight: para.Align = Qt::AlignRight; break;
        case TRtfWord::AlignCenter: para.Align = Qt::AlignHCenter; break;
        case TRtfWord::AlignJustify: para.Align = Qt::AlignJustify; break;
        case TRtfWord::LeftIndent: para.LeftTwips = PageOffset(param); break;
        case TRtfWord::RightIndent: para.RightTwips = PageOffset(param); break;
        case TRtfWord::FirstIndent: para.FirstTwips = PageOffset(param); break;
        case TRtfWord::SpaceAfter: para.AfterTwips = PageSpan(param); break;
        case TRtfWord::SpaceBefore: para.BeforeTwips = PageSpan(param); break;
        case TRtfWord::TabStop:
            // Tab stops past the 64th are dropped, which bounds what a state costs to copy and
            // compare.
            if (para.TabTwips.size() < 64) para.TabTwips.push_back(PageSpan(param));
            break;
        default: break;
        }
    }

    // Rests on the order of TRtfWord. A formatting word declared outside this range would return
    // before the switch in CharOrParaWord and have no effect.
    static bool ChangesState(TRtfWord word) {
        return word >= TRtfWord::Plain && word <= TRtfWord::TabStop;
    }

    void FontTableWord(TRtfWord word, bool hasParam, int param) {
        if (word == TRtfWord::Font && hasParam) {
            // A new number also ends the entry before it, for tables that leave out the semicolon.
            EndFontEntry();
            FFontNumber = param;
            FFontName.clear();
        } else if (word == TRtfWord::FontCharset) {
            FFontCharset = param;
        }
    }

    // Stores the open entry, if there is one, and resets the fields for the next. A number stated
    // twice keeps its later entry. Names are decoded by FromAnsi whatever their charset; "Song;"
    // is stored as "Song".
    void EndFontEntry() {
        if (FFontNumber < 0) return;
        QString name = QString::fromStdString(FromAnsi(FFontName)).trimmed();
        if (name.endsWith(u';')) name.chop(1);
        FFonts[FFontNumber] = {name.trimmed(), FFontCharset};
        ++FTablesRevision;
        FFontNumber = -1;
        FFontCharset = 0;
        FFontName.clear();
    }

    void Byte(unsigned char byte) {
        const TGroupState& state = State();
        if (FSkipCount > 0) {
            --FSkipCount;
            return;
        }
        switch (state.Destination) {
        case TDestination::Skip:
            return;
        case TDestination::FontTable:
            if (FFontNumber >= 0) FFontName += static_cast<char>(byte);
            if (byte == ';') EndFontEntry();
            return;
        case TDestination::ColorTable:
            if (byte == ';') {
                // An entry without components is the automatic colour.
                FColors.push_back(FPendingColor);
                ++FTablesRevision;
                FPendingColor = QColor();
            }
            return;
        case TDestination::Text:
            FPending += static_cast<char>(byte);
            return;
        }
    }

    void Unicode(int code) {
        if (code < 0) code += 65536;
        Text(QString(QChar(static_cast<char16_t>(code & 0xFFFF))));
        // Must follow Text, because Insert clears the count.
        FSkipCount = State().UnicodeSkip;
    }

    void Text(const QString& text) {
        if (State().Destination != TDestination::Text) return;
        // Bytes read earlier must enter the run ahead of this text.
        Flush();
        Insert(text);
    }

    // Decodes the bytes gathered since the last change of format.
    void Flush() {
        if (FPending.empty()) return;
        const std::string bytes = std::move(FPending);
        // A moved-from string has no stated content, so it is emptied before reuse.
        FPending.clear();
        Insert(UsesGbk() ? QString::fromStdString(FromAnsi(bytes)) : QString::fromLatin1(bytes.data(), bytes.size()));
    }

    // The font in use or the document's code page is enough by itself. The answer depends on the
    // current state, so call it before that state changes.
    bool UsesGbk() const {
        const auto font = FFonts.find(State().Char.Font);
        if (font != FFonts.end() && font->second.Charset == kGbkCharset) return true;
        return FCodePage == kGbkCodePage;
    }

    // Text is gathered into runs of one character and paragraph state and
    // inserted a run at a time: a document takes one insertion per
    // character (as "\uN" writes them) only at great cost. A run's formats
    // are made when it starts, from the tables as they then stand. A piece
    // that starts a new block inside the text makes a run of its own, so
    // each block it starts takes the paragraph format of its own moment.
    void Insert(const QString& text) {
        if (text.isEmpty()) return;
        FSkipCount = 0;
        const TGroupState& state = State();
        const bool breaks = BreaksBlock(text);
        // The revision is compared as well as the states, since the same font or colour number can
        // mean something else once a table has changed.
        if (!FRun.isEmpty() && (FRunBreaks || breaks || FTablesRevision != FRunTablesRevision ||
                                !(state.Char == FRunChar) || !(state.Para == FRunPara)))
            CommitRun();
        if (FRun.isEmpty()) {
            FRunChar = state.Char;
            FRunPara = state.Para;
            FRunTablesRevision = FTablesRevision;
            FRunFormat = CharFormat();
            FRunBlock = BlockFormat();
        }
        FRun += text;
        FRunBreaks = FRunBreaks || breaks;
    }

    void CommitRun() {
        if (FRun.isEmpty()) return;
        // The block format goes on first, so that blocks started by breaks within the run take it
        // over.
        SetBlockFormat(FRunBlock);
        FCursor.insertText(FRun, FRunFormat);
        FRun.clear();
        FRunBreaks = false;
    }

    // What the document's text insertion takes for the end of a block.
    static bool BreaksBlock(const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
                   c == QChar(0xFDD1);
        });
    }

    // The state at \par formats the whole paragraph it ends: in "text\qc\par" the run goes in
    // left-aligned, then ApplyParagraph centres the block. That has to come before insertBlock,
    // which moves the cursor on to the next one.
    void Paragraph() {
        Flush();
        CommitRun();
        ApplyParagraph();
        FCursor.insertBlock();
    }

    // Builds the format from the current state and tables. An unknown font or an automatic colour
    // leaves its property unset, so the document's default shows. \fs25 gives 12.5 points.
    QTextCharFormat CharFormat() const {
        const TCharState& chr = State().Char;
        QTextCharFormat format;
        const auto font = FFonts.find(chr.Font);
        if (font != FFonts.end() && !font->second.Name.isEmpty()) format.setFontFamilies({ResolveFontFamily(font->second.Name)});
        format.setFontPointSize(chr.HalfPoints / 2.0);
        format.setFontWeight(chr.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chr.Italic);
        format.setFontUnderline(chr.Underline);
        format.setFontStrikeOut(chr.Strike);
        if (const QColor* color = TableColor(chr.ForeColor)) format.setForeground(*color);
        if (const QColor* color = TableColor(chr.BackColor)) format.setBackground(*color);
        return format;
    }

    // Null for a negative index, one past the table or an automatic entry: after
    // {\colortbl;\red255\green0\blue0;} index 0 gives null and 1 gives red. The pointer leads into
    // FColors, so use it before the table changes.
    const QColor* TableColor(int index) const {
        if (index < 0 || index >= static_cast<int>(FColors.size()) || !FColors[index].isValid()) return nullptr;
        return &FColors[index];
    }

    void ApplyParagraph() { SetBlockFormat(BlockFormat()); }

    // A block mostly has the format already, taken over from the block
    // before it.
    void SetBlockFormat(const QTextBlockFormat& format) {
        if (FCursor.blockFormat() != format) FCursor.setBlockFormat(format);
    }

    // The format of the current paragraph state, made again only when the
    // state has changed.
    const QTextBlockFormat& BlockFormat() {
        const TParaState& para = State().Para;
        if (!FBlockFormatMade || !(para == FBlockFormatPara)) {
            FBlockFormat = MakeBlockFormat(para);
            FBlockFormatPara = para;
            FBlockFormatMade = true;
        }
        return FBlockFormat;
    }

    static QTextBlockFormat MakeBlockFormat(const TParaState& para) {
        QTextBlockFormat format;
        format.setAlignment(para.Align);
        format.setLeftMargin(para.LeftTwips / kTwipsPerPixel);
        format.setRightMargin(para.RightTwips / kTwipsPerPixel);
        format.setTextIndent(para.FirstTwips / kTwipsPerPixel);
        format.setTopMargin(para.BeforeTwips / kTwipsPerPixel);
        format.setBottomMargin(para.AfterTwips / kTwipsPerPixel);
        QList<QTextOption::Tab> tabs;
        for (const int twips : para.TabTwips) tabs.append(QTextOption::Tab(twips / kTwipsPerPixel, QTextOption::LeftTab));
        format.setTabPositions(tabs);
        return format;
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // Anything but a hex digit counts as 0 and is still consumed, so \'4z gives 0x40.
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    }

    // The bytes read, walked by index: a document is mostly read a byte
    // at a time.
    const char* const FData;
    const qsizetype FSize;
    qsizetype FPos = 0;
    QTextCursor FCursor;
    // The innermost group is last.
    std::vector<std::shared_ptr<TGroupState>> FGroups;
    std::size_t FSkippedDepth = 0;  // groups open below the deepest one read
    // Bytes of text not yet decoded.
    std::string FPending;
    int FSkipCount = 0;
    int FCodePage = 1252;
    std::map<int, TFontEntry> FFonts;
    // The entry being read, or -1 between entries, when name bytes are ignored.
    int FFontNumber = -1;
    int FFontCharset = 0;
    std::string FFontName;
    std::vector<QColor> FColors;
    // Invalid until the current entry states a component.
    QColor FPendingColor;
    // Goes up with each change to FFonts or FColors; a change that left it alone would let text
    // join a run with outdated formats.
    int FTablesRevision = 0;
    bool FBlockFormatMade = false;
    TParaState FBlockFormatPara;
    QTextBlockFormat FBlockFormat;
    // Decoded text not yet in the document. The FRun fields below describe it and mean nothing
    // while it is empty.
    QString FRun;
    TCharState FRunChar;
    TParaState FRunPara;
    int FRunTablesRevision = 0;
    QTextCharFormat FRunFormat;
    QTextBlockFormat FRunBlock;
    bool FRunBreaks = false;
};

}  // namespace

// Replaces whatever the document held. The opening must be the very first bytes: with even a space
// before it, the whole input is shown as plain text, control words included.
void ReadRtf(const QByteArray& bytes, QTextDocument& document) {
    document.clear();
    if (!bytes.startsWith("{\\rtf")) {
        document.setPlainText(QString::fromStdString(FromAnsi(bytes.toStdString())));
        return;
    }
    TRtfParser(bytes, document).Run();
}

}  // namespace qv8
