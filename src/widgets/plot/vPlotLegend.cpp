/*
 * Lays out and draws a table of the plot's channels, one entry per channel, wrapped into
 * side-by-side blocks and scrolled by two buttons when not all entries fit. Draw and
 * GetRequiredSize both run Layout, which refills FItems, measures the columns, chooses rows and
 * blocks, and then places the entries and the buttons. The results stay in fields that the drawing
 * methods read. Hit testing uses the rectangles left by the last Draw. Scrolling only moves
 * FViewStartIndex, which takes effect at the next Layout.
 */
#include "qv8/widgets/plot/vPlotLegend.h"

#include <cmath>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/FocusRect.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

// Side of a scroll button in pixels; kButtonRoom is 8 more.
constexpr int kButtonSize = 17;
// Room the scroll buttons take beside the entries.
constexpr int kButtonRoom = 25;

// Rounds up for a of 0 or more: CeilDiv(7, 3) is 9 / 3 = 3. A divisor of 0 or less returns a
// unchanged.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
// Counts below 1 would divide by zero below; they count as 1.
int AtLeastOne(int value) { return std::max(1, value); }

}  // namespace

// ---- Legend ----

TvPlotLegend::TvPlotLegend(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                           TNotifyEvent onRename)
    : TvPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                         std::move(onRename)),
      FUpButton(std::make_unique<TvPlotScrollButton>(true)),
      FDownButton(std::make_unique<TvPlotScrollButton>(false)) {
    SetHorizontal(false);
    FFont.SetColor(clWhite);
    FSelectedItemFont.SetColor(clBlack);
    FColumnTitlesFont.SetColor(0xFFFF00);
    FColumnTitlesFont.SetStyle(TFontStyle::fsBold);
    // Connected after the colors are set, so that setup does not raise DoChange through the fonts.
    for (TFont* font : {&FFont, &FSelectedItemFont, &FColumnTitlesFont}) font->SetOnChange([this] { DoChange(); });
    for (TvPlotScrollButton* button : {FUpButton.get(), FDownButton.get()}) {
        button->SetTimerEnabled(true);
        // Hidden until PlaceButtons finds more entries than places.
        button->SetVisible(false);
        button->SetOnInvalidate([this](QObject*) { InvalidateNow(); });
    }
    FUpButton->SetOnClick([this](QObject*) { ScrollUp(); });
    FDownButton->SetOnClick([this](QObject*) { ScrollDown(); });
}

// The callbacks capture this, so they are cut before the members are destroyed.
TvPlotLegend::~TvPlotLegend() {
    for (TFont* font : {&FFont, &FSelectedItemFont, &FColumnTitlesFont}) font->SetOnChange(nullptr);
}

void TvPlotLegend::ScrollUp() {
    if (FViewStartIndex > 0) --FViewStartIndex;
}

void TvPlotLegend::ScrollDown() {
    // The cast keeps an empty list from wrapping around: 0 - 1 is -1 and the index stays put. At
    // the other end, at least the last entry remains in view.
    if (FViewStartIndex < static_cast<int>(FItems.size()) - 1) ++FViewStartIndex;
}

// Gives the channels in the owner's order, leaving out those hidden from the legend and those that
// are no TvPlotChannelCustom. Without an owner the list is empty.
std::vector<TvPlotChannelCustom*> TvPlotLegend::LegendChannels() const {
    std::vector<TvPlotChannelCustom*> channels;
    if (!Owner()) return channels;
    for (IvPlotChannelData* data : Owner()->Channels())
        if (auto* channel = dynamic_cast<TvPlotChannelCustom*>(data); channel && channel->VisibleInLegend())
            channels.push_back(channel);
    return channels;
}

// A title of blanks alone counts as missing and falls back to the name; any other title is
// returned untrimmed.
QString TvPlotLegend::ChannelTitle(const TvPlotChannelCustom& channel) {
    return channel.TitleText().trimmed().isEmpty() ? channel.Name() : channel.TitleText();
}

QString TvPlotLegend::AxisTitle(TvPlotAxis* axis, const QString& none) {
    if (!axis) return none;
    return axis->Title().trimmed().isEmpty() ? axis->Name() : axis->Title();
}

