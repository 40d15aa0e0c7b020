/*
 * Implements the plot widget as a layer over a master manager, which leads to one manager for each
 * kind of object. Calls that add, delete or find objects go down to those managers. Events come
 * back up through the Do methods, which turn an object pointer into a kind and an index within
 * that kind and then call the user's handler; apart from adding and removing, these events are
 * held back while the component is loading. The plot also remembers objects under the mouse, in a
 * hint or in a popup menu, and forgets them when they are removed.
 */
#include "qv8/widgets/plot/vPlotComponent.h"

#include <algorithm>

#include "qv8/platform/NumberText.h"
#include "qv8/platform/PopupMenu.h"

#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

// ---- Construction ----

TvPlotComponent::TvPlotComponent(QWidget* parent) : TvCustomComponent(parent) {
    // Only the size is set here; the position stays as the base class left it.
    SetBounds(x(), y(), 500, 200);
    SetBackGroundColor(clBlack);
    SetBorderStyle(ibsLowered);
    SetUpdateFrameRate(60);
    SetAutoFrameRate(true);
    // The manager exists before its callbacks are set, and the callbacks are set before this class
    // adds an object, so insertions and removals reach DoObjectAdded and DoObjectRemoved from the
    // first one on. The constructor adds no plot objects itself: AddDefaultObjects does that in a
    // separate call.
    FMaster = std::make_unique<TvPlotMasterManager>(this);
    FMaster->SetChangeHost(this);
    FMaster->SetOnRemove([this](QObject* object) { DoObjectRemoved(object); });
    FMaster->SetOnInsert([this](QObject* object) { DoObjectAdded(object); });
    FMaster->SetOnInvalidateNow([this](QObject*) { RepaintNow(); });
    // The menu is a Qt child of the widget, so Qt deletes it in the base class destructor. It
    // therefore outlives the manager and can still be hidden and cleared when an object is
    // removed.
    FPopupMenu = new QMenu(this);
    FAnnotationDefaultFont.SetColor(clWhite);
    SetOnInternalTimer([this](QObject*) { HintTimerTick(); });
}

// Takes the plot down in a fixed order: the editor first, while everything still works, then the
// references to objects, then the callbacks, and the objects last.
TvPlotComponent::~TvPlotComponent() {
    // The editor fires OnAfterCloseEditor as it goes, whose handler may still
    // use the whole plot.
    FMaster->FreeEditorForm();
    FMouseDownObject = nullptr;
    FAxesCollisionList.clear();
    // The callbacks capture this plot and lead to user handlers, so they are cut before the
    // manager and its objects are destroyed.
    FMaster->DetachCallbacks();
    if (TvPlotObjectManager* objects = FMaster->ObjectManager()) objects->ShutDownSetup();
    // The manager is released here and not left to member destruction, so the plot's other members
    // still exist while it goes. TranslateString, FindAxis and Channels test FMaster for null and
    // can be called without a manager.
    FMaster.reset();
}

// ---- Notifications from the master manager ----

bool TvPlotComponent::KindOf(const TvPlotObject* object, TvPlotObjectKind& kind, int& index) const {
    // The table pairs a manager with the kind it stands for. The object's class is not asked: an
    // object belongs to the kind whose manager lists it, and one that no manager lists has no
    // kind.
    const std::pair<TvPlotObjectManagerCustom*, TvPlotObjectKind> kinds[] = {
        {FMaster->ChannelManager(), ipokChannel},       {FMaster->XAxisManager(), ipokXAxis},
        {FMaster->YAxisManager(), ipokYAxis},           {FMaster->DataViewManager(), ipokDataView},
        {FMaster->DataCursorManager(), ipokDataCursor}, {FMaster->LegendManager(), ipokLegend},
        {FMaster->ToolBarManager(), ipokToolBar},       {FMaster->LabelManager(), ipokLabel},
        {FMaster->TableManager(), ipokTable},           {FMaster->LimitManager(), ipokLimit},
        {FMaster->AnnotationManager(), ipokAnnotation}};
    for (const auto& [manager, managerKind] : kinds) {
        if (!manager) continue;
        // The index is written for every manager tried, so it means something only when the method
        // returns true. It counts within one kind: the third channel gives ipokChannel and 2,
        // however many axes or labels there are.
        index = manager->GetIndex(object);
        if (index < 0) continue;
        kind = managerKind;
        return true;
    }
    return false;
}

// Handlers are kept once for each kind, not for each object, so the returned set is shared by all
// objects of that kind and the index tells the handler which one is meant. The result is null for
// an object that no manager lists, and callers must test for that.
TvPlotKindEvents* TvPlotComponent::KindEventsOf(const TvPlotObject* object, int& index) {
    TvPlotObjectKind kind{};
    if (!KindOf(object, kind, index)) return nullptr;
    return &FKindEvents[kind];
}

// The handler for the object's kind runs first and gets an index; the general one runs second and
// gets the object itself. The general handler also runs when no manager lists the object.
void TvPlotComponent::DoObjectAdded(QObject* sender) {
    auto* object = dynamic_cast<TvPlotObject*>(sender);
    if (!object) return;
    int index = 0;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnAdd) events->OnAdd(this, index);
    if (FOnObjectAdded) FOnObjectAdded(sender);
}

