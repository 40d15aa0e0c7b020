/*
 * Keeps the collections behind a plot: an ordered, name-indexed list, a tally of the default-name
 * numbers in use, one manager for each kind of object, and a manager that takes objects of every
 * kind and passes input to the selected ones. An object that reaches NotificationInsert is listed
 * first; one without a name then normally gets the next default name and, after that, the defaults
 * of its kind, such as a title, a colour or the first axes. On removal, an owning manager first
 * tells the objects that may refer to the leaving one and then drops it from the list. Loops that
 * call out to objects mostly walk a copy of the list, because a handler may add or remove entries.
 * Managers point at one another without ownership, so those pointers must be cleared when the
 * manager they name goes away.
 */
#include "qv8/widgets/plot/vPlotManager.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <QPointer>
#include <QScopeGuard>

#include "qv8/widgets/plot/base/vFiler.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotLimit.h"
#include "qv8/widgets/plot/vPlotTable.h"
#include "qv8/widgets/plot/vPlotToolBar.h"

namespace qv8::plot {
namespace {

[[noreturn]] void RaiseIndex(int index) { throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index)); }

// The first colour of the sequence that the fewest channels use.
TColor LeastUsedColor(const std::vector<TColor>& sequence, const std::vector<int>& counts) {
    // On a tie min_element returns the earliest entry, so counts of 1, 0, 0 pick the second
    // colour. The counts run parallel to the sequence and must not be empty.
    const auto fewest = std::min_element(counts.begin(), counts.end());
    return sequence[static_cast<std::size_t>(fewest - counts.begin())];
}

// The number after a default-name prefix: leading blanks skipped, digits
// read into 64 bits. Values at or above INT_MAX are not taken, so a stored
// "Channel 2147483647" cannot make the next name overflow.
bool ParseNameNumber(const QString& rest, long long& number) {
    const QString trimmed = [&] {
        int start = 0;
        while (start < rest.size() && rest.at(start) == QLatin1Char(' ')) ++start;
        return rest.mid(start);
    }();
    // The whole rest must be a number: " 12" gives 12, while "3 copy" fails. Negative numbers pass
    // here and are turned away by NameNumber.
    bool ok = false;
    number = trimmed.toLongLong(&ok);
    return ok && number < INT_MAX;
}

// A null kind gives false here and in the two tests below, so callers that treat an unknown kind
// differently must check for null themselves.
bool IsAxisKind(const TvPlotObjectManagerCustom* kind) {
    return dynamic_cast<const TvPlotXAxisManager*>(kind) || dynamic_cast<const TvPlotYAxisManager*>(kind);
}

bool IsChannelKind(const TvPlotObjectManagerCustom* kind) {
    return dynamic_cast<const TvPlotChannelManager*>(kind) != nullptr;
}

bool IsChannelOrDataViewKind(const TvPlotObjectManagerCustom* kind) {
    return dynamic_cast<const TvPlotChannelManager*>(kind) || dynamic_cast<const TvPlotDataViewManager*>(kind);
}

}  // namespace

// ---- TvOrderedObjects ----

void TvOrderedObjects::Append(TvPlotObject* object) {
    // Sequence numbers only grow and are never reused, so FSequences stays sorted and parallel to
    // FItems even after erasures. The object must not be listed yet: a second Append would
    // duplicate it in the vectors while FEntries kept the first entry. InsertObject checks for
    // this.
    const TEntry entry{FNextSequence++, object->Name().toCaseFolded()};
    FItems.push_back(object);
    FSequences.push_back(entry.Sequence);
    FByName[entry.FoldedName].emplace(entry.Sequence, object);
    FEntries.emplace(object, entry);
}

// Finds the position by binary search instead of a scan: with sequences 0, 2, 5 left, the object
// holding 5 is at index 2. The pointer is only a lookup key and the object itself is not read.
// Returns -1 for an object that is not listed, null included.
int TvOrderedObjects::IndexOf(const TvPlotObject* object) const {
    const auto entry = FEntries.find(object);
    if (entry == FEntries.end()) return -1;
    const auto at = std::lower_bound(FSequences.begin(), FSequences.end(), entry->second.Sequence);
    return static_cast<int>(at - FSequences.begin());
}

