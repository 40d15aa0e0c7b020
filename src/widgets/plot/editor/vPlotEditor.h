#pragma once

#include <QHash>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

#include "qv8/widgets/plot/editor/vEditorContainers.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"
#include "qv8/widgets/plot/editor/vEditorForm.h"
#include "qv8/widgets/plot/editor/vEditorListBox.h"
#include "qv8/widgets/plot/editor/vEditorPickers.h"
#include "qv8/widgets/plot/editor/vPlotEditorPages.h"
#include "qv8/widgets/plot/editor/vPlotLayoutViewer.h"
#include "qv8/widgets/plot/editor/vValueConverterPicker.h"

class QMenu;
class QAction;

namespace qv8::plot {

class TvPlotComponent;
class TvPlotMasterManager;
class TvPlotObject;
class TvPlotObjectManagerCustom;
class TvComponentEditorComboBox;

// The live property editor of a plot: one tabbed page per area of the
// plot (its general settings, its layout, each kind of plot object). For
// each object kind a list of the plot's objects of that kind stands beside
// the widgets bound to the selected object's properties; every change a
// widget commits is written into the object at once, and the plot repaints.
// There is no OK or Cancel: closing the window ends the editing.
//
// The widgets of each area come from its area pages (one binding table per
// page), put onto the tab sheets this form makes; the form itself holds
// the object lists with "Add" and "Remove", the name lists of other
// objects, the file pickers, the log buttons, the channel statistics, the
// "Copy Default" buttons and the layout page. The plot's master manager
// builds, fills, shows and frees the form and keeps its lists in step with
// the plot.
//
// When a kind has no selected object, every widget whose name begins with
// the kind's prefix (labels, page controls and tab sheets aside) is
// disabled; the "Add" buttons are named so that they never begin with it.
class TvPlotEditorForm : public TvCustomEditorForm {
    Q_OBJECT
public:
    // The object kinds with a list, in the order the lists are filled.
    static constexpr std::array<TvPlotEditorArea, 10> kKinds = {
        TvPlotEditorArea::ToolBar, TvPlotEditorArea::Legend,     TvPlotEditorArea::Table,
        TvPlotEditorArea::XAxis,   TvPlotEditorArea::YAxis,      TvPlotEditorArea::DataView,
        TvPlotEditorArea::Channel, TvPlotEditorArea::DataCursor, TvPlotEditorArea::Limit,
        TvPlotEditorArea::Label};
    static constexpr int kPageControlCount = 14;
    static constexpr int kClientWidth = 576;
    static constexpr int kClientHeight = 272;

    explicit TvPlotEditorForm(TvPlotComponent* owner);
    // Fires the plot's OnAfterCloseEditor with this form as sender.
    ~TvPlotEditorForm() override;

    TvPlotMasterManager* Master = nullptr;
    QPointer<TvPlotComponent> PlotComponent;
    bool IsClosing() const { return FIsClosing; }

    // ---- What the master manager reaches ----
    TvComponentEditorPageControl* PageControl = nullptr;
    // The fourteen page controls in the order their pages are remembered:
    // main, control, channel, X axis, X-axis labels, Y axis, Y-axis labels,
    // data cursor, limit, label, legend, table, data view, data view grid.
    std::array<TvComponentEditorPageControl*, kPageControlCount> PageControls() const;
    TvComponentEditorListBox* ListBox(TvPlotEditorArea kind) const;
    TvComponentEditorButton* AddButton(TvPlotEditorArea kind) const;
    TvComponentEditorButton* RemoveButton(TvPlotEditorArea kind) const;
    // The top-level tab sheet of a kind's page.
    QWidget* KindSheet(TvPlotEditorArea kind) const;
    TvPlotEditorAreaPages* AreaPages(TvPlotEditorArea area) const;
    TvPlotLayoutViewer* LayoutViewer() const { return FLayoutViewer; }
    QMenu* LayoutPopupMenu() const { return FLayoutPopupMenu; }
    TvPlotLayoutObject* RightClickObject() const { return FRightClickObject; }
    // A widget of the form by its name, case-insensitively; null when none.
    // The names are indexed on first use: a name the index lacks, or whose
    // widget has gone or been renamed, makes the index again.
    QWidget* FindWidget(const QString& name) const;

