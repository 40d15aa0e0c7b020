#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QString>

#include "qv8/platform/ControlEvents.h"
#include "qv8/widgets/plot/editor/vEditorContainers.h"

class QWidget;

namespace qv8::plot {

// The areas of the plot editor whose pages are bound to properties: the
// plot component's own settings and each kind of plot object.
enum class TvPlotEditorArea { Control, ToolBar, Legend, Table, XAxis, YAxis, DataView, Channel, DataCursor, Limit, Label };

// The prefix every bound widget name of the area begins with ("ToolBar",
// "Legend", "Table", "XAxis", "YAxis", "DataView", "Channel", "DataCursor",
// "Limit", "Label"); the editor enables and disables a kind's widgets by
// it. The control area has none: its widgets carry the names the plot's
// master manager knows them by ("UpdateFrameRateEdit",
// "FileColumnSeparatorComboBox", "ControlLogFileNameEdit").
QString PlotEditorAreaPrefix(TvPlotEditorArea area);

// The widgets of one area of the plot editor, bound to the properties of
// the area's selected object. The bindings are data (one table per page);
// refresh and apply walk the tables.
//
// Widget names are the area's prefix, the property name and the kind:
// "Edit", "CheckBox", "RadioGroup", "ComboBox", "ColorPicker",
// "FontPicker"; an up-down beside an edit is named like the edit with
// "UpDown" and a value converter picker with "ValueConverterPicker" in
// place of "Edit" (e.g. "XAxisMinEdit", "XAxisMinValueConverterPicker",
// "ChannelXAxisNameComboBox").
//
// Sheets of `pages` are found by their captions: the area's top pages are
// tabs of `pages`, a nested page is a tab of the first page control on its
// parent sheet ("High/Low" then "Open/Close"; "Labels" then "Cursor"). The
// area's widgets of a sheet stand in one panel inserted first into the
// sheet's box layout (a vertical one is made when the sheet has none), so
// the form's own widgets and nested page controls follow below it. Rows of
// a group stand in a group box with the group's caption, itself a row of
// the panel; their labels leave out the group's words. A sheet
// the pages lack is added at the end of its page control. Bindings the
// editor never shows (the legend's, data view's and toolbar's `Name`) are
// made hidden on the area's first sheet.
//
// Pages by area, each relative to `pages`:
//   Control    ControlPageControl: "General", "Title", "Background",
//              "Print", "Hints", "File I/O", "Annotation Defaults"
//   ToolBar    the editor's top page control: "ToolBar"
//   Legend     LegendPageControl: "General", "Columns", "Wrap"
//   Table      TablePageControl: "General", "Grid", "Layout"
//   XAxis,     XAxisPageControl / YAxisPageControl: "General", "Title",
//   YAxis      "Labels" > "(Default)", "Cursor", "Legend"; "Tracking",
//              "Cursor", "Scroll", "Scale", "Cartesian"
//   DataView   DataViewPageControl: "General", "Grid Lines" > "X-Majors",
//              "X-Minors", "Y-Majors", "Y-Minors"
//   Channel    ChannelPageControl: "General", "Trace", "Marker", "Bar",
//              "High/Low" > "Open/Close", "Candlestick"; "Fill",
//              "Digital", "File I/O"
//   DataCursor DataCursorPageControl: "General", "Channel", "Hint"
//   Limit      LimitPageControl: "General"
//   Label      LabelPageControl: "General"
//
// Every value goes through the property's setter, the control area's print
// settings and annotation defaults too: those setters only store, so the
// result is the same as writing the fields, and one path serves all areas.
//
// A property the object does not have (a time-based channel's
// `FastDrawEnabled`, `InterpolationStyle` and its "Bar", "High/Low", "Fill"
// and "Digital" settings on an XY channel) is neither refreshed nor
// written. `ClipToAxes` belongs to every channel and an XY channel draws
// by it too, so its check box edits it on either kind: a box left on the
// page without effect would tell the user a change took that never does.
//
// Name lists ("...NameComboBox") are filled by the editor; the refresh
// selects the entry equal to the property's text (none when absent) and
// apply writes the selected entry's text.
class TvPlotEditorAreaPages : public QObject {
    Q_OBJECT

public:
    TvPlotEditorAreaPages(TvPlotEditorArea area, TvComponentEditorPageControl* pages, QObject* parent = nullptr);
    ~TvPlotEditorAreaPages() override;

    TvPlotEditorArea Area() const { return FArea; }

    // Writes the object's properties into the widgets, silently.
    void Refresh(QObject* object);
    // Reads the widgets and writes the properties through their setters; a
    // setter stores and repaints only what changed. Into the object last
    // refreshed only the widgets changed since that refresh are written, so
    // a commit never puts back a value the object has moved on from (a
    // tracking axis's Min) or one rounded by an edit's 15 digits; another
    // object gets every widget. A list or radio group with nothing chosen
    // writes nothing. True when a value was written.
    bool Apply(QObject* object);

    // A bound widget (edit, check box, radio group, combo box, colour or
    // font picker, up-down, value converter picker) by its name,
    // case-insensitively; null when the area has none of that name.
    QWidget* Widget(const QString& name) const;
    // Every bound widget of the area, in table order.
    QList<QWidget*> Widgets() const;
    // Shows or hides a bound widget's row (the widget, its up-down or
    // picker) together with its caption; the rows after it close up.
    void SetWidgetShown(const QString& name, bool shown);
    // The frame of the rows of a group ("Outer Margin", "Log"); null when
    // the area has no group of that caption.
    TvComponentEditorGroupBox* GroupBox(const QString& caption) const;

    // Any bound widget's committed change (sender: the widget). In the
    // Control area a change on the "Title" page fires OnTitleChange instead,
    // when that is set. A number field committed with text that is no
    // number (an empty one commits 0) fires neither: a typo must not become
    // a value, so a message box names the text and the field shows the
    // value it held again.
    TNotifyEvent OnChange;
    TNotifyEvent OnTitleChange;

private:
    void Changed(std::size_t index);

    struct TBoundPages;
    TvPlotEditorArea FArea;
    std::unique_ptr<TBoundPages> FBound;
};

}  // namespace qv8::plot