// Works from the folded name stored in the entry, not from the object's current name, so the
// object may already be destroyed. Unname has to run before the entry it reads is erased. The
// index must be valid; callers check it.
void TvOrderedObjects::EraseAt(int index) {
    TvPlotObject* object = At(index);
    const auto entry = FEntries.find(object);
    Unname(entry->second);
    FEntries.erase(entry);
    FItems.erase(FItems.begin() + index);
    FSequences.erase(FSequences.begin() + index);
}

// Names compare without regard to case, and several objects may share one. Taking the first
// element without a test relies on Unname never leaving an empty group behind.
TvPlotObject* TvOrderedObjects::FirstNamed(const QString& name) const {
    const auto named = FByName.find(name.toCaseFolded());
    return named == FByName.end() ? nullptr : named->second.begin()->second;
}

// The object keeps its sequence number and so its place in the list; only the name index changes.
// A change of case alone folds to the same text and needs no work.
void TvOrderedObjects::Rename(const TvPlotObject* object) {
    const auto entry = FEntries.find(object);
    if (entry == FEntries.end()) return;
    QString folded = object->Name().toCaseFolded();
    if (folded == entry->second.FoldedName) return;
    // The old group is found through the stored name, so this must come before that name is
    // overwritten.
    Unname(entry->second);
    entry->second.FoldedName = std::move(folded);
    FByName[entry->second.FoldedName].emplace(entry->second.Sequence, const_cast<TvPlotObject*>(object));
}

// The entry must still carry the name it was filed under. Dropping a group with its last member
// keeps FirstNamed from meeting an empty one.
void TvOrderedObjects::Unname(const TEntry& entry) {
    const auto named = FByName.find(entry.FoldedName);
    named->second.erase(entry.Sequence);
    if (named->second.empty()) FByName.erase(named);
}

// ---- TvHeldObjectNames ----

void TvHeldObjectNames::Add(const TvPlotObject* object, long long number) {
    // Adding an object twice must not count its number twice, or the number would stay in use
    // after the object is removed.
    if (!FNumbers.try_emplace(object, number).second) return;
    Use(number, +1);
}

void TvHeldObjectNames::Remove(const TvPlotObject* object) {
    const auto held = FNumbers.find(object);
    if (held == FNumbers.end()) return;
    Use(held->second, -1);
    FNumbers.erase(held);
}

// Moves one use from the old number to the new one. Objects that were never added are ignored.
void TvHeldObjectNames::Renumber(const TvPlotObject* object, long long number) {
    const auto held = FNumbers.find(object);
    if (held == FNumbers.end() || held->second == number) return;
    Use(held->second, -1);
    held->second = number;
    Use(number, +1);
}

// Counts uses because names may repeat: with two objects called "Channel 3", removing one leaves 3
// in use, and removing the other frees it. Zero stands for a name without a default number and is
// not counted.
void TvHeldObjectNames::Use(long long number, int delta) {
    if (number <= 0) return;
    const auto uses = FUses.try_emplace(number, 0).first;
    uses->second += delta;
    if (uses->second <= 0) FUses.erase(uses);
}

// ---- TvPlotObjectManagerCustom ----

TvPlotObjectManagerCustom::TvPlotObjectManagerCustom(IvPlotHost* owner, TNotifyEvent onChange,
                                                     TNotifyEvent onInsert, TNotifyEvent onRemove,
                                                     TNotifyEvent onRename) {
    // All five arguments are checked before anything is stored. A throw here also means the
    // destructor does not run, so no removal is reported for a manager that was never complete.
    if (!owner) throw Exception(QStringLiteral("Owner must be Assigned"));
    if (!onChange) throw Exception(QStringLiteral("OnChange event handler can not be null"));
    if (!onInsert) throw Exception(QStringLiteral("OnInsert event handler can not be null"));
    if (!onRemove) throw Exception(QStringLiteral("OnRemove event handler can not be null"));
    if (!onRename) throw Exception(QStringLiteral("AOnRename event handler can not be null"));
    FOwner = owner;
    FOnChange = std::move(onChange);
    FOnInsert = std::move(onInsert);
    FOnRemove = std::move(onRemove);
    FOnRename = std::move(onRename);
}