void TvPlotComponent::DoObjectRemoved(QObject* sender) {
    auto* object = dynamic_cast<TvPlotObject*>(sender);
    if (!object) return;
    // Nothing that the plot still holds may lead to the object afterwards:
    // a press or drag under way, the object under the mouse, the last click,
    // a hint, or a popup menu that the object filled.
    if (FMouseDownObject == object) FMouseDownObject = nullptr;
    // These two are cleared separately from the pressed object, since the same object can be the
    // one last passed over and the one last clicked.
    if (FLastMouseOverObject == object) FLastMouseOverObject = nullptr;
    if (FLastMouseClickObject == object) FLastMouseClickObject = nullptr;
    // A hint whose object has gone (a button of the removed object) goes too.
    if (FLastHintObject == object || (!FLastHintObject && FHintData.Visible)) {
        // The reference is dropped before the hint is hidden, so HideHint does not find the
        // removed object there.
        FLastHintObject = nullptr;
        HideHint();
    }
    if (FPopupObject == object) {
        FPopupObject = nullptr;
        FPopupMenu->hide();
        FPopupMenu->clear();
    }
    // The index is looked up while the object is still listed by its manager; once it has left the
    // list, KindEventsOf returns null and the handler is not called.
    int index = 0;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnRemove)
        events->OnRemove(this, index);
}

void TvPlotComponent::DoObjectChange() { InvalidateChange(); }

// ---- Collections ----

int TvPlotComponent::AddTranslation(const QString& originalString, const QString& replacementString) {
    // The entry is created first and filled in afterwards through its index, which is also what
    // the caller gets back.
    const int index = FMaster->AddTranslation();
    TvPlotTranslationObject* entry = FMaster->TranslationManager()->GetTranslation(index);
    entry->SetOriginalString(originalString);
    entry->SetReplacementString(replacementString);
    return index;
}

// Deletes the object itself and not just its place in the list. The repaint comes after the
// deletion, so the plot is drawn without the object. The manager's removal callback leads to
// DoObjectRemoved, which clears the references the plot holds.
void TvPlotComponent::DeleteFrom(TvPlotObjectManagerCustom* manager, int index) {
    delete manager->GetObject(index);
    RepaintNow();
}

void TvPlotComponent::RemoveAllFrom(TvPlotObjectManagerCustom* manager) {
    manager->Clear();
    RepaintNow();
}

void TvPlotComponent::DeleteChannel(int index) { DeleteFrom(FMaster->ChannelManager(), index); }
void TvPlotComponent::DeleteDataView(int index) { DeleteFrom(FMaster->DataViewManager(), index); }
void TvPlotComponent::DeleteDataCursor(int index) { DeleteFrom(FMaster->DataCursorManager(), index); }
void TvPlotComponent::DeleteXAxis(int index) { DeleteFrom(FMaster->XAxisManager(), index); }
void TvPlotComponent::DeleteYAxis(int index) { DeleteFrom(FMaster->YAxisManager(), index); }
void TvPlotComponent::DeleteLegend(int index) { DeleteFrom(FMaster->LegendManager(), index); }
void TvPlotComponent::DeleteToolBar(int index) { DeleteFrom(FMaster->ToolBarManager(), index); }
void TvPlotComponent::DeleteTable(int index) { DeleteFrom(FMaster->TableManager(), index); }
void TvPlotComponent::DeleteLimit(int index) { DeleteFrom(FMaster->LimitManager(), index); }
void TvPlotComponent::DeleteAnnotation(int index) { DeleteFrom(FMaster->AnnotationManager(), index); }

// The number is checked before the cast because a cast to the enum accepts any integer. Values
// from 0 up to the ordinal of bsDiagCross pass; -1 or one past the last throws and leaves the
// present default unchanged.
void TvPlotComponent::SetAnnotationDefaultBrushStlyeOrdinal(int value) {
    if (value < 0 || value > static_cast<int>(TBrushStyle::bsDiagCross))
        throw EConvertError(QStringLiteral("'%1' is not a valid TBrushStyle value").arg(value));
    FAnnotationDefaultBrushStyle = static_cast<TBrushStyle>(value);
}

// Works like the brush version, with psAlternate as the last ordinal accepted.
void TvPlotComponent::SetAnnotationDefaultPenStlyeOrdinal(int value) {
    if (value < 0 || value > static_cast<int>(TPenStyle::psAlternate))
        throw EConvertError(QStringLiteral("'%1' is not a valid TPenStyle value").arg(value));
    FAnnotationDefaultPenStyle = static_cast<TPenStyle>(value);
}

