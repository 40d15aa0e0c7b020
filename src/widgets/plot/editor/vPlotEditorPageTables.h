#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "qv8/widgets/plot/editor/vPlotEditorPages.h"
#include "qv8/widgets/plot/editor/vValueConverterPicker.h"

namespace qv8::plot {

// How a widget shows and edits its property's value.
enum class TvBindingWidget {
    Edit,          // text
    IntegerEdit,   // whole number; empty text commits 0, other text that is none is refused
    NumberEdit,    // floating point; empty text commits 0, other text that is none is refused
    CheckBox,      // Boolean
    RadioGroup,    // enumeration ordinal = item index
    List,          // enumeration ordinal = item index
    EditableList,  // text; the items are suggestions
    NameList,      // the name of another object, picked from entries the editor fills
    ColorPicker,   // colour
    FontPicker,    // font, copied in and out
};

// An up-down beside an integer edit; Min and Max both 0 mean no limit.
struct TvUpDownRange {
    int Min = 0;
    int Max = 0;
    int Increment = 1;
};

// One widget of a page and the property it edits.
struct TvPageBinding {
    QString Property;
    TvBindingWidget Widget = TvBindingWidget::Edit;
    // The check box's or radio group's own caption; the label beside the
    // other widgets (the property's words when empty).
    QString Caption;
    QStringList Items;
    std::optional<TvUpDownRange> UpDown;
    std::optional<TvValueConverterPageType> ConverterPage;
    // The caption of the frame the row stands in; consecutive rows of one
    // group share a frame. Empty for a row of the page itself.
    QString Group;
    // On a page the editor never shows.
    bool Hidden = false;
    // Set where the editor's own code knows the widget by another name.
    QString WidgetName;
};

// A page of an area: its caption path from the area's page control (a
// nested page has two captions) and its widgets in layout order.
struct TvEditorPage {
    QStringList Path;
    std::vector<TvPageBinding> Bindings;
};

const std::vector<TvEditorPage>& PlotEditorPages(TvPlotEditorArea area);

// The name of a binding's widget in the area: its WidgetName, or the
// area's prefix, the property and the widget kind ("XAxisMinEdit").
QString BindingWidgetName(TvPlotEditorArea area, const TvPageBinding& binding);

// The name of the frame of a group of rows: the area's prefix, the caption
// of the page it stands on (none in the control area, whose groups are
// each on a page of their own) and the group's caption, without spaces,
// and "GroupBox" ("OuterMarginGroupBox", "ChannelMarkerPenGroupBox").
QString GroupBoxName(TvPlotEditorArea area, const QStringList& pagePath, const QString& group);

}  // namespace qv8::plot
