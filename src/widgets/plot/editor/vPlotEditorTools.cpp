// The plot editor's own widgets beside the bound ones: the control area's
// pages with the file pickers and log buttons, the channel's files, log and
// statistics, the axes' "Copy Default" buttons and the name lists.
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "qv8/platform/NumberText.h"
#include "qv8/widgets/plot/editor/vEditorChoices.h"
#include "qv8/widgets/plot/editor/vEditorComboBox.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

namespace {

// Creates the file pickers, log buttons, statistics fields and "Copy Default" buttons and connects
// them to the plot component or the selected channel. The Build functions create widgets under
// fixed object names, and BindFilePickers later finds the pickers by those names, so building has
// to come first. A handler either calls the plot or channel directly, or puts text into a bound
// edit and then reports a change through Master, ChannelChange or KindChange. The name lists are
// described by one table, used both when a list drops down and when the lists of an area are
// refilled.
const QString kConfigFilter = QStringLiteral("Config (*.cfg)|*.cfg|All Files (*.*)|*.*");
// Loading offers "*.log" beside "*.dat" while the save filter below does not: a log can be picked
// as data, but is not proposed as a target.
const QString kDataOpenFilter = QStringLiteral("Data (*.dat)|*.dat|Log (*.log)|*.log|All Files (*.*)|*.*");
const QString kDataSaveFilter = QStringLiteral("Data (*.dat)|*.dat|All Files (*.*)|*.*");
const QString kAnnotationFilter = QStringLiteral("Annotations (*.ano)|*.ano|All Files (*.*)|*.*");
const QString kLogFilter = QStringLiteral("Log (*.log)|*.log|All Files (*.*)|*.*");

struct TStatsField {
    const char* Name;
    const char* Caption;
};
// The order is a contract with ChannelStatsRefreshButtonClick, which matches its texts to these
// rows by index: row 5, "X Min", receives texts[5], the running X minimum. A row added, moved or
// removed here needs the same change there.
constexpr TStatsField kStatsFields[] = {
    {"ChannelStatsCountEdit", "Count"},
    {"ChannelStatsCapacityEdit", "Capacity"},
    {"ChannelStatsMemoryEdit", "Memory"},
    {"ChannelStatsDataPointSizeEdit", "Data Point Size"},
    {"ChannelStatsMaxDataPointsEdit", "Max Data Points"},
    {"ChannelStatsXMinEdit", "X Min"},
    {"ChannelStatsXMaxEdit", "X Max"},
    {"ChannelStatsXMeanEdit", "X Mean"},
    {"ChannelStatsYMinEdit", "Y Min"},
    {"ChannelStatsYMaxEdit", "Y Max"},
    {"ChannelStatsYMeanEdit", "Y Mean"},
};

// The parent owns the button. The click handler is left to the caller, because the name and
// caption are all the buttons have in common.
TvComponentEditorButton* MakeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new TvComponentEditorButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    return button;
}

// Works for a picker class that has SetFilter and SetDefaultExt, here the open and the save
// picker. The object name is the key BindFilePickers looks for, so a changed name must be changed
// there as well.
template <class Picker>
Picker* MakePicker(QWidget* parent, const QString& name, const QString& caption, const QString& filter,
                   const QString& extension) {
    auto* picker = new Picker(parent);
    picker->setObjectName(name);
    picker->setText(caption);
    picker->SetFilter(filter);
    picker->SetDefaultExt(extension);
    return picker;
}

// A group of the "File I/O" pages: a caption and its buttons in a row,
// held close so a page holds the groups and its fields at the editor's size.
QWidget* ButtonGroup(QWidget* parent, const QString& caption, const QList<QWidget*>& buttons) {
    auto* group = new TvComponentEditorGroupBox(parent);
    group->setTitle(caption);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(6, 2, 6, 4);
    for (QWidget* button : buttons) {
        // The buttons arrive as children of the page or another widget; from here on the group
        // owns them and they are deleted with it.
        button->setParent(group);
        row->addWidget(button);
    }
    // The stretch takes the spare width, so the buttons stay together at the left.
    row->addStretch(1);
    return group;
}