TvPlotObjectManagerCustom::~TvPlotObjectManagerCustom() {
    // The derived parts are already destroyed at this point, so the handler can use the pointer to
    // tell which manager is going, but virtual calls on it reach only this class.
    if (FOnRemove) FOnRemove(this);
}

// Separate from the constructor, where virtual calls made by the handler would not yet reach the
// derived class.
void TvPlotObjectManagerCustom::Announce() { FOnInsert(this); }

TvPlotObject* TvPlotObjectManagerCustom::GetObject(int index) const {
    if (index < 0 || index >= Count()) RaiseIndex(index);
    return FList.At(index);
}

void TvPlotObjectManagerCustom::InsertObject(TvPlotObject* object) {
    // Inserting a held object again changes nothing, which keeps the list and the number tally in
    // step.
    if (Holds(object)) return;
    FList.Append(object);
    FHeld.Add(object, NameNumber(object->Name()));
}

int TvPlotObjectManagerCustom::GetIndex(const TvPlotObject* object) const { return FList.IndexOf(object); }

TvPlotObject* TvPlotObjectManagerCustom::GetObjectByName(const QString& value) const {
    return FList.FirstNamed(value);
}

int TvPlotObjectManagerCustom::GetIndexByName(const QString& value) const {
    return FList.IndexOf(FList.FirstNamed(value));
}

// Counts on from the highest number in use and does not fill gaps: with "Channel 1" and "Channel
// 5" held, the next name is "Channel 6".
QString TvPlotObjectManagerCustom::GetNextName() const {
    return GetNamePrefix() + QLatin1Char(' ') + QString::number(FHeld.Highest() + 1);
}

// For the prefix "Channel", both "channel 7" and "Channel7" give 7. "Channel -2", "Channel 7b" and
// "Pump" give 0, meaning that the name takes no part in default numbering.
long long TvPlotObjectManagerCustom::NameNumber(const QString& name) const {
    const QString prefix = GetNamePrefix();
    if (!name.startsWith(prefix, Qt::CaseInsensitive)) return 0;
    long long number = 0;
    return ParseNameNumber(name.mid(prefix.size()), number) && number > 0 ? number : 0;
}

// Brings both the number tally and the name index up to date. Until this has run, lookups still
// find the object under its old name.
void TvPlotObjectManagerCustom::NameChanged(const TvPlotObject* sender) {
    if (!Holds(sender)) return;
    FHeld.Renumber(sender, NameNumber(sender->Name()));
    FList.Rename(sender);
}

// Only takes the object off the list: it is not freed here, and neither ObjectRemoved nor the
// change handler is called, unlike in RemoveFromList.
void TvPlotObjectManagerCustom::Delete(int index) {
    if (index < 0 || index >= Count()) RaiseIndex(index);
    FHeld.Remove(FList.At(index));
    FList.EraseAt(index);
}

// A kind that cannot create objects leaves this null, which ReadFromStream reports as an
// exception.
TvPlotObject* TvPlotObjectManagerCustom::CreateObject() { return nullptr; }

// Each object is wrapped in a list of its own inside the collection, and one more end mark closes
// the whole. ReadFromStream expects exactly this nesting, so the two must change together.
void TvPlotObjectManagerCustom::WriteToStream(TvWriter& writer) const {
    writer.WriteCollection();
    for (TvPlotObject* object : FList.Items()) {
        writer.WriteListBegin();
        writer.WriteObject(object);
        writer.WriteListEnd();
    }
    writer.WriteListEnd();
}

