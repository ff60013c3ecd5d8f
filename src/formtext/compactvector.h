#pragma once
// A vector for the form document's tree, which holds hundreds of thousands of them: one pointer,
// to storage that starts with the 32-bit size and capacity (8 bytes where std::vector takes 24;
// the header mostly fills what the allocator would round up anyway). Elements must move without
// throwing. Internal to formfile/.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> class CompactVector {
    static_assert(std::is_nothrow_move_constructible_v<T>);

    struct Header {
        uint32_t Size;
        uint32_t Capacity;
    };
    static_assert(sizeof(Header) == 8 && alignof(T) <= 8);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    CompactVector() = default;
    // Moves the elements into storage of exactly their number, leaving `scratch` empty with its
    // capacity, for the reader to fill again.
    static CompactVector TakeFrom(std::vector<T>& scratch) {
        CompactVector v;
        v.Reserve(scratch.size());
        for (T& e : scratch)
            ::new (v.data() + v.FHeader->Size++) T(std::move(e));
        scratch.clear();
        return v;
    }
    CompactVector(const CompactVector& other) {
        Reserve(other.size());
        try {
            for (const T& e : other) {
                ::new (data() + FHeader->Size) T(e);
                ++FHeader->Size;
            }
        } catch (...) {
            Free();
            throw;
        }
    }
    CompactVector& operator=(const CompactVector& other) {
        if (this != &other)
            *this = CompactVector(other);
        return *this;
    }
    CompactVector(CompactVector&& other) noexcept
        : FHeader(std::exchange(other.FHeader, nullptr)) {}
    CompactVector& operator=(CompactVector&& other) noexcept {
        if (this != &other) {
            Free();
            FHeader = std::exchange(other.FHeader, nullptr);
        }
        return *this;
    }
    ~CompactVector() { Free(); }

    size_t size() const { return FHeader ? FHeader->Size : 0; }
    bool empty() const { return size() == 0; }
    T* data() { return FHeader ? ElementsOf(FHeader) : nullptr; }
    const T* data() const { return FHeader ? ElementsOf(FHeader) : nullptr; }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    template <class... Args> T& emplace_back(Args&&... args) {
        if (FHeader && FHeader->Size < FHeader->Capacity)
            return *::new (data() + FHeader->Size++) T(std::forward<Args>(args)...);
        // The new element is made before the old ones move, so that it may refer to one of
        // them and a throw leaves the vector as it was.
        size_t n = size();
        size_t grown = n ? n * 2 : 4;
        if (grown > UINT32_MAX)
            throw std::length_error("CompactVector too long");
        Header* fresh = Allocate(grown);
        T* to = ElementsOf(fresh);
        try {
            ::new (to + n) T(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(fresh);
            throw;
        }
        T* from = data();
        for (size_t i = 0; i < n; ++i) {
            ::new (to + i) T(std::move(from[i]));
            from[i].~T();
        }
        ::operator delete(FHeader);
        FHeader = fresh;
        FHeader->Size = static_cast<uint32_t>(n + 1);
        return to[n];
    }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    T* erase(T* at) {
        std::move(at + 1, end(), at);
        data()[--FHeader->Size].~T();
        return at;
    }

private:
    static T* ElementsOf(Header* h) {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(h) + sizeof(Header));
    }
    static const T* ElementsOf(const Header* h) {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(h) + sizeof(Header));
    }

    static Header* Allocate(size_t n) {
        auto* h = static_cast<Header*>(::operator new(sizeof(Header) + n * sizeof(T)));
        h->Size = 0;
        h->Capacity = static_cast<uint32_t>(n);
        return h;
    }

    void Reserve(size_t n) {
        if (n == 0)
            return;
        if (n > UINT32_MAX)
            throw std::length_error("CompactVector too long");
        FHeader = Allocate(n);
    }

    void Free() {
        if (!FHeader)
            return;
        std::destroy(begin(), end());
        ::operator delete(FHeader);
        FHeader = nullptr;
    }

    Header* FHeader = nullptr;
};
