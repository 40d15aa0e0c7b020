// The master manager's hand-off to the plot editor.
#include <QGuiApplication>
#include <QScreen>

#include <utility>

#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/editor/vPlotFormTranslation.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

// Null when the owner is no TvPlotComponent; callers test for that before touching the form.
TvPlotComponent* TvPlotMasterManager::PlotOwner() const { return dynamic_cast<TvPlotComponent*>(FOwner); }

TvPlotEditorForm* TvPlotMasterManager::EditorForm() const { return FEditorForm; }

TvPlotEditorForm* TvPlotMasterManager::ListeningEditor() const {
    // The QPointer turns null by itself once the form is deleted, so both tests are needed: the
    // first for a form that is gone, the second for one still alive but closing.
    return FEditorForm && !FEditorForm->IsClosing() ? FEditorForm.data() : nullptr;
}

// A closed editor waits for its deferred deletion; it goes now too, while
// the plot it reports its closing to is still whole.
void TvPlotMasterManager::FreeEditorForm() {
    // Cleared first, so an EditorClosed reached during the deletion returns at once and reads no
    // pages from a form being destroyed.
    FEditorForm = nullptr;
    // PrepareEditor makes the plot the parent of each form, so a closed one that FEditorForm no
    // longer names is still found among its children.
    if (TvPlotComponent* plot = PlotOwner())
        qDeleteAll(plot->findChildren<TvPlotEditorForm*>(Qt::FindDirectChildrenOnly));
}

// Hands back the open form untouched, or builds one, wires it to this manager and loads its lists.
// EditorClosed clears FEditorForm, so an opening after a close builds a new form even if the old
// one still awaits deletion.
TvPlotEditorForm* TvPlotMasterManager::PrepareEditor(TvPlotComponent& plot) {
    if (FEditorForm) return FEditorForm;
    auto* form = new TvPlotEditorForm(&plot);
    FEditorForm = form;
    form->SetFormTranslationMethod([this](QWidget* window) { TranslateForm(window); });
    // EditorClosed must come before the form is freed, because it reads the active pages from the
    // form's controls.
    form->SetOnClose([this](QObject*, TCloseAction& action) {
        EditorClosed();
        action = TCloseAction::caFree;
    });
    form->Master = this;
    TvPlotLayoutViewer* viewer = form->LayoutViewer();
    viewer->SetMaster(this);
    viewer->SetLayoutManager(FLayoutManager);
    viewer->SetTranslationManager(FTranslationManager);
    const std::pair<TvPlotEditorArea, TvPlotObjectManagerCustom*> kinds[] = {
        {TvPlotEditorArea::ToolBar, FToolBarManager}, {TvPlotEditorArea::Legend, FLegendManager},
        {TvPlotEditorArea::Table, FTableManager},     {TvPlotEditorArea::XAxis, FXAxisManager},
        {TvPlotEditorArea::YAxis, FYAxisManager},     {TvPlotEditorArea::DataView, FDataViewManager},
        {TvPlotEditorArea::Channel, FChannelManager}, {TvPlotEditorArea::DataCursor, FDataCursorManager},
        {TvPlotEditorArea::Limit, FLimitManager},     {TvPlotEditorArea::Label, FLabelManager}};
    for (const auto& [kind, manager] : kinds)
        if (manager) form->LoadObjects(kind, *manager);
    // A remembered index is applied only if the page exists in this form: index 5 on a control
    // with 4 pages leaves that control where it is.
    const auto pages = form->PageControls();
    for (int i = 0; i < kEditorPageControls; ++i)
        if (pages[i] && FEditorPageIndexes[i] < pages[i]->count()) pages[i]->setCurrentIndex(FEditorPageIndexes[i]);
    form->SetChannelAddRemoveVisible(plot.UserCanAddRemoveChannels());
    TranslateForm(form);
    return form;
}

void TvPlotMasterManager::LoadGeneralPage(TvPlotEditorForm& form, TvPlotComponent& plot) {
    form.AreaPages(TvPlotEditorArea::Control)->Refresh(&plot);
    // Finds the picker by its object name; a name that matches no widget, or a widget of neither
    // picker type, changes nothing.
    const auto setDir = [&form](const char* name, const QString& dir) {
        QWidget* widget = form.FindWidget(QString::fromLatin1(name));
        if (auto* open = qobject_cast<TvComponentEditorOpenPicker*>(widget)) open->SetDefaultDir(dir);
        else if (auto* save = qobject_cast<TvComponentEditorSavePicker*>(widget)) save->SetDefaultDir(dir);
    };
    for (const char* name : {"ControlPropertiesOpenPicker", "ControlPropertiesSavePicker"})
        setDir(name, plot.DefaultPropertyDirectory());
    for (const char* name : {"ControlDataOpenPicker", "ControlDataSavePicker"}) setDir(name, plot.DefaultDataDirectory());
    for (const char* name : {"ControlAnnotationOpenPicker", "ControlAnnotationSavePicker"})
        setDir(name, plot.DefaultAnnotationDirectory());
    form.UpdateControlLogButtons();
}

