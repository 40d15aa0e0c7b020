#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace qv8 {

class TCollection;

// An item of a collection: it knows its collection and its place in it, and
// reports its changes to the collection, for itself or for the whole list.
class TCollectionItem {
public:
    TCollectionItem() = default;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;
    virtual ~TCollectionItem() = default;

    TCollection* Collection() const { return FCollection; }
    // The item's place; -1 outside a collection.
    int Index() const;
    // Moves the item within its collection (clamped to the list).
    void SetIndex(int value);
    // Copies another item's values; the base copies nothing.
    virtual void Assign(const TCollectionItem& source);

protected:
    // Tells the collection that this item (or, with allItems, the list as a
    // whole) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
};

// A list that owns its items and tells its owner of every change: one item
// changed (the handler gets that item) or the list as a whole (the handler
// gets no item: items added, removed, moved, cleared or assigned). Between
// BeginUpdate and the matching EndUpdate nothing is told; the last EndUpdate
// tells of a change of the whole list.
class TCollection {
public:
    using TItemFactory = std::function<std::unique_ptr<TCollectionItem>()>;
    using TUpdateEvent = std::function<void(TCollectionItem* item)>;

    // The factory makes the items Add and Insert put into the list; owner is
    // the object the collection belongs to, if any.
    explicit TCollection(TItemFactory factory, QObject* owner = nullptr);
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;
    virtual ~TCollection();

    QObject* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Null for an index outside the list.
    TCollectionItem* Item(int index) const;

    TCollectionItem* Add();
    // Index is clamped to 0 .. Count.
    TCollectionItem* Insert(int index);
    // Does nothing for an index outside the list.
    void Delete(int index);
    void Clear();
    // Makes this list as long as source's and copies each item's values.
    void Assign(const TCollection& source);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    const TUpdateEvent& OnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TUpdateEvent handler) { FOnUpdate = std::move(handler); }

protected:
    // Called for every change not held back by an update; fires OnUpdate.
    virtual void Update(TCollectionItem* item);

private:
    friend class TCollectionItem;
    void Changed(TCollectionItem* item);
    int IndexOf(const TCollectionItem* item) const;
    void Move(int from, int to);

    TItemFactory FFactory;
    QObject* FOwner;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
    int FUpdateCount = 0;
    TUpdateEvent FOnUpdate;
};

// A collection of one item class, with typed access.
template <class TItem>
class TOwnedCollection : public TCollection {
public:
    explicit TOwnedCollection(QObject* owner = nullptr)
        : TCollection([] { return std::make_unique<TItem>(); }, owner) {}
    TItem* Items(int index) const { return static_cast<TItem*>(Item(index)); }
    TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
    TItem* Insert(int index) { return static_cast<TItem*>(TCollection::Insert(index)); }
};

}  // namespace qv8
