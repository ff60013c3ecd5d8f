#pragma once
// TIndexedList: an ordered list of distinct items (pointers, handles) that knows where each of
// its items is. The lists of a form's children, of an owner's components and of a window's
// child windows hold tens of thousands of entries on a big form, and a gesture asks for one
// entry's place or takes one out of the middle: in a plain vector each of those walks or moves
// the whole list. Here the items sit in blocks of a bounded size, a long list keeps which block
// holds each item, and finding, inserting or removing one costs the same on a long list as on
// a short one, give or take a walk over the blocks' starts. Reading by index stays cheap, and
// walking the list in order costs what a vector's walk does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Items are never T{} (a null pointer, handle 0): that marks a free slot of the block index.
template <class T> class TIndexedList {
    struct TBlock {
        std::vector<T> Items;
        std::size_t Start = 0; // index of the first item in the whole list
    };

    // Which block holds each item: open addressing in one array, as a form's worth of entries
    // made and dropped one by one would otherwise cost an allocation each.
    class TWhere {
    public:
        TBlock* Find(const T& item) const {
            for (std::size_t i = Home(item);; i = Next(i)) {
                if (FSlots[i].first == item)
                    return FSlots[i].second;
                if (FSlots[i].first == T{})
                    return nullptr;
            }
        }
        void Set(const T& item, TBlock* block) {
            if (2 * (FCount + 1) > FSlots.size())
                Grow();
            std::size_t i = Home(item);
            while (FSlots[i].first != T{} && FSlots[i].first != item)
                i = Next(i);
            if (FSlots[i].first == T{})
                ++FCount;
            FSlots[i] = {item, block};
        }
        void Erase(const T& item) {
            std::size_t i = Home(item);
            while (FSlots[i].first != item) {
                if (FSlots[i].first == T{})
                    return;
                i = Next(i);
            }
            // Those after it in its run move up, unless that would put one before its home.
            for (std::size_t j = Next(i); FSlots[j].first != T{}; j = Next(j)) {
                const std::size_t home = Home(FSlots[j].first);
                const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
                if (!between) {
                    FSlots[i] = FSlots[j];
                    i = j;
                }
            }
            FSlots[i] = {T{}, nullptr};
            --FCount;
        }

    private:
        static std::uint64_t Key(const T& item) {
            if constexpr (std::is_pointer_v<T>)
                return reinterpret_cast<std::uintptr_t>(item);
            else
                return static_cast<std::uint64_t>(item);
        }
        std::size_t Home(const T& item) const {
            std::uint64_t x = Key(item);
            x ^= x >> 33;
            x *= 0xff51afd7ed558ccdull;
            x ^= x >> 33;
            return static_cast<std::size_t>(x) & (FSlots.size() - 1);
        }
        std::size_t Next(std::size_t i) const { return (i + 1) & (FSlots.size() - 1); }
        void Grow() {
            std::vector<std::pair<T, TBlock*>> old(std::max<std::size_t>(16, 2 * FSlots.size()));
            old.swap(FSlots);
            FCount = 0;
            for (const auto& [item, block] : old)
                if (item != T{})
                    Set(item, block);
        }
        std::vector<std::pair<T, TBlock*>> FSlots;
        std::size_t FCount = 0;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return FList->FBlocks[FBlock]->Items[FOffset]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (++FOffset == FList->FBlocks[FBlock]->Items.size()) {
                ++FBlock;
                FOffset = 0;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        const_iterator& operator--() {
            if (FOffset == 0) {
                --FBlock;
                FOffset = FList->FBlocks[FBlock]->Items.size() - 1;
            } else {
                --FOffset;
            }
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator was = *this;
            --*this;
            return was;
        }
        bool operator==(const const_iterator& other) const {
            return FBlock == other.FBlock && FOffset == other.FOffset;
        }

    private:
        friend class TIndexedList;
        const_iterator(const TIndexedList* list, std::size_t block, std::size_t offset)
            : FList(list), FBlock(block), FOffset(offset) {}
        const TIndexedList* FList = nullptr;
        std::size_t FBlock = 0;
        std::size_t FOffset = 0;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    TIndexedList() = default;
    TIndexedList(const TIndexedList&) = delete;
    TIndexedList& operator=(const TIndexedList&) = delete;
    TIndexedList(TIndexedList&&) noexcept = default;
    TIndexedList& operator=(TIndexedList&&) noexcept = default;

    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    const T& operator[](std::size_t index) const {
        const TBlock& b = *FBlocks[BlockAt(index)];
        return b.Items[index - b.Start];
    }
    const T& front() const { return FBlocks.front()->Items.front(); }
    const T& back() const { return FBlocks.back()->Items.back(); }

    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, FBlocks.size(), 0}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // The place of item, -1 when it is not listed.
    std::ptrdiff_t IndexOf(const T& item) const {
        const TBlock* b = BlockOf(item);
        if (!b)
            return -1;
        const auto it = std::find(b->Items.begin(), b->Items.end(), item);
        if (it == b->Items.end())
            return -1;
        return static_cast<std::ptrdiff_t>(b->Start) + (it - b->Items.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void push_back(const T& item) { insert(FSize, item); }
    // Puts item at index (clamped to the end); it must not be listed already.
    void insert(std::size_t index, const T& item) {
        index = std::min(index, FSize);
        if (FBlocks.empty())
            FBlocks.push_back(std::make_unique<TBlock>());
        const std::size_t k = index == FSize ? FBlocks.size() - 1 : BlockAt(index);
        TBlock& b = *FBlocks[k];
        b.Items.insert(b.Items.begin() + static_cast<std::ptrdiff_t>(index - b.Start), item);
        ++FSize;
        if (FWhere)
            FWhere->Set(item, &b);
        Shift(k + 1, 1);
        if (b.Items.size() >= 2 * BlockSize)
            Split(k);
    }
    // Takes item out; false when it was not listed.
    bool erase(const T& item) {
        TBlock* b = BlockOf(item);
        if (!b)
            return false;
        // From the newest: lists mostly lose entries in the reverse of the order they came.
        const auto it = std::find(b->Items.rbegin(), b->Items.rend(), item);
        if (it == b->Items.rend())
            return false;
        const std::size_t k = b == FBlocks.back().get() ? FBlocks.size() - 1 : BlockIndex(*b);
        b->Items.erase(std::next(it).base());
        --FSize;
        if (FWhere)
            FWhere->Erase(item);
        Shift(k + 1, -1);
        if (b->Items.empty())
            FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(k));
        else if (k + 1 < FBlocks.size() &&
                 b->Items.size() + FBlocks[k + 1]->Items.size() <= BlockSize)
            Merge(k);
        else if (k > 0 && b->Items.size() + FBlocks[k - 1]->Items.size() <= BlockSize)
            Merge(k - 1);
        if (FBlocks.size() < 2)
            FWhere.reset();
        if (FSize == 0)
            FEmptying = false;
        return true;
    }
    // Moves a listed item to index among the others (clamped to the end).
    void Move(const T& item, std::size_t index) {
        if (erase(item))
            insert(index, item);
    }
    // The list is about to lose its items, mostly last first (what holds it is going): it
    // stops keeping which block holds each, which such removals do not need. One asked for
    // elsewhere brings the index back, so that no order of removal costs a walk each.
    void Emptying() {
        FWhere.reset();
        FEmptying = FSize > 0;
    }

private:
    // Big enough that a form of a few hundred controls is one block read like a vector; small
    // enough that a walk within a block costs little next to the rest of a gesture.
    static constexpr std::size_t BlockSize = 128;

    TBlock* BlockOf(const T& item) const {
        if (FWhere)
            return FWhere->Find(item);
        if (FBlocks.empty())
            return nullptr;
        // One block, or a list being emptied from its end.
        TBlock* last = FBlocks.back().get();
        if (std::find(last->Items.rbegin(), last->Items.rend(), item) != last->Items.rend())
            return last;
        if (FBlocks.size() == 1)
            return nullptr;
        Reindex();
        return FWhere->Find(item);
    }
    void Reindex() const {
        FEmptying = false;
        FWhere = std::make_unique<TWhere>();
        for (const auto& block : FBlocks)
            for (const T& item : block->Items)
                FWhere->Set(item, block.get());
    }
    // The block that holds index (which is within the list).
    std::size_t BlockAt(std::size_t index) const {
        if (FBlocks.size() == 1)
            return 0;
        const auto it = std::upper_bound(
            FBlocks.begin(), FBlocks.end(), index,
            [](std::size_t i, const std::unique_ptr<TBlock>& b) { return i < b->Start; });
        return static_cast<std::size_t>(it - FBlocks.begin()) - 1;
    }
    // Where a block sits among the blocks, while it holds items: no two such start alike.
    std::size_t BlockIndex(const TBlock& b) const {
        if (FBlocks.size() == 1)
            return 0;
        return BlockAt(b.Start);
    }
    void Shift(std::size_t from, std::ptrdiff_t by) {
        for (std::size_t k = from; k < FBlocks.size(); ++k)
            FBlocks[k]->Start =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(FBlocks[k]->Start) + by);
    }
    void Split(std::size_t k) {
        TBlock& b = *FBlocks[k];
        auto next = std::make_unique<TBlock>();
        const auto half = b.Items.begin() + static_cast<std::ptrdiff_t>(b.Items.size() / 2);
        next->Items.assign(half, b.Items.end());
        b.Items.erase(half, b.Items.end());
        next->Start = b.Start + b.Items.size();
        TBlock* moved = next.get();
        FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(k + 1), std::move(next));
        if (FEmptying)
            return;
        // Kept once there is more than one block to look in.
        if (!FWhere) {
            FWhere = std::make_unique<TWhere>();
            for (const T& item : b.Items)
                FWhere->Set(item, &b);
        }
        for (const T& item : moved->Items)
            FWhere->Set(item, moved);
    }
    // Blocks k and k + 1 become one.
    void Merge(std::size_t k) {
        TBlock& into = *FBlocks[k];
        TBlock& from = *FBlocks[k + 1];
        if (FWhere)
            for (const T& item : from.Items)
                FWhere->Set(item, &into);
        into.Items.insert(into.Items.end(), from.Items.begin(), from.Items.end());
        FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }

    std::vector<std::unique_ptr<TBlock>> FBlocks; // none while the list is empty
    // While there are several blocks, unless the list is being emptied; brought back by a
    // look-up that needs it, which changes nothing the list shows.
    mutable std::unique_ptr<TWhere> FWhere;
    std::size_t FSize = 0;
    mutable bool FEmptying = false;
};