// Both styles open without waiting: a modal editor blocks the other windows
// until it closes, a stay-on-top one lives on beside them. Either is freed
// when the user closes it, once its close has been processed, and its pages
// are remembered then.
void TvPlotMasterManager::EditProperties() {
    TvPlotComponent* plot = PlotOwner();
    if (!plot) return;
    TvPlotEditorForm* form = PrepareEditor(*plot);
    // Runs at every opening, so an editor that was already open is brought up to date too.
    form->UpdateAll();
    form->PlotComponent = plot;
    LoadGeneralPage(*form, *plot);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centres the form: on a screen 1920 wide, a form 800 wide is placed at x = 960 - 400 = 560.
    form->move(screen.width() / 2 - form->width() / 2, screen.height() / 2 - form->height() / 2);
    if (plot->Events().OnAfterOpenEditor) plot->Events().OnAfterOpenEditor(this);
    if (!FEditorForm) return;  // the event closed it
    const bool stayOnTop = plot->EditorFormStyle() == ipfsStayOnTop;
    // Qt hides a visible window when its flags change and applies a new modality only at the next
    // show, so both are set only while the form is hidden.
    if (!form->isVisible()) {
        form->setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
        form->setWindowModality(stayOnTop ? Qt::NonModal : Qt::ApplicationModal);
    }
    form->show();
    form->raise();
    form->activateWindow();
    if (stayOnTop) RememberEditorPages(*form);
}

void TvPlotMasterManager::EditObject(QObject* object) {
    TvPlotComponent* plot = PlotOwner();
    if (!plot) return;
    // Selects the object's page first; EditProperties then gets the same form back from
    // PrepareEditor and shows it. An object that is no TvPlotObject arrives at ShowObject as null.
    PrepareEditor(*plot)->ShowObject(dynamic_cast<TvPlotObject*>(object));
    EditProperties();
}

void TvPlotMasterManager::RememberEditorPages(const TvPlotEditorForm& form) {
    const auto pages = form.PageControls();
    for (int i = 0; i < kEditorPageControls; ++i)
        if (pages[i]) FEditorPageIndexes[i] = pages[i]->currentIndex();
}

void TvPlotMasterManager::EditorClosed() {
    // Already empty when FreeEditorForm is at work or the close was handled before; the remembered
    // pages then stay as they are.
    if (!FEditorForm) return;
    RememberEditorPages(*FEditorForm);
    FEditorForm = nullptr;
}

void TvPlotMasterManager::BasicPropertyChanged() {
    TvPlotComponent* plot = PlotOwner();
    TvPlotEditorForm* form = ListeningEditor();
    if (!plot || !form) return;
    // The opposite direction of LoadGeneralPage: the page's values go to the plot.
    form->AreaPages(TvPlotEditorArea::Control)->Apply(plot);
    form->UpdateControlLogButtons();
}

void TvPlotMasterManager::HoldEditorRefresh() {
    // Holds nest, and only the outermost reaches the form. That form is kept in FHeldEditor, so
    // the release goes to the same one even if another editor has been opened since.
    if (FEditorRefreshHolds++ > 0) return;
    FHeldEditor = ListeningEditor();
    if (FHeldEditor) FHeldEditor->HoldRefresh();
}

void TvPlotMasterManager::ReleaseEditorRefresh() {
    // With two holds, the first release only lowers the count to 1 and the second lets the form
    // refresh. A release without a hold does nothing.
    if (FEditorRefreshHolds == 0 || --FEditorRefreshHolds > 0) return;
    // The member is emptied before the call, and an editor deleted during the hold reads as null
    // and is skipped.
    if (const QPointer<TvPlotEditorForm> editor = std::exchange(FHeldEditor, nullptr)) editor->ReleaseRefresh();
}

void TvPlotMasterManager::TranslateForm(QWidget* form) const {
    if (auto* editor = qobject_cast<TvPlotEditorForm*>(form); editor && editor->IsClosing()) return;
    TranslatePlotForm(FTranslationManager, form);
}

}  // namespace qv8::plot
