#pragma once
// The state the page draws (webstate.h), kept from one reply to the next and built again only
// where something changed: the platform's damage record says which controls, menus and
// components look different (changegeneration.h), the window manager's generation whether the
// windows, their order, the focus or the active window moved (windowtree.h). A damaged control
// gets its fragment and its entry made again, with its children's, which take its font, colour
// and place; a window whose own state changed, or whose components other than controls did,
// is made again whole. The designer's marks and selection are read for the active designer's
// window in every reply: they change with every press and drag.
//
// A reply carries the state to the page. A page that names the revision of the state it has
// ("base"), when that revision is still kept, gets what changed:
//
//   {"rev", "base", "delta": DELTA | null, "pictures": {"window id": svg}}
//
// and any other request the whole state with "rev" added. The windows' pictures ("svg",
// webstate.h) stay out of the deltas: they travel apart, left out when the page has them, and
// the page puts them back into its windows.
//
// What changed travels as a delta (statedelta.h) made from the parts built again, never from a
// comparison of the whole state; a page whose state is older than the last reply gets the
// parts any reply since changed, as they are now. Only the current state is kept, and of the
// replies before it their deltas.
//
// Checking (the server's ZIVUZED_CHECK_PICTURES) builds the whole state afresh after each
// update and stops the program, naming the first difference, when the kept one differs: a
// change that damaged nothing is a fault that would show the page a stale picture.

#include "app/web/session/webstate.h"

#include "platform/windows/wintypes.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TComponent;
class TControl;
class TCustomForm;

namespace app::web {

class TStateKeeper {
public:
    explicit TStateKeeper(bool check = false, std::size_t keep = 8);

    // Brings the kept state up to what the IDE shows, with extra's members (the session's own:
    // its message box, popup, notices) in it as they are.
    void Update(const TStateSources& sources, const nlohmann::json& extra);
    // The reply to a request (above): what changed since the request's "base" when that
    // is one of the kept revisions, else the whole state; pictures the request says it has
    // ("known": {"window id": "svgKey"}) left out.
    nlohmann::json Reply(const nlohmann::json& request) const;
    // The kept state as the page holds it, without the windows' pictures.
    nlohmann::json State() const;
    // What the kept state and the history of replies hold, in bytes of their JSON text: it
    // follows the size of what is shown, not the number of replies.
    std::size_t RetainedSize() const;
    // What the last update made again: the windows made whole, and the controls whose piece
    // and entry were made again in the others. Valid until the IDE changes something.
    struct TMade {
        std::vector<const TCustomForm*> Windows;
        std::vector<const TControl*> Controls;
    };
    const TMade& LastMade() const { return FMade; }
    // Every window made again whole in each update, as a measure of what the damage saves.
    void SetRemakeAll(bool Value) { FRemakeAll = Value; }

private:
    struct TEntry {
        TCustomForm* Form = nullptr;
        nlohmann::json Window;
        std::string Svg;
        std::unordered_map<std::uint64_t, std::size_t> FragmentAt;
        std::unordered_map<std::uint64_t, std::size_t> ControlAt;
        // What the window tree said of the window when it was last made.
        bool Active = false;
        bool Enabled = false;
        bool TopMost = false;
        bool Modal = false;
        HWND Focus = 0;
        // Each windowed control's children, with whether each has a piece of the picture.
        std::unordered_map<std::uint64_t, std::vector<std::pair<std::uint64_t, bool>>> Children;
        // The designer's selection the frame was drawn with (its icons' handles), in order of
        // address.
        std::vector<const TComponent*> Selected;
    };
    struct TStep {
        std::string Base;
        std::string Rev;
        nlohmann::json Delta;
        // The windows whose frame changed.
        std::unordered_set<std::uint64_t> Frames;
        bool Order = false;
    };
    struct TTouch {
        bool Whole = false;
        std::vector<TControl*> Controls;
    };

    void ReadWindows(std::unordered_map<TCustomForm*, TTouch>& touched);
    void Note(const TComponent* component, std::unordered_map<TCustomForm*, TTouch>& touched);
    // The window made again, whole or in the parts touched; its delta, none when unchanged.
    nlohmann::json Remake(TEntry& entry, const TTouch& touch, const TStateSources& sources,
                          bool& frameChanged);
    nlohmann::json RemakeWhole(TEntry& entry, const TStateSources& sources, bool& frameChanged);
    void Check(const TStateSources& sources, const nlohmann::json& extra) const;
    nlohmann::json WholeReply(const nlohmann::json& known) const;

    bool FCheck;
    TMade FMade;
    bool FRemakeAll = false;
    std::size_t FKeep;
    std::string FMark;
    std::uint64_t FNext = 1;
    std::string FRev;
    bool FStarted = false;
    std::uint64_t FTreeGeneration = 0;
    std::vector<std::uint64_t> FOrder;
    std::unordered_map<std::uint64_t, TEntry> FEntries;
    // The members other than "windows".
    nlohmann::json FMembers = nlohmann::json::object();
    std::size_t FModuleCount = 0;
    // What the Object Inspector showed its state for: its designer, selection, page and
    // expanded rows.
    struct TInspectorKey {
        const void* Designer = nullptr;
        std::vector<const void*> Selection;
        int Page = 0;
        std::set<std::string> Expanded;
        bool operator==(const TInspectorKey&) const = default;
    };
    TInspectorKey FInspector;
    // The designed module whose components the inspector's list names, and the count of
    // component names it was made at: a gesture that renames, adds or removes none keeps it.
    const void* FNamesRoot = nullptr;
    std::uint64_t FNamesGeneration = 0;
    // The window of the active designer.
    std::uint64_t FDesigning = 0;
    const void* FProject = nullptr;
    std::deque<TStep> FSteps;
};

} // namespace app::web