int TvPlotComponent::AddAnnotation() {
    // The defaults are applied once, to the annotation just added. Changing a default later has no
    // effect through this method on annotations that already exist.
    const int index = FMaster->AddAnnotation();
    TvPlotAnnotation* annotation = GetAnnotation(index);
    annotation->SetBrushStyle(FAnnotationDefaultBrushStyle);
    annotation->SetBrushColor(FAnnotationDefaultBrushColor);
    annotation->SetPenStyle(FAnnotationDefaultPenStyle);
    annotation->SetPenColor(FAnnotationDefaultPenColor);
    annotation->SetPenWidth(FAnnotationDefaultPenWidth);
    annotation->SetReference(FAnnotationDefaultReference);
    annotation->SetReferencePositionX(FAnnotationDefaultReferencePositionX);
    annotation->SetReferencePositionY(FAnnotationDefaultReferencePositionY);
    annotation->SetReferenceSizeX(FAnnotationDefaultReferenceSizeX);
    annotation->SetReferenceSizeY(FAnnotationDefaultReferenceSizeY);
    annotation->SetFont(FAnnotationDefaultFont);
    return index;
}

// Label 0 is the one TitleLabel returns, and the title properties read and write it. Deleting it
// would let the next label move up and become the title, so the index is refused with an
// exception.
void TvPlotComponent::DeleteLabel(int index) {
    if (index == 0) throw Exception(QStringLiteral("Label Index 0 can not be Deleted (Resevered for Title)"));
    delete FMaster->LabelManager()->GetObject(index);
}

void TvPlotComponent::DeleteTranslation(int index) {
    FMaster->TranslationManager()->Delete(index);
    RepaintNow();
}

void TvPlotComponent::RemoveAllChannels() { RemoveAllFrom(FMaster->ChannelManager()); }
void TvPlotComponent::RemoveAllDataViews() { RemoveAllFrom(FMaster->DataViewManager()); }
void TvPlotComponent::RemoveAllDataCursors() { RemoveAllFrom(FMaster->DataCursorManager()); }
void TvPlotComponent::RemoveAllXAxes() { RemoveAllFrom(FMaster->XAxisManager()); }
void TvPlotComponent::RemoveAllYAxes() { RemoveAllFrom(FMaster->YAxisManager()); }
void TvPlotComponent::RemoveAllLegends() { RemoveAllFrom(FMaster->LegendManager()); }
void TvPlotComponent::RemoveAllToolBars() { RemoveAllFrom(FMaster->ToolBarManager()); }
void TvPlotComponent::RemoveAllTables() { RemoveAllFrom(FMaster->TableManager()); }
void TvPlotComponent::RemoveAllLimits() { RemoveAllFrom(FMaster->LimitManager()); }
void TvPlotComponent::RemoveAllAnnotations() { RemoveAllFrom(FMaster->AnnotationManager()); }

// Label 0 stays because it holds the title. The loop deletes index 1 again and again: with four
// labels it runs three times, as the following labels move down by one each time. It ends only
// because a deleted label leaves the manager's list.
void TvPlotComponent::RemoveAllLabels() {
    while (LabelCount() > 1) delete FMaster->LabelManager()->GetObject(1);
}

void TvPlotComponent::RemoveAllTranslations() {
    FMaster->TranslationManager()->Clear();
    RepaintNow();
}

int TvPlotComponent::TranslationCount() const { return FMaster->TranslationManager()->Count(); }

QString TvPlotComponent::GetTranslationOriginalString(int index) const {
    return FMaster->TranslationManager()->GetTranslation(index)->OriginalString();
}

QString TvPlotComponent::GetTranslationReplacementString(int index) const {
    return FMaster->TranslationManager()->GetTranslation(index)->ReplacementString();
}

void TvPlotComponent::LoadTranslationsFromFile(const QString& fileName) {
    FMaster->TranslationManager()->LoadFromFile(fileName);
}

void TvPlotComponent::SaveTranslationsToFile(const QString& fileName) const {
    FMaster->TranslationManager()->SaveToFile(fileName);
}

// The lookups by name ask the manager of one kind only, so a channel name is not compared with the
// names of axes or legends.
TvPlotChannelCustom* TvPlotComponent::GetChannelByName(const QString& v) const {
    return FMaster->ChannelManager()->GetByName(v);
}
TvPlotXAxis* TvPlotComponent::GetXAxisByName(const QString& v) const { return FMaster->XAxisManager()->GetByName(v); }
TvPlotYAxis* TvPlotComponent::GetYAxisByName(const QString& v) const { return FMaster->YAxisManager()->GetByName(v); }
TvPlotDataView* TvPlotComponent::GetDataViewByName(const QString& v) const {
    return FMaster->DataViewManager()->GetByName(v);
}
TvPlotDataCursor* TvPlotComponent::GetDataCursorByName(const QString& v) const {
    return FMaster->DataCursorManager()->GetByName(v);
}
TvPlotLegend* TvPlotComponent::GetLegendByName(const QString& v) const {
    return FMaster->LegendManager()->GetByName(v);
}
TvPlotToolBar* TvPlotComponent::GetToolBarByName(const QString& v) const {
    return FMaster->ToolBarManager()->GetByName(v);
}
TvPlotLabel* TvPlotComponent::GetLabelByName(const QString& v) const { return FMaster->LabelManager()->GetByName(v); }
int TvPlotComponent::GetChannelIndexByName(const QString& v) const {
    return FMaster->ChannelManager()->GetIndexByName(v);
}
int TvPlotComponent::GetXAxisIndexByName(const QString& v) const { return FMaster->XAxisManager()->GetIndexByName(v); }
int TvPlotComponent::GetYAxisIndexByName(const QString& v) const { return FMaster->YAxisManager()->GetIndexByName(v); }
int TvPlotComponent::GetDataViewIndexByName(const QString& v) const {
    return FMaster->DataViewManager()->GetIndexByName(v);
}
int TvPlotComponent::GetDataCursorIndexByName(const QString& v) const {
    return FMaster->DataCursorManager()->GetIndexByName(v);
}
int TvPlotComponent::GetLegendIndexByName(const QString& v) const {
    return FMaster->LegendManager()->GetIndexByName(v);
}
int TvPlotComponent::GetToolBarIndexByName(const QString& v) const {
    return FMaster->ToolBarManager()->GetIndexByName(v);
}
int TvPlotComponent::GetLabelIndexByName(const QString& v) const { return FMaster->LabelManager()->GetIndexByName(v); }

