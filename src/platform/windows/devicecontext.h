#pragma once
// Device contexts: handles a canvas draws and measures through. Nothing is drawn; a handle
// only stands for the window it belongs to.

#include "platform/windows/wintypes.h"

// A device context of the window (0: of the screen).
HDC GetDC(HWND Wnd);
int ReleaseDC(HWND Wnd, HDC DC);
bool IsDeviceContext(HDC DC);
HWND WindowFromDC(HDC DC);
