#include "platform/RtfReader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/sys/AnsiCodePage.h"

namespace qv8 {

namespace {

constexpr int kGbkCodePage = 936;
constexpr int kGbkCharset = 134;

struct TCharState {
    int Font = -1;
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int ForeColor = 0;
    int BackColor = 0;
};

struct TParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    int LeftTwips = 0;
    int RightTwips = 0;
    int FirstTwips = 0;
    int BeforeTwips = 0;
    int AfterTwips = 0;
    std::vector<int> TabTwips;
};

enum class TDestination { Text, Skip, FontTable, ColorTable };

struct TGroupState {
    TCharState Char;
    TParaState Para;
    TDestination Destination = TDestination::Text;
    int UnicodeSkip = 1;
};

struct TFontEntry {
    QString Name;
    int Charset = 0;
};

class TRtfParser {
public:
    TRtfParser(const QByteArray& bytes, QTextDocument& document) : FBytes(bytes), FCursor(&document) {}

    void Run() {
        FGroups.push_back({});
        while (FPos < FBytes.size()) {
            const char c = FBytes[FPos++];
            if (c == '{') {
                Flush();
                FGroups.push_back(FGroups.back());
            } else if (c == '}') {
                EndGroup();
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                continue;
            } else {
                Byte(static_cast<unsigned char>(c));
            }
        }
        Flush();
        ApplyParagraph();
    }

private:
    TGroupState& State() { return FGroups.back(); }

    void EndGroup() {
        Flush();
        if (State().Destination == TDestination::FontTable) EndFontEntry();
        if (FGroups.size() > 1) FGroups.pop_back();
    }

    void ControlWord() {
        if (FPos >= FBytes.size()) return;
        const char c = FBytes[FPos];
        if (!IsLetter(c)) {
            ++FPos;
            ControlSymbol(c);
            return;
        }
        std::string word;
        while (FPos < FBytes.size() && IsLetter(FBytes[FPos]) && word.size() < 32) word += FBytes[FPos++];
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (FPos < FBytes.size() && FBytes[FPos] == '-') {
            negative = true;
            ++FPos;
        }
        while (FPos < FBytes.size() && IsDigit(FBytes[FPos])) {
            hasParam = true;
            if (param < 100000000) param = param * 10 + (FBytes[FPos] - '0');
            ++FPos;
        }
        if (FPos < FBytes.size() && FBytes[FPos] == ' ') ++FPos;
        if (negative) param = -param;
        Word(word, hasParam, static_cast<int>(param));
    }

