#pragma once
// Live-object identities: a number per control or menu item that queued input can hold without
// holding a pointer that may dangle. A number is never given twice.

#include <cstdint>

class TComponent;

std::uint64_t RegisterLiveObject(TComponent* Object);
void UnregisterLiveObject(std::uint64_t Id);
// None once the object is gone.
TComponent* FindLiveObject(std::uint64_t Id);
