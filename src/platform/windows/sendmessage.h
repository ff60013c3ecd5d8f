#pragma once
// Sent and posted messages.

#include "platform/windows/messages.h"
#include "platform/windows/wintypes.h"

#include <cstdint>

// Delivers the message to the window at once and returns its result; 0 for no such window.
std::int32_t SendMessage(HWND Wnd, std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam);
// Delivers a prepared message record at once; false for no such window.
bool DeliverMessage(HWND Wnd, TMessage& Message);
// Queues the message on the main thread's queue; it is delivered when the loop reaches it, and
// dropped then if the window is gone. Wnd 0 addresses the application itself. May be called
// from any thread; on the main thread, a handle that names no window gives false.
bool PostMessage(HWND Wnd, std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam);
