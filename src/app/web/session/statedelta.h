#pragma once
// What changed between two states the page draws, as a value the page applies to the state it
// has (assets/delta.js does the same as ApplyStateDelta). Nothing in it knows what a state
// holds: any JSON value is compared with any other, so whatever is added to the state later
// travels in deltas without more work.
//
// A delta is one of:
//   {"=": VALUE}                                the value replaced (or added) whole
//   {"{": {KEY: DELTA...}, "-": [KEY...]}        an object's members changed, added, removed
//   {"[": {"ids": [ID...], "at": {ID: DELTA}}}   an array of objects that each carry a unique
//                                                "id" (windows, controls, menu items): "ids"
//                                                when the order or membership changed, "at"
//                                                for the elements that changed or are new
//   {"#": {"n": LENGTH, "at": {INDEX: DELTA}}}   any other array, element by element; "n" when
//                                                its length changed
// ID and INDEX keys are the id's JSON text and the index in decimal.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::web {

// None when the two are equal.
nlohmann::json StateDelta(const nlohmann::json& before, const nlohmann::json& after);
// Raises std::invalid_argument for a delta that does not fit the base.
nlohmann::json ApplyStateDelta(const nlohmann::json& base, const nlohmann::json& delta);
// What changed from a state to now, given the deltas that led from it to now, in order: each
// part that any of them changed, as it is now. None when none changed anything.
nlohmann::json DeltaSince(const nlohmann::json& now,
                          const std::vector<const nlohmann::json*>& deltas);

} // namespace app::web
