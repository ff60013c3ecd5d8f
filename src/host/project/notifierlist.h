#pragma once
// The notifiers registered with the IDE or with one module. The IDE adds no reference of its
// own: a notifier belongs to whoever created it and may unregister itself, or be freed, at any
// time, also from inside a notification it is being sent.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace host {

template <class T> class TNotifierList {
public:
    // False for none. Adding one that is registered already changes nothing.
    bool Add(T* notifier) {
        if (!notifier)
            return false;
        if (!Contains(notifier))
            FEntries.push_back({notifier, ++FLastSerial});
        return true;
    }
    bool Remove(T* notifier) {
        auto it = std::find_if(FEntries.begin(), FEntries.end(),
                               [notifier](const Entry& e) { return e.Notifier == notifier; });
        if (it == FEntries.end())
            return false;
        FEntries.erase(it);
        return true;
    }
    bool Contains(const T* notifier) const {
        return std::any_of(FEntries.begin(), FEntries.end(),
                           [notifier](const Entry& e) { return e.Notifier == notifier; });
    }
    int Count() const { return static_cast<int>(FEntries.size()); }
    T* Items(int index) const { return FEntries.at(static_cast<size_t>(index)).Notifier; }
    void Clear() { FEntries.clear(); }

    // Calls each notifier registered when the dispatch starts, in registration order. One that
    // goes away during the dispatch (a notifier freeing itself or another) is not called after
    // that; one that is added during it waits for the next dispatch. The serial tells a
    // notifier from a new one that happens to get the freed one's address.
    template <class F> void ForEach(F&& call) {
        const std::vector<Entry> snapshot = FEntries;
        for (const Entry& e : snapshot)
            if (Registered(e))
                call(e.Notifier);
    }

    // The registered notifiers for which pred holds, removed without being told.
    template <class P> std::vector<T*> Extract(P&& pred) {
        std::vector<T*> taken;
        std::erase_if(FEntries, [&](const Entry& e) {
            if (!pred(e.Notifier))
                return false;
            taken.push_back(e.Notifier);
            return true;
        });
        return taken;
    }

private:
    struct Entry {
        T* Notifier;
        uint64_t Serial;
    };
    bool Registered(const Entry& e) const {
        return std::any_of(FEntries.begin(), FEntries.end(),
                           [&e](const Entry& x) { return x.Serial == e.Serial; });
    }
    std::vector<Entry> FEntries;
    uint64_t FLastSerial = 0;
};

} // namespace host