// The properties, data (and annotation) load and save pickers of a "File
// I/O" page, named by the area's prefix, each pair in its group.
QList<QWidget*> FileGroups(QWidget* files, const QString& prefix, bool withAnnotations) {
    // The area's prefix completes the object name: "Channel" and "DataOpenPicker" give
    // "ChannelDataOpenPicker", the text BindFilePickers asks for. Both lambdas capture by
    // reference, which is enough as they are used only inside this function.
    const auto open = [&](const char* name, const QString& filter, const char* extension) {
        return MakePicker<TvComponentEditorOpenPicker>(files, prefix + name, "Load", filter, extension);
    };
    const auto save = [&](const char* name, const QString& caption, const QString& filter, const char* extension) {
        return MakePicker<TvComponentEditorSavePicker>(files, prefix + name, caption, filter, extension);
    };
    QList<QWidget*> groups{ButtonGroup(files, "Properties",
                                       {open("PropertiesOpenPicker", kConfigFilter, "cfg"),
                                        save("PropertiesSavePicker", "Save", kConfigFilter, "cfg")}),
                           ButtonGroup(files, "Data",
                                       {open("DataOpenPicker", kDataOpenFilter, "dat"),
                                        save("DataSavePicker", "Save", kDataSaveFilter, "dat")})};
    // Annotations are saved as ".ano", the extension their filter shows.
    if (withAnnotations)
        groups << ButtonGroup(files, "Annotations",
                              {open("AnnotationOpenPicker", kAnnotationFilter, "ano"),
                               save("AnnotationSavePicker", "Save", kAnnotationFilter, "ano")});
    return groups;
}

}  // namespace

// The log file name picker and the "Activate" and "Deactivate" buttons,
// named by the area's prefix.
TvPlotEditorForm::TLogButtons TvPlotEditorForm::MakeLogButtons(QWidget* parent, const QString& prefix) {
    // The values are matched to the fields of TLogButtons by position. Activate and Deactivate are
    // made by the same function, so exchanging the two lines would still compile but cross their
    // actions.
    return {MakePicker<TvComponentEditorSavePicker>(parent, prefix + "LogFileNamePicker", "...", kLogFilter, "log"),
            MakeButton(parent, prefix + "LogActivateButton", "Activate"),
            MakeButton(parent, prefix + "LogDeactivateButton", "Deactivate")};
}

// ---- Construction ----

void TvPlotEditorForm::BuildControlPage() {
    auto* sheet = new QWidget(PageControl);
    sheet->setLayout(new QVBoxLayout);
    PageControl->addTab(sheet, QStringLiteral("Control"));
    FControlPageControl =
        NestedPages(sheet, QStringLiteral("ControlPageControl"),
                    {"General", "Title", "Background", "Print", "Hints", "File I/O", "Annotation Defaults"});
    // The plot's fields (its "Log" frame) take the page's left, the file
    // groups a column at its right.
    QWidget* files = Sheet(FControlPageControl, QStringLiteral("File I/O"));
    // Qt does not let a widget take a new layout while it still has one, so the sheet's own layout
    // goes first. The replacement is a box layout too: the panel of bound fields, inserted as its
    // first item, lands to the left of the file column added here.
    delete files->layout();
    auto* page = new QHBoxLayout(files);
    auto* column = new QVBoxLayout;
    for (QWidget* group : FileGroups(files, QStringLiteral("Control"), true)) column->addWidget(group);
    // Keeps the file groups at the top of the column when the page is taller than they are.
    column->addStretch(1);
    page->addLayout(column);
}

