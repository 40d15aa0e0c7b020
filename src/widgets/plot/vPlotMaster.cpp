/*
 * Joins a plot's objects and the managers that hold them: it makes the managers, hands them its
 * four handlers, and through these hears of insertions, changes, renames and removals. An
 * insertion goes to the object manager, to the layout manager for a layout object, and to the
 * first kind manager that accepts the object; a removal or rename goes round the managers that
 * remain. A manager's field is emptied when that manager goes, so the handlers keep working while
 * the destructor takes the plot apart. The edit and axis settings are kept here too and copied to
 * objects that join later.
 */
#include "qv8/widgets/plot/vPlotMaster.h"

#include <QScopedValueRollback>

#include <algorithm>

#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotLimit.h"
#include "qv8/widgets/plot/vPlotTable.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

// The four handlers hold a plain pointer to this master, so the managers and objects that keep
// them must be gone before it is; the destructor frees the managers in its body for that reason.
TNotifyEvent TvPlotMasterManager::ChangeHandler() { return TvPlotMasterChange{this}; }
TNotifyEvent TvPlotMasterManager::InsertHandler() {
    return [this](QObject* sender) { DoInsert(sender); };
}
TNotifyEvent TvPlotMasterManager::RemoveHandler() {
    return [this](QObject* sender) { DoRemove(sender); };
}
TNotifyEvent TvPlotMasterManager::RenameHandler() {
    return [this](QObject* sender) { DoRename(sender); };
}

// For managers whose constructor takes no prefix. Announce comes after the constructor has
// finished, when the manager is of its final class; its field here is still unset at that moment,
// as it is filled from the return value.
template <class M>
M* TvPlotMasterManager::Create() {
    auto* manager = new M(FOwner, ChangeHandler(), InsertHandler(), RemoveHandler(), RenameHandler());
    manager->Announce();
    return manager;
}

TvPlotMasterManager::TvPlotMasterManager(IvPlotHost* owner) : FOwner(owner) {
    // The first argument is a null pointer that only carries the manager's type; it is never
    // followed.
    const auto make = [this](auto* type, const char* prefix) {
        using M = std::remove_pointer_t<decltype(type)>;
        auto* manager = new M(QString::fromLatin1(prefix), FOwner, ChangeHandler(), InsertHandler(),
                              RemoveHandler(), RenameHandler());
        manager->Announce();
        return manager;
    };
    // The order in which the managers are made is the order in which they
    // learn of each object.
    FPlotObjectManager = Create<TvPlotObjectManager>();
    FToolBarManager = make(static_cast<TvPlotToolBarManager*>(nullptr), "Toolbar");
    FLegendManager = make(static_cast<TvPlotLegendManager*>(nullptr), "Legend");
    FTableManager = make(static_cast<TvPlotTableManager*>(nullptr), "Table");
    FChannelManager = Create<TvPlotChannelManager>();
    FDataCursorManager = Create<TvPlotDataCursorManager>();
    FDataViewManager = Create<TvPlotDataViewManager>();
    FXAxisManager = make(static_cast<TvPlotXAxisManager*>(nullptr), "X-Axis");
    FYAxisManager = make(static_cast<TvPlotYAxisManager*>(nullptr), "Y-Axis");
    FLimitManager = Create<TvPlotLimitManager>();
    FLabelManager = Create<TvPlotLabelManager>();
    FAnnotationManager = Create<TvPlotAnnotationManager>();
    FLayoutManager = Create<TvPlotLayoutManager>();
    FLayoutManager->CreatePlaceholders();
    FTranslationManager = new TvPlotTranslationManager(InsertHandler(), RemoveHandler());

    // Wired only now because some of these managers are made before the ones they refer to: the
    // channel manager exists before either axis manager. ForgetManager has these links dropped
    // again.
    FChannelManager->AxisManagers() = {FXAxisManager, FYAxisManager};
    FDataViewManager->AxisManagers() = {FXAxisManager, FYAxisManager};
    FLimitManager->AxisManagers() = {FXAxisManager, FYAxisManager};
    FAnnotationManager->SetDataViewManager(FDataViewManager);
    FDataCursorManager->SetChannelManager(FChannelManager);
    FDataCursorManager->SetDataViewManager(FDataViewManager);
    SetUserCanEditObjects(true);
}

