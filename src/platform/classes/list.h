/*
 * A bounds-checked list over std::vector: access, insertion and deletion by index pass a range
 * test that raises EListError, while a search reports a missing item as -1. Iteration through
 * begin and end is unchecked.
 */
#pragma once
// TList: the library's ordered list of references, with its bounds-checked access.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <vector>

// Entries are held by value; when T is a raw pointer, Delete, Remove and Clear drop the pointer
// and leave the object alive.
template <class T> class TList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    T& Items(int Index) {
        Check(Index);
        return FItems[static_cast<size_t>(Index)];
    }
    const T& Items(int Index) const {
        Check(Index);
        return FItems[static_cast<size_t>(Index)];
    }
    T& operator[](int Index) { return Items(Index); }
    const T& operator[](int Index) const { return Items(Index); }
    int Add(T Item) {
        FItems.push_back(std::move(Item));
        return Count() - 1;
    }
    // Index may equal Count, which appends: with 3 items, 3 is accepted and 4 raises.
    void Insert(int Index, T Item) {
        if (Index < 0 || Index > Count())
            Fail(Index);
        FItems.insert(FItems.begin() + Index, std::move(Item));
    }
    void Delete(int Index) {
        Check(Index);
        FItems.erase(FItems.begin() + Index);
    }
    int IndexOf(const T& Item) const {
        auto it = std::find(FItems.begin(), FItems.end(), Item);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    // Drops the first match only and returns the index it had, or -1 when nothing was equal.
    int Remove(const T& Item) {
        int i = IndexOf(Item);
        if (i >= 0)
            Delete(i);
        return i;
    }
    void Clear() { FItems.clear(); }
    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    void Check(int Index) const {
        if (Index < 0 || Index >= Count())
            Fail(Index);
    }
    [[noreturn]] static void Fail(int Index) {
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    }
    std::vector<T> FItems;
};
