#include "toolsapi/intf.h"

namespace {
int LiveInterfaces = 0;
} // namespace

TInterface::TInterface() noexcept {
    ++LiveInterfaces;
}

TInterface::~TInterface() {
    --LiveInterfaces;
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

int LiveInterfaceCount() {
    return LiveInterfaces;
}
