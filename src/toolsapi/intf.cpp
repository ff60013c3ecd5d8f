#include "toolsapi/intf.h"

// A program may define these to watch interfaces come and go (the tests count them, to see that
// every interface handed out was given back); the boundary keeps no count of its own. Weak, so
// they are none in a program that does not define them.
extern "C" {
[[gnu::weak]] void ZvInterfaceCreated();
[[gnu::weak]] void ZvInterfaceDestroyed();
}

TInterface::TInterface() noexcept {
    if (ZvInterfaceCreated)
        ZvInterfaceCreated();
}

TInterface::~TInterface() {
    if (ZvInterfaceDestroyed)
        ZvInterfaceDestroyed();
}

int TInterface::AddRef() {
    return ++FRefCount;
}

int TInterface::Release() {
    const int count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

int TInterface::GetVersion() {
    return 3;
}