void TvPlotObjectManagerCustom::ReadFromStream(TvReader& reader, int maxCount) {
    // The old objects go before the stream is looked at, so a stream without a collection leaves
    // the manager empty.
    Clear();
    if (!reader.ReadCollection()) return;
    for (int read = 0; !reader.EndOfList(); ++read) {
        // Checked before the item is created: with a limit of 2, the third item raises the error.
        // The objects inserted up to then stay.
        if (read == maxCount)
            throw EReadError(QStringLiteral("Error reading %1 objects: a plot holds at most %2")
                                 .arg(GetNamePrefix())
                                 .arg(maxCount));
        // Owned here until it is inserted, so a damaged item frees it.
        std::unique_ptr<TvPlotObject> object(CreateObject());
        if (!object) throw Exception(QStringLiteral("Object Manager does not support creation of objects"));
        reader.ReadListBegin();
        reader.ReadObject(object.get());
        reader.ReadListEnd();
        // Ownership is given up before the insertion is announced. The properties have been read
        // by now, so a name from the stream is already set when defaults would be considered.
        object.release()->DoInsert();
    }
    reader.ReadListEnd();
}

void TvPlotObjectManagerCustom::NotificationInsert(TvPlotObject* sender) {
    if (!sender || !Accepts(sender)) return;
    // The object is listed before it is named, so that NameChanged finds it held and records its
    // new number. The name in turn comes before the defaults, since some kinds copy it into a
    // title or caption. An object that arrives with a name keeps its own settings.
    InsertObject(sender);
    if (!sender->Name().isEmpty()) return;
    sender->SetName(GetNextName());
    ApplyNewObjectDefaults(sender);
}

void TvPlotObjectManagerCustom::NotificationRemove(TvPlotObject* sender, const TvPlotObjectManagerCustom*) {
    RemoveFromList(sender);
}

// Does not free the object, and does nothing if it is not listed. The object is out of both
// indexes before ObjectRemoved and the change handler run, so they see the list without it.
void TvPlotObjectManagerCustom::RemoveFromList(TvPlotObject* sender) {
    const int index = FList.IndexOf(sender);
    if (index < 0) return;
    FList.EraseAt(index);
    FHeld.Remove(sender);
    ObjectRemoved(sender);
    if (FOnChange) FOnChange(this);
}

void TvPlotObjectManagerCustom::NotificationRename(TvPlotObject* sender) {
    // The index is updated before the held objects are told, so a lookup by name made during their
    // handling finds the new name.
    NameChanged(sender);
    const std::vector<TvPlotObject*> objects(Objects().begin(), Objects().end());
    for (TvPlotObject* object : objects) object->NotificationRename(sender);
}

// Handling the focus change may remove objects, so the loop walks a copy and asks Holds again
// before touching each one.
void TvPlotObjectManagerCustom::NotificationSetFocus(TvPlotObject* sender) {
    const std::vector<TvPlotObject*> objects(Objects().begin(), Objects().end());
    for (TvPlotObject* object : objects)
        if (Holds(object)) object->NotificationSetFocus(sender);
}

void TvPlotObjectManagerCustom::ObjectRemoved(TvPlotObject*) {}
void TvPlotObjectManagerCustom::ApplyNewObjectDefaults(TvPlotObject*) {}

// ---- TvPlotObjectOwnedManager ----

TvPlotObjectOwnedManager::~TvPlotObjectOwnedManager() { Clear(); }

// Walks a copy because every delete may shorten the list. Holds needs only the address, so it can
// be asked about an object that is already gone.
void TvPlotObjectOwnedManager::Clear() {
    const std::vector<TvPlotObject*> objects(Objects().begin(), Objects().end());
    for (TvPlotObject* object : objects) {
        // An object may already have been freed by an earlier one.
        if (!Holds(object)) continue;
        const int before = Count();
        delete object;
        // Without a master wired to it the object cannot unregister itself.
        if (Count() == before) RemoveFromList(object);
    }
}

