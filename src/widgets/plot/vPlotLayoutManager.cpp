/*
 * Stacks the plot's layout objects by z-order, horizontal and vertical ones separately, and sorts
 * them into top, bottom, left and right lists around two placeholders. An inserted object is
 * stored, has its place remembered and, while the manager is enabled, gets a z-order from
 * InsertZOrder; when an object goes, ObjectRemoved closes the gap from the remembered place.
 * UpdateSideLists then rebuilds the four lists and their counts from scratch. It does nothing
 * while FEnabled is off, while FShifting is on or before both placeholders exist, so
 * CreatePlaceholders has to run first.
 */
#include "qv8/widgets/plot/vPlotLayoutManager.h"

#include <QScopedValueRollback>

#include <algorithm>

#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotToolBar.h"

namespace qv8::plot {

TvPlotLayoutManager::TvPlotLayoutManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                         TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotObjectManagerCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                std::move(onRename)) {}

// Both placeholders go while FPlaces and the side lists still exist, because their removal can
// come back to ObjectRemoved. Left to member destruction, they would outlive those containers.
// reset() nulls the pointer before deleting, so UpdateSideLists returns early meanwhile.
TvPlotLayoutManager::~TvPlotLayoutManager() {
    FDataViewHorz.reset();
    FDataViewVert.reset();
}

void TvPlotLayoutManager::CreatePlaceholders() {
    // Disabled so that NotificationInsert does not pass the placeholders to InsertZOrder, which
    // would ask for z-order 0 instead of the 1 set here.
    FEnabled = false;
    FDataViewHorz = std::make_unique<TvPlotDataViewHorz>(Owner(), OnChange(), OnInsert(), OnRemove(), OnRename());
    FDataViewHorz->SetHorizontal(true);
    FDataViewHorz->SetZOrder(1);
    FDataViewHorz->SetName(QStringLiteral("Data View"));
    FDataViewHorz->DoInsert();
    FDataViewVert = std::make_unique<TvPlotDataViewVert>(Owner(), OnChange(), OnInsert(), OnRemove(), OnRename());
    FDataViewVert->SetHorizontal(false);
    FDataViewVert->SetZOrder(1);
    FDataViewVert->SetName(QStringLiteral("Data View"));
    FDataViewVert->DoInsert();
    FEnabled = true;
}

// False for the placeholders, which derive from TvPlotLayoutObject directly. They therefore shift
// along with the other objects, while real data views are left out.
bool TvPlotLayoutManager::IsDataView(const TvPlotObject* object) {
    return dynamic_cast<const TvPlotDataView*>(object) != nullptr;
}

bool TvPlotLayoutManager::IsPlaceholder(const TvPlotObject* object) {
    return dynamic_cast<const TvPlotDataViewLayout*>(object) != nullptr;
}

std::vector<TvPlotLayoutObject*> TvPlotLayoutManager::LayoutObjects() const {
    std::vector<TvPlotLayoutObject*> objects;
    // The cast relies on NotificationInsert having checked the type before it inserts.
    for (TvPlotObject* object : Objects()) objects.push_back(static_cast<TvPlotLayoutObject*>(object));
    return objects;
}

TvPlotLayoutObject* TvPlotLayoutManager::GetLayoutObject(int index) const {
    auto* object = dynamic_cast<TvPlotLayoutObject*>(GetObject(index));
    if (!object) throw Exception(QStringLiteral("Invalid class typecast"));
    return object;
}

// Keyed by the base pointer, so ObjectRemoved can look the place up without reading the dying
// object.
void TvPlotLayoutManager::Remember(TvPlotLayoutObject* object) {
    FPlaces[object] = TPlace{object->ZOrder(), object->IsHorz()};
}

void TvPlotLayoutManager::LayoutChanged(QObject* sender) {
    auto* object = static_cast<TvPlotObject*>(sender);
    // An object being destroyed reports a last layout change after it left.
    if (GetIndex(object) < 0) return;
    Remember(static_cast<TvPlotLayoutObject*>(object));
    UpdateSideLists();
}

