/*
 * Keeps the legend's settings and the layout worked out from them, and declares the drawing and
 * mouse handling that use both. Most settings are Qt properties whose setters hand the field to a
 * typed helper of the base class. The layout half is a set of private fields, from the entry list
 * to column offsets and required size, which callers can read in part but not write. Measuring
 * takes a canvas while placing takes none, so placing depends on what earlier steps left in the
 * members. Two owned scroll buttons and a start and stop index describe the page of entries on
 * view.
 */
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotObjects.h"

namespace qv8::plot {

namespace vPlotLegendEnums {
// Gives the namespace its own meta-object, which Q_ENUM_NS below needs in order to register the
// enum. Without the pair, the style could not be turned into its name or back through Qt's
// meta-object system.
Q_NAMESPACE
enum TvPlotLegendChannelNameColorStyle : std::uint8_t {
    // The class info for ChannelNameColorStyle holds this enumerator's name as text, so renaming
    // it means changing that string as well. The compiler will not notice a mismatch.
    iplcncsFont,
    iplcncsChannelColor,
    iplcncsXAxisFontColor,
    iplcncsYAxisFontColor
};
// The enum is unscoped, so the using directive below is enough to let the class write iplcncsFont
// without a qualifier. The property declaration still spells out the full type name, because moc
// works with the type as written.
Q_ENUM_NS(TvPlotLegendChannelNameColorStyle)
}  // namespace vPlotLegendEnums

using namespace vPlotLegendEnums;

// One listed channel and where the last layout put it.
struct TvPlotLegendItem {
    // Not owned: the struct has no destructor, so dropping an item leaves the channel alone. The
    // pointer must not outlive the channel, which is why removal of a channel has to reach the
    // item list.
    TvPlotChannelCustom* Channel = nullptr;
    // This and the fields below start at 0 and carry no meaning until a layout has filled them in.
    // A 0 is therefore no proof that an item was placed in the first row or column.
    int MaxHeight = 0;
    int ALeft = 0;
    int ATop = 0;
    int ARow = 0;
    int ACol = 0;
};

// A scroll button of the legend: a bevelled face with an arrow.
// The plot's list of channels: samples of line and marker, names, axis
// titles, last values and statistics, wrapped into rows and column blocks,
// paged by two scroll buttons when not all entries fit.
class TvPlotLegend : public TvPlotLayoutObject, public IvPlotChannelCompanion {
    Q_OBJECT
    Q_PROPERTY(double MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(double MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(double MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(double MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(qv8::TColor BackGroundColor READ BackGroundColor WRITE SetBackGroundColor)
    Q_PROPERTY(bool BackGroundTransparent READ BackGroundTransparent WRITE SetBackGroundTransparent)
    Q_PROPERTY(qv8::TColor SelectedItemBackGroundColor READ SelectedItemBackGroundColor WRITE SetSelectedItemBackGroundColor)
    Q_PROPERTY(bool ColumnTitlesVisible READ ColumnTitlesVisible WRITE SetColumnTitlesVisible)
    Q_PROPERTY(bool ShowColumnLine READ ShowColumnLine WRITE SetShowColumnLine)
    Q_PROPERTY(bool ShowColumnMarker READ ShowColumnMarker WRITE SetShowColumnMarker)
    Q_PROPERTY(bool ShowColumnXAxisTitle READ ShowColumnXAxisTitle WRITE SetShowColumnXAxisTitle)
    Q_PROPERTY(bool ShowColumnYAxisTitle READ ShowColumnYAxisTitle WRITE SetShowColumnYAxisTitle)
    Q_PROPERTY(bool ShowColumnXValue READ ShowColumnXValue WRITE SetShowColumnXValue)
    Q_PROPERTY(bool ShowColumnYValue READ ShowColumnYValue WRITE SetShowColumnYValue)
    Q_PROPERTY(bool ShowColumnYMax READ ShowColumnYMax WRITE SetShowColumnYMax)
    Q_PROPERTY(bool ShowColumnYMin READ ShowColumnYMin WRITE SetShowColumnYMin)
    Q_PROPERTY(bool ShowColumnYMean READ ShowColumnYMean WRITE SetShowColumnYMean)
    Q_PROPERTY(QString CaptionColumnTitle READ CaptionColumnTitle WRITE SetCaptionColumnTitle)
    Q_PROPERTY(QString CaptionColumnXAxisTitle READ CaptionColumnXAxisTitle WRITE SetCaptionColumnXAxisTitle)
    Q_PROPERTY(QString CaptionColumnYAxisTitle READ CaptionColumnYAxisTitle WRITE SetCaptionColumnYAxisTitle)
    Q_PROPERTY(QString CaptionColumnXValue READ CaptionColumnXValue WRITE SetCaptionColumnXValue)
    Q_PROPERTY(QString CaptionColumnYValue READ CaptionColumnYValue WRITE SetCaptionColumnYValue)
    Q_PROPERTY(QString CaptionColumnYMax READ CaptionColumnYMax WRITE SetCaptionColumnYMax)
    Q_PROPERTY(QString CaptionColumnYMin READ CaptionColumnYMin WRITE SetCaptionColumnYMin)
    Q_PROPERTY(QString CaptionColumnYMean READ CaptionColumnYMean WRITE SetCaptionColumnYMean)
    Q_PROPERTY(double ColumnSpacing READ ColumnSpacing WRITE SetColumnSpacing)
    Q_PROPERTY(double RowSpacing READ RowSpacing WRITE SetRowSpacing)
    Q_PROPERTY(double WrapColSpacingMin READ WrapColSpacingMin WRITE SetWrapColSpacingMin)
    Q_PROPERTY(bool WrapColAutoCountEnabled READ WrapColAutoCountEnabled WRITE SetWrapColAutoCountEnabled)
    Q_PROPERTY(bool WrapRowAutoCountEnabled READ WrapRowAutoCountEnabled WRITE SetWrapRowAutoCountEnabled)
    Q_PROPERTY(int WrapColAutoCountMax READ WrapColAutoCountMax WRITE SetWrapColAutoCountMax)
    Q_PROPERTY(int WrapRowAutoCountMax READ WrapRowAutoCountMax WRITE SetWrapRowAutoCountMax)
    Q_PROPERTY(bool WrapColSpacingAuto READ WrapColSpacingAuto WRITE SetWrapColSpacingAuto)
    Q_PROPERTY(bool WrapRowSpacingAuto READ WrapRowSpacingAuto WRITE SetWrapRowSpacingAuto)
    Q_PROPERTY(double ChannelNameMaxWidth READ ChannelNameMaxWidth WRITE SetChannelNameMaxWidth)
    Q_PROPERTY(int LineColumnWidth READ LineColumnWidth WRITE SetLineColumnWidth)
    Q_PROPERTY(int LineColumnHeight READ LineColumnHeight WRITE SetLineColumnHeight)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::TFont SelectedItemFont READ SelectedItemFont WRITE SetSelectedItemFont)
    Q_PROPERTY(qv8::TFont ColumnTitlesFont READ ColumnTitlesFont WRITE SetColumnTitlesFont)
    Q_PROPERTY(double WrapRowSpacingMin READ RowSpacing WRITE SetRowSpacing STORED false)
    Q_PROPERTY(int WrapColDesiredCount READ WrapColDesiredCount WRITE SetWrapColDesiredCount)
    Q_PROPERTY(int WrapRowDesiredCount READ WrapRowDesiredCount WRITE SetWrapRowDesiredCount)
    Q_PROPERTY(qv8::plot::vPlotLegendEnums::TvPlotLegendChannelNameColorStyle ChannelNameColorStyle READ
                   ChannelNameColorStyle WRITE SetChannelNameColorStyle)
    Q_CLASSINFO("default MarginLeft", "1")
    Q_CLASSINFO("default MarginRight", "1")
    Q_CLASSINFO("default MarginTop", "1")
    Q_CLASSINFO("default MarginBottom", "1")
    Q_CLASSINFO("default BackGroundColor", "8421504")
    Q_CLASSINFO("default BackGroundTransparent", "True")
    Q_CLASSINFO("default SelectedItemBackGroundColor", "65535")
    Q_CLASSINFO("default ColumnTitlesVisible", "False")
    Q_CLASSINFO("default ShowColumnLine", "True")
    Q_CLASSINFO("default ShowColumnMarker", "False")
    Q_CLASSINFO("default ShowColumnXAxisTitle", "False")
    Q_CLASSINFO("default ShowColumnYAxisTitle", "False")
    Q_CLASSINFO("default ShowColumnXValue", "False")
    Q_CLASSINFO("default ShowColumnYValue", "False")
    Q_CLASSINFO("default ShowColumnYMax", "False")
    Q_CLASSINFO("default ShowColumnYMin", "False")
    Q_CLASSINFO("default ShowColumnYMean", "False")
    Q_CLASSINFO("default ColumnSpacing", "0.5")
    Q_CLASSINFO("default RowSpacing", "0.25")
    Q_CLASSINFO("default WrapColSpacingMin", "2")
    Q_CLASSINFO("default WrapColAutoCountEnabled", "False")
    Q_CLASSINFO("default WrapRowAutoCountEnabled", "True")
    Q_CLASSINFO("default WrapColAutoCountMax", "100")
    Q_CLASSINFO("default WrapRowAutoCountMax", "100")
    Q_CLASSINFO("default WrapColSpacingAuto", "True")
    Q_CLASSINFO("default WrapRowSpacingAuto", "False")
    Q_CLASSINFO("default ChannelNameMaxWidth", "0")
    Q_CLASSINFO("default LineColumnWidth", "13")
    Q_CLASSINFO("default LineColumnHeight", "3")
    Q_CLASSINFO("default WrapColDesiredCount", "1")
    Q_CLASSINFO("default WrapRowDesiredCount", "5")
    Q_CLASSINFO("default ChannelNameColorStyle", "iplcncsFont")
public:
    // The four callbacks are taken by value, as in the other plot objects, so the caller's copies
    // need not stay alive. Both scroll buttons must exist once construction ends, since their
    // getters dereference them without a test.
    TvPlotLegend(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                 TNotifyEvent onRename);
    // The unique_ptr members delete the two scroll buttons here. The channels in the item list are
    // plain pointers and are left untouched.
    ~TvPlotLegend() override;

    double MarginLeft() const { return FMarginLeft; }
    // Margins, spacings and the greatest name width are doubles that share SetCharactersProperty,
    // while the size of the line sample is a pair of integers. Keep a new setting with the helper
    // of its group, so that equal numbers keep an equal meaning.
    void SetMarginLeft(double value) { SetCharactersProperty(FMarginLeft, value); }
    double MarginRight() const { return FMarginRight; }
    void SetMarginRight(double value) { SetCharactersProperty(FMarginRight, value); }
    double MarginTop() const { return FMarginTop; }
    void SetMarginTop(double value) { SetCharactersProperty(FMarginTop, value); }
    double MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(double value) { SetCharactersProperty(FMarginBottom, value); }
    TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(TColor value) { SetColorProperty(FBackGroundColor, value); }
    bool BackGroundTransparent() const { return FBackGroundTransparent; }
    void SetBackGroundTransparent(bool value) { SetBooleanProperty(FBackGroundTransparent, value); }
    TColor SelectedItemBackGroundColor() const { return FSelectedItemBackGroundColor; }
    void SetSelectedItemBackGroundColor(TColor value) { SetColorProperty(FSelectedItemBackGroundColor, value); }
    bool ColumnTitlesVisible() const { return FColumnTitlesVisible; }
    void SetColumnTitlesVisible(bool value) { SetBooleanProperty(FColumnTitlesVisible, value); }
    bool ShowColumnLine() const { return FShowColumnLine; }
    void SetShowColumnLine(bool value) { SetBooleanProperty(FShowColumnLine, value); }
    bool ShowColumnMarker() const { return FShowColumnMarker; }
    void SetShowColumnMarker(bool value) { SetBooleanProperty(FShowColumnMarker, value); }
    bool ShowColumnXAxisTitle() const { return FShowColumnXAxisTitle; }
    void SetShowColumnXAxisTitle(bool value) { SetBooleanProperty(FShowColumnXAxisTitle, value); }
    bool ShowColumnYAxisTitle() const { return FShowColumnYAxisTitle; }
    void SetShowColumnYAxisTitle(bool value) { SetBooleanProperty(FShowColumnYAxisTitle, value); }
    bool ShowColumnXValue() const { return FShowColumnXValue; }
    void SetShowColumnXValue(bool value) { SetBooleanProperty(FShowColumnXValue, value); }
    bool ShowColumnYValue() const { return FShowColumnYValue; }
    void SetShowColumnYValue(bool value) { SetBooleanProperty(FShowColumnYValue, value); }
    bool ShowColumnYMax() const { return FShowColumnYMax; }
    void SetShowColumnYMax(bool value) { SetBooleanProperty(FShowColumnYMax, value); }
    bool ShowColumnYMin() const { return FShowColumnYMin; }
    void SetShowColumnYMin(bool value) { SetBooleanProperty(FShowColumnYMin, value); }
    bool ShowColumnYMean() const { return FShowColumnYMean; }
    void SetShowColumnYMean(bool value) { SetBooleanProperty(FShowColumnYMean, value); }
    const QString& CaptionColumnTitle() const { return FCaptionColumnTitle; }
    void SetCaptionColumnTitle(const QString& value) { SetStringProperty(FCaptionColumnTitle, value); }
    const QString& CaptionColumnXAxisTitle() const { return FCaptionColumnXAxisTitle; }
    void SetCaptionColumnXAxisTitle(const QString& value) { SetStringProperty(FCaptionColumnXAxisTitle, value); }
    const QString& CaptionColumnYAxisTitle() const { return FCaptionColumnYAxisTitle; }
    void SetCaptionColumnYAxisTitle(const QString& value) { SetStringProperty(FCaptionColumnYAxisTitle, value); }
    const QString& CaptionColumnXValue() const { return FCaptionColumnXValue; }
    void SetCaptionColumnXValue(const QString& value) { SetStringProperty(FCaptionColumnXValue, value); }
    const QString& CaptionColumnYValue() const { return FCaptionColumnYValue; }
    void SetCaptionColumnYValue(const QString& value) { SetStringProperty(FCaptionColumnYValue, value); }
    const QString& CaptionColumnYMax() const { return FCaptionColumnYMax; }
    void SetCaptionColumnYMax(const QString& value) { SetStringProperty(FCaptionColumnYMax, value); }
    const QString& CaptionColumnYMin() const { return FCaptionColumnYMin; }
    void SetCaptionColumnYMin(const QString& value) { SetStringProperty(FCaptionColumnYMin, value); }
    const QString& CaptionColumnYMean() const { return FCaptionColumnYMean; }
    void SetCaptionColumnYMean(const QString& value) { SetStringProperty(FCaptionColumnYMean, value); }
    double ColumnSpacing() const { return FColumnSpacing; }
    void SetColumnSpacing(double value) { SetCharactersProperty(FColumnSpacing, value); }
    double RowSpacing() const { return FRowSpacing; }
    // Two properties end here: RowSpacing and WrapRowSpacingMin read and write this one field.
    // Writing 0.5 to either makes both read 0.5. The second is marked STORED false so that the
    // value is not saved twice.
    void SetRowSpacing(double value) { SetCharactersProperty(FRowSpacing, value); }
    double WrapColSpacingMin() const { return FWrapColSpacingMin; }
    void SetWrapColSpacingMin(double value) { SetCharactersProperty(FWrapColSpacingMin, value); }
    bool WrapColAutoCountEnabled() const { return FWrapColAutoCountEnabled; }
    void SetWrapColAutoCountEnabled(bool value) { SetBooleanProperty(FWrapColAutoCountEnabled, value); }
    bool WrapRowAutoCountEnabled() const { return FWrapRowAutoCountEnabled; }
    void SetWrapRowAutoCountEnabled(bool value) { SetBooleanProperty(FWrapRowAutoCountEnabled, value); }
    int WrapColAutoCountMax() const { return FWrapColAutoCountMax; }
    // No floor of 1 is applied here, unlike in the desired counts further down. Code that uses the
    // maximum has to cope with 0 or a negative number.
    void SetWrapColAutoCountMax(int value) { SetIntegerProperty(FWrapColAutoCountMax, value); }
    int WrapRowAutoCountMax() const { return FWrapRowAutoCountMax; }
    void SetWrapRowAutoCountMax(int value) { SetIntegerProperty(FWrapRowAutoCountMax, value); }
    bool WrapColSpacingAuto() const { return FWrapColSpacingAuto; }
    void SetWrapColSpacingAuto(bool value) { SetBooleanProperty(FWrapColSpacingAuto, value); }
    bool WrapRowSpacingAuto() const { return FWrapRowSpacingAuto; }
    void SetWrapRowSpacingAuto(bool value) { SetBooleanProperty(FWrapRowSpacingAuto, value); }
    double ChannelNameMaxWidth() const { return FChannelNameMaxWidth; }
    void SetChannelNameMaxWidth(double value) { SetCharactersProperty(FChannelNameMaxWidth, value); }
    int LineColumnWidth() const { return FLineColumnWidth; }
    void SetLineColumnWidth(int value) { SetIntegerProperty(FLineColumnWidth, value); }
    int LineColumnHeight() const { return FLineColumnHeight; }
    void SetLineColumnHeight(int value) { SetIntegerProperty(FLineColumnHeight, value); }
    const TFont& Font() const { return FFont; }
    // Does no more than the font's own assignment does, as no property helper of the base is
    // involved. The same goes for the two font setters below. The getters return references to
    // these fields, so a reference taken earlier shows the new font.
    void SetFont(const TFont& value) { FFont = value; }
    const TFont& SelectedItemFont() const { return FSelectedItemFont; }
    void SetSelectedItemFont(const TFont& value) { FSelectedItemFont = value; }
    const TFont& ColumnTitlesFont() const { return FColumnTitlesFont; }
    void SetColumnTitlesFont(const TFont& value) { FColumnTitlesFont = value; }
    int WrapColDesiredCount() const { return FWrapColDesiredCount; }
    // Below 1 stores 1.
    void SetWrapColDesiredCount(int value) { SetIntegerProperty(FWrapColDesiredCount, std::max(1, value)); }
    int WrapRowDesiredCount() const { return FWrapRowDesiredCount; }
    // Has the same floor as the column count: 0 or -3 is stored as 1, while 5 stays 5. The clamp
    // comes before the helper, so the helper sees the number that will really be kept.
    void SetWrapRowDesiredCount(int value) { SetIntegerProperty(FWrapRowDesiredCount, std::max(1, value)); }
    TvPlotLegendChannelNameColorStyle ChannelNameColorStyle() const { return FChannelNameColorStyle; }
    void SetChannelNameColorStyle(TvPlotLegendChannelNameColorStyle value) {
        // The enum goes through the generic helper, since the typed ones serve numbers, flags,
        // colours and strings.
        SetProperty(FChannelNameColorStyle, value);
    }

    // From here on the accessors are run-time state and layout results. They are not declared as
    // Qt properties, so code that walks the meta-object neither sees nor saves them.
    int ViewStartIndex() const { return FViewStartIndex; }
    // Stored as given, with no range check and no property helper. A caller must not take the
    // value read back as proof that an entry with this index exists.
    void SetViewStartIndex(int value) { FViewStartIndex = value; }
    int ViewStopIndex() const { return FViewStopIndex; }
    bool AllChannelsCursor() const { return FAllChannelsCursor; }
    void SetAllChannelsCursor(bool value) { FAllChannelsCursor = value; }
    // A reference to the live list, not a copy. Removing a channel may shorten it between two
    // paints, so do not hold on to iterators, item addresses or indexes across calls that can
    // remove channels.
    const std::vector<TvPlotLegendItem>& Items() const { return FItems; }
    // This and the three getters below return stored results and compute nothing. They read 0 on a
    // new legend and can lag behind a changed setting until the layout has been worked out again.
    int ColumnCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    int RequiredWidth() const { return FRequiredWidth; }
    int RequiredHeight() const { return FRequiredHeight; }
    // The legend keeps ownership, so the reference is good for as long as the legend lives.
    // Callers must not delete the button.
    TvPlotScrollButton& UpButton() { return *FUpButton; }
    TvPlotScrollButton& DownButton() { return *FDownButton; }
    void ScrollUp();
    void ScrollDown();
    // A value column's text for a channel: "Empty", "N/A" or the axis's
    // legend text.
    QString ValueText(TvPlotChannelCustom& channel, bool xAxis, double value);

    // Needs a canvas because text widths depend on the font as that canvas renders it. The results
    // land in the derived fields at the end of the class, so hit tests and getters can use them
    // later without a canvas.
    void Layout(TCanvas& canvas);
    // Returns a single number although width and height are both kept in members. Callers that
    // need both dimensions read RequiredWidth and RequiredHeight.
    int GetRequiredSize(TCanvas& canvas) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;
    TvPlotObject* GetMouseOverObject(int x, int y) override;
    TCursor GetMouseCursor(const TvPlotMouseData& mouseData) override;
    void ClearPopupMenu(QMenu* popupMenu) override;
    void DoMouseUp(const TvPlotMouseData& mouseData) override;
    void NotificationSetFocus(TvPlotObject* sender) override;
    // A channel going away leaves the entries at once: the pointer may reach
    // the legend before the next paint lists the channels anew.
    void NotificationRemove(TvPlotObject* sender) override;
    // Answers true for whichever channel is asked about, and ignores the argument, so a null
    // pointer gets the same answer.
    bool KeepsSelected(const TvPlotChannelCustom*) const override { return true; }

private:
    // These values index FColumnStart and FColumnWidth, and colCount, now 10, sizes both arrays.
    // Add a new column before colCount so that the arrays grow with it. The enum is unscoped, so
    // its values pass as the plain int that ColumnShown and ColumnText take.
    enum TColumn { colLine, colMarker, colName, colXTitle, colYTitle, colXValue, colYValue, colYMax, colYMin, colYMean,
                   colCount };
    // Builds a new vector for each call and changes nothing in the legend, so the caller may keep
    // or reorder the result freely. The channels themselves are still shared.
    std::vector<TvPlotChannelCustom*> LegendChannels() const;
    // Static, as is AxisTitle below: the text comes from the arguments and cannot depend on the
    // legend's own settings. AxisTitle takes a pointer where this one takes a reference, so only
    // here is null ruled out by the signature.
    static QString ChannelTitle(const TvPlotChannelCustom& channel);
    static QString AxisTitle(TvPlotAxis* axis, const QString& none);
    bool ColumnShown(int column) const;
    // Has to run before the entries are placed, because it is the one step of the three that gets
    // a canvas to measure text with.
    void MeasureColumns(TCanvas& canvas, int w0, int h0);
    // Without parameters or a result, it takes its input from the members and leaves its output
    // there. A call before the columns are measured would work with the sizes of the previous
    // layout, or with zeros on a new legend.
    void PlaceEntries();
    void PlaceButtons();
    // Gets the item as const, so drawing cannot move an entry. A change of position belongs in the
    // layout, where the hit tests see it too.
    void DrawEntry(TCanvas& canvas, const TvPlotLegendItem& item, TColor backGroundColor);
    void DrawLineSample(TCanvas& canvas, TvPlotChannelCustom& channel, int x0, int y);
    // Takes the channel by non-const reference, as ValueText does, so it must be given a real
    // channel and cannot be called from const code that holds a const one.
    QString ColumnText(TvPlotChannelCustom& channel, int column);

    // The starting values from here on repeat the "default ..." class info strings, for example
    // 0.25 for RowSpacing and 5 for WrapRowDesiredCount. Nothing ties the two together at compile
    // time, so change them as a pair.
    double FMarginLeft = 1;
    double FMarginRight = 1;
    double FMarginTop = 1;
    double FMarginBottom = 1;
    TColor FBackGroundColor = 8421504;
    bool FBackGroundTransparent = true;
    TColor FSelectedItemBackGroundColor = 65535;
    bool FColumnTitlesVisible = false;
    bool FShowColumnLine = true;
    bool FShowColumnMarker = false;
    bool FShowColumnXAxisTitle = false;
    bool FShowColumnYAxisTitle = false;
    bool FShowColumnXValue = false;
    bool FShowColumnYValue = false;
    bool FShowColumnYMax = false;
    bool FShowColumnYMin = false;
    bool FShowColumnYMean = false;
    // The captions, like the three fonts, have no "default ..." entry in the class info, so these
    // literals are the one place in the class where the default texts are given.
    QString FCaptionColumnTitle = QStringLiteral("Title");
    QString FCaptionColumnXAxisTitle = QStringLiteral("X-Axis");
    QString FCaptionColumnYAxisTitle = QStringLiteral("Y-Axis");
    QString FCaptionColumnXValue = QStringLiteral("X");
    QString FCaptionColumnYValue = QStringLiteral("Y");
    QString FCaptionColumnYMax = QStringLiteral("Y-Max");
    QString FCaptionColumnYMin = QStringLiteral("Y-Min");
    QString FCaptionColumnYMean = QStringLiteral("Y-Mean");
    double FColumnSpacing = 0.5;
    double FRowSpacing = 0.25;
    double FWrapColSpacingMin = 2;
    bool FWrapColAutoCountEnabled = false;
    bool FWrapRowAutoCountEnabled = true;
    int FWrapColAutoCountMax = 100;
    int FWrapRowAutoCountMax = 100;
    bool FWrapColSpacingAuto = true;
    bool FWrapRowSpacingAuto = false;
    double FChannelNameMaxWidth = 0;
    int FLineColumnWidth = 13;
    int FLineColumnHeight = 3;
    TFont FFont;
    TFont FSelectedItemFont;
    TFont FColumnTitlesFont;
    int FWrapColDesiredCount = 1;
    int FWrapRowDesiredCount = 5;
    TvPlotLegendChannelNameColorStyle FChannelNameColorStyle = iplcncsFont;
    int FViewStartIndex = 0;
    // Starts one below FViewStartIndex, so a loop from start through stop runs zero times before a
    // layout has set the range.
    int FViewStopIndex = -1;
    bool FAllChannelsCursor = false;
    // Held by pointer and owned here alone, so the buttons go away together with the legend.
    // UpButton and DownButton rely on neither pointer being reset while the legend is in use.
    std::unique_ptr<TvPlotScrollButton> FUpButton;
    std::unique_ptr<TvPlotScrollButton> FDownButton;

    // Derived layout.
    std::vector<TvPlotLegendItem> FItems;
    // Holds plain pixel offsets next to the item list. Both describe the same layout, so a change
    // that rebuilds one must keep the other in step.
    std::vector<int> FBlockLefts;
    TRect FInner;
    TRect FTitlesRect;
    TRect FEntriesRect;
    // The integer fields from here down are results, while the doubles above are settings:
    // FColumnSpacing is what the user chose and FColumnGap is the whole number used in the layout.
    // Writing to a result has no lasting effect, as the next layout replaces it.
    int FH0 = 0;
    int FColumnGap = 0;
    int FRowSpacingPixels = 0;
    int FBlockSpacing = 0;
    // The empty braces set all ten elements to 0, so a column that was never measured has no width
    // rather than a random one.
    int FColumnStart[colCount] = {};
    int FColumnWidth[colCount] = {};
    int FEntryWidth = 0;
    int FTallest = 0;
    int FTitlesHeight = 0;
    int FTitlesGap = 0;
    int FColCount = 0;
    int FRowCount = 0;
    int FRowsInFirstBlock = 0;
    int FRequiredWidth = 0;
    int FRequiredHeight = 0;
};

}  // namespace qv8::plot