// ---- Layout and data ----

void TvPlotComponent::DisableLayoutManager() { FMaster->LayoutManager()->SetEnabled(false); }
void TvPlotComponent::EnableLayoutManager() { FMaster->LayoutManager()->SetEnabled(true); }

// Switching the layout off and on again makes it rebuild its side lists, while the objects
// themselves stay where they are. Afterwards it is enabled, even if it was disabled before the
// call.
void TvPlotComponent::RefreshLayoutManager() {
    DisableLayoutManager();
    EnableLayoutManager();
}

// Positions are worked out as part of painting, so the whole plot is painted into a scratch bitmap
// that is then thrown away. What remains is the layout stored in the objects. A widget of zero
// width or height still gets a bitmap of at least 1 by 1 pixel.
void TvPlotComponent::ReCalcLayout() {
    TBitmap scratch(std::max(1, width()), std::max(1, height()));
    vPaintTo(scratch.Canvas());
    scratch.Canvas().Release();
}

// AxesOfKind(true) gives the X axes and AxesOfKind(false) the Y axes, so the two loops together
// cover both directions.
void TvPlotComponent::DisableAllTracking() {
    for (TvPlotAxis* axis : AxesOfKind(true)) axis->SetTrackingEnabled(false);
    for (TvPlotAxis* axis : AxesOfKind(false)) axis->SetTrackingEnabled(false);
}

void TvPlotComponent::EnableAllTracking() {
    for (TvPlotAxis* axis : AxesOfKind(true)) axis->SetTrackingEnabled(true);
    for (TvPlotAxis* axis : AxesOfKind(false)) axis->SetTrackingEnabled(true);
}

// Select mode belongs to the first toolbar; further toolbars are not asked. A plot without a
// toolbar is never in select mode, and then its data points do not answer the mouse.
bool TvPlotComponent::GetSelectModeActive() const { return ToolBarCount() > 0 && GetToolBar(0)->SelectActive(); }

// The mode is changed by acting as a click on the first toolbar's select button, so that the
// toolbar updates itself as it would for the user. The present state is compared first, because a
// click takes no target value. Without a toolbar the call does nothing.
void TvPlotComponent::SetSelectModeActive(bool value) {
    if (ToolBarCount() == 0 || GetToolBar(0)->SelectActive() == value) return;
    GetToolBar(0)->DoButtonClickSelect();
}

// ---- Properties ----

int TvPlotComponent::DataViewZHorz() const { return FMaster->LayoutManager()->DataViewHorz()->ZOrder(); }
void TvPlotComponent::SetDataViewZHorz(int value) { FMaster->LayoutManager()->DataViewHorz()->SetZOrder(value); }
int TvPlotComponent::DataViewZVert() const { return FMaster->LayoutManager()->DataViewVert()->ZOrder(); }
void TvPlotComponent::SetDataViewZVert(int value) { FMaster->LayoutManager()->DataViewVert()->SetZOrder(value); }
bool TvPlotComponent::XYAxesReverse() const { return FMaster->LayoutManager()->XYAxesReverse(); }

// The state is read from the layout manager but written through the master manager. Setting the
// present value again returns early and causes no further work.
void TvPlotComponent::SetXYAxesReverse(bool value) {
    if (XYAxesReverse() == value) return;
    FMaster->SetXYAxesReverse(value);
}

// The title is simply label 0, and null stands for a plot without labels. The title properties
// below all go through here: without a label the getters return false, an empty string, a default
// font or 0, and the setters do nothing.
TvPlotLabel* TvPlotComponent::TitleLabel() const { return LabelCount() > 0 ? GetLabel(0) : nullptr; }

bool TvPlotComponent::TitleVisible() const { return TitleLabel() && TitleLabel()->Visible(); }
void TvPlotComponent::SetTitleVisible(bool value) {
    if (TvPlotLabel* label = TitleLabel()) label->SetVisible(value);
}
QString TvPlotComponent::TitleText() const { return TitleLabel() ? TitleLabel()->Caption() : QString(); }
void TvPlotComponent::SetTitleText(const QString& value) {
    if (TvPlotLabel* label = TitleLabel()) label->SetCaption(value);
}
TFont TvPlotComponent::TitleFont() const {
    if (TvPlotLabel* label = TitleLabel()) return label->Font();
    return TFont();
}
void TvPlotComponent::SetTitleFont(const TFont& value) {
    if (TvPlotLabel* label = TitleLabel()) label->SetFont(value);
}
// The title's margin is the bottom margin of the label, the space between the title and what lies
// below it.
double TvPlotComponent::TitleMargin() const { return TitleLabel() ? TitleLabel()->MarginBottom() : 0; }
void TvPlotComponent::SetTitleMargin(double value) {
    if (TvPlotLabel* label = TitleLabel()) label->SetMarginBottom(value);
}

