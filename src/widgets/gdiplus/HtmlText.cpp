#include "qv8/widgets/gdiplus/HtmlText.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QMimeDatabase>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

#include "qv8/platform/Rounding.h"
#include "qv8/platform/SaturatedMath.h"
#include "qv8/widgets/gdiplus/GDIPPictureContainer.h"

namespace qv8::gdiplus {

namespace {

constexpr unsigned kMeasureFlag = 0x400;
constexpr int kListStep = 12;
constexpr int kMinPointSize = 1;
constexpr int kMaxPointSize = 1000;
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;

struct TEntity {
    const char16_t* Name;
    char16_t Replacement;
};
// Decoded in one pass over the whole text before layout. The last three
// stand for characters that must not read as markup or break a run: they
// become stand-ins that each run turns back into the characters.
constexpr char16_t kLessThanStandIn = 0xFDD0;
constexpr char16_t kGreaterThanStandIn = 0xFDD1;
constexpr char16_t kSpaceStandIn = 0xFDD2;
constexpr std::array<TEntity, 12> kEntities{{{u"&amp;", u'&'},
                                            {u"&quot;", u'"'},
                                            {u"&sect;", 0x00A7},
                                            {u"&permil;", 0x2030},
                                            {u"&reg;", 0x00AE},
                                            {u"&copy;", 0x00A9},
                                            {u"&para;", 0x00B6},
                                            {u"&trade;", 0x2122},
                                            {u"&euro;", 0x20AC},
                                            {u"&nbsp;", kSpaceStandIn},
                                            {u"&lt;", kLessThanStandIn},
                                            {u"&gt;", kGreaterThanStandIn}}};

bool IsStandIn(QChar c) { return c.unicode() >= kLessThanStandIn && c.unicode() <= kSpaceStandIn; }

// The entity that begins at text[at], if any.
const TEntity* EntityAt(QStringView text, qsizetype at) {
    for (const TEntity& entity : kEntities) {
        const QStringView name(entity.Name);
        if (text.mid(at, name.size()).compare(name, Qt::CaseInsensitive) == 0) return &entity;
    }
    return nullptr;
}

// Each entity decoded once, left to right: what an entity decodes to is
// never read as part of another ("&amp;lt;" shows "&lt;"), and the time
// is in proportion to the text. Stand-in characters the text brings
// itself show as the replacement character, so only entities make them.
QString DecodeEntities(const QString& html) {
    QString text;
    text.reserve(html.size());
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        const TEntity* entity = c == u'&' ? EntityAt(html, i) : nullptr;
        if (entity != nullptr) {
            text += QChar(entity->Replacement);
            i += QStringView(entity->Name).size();
            continue;
        }
        text += IsStandIn(c) ? QChar(QChar::ReplacementCharacter) : c;
        ++i;
    }
    return text;
}

// A run's stand-ins as the characters they stand for.
void RestoreStandIns(QString& run) {
    for (QChar& c : run) {
        switch (c.unicode()) {
        case kLessThanStandIn: c = u'<'; break;
        case kGreaterThanStandIn: c = u'>'; break;
        case kSpaceStandIn: c = u' '; break;
        default: break;
        }
    }
}

struct TNamedColor {
    const char16_t* Name;
    TColor Color;
};
constexpr std::array<TNamedColor, 40> kColorNames{{
    {u"clred", 0x0000FF},      {u"clblack", 0x000000},   {u"clblue", 0xFF0000},   {u"clgreen", 0x008000},
    {u"claqua", 0xFFFF00},     {u"clyellow", 0x00FFFF},  {u"clfuchsia", 0xFF00FF}, {u"clwhite", 0xFFFFFF},
    {u"cllime", 0x00FF00},     {u"clsilver", 0xC0C0C0},  {u"clgray", 0x808080},   {u"clolive", 0x008080},
    {u"clnavy", 0x800000},     {u"clpurple", 0x800080},  {u"clteal", 0x808000},   {u"clmaroon", 0x000080},
    {u"clbackground", SystemColor(1)},          {u"clactivecaption", SystemColor(2)},
    {u"clinactivecaption", SystemColor(3)},     {u"clmenu", SystemColor(4)},
    {u"clwindow", SystemColor(5)},              {u"clwindowframe", SystemColor(6)},
    {u"clmenutext", SystemColor(7)},            {u"clwindowtext", SystemColor(8)},
    {u"clcaptiontext", SystemColor(9)},         {u"clactiveborder", SystemColor(10)},
    {u"clinactiveborder", SystemColor(11)},     {u"clappworkspace", SystemColor(12)},
    {u"clhighlight", SystemColor(13)},          {u"clhighlighttext", SystemColor(14)},
    {u"clbtnface", SystemColor(15)},            {u"clbtnshadow", SystemColor(16)},
    {u"clgraytext", SystemColor(17)},           {u"clbtntext", SystemColor(18)},
    {u"clinactivecaptiontext", SystemColor(19)}, {u"clbtnhighlight", SystemColor(20)},
    {u"cl3ddkshadow", SystemColor(21)},         {u"cl3dlight", SystemColor(22)},
    {u"clinfotext", SystemColor(23)},           {u"clinfobk", SystemColor(24)},
}};

// The leading digits of value as a number, saturating; 0 when none.
int LeadingNumber(const QString& value, bool* clean = nullptr) {
    long long number = 0;
    qsizetype i = 0;
    while (i < value.size() && value[i].isDigit() && value[i].unicode() < 128) {
        number = std::min<long long>(number * 10 + (value[i].unicode() - u'0'), std::numeric_limits<int>::max());
        ++i;
    }
    if (clean != nullptr) *clean = i > 0 && i == value.size();
    return static_cast<int>(number);
}

// Positions and sizes come from markup (offsets, indents, picture sizes)
// and from the caller's bounds, so they may lie anywhere in the int range:
// every sum and difference of them stops at the range's ends.
int SaturatedWidth(const TRect& rect) { return SaturatedSub(rect.Right, rect.Left); }

TRect ShiftedRight(const TRect& rect, int dx) {
    return {SaturatedAdd(rect.Left, dx), rect.Top, SaturatedAdd(rect.Right, dx), rect.Bottom};
}

// The value of attribute name (found in any case) in a tag: the text, as
// written, between the first two double quotes after the name; empty when
// either quote is missing.
QString AttributeValue(const QString& tag, const QString& name, bool* present = nullptr) {
    const qsizetype at = tag.indexOf(name, 0, Qt::CaseInsensitive);
    if (present != nullptr) *present = at >= 0;
    if (at < 0) return {};
    const qsizetype open = tag.indexOf(u'"', at + name.size());
    if (open < 0) return {};
    const qsizetype close = tag.indexOf(u'"', open + 1);
    if (close < 0) return {};
    return tag.mid(open + 1, close - open - 1);
}

// A run goes to the text routines whole, as its height is measured: a
// length of -1 would end it at a null character.
int WholeLength(const QString& run) {
    return static_cast<int>(std::min<qsizetype>(run.size(), std::numeric_limits<int>::max()));
}

TColor ColorValue(const QString& value) {
    return value.startsWith(u'#') ? ColorFromHex(value) : ColorFromName(value.toLower());
}

// What one pass over a line finds.
struct TLineLayout {
    int Width = 0;
    int Height = 0;
    int SubExtra = 0;
    int SupExtra = 0;
    int PictureOffset = 0;
    // The tallest ascent and descent of the line's text runs: runs of
    // different sizes share one baseline.
    int Ascent = 0;
    int Descent = 0;
    bool TextLinkHit = false;
    bool PictureLinkHit = false;
};

// A text in a font, as measured.
struct THtmlMeasureKey {
    QString Face;
    int Height = 0;
    int Style = 0;
    QString Text;
    bool operator==(const THtmlMeasureKey&) const = default;
};

struct THtmlMeasureKeyHash {
    std::size_t operator()(const THtmlMeasureKey& key) const {
        return qHashMulti(0, key.Face, key.Height, key.Style, key.Text);
    }
};

enum class TAlign { Left, Right, Center };

// The state that tags change and that lines carry to the next.
struct TTextState {
    TFont Font;
    TFont Base;
    TColor Back = clNone;
    int LinkCount = 0;
    int PictureCount = 0;
    int ListLevel = 0;
    QString LinkTarget;
    int LinkStartX = 0;
    int LinkStartY = 0;
    bool LinkStyled = false;
    TColor LinkSavedBack = clNone;
    TColor LinkSavedText = 0;
    TColor FontSavedBack = clNone;
    TColor HighlightSavedBack = clNone;
    TColor HighlightSavedText = 0;
    TColor BodySavedBack = clNone;
    int Offset = 0;
    bool InLink = false;
    bool Shadow = false;
    bool Subscript = false;
    bool Superscript = false;
    bool Hidden = false;
    bool ErrorMarking = false;
    bool PointInLink = false;
};

class THtmlEngine {
public:
    THtmlEngine(TGPGraphics& graphics, const TFont& baseFont, const THtmlTextOptions& options, THtmlTextResult& result)
        : FGraphics(graphics), FOptions(options), FResult(result) {
        FState.Font = baseFont;
        FState.Base = baseFont;
        static const TThemeShellIconProvider themeIcons;
        FIcons = options.ShellIcons != nullptr ? options.ShellIcons : &themeIcons;
    }

