// The page's actions reach the objects its ids stand for, against the program as built: a
// designed form named like one of the IDE's windows is never taken for that window.

#include "app/programrun.h"
#include "app/web/served.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;
using webtest::TServedIde;

namespace {

// A project whose one form has the name of the add-in's field list window.
std::vector<std::string> WriteLookalikeProject(const fs::path& dir) {
    const fs::path folder = dir / "lookalike";
    fs::create_directories(folder);
    apptest::WriteFile(folder / "Lookalike.dpr", "program Lookalike;\r\n\r\nuses\r\n  Forms,\r\n"
                                                 "  Fields in 'Fields.pas' {frFieldList};\r\n\r\n"
                                                 "begin\r\n  Application.Initialize;\r\n"
                                                 "  Application.CreateForm(TfrFieldList, "
                                                 "frFieldList);\r\n  Application.Run;\r\nend.\r\n");
    apptest::WriteFile(folder / "Fields.pas",
                       "unit Fields;\r\n\r\ninterface\r\n\r\nuses\r\n  Forms;\r\n\r\ntype\r\n"
                       "  TfrFieldList = class(TForm)\r\n  end;\r\n\r\nvar\r\n"
                       "  frFieldList: TfrFieldList;\r\n\r\nimplementation\r\n\r\n"
                       "{$R *.DFM}\r\n\r\nend.\r\n");
    apptest::WriteFile(folder / "Fields.dfm", "object frFieldList: TfrFieldList\r\n"
                                              "  Left = 300\r\n  Top = 200\r\n"
                                              "  Width = 400\r\n  Height = 300\r\n"
                                              "  Caption = 'Named like the field list'\r\n"
                                              "end\r\n");
    return {(folder / "Lookalike.dpr").string()};
}

class PageActions : public ::testing::Test {
protected:
    TServedIde Ide{&WriteLookalikeProject};

    json Post(const std::string& path, const json& body) {
        auto res = Ide.Client().Post(path, Ide.PageHeaders(), body.dump(), "application/json");
        EXPECT_TRUE(res);
        if (!res)
            return json::object();
        EXPECT_EQ(res->status, 200) << res->body;
        return json::parse(res->body);
    }

    // The shown window of that name that is (or is not) a designed module's.
    static const json& Window(const json& state, const std::string& name, bool designed) {
        for (const json& w : state["windows"])
            if (w["name"] == name && w.contains("module") == designed)
                return w;
        ADD_FAILURE() << "no " << (designed ? "designed " : "") << "window " << name;
        static const json none = {{"id", 0}, {"bounds", json::array({0, 0, 0, 0})}};
        return none;
    }

    static std::uint64_t MenuItemId(const json& items, const std::vector<std::string>& path) {
        const json* level = &items;
        std::uint64_t id = 0;
        for (const std::string& caption : path) {
            const json* found = nullptr;
            for (const json& item : *level)
                if (item["caption"] == caption)
                    found = &item;
            if (!found) {
                ADD_FAILURE() << "no menu item " << caption;
                return 0;
            }
            id = (*found)["id"].get<std::uint64_t>();
            level = &(*found)["items"];
        }
        return id;
    }
};

TEST_F(PageActions, MovingAWindowMovesThatWindowWhateverItsName) {
    const json start = Post("/api/state", json::object());
    const json& main = Window(start, "AppBuilder", false);
    const json shown =
        Post("/api/input",
             {{"op", "menu"}, {"item", MenuItemId(main["menu"], {"&View", "&Field list"})}});
    const json fieldList = Window(shown, "frFieldList", false);
    const json form = Window(shown, "frFieldList", true);
    ASSERT_NE(fieldList["id"], form["id"]);
    ASSERT_EQ(form["bounds"][0], 300);

    // The add-in's window, by the id the page has: the designed form stays where it was.
    const json moved = Post(
        "/api/input", {{"op", "movewin"}, {"window", fieldList["id"]}, {"left", 37}, {"top", 41}});
    EXPECT_EQ(Window(moved, "frFieldList", false)["bounds"][0], 37);
    EXPECT_EQ(Window(moved, "frFieldList", false)["bounds"][1], 41);
    EXPECT_EQ(Window(moved, "frFieldList", true)["bounds"], form["bounds"]);

    // And the designed form by its own id: the field list stays.
    const json back =
        Post("/api/input", {{"op", "movewin"}, {"window", form["id"]}, {"left", 120}, {"top", 90}});
    EXPECT_EQ(Window(back, "frFieldList", true)["bounds"][0], 120);
    EXPECT_EQ(Window(back, "frFieldList", true)["bounds"][1], 90);
    EXPECT_EQ(Window(back, "frFieldList", false)["bounds"][0], 37);
    EXPECT_EQ(Window(back, "frFieldList", false)["bounds"][1], 41);
}

} // namespace
