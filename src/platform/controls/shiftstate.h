#pragma once
// The shift state of the keys held down now, for input that carries none of its own.

#include "platform/controls/controltypes.h"
#include "platform/windows/keystate.h"
#include "platform/windows/messages.h"

inline TShiftState KeyboardShiftState() {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= ssAlt;
    return s;
}
