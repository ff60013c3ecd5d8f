#pragma once
// Generations of what the screen shows. Whatever changes what a window draws moves a
// generation on, so that a front end may keep a window's picture while nothing it draws has
// changed, and draw it again when something has.
//
// A control's change is its window's (TControl::Invalidate, TWinControl::PaintGeneration).
// The changes that no one window owns move the shared generation on: component names and
// owners, string lists, menu items, published properties set by name, the designing state.
// A window's picture is current while neither its own generation nor the shared one has
// moved; the shared one moves on rarely, and then every window is drawn again.
//
// Main thread only, as everything the generations stand for.

#include <cstdint>
#include <unordered_set>

class TComponent;

// A generation later than every one handed out before.
std::uint64_t NextChangeGeneration();

// The generation of the last change that any window may draw.
std::uint64_t SharedChangeGeneration();
void NoteSharedChange();

// Which components look different since the front end last took the damage: a control's own
// change (TControl::Invalidate) and a component's shown state (TComponent::ShownChanged). A
// setter that assigns what its property already holds damages nothing.
void NoteDamage(const TComponent* Component);
// A component that goes leaves the record: nothing may look at it afterwards.
void ForgetDamage(const TComponent* Component);
bool IsDamaged(const TComponent* Component);
// The damage noted since the last call; the record starts afresh.
std::unordered_set<const TComponent*> TakeDamage();
