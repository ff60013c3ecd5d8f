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
// coordinates. A window's "svg" is its frame, named by its "svgKey". A change to one control
// changes its fragment alone.

#include "app/web/svg/svgrender.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class TComponent;
class TControl;
class TCustomForm;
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
};

// The whole state, built afresh.
nlohmann::json ScreenState(const TStateSources& sources);

// The parts the whole state is made of, for a front end that builds again only what changed
// (statekeeper.h).
//
// The shown top-level windows, bottom to top.
std::vector<TCustomForm*> ShownWindows();
// "screen", "cursor" and "unsaved".
nlohmann::json ScreenMembers(const TStateSources& sources);
// Without names, the components of the designed module are left out: what keeps the last list
// and knows that it still holds adds them.
nlohmann::json InspectorState(host::TIde* ide, bool names = true);
nlohmann::json ProjectState(host::TIde* ide, const TPathGuard* folder);

// A window's state: its members with "svgKey", "fragments" and "controls", and apart from them
// its frame.
struct TWindowState {
    nlohmann::json Window;
    std::string Svg;
    // The designer's selection its picture shows, in order of address.
    std::vector<const TComponent*> Selected;
};
TWindowState WindowState(TCustomForm& form, const TStateSources& sources);
// The window's members other than its picture and controls, and the options its picture is
// drawn with.
nlohmann::json WindowHead(TCustomForm& form, const TStateSources& sources, TRenderOptions& options);
std::string FrameKey(const std::string& svg);
// A piece of the picture and a control's entry (its children's apart) as a window's state
// holds them.
nlohmann::json FragmentJson(TPictureFragment fragment);
nlohmann::json ControlState(TControl& control);

// A menu item and its sub-items: {"id", "name", "caption", "checked", "enabled", "visible",
// "line", "items"}.
nlohmann::json MenuJson(TMenuItem& item);

// The control under a screen point: a graphic control where one is, else the deepest window;
// none over the desktop.
TControl* ControlAtScreen(TPoint point);

// Where a designed root's form file places a non-visual component's icon: its Left and Top.
TIconPlace IconPlaces(host::TFormFileStore* store);

} // namespace app::web
