#pragma once
// The window manager's own state, shared by the files of this folder only.

#include "platform/rtl/indexedlist.h"
#include "platform/windows/windowtree.h"

#include <cstdint>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zv_windows {

struct TWindowRecord {
    TWindowClient* Client = nullptr;
    HWND Parent = 0;
    bool Linked = false;
    bool TopMost = false;
    bool SystemDisabled = false;
    TIndexedList<HWND> Children; // bottom to top
};

struct TWindowState {
    std::unordered_map<HWND, TWindowRecord> Windows;
    TIndexedList<HWND> TopLevel; // bottom to top; stay-on-top windows after the others
    HWND NextHandle = 0x100;
    HWND Capture = 0;
    HWND Focus = 0;
    HWND Active = 0;
    // Moves on with each change that WindowTreeGeneration stands for.
    std::uint64_t Generation = 0;
    std::thread::id MainThread = std::this_thread::get_id();
};

TWindowState& State();
TWindowRecord* Find(HWND Wnd);

} // namespace zv_windows
