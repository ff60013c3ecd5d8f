#include "platform/windows/focus.h"

#include "platform/windows/sendmessage.h"
#include "platform/windows/windowstate.h"

using namespace zv_windows;

HWND SetFocus(HWND Wnd) {
    TWindowState& s = State();
    HWND old = s.Focus;
    if (Wnd != 0 && !IsWindow(Wnd))
        return old;
    if (old == Wnd)
        return old;
    if (old)
        SendMessage(old, WM_KILLFOCUS, static_cast<std::int32_t>(Wnd), 0);
    s.Focus = Wnd;
    ++s.Generation;
    if (Wnd)
        SendMessage(Wnd, WM_SETFOCUS, static_cast<std::int32_t>(old), 0);
    return old;
}

HWND GetFocus() {
    return State().Focus;
}

HWND SetActiveWindow(HWND Wnd) {
    TWindowState& s = State();
    HWND old = s.Active;
    s.Active = IsWindow(Wnd) ? Wnd : 0;
    if (s.Active != old)
        ++s.Generation;
    return old;
}

HWND GetActiveWindow() {
    return State().Active;
}
