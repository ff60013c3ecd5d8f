#pragma once
// TCollection: an owned list of items of one class (a grid's columns, a status bar's panels),
// each a TCollectionItem with published properties of its own. A form file holds a collection
// as `Columns = < item ... end >`. Whoever owns the collection hears of every change to it and
// to its items.

#include "platform/classes/persistent.h"

#include <functional>
#include <memory>
#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
    ZV_CLASS(TCollectionItem, TPersistent)

    TCollectionItem() = default;
    // None while it is in no collection.
    TCollection* Collection() const { return FCollection; }
    int Index() const;

protected:
    // What a setter calls once it changed something.
    void Changed();
    // Field takes Value when it differs, and the collection's owner hears of it.
    template <class T, class U> bool ChangeItem(T& Field, U&& Value) {
        if (!ChangeField(Field, std::forward<U>(Value)))
            return false;
        Changed();
        return true;
    }

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
};

class TCollection : public TPersistent {
    ZV_CLASS(TCollection, TPersistent)

    // itemClass: TCollectionItem or a descendant that can be created.
    explicit TCollection(TClass itemClass = TCollectionItem::ClassInfo());
    ~TCollection() override;
    TClass ItemClass() const { return FItemClass; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    // The item at Index as its class; none when it is not one.
    template <class T> T* ItemAs(int Index) const { return dynamic_cast<T*>(Items(Index)); }
    // A new item of the item class at the end.
    TCollectionItem* Add();
    void Clear();

    // After any change to the items; the owner's business (its control is drawn again).
    std::function<void()> OnChanged;

private:
    friend class TCollectionItem;
    void Changed() {
        if (OnChanged)
            OnChanged();
    }

    TClass FItemClass;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
};