// ---- The plot as its objects see it ----

QString TvPlotComponent::TranslateString(const QString& text) const {
    // The text comes back unchanged when there is no manager or no translation list, so callers
    // can use this at any stage of the plot's life.
    return FMaster && FMaster->TranslationManager() ? FMaster->TranslationManager()->FindReplacement(text) : text;
}

// Gives text measurement a canvas outside of painting. The bitmap is made on first use and kept
// for later calls; 1 by 1 pixel is enough because text is only measured on it. The reference stays
// valid as long as the plot keeps that bitmap.
TCanvas& TvPlotComponent::MeasureCanvas() {
    if (!FMeasureBitmap) FMeasureBitmap = std::make_unique<TBitmap>(1, 1);
    return FMeasureBitmap->Canvas();
}

// Only the comma setting gives a comma; every other value gives a tab.
QChar TvPlotComponent::DataFileColumnSeparatorChar() const {
    return FDataFileColumnSeparator == ipdfcsComma ? QLatin1Char(',') : QLatin1Char('\t');
}

// This and the similar methods below follow one pattern: nothing while loading, then the handler
// set of the object's kind, then the handler if one is assigned. An object that no manager lists
// is passed over without an error.
void TvPlotComponent::DoObjectMouseDown(TvPlotObject* object, TMouseButton button, TShiftState shift, int x, int y) {
    int index = 0;
    if (IsLoading()) return;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnMouseDown)
        events->OnMouseDown(this, index, button, shift, x, y);
}

void TvPlotComponent::DoObjectMouseMove(TvPlotObject* object, TShiftState shift, int x, int y) {
    int index = 0;
    if (IsLoading()) return;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnMouseMove)
        events->OnMouseMove(this, index, shift, x, y);
}

void TvPlotComponent::DoObjectMouseUp(TvPlotObject* object, TMouseButton button, TShiftState shift, int x, int y) {
    int index = 0;
    if (IsLoading()) return;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnMouseUp)
        events->OnMouseUp(this, index, button, shift, x, y);
}

void TvPlotComponent::DoObjectMouseWheel(TvPlotObject* object, int wheelDelta, TShiftState shift, int x, int y) {
    int index = 0;
    if (IsLoading()) return;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnMouseWheel)
        events->OnMouseWheel(this, index, wheelDelta, shift, x, y);
}

void TvPlotComponent::DoObjectPopupMenu(TvPlotObject* object, bool& cancel, int screenX, int screenY) {
    // The object is remembered even while loading or without a handler, because DoObjectRemoved
    // must be able to empty the menu if the object goes while the menu is open.
    FPopupObject = object;
    // The cancel flag is passed on by reference, so the handler can set it for the caller.
    int index = 0;
    if (IsLoading()) return;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnPopupMenu)
        events->OnPopupMenu(this, index, cancel, screenX, screenY);
}

void TvPlotComponent::DoObjectGotFocus(TvPlotObject* object) {
    int index = 0;
    if (IsLoading()) return;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnGotFocus)
        events->OnGotFocus(this, index);
}

void TvPlotComponent::DoObjectLostFocus(TvPlotObject* object) {
    int index = 0;
    if (IsLoading()) return;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnLostFocus)
        events->OnLostFocus(this, index);
}

void TvPlotComponent::DoObjectGetMouseCursor(TvPlotObject* object, TCursor& cursor) {
    int index = 0;
    if (IsLoading()) return;
    if (TvPlotKindEvents* events = KindEventsOf(object, index); events && events->OnGetMouseCursor)
        events->OnGetMouseCursor(this, index, cursor);
}

void TvPlotComponent::DoObjectCustomizeHint(TvPlotObject* object, TvHintData& hint) {
    TvPlotObjectKind kind{};
    int index = 0;
    if (IsLoading() || !KindOf(object, kind, index)) return;
    // Only axes have a hint handler of this sort; other kinds select an empty one and leave the
    // hint as it is. The last branch makes the whole expression a temporary, which the const
    // reference keeps alive until the method ends.
    const TvPlotObjectCustomizeTextEvent& event = kind == ipokXAxis   ? FEvents.OnXAxisCustomizeHint
                                                  : kind == ipokYAxis ? FEvents.OnYAxisCustomizeHint
                                                                      : TvPlotObjectCustomizeTextEvent();
    if (event) event(this, index, hint.Text);
}

void TvPlotComponent::DoObjectClick(TvPlotObject* object) {
    int index = 0;
    if (IsLoading()) return;
    TvPlotKindEvents* events = KindEventsOf(object, index);
    if (!events) return;
    const bool doubleClick = FDBLClickActive;
    // The double-click mark is used up before the handler runs, so one double click gives one
    // OnDblClick. A click raised from inside the handler, or one that follows an exception, counts
    // as a single click.
    FDBLClickActive = false;
    const TvPlotObjectEvent& event = doubleClick ? events->OnDblClick : events->OnClick;
    if (event) event(this, index);
}

