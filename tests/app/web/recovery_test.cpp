// A stop signal to the server keeps what is unsaved: the program as a child process, told to
// stop with a new, never saved form and a changed unit open.

#include "app/web/served.h"

#include "support/formtestutil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The id of the IDE's main-menu item of that name, from the page's state.
std::uint64_t MenuItemId(const json& state, const std::string& name) {
    std::function<std::optional<std::uint64_t>(const json&)> find =
        [&](const json& items) -> std::optional<std::uint64_t> {
        for (const json& item : items) {
            if (item["name"] == name)
                return item["id"].get<std::uint64_t>();
            if (auto found = find(item["items"]))
                return found;
        }
        return std::nullopt;
    };
    for (const json& window : state["windows"])
        if (window["name"] == "AppBuilder")
            if (auto found = find(window["menu"]))
                return *found;
    throw std::runtime_error("no menu item " + name);
}

TEST(ServeRecovery, AStopWritesUnsavedModulesBesideTheirFilesAndLeavesTheOriginals) {
    webtest::TServedIde ide;
    const std::string mainBefore = formtest::ReadFile(ide.ProjectDir() / "Main.pas");
    httplib::Client client = ide.Client();
    auto state = client.Post("/api/state", ide.PageHeaders(), "{}", "application/json");
    ASSERT_TRUE(state);
    EXPECT_EQ(json::parse(state->body)["unsaved"], false);
    const json menu = {{"op", "menu"},
                       {"item", MenuItemId(json::parse(state->body), "FileNewFormItem")}};
    auto made = client.Post("/api/input", ide.PageHeaders(), menu.dump(), "application/json");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->status, 200) << made->body;
    EXPECT_EQ(json::parse(made->body)["unsaved"], true);

    EXPECT_EQ(ide.Stop(), 0);
    const fs::path dir = ide.ProjectDir();
    ASSERT_TRUE(fs::exists(dir / "Unit1.pas.recovery"));
    EXPECT_NE(formtest::ReadFile(dir / "Unit1.pas.recovery").find("TForm1 = class(TForm)"),
              std::string::npos);
    EXPECT_EQ(formtest::ReadFile(dir / "Unit1.dfm.recovery").rfind("object Form1: TForm1", 0), 0u);
    // The new form was never saved, and the project's own files are as they were.
    EXPECT_FALSE(fs::exists(dir / "Unit1.pas"));
    EXPECT_EQ(formtest::ReadFile(dir / "Main.pas"), mainBefore);
    EXPECT_FALSE(fs::exists(dir / "Main.pas.recovery"));
}

// A change undone leaves the module marked changed while its files would come out the same: the
// page's Save still saves it, and nothing is left to warn about or to keep at a stop.
TEST(ServeSave, AfterThePagesSaveNothingIsUnsavedAndAStopKeepsNothing) {
    webtest::TServedIde ide;
    httplib::Client client = ide.Client();
    auto post = [&](const json& body) {
        auto res = client.Post("/api/input", ide.PageHeaders(), body.dump(), "application/json");
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        return json::parse(res->body);
    };
    post({{"op", "pick"}, {"form", "frmMain"}, {"names", {"edSearch"}}});
    post({{"op", "key"}, {"key", "ArrowRight"}, {"shift", {"ctrl"}}});
    EXPECT_EQ(post({{"op", "key"}, {"key", "z"}, {"shift", {"ctrl"}}})["unsaved"], true);
    EXPECT_EQ(post({{"op", "save"}})["unsaved"], false);
    EXPECT_EQ(ide.Stop(), 0);
    for (const auto& entry : fs::directory_iterator(ide.ProjectDir()))
        EXPECT_NE(entry.path().extension(), ".recovery") << entry.path();
}

// The bounds of the designed control of that name, from the page's state.
json BoundsOf(const json& state, const std::string& name) {
    for (const json& window : state["windows"])
        for (const json& control : window["controls"])
            if (control.value("name", "") == name)
                return control["bounds"];
    throw std::runtime_error("no control " + name);
}

// The page's answer to the message box of the state: the button of that caption.
json AnswerOf(const json& state, const std::string& caption) {
    for (const json& button : state["messageBox"]["buttons"])
        if (button["caption"] == caption)
            return {{"op", "answer"}, {"id", button["id"]}};
    throw std::runtime_error("no button " + caption);
}

