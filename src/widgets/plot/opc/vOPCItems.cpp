/*
 * Links component properties to OPC signals. An item registers itself with the library as the
 * callback of its signal; on NewData it reads value, time stamp and quality, applies scale and
 * offset, and hands itself to its manager. The manager writes the value into the owner's property,
 * or only fires the new-data event when it has no owner. The other way, OutgoingData sends a
 * changed property to the active items bound to it, and FIncomingActive keeps a value just
 * received from being sent back.
 */
#include "qv8/widgets/plot/opc/vOPCItems.h"

#include "qv8/platform/Exception.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vComponent.h"
#include "qv8/widgets/plot/base/vFiler.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"

namespace qv8::plot {
namespace {

bool IsStringKind(TTypeKind kind) {
    return kind == TTypeKind::tkString || kind == TTypeKind::tkLString || kind == TTypeKind::tkWString ||
           kind == TTypeKind::tkUString;
}

// Types not listed, such as Bool and ULongLong, pass through Transformed unchanged unless they are
// real.
bool IsIntegerVariant(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::SChar:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::LongLong: return true;
        default: return false;
    }
}

bool IsRealVariant(const QVariant& value) {
    return value.metaType().id() == QMetaType::Float || value.metaType().id() == QMetaType::Double;
}

// Scales or offsets a numeric value: integers become 32-bit integers
// (rounded halves to even), reals doubles; other values stay.
QVariant Transformed(const QVariant& value, const std::function<double(double)>& transform) {
    // An integer 5 scaled by 0.5 gives 2.5 and is stored as 2; 7 gives 3.5 and is stored as 4.
    if (IsIntegerVariant(value)) return QVariant(Round(transform(value.toDouble())));
    if (IsRealVariant(value)) return QVariant(transform(value.toDouble()));
    return value;
}

}  // namespace

// ---- TvOPCItem ----

TvOPCItem::TvOPCItem(TvOPCItemManager* owner) : FOwner(owner) {}

TvOPCItem::~TvOPCItem() {
    // Removing the signal can raise the library's error text, and an exception leaving a
    // destructor would end the program.
    try {
        Deactivate();
    } catch (const Exception&) {
    }
}

bool TvOPCItem::Designing() const { return FOwner && FOwner->IsDesigning(); }

void TvOPCItem::SetPropertyName(const QString& value) {
    FPropertyName = value;
    // The type is looked up here and kept, because Connect later picks the signal's data type from
    // it.
    if (FOwner) FPropertyType = FOwner->PropertyKind(value);
}

void TvOPCItem::SetGroupName(const QString& value) {
    FGroupName = value;
    // Needs no library test of its own, as Active already answers false without one.
    if (Active()) Activate();
}

void TvOPCItem::Reactivate() {
    if (!OPCLibraryMissing() && Active()) Activate();
}

void TvOPCItem::SetComputerName(const QString& value) {
    FComputerName = value;
    Reactivate();
}

void TvOPCItem::SetServerName(const QString& value) {
    FServerName = value;
    Reactivate();
}

void TvOPCItem::SetItemName(const QString& value) {
    FItemName = value;
    Reactivate();
}

void TvOPCItem::SetUpdateRate(int value) {
    FUpdateRate = value;
    Reactivate();
}

void TvOPCItem::SetAutoConnect(bool value) {
    // While the owner is loading, nothing connects here; Loaded does that once the properties are
    // read. Switching the option off does not disconnect.
    FAutoConnect = value;
    if (!OPCLibraryMissing() && FOwner && FOwner->Owner() && !FOwner->Owner()->IsLoading() && FAutoConnect)
        Activate();
}

void TvOPCItem::SetAutoError(bool value) {
    if (FAutoError == value) return;
    FAutoError = value;
    if (value) UpdateError();
}

bool TvOPCItem::UpdateSuspended() const {
    if (OPCLibraryMissing() || FSignalHandle == 0) return false;
    return SignalGetUpdateSuspended(FSignalHandle);
}

void TvOPCItem::SetData(const QVariant& value) {
    if (!OPCLibraryMissing()) SignalSendData(FSignalHandle, value);
}

bool TvOPCItem::Active() const {
    if (!FOwner || Designing() || OPCLibraryMissing()) return false;
    return SignalGetActive(FSignalHandle);
}

void TvOPCItem::Connect(bool suspended) {
    if (OPCLibraryMissing() || !FOwner || Designing()) return;
    // Comes before the old signal is removed, since UpdateError does nothing for an inactive item.
    if (FAutoError) UpdateError();
    // The old signal goes even if a check below then returns: an active item whose item name is
    // emptied ends up unconnected with handle 0.
    if (FSignalHandle != 0) Deactivate();
    if (FPropertyName.trimmed().isEmpty()) return;
    // Either a group or a server name is enough.
    if (FGroupName.trimmed().isEmpty() && FServerName.trimmed().isEmpty()) return;
    if (FItemName.trimmed().isEmpty()) return;
    if (Active()) Deactivate();
    const std::uint16_t dataType = IsStringKind(FPropertyType) ? 8 : 0;
    // The library keeps this object as callback, so its address must not change. The manager holds
    // items by unique_ptr, which lets its list grow without moving them.
    FSignalHandle =
        SignalAdd(FComputerName, FServerName, FItemName, FGroupName, FUpdateRate, suspended, dataType, this);
}

void TvOPCItem::Deactivate() {
    if (OPCLibraryMissing()) return;
    if (FOwner && !Designing()) {
        SignalRemove(FSignalHandle);
        // Reached only when SignalRemove did not raise; otherwise the item keeps its handle.
        FSignalHandle = 0;
    }
}

void TvOPCItem::UpdateResume() {
    if (!OPCLibraryMissing()) SignalResume(FSignalHandle);
}