QPoint TvPlotComponent::ClientToScreen(QPoint client) const { return mapToGlobal(client); }

// An object that adds no items opens no menu: an empty one would show as a
// speck that holds the mouse until a click somewhere closes it.
void TvPlotComponent::PopupMenu(QMenu& menu, QPoint screen) {
    const QList<QAction*> items = menu.actions();
    // Hidden items do not count, so a menu whose items are all hidden stays closed as well. An
    // empty list also satisfies none_of.
    if (std::none_of(items.begin(), items.end(), [](const QAction* item) { return item->isVisible(); })) return;
    qv8::PopupMenu(menu, screen);
}

bool TvPlotComponent::ToolbarSelectActive() const { return GetSelectModeActive(); }
bool TvPlotComponent::ToolbarZoomBoxActive() const { return ToolBarCount() > 0 && GetToolBar(0)->ZoomBoxActive(); }

// Here and in the methods below the handler is tested before the object is looked up, so an event
// nobody listens to costs no search through the managers. The handler can change cancel, which
// belongs to the caller.
void TvPlotComponent::DoBeforeToolBarButtonClick(TvPlotObject* object, int type, bool& cancel) {
    int index = 0;
    if (!IsLoading() && FEvents.OnBeforeToolBarButtonClick && KindEventsOf(object, index))
        FEvents.OnBeforeToolBarButtonClick(this, index, type, cancel);
}

void TvPlotComponent::DoToolBarButtonClick(TvPlotObject* object, int type) {
    int index = 0;
    if (!IsLoading() && FEvents.OnToolBarButtonClick && KindEventsOf(object, index))
        FEvents.OnToolBarButtonClick(this, index, type);
}

void TvPlotComponent::DoToolBarCustomizeHint(TvPlotObject* object, TvHintData& hint) {
    int index = 0;
    if (!IsLoading() && FEvents.OnToolBarCustomizeHint && KindEventsOf(object, index))
        FEvents.OnToolBarCustomizeHint(this, index, hint.Text);
}

// Showing the cursors also selects the first one, so that one of them is ready for use at once.
// Hiding them leaves the selection alone.
void TvPlotComponent::SetDataCursorsVisible(bool value) {
    for (int i = 0; i < DataCursorCount(); ++i) GetDataCursor(i)->SetVisible(value);
    if (value && DataCursorCount() > 0) GetDataCursor(0)->SetUserSelected(true);
}

// The handler may alter the rectangle or cancel the zoom, as both are passed by reference. It gets
// no object index.
void TvPlotComponent::DoBeforeZoomBox(TvPlotObject*, TRect& zoomRect, bool& cancel) {
    if (!IsLoading() && FEvents.OnBeforeZoomBox) FEvents.OnBeforeZoomBox(this, zoomRect, cancel);
}

void TvPlotComponent::DoDataCursorChange(TvPlotObject* object) {
    int index = 0;
    if (!IsLoading() && FEvents.OnDataCursorChange && KindEventsOf(object, index))
        FEvents.OnDataCursorChange(this, index);
}

void TvPlotComponent::DoBeforeDataCursorUpdate(TvPlotObject* object) {
    int index = 0;
    if (!IsLoading() && FEvents.OnBeforeDataCursorUpdate && KindEventsOf(object, index))
        FEvents.OnBeforeDataCursorUpdate(this, index);
}

void TvPlotComponent::DoDataCursorCustomizeHint(TvPlotObject* object, QString& text) {
    int index = 0;
    if (!IsLoading() && FEvents.OnDataCursorCustomizeHint && KindEventsOf(object, index))
        FEvents.OnDataCursorCustomizeHint(this, index, text);
}

// Only the first data view counts. Without one the rectangle is empty, so CheckAxesCollision turns
// down every rectangle of positive size.
TRect TvPlotComponent::DataViewRect() const { return DataViewCount() > 0 ? GetDataView(0)->DrawRect() : TRect{}; }

void TvPlotComponent::DoDataPointMouseDown(TvPlotObject* object, int dataIndex, TMouseButton button,
                                           TShiftState shift, int x, int y) {
    // Two indexes reach the data point handlers: index is the channel's place among the channels,
    // dataIndex the point's place within that channel. The point index can be negative when the
    // mouse event did not hit a point.
    int index = 0;
    if (!IsLoading() && FEvents.OnMouseDownDataPoint && KindEventsOf(object, index))
        FEvents.OnMouseDownDataPoint(this, index, dataIndex, button, shift, x, y);
}

void TvPlotComponent::DoDataPointMouseMove(TvPlotObject* object, int dataIndex, TShiftState shift, int x, int y) {
    int index = 0;
    if (!IsLoading() && FEvents.OnMouseMoveDataPoint && KindEventsOf(object, index))
        FEvents.OnMouseMoveDataPoint(this, index, dataIndex, shift, x, y);
}

void TvPlotComponent::DoDataPointMouseUp(TvPlotObject* object, int dataIndex, TMouseButton button,
                                         TShiftState shift, int x, int y) {
    int index = 0;
    if (!IsLoading() && FEvents.OnMouseUpDataPoint && KindEventsOf(object, index))
        FEvents.OnMouseUpDataPoint(this, index, dataIndex, button, shift, x, y);
}