    bool Run(const QString& html) {
        FResult = THtmlTextResult{};
        const QString text = Prepare(html);
        const TRect& bounds = FOptions.Bounds;
        int top = bounds.Top;
        bool hit = false;
        // The text is walked in place, a line at a time from lineStart.
        qsizetype lineStart = 0;
        TTagSearch tags;
        while (lineStart < text.size()) {
            const TTextState stateAtLineStart = FState;
            const int gh = TextHeight(QStringLiteral("gh"));
            const int lineLeft = SaturatedAdd(bounds.Left, 1);
            TRect lineRect{lineLeft, top, std::max(lineLeft, bounds.Right), top};
            const qsizetype before = lineStart;
            const TLineLayout measured = LayoutLine(text, lineStart, tags, lineRect, true, true);
            const QString consumed = FConsumed;
            if (lineStart == before) lineStart = text.size();  // nothing consumed: stop safely
            const int height = std::max(measured.Height, gh);
            FLineRect = lineRect;
            TRect drawRect = lineRect;
            const int freeWidth = SaturatedSub(SaturatedWidth(lineRect), measured.Width);
            if (FAlign == TAlign::Right && freeWidth > 0) drawRect = ShiftedRight(drawRect, freeWidth);
            if (FAlign == TAlign::Center && freeWidth > 0) drawRect = ShiftedRight(drawRect, freeWidth / 2);
            drawRect.Left = SaturatedAdd(drawRect.Left, FIndent);
            const int extra = SaturatedAdd(measured.SubExtra, measured.SupExtra);
            drawRect.Bottom = SaturatedAdd(SaturatedAdd(top, height), extra);
            if (!FOptions.MeasureOnly) {
                FState = stateAtLineStart;
                // Text stands on the bottom of the line, above a picture's
                // offset; every run's baseline is the line's.
                const int below = SaturatedAdd(measured.Descent, measured.PictureOffset);
                FBaseline = SaturatedSub(SaturatedAdd(top, height), below);
                qsizetype drawnTo = 0;
                TTagSearch lineTags;
                const TLineLayout second =
                    LayoutLine(consumed, drawnTo, lineTags, drawRect, FOptions.HotSpotOnly, false);
                const int bottom = SaturatedSub(drawRect.Bottom, second.PictureOffset);
                const int ghNow = TextHeight(QStringLiteral("gh"));
                if ((second.TextLinkHit && FOptions.PointY > SaturatedSub(bottom, ghNow) && FOptions.PointY < bottom) ||
                    second.PictureLinkHit)
                    hit = true;
            }
            int lineHeight = height;
            if (lineStart < text.size()) lineHeight = SaturatedAdd(lineHeight, std::max(FOptions.LineGap, 0));
            const int grow = SaturatedAdd(lineHeight, SaturatedAdd(measured.SubExtra, measured.SupExtra));
            top = SaturatedAdd(top, grow);
            FResult.LaidOutHeight = SaturatedAdd(FResult.LaidOutHeight, grow);
            if (!FOptions.MeasureOnly && static_cast<long long>(top) + gh > bounds.Bottom) break;
        }
        if (FResult.LaidOutHeight == 0) FResult.LaidOutHeight = TextHeight(QStringLiteral("gh"));
        FResult.LaidOutHeight = SaturatedAdd(FResult.LaidOutHeight, 2);
        FResult.LinkCount = FState.LinkCount;
        return hit;
    }

private:
    // Entities, the first "<#" marker and line ends, as the layout expects
    // the text. Control characters go before anything reads the markup, so
    // that a tag, an entity or a run with one in it reads as it does
    // without it, and two spaces it stood between still collapse.
    static QString Prepare(const QString& html) {
        QString text = DecodeEntities(WithoutControlCharacters(html));
        const qsizetype marker = text.indexOf(QStringLiteral("<#"));
        if (marker >= 0) {
            const qsizetype close = text.indexOf(u'>', marker);
            if (close >= 0) text.remove(close, 1);
            text.remove(marker, 1);
        }
        // A line feed ends a line here, alone as text on this desktop has it
        // or after a carriage return.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        text.replace(u'\n', u'\r');
        text.replace(u'\r', QStringLiteral("<BR>"));
        return text;
    }

