#pragma once
// The IDE's own implementations of the open tools interfaces share this base, which keeps a
// process-wide account of them so that tests can see that every reference the IDE handed out
// came back.

#include "toolsapi/intf.h"

#include <utility>

namespace host {

// Every interface object the IDE made that is still alive registers here, with whether the IDE
// itself holds one of its references.
void RegisterHosted(TInterface* intf);
void UnregisterHosted(TInterface* intf);
void SetHostHeld(TInterface* intf, bool held);

// References to the IDE's interface objects that someone other than the IDE holds: each handed
// out and not yet given back. Zero when an add-in has given back everything it was handed.
int HandedOutReferences();

template <class Base> class THosted : public Base {
public:
    template <class... Args> explicit THosted(Args&&... args) : Base(std::forward<Args>(args)...) {
        RegisterHosted(this);
    }

protected:
    ~THosted() override { UnregisterHosted(this); }
};

// An interface object the IDE keeps for as long as what it stands for exists, handing out the
// same object each time: the IDE's own reference lives here, and each caller gets one more.
template <class T> class TKept {
public:
    TKept() = default;
    explicit TKept(T* created) : FIntf(created) { SetHostHeld(created, true); }
    TKept(const TKept&) = delete;
    TKept& operator=(const TKept&) = delete;
    TKept(TKept&& other) noexcept : FIntf(std::exchange(other.FIntf, nullptr)) {}
    TKept& operator=(TKept&& other) noexcept {
        Drop();
        FIntf = std::exchange(other.FIntf, nullptr);
        return *this;
    }
    ~TKept() { Drop(); }

    T* Get() const { return FIntf; }
    T* operator->() const { return FIntf; }
    explicit operator bool() const { return FIntf != nullptr; }
    // Gives the IDE's reference back; the object lives on while callers hold theirs.
    void Drop() {
        if (T* intf = std::exchange(FIntf, nullptr)) {
            SetHostHeld(intf, false);
            intf->Release();
        }
    }

private:
    T* FIntf = nullptr;
};

} // namespace host
