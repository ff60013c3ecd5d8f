#pragma once
// The main thread's message queue: posted window messages and queued input actions. As in the
// system, posted messages are taken before input: what a handler posts is handled before the
// next input already waiting. Each kind keeps its order. Posting is safe from any thread;
// taking happens on the main thread.

#include "platform/windows/messages.h"
#include "platform/windows/wintypes.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

struct TQueuedMessage {
    // A posted window message, addressed to Window (0: the application)...
    HWND Window = 0;
    TMessage Message;
    // ...or an input action, run by the loop when it is reached.
    std::function<void()> Action;
    // What the entry is, for diagnostics.
    std::string Description;
};

class TMessageQueue {
public:
    void Post(HWND Window, const TMessage& Message);
    void PostAction(std::string Description, std::function<void()> Action);
    // A call queued like a posted message, ahead of waiting input (a form's Release).
    void PostCall(std::string Description, std::function<void()> Action);
    bool Take(TQueuedMessage& Entry);
    bool Empty() const;
    std::size_t Count() const;
    // Waits until the queue holds something or the time is up; true when it holds something.
    bool WaitForMessage(std::chrono::milliseconds Timeout);
    // Drops every entry (at shut-down, or between independent scripted sessions).
    void Clear();

private:
    mutable std::mutex FLock;
    std::condition_variable FArrived;
    std::deque<TQueuedMessage> FPosted;
    std::deque<TQueuedMessage> FInput;
};

TMessageQueue& MessageQueue();
