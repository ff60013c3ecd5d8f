#pragma once
// Where a designed root shows its components that are no controls: each as a 28 x 28 icon at
// its design position (Left and Top of the form file) with its name below, as the original
// designer draws them on forms and in a data module's window. A component made without a
// position takes the next free slot of a grid instead, and nothing is written for it.
//
// Names of icons that stand close together would run into each other: each caption keeps to
// its side of the way between two icons, and a name cut short ends in "...".

#include "host/project/formstore.h"

#include "platform/windows/wintypes.h"

#include <functional>
#include <string>
#include <vector>

class TComponent;

namespace host::componenticons {

constexpr int kIconSize = 28;
// The slots of components without a position: from (8, 8), at least this far apart, further
// for long names, up to the most.
constexpr int kSlotStep = 36;
constexpr int kMaxSlotStep = 128;
constexpr int kSlotRowStep = kSlotStep + 14;

struct TComponentIcon {
    TComponent* Component = nullptr;
    TRect Icon;       // in the surface's client coordinates
    TRect Caption;    // where the name may be drawn; empty when no room is left
    std::string Text; // the name, or as much of it as fits, ending in "..."
};

// What the form file says of a component's place; none: nothing.
using TFilePlaces = std::function<TFilePlace(const TComponent&)>;

// Whether the component is drawn as an icon: owned by root, no control, no menu item, no
// dataset field, and not held inside another component (an action inside its action list).
bool ShownAsIcon(const TComponent& component, const TFilePlace& place);

// The icons of what root owns, in creation order; clientWidth bounds the slot grid's rows.
std::vector<TComponentIcon> Layout(const TComponent& root, int clientWidth,
                                   const TFilePlaces& places);

// The icon under a point of the surface's client area: the last drawn, which lies on top.
const TComponentIcon* IconAt(const std::vector<TComponentIcon>& icons, TPoint client);

} // namespace host::componenticons
