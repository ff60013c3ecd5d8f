/*
 * Holds one bit per virtual key code from 0 to 255; codes outside that range read as up and are
 * ignored when set.
 */
#include "platform/windows/keystate.h"

#include <bitset>

namespace {

std::bitset<256>& Held() {
    static std::bitset<256> held;
    return held;
}

} // namespace

short GetKeyState(int VirtualKey) {
    if (VirtualKey < 0 || VirtualKey > 255)
        return 0;
    // 0x8000 as a short is -32768.
    return Held()[static_cast<std::size_t>(VirtualKey)] ? static_cast<short>(0x8000) : 0;
}

void SetKeyState(int VirtualKey, bool Down) {
    if (VirtualKey >= 0 && VirtualKey <= 255)
        Held()[static_cast<std::size_t>(VirtualKey)] = Down;
}

void ClearKeyState() {
    Held().reset();
}
