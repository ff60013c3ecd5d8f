#include "platform/classes/changegeneration.h"

#include <utility>

namespace {

std::uint64_t GLastGeneration = 0;
std::uint64_t GSharedGeneration = 0;
std::unordered_set<const TComponent*> GDamaged;

} // namespace

std::uint64_t NextChangeGeneration() {
    return ++GLastGeneration;
}

std::uint64_t SharedChangeGeneration() {
    return GSharedGeneration;
}

void NoteSharedChange() {
    GSharedGeneration = NextChangeGeneration();
}

void NoteDamage(const TComponent* Component) {
    GDamaged.insert(Component);
}

void ForgetDamage(const TComponent* Component) {
    GDamaged.erase(Component);
}

bool IsDamaged(const TComponent* Component) {
    return GDamaged.contains(Component);
}

std::unordered_set<const TComponent*> TakeDamage() {
    return std::exchange(GDamaged, {});
}
