#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <vector>

#include "qv8/widgets/plot/base/vComponent.h"
#include "qv8/widgets/plot/vPlotLayoutManager.h"
#include "qv8/widgets/plot/vPlotManager.h"

namespace qv8::plot {

class TvPlotTranslationManager;
class TvPlotComponent;
class TvPlotEditorForm;
class TvPlotMasterManager;

// The change handler the master hands to its managers and objects; an
// object holding it passes its changes to the master straight, without the
// handler's indirection.
struct TvPlotMasterChange {
    TvPlotMasterManager* Master;
    void operator()(QObject* sender) const;
};

// The one receiver of every notification of a plot: it creates and owns
// the plot's object managers, the layout manager and the translation table,
// routes the change, insert, remove, rename and set-focus notifications of
// every manager and object to the managers, and runs the plot's operations
// that span kinds.
//
// It hands the plot over to the plot editor (vPlotMasterEditor.cpp): builds,
// fills, shows and frees the editor form, keeps the form's object lists in
// step with the plot while it is open, takes the general settings back and
// remembers the editor's pages from one opening to the next.
class TvPlotMasterManager : public QObject {
    Q_OBJECT
public:
    explicit TvPlotMasterManager(IvPlotHost* owner);
    ~TvPlotMasterManager() override;

    IvPlotHost* Owner() const { return FOwner; }

    TvPlotObjectManager* ObjectManager() const { return FPlotObjectManager; }
    TvPlotToolBarManager* ToolBarManager() const { return FToolBarManager; }
    TvPlotLegendManager* LegendManager() const { return FLegendManager; }
    TvPlotXAxisManager* XAxisManager() const { return FXAxisManager; }
    TvPlotYAxisManager* YAxisManager() const { return FYAxisManager; }
    TvPlotChannelManager* ChannelManager() const { return FChannelManager; }
    TvPlotDataViewManager* DataViewManager() const { return FDataViewManager; }
    TvPlotDataCursorManager* DataCursorManager() const { return FDataCursorManager; }
    TvPlotLabelManager* LabelManager() const { return FLabelManager; }
    TvPlotTableManager* TableManager() const { return FTableManager; }
    TvPlotLimitManager* LimitManager() const { return FLimitManager; }
    TvPlotAnnotationManager* AnnotationManager() const { return FAnnotationManager; }
    TvPlotLayoutManager* LayoutManager() const { return FLayoutManager; }
    TvPlotTranslationManager* TranslationManager() const { return FTranslationManager; }
    // The managers of the object kinds, in the order notifications reach
    // them; a manager that is gone is left out.
    std::vector<TvPlotObjectManagerCustom*> KindManagers() const;
    // The manager of the object's kind that holds it (found by identity, so
    // also for an object being destroyed); none when no manager holds it.
    TvPlotObjectManagerCustom* ManagerHolding(const TvPlotObject* object) const;

    // A handler set here takes the changes in place of the plot.
    void SetOnChange(TNotifyEvent value) {
        FOnChange = std::move(value);
        FChangeHost = nullptr;
        FRepaintHost = nullptr;
    }
    // The plot's own route: a change reaches its DoObjectChange directly,
    // unless it would only join the repaint the plot already holds.
    void SetChangeHost(TvPlotComponent* host);
    // Whether the plot that takes the changes holds a repaint that will
    // show a change made now: the change then need not travel.
    bool ChangeJoinsPendingRepaint() const {
        return FRepaintHost && FRepaintHost->ChangeJoinsPendingRepaint();
    }
    void SetOnInsert(TNotifyEvent value) { FOnInsert = std::move(value); }
    void SetOnRemove(TNotifyEvent value) { FOnRemove = std::move(value); }
    void SetOnInvalidateNow(TNotifyEvent value) { FOnInvalidateNow = std::move(value); }
    // Drops the plot's callbacks (the plot is being destroyed).
    void DetachCallbacks();

    // Each creates one object of its kind and returns its index.
    int AddChannel() { return AddTo(FChannelManager); }
    int AddDataView() { return AddTo(FDataViewManager); }
    int AddDataCursor() { return AddTo(FDataCursorManager); }
    int AddXAxis() { return AddTo(FXAxisManager); }
    int AddYAxis() { return AddTo(FYAxisManager); }
    int AddLegend() { return AddTo(FLegendManager); }
    int AddToolBar() { return AddTo(FToolBarManager); }
    int AddLabel() { return AddTo(FLabelManager); }
    int AddTable() { return AddTo(FTableManager); }
    int AddLimit() { return AddTo(FLimitManager); }
    int AddAnnotation() { return AddTo(FAnnotationManager); }
    int AddTranslation();

