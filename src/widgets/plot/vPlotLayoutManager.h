#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "qv8/widgets/plot/vPlotManager.h"

namespace qv8::plot {

// Where the data view stands in the stacking of the bands: objects with a
// higher z-order than the placeholder lie above (or right of) the data view,
// the others below (or left of) it.
class TvPlotDataViewLayout : public TvPlotLayoutObject {
    Q_OBJECT
public:
    using TvPlotLayoutObject::TvPlotLayoutObject;
};

class TvPlotDataViewHorz : public TvPlotDataViewLayout {
    Q_OBJECT
public:
    using TvPlotDataViewLayout::TvPlotDataViewLayout;
};

class TvPlotDataViewVert : public TvPlotDataViewLayout {
    Q_OBJECT
public:
    using TvPlotDataViewLayout::TvPlotDataViewLayout;
};

namespace vPlotLayoutEnums {
Q_NAMESPACE
enum TvInsertDirection : std::uint8_t { iidMerge, iidBelow, iidAbove };
Q_ENUM_NS(TvInsertDirection)
}  // namespace vPlotLayoutEnums
using namespace vPlotLayoutEnums;

// One entry of a side list: the z-order and start-percent key and its
// object.
struct TvPlotSideEntry {
    QString Key;
    TvPlotLayoutObject* Object = nullptr;
};
using TvPlotSideList = std::vector<TvPlotSideEntry>;

// Keeps the z-orders of the plot's layout objects consistent and sorts them
// into four side lists around the data view. Holds every layout object of
// the plot without owning it.
//
// An object announces its removal from its base destructor, when its own
// fields can no longer be read; the manager therefore remembers each held
// object's z-order and orientation whenever they may have changed, and
// closes the gap a removed object leaves from what it remembered.
class TvPlotLayoutManager : public TvPlotObjectManagerCustom {
    Q_OBJECT
public:
    TvPlotLayoutManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                        TNotifyEvent onRename);
    ~TvPlotLayoutManager() override;

    // Creates and announces both data-view placeholders.
    void CreatePlaceholders();

    QString GetNamePrefix() const override { return QStringLiteral("Layout Object"); }
    bool Accepts(const TvPlotObject* object) const override {
        return dynamic_cast<const TvPlotLayoutObject*>(object) != nullptr;
    }
    void NotificationInsert(TvPlotObject* sender) override;

    bool XYAxesReverse() const { return FXYAxesReverse; }
    void SetXYAxesReverse(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    TvPlotDataViewHorz* DataViewHorz() const { return FDataViewHorz.get(); }
    TvPlotDataViewVert* DataViewVert() const { return FDataViewVert.get(); }

    const TvPlotSideList& TopList() const { return FTopList; }
    const TvPlotSideList& BottomList() const { return FBottomList; }
    const TvPlotSideList& LeftList() const { return FLeftList; }
    const TvPlotSideList& RightList() const { return FRightList; }
    int TopUniqueCount() const { return FTopUniqueCount; }
    int BottomUniqueCount() const { return FBottomUniqueCount; }
    int LeftUniqueCount() const { return FLeftUniqueCount; }
    int RightUniqueCount() const { return FRightUniqueCount; }
    static int VisibleCount(const TvPlotSideList& list);

    // Raises the list index error, or "Invalid class typecast".
    TvPlotLayoutObject* GetLayoutObject(int index) const;
    void InsertZOrder(TvPlotLayoutObject* newObject, int desiredZOrder, TvInsertDirection direction);
    void RemoveZOrder(TvPlotLayoutObject* object);
    void UpdateSideLists();

    // Every held object, in the manager's order.
    std::vector<TvPlotLayoutObject*> LayoutObjects() const;
    static bool IsDataView(const TvPlotObject* object);
    // A data view placeholder (DataViewHorz, DataViewVert).
    static bool IsPlaceholder(const TvPlotObject* object);

protected:
    void ObjectRemoved(TvPlotObject* sender) override;

private:
    struct TPlace {
        int ZOrder = 0;
        bool Horizontal = false;
    };
    void Remember(TvPlotLayoutObject* object);
    void LayoutChanged(QObject* sender);
    // Every held object of one orientation but the given one; data views
    // left out.
    std::vector<TvPlotLayoutObject*> Others(const TvPlotLayoutObject* object, bool horizontal) const;
    void ShiftOthers(int fromZOrder, bool horizontal, const TvPlotLayoutObject* except, bool inclusive, int delta);
    static TvPlotSideEntry SideEntry(TvPlotLayoutObject* object);
    // Sorts a side's entries, gathered in layout order, by key; among
    // entries of one key the later stands first.
    static void SortSide(TvPlotSideList& list);
    static int UniqueCount(const TvPlotSideList& list);

    bool FXYAxesReverse = false;
    std::unique_ptr<TvPlotDataViewHorz> FDataViewHorz;
    std::unique_ptr<TvPlotDataViewVert> FDataViewVert;
    bool FEnabled = false;
    // While objects are shifted, each one's layout change waits for the one
    // update of the side lists at the end.
    bool FShifting = false;
    TvPlotSideList FTopList;
    TvPlotSideList FBottomList;
    TvPlotSideList FLeftList;
    TvPlotSideList FRightList;
    int FLeftUniqueCount = 0;
    int FRightUniqueCount = 0;
    int FBottomUniqueCount = 0;
    int FTopUniqueCount = 0;
    std::map<const TvPlotObject*, TPlace> FPlaces;
};

}  // namespace qv8::plot