void TvOPCItem::UpdateSuspend() {
    if (!OPCLibraryMissing()) SignalSuspend(FSignalHandle);
}

QVariant TvOPCItem::GetDataNow(std::uint16_t& quality) {
    if (OPCLibraryMissing()) return QVariant();
    SignalGetDataNow(FSignalHandle);
    // Kept as the library gives it: scale and offset are applied only in NewData. Without the
    // library, quality is left unwritten.
    FData = SignalGetData(FSignalHandle);
    FTimeStamp = SignalGetTimeStamp(FSignalHandle);
    FQuality = SignalGetQuality(FSignalHandle);
    quality = FQuality;
    return FData;
}

void TvOPCItem::Loaded() {
    if (FAutoError) UpdateError();
    if (!FAutoConnect || Designing()) return;
    try {
        Activate();
    } catch (const Exception&) {
        // The item stays unconnected.
    }
}

void TvOPCItem::UpdateError() {
    if (!Active() || !FOwner || !FOwner->Owner()) return;
    FOwner->Owner()->SetErrorActive(!QualityGood());
}

void TvOPCItem::NewData(const QVariant&, std::int32_t) {
    // The pushed arguments are ignored and the data is read through the handle.
    FData = SignalGetData(FSignalHandle);
    FTimeStamp = SignalGetTimeStamp(FSignalHandle);
    FQuality = SignalGetQuality(FSignalHandle);
    if (QualityGood()) {
        // Scale comes before offset, and 0 switches either off: 5 with scale 2 and offset 10 gives
        // 20. Integers are rounded after each step, so 3 with 0.5 and 0.5 goes to 2, then 2.5, and
        // ends as 2.
        if (FScalar != 0) FData = Transformed(FData, [this](double v) { return v * FScalar; });
        if (FOffset != 0) FData = Transformed(FData, [this](double v) { return v + FOffset; });
    }
    if (FAutoError) UpdateError();
    if (FOwner) FOwner->IncomingData(*this);
}

// ---- TvOPCItemManager ----

TvOPCItemManager::~TvOPCItemManager() { Clear(); }

bool TvOPCItemManager::IsDesigning() const {
    // When set, the callback decides alone and the owner is not asked.
    if (FOnGetDesigning) return FOnGetDesigning();
    return FOwner && FOwner->IsDesigning();
}

int TvOPCItemManager::Add() {
    FList.push_back(std::make_unique<TvOPCItem>(this));
    return Count() - 1;
}

TvOPCItem* TvOPCItemManager::Item(int index) const {
    if (index < 0 || index >= Count()) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FList[static_cast<std::size_t>(index)].get();
}

void TvOPCItemManager::Delete(int index) {
    // Called only for its range check, which raises before anything is erased.
    Item(index);
    FList.erase(FList.begin() + index);
}

void TvOPCItemManager::Clear() { FList.clear(); }

int TvOPCItemManager::FindIndex(const TvOPCItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (FList[static_cast<std::size_t>(i)].get() == item) return i;
    return -1;
}

TTypeKind TvOPCItemManager::PropertyKind(const QString& propertyName) const {
    return FOwner ? GetPropertyKind(FOwner, propertyName) : TTypeKind::tkUnknown;
}

void TvOPCItemManager::IncomingData(TvOPCItem& item) {
    if (item.PropertyName().isEmpty()) return;
    const int index = FindIndex(&item);
    // Items without a component (a plot channel's) have no property to
    // set: their owner takes the value through the new-data event alone.
    if (!FOwner) {
        if (FOnNewOPCData) FOnNewOPCData(index);
        return;
    }
    // A copy, so changes made on the way to the property leave the item's own data alone.
    QVariant value = item.Data();
    if (FOnBeforeNewOPCData) FOnBeforeNewOPCData(index, value);
    FIncomingActive = true;
    try {
        // The owner may take the value itself; only when it declines is the property set by name.
        // With bad quality neither happens, but the event below still fires.
        if (item.QualityGood() && !FOwner->OPCInputData(item.PropertyName(), value))
            SetPropertyValue(FOwner, QString(), value, item.PropertyName());
        if (FOnNewOPCData) FOnNewOPCData(index);
    } catch (...) {
        // Left set, the flag would swallow the next real change in OutgoingData.
        FIncomingActive = false;
        throw;
    }
    FIncomingActive = false;
}

bool TvOPCItemManager::OutgoingData(const QString& propertyName, const QVariant& value) {
    // The first change reported during an incoming write is taken as its echo and dropped.
    // Clearing the flag lets further changes in the same write go out.
    if (FIncomingActive) {
        FIncomingActive = false;
        return false;
    }
    bool taken = false;
    for (const auto& item : FList) {
        // Several items may carry the same property name; each active one gets the value.
        if (!item->Active() || item->PropertyName().compare(propertyName, Qt::CaseInsensitive) != 0) continue;
        item->SetData(value);
        taken = true;
    }
    return taken;
}

void TvOPCItemManager::WriteToStream(TvWriter& writer) const {
    writer.WriteCollection();
    for (const auto& item : FList) {
        writer.WriteListBegin();
        WriteStoredProperties(writer, item.get());
        writer.WriteListEnd();
    }
    writer.WriteListEnd();
}

void TvOPCItemManager::ReadFromStream(TvReader& reader) {
    // Existing items go first, even when the stream then holds no collection.
    Clear();
    if (!reader.ReadCollection()) return;
    while (!reader.EndOfList()) {
        TvOPCItem* item = Item(Add());
        reader.ReadListBegin();
        reader.ReadObject(item);
        reader.ReadListEnd();
        // Called after the whole item is read, so an automatic connect sees all its names.
        item->Loaded();
    }
    reader.ReadListEnd();
}

}  // namespace qv8::plot