void TvPlotObjectOwnedManager::NotificationRemove(TvPlotObject* sender, const TvPlotObjectManagerCustom* senderKind) {
    // The notice may concern this manager itself, which is not one of its own objects.
    if (static_cast<QObject*>(sender) == static_cast<QObject*>(this)) return;
    // An object of no known kind may be anything.
    if (!senderKind || HeldObjectsMayRefer(senderKind)) {
        const std::vector<TvPlotObject*> objects(Objects().begin(), Objects().end());
        for (TvPlotObject* object : objects)
            if (object != sender) object->NotificationRemove(sender);
    }
    // Comes last, so the held objects drop their references while the sender is still listed here.
    RemoveFromList(sender);
}

bool TvPlotLegendManager::HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const {
    return IsChannelKind(senderKind);
}

// ---- Axis kinds ----

template <class T>
void TvPlotAxisKindManager<T>::ApplyNewObjectDefaults(TvPlotObject* object) {
    // Relies on the name having been assigned just before. The cast relies on Accepts having let
    // in only objects of this kind.
    static_cast<TvPlotAxis*>(object)->SetTitle(object->Name());
}

template <class T>
bool TvPlotAxisKindManager<T>::HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const {
    return IsAxisKind(senderKind);
}

// The member templates are defined in this source file, so other units can link only against the
// axis types instantiated here; a further type needs its own line.
template class TvPlotAxisKindManager<TvPlotXAxis>;
template class TvPlotAxisKindManager<TvPlotYAxis>;

// An absent manager and an empty one both give an empty name, so callers test the count first and
// leave a name alone when there is no axis to offer.
QString TvPlotAxisManagers::FirstXName() const { return X && X->Count() > 0 ? X->GetObject(0)->Name() : QString(); }
QString TvPlotAxisManagers::FirstYName() const { return Y && Y->Count() > 0 ? Y->GetObject(0)->Name() : QString(); }

// Only compares addresses, so it works for a manager that is already being destroyed. Both
// managers are merely pointed to, not owned.
void TvPlotAxisManagers::Forget(const QObject* manager) {
    if (manager == X) X = nullptr;
    if (manager == Y) Y = nullptr;
}

// ---- Limits ----

TvPlotLimitManager::TvPlotLimitManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                       TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotKindManager(QStringLiteral("Limit"), owner, std::move(onChange), std::move(onInsert),
                        std::move(onRemove), std::move(onRename)) {}

void TvPlotLimitManager::ApplyNewObjectDefaults(TvPlotObject* object) {
    auto* limit = static_cast<TvPlotLimit*>(object);
    // The two axes are handled independently: with an X axis but no Y axis, only the X name is
    // set.
    if (FAxes.X && FAxes.X->Count() > 0) limit->SetXAxisName(FAxes.FirstXName());
    if (FAxes.Y && FAxes.Y->Count() > 0) limit->SetYAxisName(FAxes.FirstYName());
}

bool TvPlotLimitManager::HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const {
    return IsAxisKind(senderKind);
}

// ---- Annotations ----

TvPlotAnnotationManager::TvPlotAnnotationManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                                 TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotKindManager(QStringLiteral("Annotation"), owner, std::move(onChange), std::move(onInsert),
                        std::move(onRemove), std::move(onRename)) {}

// Without this, the next annotation inserted would ask a destroyed manager for its data view.
void TvPlotAnnotationManager::ManagerRemoved(const QObject* manager) {
    if (manager == FDataViewManager) FDataViewManager = nullptr;
}

bool TvPlotAnnotationManager::HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const {
    return IsChannelOrDataViewKind(senderKind);
}

// Replaces the shared insertion: an annotation gets no default name here, and even a named one is
// given a data view if it has none. A view that is already set is kept.
void TvPlotAnnotationManager::NotificationInsert(TvPlotObject* sender) {
    if (!sender || !Accepts(sender)) return;
    InsertObject(sender);
    auto* annotation = static_cast<TvPlotAnnotation*>(sender);
    if (!annotation->DataView() && FDataViewManager) annotation->SetDataView(FDataViewManager->First());
}