    // Measures are kept for the length of the call: the same text in the
    // same font measures the same wherever it stands.
    THtmlMeasureKey KeyOf(const QString& text) const {
        return {FState.Font.Name(), FState.Font.Height(), FState.Font.StyleBits(), text};
    }

    // A run's ascent in the working font: where its baseline lies below
    // the top of the run drawn, lower where a fallback font draws some of
    // its characters (Chinese in a Latin face).
    int RunAscent(const QString& run) {
        const THtmlMeasureKey key = KeyOf(run);
        const auto known = FRunAscents.find(key);
        if (known != FRunAscents.end()) return known->second;
        const int ascent = std::max(0, FGraphics.TextAscent(run, FState.Font));
        FRunAscents.emplace(key, ascent);
        return ascent;
    }

    int TextHeight(const QString& text) {
        const THtmlMeasureKey key = KeyOf(text);
        const auto known = FHeights.find(key);
        if (known != FHeights.end()) return known->second;
        const int height = std::max(0, FGraphics.TextHeight(text, FState.Font));
        FHeights.emplace(key, height);
        return height;
    }

    // Measured at the origin: a run's width does not depend on where it
    // stands.
    int MeasureRun(const QString& run) {
        const THtmlMeasureKey key = KeyOf(run);
        const auto known = FWidths.find(key);
        if (known != FWidths.end()) return known->second;
        TRect rect;
        FGraphics.DrawText(run, WholeLength(run), rect, FState.Font, kMeasureFlag, clNone);
        const int width = std::max(0, rect.Width());
        FWidths.emplace(key, width);
        return width;
    }

    // A space's width as a run measures one that ends in a space.
    int SpaceWidth() {
        return std::max(0, MeasureRun(QStringLiteral("i ")) - MeasureRun(QStringLiteral("i")));
    }

    void DrawRun(const QString& run, int x, int y, TColor back) {
        TRect rect{x, y, x, y};
        FGraphics.DrawText(run, WholeLength(run), rect, FState.Font, 0, back);
    }

    // The next "<" at or after a position in one text, remembered: words
    // wrapped one by one would otherwise each search the same stretch again.
    struct TTagSearch {
        qsizetype SearchedFrom = -1;
        qsizetype At = -1;
        qsizetype NextFrom(const QString& text, qsizetype pos) {
            if (SearchedFrom < 0 || pos < SearchedFrom || (At >= 0 && pos > At)) {
                SearchedFrom = pos;
                At = text.indexOf(u'<', pos);
            }
            return At;
        }
    };

    // Where a pass over one line stands.
    struct TLineWalk {
        TRect Rect;
        bool Measuring = true;
        bool FirstPass = true;
        int Room = 0;
        int Gh = 0;
        int X = 0;
        qsizetype Pos = 0;
        TTagSearch* Tags = nullptr;
        bool Ended = false;
        bool PreviousRunOpen = false;
        // The width of a lone space after a word, placed before the next
        // word on the line.
        int PendingSpace = 0;
        bool ListItemOnLine = false;
        TLineLayout Line;
    };

    // Lays out the line of text that starts at from, moving from past its
    // markup (kept in FConsumed); measuring computes sizes and hit tests,
    // drawing draws. tags serves every line of the one text.
    TLineLayout LayoutLine(const QString& text, qsizetype& from, TTagSearch& tags, const TRect& rect, bool measuring,
                           bool firstPass) {
        TLineWalk walk;
        walk.Pos = from;
        walk.Tags = &tags;
        walk.Rect = rect;
        walk.Measuring = measuring;
        walk.FirstPass = firstPass;
        walk.X = SaturatedAdd(rect.Left, measuring ? 0 : FState.Offset);
        walk.Room = SaturatedSub(SaturatedWidth(rect), FState.Offset);
        walk.Gh = TextHeight(QStringLiteral("gh"));
        while (walk.Pos < text.size() && !walk.Ended) {
            TakeRun(text, walk);
            if (walk.Ended || walk.Pos >= text.size()) break;
            if (text[walk.Pos] == u'<') TakeTag(text, walk);
        }
        FConsumed = text.mid(from, walk.Pos - from);
        from = walk.Pos;
        TLineLayout& line = walk.Line;
        line.Height = std::max(line.Height, walk.Gh);
        // The widest line's own width: where alignment or an indent places
        // a line does not count, so a right-aligned line may reach past it.
        if (FResult.LaidOutWidth < line.Width) FResult.LaidOutWidth = SaturatedAdd(line.Width, 2);
        return line;
    }

