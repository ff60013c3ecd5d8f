// The state between the program as built and a page: after the first reply, what changed since
// the state the page names, which applied gives what a whole reply says; the screen's size as
// the page asks for it.

#include "app/web/served.h"
#include "app/web/session/statedelta.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;
using webtest::TServedIde;

namespace {

class PageState : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Ide = new TServedIde(); }
    static void TearDownTestSuite() {
        EXPECT_EQ(Ide->Stop(), 0);
        delete Ide;
        Ide = nullptr;
    }
    static TServedIde* Ide;

    static httplib::Result Post(const std::string& path, const json& body) {
        return Ide->Client().Post(path, Ide->PageHeaders(), body.dump(), "application/json");
    }
    static json State(const httplib::Result& res) {
        EXPECT_TRUE(res);
        if (!res)
            return json::object();
        EXPECT_EQ(res->status, 200) << res->body;
        return json::parse(res->body);
    }
    // What a reply leaves to compare: no revision, no pictures.
    static json Bare(json state) {
        state.erase("rev");
        for (json& w : state["windows"])
            w.erase("svg");
        return state;
    }
};

TServedIde* PageState::Ide = nullptr;

TEST_F(PageState, AfterTheWholeStateEachReplyIsWhatChangedAndAddsUpToTheWhole) {
    const json first = State(Post("/api/state", {{"base", "no such revision"}}));
    EXPECT_FALSE(first.contains("delta")) << "a revision never made gets the whole state";
    std::string rev = first["rev"];
    json have = Bare(first);

    // Gestures that change the screen: the field list shown, moves, a new screen size.
    std::uint64_t item = 0;
    for (const json& w : have["windows"])
        if (w["name"] == "AppBuilder")
            for (const json& top : w["menu"])
                for (const json& sub : top["items"])
                    if (sub["caption"] == "&Field list")
                        item = sub["id"];
    ASSERT_NE(item, 0u);
    const std::vector<json> gestures = {
        {{"op", "menu"}, {"item", item}},
        {{"op", "move"}, {"x", 300}, {"y", 300}},
        {{"op", "screen"}, {"width", 1200}, {"height", 700}},
        {{"op", "move"}, {"x", 301}, {"y", 300}},
    };
    for (const json& gesture : gestures) {
        json body = gesture;
        body["base"] = rev;
        const json reply = State(Post("/api/input", body));
        ASSERT_TRUE(reply.contains("delta")) << gesture.dump();
        EXPECT_EQ(reply["base"], rev);
        have = reply["delta"].is_null() ? have : app::web::ApplyStateDelta(have, reply["delta"]);
        rev = reply["rev"];
        // The whole state of the same moment, asked for by a page that has no pictures.
        const json whole = Bare(State(Post("/api/state", json::object())));
        EXPECT_EQ(have, whole) << "after " << gesture.dump();
    }
    EXPECT_EQ(have["screen"], json({{"width", 1200}, {"height", 700}}));
    const bool listed = std::any_of(have["windows"].begin(), have["windows"].end(),
                                    [](const json& w) { return w["name"] == "frFieldList"; });
    EXPECT_TRUE(listed) << "the field list came in a delta";
}

TEST_F(PageState, AScreenSizeOutsideTheRangeIsRefusedAndChangesNothing) {
    const json before = State(Post("/api/state", json::object()))["screen"];
    for (const json& body : {json{{"op", "screen"}, {"width", 100}, {"height", 700}},
                             json{{"op", "screen"}, {"width", 1200}, {"height", 20000}},
                             json{{"op", "screen"}, {"width", 1200}}}) {
        auto res = Post("/api/input", body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << body.dump();
    }
    EXPECT_EQ(State(Post("/api/state", json::object()))["screen"], before);
}

} // namespace