// ---- Channels ----

TvPlotChannelManager::TvPlotChannelManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                           TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotKindManager(QStringLiteral("Channel"), owner, std::move(onChange), std::move(onInsert),
                        std::move(onRemove), std::move(onRename)) {}

// The channel class is a factory and must be assigned before channels are created or read from a
// stream. New channels get this manager's own owner and handlers.
TvPlotObject* TvPlotChannelManager::CreateObject() {
    if (!FChannelClass) throw Exception(QStringLiteral("Channel Class not Assigned"));
    return FChannelClass(Owner(), OnChange(), OnInsert(), OnRemove(), OnRename());
}

void TvPlotChannelManager::ReadFromStream(TvReader& reader, int maxCount) {
    // Cleared before counting so that the tally starts from an empty list; otherwise the colours
    // of channels about to be freed would be counted.
    Clear();
    FReadColors = CountColors();
    // Ends the tally even when reading throws. Left in place, it would go stale and keep steering
    // the colours of channels added later.
    const auto done = qScopeGuard([this] { FReadColors.reset(); });
    TvPlotKindManager::ReadFromStream(reader, maxCount);
}

void TvPlotChannelManager::NotificationInsert(TvPlotObject* sender) {
    TvPlotKindManager::NotificationInsert(sender);
    // Counted after the shared insertion, which may still choose the colour through NextColorFor.
    // Counting earlier would record a colour about to be replaced and count the new channel twice
    // in that choice.
    if (FReadColors && sender && Accepts(sender))
        CountColor(*FReadColors, static_cast<TvPlotChannelCustom*>(sender)->Color());
}

void TvPlotChannelManager::ApplyNewObjectDefaults(TvPlotObject* object) {
    auto* channel = static_cast<TvPlotChannelCustom*>(object);
    channel->SetTitleText(channel->Name());
    channel->SetColor(NextColorFor(*channel));
    if (FAxes.X && FAxes.X->Count() > 0) channel->SetXAxisName(FAxes.FirstXName());
    if (FAxes.Y && FAxes.Y->Count() > 0) channel->SetYAxisName(FAxes.FirstYName());
}

bool TvPlotChannelManager::HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const {
    return IsAxisKind(senderKind);
}

// The order matters: it decides ties, so a plot with few channels uses the colours from the front.
// Red is in the low byte, so the first entry is red. Every count vector is indexed in parallel
// with this list.
const std::vector<TColor>& TvPlotChannelManager::ColorSequence() {
    static const std::vector<TColor> sequence{
        0x0000FF, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFFFFFF, 0x000080, 0x008000, 0x008080,
        0x800000, 0x800080, 0x808000, 0x808080, 0x0000C0, 0x00C000, 0x00C0C0, 0xC00000, 0xC000C0, 0xC0C000,
        0xC0C0C0, 0x0080FF, 0x8000FF, 0x8080FF, 0xFF0080, 0xFF8000, 0xFF8080, 0x00FF80, 0x80FF00, 0x80FF80};
    return sequence;
}

TvPlotChannelManager::TColorCounts TvPlotChannelManager::CountColors() const {
    TColorCounts counts(ColorSequence().size(), 0);
    for (int i = 0; i < Count(); ++i) CountColor(counts, Get(i)->Color());
    return counts;
}

// Colours outside the sequence are not counted and so do not affect the choice.
void TvPlotChannelManager::CountColor(TColorCounts& counts, TColor color) {
    const std::vector<TColor>& sequence = ColorSequence();
    const auto it = std::find(sequence.begin(), sequence.end(), color);
    if (it != sequence.end()) ++counts[static_cast<std::size_t>(it - sequence.begin())];
}

