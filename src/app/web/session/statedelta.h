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
#include <deque>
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

// The states sent lately, each under a revision of its own, so that a page's next reply can be
// what changed since the one it has. The revisions carry a mark of this history, so a revision
// that another run of the server made never matches.
class TStateRevisions {
public:
    explicit TStateRevisions(std::size_t keep = 8);

    // Keeps the state; returns its revision.
    std::string Add(nlohmann::json state);
    // Lets go of the states beyond the number kept. Apart from Add, so that freeing a large
    // state can wait until the reply that made it old has gone.
    void Trim();
    // None for a revision no longer (or never) kept.
    const nlohmann::json* Find(const std::string& revision) const;

private:
    std::size_t FKeep;
    std::string FMark;
    std::uint64_t FNext = 1;
    std::deque<std::pair<std::string, nlohmann::json>> FStates;
};

} // namespace app::web
