#pragma once
// TInterface: the reference-counted base of every object that crosses the boundary between the
// IDE and an add-in, and IntfPtr, the smart pointer that holds one reference.

#include <cstddef>
#include <type_traits>
#include <utility>

// Reference counted; starts with one reference, held by whoever created the object. The object
// destroys itself when the last reference is given back. Everything runs on the IDE's main
// thread, so the count is a plain integer.
class TInterface {
public:
    TInterface() noexcept;
    TInterface(const TInterface&) = delete;
    TInterface& operator=(const TInterface&) = delete;

    // The new count.
    virtual int AddRef();
    // The new count; at zero the object is gone.
    virtual int Release();
    virtual int GetVersion();

    // Gives one reference back, as the library's Free does on an interface.
    void Free() { Release(); }
    int RefCount() const { return FRefCount; }

protected:
    virtual ~TInterface();

private:
    int FRefCount = 1;
};

// Holds one reference to an interface. Constructing from a raw pointer adopts the reference the
// pointer carries (what every host operation hands out); Share takes an extra one.
template <class T> class IntfPtr {
public:
    IntfPtr() noexcept = default;
    IntfPtr(std::nullptr_t) noexcept {}
    explicit IntfPtr(T* adopted) noexcept : FPtr(adopted) {}
    IntfPtr(const IntfPtr& other) noexcept : FPtr(other.FPtr) {
        if (FPtr)
            FPtr->AddRef();
    }
    IntfPtr(IntfPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> IntfPtr(const IntfPtr<U>& other)
    noexcept : FPtr(other.Get()) {
        if (FPtr)
            FPtr->AddRef();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> IntfPtr(IntfPtr<U>&& other)
    noexcept : FPtr(other.Detach()) {}
    ~IntfPtr() {
        if (FPtr)
            FPtr->Release();
    }

    IntfPtr& operator=(IntfPtr other) noexcept {
        std::swap(FPtr, other.FPtr);
        return *this;
    }

    // A new holder of an extra reference to p (none stays none).
    static IntfPtr Share(T* p) noexcept {
        if (p)
            p->AddRef();
        return IntfPtr(p);
    }

    T* Get() const noexcept { return FPtr; }
    T* operator->() const noexcept { return FPtr; }
    T& operator*() const noexcept { return *FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }

    // Gives the reference back now; the holder is empty afterwards.
    void Reset() noexcept { IntfPtr().swap(*this); }
    // Hands the reference to the caller, who must give it back.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(FPtr, nullptr); }
    void swap(IntfPtr& other) noexcept { std::swap(FPtr, other.FPtr); }

    friend bool operator==(const IntfPtr& a, const IntfPtr& b) noexcept { return a.FPtr == b.FPtr; }
    friend bool operator==(const IntfPtr& a, std::nullptr_t) noexcept { return !a.FPtr; }
    friend bool operator==(const IntfPtr& a, const T* b) noexcept { return a.FPtr == b; }

private:
    T* FPtr = nullptr;
};