QString TvPlotLegend::ValueText(TvPlotChannelCustom& channel, bool xAxis, double value) {
    // Tested before the axis, so a channel with neither data nor axis reads "Empty", not "N/A".
    if (channel.Count() == 0) return TranslateString(QStringLiteral("Empty"));
    TvPlotAxis* axis = xAxis ? channel.XAxis() : channel.YAxis();
    if (!axis) return TranslateString(QStringLiteral("N/A"));
    return axis->GetLegendText(value);
}

// The text of one cell, used for both measuring and drawing so that the two agree. The line,
// marker and name columns give an empty string, as DrawEntry handles them itself.
QString TvPlotLegend::ColumnText(TvPlotChannelCustom& channel, int column) {
    const bool empty = channel.Count() == 0;
    switch (column) {
    case colXTitle: return AxisTitle(channel.XAxis(), TranslateString(QStringLiteral("None")));
    case colYTitle: return AxisTitle(channel.YAxis(), TranslateString(QStringLiteral("None")));
    case colXValue:
        // XLast is not read on an empty channel; the 0 passed instead is never formatted, because
        // ValueText returns "Empty" first. With FAllChannelsCursor on, the cursor text replaces
        // the last value.
        return FAllChannelsCursor ? channel.DataCursorXText() : ValueText(channel, true, empty ? 0 : channel.XLast());
    case colYValue:
        return FAllChannelsCursor ? channel.DataCursorYText() : ValueText(channel, false, empty ? 0 : channel.YLast());
    case colYMax: return ValueText(channel, false, channel.RunningYMax());
    case colYMin: return ValueText(channel, false, channel.RunningYMin());
    case colYMean: return ValueText(channel, false, channel.RunningYMean());
    default: return {};
    }
}

bool TvPlotLegend::ColumnShown(int column) const {
    switch (column) {
    case colLine: return FShowColumnLine;
    case colMarker: return FShowColumnMarker;
    case colName: return true;
    case colXTitle: return FShowColumnXAxisTitle;
    case colYTitle: return FShowColumnYAxisTitle;
    // The data cursor brings up both value columns even when their own switches are off.
    case colXValue: return FShowColumnXValue || FAllChannelsCursor;
    case colYValue: return FShowColumnYValue || FAllChannelsCursor;
    case colYMax: return FShowColumnYMax;
    case colYMin: return FShowColumnYMin;
    case colYMean: return FShowColumnYMean;
    default: return false;
    }
}

