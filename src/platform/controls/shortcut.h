#pragma once
// Keyboard shortcuts as the library encodes them: a virtual key with modifier bits.

#include "platform/controls/controltypes.h"

#include <string>

constexpr int scShift = 0x2000;
constexpr int scCtrl = 0x4000;
constexpr int scAlt = 0x8000;

inline int ShortCut(int Key, TShiftState Shift) {
    return Key | ((Shift & ssShift) ? scShift : 0) | ((Shift & ssCtrl) ? scCtrl : 0) |
           ((Shift & ssAlt) ? scAlt : 0);
}

// The text a menu shows beside an item for its shortcut ("Ctrl+Shift+Z", "Del", "F11"), as
// the library writes it; empty for none.
std::string ShortCutToText(int ShortCut);
