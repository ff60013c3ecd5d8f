/*
 * Keeps one process-wide map of registered interface objects with a held flag, from which the
 * references held outside the IDE are summed on demand.
 */
#include "host/project/hosted.h"

#include <unordered_map>

namespace host {

namespace {
// Interface object → whether the IDE holds one of its references.
std::unordered_map<TInterface*, bool>& Registry() {
    static std::unordered_map<TInterface*, bool> registry;
    return registry;
}
} // namespace

void RegisterHosted(TInterface* intf) {
    Registry().emplace(intf, false);
}

void UnregisterHosted(TInterface* intf) {
    Registry().erase(intf);
}

void SetHostHeld(TInterface* intf, bool held) {
    auto it = Registry().find(intf);
    if (it != Registry().end())
        it->second = held;
}

int HandedOutReferences() {
    int count = 0;
    // An object with a RefCount of 3, one of them the IDE's, adds 2.
    for (const auto& [intf, held] : Registry())
        count += intf->RefCount() - (held ? 1 : 0);
    return count;
}

} // namespace host
