// A stop signal to the server keeps what is unsaved: the program as a child process, told to
// stop with a new, never saved form and a changed unit open.

#include "app/web/served.h"

#include "support/formtestutil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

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

} // namespace