void TvPlotComponent::DoDataPointClick(TvPlotObject* object, int dataIndex, bool doubleClick) {
    int index = 0;
    if (IsLoading() || !KindEventsOf(object, index)) return;
    // The caller says whether it was a double click; unlike in DoObjectClick, FDBLClickActive is
    // neither read nor reset here.
    const TvPlotClickDataPointEvent& event = doubleClick ? FEvents.OnDblClickDataPoint : FEvents.OnClickDataPoint;
    if (event) event(this, index, dataIndex);
}

void TvPlotComponent::DoDataPointMoved(TvPlotObject* object, int dataIndex, double oldX, double oldY, double newX,
                                       double newY) {
    int index = 0;
    if (!IsLoading() && FEvents.OnDataPointMoved && KindEventsOf(object, index))
        FEvents.OnDataPointMoved(this, index, dataIndex, oldX, oldY, newX, newY);
}

void TvPlotComponent::DoDataPointCustomizeHint(TvPlotObject* object, int dataIndex, QString& text) {
    int index = 0;
    if (!IsLoading() && FEvents.OnDataPointCustomizeHint && KindEventsOf(object, index))
        FEvents.OnDataPointCustomizeHint(this, index, dataIndex, text);
}

void TvPlotComponent::DoAxisMinChange(TvPlotAxis* axis, double oldValue, double newValue) {
    // Tracking moves an axis at every added point: nothing is looked up
    // unless a handler is there to hear of it.
    const auto& event = axis->IsXAxis() ? FEvents.OnXAxisMinChange : FEvents.OnYAxisMinChange;
    int index = 0;
    if (!event || IsLoading() || !KindEventsOf(axis, index)) return;
    event(this, index, oldValue, newValue);
}

void TvPlotComponent::DoAxisSpanChange(TvPlotAxis* axis, double oldValue, double newValue) {
    // The reference picks the X or Y handler without copying it, and the test for an empty handler
    // comes before the other checks, as in DoAxisMinChange.
    const auto& event = axis->IsXAxis() ? FEvents.OnXAxisSpanChange : FEvents.OnYAxisSpanChange;
    int index = 0;
    if (!event || IsLoading() || !KindEventsOf(axis, index)) return;
    event(this, index, oldValue, newValue);
}

void TvPlotComponent::DoAxisMinSpanChange(TvPlotAxis* axis, double oldMin, double oldSpan, double newMin,
                                          double newSpan) {
    const auto& event = axis->IsXAxis() ? FEvents.OnXAxisMinSpanChange : FEvents.OnYAxisMinSpanChange;
    int index = 0;
    if (!event || IsLoading() || !KindEventsOf(axis, index)) return;
    event(this, index, oldMin, oldSpan, newMin, newSpan);
}

void TvPlotComponent::DoAxisMinSpanChangeFinished(TvPlotAxis* axis, double oldMin, double oldSpan, double newMin,
                                                  double newSpan) {
    // This is a separate event from OnXAxisMinSpanChange and OnYAxisMinSpanChange, with the same
    // old and new values as arguments, so a handler for one is not called for the other.
    const auto& event =
        axis->IsXAxis() ? FEvents.OnXAxisMinSpanChangeFinished : FEvents.OnYAxisMinSpanChangeFinished;
    int index = 0;
    if (!event || IsLoading() || !KindEventsOf(axis, index)) return;
    event(this, index, oldMin, oldSpan, newMin, newSpan);
}

void TvPlotComponent::DoAxisCustomizeLabel(TvPlotAxis* axis, double value, QString& label) {
    int index = 0;
    if (IsLoading() || !KindEventsOf(axis, index)) return;
    const auto& event = axis->IsXAxis() ? FEvents.OnXAxisCustomizeLabel : FEvents.OnYAxisCustomizeLabel;
    if (!event) return;
    // While the handler runs, FCustomizingLabel points at the caller's string, so the plot can
    // reach the label outside the handler's own arguments. The pointer is valid only during the
    // call.
    FCustomizingLabel = &label;
    try {
        event(this, index, value, label);
    } catch (...) {
        // The pointer is cleared on the way out of a failing handler too; otherwise it would go on
        // pointing at a string of a caller that has already ended.
        FCustomizingLabel = nullptr;
        throw;
    }
    FCustomizingLabel = nullptr;
}

TvPlotAxis* TvPlotComponent::FindAxis(const QString& name, bool xAxis) const {
    if (!FMaster) return nullptr;
    // The two managers are different classes, so each is cast to the common base to give the
    // conditional one type. The cast of the result to an axis relies on these managers holding
    // nothing but axes.
    TvPlotObjectManagerCustom* manager = xAxis ? static_cast<TvPlotObjectManagerCustom*>(FMaster->XAxisManager())
                                               : static_cast<TvPlotObjectManagerCustom*>(FMaster->YAxisManager());
    return manager ? static_cast<TvPlotAxis*>(manager->GetObjectByName(name)) : nullptr;
}