void TvPlotLayoutManager::NotificationInsert(TvPlotObject* sender) {
    auto* object = dynamic_cast<TvPlotLayoutObject*>(sender);
    if (!object) return;
    InsertObject(object);
    const bool wired = dynamic_cast<TvPlotAxis*>(object) || dynamic_cast<TvPlotToolBar*>(object) ||
                       dynamic_cast<TvPlotLegend*>(object) || IsDataView(object) ||
                       dynamic_cast<TvPlotLabel*>(object);
    // Types without this handler are picked up only by the Remember calls in InsertZOrder and
    // UpdateSideLists.
    if (wired) object->SetOnLayoutChange([this](QObject* s) { LayoutChanged(s); });
    if (auto* axis = dynamic_cast<TvPlotAxis*>(object))
        axis->SetHorizontal(axis->IsXAxis() ? !FXYAxesReverse : FXYAxesReverse);
    Remember(object);
    // While disabled, the object keeps the z-order it came with.
    if (FEnabled) InsertZOrder(object, 0, iidMerge);
}

void TvPlotLayoutManager::ObjectRemoved(TvPlotObject* sender) {
    for (TvPlotSideList* list : {&FTopList, &FBottomList, &FLeftList, &FRightList})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [sender](const TvPlotSideEntry& entry) { return entry.Object == sender; }),
                    list->end());
    const auto place = FPlaces.find(sender);
    if (place == FPlaces.end()) return;
    // Copied because the erase below destroys the map entry.
    const TPlace removed = place->second;
    FPlaces.erase(place);
    if (!FEnabled) return;
    // The gap closes unless another object shares the removed z-order.
    bool shared = false;
    for (TvPlotLayoutObject* other : Others(nullptr, removed.Horizontal))
        if (other->ZOrder() == removed.ZOrder) shared = true;
    // Removing 1 from z-orders 0, 1, 2 turns the 2 into 1; removing one 1 from 0, 1, 1 moves
    // nothing.
    if (!shared) ShiftOthers(removed.ZOrder, removed.Horizontal, nullptr, false, -1);
    UpdateSideLists();
}

std::vector<TvPlotLayoutObject*> TvPlotLayoutManager::Others(const TvPlotLayoutObject* object,
                                                             bool horizontal) const {
    std::vector<TvPlotLayoutObject*> others;
    for (TvPlotLayoutObject* other : LayoutObjects())
        if (other != object && !IsDataView(other) && other->IsHorz() == horizontal) others.push_back(other);
    return others;
}

void TvPlotLayoutManager::ShiftOthers(int fromZOrder, bool horizontal, const TvPlotLayoutObject* except,
                                      bool inclusive, int delta) {
    // Each SetZOrder may call LayoutChanged, which would rebuild the lists from half-shifted
    // z-orders. The caller runs UpdateSideLists once afterwards.
    const QScopedValueRollback<bool> shifting(FShifting, true);
    for (TvPlotLayoutObject* other : Others(except, horizontal)) {
        const bool moves = inclusive ? other->ZOrder() >= fromZOrder : other->ZOrder() > fromZOrder;
        if (moves) other->SetZOrder(other->ZOrder() + delta);
    }
}

// Merging shares the desired z-order if no object there overlaps in percent range. Otherwise, and
// for iidBelow, the newcomer takes that z-order and pushes its holders up; iidAbove puts it one
// higher. With others at 0, 1, 2 and 1 desired, below gives the newcomer 1 and the others 0, 2, 3;
// above gives it 2 and the others 0, 1, 3.
void TvPlotLayoutManager::InsertZOrder(TvPlotLayoutObject* newObject, int desiredZOrder,
                                       TvInsertDirection direction) {
    const bool horizontal = newObject->IsHorz();
    const std::vector<TvPlotLayoutObject*> others = Others(newObject, horizontal);
    if (direction == iidMerge) {
        const bool overlaps = std::any_of(others.begin(), others.end(), [&](const TvPlotLayoutObject* other) {
            if (other->ZOrder() != desiredZOrder) return false;
            // Ranges that only touch do not cross: 0 to 50 and 50 to 100 can share a z-order.
            const bool crossing = other->StartPercent() < newObject->StopPercent() &&
                                  other->StopPercent() > newObject->StartPercent();
            // Catches equal ranges of zero length, which the strict comparisons above miss.
            const bool same = other->StartPercent() == newObject->StartPercent() &&
                              other->StopPercent() == newObject->StopPercent();
            return crossing || same;
        });
        if (!overlaps) {
            newObject->SetZOrder(desiredZOrder);
            Remember(newObject);
            UpdateSideLists();
            return;
        }
    }
    ShiftOthers(desiredZOrder, horizontal, newObject, direction != iidAbove, +1);
    newObject->SetZOrder(direction == iidAbove ? desiredZOrder + 1 : desiredZOrder);
    Remember(newObject);
    UpdateSideLists();
}

