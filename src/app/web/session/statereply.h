#pragma once
// The reply that carries a state to the page. A page that names the revision of the state it
// has ("base") and that revision is still kept gets what changed:
//
//   {"rev", "base", "delta": DELTA | null, "pictures": {"window id": svg}}
//
// (statedelta.h); any other request gets the whole state with "rev" added. The windows'
// pictures ("svg", webstate.h) stay out of the revisions and of the deltas: they travel apart,
// left out as before when the page has them, and the page puts them back into its windows.

#include "app/web/session/statedelta.h"

#include <nlohmann/json.hpp>

namespace app::web {

nlohmann::json EncodeStateReply(nlohmann::json state, const nlohmann::json& request,
                                TStateRevisions& revisions);

} // namespace app::web