// The editor goes first and the outward callbacks next, so the removals that follow reach neither.
// The handlers to this master stay in force, as the managers still need them.
TvPlotMasterManager::~TvPlotMasterManager() {
    FreeEditorForm();
    DetachCallbacks();
    // Each freed object and manager reaches the remove handler, which takes
    // it out of the managers that remain and empties the field of a freed
    // manager, so no notification reaches a manager that is gone.
    for (TvPlotObjectManagerCustom* manager :
         std::vector<TvPlotObjectManagerCustom*>{FToolBarManager, FLegendManager, FTableManager, FChannelManager,
                                                 FXAxisManager, FYAxisManager, FDataViewManager, FDataCursorManager,
                                                 FLimitManager, FLabelManager, FAnnotationManager})
        delete manager;
    // The object and layout managers take part in every removal made by the loop above, so they
    // are freed after the owning managers.
    delete FTranslationManager;
    delete FPlotObjectManager;
    delete FLayoutManager;
}

// Cuts only the ways out of the plot; the handlers that objects and managers hold are untouched.
void TvPlotMasterManager::DetachCallbacks() {
    FOnChange = {};
    FChangeHost = nullptr;
    FRepaintHost = nullptr;
    FOnInsert = {};
    FOnRemove = {};
    FOnInvalidateNow = {};
}

// The managers sorted by kind of object, without the object and layout managers, which hold
// objects across kinds. Fields already emptied are skipped, so this can be called halfway through
// destruction. The order of the list is the order in which objects are offered and notifications
// passed on.
std::vector<TvPlotObjectManagerCustom*> TvPlotMasterManager::KindManagers() const {
    const std::initializer_list<TvPlotObjectManagerCustom*> all{
        FToolBarManager,  FLegendManager,     FTableManager, FXAxisManager, FYAxisManager,     FChannelManager,
        FDataViewManager, FDataCursorManager, FLimitManager, FLabelManager, FAnnotationManager};
    // Asked for on every insertion, rename and removal: one allocation.
    std::vector<TvPlotObjectManagerCustom*> managers;
    managers.reserve(all.size());
    for (TvPlotObjectManagerCustom* manager : all)
        if (manager) managers.push_back(manager);
    return managers;
}

// Goes by identity, not by Accepts, because an object being destroyed no longer passes a test for
// its own class. None for an object that no kind manager has taken in.
TvPlotObjectManagerCustom* TvPlotMasterManager::ManagerHolding(const TvPlotObject* object) const {
    for (TvPlotObjectManagerCustom* manager : KindManagers())
        if (manager->Holds(object)) return manager;
    return nullptr;
}

// A copy, grouped by kind and in joining order within each, so callers do not walk the managers'
// own lists while they call into the objects.
std::vector<TvPlotObject*> TvPlotMasterManager::KindObjects() const {
    std::vector<TvPlotObject*> objects;
    for (TvPlotObjectManagerCustom* manager : KindManagers())
        objects.insert(objects.end(), manager->Objects().begin(), manager->Objects().end());
    return objects;
}

// ---- Handlers ----

void TvPlotMasterManager::SetChangeHost(TvPlotComponent* host) {
    // The host takes the place of a callback set earlier; DoChange asks the host first.
    FOnChange = {};
    FChangeHost = host;
    FRepaintHost = host;
}

// Whoever sent the change, a callback gets this master as sender.
void TvPlotMasterManager::DoChange(QObject*) {
    if (FChangeHost) FChangeHost->DoObjectChange();
    else if (FOnChange) FOnChange(this);
}

// Managers announce themselves through this handler too; they fail the cast and go straight to
// FOnInsert. For an object the order matters: it is held and has its defaults before it is hooked,
// and the editor and FOnInsert hear of it only when both are done.
void TvPlotMasterManager::DoInsert(QObject* sender) {
    if (auto* object = dynamic_cast<TvPlotObject*>(sender)) {
        TakeIn(object);
        HookObject(object);
        if (TvPlotEditorForm* editor = ListeningEditor()) editor->ObjectInserted(object);
    }
    if (FOnInsert) FOnInsert(sender);
}

