#pragma once
// The main thread's message queue: posted window messages and queued input actions, in the
// order they were posted. Posting is safe from any thread; taking happens on the main thread.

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
    // Puts an entry at the front, to be taken next (the system's own follow-ups of an input).
    void PostFront(TQueuedMessage Entry);
    bool Take(TQueuedMessage& Entry);
    bool Empty() const;
    std::size_t Count() const;
    // Waits until the queue holds something or the time is up; true when it holds something.
    bool WaitForMessage(std::chrono::milliseconds Timeout);
    // Drops every entry (at shut-down, or between independent scripted sessions).
    void Clear();

private:
    mutable std::mutex FLock;
    std::condition_variable FPosted;
    std::deque<TQueuedMessage> FEntries;
};

TMessageQueue& MessageQueue();