// Sets column widths and starts, entry heights and title heights. FItems and FColumnGap must be
// set beforehand; w0 and h0 are the width and height of "0" in FFont.
void TvPlotLegend::MeasureColumns(TCanvas& canvas, int w0, int h0) {
    std::fill(std::begin(FColumnWidth), std::end(FColumnWidth), 0);
    FTallest = 0;
    // Names, and the entry heights.
    for (TvPlotLegendItem& item : FItems) {
        const QString name = ChannelTitle(*item.Channel);
        if (FChannelNameMaxWidth != 0) {
            // The limit is in widths of "0": with w0 = 8 and a limit of 20, names wrap at 160
            // pixels.
            const int width = Round(w0 * FChannelNameMaxWidth);
            FColumnWidth[colName] = width;
            canvas.Font() = FFont;
            item.MaxHeight = GetWrappedTextHeight(canvas, name, width);
            // Names are measured in both fonts so that selecting a channel does not change the
            // measured size.
            canvas.Font() = FSelectedItemFont;
            item.MaxHeight = std::max(item.MaxHeight, GetWrappedTextHeight(canvas, name, width));
        } else {
            item.MaxHeight = h0;
            canvas.Font() = FFont;
            int width = canvas.TextWidth(name);
            canvas.Font() = FSelectedItemFont;
            width = std::max(width, canvas.TextWidth(name));
            FColumnWidth[colName] = std::max(FColumnWidth[colName], width);
        }
        // Every row gets the height of the tallest entry, which keeps the rows level across
        // blocks.
        FTallest = std::max(FTallest, item.MaxHeight);
    }
    FTitlesHeight = FTitlesGap = 0;
    if (FColumnTitlesVisible) {
        canvas.Font() = FColumnTitlesFont;
        FTitlesHeight = canvas.TextHeight(QStringLiteral("0"));
        FTitlesGap = FTitlesHeight / 4;
        // Indexed by column number; the line and marker columns have no caption, hence the two
        // empty strings.
        const QString captions[colCount] = {{}, {}, FCaptionColumnTitle, FCaptionColumnXAxisTitle,
                                            FCaptionColumnYAxisTitle, FCaptionColumnXValue, FCaptionColumnYValue,
                                            FCaptionColumnYMax, FCaptionColumnYMin, FCaptionColumnYMean};
        for (int column = colName; column < colCount; ++column)
            if (ColumnShown(column))
                FColumnWidth[column] = std::max(FColumnWidth[column], canvas.TextWidth(TranslateString(captions[column])));
    }
    if (FShowColumnLine) FColumnWidth[colLine] = FLineColumnWidth + 3;
    if (FShowColumnMarker) FColumnWidth[colMarker] = FLineColumnWidth + 3;
    canvas.Font() = FFont;
    for (TvPlotLegendItem& item : FItems) {
        TvPlotChannelCustom& channel = *item.Channel;
        for (int column = colXTitle; column < colCount; ++column) {
            // A hidden value column is still measured but takes no room, because the loop over the
            // starts skips it.
            if (!ColumnShown(column) && column != colXValue && column != colYValue) continue;
            int& width = FColumnWidth[column];
            if (column == colXValue || column == colYValue) {
                TvPlotAxis* axis = column == colXValue ? channel.XAxis() : channel.YAxis();
                if (FAllChannelsCursor) {
                    if (axis) width = std::max(width, axis->GetCursorMinWidth(canvas, FFont));
                    const QString& text = column == colXValue ? channel.DataCursorXText() : channel.DataCursorYText();
                    // Cursor texts are estimated rather than measured: 12 characters at w0 = 8
                    // reserve 96 pixels.
                    width = std::max(width, Round(w0 * static_cast<double>(text.size())));
                } else {
                    if (axis) width = std::max(width, axis->GetLegendMinWidth(canvas, FFont));
                    if (ColumnShown(column)) width = std::max(width, canvas.TextWidth(ColumnText(channel, column)));
                }
                // The axis calls above work on the same canvas, so the font is set again before
                // the next column is measured.
                canvas.Font() = FFont;
                continue;
            }
            width = std::max(width, canvas.TextWidth(ColumnText(channel, column)));
        }
    }
    // With a gap of 8, a line column of 20, no marker column and a name column of 60, the starts
    // are 0, 28 and 28. The sum ends at 96, and dropping the last gap leaves an entry width of 88.
    // The name column is always shown, so there is always a gap to drop.
    int start = 0;
    for (int column = 0; column < colCount; ++column) {
        FColumnStart[column] = start;
        if (ColumnShown(column)) start += FColumnWidth[column] + FColumnGap;
    }
    FEntryWidth = start - FColumnGap;
}