    // The text before the next tag (with wrap: up to and including the
    // first space), placed when it fits.
    void TakeRun(const QString& text, TLineWalk& walk) {
        const qsizetype tagAt = walk.Tags->NextFrom(text, walk.Pos);
        qsizetype runEnd = tagAt < 0 ? text.size() : tagAt;
        if (FOptions.Wrap) {
            // Only a space before the tag counts: the search stops there.
            const qsizetype space = QStringView(text).mid(walk.Pos, runEnd - walk.Pos).indexOf(u' ');
            if (space >= 0) runEnd = walk.Pos + space + 1;
        }
        QString run = text.mid(walk.Pos, runEnd - walk.Pos);
        if (run.isEmpty()) return;
        RestoreStandIns(run);
        if (walk.FirstPass) FResult.PlainText += run;
        TLineLayout& line = walk.Line;
        const int h = TextHeight(run);
        if (FState.Subscript && line.SubExtra < h / 4) line.SubExtra = h / 2;
        if (FState.Superscript && line.SupExtra < h / 4) line.SupExtra = h / 2;
        const int ascent = RunAscent(run);
        line.Ascent = std::max(line.Ascent, ascent);
        line.Descent = std::max(line.Descent, h - ascent);
        line.Height = std::max({line.Height, h, line.Ascent + line.Descent});
        if (FState.Hidden) {
            walk.Pos = runEnd;
            return;
        }
        // A run of one space takes no room where it stands (after a tag at
        // a line's start, before a break); between two words it still
        // separates them.
        const bool loneSpace = run == QStringLiteral(" ");
        const int gap = loneSpace ? 0 : std::exchange(walk.PendingSpace, 0);
        if (loneSpace && walk.PreviousRunOpen) walk.PendingSpace = SpaceWidth();
        const int x = SaturatedAdd(walk.X, gap);
        const int runWidth = walk.Measuring ? MeasureAndHitTest(run, walk, gap)
                                            : DrawTextRun(run, x, walk.Rect, line, QStringView(text).mid(runEnd));
        const int widthWith = SaturatedAdd(SaturatedAdd(line.Width, gap), runWidth);
        const bool fits = walk.PreviousRunOpen || !(widthWith > walk.Room && runWidth < walk.Room);
        if (fits || !FOptions.Wrap) {
            line.Width = widthWith;
            walk.X = SaturatedAdd(x, runWidth);
            walk.Pos = runEnd;
            walk.PreviousRunOpen = !run.endsWith(u' ');
        } else {
            if (walk.FirstPass) FResult.PlainText.chop(run.size());
            walk.Ended = true;
        }
    }

    int MeasureAndHitTest(const QString& run, TLineWalk& walk, int gap) {
        const int width = run == QStringLiteral(" ") ? 0 : MeasureRun(run);
        const int before = SaturatedAdd(walk.Line.Width, gap);
        const int relative = SaturatedSub(FOptions.PointX, walk.Rect.Left);
        if (FState.InLink && relative > before && relative < SaturatedAdd(before, width)) {
            walk.Line.TextLinkHit = true;
            if (FOptions.PointY > walk.Rect.Top && FOptions.PointY < SaturatedAdd(walk.Rect.Top, walk.Gh)) {
                FResult.LinkUnderPoint = FState.LinkTarget;
                FState.PointInLink = true;
            }
        }
        return width;
    }

    // The tag at the walk's position; a "<" without ">" (or a stray "<"
    // at the end) discards the rest of the text.
    void TakeTag(const QString& text, TLineWalk& walk) {
        const qsizetype close = text.indexOf(u'>', walk.Pos);
        if (text.size() - walk.Pos <= 2 || close < 0) {
            walk.Pos = text.size();
            return;
        }
        const QString rawTag = text.mid(walk.Pos, close - walk.Pos + 1);
        const QString tag = rawTag.toUpper();
        bool keepTag = false;
        const bool lineHasContent = walk.Line.Width > 0;
        if (tag.startsWith(QStringLiteral("</")) && text.size() - walk.Pos >= 4)
            walk.Ended = ClosingTag(tag, walk.X, walk.Rect, walk.Measuring, lineHasContent);
        else
            walk.Ended = OpeningTag(tag, rawTag, walk.X, walk.Rect, walk.Line, walk.Measuring, walk.Room, walk.Gh,
                                    walk.ListItemOnLine, keepTag);
        if (keepTag) return;
        walk.Pos = close + 1;
        // A line a tag ends (a break, a rule, a paragraph's or a list's end)
        // ends a line of the plain text too; an empty line only for a break.
        const bool isBreak = tag.startsWith(QStringLiteral("<BR"));
        if (walk.Ended && walk.FirstPass && (isBreak || lineHasContent)) FResult.PlainText += u'\r';
    }

