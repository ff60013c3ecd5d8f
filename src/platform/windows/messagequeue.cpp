/*
 * Runs two first-in, first-out queues under one lock, with a condition variable to wake a waiter.
 * Post and PostCall fill the posted queue, PostAction the input queue, and Take turns to input
 * only when the posted queue is empty.
 */
#include "platform/windows/messagequeue.h"

void TMessageQueue::Post(HWND Window, const TMessage& Message) {
    {
        std::lock_guard guard(FLock);
        FPosted.push_back(TQueuedMessage{Window, Message, {}, {}});
    }
    FArrived.notify_all();
}

void TMessageQueue::PostAction(std::string Description, std::function<void()> Action) {
    {
        std::lock_guard guard(FLock);
        FInput.push_back(TQueuedMessage{0, {}, std::move(Action), std::move(Description)});
    }
    FArrived.notify_all();
}

void TMessageQueue::PostCall(std::string Description, std::function<void()> Action) {
    {
        std::lock_guard guard(FLock);
        FPosted.push_back(TQueuedMessage{0, {}, std::move(Action), std::move(Description)});
    }
    FArrived.notify_all();
}

bool TMessageQueue::Take(TQueuedMessage& Entry) {
    std::lock_guard guard(FLock);
    // Chosen afresh on each call, so a message posted while one input action runs is taken before
    // the next action.
    std::deque<TQueuedMessage>& from = !FPosted.empty() ? FPosted : FInput;
    if (from.empty())
        return false;
    Entry = std::move(from.front());
    from.pop_front();
    return true;
}

bool TMessageQueue::Empty() const {
    std::lock_guard guard(FLock);
    return FPosted.empty() && FInput.empty();
}

std::size_t TMessageQueue::Count() const {
    std::lock_guard guard(FLock);
    return FPosted.size() + FInput.size();
}

bool TMessageQueue::WaitForMessage(std::chrono::milliseconds Timeout) {
    std::unique_lock guard(FLock);
    // The predicate is tested before waiting and after each wake-up, so a waiting entry returns at
    // once and a spurious wake-up does not end the wait.
    return FArrived.wait_for(guard, Timeout,
                             [this] { return !FPosted.empty() || !FInput.empty(); });
}

void TMessageQueue::Clear() {
    // FLock is not recursive, so a post from a dying capture must not find it held here.
    std::deque<TQueuedMessage> posted, input;
    {
        std::lock_guard guard(FLock);
        posted.swap(FPosted);
        input.swap(FInput);
    }
    // The entries die outside the lock: an action's captures may post again as they go.
}

TMessageQueue& MessageQueue() {
    static TMessageQueue queue;
    return queue;
}
