#include "app/web/session/statereply.h"

#include <cstdint>
#include <string>

using nlohmann::json;

namespace app::web {

namespace {

// The windows' pictures taken out of the state, by window id.
json TakePictures(json& state) {
    json pictures = json::object();
    const auto windows = state.find("windows");
    if (windows == state.end() || !windows->is_array())
        return pictures;
    for (json& w : *windows) {
        const auto svg = w.find("svg");
        if (svg == w.end())
            continue;
        pictures[w["id"].dump()] = std::move(*svg);
        w.erase("svg");
    }
    return pictures;
}

} // namespace

json EncodeStateReply(json state, const json& request, TStateRevisions& revisions) {
    json kept = std::move(state);
    json pictures = TakePictures(kept);
    const json* before = nullptr;
    std::string base;
    if (request.is_object())
        if (const auto it = request.find("base"); it != request.end() && it->is_string()) {
            base = it->get<std::string>();
            before = revisions.Find(base);
        }
    if (before) {
        json delta = StateDelta(*before, kept);
        const std::string rev = revisions.Add(std::move(kept));
        return {{"rev", rev},
                {"base", base},
                {"delta", std::move(delta)},
                {"pictures", std::move(pictures)}};
    }
    // The whole state: on load and after a lost connection, so the copy is rare.
    json whole = kept;
    for (json& w : whole["windows"])
        if (const auto svg = pictures.find(w["id"].dump()); svg != pictures.end())
            w["svg"] = std::move(*svg);
    whole["rev"] = revisions.Add(std::move(kept));
    return whole;
}

} // namespace app::web
