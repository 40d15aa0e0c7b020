/*
 * Holds the plot editor's pages as data: helper functions build one binding per edited property,
 * and one function per editor area gathers the bindings into pages. PlotEditorPages runs those
 * functions once, caches the result and hands out references to it. BindingWidgetName and
 * GroupBoxName turn the same entries into object names, so property, kind, group and page texts
 * are all parts of identifiers as well as layout. Changing such a text therefore also changes a
 * name that other code may look up.
 */
#include "qv8/widgets/plot/editor/vPlotEditorPageTables.h"

#include <QRegularExpression>

#include <string>

// Which widget of the plot editor edits which property, page by page, in
// the order the pages lay them out. Item lists are in the order of the
// enumerations they pick from.

namespace qv8::plot {
namespace {

// Both ends are 0, which stands for no bounds rather than for a range that allows only 0. Code
// that clamps to a range has to test for equal ends first, or every value would be pinned to 0.
constexpr TvUpDownRange kUnlimited{0, 0, 1};

// Used for the marker and bar pens of a channel. It differs from the next list only in the text of
// the last item, so an index means the same in both: 5 is Clear and 6 is the inside-frame style.
const QStringList kPenStyles{"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"};
// Used for annotation default pens and limit lines. Keep it in step with the list above, item for
// item.
const QStringList kPenStylesSpaced{"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "Inside Frame"};
// Shared by annotation defaults, markers, bars, channel fills and limit fills, so a reordering
// here changes what an index means on all of those pages at once. Solid is 0 and Clear is 1,
// unlike the pen lists, where Clear is 5.
const QStringList kBrushStyles{"Solid", "Clear", "Horizontal", "Vertical", "FDiagonal", "BDiagonal", "Cross", "DiagCross"};
// In these patterns m is the month and n the minute. Qt's own date formats use M for the month and
// m for the minute, so the strings can't go to QDateTime::toString without being translated.
const QStringList kDateTimeFormats{"hh:nn:ss",           "hh:nn:ss.zzz",          "m/d hh:nn:ss",
                                   "d mmm h:nn:ss am/pm", "m/d/yy h:nn:ss am/pm", "m/d/yyyy h:nn:ss am/pm"};
// The same six formats serve an axis's labels, cursor and legend text. "Date/Time", index 3, is
// the entry that the date-time format lists on those pages belong to.
const QStringList kTextFormats{"Value", "Exponent", "Prefix", "Date/Time", "Price 32nds", "Thousands"};
const QStringList kPrecisionStyles{"Significant Digits", "Fixed Decimal Points"};
// Matches the first three entries of the pen lists, so indices 0 to 2 agree with them; grid lines
// offer no further styles.
const QStringList kGridLineStyles{"Solid", "Dash", "Dot"};
const QStringList kAxesControlStyles{"X-Axis", "Y-Axis", "Both", "None"};
// Picks the reference for one coordinate or one size at a time, whereas AnnotationDefaultReference
// has its own list that also offers mixed pairs for X and Y.
const QStringList kReferenceIndividual{"DataView", "Channel", "Auto"};

// Every other builder starts here, so whatever a builder doesn't set keeps the default that
// TvPageBinding gives it. The property text is read as Latin-1 and copied into a QString, which
// lets callers pass a pointer to a temporary string.
TvPageBinding Bind(const char* property, TvBindingWidget widget) {
    TvPageBinding binding;
    binding.Property = QString::fromLatin1(property);
    binding.Widget = widget;
    return binding;
}

TvPageBinding Text(const char* property) { return Bind(property, TvBindingWidget::Edit); }

// Without a range UpDown stays empty, which is a different state from kUnlimited, where a range is
// present but has no bounds. In calls such as {{0, 100, 1}} the inner braces make the range and
// the outer ones the optional around it.
TvPageBinding Integer(const char* property, std::optional<TvUpDownRange> upDown = std::nullopt) {
    TvPageBinding binding = Bind(property, TvBindingWidget::IntegerEdit);
    binding.UpDown = upDown;
    return binding;
}

// The converter page is given for values that are spans of time or points in time, such as an
// axis's Span and Min. Plain numbers such as margins leave it empty.
TvPageBinding Number(const char* property, std::optional<TvValueConverterPageType> page = std::nullopt) {
    TvPageBinding binding = Bind(property, TvBindingWidget::NumberEdit);
    binding.ConverterPage = page;
    return binding;
}

// The caption is a required argument because a check box carries its own text. The edit, list,
// colour and font builders take none and rely on Captioned where one is wanted.
TvPageBinding Check(const char* property, const char* caption) {
    TvPageBinding binding = Bind(property, TvBindingWidget::CheckBox);
    binding.Caption = QString::fromLatin1(caption);
    return binding;
}

// The items come by value and are then moved in, so a shared constant list passed by a caller is
// copied and stays as it was. Item position matters here as it does for List.
TvPageBinding Radio(const char* property, const char* caption, QStringList items) {
    TvPageBinding binding = Bind(property, TvBindingWidget::RadioGroup);
    binding.Caption = QString::fromLatin1(caption);
    binding.Items = std::move(items);
    return binding;
}

// For a property that takes one of a fixed set. With kPenStyles, for example, "Dash" is item 1, so
// new items belong at the place their enumeration value has, not simply at the end.
TvPageBinding List(const char* property, QStringList items) {
    TvPageBinding binding = Bind(property, TvBindingWidget::List);
    binding.Items = std::move(items);
    return binding;
}

// Used for the date-time formats, whose value is the text itself. The items are suggestions and
// their order carries no meaning for the stored value, unlike in List.
TvPageBinding EditableList(const char* property, QStringList items) {
    TvPageBinding binding = Bind(property, TvBindingWidget::EditableList);
    binding.Items = std::move(items);
    return binding;
}

// Items stays empty, since the names of axes and channels depend on the plot being edited and
// can't be part of a constant table. Whoever fills the widget has to supply them.
TvPageBinding Names(const char* property) { return Bind(property, TvBindingWidget::NameList); }
TvPageBinding Colour(const char* property) { return Bind(property, TvBindingWidget::ColorPicker); }
TvPageBinding FontOf(const char* property) { return Bind(property, TvBindingWidget::FontPicker); }

// Sets the name that BindingWidgetName returns in place of the derived one. Like the wrappers
// below, it takes a binding by value and returns the changed copy, so calls nest, and their order
// doesn't matter because each sets a different field.
TvPageBinding Named(TvPageBinding binding, const char* widgetName) {
    binding.WidgetName = QString::fromLatin1(widgetName);
    return binding;
}

// Replaces whatever caption the binding had. It is applied to bindings whose builder sets none,
// for instance to show "Text" beside TitleText instead of leaving the caption empty.
TvPageBinding Captioned(TvPageBinding binding, const char* caption) {
    binding.Caption = QString::fromLatin1(caption);
    return binding;
}

// Bindings on a page belong together when their group texts are equal, so the text has to be
// spelled the same in each of them. GroupBoxName builds the box's object name from it too.
TvPageBinding InGroup(TvPageBinding binding, const char* group) {
    binding.Group = QString::fromLatin1(group);
    return binding;
}

// The binding stays in its page's list with only a flag set, so code that walks the bindings still
// meets it and has to check Hidden before showing anything.
TvPageBinding HiddenBinding(TvPageBinding binding) {
    binding.Hidden = true;
    return binding;
}

// The control area's names are those the plot's master manager knows them
// by: the property and the widget kind, without the area's prefix.
std::vector<TvEditorPage> ControlPages() {
    // GroupBoxName leaves the page out for this area, so a group title may appear on only one of
    // these pages. That is why the titles differ throughout: Outer Margin, Gradient, Margin, Log,
    // Brush and Pen. A second "Margin" group on another page would get the same object name as the
    // one under Print.
    return {
        {{"General"},
         {
             Integer("UpdateFrameRate", {{0, 100, 1}}),
             Check("AutoFrameRate", "Auto Frame Rate"),
             Check("ClipAnnotationsToAxes", "Clip Annotations To Axes"),
             Radio("BorderStyle", "Border Style", {"None", "Raised", "Lowered"}),
             List("CopyToClipBoardFormat", {"Meta File", "Bitmap", "JPEG"}),
             Named(Captioned(List("DataFileColumnSeparator", {"Tab", "Comma"}), "Column Separator"),
                   "FileColumnSeparatorComboBox"),
             InGroup(Integer("OuterMarginLeft", kUnlimited), "Outer Margin"),
             InGroup(Integer("OuterMarginTop", kUnlimited), "Outer Margin"),
             InGroup(Integer("OuterMarginRight", kUnlimited), "Outer Margin"),
             InGroup(Integer("OuterMarginBottom", kUnlimited), "Outer Margin"),
         }},
        {{"Title"},
         {
             Captioned(Text("TitleText"), "Text"),
             Check("TitleVisible", "Visible"),
             FontOf("TitleFont"),
             Captioned(Number("TitleMargin"), "Margin"),
         }},
        {{"Background"},
         {
             Captioned(Colour("BackGroundColor"), "Color"),
             InGroup(Check("BackGroundGradientEnabled", "Enabled"), "Gradient"),
             InGroup(Captioned(Colour("BackGroundGradientStartColor"), "Start Color"), "Gradient"),
             InGroup(Captioned(Colour("BackGroundGradientStopColor"), "Stop Color"), "Gradient"),
             InGroup(Captioned(List("BackGroundGradientDirection",
                                    {"Top/Bottom", "Bottom/Top", "Left/Right", "Right/Left", "Top Left/Bottom Right",
                                     "Bottom Right/Top Left", "Bottom Left/Top Right", "Top Right/Bottom Left",
                                     "Rectangle Out", "Rectangle In", "Circle Out", "Circle In"}),
                               "Direction"),
                     "Gradient"),
         }},
        {{"Print"},
         {
             InGroup(Number("PrintMarginLeft"), "Margin"),
             InGroup(Number("PrintMarginTop"), "Margin"),
             InGroup(Number("PrintMarginRight"), "Margin"),
             InGroup(Number("PrintMarginBottom"), "Margin"),
             Radio("PrintOrientation", "Orientation", {"Portrait", "Landscape"}),
             Check("PrintShowDialog", "Show Dialog"),
             Captioned(Text("PrintDocumentName"), "Document Name"),
         }},
        {{"Hints"},
         {
             Check("HintsShow", "Show"),
             Integer("HintsPause", kUnlimited),
             Integer("HintsHidePause", kUnlimited),
             FontOf("HintsFont"),
         }},
        {{"File I/O"},
         {
             InGroup(Named(Captioned(Text("LogFileName"), "Log File Name"), "ControlLogFileNameEdit"), "Log"),
             InGroup(Named(Captioned(Integer("LogBufferSize", kUnlimited), "Log Buffer Size"), "ControlLogBufferSizeEdit"),
                     "Log"),
         }},
        {{"Annotation Defaults"},
         {
             FontOf("AnnotationDefaultFont"),
             InGroup(Captioned(Colour("AnnotationDefaultBrushColor"), "Brush Color"), "Brush"),
             InGroup(Captioned(List("AnnotationDefaultBrushStlye", kBrushStyles), "Brush Style"), "Brush"),
             InGroup(Captioned(Colour("AnnotationDefaultPenColor"), "Pen Color"), "Pen"),
             InGroup(Captioned(List("AnnotationDefaultPenStlye", kPenStylesSpaced), "Pen Style"), "Pen"),
             InGroup(Captioned(Integer("AnnotationDefaultPenWidth", {{0, 100, 1}}), "Pen Width"), "Pen"),
             Captioned(List("AnnotationDefaultReference",
                            {"DataView", "Channel", "X-Channel Y-DataView", "Y-Channel X-DataView "}),
                       "Reference"),
             Captioned(List("AnnotationDefaultReferencePositionX", kReferenceIndividual), "Position X"),
             Captioned(List("AnnotationDefaultReferencePositionY", kReferenceIndividual), "Position Y"),
             Captioned(List("AnnotationDefaultReferenceSizeX", kReferenceIndividual), "Size X"),
             Captioned(List("AnnotationDefaultReferenceSizeY", kReferenceIndividual), "Size Y"),
         }},
    };
}

// X and Y axes share their pages; the Y axis allows fewer label digits and
// lists its title text before the title font.
std::vector<TvEditorPage> AxisPages(bool isX) {
    // Applies to the default labels and the legend labels. The cursor page below uses 0 to 20 for
    // both axes and doesn't depend on this value.
    const TvUpDownRange labelDigits = isX ? TvUpDownRange{0, 1000, 1} : TvUpDownRange{0, 20, 1};
    // Written in the X axis's order: margin, font, text, then the two check boxes. It is kept
    // apart from the page table so that the order can be changed before the pages are built.
    std::vector<TvPageBinding> title{Number("TitleMargin"), FontOf("TitleFont"), Text("Title"),
                                     Check("TitleShow", "Show"), Check("TitleRotated", "Rotated")};
    // Exchanges the font at index 1 with the title text at index 2, giving margin, text, font for
    // the Y axis. The indices are tied to the list above, so an entry inserted before them would
    // make this swap the wrong pair.
    if (!isX) std::swap(title[1], title[2]);
    // A path of two texts puts a page beneath a parent, so the three "Labels" entries are
    // siblings. "Cursor" ends two different paths here, and GroupBoxName looks only at the last
    // text. These pages have no groups now; the same group title added to both Cursor pages would
    // give two boxes one name.
    return {
        {{"General"},
         {
             Number("Span", ivcptInterval),
             Number("Min", ivcptDateTime),
             Check("Visible", "Visible"),
             Check("ReverseScale", "Reverse Scale"),
             Text("Name"),
             Radio("ScaleType", "Scale Type", {"Linear", "Log10"}),
             Number("DesiredIncrement", ivcptInterval),
             Check("Enabled", "Enabled"),
             Check("PopupEnabled", "Popup Enabled"),
             Check("RestoreValuesOnResume", "Restore Values On Resume"),
             Check("MasterUIInput", "Master UI Input"),
             Number("DesiredStart", ivcptInterval),
             Check("GridLinesVisible", "Grid Lines Visible"),
         }},
        {{"Title"}, title},
        {{"Labels", "(Default)"},
         {
             Integer("LabelsPrecision", labelDigits),
             EditableList("DateTimeFormat", kDateTimeFormats),
             List("LabelsFormatStyle", kTextFormats),
             List("LabelsPrecisionStyle", kPrecisionStyles),
             FontOf("LabelsFont"),
             Check("LabelsVisible", "Visible"),
             Number("LabelsMargin"),
             Number("LabelsMinLength"),
             Number("LabelSeparation"),
             Check("LabelsMinLengthAutoAdjust", "Min Length Auto Adjust"),
             List("LabelsRotation", {"0", "90", "180", "270"}),
         }},
        {{"Labels", "Cursor"},
         {
             Integer("CursorPrecision", {{0, 20, 1}}),
             EditableList("CursorDateTimeFormat", kDateTimeFormats),
             List("CursorFormatStyle", kTextFormats),
             List("CursorPrecisionStyle", kPrecisionStyles),
             Number("CursorMinLength"),
             Check("CursorMinLengthAutoAdjust", "Min Length Auto Adjust"),
             Check("CursorUseDefaultFormat", "Use Default Format"),
         }},
        {{"Labels", "Legend"},
         {
             Integer("LegendPrecision", labelDigits),
             EditableList("LegendDateTimeFormat", kDateTimeFormats),
             List("LegendFormatStyle", kTextFormats),
             List("LegendPrecisionStyle", kPrecisionStyles),
             Number("LegendMinLength"),
             Check("LegendMinLengthAutoAdjust", "Min Length Auto Adjust"),
             Check("LegendUseDefaultFormat", "Use Default Format"),
         }},
        {{"Tracking"},
         {
             Check("TrackingEnabled", "Enabled"),
             List("TrackingStyle", {"Scale Min & Max", "Scale Max", "Scale Min", "Scroll Smooth", "Scroll Page",
                                    "Expand Collapse", "Expand Collapse Fast", "Expand Min & Max"}),
             Number("TrackingScrollCompressMax"),
             List("TrackingAlignFirstStyle", {"Min", "Max", "Auto", "None"}),
             List("TrackingIncrementStyle", {"Minimum", "Major", "Minor"}),
             Number("TrackingSpanMinimum"),
             Number("TrackingMaxMargin"),
             Number("TrackingMinMargin"),
         }},
        {{"Cursor"}, {Number("CursorScaler")}},
        {{"Scroll"},
         {
             Check("ScrollMinMaxEnabled", "Min/Max Enabled"),
             Number("ScrollMin"),
             Number("ScrollMax"),
         }},
        {{"Scale"},
         {
             Colour("ScaleLinesColor"),
             Integer("MajorLength", {{0, 1000, 1}}),
             Integer("MinorCount", {{0, 100, 1}}),
             Integer("MinorLength", {{0, 1000, 1}}),
             Integer("InnerMargin", {{-1000, 1000, 1}}),
             Integer("OuterMargin", {{-1000, 1000, 1}}),
             Number("StartPercent"),
             Number("StopPercent"),
             Number("StackingEndsMargin"),
             Check("ScaleLinesShow", "Lines Show"),
             Names("AlignRefAxisName"),
             Check("ForceStacking", "Force Stacking"),
         }},
        {{"Cartesian"},
         {
             List("CartesianStyle", {"None", "Master", "Child"}),
             Names("CartesianChildRefAxisName"),
             Number("CartesianChildRefValue", ivcptInterval),
             Integer("Layer", kUnlimited),
         }},
    };
}

// Bars and markers each have a Pen and a Brush group, which stay distinct because the page text
// goes into the box name: MarkerPenGroupBox against BarPenGroupBox, after the area's prefix.
// "High/Low" is a page with bindings of its own and also the parent of two further pages, while
// the axis "Labels" parent has no page of its own. The trace line style offers only the first five
// pen styles, so its indices still agree with the pen lists.
std::vector<TvEditorPage> ChannelPages() {
    return {
        {{"General"},
         {
             Colour("Color"),
             Text("TitleText"),
             Text("Name"),
             Names("XAxisName"),
             Check("XAxisTrackingEnabled", "X-Axis Tracking Enabled"),
             Names("YAxisName"),
             Check("YAxisTrackingEnabled", "Y-Axis Tracking Enabled"),
             Check("Visible", "Visible"),
             Check("VisibleInLegend", "Visible in Legend"),
             Integer("RingBufferSize"),
             Check("PopupEnabled", "Popup Enabled"),
             Check("FastDrawEnabled", "Fast Draw"),
             List("DataStyle", {"Standard", "Compact", "Compact Interval", "Full Feature"}),
             Integer("Layer", kUnlimited),
             Check("UserCanMoveDataPoints", "User Can Move Data Points"),
             Captioned(List("UserCanMoveDataPointsStyle", {"X and Y", "X Only", "Y Only"}), "Move Style"),
             Check("ClipToAxes", "Clip To Axes"),
         }},
        {{"Trace"},
         {
             List("TraceLineStyle", {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"}),
             Integer("TraceLineWidth", {{0, 100, 1}}),
             Check("TraceVisible", "Visible"),
             List("InterpolationStyle", {"Straight Line", "Cubic Spline", "Polynomial", "Rational", "Differential", "Differential Terminated"}),
         }},
        {{"Marker"},
         {
             InGroup(List("MarkersPenStyle", kPenStyles), "Pen"),
             InGroup(Colour("MarkersPenColor"), "Pen"),
             InGroup(Integer("MarkersPenWidth", {{0, 100, 1}}), "Pen"),
             InGroup(Check("MarkersPenUseChannelColor", "Use Channel Color"), "Pen"),
             InGroup(List("MarkersBrushStyle", kBrushStyles), "Brush"),
             InGroup(Colour("MarkersBrushColor"), "Brush"),
             InGroup(Check("MarkersBrushUseChannelColor", "Use Channel Color"), "Brush"),
             Integer("MarkersSize", {{0, 100, 1}}),
             List("MarkersStyle", {"Circle", "Square", "Diamond", "Cross", "Plus", "Triangle Up", "Triangle Down", "Triangle Left", "Triangle Right", "Vertical Line", "Horizontal Line", "Character"}),
             Check("MarkersVisible", "Visible"),
             Check("MarkersAllowIndividual", "Allow Individual"),
             Integer("MarkersTurnOffLimit", {{0, 20000, 100}}),
             FontOf("MarkersFont"),
         }},
        {{"Bar"},
         {
             Check("BarEnabled", "Enabled"),
             Number("BarReference"),
             InGroup(List("BarPenStyle", kPenStyles), "Pen"),
             InGroup(Colour("BarPenColor"), "Pen"),
             InGroup(Integer("BarPenWidth", {{0, 100, 1}}), "Pen"),
             InGroup(Check("BarPenUseChannelColor", "Use Channel Color"), "Pen"),
             InGroup(List("BarBrushStyle", kBrushStyles), "Brush"),
             InGroup(Colour("BarBrushColor"), "Brush"),
             InGroup(Check("BarBrushUseChannelColor", "Use Channel Color"), "Brush"),
             Number("BarWidth", ivcptInterval),
         }},
        {{"High/Low"},
         {
             Check("HighLowEnabled", "Enabled"),
             List("HighLowStyle", {"Open/Close", "Candlestick"}),
         }},
        {{"High/Low", "Open/Close"},
         {
             InGroup(Colour("HighLowOpenColor"), "Open"),
             InGroup(Number("HighLowOpenWidth", ivcptInterval), "Open"),
             InGroup(Check("HighLowOpenShow", "Show"), "Open"),
             InGroup(Number("HighLowOpenHeight", ivcptInterval), "Open"),
             InGroup(Colour("HighLowCloseColor"), "Close"),
             InGroup(Number("HighLowCloseWidth", ivcptInterval), "Close"),
             InGroup(Check("HighLowCloseShow", "Show"), "Close"),
             InGroup(Number("HighLowCloseHeight", ivcptInterval), "Close"),
             InGroup(Colour("HighLowBarColor"), "Bar"),
             InGroup(Number("HighLowBarWidth", ivcptInterval), "Bar"),
         }},
        {{"High/Low", "Candlestick"},
         {
             Colour("HighLowShadowColor"),
             Colour("HighLowBullishColor"),
             Colour("HighLowBearishColor"),
         }},
        {{"Fill"},
         {
             Check("FillEnabled", "Enabled"),
             Number("FillReference"),
             Check("FillUseChannelColor", "Use Channel Color"),
             List("FillStyle", kBrushStyles),
             Colour("FillColor"),
         }},
        {{"Digital"},
         {
             Check("DigitalEnabled", "Enabled"),
             Number("DigitalReferenceHigh"),
             Number("DigitalReferenceLow"),
             List("DigitalReferenceStyle", {"Scale", "Percent"}),
         }},
        {{"File I/O"},
         {
             Text("LogFileName"),
             Integer("LogBufferSize", {{0, 32767, 1}}),
         }},
    };
}

// Both pointer positions are listed whatever the cursor style, as the table has no way to make one
// binding depend on another's value. The pen width starts at 1, not at 0 as the other pen and line
// widths do.
std::vector<TvEditorPage> DataCursorPages() {
    return {
        {{"General"},
         {
             List("Style", {"Value XY", "Value X", "Value Y", "Delta X", "Delta Y", "Inverse Delta X"}),
             FontOf("Font"),
             Colour("Color"),
             Check("UseChannelColor", "Use Channel Color"),
             Text("Name"),
             Number("Pointer1Position"),
             Number("Pointer2Position"),
             Check("PopupEnabled", "Popup Enabled"),
             Integer("PointerPenWidth", {{1, 50, 1}}),
             Check("SnapToDataPoint", "Snap To Data Point"),
         }},
        {{"Channel"},
         {
             Names("ChannelName"),
             Check("ChannelAllowAll", "Allow All"),
             Check("ChannelShowAllInLegend", "Show All In Legend"),
         }},
        {{"Hint"},
         {
             Check("HintShow", "Show"),
             Check("HintHideOnRelease", "Hide On Release"),
             Radio("HintOrientationSide", "Orientation Side", {"Bottom-Right", "Top-Left"}),
             Number("HintPosition"),
         }},
    };
}

// One page serves all six styles, so line, band and fill settings sit side by side even where a
// style may need only some of them. Name is an ordinary visible edit here, in contrast to the
// legend and the data view.
std::vector<TvEditorPage> LimitPages() {
    return {
        {{"General"},
         {
             Text("Name"),
             Names("XAxisName"),
             Names("YAxisName"),
             List("Style", {"Line X", "Line Y", "Band X", "Band Y", "Poly Band X", "Poly Band Y"}),
             Number("Line1Position"),
             Number("Line2Position"),
             Colour("Color"),
             List("LineStyle", kPenStylesSpaced),
             Integer("LineWidth", {{0, 100, 1}}),
             List("FillStyle", kBrushStyles),
             Check("Visible", "Visible"),
             Check("UserCanMove", "User Can Move"),
             Check("PopupEnabled", "Popup Enabled"),
             Integer("Layer", kUnlimited),
             Check("ClipToAxes", "Clip To Axes"),
         }},
    };
}

// The two image ranges start at -1, one below the first valid index, so a label can hold a value
// that picks no entry. Raising the lower end to 0 would take that setting away from the user.
std::vector<TvEditorPage> LabelPages() {
    return {
        {{"General"},
         {
             Text("Name"),
             Check("Visible", "Visible"),
             FontOf("Font"),
             Number("MarginLeft"),
             Number("MarginTop"),
             Number("MarginBottom"),
             Number("MarginRight"),
             Text("Caption"),
             List("Alignment", {"Center", "Left", "Right"}),
             Integer("ImageListIndex", {{-1, 2, 1}}),
             Integer("ImageIndex", {{-1, 255, 1}}),
         }},
    };
}

// The list has no Name entry because PagesOf adds a hidden one to the first page, so adding it
// here as well would produce two widgets with the same name. Wrap repeats captions such as
// "Enabled" and "Auto" in its two groups; the widgets are still told apart by their property
// names.
std::vector<TvEditorPage> LegendPages() {
    return {
        {{"General"},
         {
             Number("ColumnSpacing"),
             FontOf("Font"),
             Check("Visible", "Visible"),
             Check("Enabled", "Enabled"),
             Check("PopupEnabled", "Popup Enabled"),
             Number("MarginLeft"),
             Number("MarginTop"),
             Number("MarginBottom"),
             Number("MarginRight"),
             FontOf("SelectedItemFont"),
             Colour("SelectedItemBackGroundColor"),
             Check("BackGroundTransparent", "Transparent"),
             Colour("BackGroundColor"),
             Number("ChannelNameMaxWidth"),
             List("ChannelNameColorStyle", {"Font", "ChannelColor", "XAxisFontColor ", "YAxisFontColor"}),
             Integer("LineColumnWidth"),
             Integer("LineColumnHeight"),
         }},
        {{"Columns"},
         {
             Check("ShowColumnXAxisTitle", "X-Axis Title"),
             Check("ShowColumnYAxisTitle", "Y-Axis Title"),
             Check("ShowColumnMarker", "Marker"),
             Check("ShowColumnXValue", "X-Value"),
             Check("ShowColumnYValue", "Y-Value"),
             Check("ShowColumnLine", "Line"),
             Check("ShowColumnYMax", "Y-Max"),
             Check("ShowColumnYMin", "Y-Min"),
             Check("ShowColumnYMean", "Y-Mean"),
             InGroup(Check("ColumnTitlesVisible", "Visible"), "Column Titles"),
             InGroup(FontOf("ColumnTitlesFont"), "Column Titles"),
         }},
        {{"Wrap"},
         {
             InGroup(Check("WrapColAutoCountEnabled", "Enabled"), "Columns"),
             InGroup(Captioned(Integer("WrapColAutoCountMax", {{1, 1000, 1}}), "Auto Count Max"), "Columns"),
             InGroup(Captioned(Integer("WrapColDesiredCount", {{1, 1000, 1}}), "Desired Count"), "Columns"),
             InGroup(Check("WrapColSpacingAuto", "Auto"), "Columns"),
             InGroup(Captioned(Number("WrapColSpacingMin"), "Spacing Min"), "Columns"),
             InGroup(Check("WrapRowAutoCountEnabled", "Enabled"), "Rows"),
             InGroup(Captioned(Integer("WrapRowAutoCountMax", {{1, 1000, 1}}), "Auto Count Max"), "Rows"),
             InGroup(Captioned(Integer("WrapRowDesiredCount", {{1, 1000, 1}}), "Desired Count"), "Rows"),
             InGroup(Check("WrapRowSpacingAuto", "Auto"), "Rows"),
             InGroup(Captioned(Number("RowSpacing"), "Spacing"), "Rows"),
         }},
    };
}

// Shares property names such as RowSpacing, StartPercent and StopPercent with other areas. Derived
// widget names then differ only through the area's prefix, so two areas must not have the same
// one.
std::vector<TvEditorPage> TablePages() {
    return {
        {{"General"},
         {
             Number("MarginLeft"),
             Number("MarginTop"),
             Number("MarginBottom"),
             Number("MarginRight"),
             Check("Visible", "Visible"),
             Check("Enabled", "Enabled"),
             Check("PopupEnabled", "Popup Enabled"),
             FontOf("DataFont"),
             InGroup(FontOf("ColumnTitlesFont"), "Column Titles"),
             InGroup(Check("ColumnTitlesVisible", "Visible"), "Column Titles"),
             Number("ColumnSpacing"),
             Number("RowSpacing"),
             Text("Name"),
             Integer("RowsMax"),
         }},
        {{"Grid"},
         {
             Check("GridBackGroundTransparent", "Transparent"),
             Colour("GridBackGroundColor"),
             Check("GridLinesShow", "Show"),
             Colour("GridLinesColor"),
         }},
        {{"Layout"},
         {
             Number("StartPercent"),
             Number("StopPercent"),
         }},
    };
}

// The hidden Name is written in place, so it keeps its position between the buttons and the
// general settings. Passing this list through WithHiddenName as well would add a second one.
std::vector<TvEditorPage> ToolBarPages() {
    return {
        {{"ToolBar"},
         {
             Check("ShowEditButton", "Edit"),
             Check("ShowCopyButton", "Copy"),
             Check("ShowSaveButton", "Save"),
             Check("ShowPrintButton", "Print"),
             Check("ShowResumeButton", "Resume"),
             Check("ShowPauseButton", "Pause"),
             Check("ShowAxesModeButtons", "Axes Mode"),
             Check("ShowZoomInOutButtons", "Zoom In/Out"),
             Check("ShowZoomBoxButton", "Zoom Box"),
             Check("ShowCursorButton", "Cursor"),
             Check("ShowSelectButton", "Select"),
             Check("ShowPreviewButton", "Preview"),
             HiddenBinding(Text("Name")),
             Check("Visible", "Visible"),
             Check("Enabled", "Enabled"),
             Check("PopupEnabled", "Popup Enabled"),
             Number("ZoomInOutFactor"),
             Check("FlatButtons", "Flat Buttons"),
             Check("SmallButtons", "Small Buttons"),
             Check("FlatBorder", "Flat Border"),
         }},
    };
}

// The data view's own look for one kind of grid line ("XMajor": the
// major lines at the X axis's ticks).
TvEditorPage CustomGridLinePage(const char* caption, const char* kind) {
    // Puts the kind between two fixed parts. With "XMajor", the parts "GridLine" and "Custom" give
    // "GridLineXMajorCustom", and "GridLineShow" with "s" gives the plural "GridLineShowXMajors".
    const auto name = [kind](const char* before, const char* after) {
        // The first part has to become a std::string before anything is added, since + on two
        // plain character pointers doesn't compile.
        return (std::string(before) + kind + after);
    };
    // Each c_str() points into a temporary that lives until the end of the full expression. That
    // is long enough, because Bind copies the text into a QString before returning; a binding that
    // kept the pointer would be left dangling.
    return {{"Grid Lines", caption},
            {
                Check(name("GridLine", "Custom").c_str(), "Custom"),
                Check(name("GridLineShow", "s").c_str(), "Show"),
                Colour(name("GridLine", "Color").c_str()),
                Integer(name("GridLine", "Width").c_str(), {{0, 100, 1}}),
                List(name("GridLine", "Style").c_str(), kGridLineStyles),
            }};
}

// "Grid Lines" is a page itself and the parent of the four pages that follow it, one for each
// pairing of axis with major or minor lines. General has to stay first, since WithHiddenName adds
// the name to whichever page leads the list.
std::vector<TvEditorPage> DataViewPages() {
    return {
        {{"General"},
         {
             Check("Enabled", "Enabled"),
             Check("PopupEnabled", "Popup Enabled"),
             Check("BackgroundTransparent", "Transparent"),
             Colour("BackgroundColor"),
             InGroup(Names("GridXAxisName"), "Grid"),
             InGroup(Names("GridYAxisName"), "Grid"),
             InGroup(Check("GridShow", "Show"), "Grid"),
             InGroup(Check("AxesControlEnabled", "Enabled"), "Axes Control"),
             InGroup(Check("AxesControlAllowInSelectMode", "Allow In Select Mode"), "Axes Control"),
             InGroup(List("AxesControlWheelStyle", kAxesControlStyles), "Axes Control"),
             InGroup(List("AxesControlMouseStyle", kAxesControlStyles), "Axes Control"),
         }},
        {{"Grid Lines"},
         {
             Colour("GridLineColor"),
             List("GridLineMajorStyle", kGridLineStyles),
             List("GridLineMinorStyle", kGridLineStyles),
             Check("GridLineShowLeft", "Left"),
             Check("GridLineShowRight", "Right"),
             Check("GridLineShowTop", "Top"),
             Check("GridLineShowBottom", "Bottom"),
             Integer("Layer", kUnlimited),
         }},
        CustomGridLinePage("X-Majors", "XMajor"),
        CustomGridLinePage("X-Minors", "XMinor"),
        CustomGridLinePage("Y-Majors", "YMajor"),
        CustomGridLinePage("Y-Minors", "YMinor"),
    };
}

// The legend's and the data view's names sit on a page the editor never
// shows.
std::vector<TvEditorPage> WithHiddenName(std::vector<TvEditorPage> pages) {
    // Needs at least one page, as front() on an empty vector is undefined; both callers pass lists
    // that begin with a General page. Adding at the end leaves the positions of the visible
    // bindings as they are, and only the Hidden flag sets this entry apart from them.
    pages.front().Bindings.push_back(HiddenBinding(Text("Name")));
    return pages;
}

std::vector<TvEditorPage> PagesOf(TvPlotEditorArea area) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // an area added without pages.
    switch (area) {
        case TvPlotEditorArea::Control: return ControlPages();
        case TvPlotEditorArea::ToolBar: return ToolBarPages();
        case TvPlotEditorArea::Legend: return WithHiddenName(LegendPages());
        case TvPlotEditorArea::Table: return TablePages();
        case TvPlotEditorArea::XAxis: return AxisPages(true);
        case TvPlotEditorArea::YAxis: return AxisPages(false);
        case TvPlotEditorArea::DataView: return WithHiddenName(DataViewPages());
        case TvPlotEditorArea::Channel: return ChannelPages();
        case TvPlotEditorArea::DataCursor: return DataCursorPages();
        case TvPlotEditorArea::Limit: return LimitPages();
        case TvPlotEditorArea::Label: return LabelPages();
    }
    // Reached only for a value that matches none of the cases; such an area gets an empty page
    // list.
    return {};
}

// Names the family of widget, not the exact kind. Turning a Text binding into an Integer or Number
// one keeps its object name, and so does a change among the three combo box kinds. For the same
// reason, one property can't be bound twice in an area through kinds that share a suffix unless
// one of them is given its own name.
QString KindSuffix(TvBindingWidget widget) {
    switch (widget) {
        case TvBindingWidget::Edit:
        case TvBindingWidget::IntegerEdit:
        case TvBindingWidget::NumberEdit: return QStringLiteral("Edit");
        case TvBindingWidget::CheckBox: return QStringLiteral("CheckBox");
        case TvBindingWidget::RadioGroup: return QStringLiteral("RadioGroup");
        case TvBindingWidget::List:
        case TvBindingWidget::EditableList:
        case TvBindingWidget::NameList: return QStringLiteral("ComboBox");
        case TvBindingWidget::ColorPicker: return QStringLiteral("ColorPicker");
        case TvBindingWidget::FontPicker: return QStringLiteral("FontPicker");
    }
    return {};
}

}  // namespace

// Returns a reference into a table that lasts until the program ends, so callers may hold on to it
// but can't alter it. The first call copies the item lists above, which are set up during static
// initialisation. A call from another file's static initialiser could come before that and would
// cache pages with empty lists for good.
const std::vector<TvEditorPage>& PlotEditorPages(TvPlotEditorArea area) {
    // A function-local static is initialised once, on first use, and the language makes later or
    // concurrent callers wait for that to finish. All areas are built together, even if only one
    // is asked for.
    static const std::vector<std::vector<TvEditorPage>> all = [] {
        std::vector<std::vector<TvEditorPage>> pages;
        // Relies on the areas being numbered from 0 without gaps and on Label being the last. An
        // area added after Label would not be built, and looking it up would read past the end of
        // the table unless this bound is moved too.
        for (int i = 0; i <= static_cast<int>(TvPlotEditorArea::Label); ++i)
            pages.push_back(PagesOf(static_cast<TvPlotEditorArea>(i)));
        return pages;
    }();
    // The area's number is the index, matching the order in which the loop above added the pages.
    // The access isn't checked, so the argument has to be one of the enumerators.
    return all[static_cast<std::size_t>(area)];
}

// Joins prefix, property and kind: an axis's ScaleType radio group becomes the area's prefix
// followed by "ScaleTypeRadioGroup". Caption, group and page play no part, so a property has to be
// unique across all pages of its area and not just on its own page.
QString BindingWidgetName(TvPlotEditorArea area, const TvPageBinding& binding) {
    // An explicit name is returned whole, with no prefix or suffix added. DataFileColumnSeparator
    // thus yields "FileColumnSeparatorComboBox", without the leading "Data" that the derived name
    // would contain.
    if (!binding.WidgetName.isEmpty()) return binding.WidgetName;
    return PlotEditorAreaPrefix(area) + binding.Property + KindSuffix(binding.Widget);
}

// Builds the name from the last page text and the group title. For "Column Titles" on the table's
// General page the result is the prefix followed by "GeneralColumnTitlesGroupBox".
QString GroupBoxName(TvPlotEditorArea area, const QStringList& pagePath, const QString& group) {
    // Matches each character that is neither an ASCII letter nor a digit, so digits stay in the
    // name despite what the constant is called. Being static, the pattern is set up once and not
    // on each call.
    static const QRegularExpression kNotLetters(QStringLiteral("[^A-Za-z0-9]"));
    // The path must not be empty except for the control area, where last() isn't evaluated. The
    // text is copied first because remove() changes the string it is called on: "Open/Close"
    // becomes "OpenClose" while the caller's path keeps its slash.
    const QString page = area == TvPlotEditorArea::Control ? QString() : QString(pagePath.last()).remove(kNotLetters);
    // Titles that differ only in spaces or punctuation come out the same, so "Outer Margin" and
    // "OuterMargin" on one page would share a name.
    return PlotEditorAreaPrefix(area) + page + QString(group).remove(kNotLetters) + QStringLiteral("GroupBox");
}

}  // namespace qv8::plot
