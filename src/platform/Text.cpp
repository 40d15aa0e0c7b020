/*
 * Lays out and paints text under the DT_ flags. LayoutText runs the stages in order: BuildLines
 * splits the text into lines, resolves prefixes, wraps and shortens; PlaceLine then gives each
 * line its position, tab runs and underline. DrawText either returns the bounds through its
 * rectangle or hands the layout to PaintLayout. One LineMeasure serves all stages, so the widths
 * used for breaking and for placing agree. Hot-key indexes are carried along and recalculated when
 * text is cut.
 */
#include "qv8/platform/Text.h"

#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {

namespace {

constexpr int kTabStopInAverageChars = 8;
const QString kEllipsis = QStringLiteral("...");

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Widths of line texts in one font, tabs expanded to fixed stops from the
// start of the line when a stop width is given.
class LineMeasure {
public:
    LineMeasure(std::shared_ptr<const TFontMeasure> font, int tabWidth)
        : FFont(std::move(font)), FTabWidth(tabWidth) {}

    const TFontMeasure& Font() const { return *FFont; }

    int Width(QStringView text) const {
        if (FTabWidth <= 0 || !text.contains(u'\t')) return FFont->Width(text);
        // Measured from 0, as tab stops count from the line's start; the end of the last run is
        // the width.
        const std::vector<TTextRun> runs = Runs(text.toString(), 0);
        return runs.back().X + FFont->Width(runs.back().Text);
    }

    std::vector<TTextRun> Runs(const QString& text, int lineLeft) const {
        std::vector<TTextRun> runs;
        qsizetype start = 0;
        int x = lineLeft;
        for (;;) {
            const qsizetype tab = FTabWidth > 0 ? text.indexOf(u'\t', start) : -1;
            runs.push_back({text.mid(start, tab < 0 ? -1 : tab - start), x});
            if (tab < 0) return runs;
            const int end = x + FFont->Width(runs.back().Text);
            // Moves on to a later stop even from an exact one: with lineLeft 10 and stops every
            // 40, a first run 10 wide puts the next at 50, and one 40 wide puts it at 90.
            x = lineLeft + (Div(end - lineLeft, FTabWidth) + 1) * FTabWidth;
            start = tab + 1;
        }
    }

private:
    std::shared_ptr<const TFontMeasure> FFont;
    int FTabWidth;
};

// A line's text and the index of its hot-key character (-1: none).
struct MarkedText {
    QString Text;
    qsizetype HotKey = -1;
};

// "&File && E&xit" becomes "File & Exit" with HotKey 0: the first marked character wins, a doubled
// & stands for one, and a lone & at the end is kept as text.
MarkedText ResolvePrefixes(const QString& text) {
    MarkedText result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && result.HotKey < 0) result.HotKey = result.Text.size();
        }
        result.Text.append(text[i]);
    }
    return result;
}

// Takes CR, LF or the pair as one break. "a\n" gives one line, without an empty second one, while
// "a\n\nb" gives three; empty text gives one empty line.
std::vector<QString> SplitHardLines(const QString& text) {
    std::vector<QString> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.push_back(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size() || lines.empty()) lines.push_back(text.mid(start));
    return lines;
}

struct Segment {
    qsizetype Start;
    qsizetype Length;
};

// Greedy breaking at blanks: each line takes words while it stays within
// width, at least one word; the blanks at a break belong to no line.
std::vector<Segment> BreakWords(const LineMeasure& measure, const QString& text, int width) {
    std::vector<Segment> segments;
    qsizetype start = 0;
    // At 10 per character and width 50, "aa bb cc" gives {0, 5} and {6, 2}. The body runs once
    // even for empty text, so there is always a segment.
    do {
        qsizetype end = start;
        qsizetype next = start;
        while (next < text.size()) {
            qsizetype wordEnd = next;
            while (wordEnd < text.size() && IsBlank(text[wordEnd])) ++wordEnd;
            while (wordEnd < text.size() && !IsBlank(text[wordEnd])) ++wordEnd;
            // The first word is taken without a width test, so a word wider than width still makes
            // progress and stands whole on its line.
            const bool firstWord = end == start;
            if (!firstWord && measure.Width(QStringView(text).mid(start, wordEnd - start)) > width) break;
            end = next = wordEnd;
        }
        segments.push_back({start, end - start});
        start = end;
        while (start < text.size() && IsBlank(text[start])) ++start;
    } while (start < text.size());
    return segments;
}

// The largest count in [0, limit] for which fits(count) holds, fits being
// monotonic; -1 when none does.
qsizetype LargestFitting(qsizetype limit, const std::function<bool(qsizetype)>& fits) {
    qsizetype low = -1;
    qsizetype high = limit;
    while (low < high) {
        // Rounds up so that low = middle always advances; rounding down could loop forever once
        // high is low + 1. Limit 5 with 3 the largest fit tries 2, 4, 3.
        const qsizetype middle = high - (high - low) / 2;
        if (fits(middle)) low = middle;
        else high = middle - 1;
    }
    return low;
}