TColor TvPlotChannelManager::GetNextChannelColor() const {
    const std::vector<TColor>& sequence = ColorSequence();
    // The new channel is already held when this is asked, so a count of 1 means it is the first.
    // Without this test its own starting colour would count, and a first channel starting out red
    // would be moved on to the second colour.
    if (Count() < 2) return sequence.front();
    return LeastUsedColor(sequence, CountColors());
}

// While a stream is read the counts of the channels read before are kept;
// the new channel, already held, adds its own colour as a full count would.
TColor TvPlotChannelManager::NextColorFor(const TvPlotChannelCustom& channel) const {
    // A fixed colour, when set, overrides the rotation for every new channel.
    if (FNewChannelColor) return *FNewChannelColor;
    if (!FReadColors) return GetNextChannelColor();
    const std::vector<TColor>& sequence = ColorSequence();
    if (Count() < 2) return sequence.front();
    // Works on a copy because the channel's present colour is about to be replaced;
    // NotificationInsert adds the final one to the kept tally. If earlier channels use the first
    // two colours and the new one starts with the first, the counts begin 2, 1, 0 and the third
    // colour is chosen.
    TColorCounts counts = *FReadColors;
    CountColor(counts, channel.Color());
    return LeastUsedColor(sequence, counts);
}

// ---- Data views ----

TvPlotDataViewManager::TvPlotDataViewManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                             TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotKindManager(QStringLiteral("Data View"), owner, std::move(onChange), std::move(onInsert),
                        std::move(onRemove), std::move(onRename)) {}

void TvPlotDataViewManager::ApplyNewObjectDefaults(TvPlotObject* object) {
    auto* view = static_cast<TvPlotDataView*>(object);
    // A new view's grid follows the first axis of each direction; with no axis in a direction,
    // that grid name stays as it was.
    if (FAxes.X && FAxes.X->Count() > 0) view->SetGridXAxisName(FAxes.FirstXName());
    if (FAxes.Y && FAxes.Y->Count() > 0) view->SetGridYAxisName(FAxes.FirstYName());
}

// ---- Data cursors ----

TvPlotDataCursorManager::TvPlotDataCursorManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                                 TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotKindManager(QStringLiteral("Cursor"), owner, std::move(onChange), std::move(onInsert),
                        std::move(onRemove), std::move(onRename)) {}

// Both pointers are read when the next cursor gets its defaults, so each must be cleared when its
// manager goes away.
void TvPlotDataCursorManager::ManagerRemoved(const QObject* manager) {
    if (manager == FChannelManager) FChannelManager = nullptr;
    if (manager == FDataViewManager) FDataViewManager = nullptr;
}

bool TvPlotDataCursorManager::HeldObjectsMayRefer(const TvPlotObjectManagerCustom* senderKind) const {
    return IsChannelOrDataViewKind(senderKind);
}

void TvPlotDataCursorManager::ApplyNewObjectDefaults(TvPlotObject* object) {
    auto* cursor = static_cast<TvPlotDataCursor*>(object);
    // The data view is handed over as an object but the channel by name, so a cursor has to hear
    // of both removals and renames.
    if (FDataViewManager && FDataViewManager->Count() > 0) cursor->SetDataView(FDataViewManager->Get(0));
    if (FChannelManager && FChannelManager->Count() > 0) cursor->SetChannelName(FChannelManager->Get(0)->Name());
}

// ---- Labels ----