// Three starts on one project: each stop keeps what was unsaved, no stop overwrites what an
// earlier one kept, and the next start offers it.
TEST(ServeRecovery, KeptChangesAreOfferedAtTheNextStartAndNeverOverwritten) {
    std::optional<webtest::TServedIde> first(std::in_place);
    const fs::path dir = first->ProjectDir();
    auto served = [&] {
        return webtest::TServedIde([dir](const fs::path&) {
            return std::vector<std::string>{(dir / "Shop.dpr").string(), "--registry",
                                            (dir / "zivuzed.reg").string()};
        });
    };
    auto poster = [](webtest::TServedIde& ide) {
        return [&ide](const char* what, const json& body) {
            auto res = ide.Client().Post(what, ide.PageHeaders(), body.dump(), "application/json");
            EXPECT_TRUE(res);
            EXPECT_EQ(res->status, 200) << res->body;
            return json::parse(res->body);
        };
    };
    const std::string mainPas = formtest::ReadFile(dir / "Main.pas");
    const std::string mainDfm = formtest::ReadFile(dir / "Main.dfm");
    {
        auto post = poster(*first);
        post("/api/input", {{"op", "pick"}, {"form", "frmMain"}, {"names", {"edSearch"}}});
        post("/api/input", {{"op", "key"}, {"key", "ArrowRight"}, {"shift", {"ctrl"}}});
        EXPECT_EQ(first->Stop(), 0);
    }
    const std::string firstKept = formtest::ReadFile(dir / "Main.dfm.recovery");
    EXPECT_NE(firstKept, mainDfm);

    {
        webtest::TServedIde second = served();
        auto post = poster(second);
        const json offered = post("/api/state", json::object());
        ASSERT_TRUE(offered["messageBox"].is_object()) << offered["messageBox"];
        EXPECT_NE(offered["messageBox"]["text"].get<std::string>().find("Main.pas.recovery"),
                  std::string::npos);
        EXPECT_EQ(BoundsOf(post("/api/input", AnswerOf(offered, "&No")), "edSearch")[0], 8);
        post("/api/input", {{"op", "pick"}, {"form", "frmMain"}, {"names", {"edSearch"}}});
        post("/api/input", {{"op", "key"}, {"key", "ArrowDown"}, {"shift", {"ctrl"}}});
        EXPECT_EQ(second.Stop(), 0);
    }
    EXPECT_EQ(formtest::ReadFile(dir / "Main.dfm.recovery"), firstKept);
    ASSERT_TRUE(fs::exists(dir / "Main.dfm.2.recovery"));
    ASSERT_TRUE(fs::exists(dir / "Main.pas.2.recovery"));
    EXPECT_EQ(formtest::ReadFile(dir / "Main.pas"), mainPas);
    EXPECT_EQ(formtest::ReadFile(dir / "Main.dfm"), mainDfm);

    {
        webtest::TServedIde third = served();
        auto post = poster(third);
        const json offered = post("/api/state", json::object());
        ASSERT_TRUE(offered["messageBox"].is_object());
        EXPECT_NE(offered["messageBox"]["text"].get<std::string>().find("Main.pas.2.recovery"),
                  std::string::npos);
        const json restored = post("/api/input", AnswerOf(offered, "&Yes"));
        EXPECT_EQ(restored["unsaved"], true);
        EXPECT_EQ(BoundsOf(restored, "edSearch")[0], 8);
        EXPECT_EQ(BoundsOf(restored, "edSearch")[1], 281);
        EXPECT_EQ(post("/api/input", {{"op", "save"}})["unsaved"], false);
        EXPECT_EQ(third.Stop(), 0);
    }
    // The restored copy has served; the first start's, never restored, stays.
    EXPECT_FALSE(fs::exists(dir / "Main.dfm.2.recovery"));
    EXPECT_FALSE(fs::exists(dir / "Main.pas.2.recovery"));
    EXPECT_EQ(formtest::ReadFile(dir / "Main.dfm.recovery"), firstKept);
    EXPECT_NE(formtest::ReadFile(dir / "Main.dfm").find("Top = 281"), std::string::npos);

    {
        webtest::TServedIde fourth = served();
        auto post = poster(fourth);
        const json discarded =
            post("/api/input", AnswerOf(post("/api/state", json::object()), "&Ignore"));
        EXPECT_EQ(discarded["unsaved"], false);
        EXPECT_EQ(fourth.Stop(), 0);
    }
    EXPECT_FALSE(fs::exists(dir / "Main.dfm.recovery"));
    EXPECT_FALSE(fs::exists(dir / "Main.pas.recovery"));
}

// The program fails (a fatal signal, as a stack overflow raises): what it had made ready while
// the page was idle is kept beside the files, as a stop would have kept it.
TEST(ServeRecovery, AFatalSignalKeepsTheUnsavedWorkMadeReadyWhileIdle) {
    webtest::TServedIde ide;
    httplib::Client client = ide.Client();
    for (const json& body : {json{{"op", "pick"}, {"form", "frmMain"}, {"names", {"edSearch"}}},
                             json{{"op", "key"}, {"key", "ArrowRight"}, {"shift", {"ctrl"}}}}) {
        auto res = client.Post("/api/input", ide.PageHeaders(), body.dump(), "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const fs::path dir = ide.ProjectDir();
    const std::string mainDfm = formtest::ReadFile(dir / "Main.dfm");
    EXPECT_EQ(ide.Kill(SIGSEGV), SIGSEGV);
    ASSERT_TRUE(fs::exists(dir / "Main.dfm.recovery"));
    EXPECT_NE(formtest::ReadFile(dir / "Main.dfm.recovery"), mainDfm);
    EXPECT_NE(formtest::ReadFile(dir / "Main.dfm.recovery").find("Left = 9"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "Main.pas.recovery"));
    EXPECT_EQ(formtest::ReadFile(dir / "Main.dfm"), mainDfm);
}

} // namespace