// The steps build on each other: margins and spacings, then column widths, then the grid of rows
// and blocks, then the entries, and last the buttons, which need to know the last entry in view.
void TvPlotLegend::Layout(TCanvas& canvas) {
    const TRect r = DrawRect();
    canvas.Font() = FFont;
    const int w0 = canvas.TextWidth(QStringLiteral("0"));
    const int h0 = canvas.TextHeight(QStringLiteral("0"));
    FH0 = h0;
    // Margins and spacings are multiples of the size of "0", so they scale with the font.
    const int top = Round(h0 * FMarginTop);
    const int bottom = Round(h0 * FMarginBottom);
    const int left = Round(w0 * FMarginLeft);
    const int right = Round(w0 * FMarginRight);
    FInner = {r.Left + left, r.Top + top, r.Right - right, r.Bottom - bottom};
    FColumnGap = Round(w0 * FColumnSpacing);
    FRowSpacingPixels = Round(h0 * FRowSpacing);
    FBlockSpacing = Round(h0 * FWrapColSpacingMin);

    FItems.clear();
    for (TvPlotChannelCustom* channel : LegendChannels()) FItems.push_back({channel});
    const int n = static_cast<int>(FItems.size());
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (n == 0) return;
    // Channels may have gone since the last scroll, leaving the start beyond the end.
    FViewStartIndex = std::clamp(FViewStartIndex, 0, n - 1);
    MeasureColumns(canvas, w0, h0);

    FTitlesRect = {FInner.Left, FInner.Top, FInner.Right, FInner.Top + FTitlesHeight};
    // With the titles hidden both of their heights are 0, and the entries start at the inner top.
    FEntriesRect = {FInner.Left, FTitlesRect.Bottom + FTitlesGap, FInner.Right, FInner.Bottom};

    // Zero font metrics (no font yet) must not divide by zero.
    const int rowPitch = AtLeastOne(FTallest + FRowSpacingPixels);
    const int blockPitch = AtLeastOne(FEntryWidth + FBlockSpacing);
    // The last row needs no spacing after it, so one spacing is added to the height. With 96
    // pixels, rows of 16 and a spacing of 4, 100 / 20 gives 5 rows, where 96 / 20 would give 4.
    const int rowsFit = std::max(1, (FEntriesRect.Height() + FRowSpacingPixels) / rowPitch);
    const int blocksFit =
        std::max(1, (FEntriesRect.Width() - (Horizontal() ? kButtonRoom : 0) + FBlockSpacing) / blockPitch);
    int blocks = AtLeastOne(FWrapColAutoCountEnabled ? FWrapColAutoCountMax : FWrapColDesiredCount);
    const int rowCap = AtLeastOne(FWrapRowAutoCountEnabled ? FWrapRowAutoCountMax : FWrapRowDesiredCount);
    int rows = 0;
    if (Horizontal()) {
        // In a horizontal legend the width limits the blocks and the rows follow: 10 entries in 4
        // blocks need 3 rows, unless rowCap is lower.
        blocks = std::min(blocks, blocksFit);
        rows = FWrapRowAutoCountEnabled ? CeilDiv(n, blocks) : rowCap;
        rows = std::min(rows, rowCap);
        // A legend that cannot show all its entries gets at least 3 rows, even beyond rowCap.
        if (rows < 3 && rows * blocks < n) rows = 3;
        // Automatic mode drops blocks that would stay empty: 5 entries in 4 blocks give 2 rows,
        // and 2 rows need only 3 blocks.
        if (rows == 0) blocks = 0;
        else if (FWrapColAutoCountEnabled) blocks = std::min(blocks, CeilDiv(n, rows));
    } else {
        // In a vertical legend the height limits the rows and the blocks follow: 12 entries with 5
        // rows fitting need 3 blocks. The width does not limit them; it is reported through
        // FRequiredWidth.
        if (FWrapColAutoCountEnabled) blocks = CeilDiv(n, rowsFit);
        // FWrapColAutoCountMax also caps a fixed block count here.
        blocks = std::min(blocks, AtLeastOne(FWrapColAutoCountMax));
        rows = std::min({rowsFit, n, rowCap});
        if (rows < 3 && rows * blocks < n) rows = 3;
    }
    FColCount = blocks;
    FRowCount = rows;
    // Comes before the required height because it may replace FRowSpacingPixels.
    PlaceEntries();
    FRequiredWidth = blocks * FEntryWidth + (blocks - 1) * FBlockSpacing + left + right;
    FRequiredHeight = top + FTitlesHeight + FTitlesGap + (FTallest + FRowSpacingPixels) * rows - FRowSpacingPixels + bottom;
    PlaceButtons();
}

