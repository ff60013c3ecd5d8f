/*
 * Looks up and creates subkeys in the in-memory tree, under a name order that ignores ASCII case.
 * The order and the equality test share one folding step, so two names are equal exactly when
 * neither sorts before the other. Teardown keeps its pending keys in a heap list instead of on the
 * call stack.
 */
#include "platform/registry/regtree.h"

#include <vector>

namespace {

unsigned char Fold(char c) {
    auto u = static_cast<unsigned char>(c);
    // Folding goes upwards, so '_' (0x5F) sorts after every letter.
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

} // namespace

bool RegNameLess::operator()(std::string_view a, std::string_view b) const noexcept {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = Fold(a[i]), y = Fold(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool SameRegName(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

RegKey* RegKey::Find(std::string_view name) const {
    auto it = SubKeys.find(name);
    return it == SubKeys.end() ? nullptr : it->second.get();
}

RegKey& RegKey::Ensure(std::string_view name) {
    auto it = SubKeys.find(name);
    if (it == SubKeys.end())
        it = SubKeys.emplace(std::string(name), std::make_unique<RegKey>()).first;
    return *it->second;
}

RegKey::~RegKey() {
    std::vector<std::unique_ptr<RegKey>> doomed;
    auto adopt = [&doomed](RegKey& key) {
        for (auto& [name, sub] : key.SubKeys)
            doomed.push_back(std::move(sub));
        key.SubKeys.clear();
    };
    adopt(*this);
    while (!doomed.empty()) {
        std::unique_ptr<RegKey> key = std::move(doomed.back());
        doomed.pop_back();
        // The nested destructor finds nothing to adopt, so a chain of 512 keys needs no more stack
        // than two.
        adopt(*key); // key then dies without subkeys
    }
}