    int DrawTextRun(const QString& run, int x, const TRect& rect, TLineLayout& line, QStringView after) {
        int top = SaturatedSub(FBaseline, RunAscent(run));
        if (FState.Superscript) top = SaturatedSub(top, line.SupExtra / 2);
        if (FState.Subscript) top = SaturatedAdd(top, line.SubExtra / 2);
        if (FState.Shadow) {
            TFont shadowFont = FState.Font;
            shadowFont.SetColor(FOptions.ShadowColor);
            const int shadowX = SaturatedAdd(x, FOptions.ShadowShift);
            const int shadowY = SaturatedAdd(top, FOptions.ShadowShift);
            TRect shadowRect{shadowX, shadowY, shadowX, shadowY};
            FGraphics.DrawText(run, WholeLength(run), shadowRect, shadowFont, 0, clNone);
        }
        // A lone space takes the room the measuring pass gave it: none of
        // its own (between words the gap before the next word).
        if (run == QStringLiteral(" ")) return 0;
        const int width = MeasureRun(run);
        if (LinkHasFocus()) FResult.FocusedLink = FState.LinkTarget;
        QString shown = run;
        // An underline goes on under the space that ends a word of a link
        // when more of the link's text follows: the underscore makes the
        // space no trailing one, which the text drawing would leave bare.
        // The space may be the run's own.
        if (FState.Font.Style().Contains(TFontStyle::fsUnderline) && !after.isEmpty() && after[0] != u'<') {
            const qsizetype closeLink = after.indexOf(QStringLiteral("</A"), 0, Qt::CaseInsensitive);
            const qsizetype space = run.contains(u' ') ? 0 : after.indexOf(u' ');
            if (space >= 0 && closeLink >= 0 && space < closeLink) shown += u'_';
        }
        DrawRun(shown, x, top, FState.Back);
        if (FState.Font.Style().Contains(TFontStyle::fsStrikeOut))
            DrawStrikeOut(x, SaturatedAdd(x, width), SaturatedAdd(top, RunAscent(run)));
        if (FState.ErrorMarking) DrawZigzag(x, SaturatedAdd(x, width), rect.Bottom);
        return width;
    }

    // The GDI+ fonts carry no strike-out: the line is drawn here, where the
    // font's metrics put it, across the run.
    void DrawStrikeOut(int left, int right, int baseline) {
        const THtmlMeasureKey key = KeyOf(QString());
        auto known = FStrikeOuts.find(key);
        if (known == FStrikeOuts.end()) {
            const QFontMetricsF metrics(TGPGraphics::MakeFont(FState.Font)->Font());
            const TStrikeOut line{metrics.strikeOutPos(), std::max(1.0, metrics.lineWidth())};
            known = FStrikeOuts.emplace(key, line).first;
        }
        const TGPPen pen(OpaqueArgbFromColor(FState.Font.Color()), static_cast<float>(known->second.Width));
        const float y = static_cast<float>(baseline - known->second.Above);
        FGraphics.DrawLine(&pen, static_cast<float>(left), y, static_cast<float>(right), y);
    }

    bool LinkHasFocus() const { return FState.InLink && FState.LinkCount - 1 == FOptions.FocusIndex; }

    void DrawZigzag(int left, int right, int bottom) {
        const TGPPen pen(OpaqueArgbFromColor(0x0000FF));
        long long x = left - (((left % 2) + 2) % 2);
        bool up = true;
        while (x < right) {
            const float y1 = static_cast<float>(bottom) - (up ? 2.0F : 4.0F);
            const float y2 = static_cast<float>(bottom) - (up ? 4.0F : 2.0F);
            FGraphics.DrawLine(&pen, static_cast<float>(x), y1, static_cast<float>(x + 2), y2);
            x += 2;
            up = !up;
        }
    }

    static bool Exactly(const QString& tag, int nameLength) { return tag.size() > nameLength && tag[nameLength] == u'>'; }

    // Answers whether the tag ends the line; keepTag when the line ends
    // before the tag, which stays for the next line.
    bool OpeningTag(const QString& tag, const QString& rawTag, int& x, const TRect& rect, TLineLayout& line,
                    bool measuring, int room, int gh, bool& listItemOnLine, bool& keepTag) {
        const bool drawing = !measuring;
        const QChar c1 = tag.size() > 1 ? tag[1] : QChar();
        const QChar c2 = tag.size() > 2 ? tag[2] : QChar();
        switch (c1.unicode()) {
        case u'A': OpenLink(rawTag, x, rect, drawing); return false;
        case u'B':
            if (Exactly(tag, 2)) SetStyle(TFontStyle::fsBold, true);
            else if (c2 == u'L') {
                if (!FOptions.BlinkOn) FState.Font.SetColor(clWhite);
            } else if (c2 == u'O') {
                if (drawing && !FOptions.IsSelected) {
                    bool present = false;
                    const QString back = AttributeValue(rawTag, QStringLiteral("BGCOLOR"), &present);
                    if (present) {
                        FState.BodySavedBack = FState.Back;
                        FState.Back = rawTag.contains(QStringLiteral("BGCOLORTO"), Qt::CaseInsensitive)
                                          ? clNone
                                          : ColorValue(back);
                    }
                }
            } else if (c2 == u'R') {
                return true;
            }
            return false;
        case u'E':
            if (drawing) FState.ErrorMarking = true;
            return false;
        case u'F': FontTag(rawTag, drawing); return false;
        case u'H':
            if (c2 == u'I' && drawing) {
                FState.HighlightSavedBack = FState.Back;
                FState.HighlightSavedText = FState.Font.Color();
                FState.Back = clHighlight;
                FState.Font.SetColor(clHighlightText);
            } else if (c2 == u'R') {
                // The rule spans the whole line, wherever the line's text
                // is placed.
                if (drawing) {
                    const TGPPen pen(OpaqueArgbFromColor(clBlack));
                    const float y = static_cast<float>(rect.Bottom) + 1;
                    FGraphics.DrawLine(&pen, static_cast<float>(FLineRect.Left), y, static_cast<float>(FLineRect.Right), y);
                }
                return true;
            }
            return false;
        case u'I':
            if (Exactly(tag, 2)) SetStyle(TFontStyle::fsItalic, true);
            else if (c2 == u'N') Indent(rawTag, x, line);
            else if (c2 == u'M') return Picture(rawTag, x, rect, line, drawing, room, gh, keepTag);
            return false;
        case u'L': return ListItem(rawTag, x, rect, line, drawing, listItemOnLine, keepTag);
        case u'O':
            if (c2 == u'F') {
                const int n = LeadingNumber(AttributeValue(rawTag, QStringLiteral("X")));
                x = SaturatedAdd(rect.Left, n);
                line.Width = n;
                FState.Offset = n;
            }
            return false;
        case u'P': ParagraphTag(rawTag, drawing); return false;
        case u'S':
            if (Exactly(tag, 2)) SetStyle(TFontStyle::fsStrikeOut, true);
            else if (c2 == u'H') FState.Shadow = true;
            else if (tag == QStringLiteral("<SUB>")) FState.Subscript = true;
            else if (tag == QStringLiteral("<SUP>")) FState.Superscript = true;
            return false;
        case u'U':
            if (Exactly(tag, 2)) {
                SetStyle(TFontStyle::fsUnderline, true);
                return false;
            }
            FState.ListLevel = std::min(FState.ListLevel + 1, 1000);
            return true;
        case u'Z': FState.Hidden = true; return false;
        default: return false;
        }
    }

