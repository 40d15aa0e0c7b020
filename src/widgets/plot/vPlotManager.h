#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <cstdint>
#include <limits>
#include <deque>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotObjects.h"

class QMenu;

namespace qv8::plot {

class TvReader;
class TvWriter;
class TvPlotAxis;
class TvPlotXAxis;
class TvPlotYAxis;
class TvPlotChannelCustom;
class TvPlotDataView;
class TvPlotDataCursor;
class TvPlotLegend;
class TvPlotToolBar;
class TvPlotLabel;
class TvPlotLimit;
class TvPlotTable;
class TvPlotAnnotation;

// The objects a manager holds, each with the number its name carries after
// the kind's default-name prefix (0 for none), so that whether an object is
// held and the highest number in use are known without walking the list:
// naming each of n new objects then takes time independent of n.
class TvHeldObjectNames {
public:
    bool Contains(const TvPlotObject* object) const { return FNumbers.contains(object); }
    void Add(const TvPlotObject* object, long long number);
    void Remove(const TvPlotObject* object);
    // Ignored for an object not held.
    void Renumber(const TvPlotObject* object, long long number);
    long long Highest() const { return FUses.empty() ? 0 : FUses.rbegin()->first; }

private:
    void Use(long long number, int delta);

    std::unordered_map<const TvPlotObject*, long long> FNumbers;
    // Number (above 0) -> how many held names carry it.
    std::map<long long, int> FUses;
};

// The objects of a manager in the order they joined. Each carries the
// sequence number of its joining, which grows along the list, so an object's
// place is found by a binary search and one leaving either end costs
// constant time; names are indexed without regard to case. Removing every
// object, from either end, and looking objects up by name, even by names
// no object has, then take time in proportion to the objects.
class TvOrderedObjects {
public:
    const std::deque<TvPlotObject*>& Items() const { return FItems; }
    int Size() const { return static_cast<int>(FItems.size()); }
    TvPlotObject* At(int index) const { return FItems[static_cast<std::size_t>(index)]; }
    // Only for an object not held.
    void Append(TvPlotObject* object);
    // -1 for an object not held.
    int IndexOf(const TvPlotObject* object) const;
    void EraseAt(int index);
    // The first object whose name, as last noted, equals name ignoring case.
    TvPlotObject* FirstNamed(const QString& name) const;
    // Notes an object's new name; ignored for an object not held.
    void Rename(const TvPlotObject* object);

private:
    struct TEntry {
        std::uint64_t Sequence;
        QString FoldedName;
    };
    void Unname(const TEntry& entry);

