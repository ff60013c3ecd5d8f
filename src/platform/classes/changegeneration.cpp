/*
 * Numbers shared changes from the same counter as all others, so any two generations compare by
 * age.
 */
#include "platform/classes/changegeneration.h"

namespace {

std::uint64_t GLastGeneration = 0;
std::uint64_t GSharedGeneration = 0;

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
