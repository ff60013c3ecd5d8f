/*
 * Hands out increasing numbers for components and maps each back to its pointer until
 * unregistered; one static table serves all three functions.
 */
#include "platform/controls/liveobjects.h"

#include <unordered_map>

namespace {

struct TLiveTable {
    std::unordered_map<std::uint64_t, TComponent*> Objects;
    // Starts at 1, which leaves 0 free to mean "no number yet", as in TMenuItem.
    std::uint64_t Next = 1;
};

TLiveTable& Table() {
    static TLiveTable table;
    return table;
}

} // namespace

std::uint64_t RegisterLiveObject(TComponent* Object) {
    TLiveTable& t = Table();
    std::uint64_t id = t.Next++;
    t.Objects.emplace(id, Object);
    return id;
}

void UnregisterLiveObject(std::uint64_t Id) {
    Table().Objects.erase(Id);
}

TComponent* FindLiveObject(std::uint64_t Id) {
    auto& objects = Table().Objects;
    auto it = objects.find(Id);
    return it == objects.end() ? nullptr : it->second;
}
