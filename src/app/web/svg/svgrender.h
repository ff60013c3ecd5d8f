#pragma once
// Pictures of windows and designed modules as SVG: the frame, caption bar and menu bar of a
// form, and each control drawn at its bounds in the way its class looks (labels with their
// captions, edits, panels, group boxes, check boxes, memos, lists, lookup combos, grids, ...),
// clipped to its parent's client area; non-visual components of a designed module as small
// icons with their names. Text is measured with the same tables the layout uses, so a caption
// sits where the control's size says it does.
//
// The page shows the screen through these pictures, `zivuzed render` writes one, and the page
// offers one for download: one renderer for all three. Each control is drawn by its class's
// painter (painters.h); where the parts of a form's frame and the items of a control lie, the
// platform says (formframe.h, the controls' item rectangles), as it does for the routing of a
// press, so that what the page draws is where a press lands.

#include "host/designer/componenticons.h"

#include "platform/controls/controltypes.h"
#include "platform/windows/wintypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class TComponent;
class TControl;
class TCustomForm;

namespace app::web {

// What a component's form file says of its icon's place (componenticons.h): whether it is held
// inside another component, and its Left and Top; nothing known without one.
using TIconPlace = host::componenticons::TFilePlaces;

struct TRenderOptions {
    // Elements carry data-id (the control's or menu item's live identity), data-name and
    // data-class, and window parts data-role, for the page to find what lies under the pointer.
    bool Identities = false;
    // The window is the active one: its caption bar in the active colours.
    bool Active = false;
    // The focused control shows its caret or focus rectangle: on the screen, not in a picture
    // of the form.
    bool Focus = false;
    // The designer's selection, without its root.
    std::unordered_set<const TComponent*> Selected;
    // The grab handles of the selected controls and the rubber band being drawn, as the
    // designer places them (the squares a press there takes), in the window's client
    // coordinates; grey handles for a multiple selection. An empty band draws nothing.
    std::vector<TRect> ControlHandles;
    bool HandlesGrey = false;
    TRect RubberBand{};
    TIconPlace IconPlace;
    // The designed root whose icons the window shows in its client area: a data module's, in
    // its designer window. None: a designed form shows its own.
    TComponent* IconRoot = nullptr;
};

// A piece of a window's picture: one control without its children, or the designer's marks
// over the controls. Its children's pieces go in the empty group it leaves for them, keyed In
// by the parent's live id ("marks" for the marks, which carry the window's id). A control's
// piece is drawn at its origin and moved to At, its place in the parent's client area, so that
// a move changes At alone.
struct TPictureFragment {
    std::uint64_t Id = 0;
    std::string In;
    std::string Svg;
    std::optional<TPoint> At;
};

// A window's picture in pieces: the frame (caption, menu bar, client area, icons) and the
// fragments in the order they are painted, each parent before its children.
struct TWindowPicture {
    std::string Frame;
    std::vector<TPictureFragment> Fragments;
};

TWindowPicture RenderWindowFragments(TCustomForm& form, const TRenderOptions& options);
// The frame with the designer's marks, its controls' slots left empty: what changes of the
// window when none of its controls has.
TWindowPicture RenderWindowFrame(TCustomForm& form, const TRenderOptions& options);
// The piece of the designer's marks alone, as RenderWindowFragments makes it.
TPictureFragment RenderDesignerMarks(TCustomForm& form, const TRenderOptions& options);
// Whether the control has a piece of its own in its window's picture (its parents' aside).
bool DrawnInPicture(TControl& control);
// One control's piece as RenderWindowFragments makes it, its children's slots left empty.
TPictureFragment RenderControlFragment(TControl& control, const TRenderOptions& options);
// The pieces put together as one standalone picture.
std::string AssembledSvg(const TWindowPicture& picture);

// One top-level window as a standalone <svg> element of the window's size, in window
// coordinates.
std::string RenderWindowSvg(TCustomForm& form, const TRenderOptions& options);

// A designed form or data module alone, as a document of its own: a form as its window, a data
// module as a window-like sheet of its icons.
std::string RenderRootSvg(TComponent& root, const TRenderOptions& options);

} // namespace app::web
