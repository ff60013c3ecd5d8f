#pragma once
// What the page draws and works with, as JSON: the shown top-level windows bottom to top, each
// with its picture (svgrender.h), its menu bar and a flat list of its controls (screen
// rectangles, texts, items, check marks, focus); the screen cursor; the Object Inspector; the
// project's modules.
//
//   {"screen": {"width", "height"}, "cursor": {"id", "name"},
//    "windows": [{"id", "name", "class", "caption", "bounds": [l, t, w, h], "client": [...],
//                 "active", "enabled", "modal", "module", "selection" (a designed form's: the
//                 names its designer has selected, in order), "closeBox": [...] | null,
//                 "menuBar": [{"id", "bounds": [...]}], "menu": [item...], "svgKey", "svg"?,
//                 "fragments": [{"id", "in", "at"?: [x, y], "svg"}] (the controls' pieces
//                               of the picture, each filling the empty group data-slot="in"
//                               of the frame or of its parent's piece, moved to "at", in the
//                               order they are painted),
//                 "controls": [{"id", "parent", "name", "class", "rect": [...], "enabled",
//                               "visible", "text"?, "caption"?, "checked"?, "items"?,
//                               "itemIndex"?, "selected"?, "focused"?, "style"?, "popup"?,
//                               "hint"? (what shows when the pointer rests on it)}]}],
//    "inspector": {"root", "selection", "properties": [[name, value]...], "components"},
//    "project": {"file", "modules": [{"unit", "form", "file", "dataModule"}]}}
//
// Rectangles are [left, top, width, height] in screen coordinates, window parts in window
// coordinates. A window's "svg" is its frame; it is left out when the request said it knows
// the frame of that "svgKey". A change to one control changes its fragment alone.

#include "app/web/session/windowcache.h"
#include "app/web/svg/svgrender.h"

#include <nlohmann/json.hpp>

class TControl;
class TMenuItem;

namespace host {
class TIde;
class TFormFileStore;
} // namespace host

namespace app::web {

class TPathGuard;

struct TStateSources {
    host::TIde* Ide = nullptr;
    host::TFormFileStore* Store = nullptr;
    const TPathGuard* Folder = nullptr;
    // {"window id": "svgKey"} of the pictures the page has.
    const nlohmann::json* Known = nullptr;
    // The windows' parts kept from the states before; none makes every window's anew.
    TWindowCache* Windows = nullptr;
};

nlohmann::json ScreenState(const TStateSources& sources);

// A menu item and its sub-items: {"id", "name", "caption", "checked", "enabled", "visible",
// "line", "items"}.
nlohmann::json MenuJson(TMenuItem& item);

// The control under a screen point: a graphic control where one is, else the deepest window;
// none over the desktop.
TControl* ControlAtScreen(TPoint point);

// Where a designed root's form file places a non-visual component's icon: its Left and Top.
TIconPlace IconPlaces(host::TFormFileStore* store);

} // namespace app::web
