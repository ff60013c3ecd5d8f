#pragma once
// The preview of a drop while fields are dragged over a designed form: what the drop would
// create at the pointer, as the add-in plans it.
//
//   [{"name", "class", "parent", "bounds": [l, t, w, h], "rect": [l, t, w, h]}]
//
// "bounds" are in the parent's client coordinates, "rect" on the screen. Only controls: a
// component that is no control has no place on the form. Empty while no fields are dragged.

#include <nlohmann/json.hpp>

namespace app::web {

nlohmann::json DropPreviewState();

} // namespace app::web