// Returns a new list of pointers, so a caller can loop over it even if the manager's own list
// changes meanwhile. The axes still belong to the plot and must not be deleted through the list.
// Without a manager the list is empty.
std::vector<TvPlotAxis*> TvPlotComponent::AxesOfKind(bool xAxis) const {
    std::vector<TvPlotAxis*> axes;
    TvPlotObjectManagerCustom* manager = xAxis ? static_cast<TvPlotObjectManagerCustom*>(FMaster->XAxisManager())
                                               : static_cast<TvPlotObjectManagerCustom*>(FMaster->YAxisManager());
    if (!manager) return axes;
    for (TvPlotObject* object : manager->Objects()) axes.push_back(static_cast<TvPlotAxis*>(object));
    return axes;
}

std::vector<IvPlotChannelData*> TvPlotComponent::Channels() const {
    std::vector<IvPlotChannelData*> channels;
    if (!FMaster || !FMaster->ChannelManager()) return channels;
    // Each object is cast to the channel class first and then converted to the interface, because
    // the compiler needs the full class to find the interface part within the object.
    for (TvPlotObject* object : FMaster->ChannelManager()->Objects())
        channels.push_back(static_cast<TvPlotChannelCustom*>(object));
    return channels;
}

// Marks the area as taken without testing it, for something whose place is already settled.
void TvPlotComponent::AddAxesCollision(const TRect& rect) { FAxesCollisionList.push_back(rect); }

// Tests a place and claims it in one step. True means that the rectangle lies within the data
// view, overlaps nothing taken so far and is now taken itself, so asking twice for the same
// non-empty rectangle gives true and then false.
bool TvPlotComponent::CheckAxesCollision(const TRect& rect) {
    const TRect view = DataViewRect();
    const bool inside = rect.Left >= view.Left && rect.Top >= view.Top && rect.Right <= view.Right &&
                        rect.Bottom <= view.Bottom;
    if (!inside) return false;
    // The comparisons are strict, so rectangles that only touch do not collide. With 10 to 50
    // taken across, one from 50 to 90 is accepted, since 50 < 50 is false, while one from 49 to 89
    // is refused if the two also overlap in height.
    for (const TRect& taken : FAxesCollisionList)
        if (rect.Left < taken.Right && taken.Left < rect.Right && rect.Top < taken.Bottom && taken.Top < rect.Bottom)
            return false;
    // The rectangle is recorded only after passing both tests, so a refused one does not block
    // later requests.
    FAxesCollisionList.push_back(rect);
    return true;
}

// ---- Limits and annotations ----

void TvPlotComponent::FireIndexed(const TvPlotObjectEvent& event, TvPlotObject* object) {
    // Common path for handlers that need nothing but the index. An unassigned handler ends the
    // test before the object is looked up.
    int index = 0;
    if (!IsLoading() && event && KindEventsOf(object, index)) event(this, index);
}

void TvPlotComponent::DoLimitLinePositionChange(TvPlotObject* object, int line, double oldValue, double newValue) {
    const TvPlotObjectDoubleValueChangeEvent& event =
        line == 1 ? FEvents.OnLimitLine1PositionChange : FEvents.OnLimitLine2PositionChange;
    int index = 0;
    if (!IsLoading() && event && KindEventsOf(object, index)) event(this, index, oldValue, newValue);
}

void TvPlotComponent::DoAnnotationCoordinatesChange(TvPlotObject* object) {
    FireIndexed(FEvents.OnAnnotationCoordinatesChange, object);
}

void TvPlotComponent::DoAnnotationMoveUser(TvPlotObject* object) { FireIndexed(FEvents.OnAnnotationMoveUser, object); }

void TvPlotComponent::DoAnnotationResizeUser(TvPlotObject* object) {
    FireIndexed(FEvents.OnAnnotationResizeUser, object);
}

void TvPlotComponent::DoAnnotationCoordinatesChangeFinished(TvPlotObject* object) {
    FireIndexed(FEvents.OnAnnotationCoordinatesChangeFinished, object);
}

void TvPlotComponent::AddDefaultObjects() {
    // Enabling the layout again rebuilds the side lists without inserting
    // the objects anew.
    DisableLayoutManager();
    // The block exists so that a failing addition does not leave the layout disabled: the catch
    // branch enables it and passes the exception on. Objects added before the failure stay in the
    // plot.
    try {
        TvPlotComponent::GetToolBar(AddToolBar())->SetZOrder(3);
        TvPlotComponent::GetLegend(AddLegend())->SetZOrder(2);
        AddXAxis();
        AddYAxis();
        AddChannel();
        AddDataView();
        AddDataCursor();
        // On a plot without labels this one gets index 0, which makes it the title that TitleLabel
        // finds and DeleteLabel protects. The title is found by that index and not by the name set
        // here.
        TvPlotLabel* title = GetLabel(AddLabel());
        title->SetZOrder(2);
        title->SetName(QStringLiteral("Title"));
        title->SetCaption(QStringLiteral("Untitled"));
        title->SetMarginBottom(0);
    } catch (...) {
        EnableLayoutManager();
        throw;
    }
    // The layout takes in the new objects in one pass here, after all of them have been added and
    // set up.
    EnableLayoutManager();
}

}  // namespace qv8::plot