    bool ClosingTag(const QString& tag, int x, const TRect& rect, bool measuring, bool lineHasContent) {
        const bool drawing = !measuring;
        const QChar c2 = tag[2];
        const QChar c3 = tag.size() > 3 ? tag[3] : QChar();
        switch (c2.unicode()) {
        case u'A': CloseLink(x, rect, drawing); return false;
        case u'B':
            if (Exactly(tag, 3)) SetStyle(TFontStyle::fsBold, false);
            else FState.Font.SetColor(FState.Base.Color());
            return false;
        case u'E':
            if (drawing) FState.ErrorMarking = false;
            return false;
        case u'F':
            FState.Font.SetName(FState.Base.Name());
            FState.Font.SetHeight(FState.Base.Height());
            if (drawing && !FOptions.IsSelected) {
                FState.Font.SetColor(FState.Base.Color());
                FState.Back = FState.FontSavedBack;
            }
            return false;
        case u'H':
            if (drawing) {
                FState.Font.SetColor(FState.HighlightSavedText);
                FState.Back = FState.HighlightSavedBack;
            }
            return false;
        case u'I': SetStyle(TFontStyle::fsItalic, false); return false;
        case u'L': return true;
        case u'O': FState.Offset = 0; return false;
        case u'P':
            // Only the line and the background end with the paragraph: its
            // alignment and indent hold for the lines after it until a
            // paragraph tag changes them.
            if (drawing) FState.Back = clNone;
            return true;
        case u'S':
            if (c3 == u'U') FState.Subscript = FState.Superscript = false;
            else if (c3 == u'H') FState.Shadow = false;
            else SetStyle(TFontStyle::fsStrikeOut, false);
            return false;
        case u'U':
            if (Exactly(tag, 3)) {
                SetStyle(TFontStyle::fsUnderline, false);
            } else if (FState.ListLevel > 0) {
                // The end of a list ends its last item's line, as its start
                // began a line; an item already ended leaves no empty line.
                --FState.ListLevel;
                return lineHasContent;
            } else {
                SetStyle(TFontStyle::fsUnderline, false);
            }
            return false;
        case u'Z': FState.Hidden = false; return false;
        default: return false;
        }
    }

    void SetStyle(TFontStyle style, bool on) {
        const TFontStyles styles = FState.Font.Style();
        FState.Font.SetStyle(on ? styles | style : styles.Without(style));
    }

    bool HoverStyled() const {
        return !FOptions.HoverOnlyStyle || FState.LinkCount == FOptions.HoverIndex;
    }

    // The target keeps the case it is written in.
    void OpenLink(const QString& tag, int x, const TRect& rect, bool drawing) {
        ++FState.LinkCount;
        FState.LinkStyled = HoverStyled();
        if (FState.LinkStyled && drawing) {
            SetStyle(TFontStyle::fsUnderline, true);
            FState.LinkSavedBack = FState.Back;
            FState.LinkSavedText = FState.Font.Color();
            if (FOptions.HoverBackColor != clNone) FState.Back = FOptions.HoverBackColor;
            if (FOptions.HoverTextColor != clNone) FState.Font.SetColor(FOptions.HoverTextColor);
        }
        const bool hoveredKeepsColor = FOptions.HoverOnlyStyle && FState.LinkCount == FOptions.HoverIndex &&
                                       FOptions.HoverTextColor != clNone;
        if (!FOptions.IsSelected && !hoveredKeepsColor) FState.Font.SetColor(FOptions.LinkColor);
        const qsizetype open = tag.indexOf(u'"');
        const qsizetype close = open < 0 ? -1 : tag.indexOf(u'"', open + 1);
        FState.LinkTarget = close < 0 ? QString() : tag.mid(open + 1, close - open - 1);
        FState.InLink = true;
        FState.LinkStartX = x;
        FState.LinkStartY = rect.Top;
    }

    void CloseLink(int x, const TRect& rect, bool drawing) {
        if (FState.LinkStyled && drawing) {
            SetStyle(TFontStyle::fsUnderline, false);
            FState.Back = FState.LinkSavedBack;
            FState.Font.SetColor(FState.LinkSavedText);
        }
        if (!FOptions.IsSelected) FState.Font.SetColor(FState.Base.Color());
        FState.InLink = false;
        if (FState.PointInLink) {
            int startX = FState.LinkStartX;
            int startY = FState.LinkStartY;
            if (startY < rect.Top) {
                startX = rect.Left;
                startY = rect.Top;
            }
            FResult.LinkRect = {startX, startY, x, rect.Bottom};
            FResult.LinkIndexUnderPoint = FState.LinkCount;
            FState.PointInLink = false;
        }
    }

