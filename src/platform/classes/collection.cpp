#include "platform/classes/collection.h"

#include "platform/classes/published.h"
#include "platform/rtl/exceptions.h"

ZV_IMPLEMENT_CLASS(TCollectionItem)
ZV_IMPLEMENT_CLASS(TCollection)

int TCollectionItem::Index() const {
    if (!FCollection)
        return -1;
    for (int i = 0; i < FCollection->Count(); ++i)
        if (FCollection->Items(i) == this)
            return i;
    return -1;
}

void TCollectionItem::Changed() {
    if (FCollection)
        FCollection->Changed();
}

TCollection::TCollection(TClass itemClass) : FItemClass(itemClass) {}

TCollection::~TCollection() = default;

TCollectionItem* TCollection::Add() {
    std::unique_ptr<TObject> made(FItemClass->Create(nullptr));
    auto* item = dynamic_cast<TCollectionItem*>(made.get());
    if (!item)
        throw EInvalidOperation("Cannot add a " + FItemClass->ClassName() + " to a collection");
    made.release();
    item->FCollection = this;
    FItems.emplace_back(item);
    Changed();
    return item;
}

void TCollection::Clear() {
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}
