/*
 * The list owns its items through unique pointers, and each item points back at the list, so an
 * item finds its own index by searching for its address. Every change ends in Changed, which
 * passes it on to Update and the handler only while no update is open. Adding, deleting, clearing,
 * moving and assigning report a null item, meaning the whole list.
 */
#include "qv8/platform/Collection.h"

#include <algorithm>

namespace qv8 {

int TCollectionItem::Index() const { return FCollection != nullptr ? FCollection->IndexOf(this) : -1; }

void TCollectionItem::SetIndex(int value) {
    if (FCollection == nullptr) return;
    FCollection->Move(Index(), value);
}

void TCollectionItem::Assign(const TCollectionItem&) {}

void TCollectionItem::Changed(bool allItems) {
    if (FCollection != nullptr) FCollection->Changed(allItems ? nullptr : this);
}

TCollection::TCollection(TItemFactory factory, QObject* owner) : FFactory(std::move(factory)), FOwner(owner) {}

TCollection::~TCollection() {
    // No notices while the list goes: its owner may be going too.
    FOnUpdate = nullptr;
    // Cleared after the handler is gone and while the other members still exist, so an item's
    // destructor still finds a list behind its pointer.
    FItems.clear();
}

TCollectionItem* TCollection::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int index) {
    std::unique_ptr<TCollectionItem> item = FFactory();
    if (!item) return nullptr;
    // Linked before the insertion, so the item can already report to its list when the handler
    // runs.
    item->FCollection = this;
    TCollectionItem* result = item.get();
    FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), std::move(item));
    Changed(nullptr);
    return result;
}

void TCollection::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    FItems.erase(FItems.begin() + index);
    Changed(nullptr);
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    FItems.clear();
    Changed(nullptr);
}

void TCollection::Assign(const TCollection& source) {
    if (&source == this) return;
    // The update count holds back the notices of each Delete, Add and item copy, so the handler
    // hears of the assignment once.
    BeginUpdate();
    while (Count() > source.Count()) Delete(Count() - 1);
    while (Count() < source.Count()) Add();
    for (int i = 0; i < Count(); ++i) Item(i)->Assign(*source.Item(i));
    EndUpdate();
}

void TCollection::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Changed(nullptr);
}

void TCollection::Update(TCollectionItem* item) {
    if (FOnUpdate) FOnUpdate(item);
}

void TCollection::Changed(TCollectionItem* item) {
    if (FUpdateCount == 0) Update(item);
}

int TCollection::IndexOf(const TCollectionItem* item) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item) return static_cast<int>(i);
    return -1;
}

void TCollection::Move(int from, int to) {
    if (from < 0 || from >= Count()) return;
    to = std::clamp(to, 0, Count() - 1);
    if (from == to) return;
    std::unique_ptr<TCollectionItem> item = std::move(FItems[static_cast<std::size_t>(from)]);
    // The target counts places after the removal: moving A from 0 to 2 in A, B, C leaves B, C and
    // then inserts at 2, giving B, C, A.
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, std::move(item));
    Changed(nullptr);
}

}  // namespace qv8
