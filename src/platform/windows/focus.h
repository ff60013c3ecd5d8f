#pragma once
// Keyboard focus and the active top-level window.

#include "platform/windows/wintypes.h"

// Moves the focus; the old window is sent WM_KILLFOCUS (WParam: the new one) and the new one
// WM_SETFOCUS (WParam: the old one). Returns the previous focus window.
HWND SetFocus(HWND Wnd);
HWND GetFocus();
// The active top-level window, kept by whoever activates windows (the forms).
HWND SetActiveWindow(HWND Wnd);
HWND GetActiveWindow();