    std::deque<TvPlotObject*> FItems;
    std::deque<std::uint64_t> FSequences;
    std::unordered_map<const TvPlotObject*, TEntry> FEntries;
    // Folded name -> the objects of that name by sequence.
    std::unordered_map<QString, std::map<std::uint64_t, TvPlotObject*>> FByName;
    std::uint64_t FNextSequence = 0;
};

// Makes a channel of a plot's channel class with the plot and the four
// owner callbacks.
using TvPlotChannelFactory = std::function<TvPlotChannelCustom*(IvPlotHost*, TNotifyEvent onChange,
                                                                 TNotifyEvent onInsert, TNotifyEvent onRemove,
                                                                 TNotifyEvent onRename)>;

// A plot keeps its objects in one manager per kind, in creation order. A
// manager names a new object, gives it its default references, passes the
// plot's notifications to the objects it holds, and (for the owning kinds)
// frees them. Managers talk to each other only through the master
// manager's four handlers, which every manager and object receives.
//
// A manager announces itself through OnInsert once it is whole (Announce),
// and its end through OnRemove from its destructor, after its owned objects
// are gone; the master tells managers apart by identity, not by class, since
// a manager being destroyed is no longer of its final class.
class TvPlotObjectManagerCustom : public QObject {
    Q_OBJECT
public:
    // Raises "Owner must be Assigned", then "OnChange event handler can not
    // be null", "OnInsert event handler can not be null", "OnRemove event
    // handler can not be null", "AOnRename event handler can not be null".
    TvPlotObjectManagerCustom(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                              TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TvPlotObjectManagerCustom() override;

    // Tells OnInsert of this manager (the master stores it in its field).
    void Announce();

    IvPlotHost* Owner() const { return FOwner; }
    int Count() const { return FList.Size(); }
    // Raises the list index error outside 0..Count - 1.
    TvPlotObject* GetObject(int index) const;
    const std::deque<TvPlotObject*>& Objects() const { return FList.Items(); }
    // Appends an object that is not yet held.
    void InsertObject(TvPlotObject* object);
    int GetIndex(const TvPlotObject* object) const;
    bool Holds(const TvPlotObject* object) const { return FHeld.Contains(object); }
    // Letter case ignored; none or -1 when no object has the name.
    TvPlotObject* GetObjectByName(const QString& value) const;
    int GetIndexByName(const QString& value) const;
    // The prefix, a blank and one more than the highest number that follows
    // the prefix in a held name. The numbers follow the renames the manager
    // is told of (NotificationRename or NameChanged), as the master tells
    // every naming manager of every rename.
    QString GetNextName() const;
    // Takes the entry out of the list; the object is neither freed nor told.
    void Delete(int index);
    virtual void Clear() {}
    bool DoWriteToStream() const { return Count() > 0; }
    // The objects as one collection: per object its stored published
    // properties between list markers.
    void WriteToStream(TvWriter& writer) const;
    // Clears the manager, then makes one object per stored entry, reads its
    // properties and announces it; an entry without a name gets the kind's
    // defaults when it is announced. An entry beyond maxCount raises
    // EReadError before its object is made.
    virtual void ReadFromStream(TvReader& reader, int maxCount = std::numeric_limits<int>::max());

    virtual TvPlotObject* CreateObject();
    virtual QString GetNamePrefix() const = 0;
    // Whether the manager holds objects of this class.
    virtual bool Accepts(const TvPlotObject* object) const = 0;

    virtual void NotificationInsert(TvPlotObject* sender);
    // senderKind is the manager of sender's kind, none when no kind manager
    // holds it: an object being destroyed is no longer of its own class.
    virtual void NotificationRemove(TvPlotObject* sender, const TvPlotObjectManagerCustom* senderKind);
    // Notes the new name of a held sender, then passes the rename to every
    // held object.
    virtual void NotificationRename(TvPlotObject* sender);
    // Only notes the new name of a held sender.
    void NameChanged(const TvPlotObject* sender);
    virtual void NotificationSetFocus(TvPlotObject* sender);
    // Another manager is going away: references to it are dropped.
    virtual void ManagerRemoved(const QObject*) {}

    const TNotifyEvent& OnChange() const { return FOnChange; }
    const TNotifyEvent& OnInsert() const { return FOnInsert; }
    const TNotifyEvent& OnRemove() const { return FOnRemove; }
    const TNotifyEvent& OnRename() const { return FOnRename; }

protected:
    // Called once an object has left the list.
    virtual void ObjectRemoved(TvPlotObject* sender);
    // The defaults of a newly named object besides its name.
    virtual void ApplyNewObjectDefaults(TvPlotObject* object);
    // Takes Sender out of the list (searching from the end), then
    // ObjectRemoved and OnChange.
    void RemoveFromList(TvPlotObject* sender);

private:
    // The number after the default-name prefix in name, 0 for none.
    long long NameNumber(const QString& name) const;

    TvOrderedObjects FList;
    TvHeldObjectNames FHeld;
    IvPlotHost* FOwner;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnRemove;
    TNotifyEvent FOnInsert;
    TNotifyEvent FOnRename;
};

// A manager that owns its objects: clearing frees them, and before an
// object is removed every other held object is told, so that it drops its
// references to it.
class TvPlotObjectOwnedManager : public TvPlotObjectManagerCustom {
    Q_OBJECT
public:
    using TvPlotObjectManagerCustom::TvPlotObjectManagerCustom;
    ~TvPlotObjectOwnedManager() override;

    // Frees every object, first to last; each unregisters itself through
    // the master.
    void Clear() override;
    // Held objects are told only when their kind keeps references to
    // objects of the sender's kind (HeldObjectsMayRefer), so that removing n
    // objects does not tell every object of the plot n times.
    void NotificationRemove(TvPlotObject* sender, const TvPlotObjectManagerCustom* senderKind) override;

protected:
    // Whether objects of this kind may keep a reference to objects of
    // senderKind (a kind known to the manager). A kind whose objects refer
    // to others, by a pointer they must drop when the other goes, says so
    // here: none by default.
    virtual bool HeldObjectsMayRefer(const TvPlotObjectManagerCustom*) const { return false; }
};

// The generic per-kind manager: holds and creates objects of class T (and
// accepts its descendants). New kinds of plot object join a plot through
// one more instance of this template.
template <class T>
class TvPlotKindManager : public TvPlotObjectOwnedManager {
public:
    TvPlotKindManager(QString prefix, IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                      TNotifyEvent onRemove, TNotifyEvent onRename)
        : TvPlotObjectOwnedManager(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                   std::move(onRename)),
          FPrefix(std::move(prefix)) {}

