#include "platform/classes/changegeneration.h"

#include <utility>

namespace {

std::unordered_set<const TComponent*> GDamaged;

} // namespace

void NoteDamage(const TComponent* Component) {
    if (Component)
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