    void ControlSymbol(char c) {
        switch (c) {
        case '\'': {
            int value = 0;
            for (int i = 0; i < 2 && FPos < FBytes.size(); ++i) value = value * 16 + HexValue(FBytes[FPos++]);
            Byte(static_cast<unsigned char>(value));
            break;
        }
        case '*':
            State().Destination = TDestination::Skip;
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

    void Word(const std::string& word, bool hasParam, int param) {
        TGroupState& state = State();
        if (word == "bin") {
            Flush();
            FPos += std::min<long long>(std::max(param, 0), FBytes.size() - FPos);
            return;
        }
        if (IsSkippedDestination(word)) {
            Flush();
            state.Destination = TDestination::Skip;
            return;
        }
        if (word == "fonttbl") {
            state.Destination = TDestination::FontTable;
            return;
        }
        if (word == "colortbl") {
            state.Destination = TDestination::ColorTable;
            FColors.clear();
            FPendingColor = QColor();
            return;
        }
        if (state.Destination == TDestination::FontTable) {
            FontTableWord(word, hasParam, param);
            return;
        }
        if (state.Destination == TDestination::ColorTable) {
            if (!FPendingColor.isValid()) FPendingColor = QColor(0, 0, 0);
            if (word == "red") FPendingColor.setRed(std::clamp(param, 0, 255));
            if (word == "green") FPendingColor.setGreen(std::clamp(param, 0, 255));
            if (word == "blue") FPendingColor.setBlue(std::clamp(param, 0, 255));
            return;
        }
        if (state.Destination == TDestination::Skip) return;
        if (word == "ansicpg") FCodePage = param;
        else if (word == "uc") state.UnicodeSkip = std::clamp(param, 0, 10);
        else if (word == "u") Unicode(param);
        else if (word == "par") Paragraph();
        else if (word == "line") Text(QString(QChar(QChar::LineSeparator)));
        else if (word == "tab") Text(QStringLiteral("\t"));
        else if (word == "emdash") Text(QString(QChar(0x2014)));
        else if (word == "endash") Text(QString(QChar(0x2013)));
        else if (word == "bullet") Text(QString(QChar(0x2022)));
        else if (word == "lquote") Text(QString(QChar(0x2018)));
        else if (word == "rquote") Text(QString(QChar(0x2019)));
        else if (word == "ldblquote") Text(QString(QChar(0x201C)));
        else if (word == "rdblquote") Text(QString(QChar(0x201D)));
        else CharOrParaWord(word, hasParam, param);
    }

    void CharOrParaWord(const std::string& word, bool hasParam, int param) {
        Flush();
        TCharState& chr = State().Char;
        TParaState& para = State().Para;
        const bool on = !hasParam || param != 0;
        if (word == "plain") chr = TCharState{};
        else if (word == "pard") para = TParaState{};
        else if (word == "f") chr.Font = param;
        else if (word == "fs") chr.HalfPoints = std::clamp(hasParam ? param : 24, 2, 3276);
        else if (word == "b") chr.Bold = on;
        else if (word == "i") chr.Italic = on;
        else if (word == "ul") chr.Underline = on;
        else if (word == "ulnone") chr.Underline = false;
        else if (word == "strike") chr.Strike = on;
        else if (word == "cf") chr.ForeColor = param;
        else if (word == "cb" || word == "highlight") chr.BackColor = param;
        else if (word == "ql") para.Align = Qt::AlignLeft;
        else if (word == "qr") para.Align = Qt::AlignRight;
        else if (word == "qc") para.Align = Qt::AlignHCenter;
        else if (word == "qj") para.Align = Qt::AlignJustify;
        else if (word == "li") para.LeftTwips = param;
        else if (word == "ri") para.RightTwips = param;
        else if (word == "fi") para.FirstTwips = param;
        else if (word == "sa") para.AfterTwips = param;
        else if (word == "sb") para.BeforeTwips = param;
        else if (word == "tx" && para.TabTwips.size() < 64) para.TabTwips.push_back(param);
    }

    void FontTableWord(const std::string& word, bool hasParam, int param) {
        if (word == "f" && hasParam) {
            EndFontEntry();
            FFontNumber = param;
            FFontName.clear();
        } else if (word == "fcharset") {
            FFontCharset = param;
        }
    }

    void EndFontEntry() {
        if (FFontNumber < 0) return;
        QString name = QString::fromStdString(FromAnsi(FFontName)).trimmed();
        if (name.endsWith(u';')) name.chop(1);
        FFonts[FFontNumber] = {name.trimmed(), FFontCharset};
        FFontNumber = -1;
        FFontCharset = 0;
        FFontName.clear();
    }

    bool IsSkippedDestination(const std::string& word) const {
        static const char* const kSkipped[] = {"pict", "stylesheet", "info", "header", "footer", "headerl",
                                               "headerr", "footerl", "footerr", "object", "listtable",
                                               "listoverridetable", "fldinst", "themedata", "datastore",
                                               "colorschememapping", "latentstyles", "rsidtbl", "xmlnstbl",
                                               "generator", "mmathPr", "pgdsctbl", "filetbl", "revtbl",
                                               "footnote", "annotation", "nonshppict", "shppict"};
        for (const char* skipped : kSkipped)
            if (word == skipped) return true;
        return false;
    }

    void Byte(unsigned char byte) {
        TGroupState& state = State();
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
        FSkipCount = State().UnicodeSkip;
    }

    void Text(const QString& text) {
        if (State().Destination != TDestination::Text) return;
        Flush();
        Insert(text);
    }

    // Decodes the bytes gathered since the last change of format.
    void Flush() {
        if (FPending.empty()) return;
        const std::string bytes = std::move(FPending);
        FPending.clear();
        Insert(UsesGbk() ? QString::fromStdString(FromAnsi(bytes)) : QString::fromLatin1(bytes.data(), bytes.size()));
    }

    bool UsesGbk() const {
        const auto font = FFonts.find(FGroups.back().Char.Font);
        if (font != FFonts.end() && font->second.Charset == kGbkCharset) return true;
        return FCodePage == kGbkCodePage;
    }

    void Insert(const QString& text) {
        if (text.isEmpty()) return;
        FSkipCount = 0;
        ApplyParagraph();
        FCursor.insertText(text, CharFormat());
    }

    void Paragraph() {
        Flush();
        ApplyParagraph();
        FCursor.insertBlock();
    }

    QTextCharFormat CharFormat() const {
        const TCharState& chr = FGroups.back().Char;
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

    const QColor* TableColor(int index) const {
        if (index < 0 || index >= static_cast<int>(FColors.size()) || !FColors[index].isValid()) return nullptr;
        return &FColors[index];
    }

    void ApplyParagraph() {
        const TParaState& para = FGroups.back().Para;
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
        FCursor.setBlockFormat(format);
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    }

    const QByteArray& FBytes;
    qsizetype FPos = 0;
    QTextCursor FCursor;
    std::vector<TGroupState> FGroups;
    std::string FPending;
    int FSkipCount = 0;
    int FCodePage = 1252;
    std::map<int, TFontEntry> FFonts;
    int FFontNumber = -1;
    int FFontCharset = 0;
    std::string FFontName;
    std::vector<QColor> FColors;
    QColor FPendingColor;
};

}  // namespace

void ReadRtf(const QByteArray& bytes, QTextDocument& document) {
    document.clear();
    if (!bytes.startsWith("{\\rtf")) {
        document.setPlainText(QString::fromStdString(FromAnsi(bytes.toStdString())));
        return;
    }
    TRtfParser(bytes, document).Run();
}

}  // namespace qv8