    QString GetNamePrefix() const override { return FPrefix; }
    bool Accepts(const TvPlotObject* object) const override { return dynamic_cast<const T*>(object) != nullptr; }
    TvPlotObject* CreateObject() override {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else
            return new T(Owner(), OnChange(), OnInsert(), OnRemove(), OnRename());
    }

    // Raises the list index error, or "Invalid class typecast" for an entry
    // of another class.
    T* Get(int index) const {
        auto* object = dynamic_cast<T*>(GetObject(index));
        if (!object) throw Exception(QStringLiteral("Invalid class typecast"));
        return object;
    }
    T* GetByName(const QString& value) const { return dynamic_cast<T*>(GetObjectByName(value)); }
    T* First() const { return Count() > 0 ? dynamic_cast<T*>(GetObject(0)) : nullptr; }

private:
    QString FPrefix;
};

// Axis kinds title a new axis with its name.
template <class T>
class TvPlotAxisKindManager : public TvPlotKindManager<T> {
public:
    using TvPlotKindManager<T>::TvPlotKindManager;

protected:
    void ApplyNewObjectDefaults(TvPlotObject* object) override;
    // An axis keeps its reference and alignment axes.
    bool HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const override;
};

using TvPlotToolBarManager = TvPlotKindManager<TvPlotToolBar>;
using TvPlotXAxisManager = TvPlotAxisKindManager<TvPlotXAxis>;
using TvPlotYAxisManager = TvPlotAxisKindManager<TvPlotYAxis>;
using TvPlotTableManager = TvPlotKindManager<TvPlotTable>;

// A legend lists channels.
class TvPlotLegendManager : public TvPlotKindManager<TvPlotLegend> {
public:
    using TvPlotKindManager<TvPlotLegend>::TvPlotKindManager;

protected:
    bool HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const override;
};

// The two axis managers whose first axes name the default axes of new
// channels, data views and limits.
struct TvPlotAxisManagers {
    TvPlotXAxisManager* X = nullptr;
    TvPlotYAxisManager* Y = nullptr;
    QString FirstXName() const;
    QString FirstYName() const;
    // Forgets a manager that is going away.
    void Forget(const QObject* manager);
};

// Channels: of the plot's channel class, titled with their name, coloured
// by the least used colour of a fixed sequence, bound to the first axes.
class TvPlotChannelManager : public TvPlotKindManager<TvPlotChannelCustom> {
public:
    TvPlotChannelManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename);

    TvPlotAxisManagers& AxisManagers() { return FAxes; }
    const TvPlotChannelFactory& ChannelClass() const { return FChannelClass; }
    void SetChannelClass(TvPlotChannelFactory value) { FChannelClass = std::move(value); }

    // Raises "Channel Class not Assigned" when the plot has not chosen its
    // channel class.
    TvPlotObject* CreateObject() override;
    void ManagerRemoved(const QObject* manager) override { FAxes.Forget(manager); }
    // Red for the first two channels; then the first colour of the sequence
    // that the fewest channels use.
    TColor GetNextChannelColor() const;
    // Counting the colours in use for each unnamed channel of a stream would
    // take time in the square of their number: the read keeps the counts as
    // its channels come in.
    void ReadFromStream(TvReader& reader, int maxCount = std::numeric_limits<int>::max()) override;
    void NotificationInsert(TvPlotObject* sender) override;
    // The colour each new channel gets in place of GetNextChannelColor while
    // set: a plot file's loader colours its channels red itself, so counting
    // the colours in use for each of them would only cost time.
    void SetNewChannelColor(std::optional<TColor> value) { FNewChannelColor = value; }
    static const std::vector<TColor>& ColorSequence();

protected:
    void ApplyNewObjectDefaults(TvPlotObject* object) override;
    // A channel keeps its two axes.
    bool HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const override;

private:
    // Per colour of the sequence, the channels that use it.
    using TColorCounts = std::vector<int>;
    TColorCounts CountColors() const;
    static void CountColor(TColorCounts& counts, TColor color);
    // The next colour for channel, which is held already.
    TColor NextColorFor(const TvPlotChannelCustom& channel) const;

    TvPlotAxisManagers FAxes;
    TvPlotChannelFactory FChannelClass;
    std::optional<TColor> FNewChannelColor;
    // The colours of the channels read so far, while a stream is read.
    std::optional<TColorCounts> FReadColors;
};

class TvPlotDataViewManager : public TvPlotKindManager<TvPlotDataView> {
public:
    TvPlotDataViewManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                          TNotifyEvent onRename);
    TvPlotAxisManagers& AxisManagers() { return FAxes; }
    void ManagerRemoved(const QObject* manager) override { FAxes.Forget(manager); }

protected:
    void ApplyNewObjectDefaults(TvPlotObject* object) override;
    // A data view keeps its grid axes and the object under the mouse, which
    // may be of any kind.
    bool HeldObjectsMayRefer(const TvPlotObjectManagerCustom*) const override { return true; }

private:
    TvPlotAxisManagers FAxes;
};