// FJoining marks the object for DoRename while it is being named. The rollback restores the
// earlier value, so one object joining during another's joining leaves the outer mark intact, also
// when an exception passes through.
void TvPlotMasterManager::TakeIn(TvPlotObject* object) {
    const QScopedValueRollback<TvPlotObject*> joining(FJoining, object);
    // Comes before the kind managers, which may name the object: NameChanged notes names of held
    // objects only.
    if (FPlotObjectManager) FPlotObjectManager->NotificationInsert(object);
    if (FLayoutManager && dynamic_cast<TvPlotLayoutObject*>(object)) FLayoutManager->NotificationInsert(object);
    // Stops at the first manager that accepts the object. The kind managers free what they hold,
    // so an object taken in by two would be freed twice.
    for (TvPlotObjectManagerCustom* manager : KindManagers()) {
        if (!manager->Accepts(object)) continue;
        manager->NotificationInsert(object);
        break;
    }
}

// Copies the current edit and axis settings as well, so an object that joins after
// SetUserCanEditObjects or SetXYAxesReverse matches the others.
void TvPlotMasterManager::HookObject(TvPlotObject* object) {
    object->SetOnSetFocus([this](QObject* sender) { DoSetFocus(sender); });
    // FOnInvalidateNow is looked up at each call, so it may be set or cleared after the object was
    // hooked.
    object->SetOnInvalidateNow([this](QObject*) {
        if (FOnInvalidateNow) FOnInvalidateNow(this);
    });
    object->SetUserCanEdit(FUserCanEditObjects);
    object->SetOnEdit([this](QObject* sender) { EditObject(sender); });
    object->SetXYAxesReversed(FXYAxesReverse);
}

// Empties the field that points to sender and tells the remaining kind managers, which drop their
// own links to it. False means that sender is none of the managers. Only addresses are compared,
// since a manager that calls from its destructor has lost its final class.
bool TvPlotMasterManager::ForgetManager(const QObject* sender) {
    bool known = false;
    const auto forget = [&](auto*& field) {
        if (static_cast<const QObject*>(field) != sender) return;
        field = nullptr;
        known = true;
    };
    forget(FToolBarManager);
    forget(FLegendManager);
    forget(FXAxisManager);
    forget(FYAxisManager);
    forget(FChannelManager);
    forget(FDataViewManager);
    forget(FDataCursorManager);
    forget(FTableManager);
    forget(FLimitManager);
    forget(FLabelManager);
    forget(FAnnotationManager);
    forget(FLayoutManager);
    forget(FPlotObjectManager);
    forget(FTranslationManager);
    if (!known) return false;
    // The field is already empty here, so the departing manager is not in this list.
    for (TvPlotObjectManagerCustom* manager : KindManagers()) manager->ManagerRemoved(sender);
    return true;
}

// Serves departing managers and departing objects alike. FOnRemove is called first, while the
// managers still hold the sender.
void TvPlotMasterManager::DoRemove(QObject* sender) {
    if (FOnRemove) FOnRemove(sender);
    if (ForgetManager(sender)) return;
    // An object being destroyed is of its base class by now.
    auto* object = dynamic_cast<TvPlotObject*>(sender);
    if (!object) return;
    TvPlotEditorForm* editor = ListeningEditor();
    if (editor) editor->ObjectRemoved(object);
    // Asked before any manager lets the object go.
    const TvPlotObjectManagerCustom* kind = ManagerHolding(object);
    if (FPlotObjectManager) FPlotObjectManager->NotificationRemove(object, kind);
    if (FLayoutManager) FLayoutManager->NotificationRemove(object, kind);
    // All kind managers are told, not just the holder, because objects of other kinds may refer to
    // this one: a cursor to its channel, for example. The kind found above lets them skip objects
    // that cannot.
    for (TvPlotObjectManagerCustom* manager : KindManagers()) manager->NotificationRemove(object, kind);
    // The editor shows its lists' new selections once no manager holds the
    // object any more.
    if (editor) editor->RefreshAfterRemoval();
}

