#pragma once
// The damage record: which components look different since a front end last looked, so that it
// draws again those alone. A control's own change damages it (TControl::Invalidate), a
// component's shown state too (TComponent::ShownChanged), and a part that a component shows
// as its own (its lines, its pen: TPersistent::ShownBy) damages that component. A setter that
// assigns what its property already holds damages nothing. What a damaged component's change
// means for the others shown with it (its children, the controls that name it) is the front
// end's to follow.
//
// Main thread only, as everything the record stands for.

#include <unordered_set>

class TComponent;

// None is no one's damage.
void NoteDamage(const TComponent* Component);
// A component that goes leaves the record: nothing may look at it afterwards.
void ForgetDamage(const TComponent* Component);
bool IsDamaged(const TComponent* Component);
// The damage noted since the last call; the record starts afresh.
std::unordered_set<const TComponent*> TakeDamage();