// The plot's log buttons join the log's file name and buffer size in their
// "Log" frame, a row below the two.
void TvPlotEditorForm::BuildControlLogButtons() {
    // FControlPages must exist by now and have a "Log" group, since the buttons are made inside
    // that frame.
    TvComponentEditorGroupBox* group = FControlPages->GroupBox(QStringLiteral("Log"));
    auto* buttons = new QWidget(group);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    // GeneralChanged and UpdateControlLogButtons work through these pointers, so this has to run
    // before either of them.
    FControlLog = MakeLogButtons(buttons, QStringLiteral("Control"));
    for (QWidget* button : FControlLog.Widgets()) row->addWidget(button);
    group->layout()->addWidget(buttons);
    FControlLog.Activate->SetOnClick([this](QObject*) { ControlLogActivateButtonClick(); });
    FControlLog.Deactivate->SetOnClick([this](QObject*) { ControlLogDeactivateButtonClick(); });
}

// Runs once, after the channel's page control exists. It adds the file and log groups below the
// bound fields of "File I/O" and fills the "Stats" sheet. The casts to QBoxLayout rely on both
// sheets having a box layout; a sheet given another kind of layout would break them.
void TvPlotEditorForm::BuildChannelExtras() {
    QWidget* files = Sheet(FChannelPageControl, QStringLiteral("File I/O"));
    // Below the channel's fields: its file groups side by side, then its
    // log buttons.
    auto* page = static_cast<QBoxLayout*>(files->layout());
    auto* fileGroups = new QHBoxLayout;
    for (QWidget* group : FileGroups(files, QStringLiteral("Channel"), false)) fileGroups->addWidget(group);
    page->addLayout(fileGroups);
    FChannelLog = MakeLogButtons(files, QStringLiteral("Channel"));
    page->addWidget(ButtonGroup(files, "Log", FChannelLog.Widgets()));
    page->addStretch(1);
    FChannelLog.Activate->SetOnClick([this](QObject*) { ChannelLogActivateButtonClick(); });
    FChannelLog.Deactivate->SetOnClick([this](QObject*) { ChannelLogDeactivateButtonClick(); });

    QWidget* stats = Sheet(FChannelPageControl, QStringLiteral("Stats"));
    auto* fields = new QFormLayout;
    fields->setVerticalSpacing(1);
    for (const TStatsField& field : kStatsFields) {
        auto* edit = new TvComponentEditorEdit(stats);
        edit->setObjectName(QString::fromLatin1(field.Name));
        // The fields only show results; they are not among the area's bound widgets and write
        // nothing to the channel.
        edit->setReadOnly(true);
        fields->addRow(QString::fromLatin1(field.Caption), edit);
        // Appended in table order, so FChannelStats[i] belongs to kStatsFields[i]. Running this
        // twice would append a second set of fields that the refresh has no texts for.
        FChannelStats.push_back(edit);
    }
    auto* refresh = MakeButton(stats, "ChannelStatsRefreshButton", "Refresh");
    refresh->SetOnClick([this](QObject*) { ChannelStatsRefreshButtonClick(); });
    // The form layout was made without a parent. Adding it hands it to the sheet, along with the
    // caption labels addRow created.
    static_cast<QBoxLayout*>(stats->layout())->addLayout(fields);
    stats->layout()->addWidget(refresh);
}

// Adds a "Copy Default" button to the "Cursor" and "Legend" sheets under "Labels"; "(Default)"
// gets none, being the source of the copy. For the X axis and "Cursor" the button is named
// "XAxisCursorCopyDefaultButton". The handler captures the area and the section by value because
// it outlives the loop, and hands both to CopyDefaultFormat.
void TvPlotEditorForm::BuildAxisExtras(TvPlotEditorArea kind) {
    const QString prefix = PlotEditorAreaPrefix(kind);
    QWidget* labels = Sheet(KindPageControl(kind), QStringLiteral("Labels"));
    TvComponentEditorPageControl* formats = NestedPages(labels, prefix + QStringLiteral("LabelsPageControl"),
                                                        {"(Default)", "Cursor", "Legend"});
    for (const QString& section : {QStringLiteral("Cursor"), QStringLiteral("Legend")}) {
        QWidget* sheet = Sheet(formats, section);
        auto* copy = MakeButton(sheet, prefix + section + QStringLiteral("CopyDefaultButton"), "Copy Default");
        sheet->layout()->addWidget(copy);
        copy->SetOnClick([this, kind, section](QObject*) { CopyDefaultFormat(kind, section); });
    }
}

