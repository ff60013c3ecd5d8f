#pragma once
// Mouse capture: while a window holds it, every mouse message goes to that window, in its
// client coordinates, wherever the pointer is.

#include "platform/windows/wintypes.h"

// Gives the capture to Wnd and returns the previous holder. The previous holder is sent
// WM_CAPTURECHANGED (LParam: the new holder).
HWND SetCapture(HWND Wnd);
// Ends any capture; the holder is sent WM_CAPTURECHANGED with LParam 0.
bool ReleaseCapture();
HWND GetCapture();