// Fills each block from top to bottom, then goes on to the next, starting with the entry scrolled
// to. Rows and blocks count from 1.
void TvPlotLegend::PlaceEntries() {
    const int n = static_cast<int>(FItems.size());
    int row = 1;
    int block = 1;
    int y = FEntriesRect.Top;
    FBlockLefts = {FInner.Left};
    // Holds unless the loop runs out of blocks and stores an earlier index.
    FViewStopIndex = n - 1;
    FRowsInFirstBlock = 0;
    for (int index = FViewStartIndex; index < n; ++index) {
        TvPlotLegendItem& item = FItems[index];
        item.ARow = row;
        item.ACol = block;
        item.ALeft = FBlockLefts[block - 1];
        item.ATop = y;
        if (block == 1) FRowsInFirstBlock = row;
        y += FTallest + FRowSpacingPixels;
        // The last entry opens no further block; otherwise a full final block would be followed by
        // an empty one with its own column titles.
        if (++row > FRowCount && index != n - 1) {
            row = 1;
            y = FEntriesRect.Top;
            if (++block > FColCount) {
                FViewStopIndex = index;
                break;
            }
            FBlockLefts.push_back((FEntryWidth + FBlockSpacing) * (block - 1) + FInner.Left);
        }
    }
    if (FWrapColSpacingAuto && Horizontal() && FColCount > 1) {
        // Spreads the blocks over the width left beside the buttons: 425 pixels less 25, with 3
        // blocks of 100, leave 100 for two gaps of 50.
        const int gap = Trunc(static_cast<double>(FEntriesRect.Width() - kButtonRoom - FColCount * FEntryWidth) /
                              (FColCount - 1));
        for (TvPlotLegendItem& item : FItems) item.ALeft = (FEntryWidth + gap) * (item.ACol - 1) + FInner.Left;
        for (std::size_t i = 0; i < FBlockLefts.size(); ++i)
            FBlockLefts[i] = (FEntryWidth + gap) * static_cast<int>(i) + FInner.Left;
    }
    if (FWrapRowSpacingAuto && !Horizontal() && FRowsInFirstBlock > 1) {
        // Spreads the rows over the full height: 4 rows of 16 in 100 pixels leave 36, or 12
        // between rows. Layout sets the spacing anew from FRowSpacing each time, so the stretching
        // does not add up.
        FRowSpacingPixels =
            Trunc(static_cast<double>(FEntriesRect.Height() - FTallest * FRowsInFirstBlock) / (FRowsInFirstBlock - 1));
        for (TvPlotLegendItem& item : FItems)
            item.ATop = (item.ARow - 1) * (FTallest + FRowSpacingPixels) + FInner.Top +
                        (FColumnTitlesVisible ? FTitlesHeight + FTitlesGap : 0);
    }
}

void TvPlotLegend::PlaceButtons() {
    const int n = static_cast<int>(FItems.size());
    // Buttons appear only if the grid has fewer places than there are entries and the legend is
    // enabled.
    const bool scroll = FRowCount * FColCount < n && Enabled();
    FUpButton->SetVisible(scroll);
    FDownButton->SetVisible(scroll);
    if (scroll) {
        const TRect e = FEntriesRect;
        FUpButton->SetDrawRect({e.Right - kButtonSize, e.Top, e.Right, e.Top + kButtonSize});
        FDownButton->SetDrawRect({e.Right - kButtonSize, e.Bottom - kButtonSize, e.Right, e.Bottom});
        FRequiredWidth += kButtonRoom;
    } else {
        // With no buttons to scroll back, an old scroll position must not linger.
        FViewStartIndex = 0;
    }
    FUpButton->SetEnabled(FViewStartIndex != 0);
    // Enabled as long as the last entry is not in view.
    FDownButton->SetEnabled(FViewStopIndex + 1 != n);
}

// Gives the size across the legend's direction: the height if horizontal, the width if vertical.
// Running Layout also replaces the placement held in the fields.
int TvPlotLegend::GetRequiredSize(TCanvas& canvas) {
    Layout(canvas);
    return Horizontal() ? FRequiredHeight : FRequiredWidth;
}

void TvPlotLegend::DrawLineSample(TCanvas& canvas, TvPlotChannelCustom& channel, int x0, int y) {
    canvas.Pen().SetColor(channel.Color());
    canvas.Pen().SetWidth(1);
    // The rows the sample covers, kept to the legend: a height far beyond
    // it would otherwise draw one line per row of the height.
    const qint64 first = qint64{y} - FLineColumnHeight / 2;
    const TRect area = DrawRect();
    const int top = static_cast<int>(std::max<qint64>(first, area.Top));
    const int bottom = static_cast<int>(std::min<qint64>(first + FLineColumnHeight, area.Bottom));
    for (int row = top; row <= bottom; ++row) {
        // Only a width of 13 has hand-made dash patterns; other widths leave the dashes to the pen
        // style.
        if (FLineColumnWidth != 13) {
            canvas.Pen().SetStyle(static_cast<TPenStyle>(channel.TraceLineStyle()));
            canvas.MoveTo(x0, row);
            canvas.LineTo(x0 + FLineColumnWidth, row);
            continue;
        }
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        static const std::vector<std::pair<int, int>> kSegments[] = {
            {{0, 13}}, {{0, 5}, {8, 13}}, {{0, 2}, {4, 6}, {8, 10}}, {{0, 5}, {7, 9}}, {{0, 5}, {7, 9}, {11, 13}}};
        // The trace line style picks one of the five patterns and so has to be 0 to 4. Style 1
        // draws 0 to 5 and 8 to 13, leaving a gap of 3.
        for (const auto& [from, to] : kSegments[channel.TraceLineStyle()]) {
            canvas.MoveTo(x0 + from, row);
            canvas.LineTo(x0 + to, row);
        }
    }
}