TvPlotLabelManager::TvPlotLabelManager(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                       TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotKindManager(QStringLiteral("Label"), owner, std::move(onChange), std::move(onInsert),
                        std::move(onRemove), std::move(onRename)) {}

void TvPlotLabelManager::ApplyNewObjectDefaults(TvPlotObject* object) {
    auto* label = static_cast<TvPlotLabel*>(object);
    label->SetCaption(label->Name());
}

// ---- TvPlotObjectManager ----

TvPlotObject* TvPlotObjectManager::CreateObject() {
    // This manager holds objects of every kind and cannot know which to create, so reading objects
    // through it fails at the first item.
    throw Exception(QStringLiteral("Object Manager does not support creation of objects"));
}

// Takes every kind without asking Accepts and gives no names or defaults; those are left to the
// manager of the object's kind.
void TvPlotObjectManager::NotificationInsert(TvPlotObject* sender) {
    if (sender) InsertObject(sender);
}

void TvPlotObjectManager::ClearAllUserSelections() {
    const std::vector<TvPlotObject*> objects(Objects().begin(), Objects().end());
    for (TvPlotObject* object : objects)
        if (Holds(object)) object->SetUserSelected(false);
}

void TvPlotObjectManager::SetShiftState(TShiftState value) {
    // Walks the live list, so setting the shift state must not insert or remove objects.
    for (TvPlotObject* object : Objects()) object->SetShiftState(value);
}

// Returns a separate vector in list order, which lets ForEachStillSelected go on while actions
// change the list or the selection.
std::vector<TvPlotObject*> TvPlotObjectManager::Selected() const {
    std::vector<TvPlotObject*> selected;
    for (TvPlotObject* object : Objects())
        if (object->UserSelected()) selected.push_back(object);
    return selected;
}

// An object removed by an earlier one's handling is skipped; a handling that
// deleted the whole plot, with this manager, ends the round.
template <typename F>
void TvPlotObjectManager::ForEachStillSelected(F action) {
    const QPointer<TvPlotObjectManager> alive(this);
    for (TvPlotObject* object : Selected()) {
        // Must come before Holds, which would read members of a destroyed manager. The selection
        // is also tested again, since an earlier action may have deselected this object.
        if (!alive) return;
        if (Holds(object) && object->UserSelected()) action(object);
    }
}

void TvPlotObjectManager::MouseDownFocusObjects(TMouseButton button, TShiftState shift, int x, int y, int screenX,
                                                int screenY, QMenu* popupMenu) {
    ForEachStillSelected([&](TvPlotObject* o) { o->vMouseDown(button, shift, x, y, screenX, screenY, popupMenu); });
}

void TvPlotObjectManager::MouseMoveFocusObjects(TvHintData& hintData, TShiftState shift, int x, int y, int screenX,
                                                int screenY, bool dblClickActive) {
    ForEachStillSelected(
        [&](TvPlotObject* o) { o->vMouseMove(hintData, shift, x, y, screenX, screenY, dblClickActive); });
}

void TvPlotObjectManager::MouseUpFocusObjects(TMouseButton button, TShiftState shift, int x, int y, int screenX,
                                              int screenY, bool dblClickActive, QMenu* popupMenu) {
    ForEachStillSelected([&](TvPlotObject* o) {
        o->vMouseUp(button, shift, x, y, screenX, screenY, dblClickActive, popupMenu);
    });
}

// The key code is passed by reference through the whole round, so a change made by one object is
// seen by the next and by the caller.
void TvPlotObjectManager::KeyDownFocusObjects(int& charCode, TShiftState shift, QMenu* popupMenu) {
    ForEachStillSelected([&](TvPlotObject* o) { o->vKeyDown(charCode, shift, popupMenu); });
}

bool TvPlotObjectManager::MouseWheelFocusObjects(int wheelDelta, TShiftState shift, QPoint mousePos) {
    bool handled = false;
    ForEachStillSelected([&](TvPlotObject* o) {
        // Every object still selected gets the wheel movement, even after one has handled it; the
        // result tells whether at least one did.
        if (o->vMouseWheel(wheelDelta, shift, mousePos.x(), mousePos.y())) handled = true;
    });
    return handled;
}

// Cuts the objects' removal, layout and change callbacks before teardown, so these no longer reach
// handlers that may be going away. The insert and rename handlers are left as they are.
void TvPlotObjectManager::ShutDownSetup() {
    for (TvPlotObject* object : Objects()) {
        object->SetOnRemove({});
        object->SetOnLayoutChange({});
        object->SetOnChange({});
    }
}

}  // namespace qv8::plot