// A failing load or save is shown by the editor's event guard, like every
// other error raised from its widgets.
void TvPlotEditorForm::BindFilePickers() {
    // Looks the picker up once and ties the action to its change event. A name that finds no
    // widget, or one that is neither an open nor a save picker, is passed over, since both casts
    // then give null.
    const auto onPick = [this](const char* name, auto action) {
        QWidget* widget = FindWidget(QString::fromLatin1(name));
        const auto run = [widget, action](QObject*) { action(widget); };
        if (auto* open = qobject_cast<TvComponentEditorOpenPicker*>(widget)) open->SetOnChange(run);
        else if (auto* save = qobject_cast<TvComponentEditorSavePicker*>(widget)) save->SetOnChange(run);
    };
    // The two readers cast without a test, so openName belongs with the names of open pickers and
    // saveName with those of save pickers.
    const auto openName = [](QWidget* w) { return static_cast<TvComponentEditorOpenPicker*>(w)->FileName(); };
    const auto saveName = [](QWidget* w) { return static_cast<TvComponentEditorSavePicker*>(w)->FileName(); };
    // A loaded properties file changes the plot's own settings too, so the
    // control area is shown again with the objects' pages; otherwise the
    // next general change would write the old values back.
    onPick("ControlPropertiesOpenPicker", [this, openName](QWidget* w) {
        // The plot is tested at each pick and not when binding, so the handlers can be bound
        // before a plot is set.
        if (!PlotComponent) return;
        PlotComponent->LoadPropertiesFromFile(openName(w));
        // The load made every object anew; each list starts at its first
        // object again, as when the editor opened.
        ReloadObjectLists();
        // Comes after the load so that the widgets take the new values.
        FControlPages->Refresh(PlotComponent);
    });
    onPick("ControlPropertiesSavePicker", [this, saveName](QWidget* w) {
        if (PlotComponent) PlotComponent->SavePropertiesToFile(saveName(w));
    });
    onPick("ControlDataOpenPicker", [this, openName](QWidget* w) {
        if (!PlotComponent) return;
        // The clear has to precede the load; the other way round it would remove the data just
        // read.
        PlotComponent->ClearAllData();
        PlotComponent->LoadDataFromFile(openName(w));
    });
    onPick("ControlDataSavePicker", [this, saveName](QWidget* w) {
        if (PlotComponent) PlotComponent->SaveDataToFile(saveName(w));
    });
    onPick("ControlAnnotationOpenPicker", [this, openName](QWidget* w) {
        if (PlotComponent) PlotComponent->LoadAnnotationsFromFile(openName(w));
    });
    onPick("ControlAnnotationSavePicker", [this, saveName](QWidget* w) {
        if (PlotComponent) PlotComponent->SaveAnnotationsToFile(saveName(w));
    });
    // Evaluated at each pick, so the action goes to the channel selected at that moment. It gives
    // null when nothing is selected, and the channel handlers then load or save nothing.
    const auto channel = [this] { return dynamic_cast<TvPlotChannelCustom*>(Selected(TvPlotEditorArea::Channel)); };
    // The channel's page shows what a loaded properties file set.
    onPick("ChannelPropertiesOpenPicker", [this, channel, openName](QWidget* w) {
        if (TvPlotChannelCustom* selected = channel()) selected->LoadPropertiesFromFile(openName(w));
        Update(TvPlotEditorArea::Channel);
    });
    onPick("ChannelPropertiesSavePicker", [channel, saveName](QWidget* w) {
        if (TvPlotChannelCustom* selected = channel()) selected->SavePropertiesToFile(saveName(w));
    });
    onPick("ChannelDataOpenPicker", [channel, openName](QWidget* w) {
        if (TvPlotChannelCustom* selected = channel()) selected->LoadDataFromFile(openName(w), true);
    });
    onPick("ChannelDataSavePicker", [channel, saveName](QWidget* w) {
        if (TvPlotChannelCustom* selected = channel()) selected->SaveDataToFile(saveName(w));
    });
    onPick("ControlLogFileNamePicker", [this, saveName](QWidget* w) {
        // The chosen path goes into the bound edit and not straight to the plot, so a picked name
        // takes the same way as a typed one. The change is then reported explicitly.
        if (auto* edit = qobject_cast<TvComponentEditorEdit*>(FControlPages->Widget("ControlLogFileNameEdit")))
            edit->SetAsString(saveName(w));
        if (Master) Master->BasicPropertyChanged();
    });
    onPick("ChannelLogFileNamePicker", [this, saveName](QWidget* w) {
        if (auto* edit = qobject_cast<TvComponentEditorEdit*>(
                AreaPages(TvPlotEditorArea::Channel)->Widget("ChannelLogFileNameEdit")))
            edit->SetAsString(saveName(w));
        // The channel's counterpart of the report to Master above.
        ChannelChange();
    });
}