// Closes the gap only; the object stays held and keeps its own z-order until InsertZOrder gives it
// a new one.
void TvPlotLayoutManager::RemoveZOrder(TvPlotLayoutObject* object) {
    const bool horizontal = object->IsHorz();
    const std::vector<TvPlotLayoutObject*> others = Others(object, horizontal);
    const bool shared = std::any_of(others.begin(), others.end(),
                                    [&](const TvPlotLayoutObject* other) { return other->ZOrder() == object->ZOrder(); });
    if (!shared) ShiftOthers(object->ZOrder(), horizontal, object, false, -1);
    UpdateSideLists();
}

TvPlotSideEntry TvPlotLayoutManager::SideEntry(TvPlotLayoutObject* object) {
    // The z-order part must come first, since UniqueCount reads it back from the first three
    // characters.
    return TvPlotSideEntry{object->GetZOrderSortKey() + object->GetStartPercentSortKey(), object};
}

// A stable sort of the reversed list: each entry as if inserted before the
// first one whose key is not smaller, in time n log n rather than n * n.
void TvPlotLayoutManager::SortSide(TvPlotSideList& list) {
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(), [](const TvPlotSideEntry& a, const TvPlotSideEntry& b) {
        return a.Key.compare(b.Key, Qt::CaseInsensitive) < 0;
    });
}

// Counts distinct z-orders and needs the list sorted by key. Z-orders 0, 0, 2 give 2; starting
// from -1 lets z-order 0 count.
int TvPlotLayoutManager::UniqueCount(const TvPlotSideList& list) {
    int count = 0;
    int previous = -1;
    for (const TvPlotSideEntry& entry : list) {
        const int zOrder = entry.Key.left(3).toInt();
        if (zOrder > previous) {
            ++count;
            previous = zOrder;
        }
    }
    return count;
}

void TvPlotLayoutManager::UpdateSideLists() {
    if (!FEnabled || FShifting || !FDataViewHorz || !FDataViewVert) return;
    for (TvPlotSideList* list : {&FTopList, &FBottomList, &FLeftList, &FRightList}) list->clear();
    for (TvPlotLayoutObject* object : LayoutObjects()) {
        // The placeholders only mark the dividing line and take no place in a list.
        if (IsDataView(object) || IsPlaceholder(object)) continue;
        Remember(object);
        if (object->IsHorz()) {
            // An object level with the placeholder goes to the bottom list, or to the left one in
            // the vertical case.
            const bool above = object->ZOrder() > FDataViewHorz->ZOrder();
            object->SetReverseSide(above);
            (above ? FTopList : FBottomList).push_back(SideEntry(object));
        } else {
            const bool right = object->ZOrder() > FDataViewVert->ZOrder();
            object->SetReverseSide(right);
            (right ? FRightList : FLeftList).push_back(SideEntry(object));
        }
    }
    // Sorting has to precede the counts, which rely on ascending z-orders.
    for (TvPlotSideList* list : {&FTopList, &FBottomList, &FLeftList, &FRightList}) SortSide(*list);
    FTopUniqueCount = UniqueCount(FTopList);
    FBottomUniqueCount = UniqueCount(FBottomList);
    FLeftUniqueCount = UniqueCount(FLeftList);
    FRightUniqueCount = UniqueCount(FRightList);
}

int TvPlotLayoutManager::VisibleCount(const TvPlotSideList& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const TvPlotSideEntry& entry) { return entry.Object->Visible(); }));
}

void TvPlotLayoutManager::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    // Z-orders set while disabled are kept as they are; only the lists are rebuilt.
    if (value) UpdateSideLists();
}

void TvPlotLayoutManager::SetXYAxesReverse(bool value) {
    if (FXYAxesReverse == value) return;
    FXYAxesReverse = value;
    // While disabled only the flag changes; NotificationInsert applies it to axes inserted later.
    if (!FEnabled) return;
    // Keyed by the z-order as plain decimal text, so "10" sorts before "2".
    std::vector<std::pair<QString, TvPlotAxis*>> axes;
    for (TvPlotLayoutObject* object : LayoutObjects())
        if (auto* axis = dynamic_cast<TvPlotAxis*>(object)) axes.emplace_back(QString::number(axis->ZOrder()), axis);
    // The keys are taken before the loop because every move below can change the z-orders of the
    // remaining axes.
    std::stable_sort(axes.begin(), axes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, axis] : axes) {
        // The order matters: RemoveZOrder closes the gap among objects of the old orientation, and
        // InsertZOrder looks for room among those of the new one.
        RemoveZOrder(axis);
        axis->SetHorizontal(axis->IsXAxis() ? !value : value);
        InsertZOrder(axis, 0, iidMerge);
    }
}

}  // namespace qv8::plot
