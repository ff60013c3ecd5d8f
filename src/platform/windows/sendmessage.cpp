#include "platform/windows/sendmessage.h"

#include "platform/windows/messagequeue.h"
#include "platform/windows/windowstate.h"

using namespace zv_windows;

std::int32_t SendMessage(HWND Wnd, std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    DeliverMessage(Wnd, m);
    return m.Result;
}

bool DeliverMessage(HWND Wnd, TMessage& Message) {
    TWindowRecord* r = Find(Wnd);
    if (!r)
        return false;
    // The record may go while the window handles the message; only the client is used.
    r->Client->DeliverMessage(Message);
    return true;
}

bool PostMessage(HWND Wnd, std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam) {
    // The window table belongs to the main thread; from other threads the handle is checked
    // when the message is delivered.
    if (Wnd != 0 && std::this_thread::get_id() == State().MainThread && !IsWindow(Wnd))
        return false;
    MessageQueue().Post(Wnd, TMessage{Msg, WParam, LParam, 0});
    return true;
}