    void FontTag(const QString& tag, bool drawing) {
        bool present = false;
        const QString face = AttributeValue(tag, QStringLiteral("FACE"), &present);
        if (present && !face.isEmpty()) FState.Font.SetName(face);
        const QString color = AttributeValue(tag, QStringLiteral(" COLOR"), &present);
        if (present && !FOptions.IsSelected) FState.Font.SetColor(ColorValue(color));
        const QString back = AttributeValue(tag, QStringLiteral("BGCOLOR"), &present);
        if (present && drawing && !FOptions.IsSelected) {
            FState.FontSavedBack = FState.Back;
            FState.Back = ColorValue(back);
        }
        const QString size = AttributeValue(tag, QStringLiteral("SIZE"), &present);
        if (present) {
            static constexpr int kHtmlSizes[] = {8, 10, 12, 14, 16};
            int points = LeadingNumber(size);
            if (points >= 1 && points <= 5) points = kHtmlSizes[points - 1];
            FState.Font.SetSize(std::clamp(points, kMinPointSize, kMaxPointSize));
        }
    }

    void ParagraphTag(const QString& tag, bool drawing) {
        bool present = false;
        const QString align = AttributeValue(tag, QStringLiteral("ALIGN"), &present).toUpper();
        if (present) {
            if (align.contains(QStringLiteral("RIGHT"))) FAlign = TAlign::Right;
            if (align.contains(QStringLiteral("LEFT"))) FAlign = TAlign::Left;
            if (align.contains(QStringLiteral("CENTER"))) FAlign = TAlign::Center;
        }
        const QString indent = AttributeValue(tag, QStringLiteral("INDENT"), &present);
        if (present) FIndent = LeadingNumber(indent);
        if (drawing && tag.contains(QStringLiteral("BGCOLORTO"), Qt::CaseInsensitive))
            FState.Back = clNone;
    }

    void Indent(const QString& tag, int& x, TLineLayout& line) {
        bool clean = false;
        const int n = LeadingNumber(AttributeValue(tag, QStringLiteral("X")), &clean);
        if (clean && line.Width < n) {
            line.Width = n;
            x = SaturatedAdd(FOptions.Bounds.Left, n);
        }
    }

    bool Picture(const QString& tag, int& x, const TRect& rect, TLineLayout& line, bool drawing, int room, int gh,
                 bool& keepTag) {
        ++FState.PictureCount;
        QString source = AttributeValue(tag, QStringLiteral("SRC"));
        bool hasAlt = false;
        const QString alt = AttributeValue(tag, QStringLiteral("ALT"), &hasAlt);
        if (hasAlt && FPictureUnderPoint == FState.PictureCount) source = alt;
        int width = 0;
        int height = 0;
        std::function<void(int, int)> draw;
        if (source.startsWith(QStringLiteral("IDX:"), Qt::CaseInsensitive)) {
            bool clean = false;
            const int index = LeadingNumber(source.mid(4), &clean);
            const TCustomImageList* images = FOptions.Images;
            if (clean && images != nullptr && index >= 0 && index < images->Count()) {
                width = images->Width();
                height = images->Height();
                if (!FOptions.Printing)
                    draw = [this, images, index](int px, int py) { images->Draw(FGraphics.Painter(), px, py, index); };
            }
        } else if (source.startsWith(QStringLiteral("SSYS:"), Qt::CaseInsensitive) ||
                   source.startsWith(QStringLiteral("LSYS:"), Qt::CaseInsensitive)) {
            const bool large = source[0].toUpper() == u'L';
            const QImage icon = FIcons->Icon(source.mid(5), large);
            const int size = large ? kLargeIcon : kSmallIcon;
            width = height = size;
            if (!icon.isNull()) {
                const double scale = FOptions.Printing ? FOptions.IconScale : 1.0;
                draw = [this, icon, size, scale](int px, int py) {
                    const int side = std::max(0, Trunc(size * scale));
                    FGraphics.Painter().drawImage(QRectF(px, py, side, side), icon);
                };
            }
        } else if (!source.contains(u':') && FOptions.Pictures != nullptr) {
            if (TGpGDIPPicture* picture = FOptions.Pictures->FindPicture(source)) {
                width = picture->Width();
                height = picture->Height();
                const int w = LeadingNumber(AttributeValue(tag, QStringLiteral("WIDTH")));
                const int h = LeadingNumber(AttributeValue(tag, QStringLiteral("HEIGHT")));
                if (w >= 1 && h >= 1) {
                    width = w;
                    height = h;
                }
                draw = [this, picture, width, height](int px, int py) {
                    picture->GDIPDraw(FGraphics, TGPRectF{static_cast<float>(px), static_cast<float>(py),
                                                         static_cast<float>(width), static_cast<float>(height)});
                };
            }
        }
        const int relative = SaturatedSub(FOptions.PointX, rect.Left);
        if (FState.InLink && relative > line.Width && relative < SaturatedAdd(line.Width, width) &&
            FOptions.PointY > rect.Top && FOptions.PointY < SaturatedAdd(rect.Top, height)) {
            FResult.LinkUnderPoint = FState.LinkTarget;
            FPictureUnderPoint = FState.PictureCount;
            line.PictureLinkHit = true;
        }
        if (SaturatedAdd(line.Width, width) > room && width < room) {
            keepTag = true;
            return true;
        }
        if (drawing && draw) draw(x, rect.Top);
        x = SaturatedAdd(x, width);
        line.Width = SaturatedAdd(line.Width, width);
        line.Height = std::max(line.Height, height);
        const QString align = AttributeValue(tag, QStringLiteral("ALIGN")).toUpper();
        const qsizetype alignAt = tag.indexOf(QStringLiteral("ALIGN=\""), 0, Qt::CaseInsensitive);
        if (alignAt >= 0) {
            if (align.startsWith(QStringLiteral("TOP"))) line.PictureOffset = SaturatedSub(line.Height, gh);
            else if (align.startsWith(QStringLiteral("MIDDLE"))) line.PictureOffset = SaturatedSub(line.Height, gh) / 2;
        }
        if (tag.contains(QStringLiteral("WRAP"), Qt::CaseInsensitive)) {
            line.Height = gh;
            line.PictureOffset = 0;
        }
        return false;
    }