class TvPlotDataCursorManager : public TvPlotKindManager<TvPlotDataCursor> {
public:
    TvPlotDataCursorManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                            TNotifyEvent onRemove, TNotifyEvent onRename);
    TvPlotChannelManager* ChannelManager() const { return FChannelManager; }
    void SetChannelManager(TvPlotChannelManager* value) { FChannelManager = value; }
    TvPlotDataViewManager* DataViewManager() const { return FDataViewManager; }
    void SetDataViewManager(TvPlotDataViewManager* value) { FDataViewManager = value; }
    void ManagerRemoved(const QObject* manager) override;

protected:
    void ApplyNewObjectDefaults(TvPlotObject* object) override;
    // A cursor keeps its channel and data view.
    bool HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const override;

private:
    TvPlotChannelManager* FChannelManager = nullptr;
    TvPlotDataViewManager* FDataViewManager = nullptr;
};

class TvPlotLabelManager : public TvPlotKindManager<TvPlotLabel> {
public:
    TvPlotLabelManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                       TNotifyEvent onRename);

protected:
    void ApplyNewObjectDefaults(TvPlotObject* object) override;
};

// Limits: bound to the first X and Y axes.
class TvPlotLimitManager : public TvPlotKindManager<TvPlotLimit> {
public:
    TvPlotLimitManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                       TNotifyEvent onRename);
    TvPlotAxisManagers& AxisManagers() { return FAxes; }
    void ManagerRemoved(const QObject* manager) override { FAxes.Forget(manager); }

protected:
    void ApplyNewObjectDefaults(TvPlotObject* object) override;
    // A limit keeps its two axes.
    bool HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const override;

private:
    TvPlotAxisManagers FAxes;
};

// Annotations keep the name they come with, even an empty one (as stored
// plots and annotation files hold them); the plot tells them apart by their
// index. A new annotation is placed on the first data view at
// once, so that its coordinates convert before the first paint (each paint
// places every annotation on it again).
class TvPlotAnnotationManager : public TvPlotKindManager<TvPlotAnnotation> {
public:
    TvPlotAnnotationManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                            TNotifyEvent onRemove, TNotifyEvent onRename);
    TvPlotDataViewManager* DataViewManager() const { return FDataViewManager; }
    void SetDataViewManager(TvPlotDataViewManager* value) { FDataViewManager = value; }
    void ManagerRemoved(const QObject* manager) override;
    void NotificationInsert(TvPlotObject* sender) override;

protected:
    // An annotation keeps its channel and data view.
    bool HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const override;

private:
    TvPlotDataViewManager* FDataViewManager = nullptr;
};

// Every object of the plot, not owned: routes input to the objects the
// user has selected.
class TvPlotObjectManager : public TvPlotObjectManagerCustom {
    Q_OBJECT
public:
    using TvPlotObjectManagerCustom::TvPlotObjectManagerCustom;

    QString GetNamePrefix() const override { return QStringLiteral("n/a"); }
    bool Accepts(const TvPlotObject*) const override { return true; }
    // Raises "Object Manager does not support creation of objects".
    TvPlotObject* CreateObject() override;
    // Objects keep the names they have.
    void NotificationInsert(TvPlotObject* sender) override;

    void ClearAllUserSelections();
    void SetShiftState(TShiftState value);
    void MouseDownFocusObjects(TMouseButton button, TShiftState shift, int x, int y, int screenX, int screenY,
                               QMenu* popupMenu);
    void MouseMoveFocusObjects(TvHintData& hintData, TShiftState shift, int x, int y, int screenX, int screenY,
                               bool dblClickActive);
    void MouseUpFocusObjects(TMouseButton button, TShiftState shift, int x, int y, int screenX, int screenY,
                             bool dblClickActive, QMenu* popupMenu);
    void KeyDownFocusObjects(int& charCode, TShiftState shift, QMenu* popupMenu);
    // Every selected object gets the wheel, also after one took it.
    bool MouseWheelFocusObjects(int wheelDelta, TShiftState shift, QPoint mousePos);
    // Drops every object's remove, layout and change callbacks, so that
    // objects freed while the plot is destroyed tell nobody.
    void ShutDownSetup();

private:
    // The selected objects now; the list may change while they handle input.
    std::vector<TvPlotObject*> Selected() const;
    template <typename F>
    void ForEachStillSelected(F action);
};

}  // namespace qv8::plot