void TvPlotMasterManager::DoRename(QObject* sender) {
    auto* object = dynamic_cast<TvPlotObject*>(sender);
    if (!object) return;
    std::vector<TvPlotObjectManagerCustom*> managers = KindManagers();
    if (FLayoutManager) managers.push_back(FLayoutManager);
    // An object named as it joins the plot is new to every other object:
    // none can refer to it yet, so only the managers note the name. Loading
    // n objects then costs n notes rather than n times n notifications.
    const bool joining = object == FJoining;
    // The object manager passes no rename on, but finds objects by name.
    if (FPlotObjectManager) FPlotObjectManager->NameChanged(object);
    // The test is against the one object now joining, so a different object renamed in the
    // meantime is still passed on in full.
    for (TvPlotObjectManagerCustom* manager : managers) {
        if (joining)
            manager->NameChanged(object);
        else
            manager->NotificationRename(object);
    }
    if (TvPlotEditorForm* editor = ListeningEditor()) editor->ObjectRenamed(object);
}

// The object manager is left out; its objects are reached through the managers of their kinds.
void TvPlotMasterManager::DoSetFocus(QObject* sender) {
    auto* object = dynamic_cast<TvPlotObject*>(sender);
    if (!object) return;
    for (TvPlotObjectManagerCustom* manager : KindManagers()) manager->NotificationSetFocus(object);
    if (FLayoutManager) FLayoutManager->NotificationSetFocus(object);
}

// ---- Operations ----

int TvPlotMasterManager::AddTo(TvPlotObjectManagerCustom* manager) {
    TvPlotObject* object = manager->CreateObject();
    // The insertion comes back through DoInsert, where the manager appends the object; that is why
    // its index is the last one. With two objects held before, the new one gets index 2.
    object->DoInsert();
    return manager->Count() - 1;
}

int TvPlotMasterManager::AddTranslation() { return FTranslationManager->Add(); }

// The channels and axes themselves stay in the plot; only channel contents and the axes' first
// alignment are reset.
void TvPlotMasterManager::ClearAllData() {
    for (int i = 0; i < FChannelManager->Count(); ++i) FChannelManager->Get(i)->Clear();
    for (int i = 0; i < FXAxisManager->Count(); ++i) FXAxisManager->Get(i)->ResetFirstAlign();
    for (int i = 0; i < FYAxisManager->Count(); ++i) FYAxisManager->Get(i)->ResetFirstAlign();
}

// Goes through the object manager because it holds objects of every kind.
void TvPlotMasterManager::DeSelectAll() { FPlotObjectManager->ClearAllUserSelections(); }

void TvPlotMasterManager::ShowToolBars(bool value) {
    for (int i = 0; i < FToolBarManager->Count(); ++i) FToolBarManager->Get(i)->SetVisible(value);
}

// The stored value serves objects that join later, through HookObject; the loop brings those
// already held into line.
void TvPlotMasterManager::SetUserCanEditObjects(bool value) {
    FUserCanEditObjects = value;
    for (TvPlotObject* object : KindObjects()) object->SetUserCanEdit(value);
}

// The repaint is asked for once, after the layout and all held objects have turned, so no paint
// requested here shows a mixture of the two orientations.
void TvPlotMasterManager::SetXYAxesReverse(bool value) {
    FXYAxesReverse = value;
    FLayoutManager->SetXYAxesReverse(value);
    for (TvPlotObject* object : KindObjects()) object->SetXYAxesReversed(value);
    if (FOnInvalidateNow) FOnInvalidateNow(this);
}

void TvPlotMasterManager::SetChannelClass(TvPlotChannelFactory value) {
    // Copied here before the move below, which leaves value unusable. Channels that already exist
    // are not touched; the class counts for those made from now on.
    FChannelClass = value;
    FChannelManager->SetChannelClass(std::move(value));
}

}  // namespace qv8::plot