    // Fills a kind's list with the plot's objects in manager order and
    // selects the first (none when empty), then refreshes its page.
    void LoadObjects(TvPlotEditorArea kind, const TvPlotObjectManagerCustom& manager);
    // Every list filled again from its manager.
    void ReloadObjectLists();
    // Selects the object in its kind's list and shows the kind's page;
    // false when no list holds it.
    bool ShowObject(const TvPlotObject* object);
    // The master manager's notifications while the form is open.
    void ObjectInserted(TvPlotObject* object);
    // Takes the object out of its list; RefreshAfterRemoval, once the
    // managers have let it go, shows the list's new selection.
    void ObjectRemoved(const TvPlotObject* object);
    void RefreshAfterRemoval();
    void ObjectRenamed(const TvPlotObject* object);
    // Shows or hides the channel page's "Add" and "Remove".
    void SetChannelAddRemoveVisible(bool value);
    // Sets the control log buttons, name edit and picker by the plot's
    // logging state.
    void UpdateControlLogButtons();
    void SetFormTranslationMethod(TFormTranslationMethod method);
    // The form's own close handling: marks it closing.
    void vCustomEditorFormClose();

    // ---- Refresh ----
    void UpdateAll();
    // Shows the kind's selected object on its page; waits while refreshes
    // are held.
    void Update(TvPlotEditorArea kind);
    // While held, each page's refresh waits, and a page asked for again and
    // again is refreshed once when the last hold ends: a properties file
    // loaded with the editor open replaces every object, and refreshing a
    // page for each object inserted, renamed and removed made such a load
    // slow, and showed each object before its properties were read.
    void HoldRefresh();
    void ReleaseRefresh();
    void UpdateToolBarEdit() { Update(TvPlotEditorArea::ToolBar); }
    void UpdateLegendEdit() { Update(TvPlotEditorArea::Legend); }
    void UpdateTableEdit() { Update(TvPlotEditorArea::Table); }
    void UpdateXAxesEdit() { Update(TvPlotEditorArea::XAxis); }
    void UpdateYAxesEdit() { Update(TvPlotEditorArea::YAxis); }
    void UpdateDataViewEdit() { Update(TvPlotEditorArea::DataView); }
    void UpdateChannelEdit() { Update(TvPlotEditorArea::Channel); }
    void UpdateDataCursorEdit() { Update(TvPlotEditorArea::DataCursor); }
    void UpdateLimitEdit() { Update(TvPlotEditorArea::Limit); }
    void UpdateLabelEdit() { Update(TvPlotEditorArea::Label); }

    // ---- Handlers ----
    void ListBoxClick(TvPlotEditorArea kind);
    void AddButtonClick(TvPlotEditorArea kind);
    void RemoveButtonClick(TvPlotEditorArea kind);
    // A committed change of a kind's widget.
    void KindChange(TvPlotEditorArea kind);
    void ToolBarChange() { KindChange(TvPlotEditorArea::ToolBar); }
    void LegendChange() { KindChange(TvPlotEditorArea::Legend); }
    void TableChange() { KindChange(TvPlotEditorArea::Table); }
    void XAxisChange() { KindChange(TvPlotEditorArea::XAxis); }
    void YAxisChange() { KindChange(TvPlotEditorArea::YAxis); }
    void DataViewChange() { KindChange(TvPlotEditorArea::DataView); }
    void ChannelChange() { KindChange(TvPlotEditorArea::Channel); }
    void DataCursorChange() { KindChange(TvPlotEditorArea::DataCursor); }
    void LimitChange() { KindChange(TvPlotEditorArea::Limit); }
    void LabelChange() { KindChange(TvPlotEditorArea::Label); }
    void TitleChange();
    void GeneralChanged();

    // Name lists: "<None>" (or "<All>") and the names of a kind.
    void XAxisNameComboBoxDropDown(TvComponentEditorComboBox* box);
    void YAxisNameComboBoxDropDown(TvComponentEditorComboBox* box);
    void DataViewGridXAxisNameComboBoxDropDown(TvComponentEditorComboBox* box);
    void DataViewGridYAxisNameComboBoxDropDown(TvComponentEditorComboBox* box);
    void ChannelNameComboBoxDropDown(TvComponentEditorComboBox* box);
    void DataCursorChannelNameComboBoxDropDown(TvComponentEditorComboBox* box);

    void ControlLogActivateButtonClick();
    void ControlLogDeactivateButtonClick();
    void ChannelLogActivateButtonClick();
    void ChannelLogDeactivateButtonClick();
    void ChannelStatsRefreshButtonClick();
    void ResetChannelStats();
    // Copies the "(Default)" label format of an axis page into its cursor
    // (section "Cursor") or legend (section "Legend") format.
    void CopyDefaultFormat(TvPlotEditorArea axisKind, const QString& section);