    // Empties every channel and lets every axis align to its first data
    // again.
    void ClearAllData();
    void DeSelectAll();
    void ShowToolBars(bool value);
    // Opens the plot editor (modal, or modeless and on top, by the plot's
    // EditorFormStyle) without waiting for it to close; nothing for an
    // owner that is no plot component.
    void EditProperties();
    // An object's "Edit...": the editor on the object's page.
    void EditObject(QObject* object);
    // Writes the editor's general settings back to the plot.
    void BasicPropertyChanged();
    // Around a change of many objects at once (a properties file loaded):
    // the open editor refreshes each changed page once, at the release.
    void HoldEditorRefresh();
    void ReleaseEditorRefresh();
    // Replaces the captions, items and menu texts of a window by their
    // translations; leaves a closing editor alone.
    void TranslateForm(QWidget* form) const;
    // The editor form while it exists, else none.
    TvPlotEditorForm* EditorForm() const;
    // Frees the editor form, and a closed one still awaiting deletion.
    void FreeEditorForm();
    static constexpr int kEditorPageControls = 14;
    // The remembered active page of each of the editor's page controls.
    const std::array<int, kEditorPageControls>& EditorPageIndexes() const { return FEditorPageIndexes; }

    bool UserCanEditObjects() const { return FUserCanEditObjects; }
    void SetUserCanEditObjects(bool value);
    bool XYAxesReverse() const { return FXYAxesReverse; }
    // Re-lays the axes, flips every object and repaints at once.
    void SetXYAxesReverse(bool value);
    const TvPlotChannelFactory& ChannelClass() const { return FChannelClass; }
    void SetChannelClass(TvPlotChannelFactory value);

    // The four handlers every manager and object receives.
    TNotifyEvent ChangeHandler();
    TNotifyEvent InsertHandler();
    TNotifyEvent RemoveHandler();
    TNotifyEvent RenameHandler();
    // A change on its way to the plot (or to the handler set in its place).
    void DoChange(QObject* sender);

private:
    int AddTo(TvPlotObjectManagerCustom* manager);
    template <class M>
    M* Create();
    void DoInsert(QObject* sender);
    // Passes a new object to the managers that hold it.
    void TakeIn(TvPlotObject* object);
    void DoRemove(QObject* sender);
    void DoRename(QObject* sender);
    void DoSetFocus(QObject* sender);
    void HookObject(TvPlotObject* object);
    TvPlotComponent* PlotOwner() const;
    TvPlotEditorForm* PrepareEditor(TvPlotComponent& plot);
    void LoadGeneralPage(TvPlotEditorForm& form, TvPlotComponent& plot);
    void RememberEditorPages(const TvPlotEditorForm& form);
    void EditorClosed();
    // The open editor the notifications reach: none while it closes.
    TvPlotEditorForm* ListeningEditor() const;
    bool ForgetManager(const QObject* sender);
    // Every object of every kind, in kind order.
    std::vector<TvPlotObject*> KindObjects() const;

    IvPlotHost* FOwner;
    bool FUserCanEditObjects = false;
    TvPlotToolBarManager* FToolBarManager = nullptr;
    TvPlotLegendManager* FLegendManager = nullptr;
    TvPlotXAxisManager* FXAxisManager = nullptr;
    TvPlotYAxisManager* FYAxisManager = nullptr;
    TvPlotChannelManager* FChannelManager = nullptr;
    TvPlotDataViewManager* FDataViewManager = nullptr;
    TvPlotDataCursorManager* FDataCursorManager = nullptr;
    TvPlotLabelManager* FLabelManager = nullptr;
    TvPlotTableManager* FTableManager = nullptr;
    TvPlotLimitManager* FLimitManager = nullptr;
    TvPlotAnnotationManager* FAnnotationManager = nullptr;
    TvPlotTranslationManager* FTranslationManager = nullptr;
    TvPlotLayoutManager* FLayoutManager = nullptr;
    TvPlotObjectManager* FPlotObjectManager = nullptr;
    TNotifyEvent FOnInvalidateNow;
    TNotifyEvent FOnChange;
    TvPlotComponent* FChangeHost = nullptr;
    // The same plot, seen as the component whose repaint it holds: kept
    // beside FChangeHost because this header cannot convert one to the
    // other (the plot's class is only declared here), and every change asks.
    const TvComponent* FRepaintHost = nullptr;
    TNotifyEvent FOnInsert;
    TNotifyEvent FOnRemove;
    TvPlotChannelFactory FChannelClass;
    bool FXYAxesReverse = false;
    // The object being inserted, while the managers take it in.
    TvPlotObject* FJoining = nullptr;
    std::array<int, kEditorPageControls> FEditorPageIndexes{};
    QPointer<TvPlotEditorForm> FEditorForm;
    // The editor whose refresh the outermost hold holds.
    int FEditorRefreshHolds = 0;
    QPointer<TvPlotEditorForm> FHeldEditor;
};

inline void TvPlotMasterChange::operator()(QObject* sender) const { Master->DoChange(sender); }

// Whether a change of an object whose changes go to master would only join
// the repaint the plot already holds. Inline: the changes that every added
// point makes ask it.
inline bool ChangeJoinsPendingRepaint(const TvPlotMasterManager* master) {
    return master && master->ChangeJoinsPendingRepaint();
}

}  // namespace qv8::plot
