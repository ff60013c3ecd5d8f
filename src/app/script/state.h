#pragma once
// The `state` of a window, control or menu item as one line of JSON.
//
// Keys, in this order, each present when the object has what it names:
//   class, name;
//   bounds {left, top, width, height}: screen coordinates for a top-level window, the parent's
//     client coordinates for a control;
//   client {left, top, width, height}: the client area, its corner on the screen;
//   caption or text (the published one of the two);
//   checked (check boxes, radio buttons, menu items);
//   enabled, visible: the object's own flags;
//   items, selected (the indexes of the selected items of a list box), itemIndex (lists, combo
//     boxes, radio groups);
//   focused (windowed controls).
// A menu item has class, name, caption, checked, enabled, visible and items (its sub-items'
// captions).

#include <string>

class TComponent;

namespace app {

std::string StateJson(TComponent& component);

} // namespace app