// ---- General settings ----

void TvPlotEditorForm::GeneralChanged() {
    if (!Master) return;
    Master->BasicPropertyChanged();
    // Hands the edit's text back to the picker, so that a name typed by hand is also the picker's
    // file name.
    if (auto* edit = qobject_cast<TvComponentEditorEdit*>(FControlPages->Widget("ControlLogFileNameEdit")))
        FControlLog.FileNamePicker->SetFileName(edit->AsString());
}

// ---- Logging ----

void TvPlotEditorForm::SetLogButtons(const TLogButtons& buttons, QWidget* fileNameEdit, bool canStart,
                                     bool logging) {
    // A log can be started, or its file chosen, only while none is running, and stopped only while
    // one is. With canStart true and logging false, Activate and the picker are on and Deactivate
    // is off; with logging true only Deactivate is on; with both false all three are off.
    buttons.Activate->setEnabled(canStart && !logging);
    buttons.Deactivate->setEnabled(logging);
    buttons.FileNamePicker->setEnabled(canStart && !logging);
    // The edit follows the logging state alone: its name stays locked for as long as the log runs.
    // A null edit is passed over by the cast.
    if (auto* edit = qobject_cast<TvComponentEditorEdit*>(fileNameEdit)) logging ? edit->DisableNoClear() : edit->Enable();
}

void TvPlotEditorForm::UpdateControlLogButtons() {
    // Without a plot this counts as not logging. The buttons may then still be enabled, but their
    // click handlers return at once.
    const bool logging = PlotComponent && PlotComponent->LoggingActive();
    SetLogButtons(FControlLog, FControlPages->Widget("ControlLogFileNameEdit"), true, logging);
}

void TvPlotEditorForm::UpdateChannelLogButtons() {
    // No selected channel gives canStart false and, as the test stops at the null pointer, logging
    // false: all three controls are switched off.
    const auto* channel = dynamic_cast<const TvPlotChannelCustom*>(Selected(TvPlotEditorArea::Channel));
    SetLogButtons(FChannelLog, AreaPages(TvPlotEditorArea::Channel)->Widget("ChannelLogFileNameEdit"),
                  channel != nullptr, channel && channel->LoggingActive());
}

void TvPlotEditorForm::ControlLogActivateButtonClick() {
    if (!PlotComponent) return;
    PlotComponent->LogActivate(false);
    // No button is switched here; the handler only starts the log and reports the change through
    // Master.
    if (Master) Master->BasicPropertyChanged();
}

void TvPlotEditorForm::ControlLogDeactivateButtonClick() {
    if (!PlotComponent) return;
    PlotComponent->LogDeactivate();
    if (Master) Master->BasicPropertyChanged();
}

