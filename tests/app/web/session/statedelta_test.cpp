// What changed between two states, as the page gets it: applied to the state before, a delta
// gives exactly the state after, for any JSON, and it is small where little changed.

#include "app/web/session/statedelta.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using nlohmann::json;
using namespace app::web;

namespace {

struct TDeltaCase {
    const char* What;
    const char* Before;
    const char* After;
};

const TDeltaCase kCases[] = {
    {"equal values", R"({"a": [1, {"id": 2, "x": 3}], "b": null})",
     R"({"a": [1, {"id": 2, "x": 3}], "b": null})"},
    {"a scalar of another type", R"({"a": 1})", R"({"a": "1"})"},
    {"a member added and one removed", R"({"a": 1, "b": 2})", R"({"a": 1, "c": {"d": []}})"},
    {"an object becoming an array", R"({"a": {"x": 1}})", R"({"a": [1]})"},
    {"keyed elements changed, reordered, added, removed",
     R"([{"id": 1, "v": "a"}, {"id": 2, "v": "b"}, {"id": 3, "v": "c"}])",
     R"([{"id": 3, "v": "c"}, {"id": 1, "v": "A"}, {"id": 4, "v": "d"}])"},
    {"ids of both kinds kept apart", R"([{"id": 7, "v": 1}, {"id": "7", "v": 2}])",
     R"([{"id": "7", "v": 2}, {"id": 7, "v": 3}])"},
    {"an array with repeated ids goes by position", R"([{"id": 1, "v": 1}, {"id": 1, "v": 2}])",
     R"([{"id": 1, "v": 2}, {"id": 1, "v": 2}, {"id": 1}])"},
    {"repeated ids in the same order", R"([{"id": 1, "v": 1}, {"id": 1, "v": 2}])",
     R"([{"id": 1, "v": 3}, {"id": 1, "v": 2}])"},
    {"an array growing and shrinking", R"([[1, 2], [3, 4], 5])", R"([[1, 9]])"},
    {"from an empty array to a keyed one", R"([])", R"([{"id": 1}])"},
    {"texts beyond ASCII", R"({"caption": "Name"})", R"({"caption": "名称 – Größe"})"},
    {"the whole value of another type", R"([1, 2])", R"("text")"},
};

class StateDeltaCases : public ::testing::TestWithParam<TDeltaCase> {};

TEST_P(StateDeltaCases, AppliedToTheStateBeforeItGivesTheStateAfter) {
    const json before = json::parse(GetParam().Before);
    const json after = json::parse(GetParam().After);
    const json delta = StateDelta(before, after);
    EXPECT_EQ(delta.is_null(), before == after) << delta.dump();
    EXPECT_EQ(delta.is_null() ? before : ApplyStateDelta(before, delta), after) << delta.dump();
}

INSTANTIATE_TEST_SUITE_P(Values, StateDeltaCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.What; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// A window of many controls, as the page's state lists them.
json ManyControls(int count) {
    json controls = json::array();
    for (int i = 0; i < count; ++i)
        controls.push_back({{"id", 1000 + i},
                            {"name", "edBench" + std::to_string(i)},
                            {"rect", {8 + i % 5 * 112, 300 + i / 5 * 3, 64, 21}},
                            {"text", "Value " + std::to_string(i)}});
    return {{"cursor", {{"name", "crDefault"}}},
            {"windows", json::array({{{"id", 1}, {"controls", std::move(controls)}}})}};
}

TEST(StateDelta, OneControlInsertedAmongManyCostsAboutThatControl) {
    const json before = ManyControls(500);
    json after = before;
    after["cursor"]["name"] = "crDrag";
    auto& controls = after["windows"][0]["controls"];
    controls.insert(controls.begin() + 10, json{{"id", 9}, {"name", "edNew"}});
    controls[400]["text"] = "Changed";
    const json delta = StateDelta(before, after);
    EXPECT_EQ(ApplyStateDelta(before, delta), after);
    // The order of 501 ids, the new control, the changed text and the cursor.
    EXPECT_LT(delta.dump().size(), 3500u) << "not every control shifted by the insertion";
    EXPECT_GT(before.dump().size(), 30000u);
}

TEST(StateDelta, ADeltaThatDoesNotFitItsBaseIsRefused) {
    const char* const misfits[][2] = {
        {R"([1])", R"({"{": {"a": {"=": 1}}})"},            // an object's, on an array
        {R"({"a": 1})", R"({"[": {"ids": [5]}})"},          // an array's, on an object
        {R"([{"id": 1}])", R"({"[": {"ids": [2]}})"},       // an id the base lacks
        {R"([1, 2])", R"({"#": {"at": {"2": {"=": 0}}}})"}, // past the end
        {R"([1, 2])", R"({"#": {"at": {"x": {"=": 0}}}})"}, // not an index
        {R"({"a": 1})", R"({"?": 1})"},                     // no such kind
        {R"({"a": 1})", R"(7)"},                            // not a delta at all
    };
    for (const auto& [base, delta] : misfits)
        EXPECT_THROW(ApplyStateDelta(json::parse(base), json::parse(delta)), std::invalid_argument)
            << base << " + " << delta;
}

// States one after another: what all their deltas changed, applied to the first, gives the last.
TEST(StateDelta, WhatASeriesOfDeltasChangedAppliedToTheFirstGivesTheLast) {
    const std::vector<std::vector<const char*>> series = {
        // a member changed twice, another once, one removed and one added
        {R"({"a": 1, "b": 2, "c": 3})", R"({"a": 5, "b": 2, "c": 3})",
         R"({"a": 6, "b": 7, "d": 4})"},
        // a keyed element changed, then another added, then the first removed
        {R"({"w": [{"id": 1, "x": 1}, {"id": 2, "x": 2}]})",
         R"({"w": [{"id": 1, "x": 9}, {"id": 2, "x": 2}]})",
         R"({"w": [{"id": 1, "x": 9}, {"id": 2, "x": 2}, {"id": 3, "x": 3}]})",
         R"({"w": [{"id": 3, "x": 3}, {"id": 2, "x": 8}]})"},
        // an element of a plain array changed, then the array grew, then shrank
        {R"({"p": [1, 2, 3]})", R"({"p": [1, 5, 3]})", R"({"p": [1, 5, 3, 4, 6]})",
         R"({"p": [7, 5]})"},
        // a member that was an object becomes a number, and one that changed changes back
        {R"({"o": {"k": 1}, "n": 1})", R"({"o": {"k": 2}, "n": 2})", R"({"o": 3, "n": 1})"},
        // nothing changes in one of the steps
        {R"({"a": [1]})", R"({"a": [1]})", R"({"a": [2]})"},
    };
    for (const auto& states : series) {
        std::vector<json> deltas;
        for (std::size_t i = 1; i < states.size(); ++i)
            deltas.push_back(StateDelta(json::parse(states[i - 1]), json::parse(states[i])));
        std::vector<const json*> pointers;
        for (const json& d : deltas)
            pointers.push_back(&d);
        const json last = json::parse(states.back());
        const json delta = DeltaSince(last, pointers);
        EXPECT_EQ(ApplyStateDelta(json::parse(states.front()), delta), last) << states.front();
    }
    EXPECT_TRUE(DeltaSince(json::parse(R"({"a": 1})"), {}).is_null());
}

} // namespace
