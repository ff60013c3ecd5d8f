#pragma once
// What the page shows of the Object Inspector in the IDE's inspector window, as JSON:
//
//   {"window": id | null (the inspector's window, while it shows), "page": "properties" |
//    "events", "rows": [{"path", "name", "depth", "value", "kind": "text" | "list" | "set" |
//    "element" | "object" | "readonly" | "event", "expanded"?, "free"? (a list whose value may
//    also be typed), "choices"? (a list's values, an event's methods that fit)}]}

#include <nlohmann/json.hpp>

namespace host {
class TIde;
}

namespace app::web {

nlohmann::json InspectorGridJson(host::TIde& ide);

} // namespace app::web