void TvPlotEditorForm::ChannelLogActivateButtonClick() {
    // The selection is read at the click. Update afterwards brings the channel's page in line with
    // the new logging state.
    auto* channel = dynamic_cast<TvPlotChannelCustom*>(Selected(TvPlotEditorArea::Channel));
    if (!channel) return;
    channel->LogActivate(false);
    Update(TvPlotEditorArea::Channel);
}

void TvPlotEditorForm::ChannelLogDeactivateButtonClick() {
    auto* channel = dynamic_cast<TvPlotChannelCustom*>(Selected(TvPlotEditorArea::Channel));
    if (!channel) return;
    channel->LogDeactivate();
    Update(TvPlotEditorArea::Channel);
}

// ---- Statistics ----

void TvPlotEditorForm::ResetChannelStats() {
    // Statistics are calculated on request only. Until then a selected channel shows the hint to
    // click, and without a channel the fields are empty, so figures of an earlier channel do not
    // stay on display.
    const QString text = Selected(TvPlotEditorArea::Channel) ? QStringLiteral("Click Refresh") : QString();
    for (TvComponentEditorEdit* edit : FChannelStats) edit->SetAsString(text);
}

void TvPlotEditorForm::ChannelStatsRefreshButtonClick() {
    auto* channel = dynamic_cast<TvPlotChannelCustom*>(Selected(TvPlotEditorArea::Channel));
    if (!channel) {
        ResetChannelStats();
        return;
    }
    // Has to run before the running minimum, maximum and mean are read below, as it brings them up
    // to date with the channel's data.
    channel->ReCalcRunningMinMaxMean();
    TvPlotAxis* xAxis = channel->XAxis();
    TvPlotAxis* yAxis = channel->YAxis();
    // An axis formats the value as it does its own labels, so the figures read like the plot's
    // scale. A channel without that axis falls back to the plain number.
    const auto valueText = [](TvPlotAxis* axis, double value) {
        return axis ? axis->GetLabelText(value) : FloatToStr(value);
    };
    // One text for each row of kStatsFields, in the same order.
    const QString texts[] = {
        QString::number(channel->Count()),
        QString::number(channel->Capacity()),
        QString::number(channel->MemoryUsed()) + QStringLiteral(" Bytes"),
        QString::number(channel->DataPointSize()) + QStringLiteral(" Bytes"),
        QString::number(channel->MaxDataPoints()),
        valueText(xAxis, channel->RunningXMin()),
        valueText(xAxis, channel->RunningXMax()),
        valueText(xAxis, channel->RunningXMean()),
        valueText(yAxis, channel->RunningYMin()),
        valueText(yAxis, channel->RunningYMax()),
        valueText(yAxis, channel->RunningYMean()),
    };
    // The loop is bounded by the fields and not by the texts, so texts must hold at least as many
    // entries as there are fields.
    for (std::size_t i = 0; i < FChannelStats.size(); ++i) FChannelStats[i]->SetAsString(texts[i]);
}

// ---- Axis label formats ----