    bool ListItem(const QString& tag, int& x, const TRect& rect, TLineLayout& line, bool drawing,
                  bool& listItemOnLine, bool& keepTag) {
        if (listItemOnLine) {
            keepTag = true;
            return true;
        }
        listItemOnLine = true;
        const int level = FState.ListLevel;
        const int bulletX = SaturatedAdd(x, kListStep * std::max(level - 1, 0));
        line.Width = SaturatedAdd(line.Width, kListStep * level);
        int advance = kListStep * level;
        if (drawing && !FState.Hidden) {
            bool hasColor = false;
            const QString colorValue = AttributeValue(tag, QStringLiteral("COLOR"), &hasColor);
            const TColor color = hasColor ? ColorValue(colorValue) : clWhite;
            const QString type = AttributeValue(tag, QStringLiteral("TYPE")).toUpper();
            if (type == QStringLiteral("SQUARE")) {
                const TGPSolidBrush brush(OpaqueArgbFromColor(color));
                FGraphics.FillRectangle(&brush, static_cast<float>(bulletX), static_cast<float>(rect.Top), 8, 8);
            } else if (type == QStringLiteral("CIRCLE")) {
                const TGPSolidBrush brush(OpaqueArgbFromColor(color));
                FGraphics.FillEllipse(&brush, static_cast<float>(bulletX), static_cast<float>(rect.Top) + 2, 8, 8);
            } else if (type == QStringLiteral("IMAGE")) {
                const QString name = AttributeValue(tag, QStringLiteral("NAME"));
                if (FOptions.Pictures != nullptr)
                    if (TGpGDIPPicture* picture = FOptions.Pictures->FindPicture(name)) {
                        picture->GDIPDraw(FGraphics, TGPRectF{static_cast<float>(bulletX),
                                                             static_cast<float>(rect.Top) + 2,
                                                             static_cast<float>(picture->Width()),
                                                             static_cast<float>(picture->Height())});
                        if (picture->Width() > kListStep) advance += picture->Width() - kListStep;
                    }
            } else {
                TFont symbol = FState.Font;
                symbol.SetName(QStringLiteral("Symbol"));
                if (hasColor) symbol.SetColor(color);
                // The bullet of odd levels; even levels use the letter "o".
                const QString bullet = level % 2 == 0 ? QStringLiteral("o") : QString(QChar(0x2022));
                TRect bulletRect{bulletX, rect.Top, bulletX, rect.Top};
                FGraphics.DrawText(bullet, -1, bulletRect, symbol, 0, clNone);
            }
        }
        x = SaturatedAdd(x, advance);
        return false;
    }

    TGPGraphics& FGraphics;
    const THtmlTextOptions& FOptions;
    THtmlTextResult& FResult;
    const IShellIconProvider* FIcons = nullptr;
    TTextState FState;
    TAlign FAlign = TAlign::Left;
    int FIndent = 0;
    int FPictureUnderPoint = 0;
    // The line as the bounds give it, before alignment and indent place it.
    TRect FLineRect;
    QString FConsumed;
    std::unordered_map<THtmlMeasureKey, int, THtmlMeasureKeyHash> FHeights;
    std::unordered_map<THtmlMeasureKey, int, THtmlMeasureKeyHash> FWidths;
    std::unordered_map<THtmlMeasureKey, int, THtmlMeasureKeyHash> FRunAscents;
    // Where a font's strike-out line lies above the baseline, and how
    // thick it is.
    struct TStrikeOut {
        double Above = 0;
        double Width = 1;
    };
    std::unordered_map<THtmlMeasureKey, TStrikeOut, THtmlMeasureKeyHash> FStrikeOuts;
    // The baseline of the line being drawn.
    int FBaseline = 0;
};

}  // namespace

QImage TThemeShellIconProvider::Icon(const QString& nameOrPath, bool large) const {
    bool number = false;
    nameOrPath.toInt(&number);
    // No file on this desktop has a null character in its name, and the
    // type lookup reads past its tables on some such names.
    if (number || nameOrPath.isEmpty() || nameOrPath.contains(QChar(u'\0'))) return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(nameOrPath, QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    const int size = large ? kLargeIcon : kSmallIcon;
    return icon.isNull() ? QImage() : icon.pixmap(size, size).toImage();
}

bool DrawHtmlText(TGPGraphics& graphics, const TFont& baseFont, const QString& html, const THtmlTextOptions& options,
                  THtmlTextResult& result) {
    return THtmlEngine(graphics, baseFont, options, result).Run(html);
}

TColor ColorFromName(const QString& name) {
    for (const TNamedColor& entry : kColorNames)
        if (name == QString::fromUtf16(entry.Name)) return entry.Color;
    return 0;
}

TColor ColorFromHex(const QString& hex) {
    if (hex.size() < 7 || hex[0] != u'#') return 0;
    TColor color = 0;
    for (int pair = 0; pair < 3; ++pair) {
        int value = 0;
        for (int digit = 0; digit < 2; ++digit) {
            const QChar c = hex[1 + pair * 2 + digit].toUpper();
            if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return 0;
            value = value * 16 + (c >= u'A' ? c.unicode() - 55 : c.unicode() - 48);
        }
        color |= static_cast<TColor>(value) << (8 * pair);
    }
    return color;
}

bool ReplaceFirstNoCase(const QString& what, const QString& with, QString& text) {
    if (what.isEmpty()) return false;
    const qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive);
    if (at < 0) return false;
    text.replace(at, what.size(), with);
    return true;
}

}  // namespace qv8::gdiplus