void TvPlotLegend::DrawEntry(TCanvas& canvas, const TvPlotLegendItem& item, TColor backGroundColor) {
    TvPlotChannelCustom& channel = *item.Channel;
    const int l = item.ALeft;
    const int t = item.ATop;
    const TRect nameRect{l + FColumnStart[colName], t, l + FColumnStart[colName] + FColumnWidth[colName] + 1,
                         t + item.MaxHeight};
    // GetMouseOverObject finds the channel through this rectangle, so only the name reacts to the
    // mouse, not the value columns.
    channel.SetLegendRect(nameRect);
    if (FShowColumnLine) DrawLineSample(canvas, channel, l + FColumnStart[colLine], t + FH0 / 2);
    if (FShowColumnMarker && channel.MarkersVisible())
        channel.DrawMarker(canvas, -1, l + FColumnStart[colMarker] + FColumnWidth[colMarker] / 2, t + FH0 / 2,
                           backGroundColor);
    if (channel.UserSelected()) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(FSelectedItemBackGroundColor);
        canvas.FillRect(nameRect);
        canvas.Font() = FSelectedItemFont;
    } else {
        canvas.Font() = FFont;
    }
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TvPlotAxis* xAxis = channel.XAxis();
    TvPlotAxis* yAxis = channel.YAxis();
    // Changes the color only, after the font was chosen, so it also applies to a selected channel.
    // A missing axis leaves the font's color as it is.
    switch (FChannelNameColorStyle) {
    case iplcncsFont: break;
    case iplcncsChannelColor: canvas.Font().SetColor(channel.Color()); break;
    case iplcncsXAxisFontColor:
        if (xAxis) canvas.Font().SetColor(xAxis->LabelsFont().Color());
        break;
    case iplcncsYAxisFontColor:
        if (yAxis) canvas.Font().SetColor(yAxis->LabelsFont().Color());
        break;
    }
    TRect nameArea = nameRect;
    DrawTextWithFlags(canvas, ChannelTitle(channel), nameArea, backGroundColor, true,
                      TextFlags::Left | TextFlags::Top | TextFlags::WordBreak | TextFlags::WordEllipsis);
    // Undoes the selection font and the name color, so the remaining columns are drawn in the
    // plain legend font.
    canvas.Font() = FFont;
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    for (int column = colXTitle; column < colCount; ++column) {
        if (!ColumnShown(column)) continue;
        TRect area{l + FColumnStart[column], t, l + FColumnStart[column] + FColumnWidth[column], t + FH0};
        // Titles are aligned left and values right, so that numbers of different length line up at
        // their last digit.
        const std::uint16_t align = column <= colYTitle ? TextFlags::Left : TextFlags::Right;
        DrawTextWithFlags(canvas, ColumnText(channel, column), area, backGroundColor, true, align);
    }
}