void TvPlotEditorForm::CopyDefaultFormat(TvPlotEditorArea axisKind, const QString& section) {
    // Copies between widgets, not between axis properties. For the X axis and "Cursor",
    // "XAxisLabelsPrecisionEdit" is copied to "XAxisCursorPrecisionEdit". The pairs are written
    // out because the default names are not uniform: most contain "Labels", but the date and time
    // format is plain "XAxisDateTimeFormatComboBox".
    TvPlotEditorAreaPages& bindings = *AreaPages(axisKind);
    const QString prefix = PlotEditorAreaPrefix(axisKind);
    // (Default) widget, then its counterpart of the section.
    const std::pair<QString, QString> fields[] = {
        {"LabelsFormatStyleComboBox", "FormatStyleComboBox"},
        {"DateTimeFormatComboBox", "DateTimeFormatComboBox"},
        {"LabelsPrecisionStyleComboBox", "PrecisionStyleComboBox"},
        {"LabelsPrecisionEdit", "PrecisionEdit"},
        {"LabelsMinLengthEdit", "MinLengthEdit"},
        {"LabelsMinLengthAutoAdjustCheckBox", "MinLengthAutoAdjustCheckBox"},
    };
    for (const auto& [from, to] : fields) {
        QWidget* source = bindings.Widget(prefix + from);
        QWidget* target = bindings.Widget(prefix + section + to);
        // A field the area lacks on either side is skipped and the others are still copied.
        if (!source || !target) continue;
        // Only the source's type is tested, and the target is cast to match. Both names of a pair
        // must therefore stand for the same kind of widget.
        if (auto* edit = qobject_cast<TvComponentEditorEdit*>(source))
            static_cast<TvComponentEditorEdit*>(target)->SetAsString(edit->AsString());
        else if (auto* box = qobject_cast<TvComponentEditorCheckBox*>(source))
            static_cast<TvComponentEditorCheckBox*>(target)->SetAsBoolean(box->AsBoolean());
        else if (auto* list = qobject_cast<TvComponentEditorComboBox*>(source)) {
            auto* targetList = static_cast<TvComponentEditorComboBox*>(target);
            // An editable list can hold text that is not among its entries, so its text is copied.
            // A fixed list is copied by index, which requires both lists to have the same entries
            // in the same order.
            if (list->isEditable()) targetList->SetAsString(list->AsString());
            else targetList->SetAsInteger(list->AsInteger());
        }
    }
    // One report after the loop covers all the copied fields.
    KindChange(axisKind);
}

// ---- Name lists ----

QString TvPlotEditorForm::Translated(const QString& text) const {
    // Without a master or a translation manager the text comes back unchanged.
    return Master && Master->TranslationManager() ? Master->TranslationManager()->FindReplacement(text) : text;
}

void TvPlotEditorForm::FillNameList(TvComponentEditorComboBox* box, TvPlotObjectManagerCustom* manager,
                                    const QString& first, const QString& last) {
    if (!box || !manager) return;
    // Only the fixed entries are translated. Object names are added as they are, because the
    // chosen text is matched against the object's name.
    QStringList names{Translated(first)};
    for (const TvPlotObject* object : manager->Objects()) names << object->Name();
    if (!last.isEmpty()) names << Translated(last);
    // Every refresh of a page refills its name lists; one that holds the
    // names already keeps its entries and its choice as they are.
    if (box->Items() == names) return;
    // Must be read before the clear, which empties the current text.
    const QString remembered = box->currentText();
    // Keeps the box's signals quiet while it is emptied and refilled, so the rebuild is not taken
    // for a choice by the user.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(names);
    // The choice is restored by text because positions can shift. With "<None>", "A", "B" and "B"
    // chosen, a new "C" before "B" moves it from index 2 to 3 and it stays chosen. If "B" is gone,
    // findText gives -1, which stands for no entry.
    box->SetAsInteger(box->findText(remembered, Qt::MatchExactly));
}

void TvPlotEditorForm::XAxisNameComboBoxDropDown(TvComponentEditorComboBox* box) {
    FillNameList(box, Manager(TvPlotEditorArea::XAxis), QStringLiteral("<None>"));
}
void TvPlotEditorForm::YAxisNameComboBoxDropDown(TvComponentEditorComboBox* box) {
    FillNameList(box, Manager(TvPlotEditorArea::YAxis), QStringLiteral("<None>"));
}
void TvPlotEditorForm::DataViewGridXAxisNameComboBoxDropDown(TvComponentEditorComboBox* box) {
    // A data view's grid can refer to all axes as well as to none, hence the extra last entry.
    FillNameList(box, Manager(TvPlotEditorArea::XAxis), QStringLiteral("<None>"), QStringLiteral("<All>"));
}
void TvPlotEditorForm::DataViewGridYAxisNameComboBoxDropDown(TvComponentEditorComboBox* box) {
    FillNameList(box, Manager(TvPlotEditorArea::YAxis), QStringLiteral("<None>"), QStringLiteral("<All>"));
}
void TvPlotEditorForm::ChannelNameComboBoxDropDown(TvComponentEditorComboBox* box) {
    FillNameList(box, Manager(TvPlotEditorArea::Channel), QStringLiteral("<None>"));
}
void TvPlotEditorForm::DataCursorChannelNameComboBoxDropDown(TvComponentEditorComboBox* box) {
    // Here "<All>" takes the first place and there is no "<None>".
    FillNameList(box, Manager(TvPlotEditorArea::Channel), QStringLiteral("<All>"));
}

