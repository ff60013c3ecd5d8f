#pragma once
// A vector for the form document's tree, which holds hundreds of thousands of them: a pointer
// and 32-bit size and capacity, 16 bytes where std::vector takes 24. Elements must move without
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
            ::new (v.data_ + v.size_++) T(std::move(e));
        scratch.clear();
        return v;
    }
    CompactVector(const CompactVector& other) {
        Reserve(other.size_);
        try {
            for (const T& e : other) {
                ::new (data_ + size_) T(e);
                ++size_;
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
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    CompactVector& operator=(CompactVector&& other) noexcept {
        if (this != &other) {
            Free();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    ~CompactVector() { Free(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    template <class... Args> T& emplace_back(Args&&... args) {
        if (size_ < capacity_)
            return *::new (data_ + size_++) T(std::forward<Args>(args)...);
        // The new element is made before the old ones move, so that it may refer to one of
        // them and a throw leaves the vector as it was.
        size_t grown = capacity_ ? size_t(capacity_) * 2 : 4;
        if (grown > UINT32_MAX)
            throw std::length_error("CompactVector too long");
        T* fresh = Allocate(grown);
        try {
            ::new (fresh + size_) T(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(fresh);
            throw;
        }
        for (uint32_t i = 0; i < size_; ++i) {
            ::new (fresh + i) T(std::move(data_[i]));
            data_[i].~T();
        }
        ::operator delete(data_);
        data_ = fresh;
        capacity_ = static_cast<uint32_t>(grown);
        return data_[size_++];
    }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    T* erase(T* at) {
        std::move(at + 1, end(), at);
        data_[--size_].~T();
        return at;
    }

private:
    static T* Allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }

    void Reserve(size_t n) {
        if (n == 0)
            return;
        if (n > UINT32_MAX)
            throw std::length_error("CompactVector too long");
        data_ = Allocate(n);
        capacity_ = static_cast<uint32_t>(n);
    }

    void Free() {
        std::destroy(begin(), end());
        ::operator delete(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

    T* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};