void TvPlotLegend::Draw(TCanvas& canvas, TColor backGroundColor) {
    if (!Visible()) return;
    // Done on every draw, so changed values, channels and scroll positions show without separate
    // bookkeeping.
    Layout(canvas);
    // An empty legend paints nothing, not even its background.
    if (FItems.empty()) return;
    const TRect r = DrawRect();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    if (!FBackGroundTransparent) {
        canvas.Brush().SetColor(FBackGroundColor);
        canvas.FillRect(r);
    }
    if (FColumnTitlesVisible) {
        canvas.Font() = FColumnTitlesFont;
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        const QString captions[colCount] = {{}, {}, FCaptionColumnTitle, FCaptionColumnXAxisTitle,
                                            FCaptionColumnYAxisTitle, FCaptionColumnXValue, FCaptionColumnYValue,
                                            FCaptionColumnYMax, FCaptionColumnYMin, FCaptionColumnYMean};
        // The titles are repeated above each block, since every block has the full set of columns.
        for (const int x : FBlockLefts)
            for (int column = colName; column < colCount; ++column) {
                if (!ColumnShown(column)) continue;
                TRect area{x + FColumnStart[column], FTitlesRect.Top, x + FColumnStart[column] + FColumnWidth[column],
                           FTitlesRect.Bottom};
                const std::uint16_t align = column == colName     ? TextFlags::Left
                                            : column <= colYTitle ? TextFlags::HCenter
                                                                  : TextFlags::Right;
                DrawTextWithFlags(canvas, TranslateString(captions[column]), area, backGroundColor, true,
                                  align | TextFlags::SingleLine | TextFlags::NoClip);
            }
    }
    // Clears the rectangles of all entries first; one scrolled out of view would otherwise still
    // catch the mouse at its old place.
    for (const TvPlotLegendItem& item : FItems) item.Channel->SetLegendRect({});
    for (int index = FViewStartIndex; index <= FViewStopIndex && index < static_cast<int>(FItems.size()); ++index)
        DrawEntry(canvas, FItems[index], backGroundColor);
    // Drawn after the entries so that the buttons lie on top where they meet.
    FUpButton->Draw(canvas, backGroundColor);
    FDownButton->Draw(canvas, backGroundColor);
    if (UserSelected()) {
        const TRect focus = Horizontal() ? TRect{r.Left, r.Top + 2, r.Right, r.Bottom - 2}
                                         : TRect{r.Left + 2, r.Top, r.Right - 2, r.Bottom};
        DrawFocusRect(canvas, focus);
    }
}

// The buttons come before the entries because they may cover them, and the base class's answer is
// used only if neither is hit.
TvPlotObject* TvPlotLegend::GetMouseOverObject(int x, int y) {
    TvPlotObject* over = TvPlotLayoutObject::GetMouseOverObject(x, y);
    if (FUpButton->Visible() && FUpButton->DrawRect().Contains(x, y)) return FUpButton.get();
    if (FDownButton->Visible() && FDownButton->DrawRect().Contains(x, y)) return FDownButton.get();
    // Visibility is checked again because it may have changed since the last Draw set the
    // rectangles.
    for (const TvPlotLegendItem& item : FItems)
        if (item.Channel->VisibleInLegend() && item.Channel->LegendRect().Contains(x, y)) return item.Channel;
    return over;
}

TCursor TvPlotLegend::GetMouseCursor(const TvPlotMouseData& mouseData) {
    TCursor cursor = TvPlotLayoutObject::GetMouseCursor(mouseData);
    if (Owner()) Owner()->DoObjectGetMouseCursor(this, cursor);
    return cursor;
}

void TvPlotLegend::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotLayoutObject::ClearPopupMenu(popupMenu);
    AddEditMenuItem(popupMenu);
}

void TvPlotLegend::DoMouseUp(const TvPlotMouseData& mouseData) {
    // A release counts as a click only while MouseDown() holds and the pointer is still inside the
    // legend.
    if (MouseDown() && DrawRect().Contains(mouseData.X, mouseData.Y) && Owner()) Owner()->DoObjectClick(this);
}

// FItems keeps plain channel pointers between layouts, and GetMouseOverObject follows them, so a
// removed channel has to leave at once rather than at the next Layout.
void TvPlotLegend::NotificationRemove(TvPlotObject* sender) {
    std::erase_if(FItems, [sender](const TvPlotLegendItem& item) {
        return static_cast<TvPlotObject*>(item.Channel) == sender;
    });
}

void TvPlotLegend::NotificationSetFocus(TvPlotObject* sender) {
    // Gives up the legend's selection once another object is selected; a null sender or the legend
    // itself changes nothing.
    if (sender && sender != this && sender->UserSelected()) SetUserSelected(false);
}

}  // namespace qv8::plot