    void vPlotLayoutViewerChange() { UpdateAll(); }
    void vPlotLayoutViewerMouseDown(int x, int y);
    void LayoutPopupMenuPopup();
    void XYAxesReverseMenuItemClick();
    void AddXAxisMenuItemClick();
    void AddYAxisMenuItemClick();
    void AddLabelMenuItemClick();
    void DeleteMenuItemClick();
    void VisibleMenuItemClick();
    void EditMenuItemClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TKindPage;
    // A log's file name picker and its "Activate" and "Deactivate"
    // buttons, kept as made: their state follows every refresh.
    struct TLogButtons {
        TvComponentEditorSavePicker* FileNamePicker = nullptr;
        TvComponentEditorButton* Activate = nullptr;
        TvComponentEditorButton* Deactivate = nullptr;
        QList<QWidget*> Widgets() const { return {FileNamePicker, Activate, Deactivate}; }
    };
    TKindPage& Kind(TvPlotEditorArea kind) const;
    TvComponentEditorPageControl* KindPageControl(TvPlotEditorArea kind) const;
    TvPlotObjectManagerCustom* Manager(TvPlotEditorArea kind) const;
    TvPlotObject* Selected(TvPlotEditorArea kind) const;
    TvPlotEditorArea KindOf(const TvPlotObject* object) const;

    void BuildPages();
    void BuildControlPage();
    void BuildLayoutPage();
    void BuildKindPage(TvPlotEditorArea kind, const QString& caption);
    void BuildChannelExtras();
    void BuildAxisExtras(TvPlotEditorArea kind);
    void BuildToolBarPage();
    void BindAreaPages();
    void BuildControlLogButtons();
    void BindNameLists();
    void BindFilePickers();
    TvComponentEditorPageControl* NestedPages(QWidget* sheet, const QString& name, const QStringList& captions);
    QWidget* Sheet(TvComponentEditorPageControl* pages, const QString& caption) const;

    void RefillNameLists(TvPlotEditorArea kind);
    void FillNameList(TvComponentEditorComboBox* box, TvPlotObjectManagerCustom* manager, const QString& first,
                      const QString& last = QString());
    QString Translated(const QString& text) const;
    void SetKindEnabled(TvPlotEditorArea kind, bool enabled);
    void ShowChannelClassPages();
    void UpdateChannelLogButtons();
    // Resets the channel statistics now, or once the held refresh ends.
    void ResetChannelStatsOnce();
    // The log's buttons and file name edit by whether a log may start and
    // whether one runs.
    static TLogButtons MakeLogButtons(QWidget* parent, const QString& prefix);
    static void SetLogButtons(const TLogButtons& buttons, QWidget* fileNameEdit, bool canStart, bool logging);
    void AfterChange(TvPlotEditorArea kind);
    void RefreshTitleFromFirstLabel();
    bool IsFirstLabel(const TvPlotObject* object) const;

    std::vector<std::unique_ptr<TKindPage>> FKinds;
    std::unique_ptr<TvPlotEditorAreaPages> FControlPages;
    TvComponentEditorPageControl* FControlPageControl = nullptr;
    TvComponentEditorPageControl* FChannelPageControl = nullptr;
    TvComponentEditorPageControl* FXAxisPageControl = nullptr;
    TvComponentEditorPageControl* FXAxisLabelsPageControl = nullptr;
    TvComponentEditorPageControl* FYAxisPageControl = nullptr;
    TvComponentEditorPageControl* FYAxisLabelsPageControl = nullptr;
    TvComponentEditorPageControl* FDataViewGridLinesPageControl = nullptr;
    TvPlotLayoutViewer* FLayoutViewer = nullptr;
    QMenu* FLayoutPopupMenu = nullptr;
    QAction* FXYAxesReverseMenuItem = nullptr;
    QAction* FDeleteMenuItem = nullptr;
    QAction* FVisibleMenuItem = nullptr;
    QAction* FEditMenuItem = nullptr;
    QPointer<TvPlotLayoutObject> FRightClickObject;
    std::vector<TvComponentEditorEdit*> FChannelStats;
    TLogButtons FControlLog;
    TLogButtons FChannelLog;
    // FindWidget's index, by case-folded name.
    mutable QHash<QString, QPointer<QWidget>> FWidgetsByName;
    bool FIsClosing = false;
    bool FApplying = false;
    std::vector<TvPlotEditorArea> FPendingRefresh;
    int FRefreshHolds = 0;
    std::vector<TvPlotEditorArea> FHeldRefresh;
    bool FChannelStatsResetHeld = false;
};

}  // namespace qv8::plot
