#pragma once
// The dearest parts of a window's state, its picture and its controls, kept from one state to
// the next while nothing they show has changed. Whether anything has is the platform's to say
// (changegeneration.h): the window's paint generation and the shared one. What the platform
// does not track goes into the key itself, read fresh for each state: the window's place,
// whether it is active and enabled, which of its controls has the focus, the designer's
// selection, the places of a designed root's icons.
//
// Checking (the server's ZIVUZED_CHECK_PICTURES) makes the parts again for every window the
// cache would reuse and stops the program, naming the window, when they differ: a change that
// moved no generation is a fault that would show the page a stale picture.

#include "platform/windows/wintypes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TComponent;
class TCustomForm;

namespace app::web {

struct TWindowKey {
    std::uint64_t Own = 0;
    std::uint64_t Shared = 0;
    TRect Bounds;
    bool Active = false;
    bool Enabled = false;
    HWND Focus = 0;
    std::vector<const TComponent*> Selected;
    std::vector<std::optional<TPoint>> Icons;
    std::vector<std::string> IconNames;
    // The designer's marks drawn over the controls: handles and the rubber band.
    std::vector<TRect> Handles;
    bool HandlesGrey = false;
    TRect RubberBand{};

    bool operator==(const TWindowKey& Other) const = default;
};

struct TWindowParts {
    // The window's frame, with the empty groups its fragments fill.
    std::string Svg;
    // The frame's key, which the page names for the frames it has.
    std::string SvgKey;
    // The controls' pieces of the picture (webstate.h), painted in their order.
    nlohmann::json Fragments;
    nlohmann::json Controls;
};

class TWindowCache {
public:
    explicit TWindowCache(bool check = false) : FCheck(check) {}

    using TMake = std::function<TWindowParts()>;
    // The window's parts as they are for the key: kept ones while the key is the same, else
    // made and kept. Valid until the next call for the same window, or Sweep.
    const TWindowParts& Parts(const TCustomForm& form, TWindowKey key, const TMake& make);
    // Lets go of the windows not asked for since the last sweep.
    void Sweep();

private:
    struct TEntry {
        TWindowKey Key;
        TWindowParts Parts;
        bool Asked = false;
    };
    bool FCheck;
    std::unordered_map<std::uint64_t, TEntry> FEntries;
};

} // namespace app::web
