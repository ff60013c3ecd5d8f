/*
 * Keeps the capture window in the shared window state and notifies the previous holder when it
 * changes. The state is updated before the message is sent, so a handler calling GetCapture sees
 * the new holder.
 */
#include "platform/windows/capture.h"

#include "platform/windows/sendmessage.h"
#include "platform/windows/windowstate.h"

using namespace zv_windows;

HWND SetCapture(HWND Wnd) {
    TWindowState& s = State();
    HWND old = s.Capture;
    // An invalid handle acts like 0 and ends the capture.
    if (!IsWindow(Wnd))
        Wnd = 0;
    if (old == Wnd)
        return old;
    s.Capture = Wnd;
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<std::int32_t>(Wnd));
    return old;
}

bool ReleaseCapture() {
    TWindowState& s = State();
    HWND old = s.Capture;
    s.Capture = 0;
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() {
    return State().Capture;
}