namespace {

using TNameListFill = void (TvPlotEditorForm::*)(TvComponentEditorComboBox*);

// Ties a bound combo box, by its area and full widget name, to the member function that fills it.
struct TNameList {
    TvPlotEditorArea Kind;
    const char* Name;
    TNameListFill Fill;
};

// For the Cartesian reference the axes cross over: an X axis lists the Y axes and a Y axis the X
// axes. The alignment reference lists axes of the same kind. A new name list needs only a row here
// to be served by both functions below.
const TNameList kNameLists[] = {
    {TvPlotEditorArea::Channel, "ChannelXAxisNameComboBox", &TvPlotEditorForm::XAxisNameComboBoxDropDown},
    {TvPlotEditorArea::Channel, "ChannelYAxisNameComboBox", &TvPlotEditorForm::YAxisNameComboBoxDropDown},
    {TvPlotEditorArea::Limit, "LimitXAxisNameComboBox", &TvPlotEditorForm::XAxisNameComboBoxDropDown},
    {TvPlotEditorArea::Limit, "LimitYAxisNameComboBox", &TvPlotEditorForm::YAxisNameComboBoxDropDown},
    {TvPlotEditorArea::XAxis, "XAxisCartesianChildRefAxisNameComboBox", &TvPlotEditorForm::YAxisNameComboBoxDropDown},
    {TvPlotEditorArea::XAxis, "XAxisAlignRefAxisNameComboBox", &TvPlotEditorForm::XAxisNameComboBoxDropDown},
    {TvPlotEditorArea::YAxis, "YAxisCartesianChildRefAxisNameComboBox", &TvPlotEditorForm::XAxisNameComboBoxDropDown},
    {TvPlotEditorArea::YAxis, "YAxisAlignRefAxisNameComboBox", &TvPlotEditorForm::YAxisNameComboBoxDropDown},
    {TvPlotEditorArea::DataView, "DataViewGridXAxisNameComboBox",
     &TvPlotEditorForm::DataViewGridXAxisNameComboBoxDropDown},
    {TvPlotEditorArea::DataView, "DataViewGridYAxisNameComboBox",
     &TvPlotEditorForm::DataViewGridYAxisNameComboBoxDropDown},
    {TvPlotEditorArea::DataCursor, "DataCursorChannelNameComboBox",
     &TvPlotEditorForm::DataCursorChannelNameComboBoxDropDown},
};

}  // namespace

void TvPlotEditorForm::BindNameLists() {
    for (const TNameList& list : kNameLists) {
        auto* box = qobject_cast<TvComponentEditorComboBox*>(AreaPages(list.Kind)->Widget(list.Name));
        if (!box) continue;
        // The handler keeps its own copy of the member pointer and the box, as it runs long after
        // the loop has ended.
        const TNameListFill fill = list.Fill;
        box->SetOnDropDown([this, box, fill](QObject*) { (this->*fill)(box); });
    }
}

// Fills the lists without waiting for a drop-down. A page refresh selects the entry equal to the
// property's text, so the names have to be in the list before that.
void TvPlotEditorForm::RefillNameLists(TvPlotEditorArea kind) {
    for (const TNameList& list : kNameLists) {
        if (list.Kind != kind) continue;
        if (auto* box = qobject_cast<TvComponentEditorComboBox*>(AreaPages(kind)->Widget(list.Name)))
            (this->*list.Fill)(box);
    }
}

}  // namespace qv8::plot