// Keeps whole characters: a cut never splits a surrogate pair.
qsizetype CharacterBoundary(const QString& text, qsizetype count) {
    if (count > 0 && count < text.size() && text[count - 1].isHighSurrogate()) return count - 1;
    return count;
}

MarkedText EndEllipsis(const LineMeasure& measure, const MarkedText& line, int width) {
    // When even the dots alone are too wide the search gives -1, and the line becomes just the
    // dots.
    const qsizetype keep = std::max<qsizetype>(0, LargestFitting(line.Text.size(), [&](qsizetype count) {
        return measure.Width(QString(line.Text.left(count) + kEllipsis)) <= width;
    }));
    const qsizetype cut = CharacterBoundary(line.Text, keep);
    return {line.Text.left(cut) + kEllipsis, line.HotKey < cut ? line.HotKey : -1};
}

MarkedText PathEllipsis(const LineMeasure& measure, const MarkedText& line, int width) {
    const qsizetype separator = std::max(line.Text.lastIndexOf(u'\\'), line.Text.lastIndexOf(u'/'));
    if (separator < 0) return EndEllipsis(measure, line, width);
    // The file name keeps its separator and is never shortened, so the result can stay wider than
    // width.
    const QString fileName = line.Text.mid(separator);
    const qsizetype keep = std::max<qsizetype>(0, LargestFitting(separator, [&](qsizetype count) {
        return measure.Width(QString(line.Text.left(count) + kEllipsis + fileName)) <= width;
    }));
    const qsizetype cut = CharacterBoundary(line.Text, keep);
    qsizetype hotKey = -1;
    // A key in the removed middle is lost; one in the file name shifts. "C:\folder\file.txt" has
    // its separator at 9; cut at 3, a key at 10 moves to 10 - 9 + 3 + 3 = 7.
    if (line.HotKey >= 0 && line.HotKey < cut) hotKey = line.HotKey;
    else if (line.HotKey >= separator) hotKey = line.HotKey - separator + cut + kEllipsis.size();
    return {line.Text.left(cut) + kEllipsis + fileName, hotKey};
}

MarkedText FitWidth(const LineMeasure& measure, const MarkedText& line, int width, unsigned flags) {
    if (measure.Width(line.Text) <= width) return line;
    // Path shortening wins when several ellipsis flags are set; with none, the line stays too long
    // and painting may clip it.
    if ((flags & DT_PATH_ELLIPSIS) != 0) return PathEllipsis(measure, line, width);
    if ((flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0) return EndEllipsis(measure, line, width);
    return line;
}

// The lines of text, prefixes resolved, broken and fitted, not yet placed.
std::vector<MarkedText> BuildLines(const LineMeasure& measure, const QString& text, int width, unsigned flags) {
    const bool singleLine = (flags & DT_SINGLELINE) != 0;
    std::vector<MarkedText> lines;
    for (QString hardLine : singleLine ? std::vector<QString>{text} : SplitHardLines(text)) {
        if (singleLine) hardLine.remove(u'\r').remove(u'\n');
        // Done before any measuring, so that a tab counts as an ordinary blank from here on.
        if ((flags & DT_EXPANDTABS) == 0) hardLine.replace(u'\t', u' ');
        const MarkedText marked = (flags & DT_NOPREFIX) != 0 ? MarkedText{hardLine, -1} : ResolvePrefixes(hardLine);
        const bool wrap = (flags & DT_WORDBREAK) != 0 && !singleLine;
        const std::vector<Segment> segments =
            wrap ? BreakWords(measure, marked.Text, width) : std::vector<Segment>{{0, marked.Text.size()}};
        for (const Segment& segment : segments) {
            // Turns an index in the whole line into one in the segment: key 7 in segment {6, 2}
            // becomes 1. No key, a key on another line and one on a dropped blank fall outside the
            // range and give -1.
            const qsizetype hotKey = marked.HotKey - segment.Start;
            const MarkedText piece{marked.Text.mid(segment.Start, segment.Length),
                                   hotKey >= 0 && hotKey < segment.Length ? hotKey : -1};
            lines.push_back(FitWidth(measure, piece, width, flags));
        }
    }
    return lines;
}

// Centring wins over right alignment. A line wider than the rectangle can start left of it in both
// cases.
int LineLeft(const TRect& rect, int width, unsigned flags) {
    if ((flags & DT_CENTER) != 0) return Div(rect.Left + rect.Right - width, 2);
    if ((flags & DT_RIGHT) != 0) return rect.Right - width;
    return rect.Left;
}

// Vertical alignment counts only for a single line that is not just being measured: 20 high in 0
// to 50, it starts at 15 centred and at 30 at the bottom.
int FirstLineTop(const TRect& rect, int lineHeight, unsigned flags) {
    if ((flags & DT_SINGLELINE) == 0 || (flags & DT_CALCRECT) != 0) return rect.Top;
    if ((flags & DT_VCENTER) != 0) return rect.Top + Div(rect.Height() - lineHeight, 2);
    if ((flags & DT_BOTTOM) != 0) return rect.Bottom - lineHeight;
    return rect.Top;
}

TTextLine PlaceLine(const LineMeasure& measure, const MarkedText& line, const TRect& rect, int y, unsigned flags) {
    TTextLine placed;
    placed.Text = line.Text;
    placed.Width = measure.Width(line.Text);
    placed.X = LineLeft(rect, placed.Width, flags);
    placed.Y = y;
    placed.Runs = measure.Runs(line.Text, placed.X);
    if (line.HotKey >= 0) {
        const int underlineTop = y + measure.Font().Ascent() + 1;
        // Both edges are measured from the line's start, so tabs before the key are counted.
        const int left = placed.X + measure.Width(QStringView(line.Text).left(line.HotKey));
        const int right = placed.X + measure.Width(QStringView(line.Text).left(line.HotKey + 1));
        placed.Underline = Rect(left, underlineTop, right, underlineTop + 1);
    }
    return placed;
}

TRect Intersection(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

void FillArea(TCanvas& canvas, const TRect& area, TColor color) {
    if (area.IsEmpty()) return;
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(area.ToQRect(), ToQColor(color));
    painter.restore();
}

void PaintLayout(TCanvas& canvas, const TTextLayout& layout, const TRect& rect, unsigned flags) {
    const bool clip = (flags & DT_NOCLIP) == 0;
    const auto clipped = [&](const TRect& area) { return clip ? Intersection(area, rect) : area; };
    // Cell backgrounds and underlines lie in the unrotated frame only.
    const bool rotated = canvas.Font().Orientation() != 0;
    const bool opaque = canvas.Brush().Style() == TBrushStyle::bsSolid && !rotated;
    const unsigned savedAlign = canvas.TextAlign();
    // Run positions are top-left corners, so the canvas's own alignment must step aside until the
    // end.
    canvas.SetTextAlign(TA_LEFT | TA_TOP);
    for (const TTextLine& line : layout.Lines) {
        // The whole line width is filled first, as the gaps that tabs leave belong to no run.
        if (opaque)
            FillArea(canvas, clipped(Rect(line.X, line.Y, line.X + line.Width, line.Y + layout.LineHeight)),
                     canvas.Brush().Color());
        for (const TTextRun& run : line.Runs)
            if (!run.Text.isEmpty()) canvas.ExtTextOut(run.X, line.Y, clip ? ETO_CLIPPED : 0, rect, run.Text);
        if (!rotated) FillArea(canvas, clipped(line.Underline), canvas.Font().Color());
    }
    canvas.SetTextAlign(savedAlign);
}

}  // namespace

TTextLayout LayoutText(const TFont& font, const QString& text, const TRect& rect, unsigned flags) {
    std::shared_ptr<const TFontMeasure> fontMeasure = TFontMeasure::Of(font);
    const int tabWidth = (flags & DT_EXPANDTABS) != 0 ? kTabStopInAverageChars * fontMeasure->AverageCharWidth() : 0;
    TTextLayout layout;
    layout.LineHeight = fontMeasure->Height();
    const LineMeasure measure(std::move(fontMeasure), tabWidth);
    // Empty text has no lines but still reports one line height; Bounds gets a height only with
    // DT_SINGLELINE.
    if (text.isEmpty()) {
        layout.Height = layout.LineHeight;
        const int height = (flags & DT_SINGLELINE) != 0 ? layout.LineHeight : 0;
        layout.Bounds = Rect(rect.Left, rect.Top, rect.Left, rect.Top + height);
        return layout;
    }
    int y = FirstLineTop(rect, layout.LineHeight, flags);
    int widest = 0;
    for (const MarkedText& line : BuildLines(measure, text, rect.Width(), flags)) {
        layout.Lines.push_back(PlaceLine(measure, line, rect, y, flags));
        widest = std::max(widest, layout.Lines.back().Width);
        y += layout.LineHeight;
    }
    layout.Height = y - rect.Top;
    const int linesHeight = static_cast<int>(layout.Lines.size()) * layout.LineHeight;
    layout.Bounds = Rect(rect.Left, rect.Top, rect.Left + widest, rect.Top + linesHeight);
    return layout;
}

int DrawText(TCanvas& canvas, const QString& text, TRect& rect, unsigned flags) {
    const TTextLayout layout = LayoutText(canvas.Font(), text, rect, flags);
    // Measuring replaces the caller's rectangle and paints nothing; its width on entry is what
    // lines wrap to.
    if ((flags & DT_CALCRECT) != 0) rect = layout.Bounds;
    else PaintLayout(canvas, layout, rect, flags);
    return layout.Height;
}

}  // namespace qv8
