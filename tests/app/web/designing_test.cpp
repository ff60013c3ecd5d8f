// Designing through the page's requests, against the program as built: a press with the
// browser's click count of two is the system's double click; the designer's selection and its
// handles, drawn where the designer takes a press; the IDE's Ctrl shortcuts as keys.

#include "app/programrun.h"
#include "app/web/served.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

using nlohmann::json;
using webtest::TServedIde;

namespace {

class PageDesigning : public ::testing::Test {
protected:
    TServedIde Ide;

    httplib::Result Send(const std::string& path, const json& body) {
        return Ide.Client().Post(path, Ide.PageHeaders(), body.dump(), "application/json");
    }
    json Post(const std::string& path, const json& body) {
        auto res = Send(path, body);
        EXPECT_TRUE(res);
        if (!res)
            return json::object();
        EXPECT_EQ(res->status, 200) << res->body;
        return json::parse(res->body);
    }
    json Input(const json& body) { return Post("/api/input", body); }

    static const json& Window(const json& state, const std::string& name) {
        for (const json& w : state["windows"])
            if (w["name"] == name)
                return w;
        ADD_FAILURE() << "no window " << name;
        static const json none = {{"controls", json::array()}, {"bounds", {0, 0, 0, 0}}};
        return none;
    }
    static const json* Control(const json& state, const std::string& window,
                               const std::string& name) {
        for (const json& c : Window(state, window)["controls"])
            if (c["name"] == name)
                return &c;
        return nullptr;
    }
    static json Middle(const json& rect) {
        return {{"x", rect[0].get<int>() + rect[2].get<int>() / 2},
                {"y", rect[1].get<int>() + rect[3].get<int>() / 2}};
    }
    // A press and a release at a point, with the keys held.
    json Click(json at, const json& shift = json::array()) {
        at["shift"] = shift;
        at["op"] = "down";
        Input(at);
        at["op"] = "up";
        return Input(at);
    }
    json ClickControl(const std::string& window, const std::string& name,
                      const json& shift = json::array()) {
        const json state = Post("/api/state", json::object());
        const json* c = Control(state, window, name);
        EXPECT_TRUE(c) << window << " has no " << name;
        return c ? Click(Middle((*c)["rect"]), shift) : state;
    }
    // The designed form made the active one by a press on its caption.
    json ActivateMain() {
        const json w = Window(Post("/api/state", json::object()), "frmMain");
        return Click(
            {{"x", w["bounds"][0].get<int>() + 60}, {"y", w["bounds"][1].get<int>() + 10}});
    }

    // The field list shown, following the designed form, listing the orders.
    json FieldListOnOrders() {
        json state = Post("/api/state", json::object());
        std::uint64_t item = 0;
        for (const json& top : Window(state, "AppBuilder")["menu"])
            for (const json& sub : top["items"])
                if (sub["caption"] == "&Field list")
                    item = sub["id"];
        Input({{"op", "menu"}, {"item", item}});
        ActivateMain();
        for (const auto& [combo, text] :
             {std::pair{"CmbModule", "dmShop"}, std::pair{"CmbDataset", "dsOrders"}}) {
            state = Post("/api/state", json::object());
            const json* c = Control(state, "frFieldList", combo);
            const json items = (*c)["items"];
            const auto at = std::find(items.begin(), items.end(), text);
            EXPECT_NE(at, items.end()) << combo << " lists no " << text;
            state = Input({{"op", "choose"},
                           {"control", (*c)["id"]},
                           {"index", static_cast<int>(at - items.begin())}});
        }
        return state;
    }

    struct TSquare {
        int X, Y, W, H;
        std::string Fill;
    };
    // The handles drawn in a window's picture, in screen coordinates.
    static std::vector<TSquare> DrawnHandles(const json& window) {
        // The designer's marks are a fragment of their own, over the controls.
        std::string svg = window.value("svg", "");
        for (const json& fragment : window.value("fragments", json::array()))
            svg += fragment["svg"].get<std::string>();
        std::vector<TSquare> squares;
        const std::regex group("<g data-role=\"handles\">(.*?)</g>");
        const std::regex rect("<rect x=\"(-?\\d+)\" y=\"(-?\\d+)\" width=\"(\\d+)\" "
                              "height=\"(\\d+)\" fill=\"([^\"]+)\"/>");
        const int left = window["client"][0], top = window["client"][1];
        for (auto g = std::sregex_iterator(svg.begin(), svg.end(), group);
             g != std::sregex_iterator(); ++g) {
            const std::string inner = (*g)[1];
            for (auto r = std::sregex_iterator(inner.begin(), inner.end(), rect);
                 r != std::sregex_iterator(); ++r)
                squares.push_back({left + std::stoi((*r)[1]), top + std::stoi((*r)[2]),
                                   std::stoi((*r)[3]), std::stoi((*r)[4]), (*r)[5]});
        }
        return squares;
    }
};

TEST_F(PageDesigning, APressCountedTwiceIsTheDoubleClickThatAddsAField) {
    json state = FieldListOnOrders();
    ASSERT_TRUE(Control(state, "frFieldList", "lsFieldList"));
    const json list = *Control(state, "frFieldList", "lsFieldList");
    const json items = list["items"];
    const int row =
        static_cast<int>(std::find(items.begin(), items.end(), "OrderNo") - items.begin()) -
        list["topIndex"].get<int>();
    const json at = {{"x", list["rect"][0].get<int>() + list["rect"][2].get<int>() - 24},
                     {"y", list["rect"][1].get<int>() + 2 + row * list["itemHeight"].get<int>() +
                               list["itemHeight"].get<int>() / 2}};

    // Two presses without a count are two clicks: the item is chosen, nothing is added.
    Click(at);
    state = Click(at);
    EXPECT_FALSE(Control(state, "frmMain", "ed_dsOrders_OrderNo"));
    EXPECT_EQ((*Control(state, "frFieldList", "lsFieldList"))["itemIndex"],
              std::find(items.begin(), items.end(), "OrderNo") - items.begin());

    // The second press counted: the list's double click, which adds the field.
    json press = at;
    press["op"] = "down";
    Input(press);
    Input({{"op", "up"}, {"x", at["x"]}, {"y", at["y"]}});
    press["clicks"] = 2;
    Input(press);
    state = Input({{"op", "up"}, {"x", at["x"]}, {"y", at["y"]}});
    EXPECT_TRUE(Control(state, "frmMain", "ed_dsOrders_OrderNo"));
    EXPECT_TRUE(Control(state, "frmMain", "lb_dsOrders_OrderNo"));

    // A count the system has no message for is refused.
    press["clicks"] = 3;
    auto res = Send("/api/input", press);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << res->body;
}

TEST_F(PageDesigning, TheSelectionAndItsHandlesAreTheDesignersAndGreyForMany) {
    ActivateMain();
    json state = ClickControl("frmMain", "edSearch");
    EXPECT_EQ(Window(state, "frmMain")["selection"], json::array({"edSearch"}));
    const json rect = (*Control(state, "frmMain", "edSearch"))["rect"];
    const int l = rect[0], t = rect[1], r = l + rect[2].get<int>() - 1,
              b = t + rect[3].get<int>() - 1;
    std::vector<TSquare> drawn = DrawnHandles(Window(state, "frmMain"));
    ASSERT_EQ(drawn.size(), 8u);
    // Clockwise from the top-left corner, each square centred on its corner or edge.
    const int centres[8][2] = {{l, t}, {(l + r + 1) / 2, t}, {r, t}, {r, (t + b + 1) / 2},
                               {r, b}, {(l + r + 1) / 2, b}, {l, b}, {l, (t + b + 1) / 2}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].X + drawn[i].W / 2, centres[i][0]);
        EXPECT_EQ(drawn[i].Y + drawn[i].H / 2, centres[i][1]);
        EXPECT_EQ(drawn[i].Fill, "#000000");
    }

    // A press on the drawn bottom-right square and a drag there sizes the control.
    const json from = {{"x", drawn[4].X + 2}, {"y", drawn[4].Y + 2}};
    Input({{"op", "down"}, {"x", from["x"]}, {"y", from["y"]}});
    Input({{"op", "move"}, {"x", from["x"].get<int>() + 20}, {"y", from["y"].get<int>() + 10}});
    state =
        Input({{"op", "up"}, {"x", from["x"].get<int>() + 20}, {"y", from["y"].get<int>() + 10}});
    const json bounds = (*Control(state, "frmMain", "edSearch"))["bounds"];
    EXPECT_EQ(bounds[0], 8);
    EXPECT_EQ(bounds[1], 280);
    EXPECT_GT(bounds[2].get<int>(), 121);
    EXPECT_GT(bounds[3].get<int>(), 21);

    // Shift held with the press adds to the selection; the handles of many are grey.
    state = ClickControl("frmMain", "pnlOrder", {"shift"});
    EXPECT_EQ(Window(state, "frmMain")["selection"], json::array({"edSearch", "pnlOrder"}));
    drawn = DrawnHandles(Window(state, "frmMain"));
    ASSERT_EQ(drawn.size(), 16u);
    for (const TSquare& s : drawn)
        EXPECT_EQ(s.Fill, "#808080");
}

TEST_F(PageDesigning, CtrlWithALetterIsTheIdesShortcutNotTyping) {
    ActivateMain();
    ClickControl("frmMain", "edSearch");
    const json before = *Control(Post("/api/state", json::object()), "frmMain", "edSearch");
    json state = Input({{"op", "key"}, {"key", "Delete"}});
    EXPECT_FALSE(Control(state, "frmMain", "edSearch"));
    EXPECT_TRUE(state["unsaved"]);

    // Undo by the letter as the browser names it, lower case; redo by Ctrl+Y.
    state = Input({{"op", "key"}, {"key", "z"}, {"shift", {"ctrl"}}});
    const json* back = Control(state, "frmMain", "edSearch");
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["bounds"], before["bounds"]);
    state = Input({{"op", "key"}, {"key", "Y"}, {"shift", {"ctrl"}}});
    EXPECT_FALSE(Control(state, "frmMain", "edSearch"));

    // Ctrl+S saves the module: the form file on disk lost the edit.
    state = Input({{"op", "key"}, {"key", "s"}, {"shift", {"ctrl"}}});
    EXPECT_FALSE(state["unsaved"]);
    const std::string saved = apptest::ReadFile(Ide.ProjectDir() / "Main.dfm");
    EXPECT_EQ(saved.find("edSearch"), std::string::npos);
    EXPECT_NE(saved.find("pnlOrder"), std::string::npos);

    // A letter without Ctrl is no key the IDE takes by name.
    auto res = Send("/api/input", {{"op", "key"}, {"key", "z"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << res->body;
}

} // namespace

namespace {

// The Object Inspector's gestures as the page sends them: each one a session action, a gesture
// with nothing to act on refused with the reason, and the unit as it is now downloadable.
TEST_F(PageDesigning, TheInspectorsGesturesEditAndMakeHandlersAndAreRefusedWithAReason) {
    Input({{"op", "pick"}, {"form", "frmMain"}, {"names", {"edSearch"}}});
    json state = Input({{"op", "inspector"}, {"gesture", "expand"}, {"path", "Font"}});
    auto row = [&state](const std::string& path) -> json {
        for (const json& r : state["inspector"]["grid"]["rows"])
            if (r["path"] == path)
                return r;
        return nullptr;
    };
    ASSERT_FALSE(row("Font.Size").is_null());
    EXPECT_EQ(row("Font")["expanded"], true);
    state = Input({{"op", "inspector"}, {"gesture", "set"}, {"path", "Font.Size"}, {"text", "14"}});
    EXPECT_EQ(row("Font.Size")["value"], "14");
    state = Input({{"op", "inspector"}, {"gesture", "page"}, {"page", "events"}});
    EXPECT_EQ(state["inspector"]["grid"]["page"], "events");
    state = Input({{"op", "inspector"}, {"gesture", "dblclick"}, {"path", "OnChange"}});
    EXPECT_EQ(row("OnChange")["value"], "edSearchChange");
    EXPECT_EQ(row("OnExit")["choices"], json::array({"edSearchChange"}));

    auto unit = Ide.Client().Get("/api/form?name=frmMain&format=pas", Ide.PageHeaders());
    ASSERT_TRUE(unit);
    EXPECT_NE(unit->body.find("procedure TfrmMain.edSearchChange(Sender: TObject);"),
              std::string::npos)
        << unit->body;

    // A value that does not convert is the IDE's error box; a gesture that is none is refused.
    state = Input({{"op", "inspector"}, {"gesture", "set"}, {"path", "OnKeyDown"}, {"text", "x"}});
    ASSERT_FALSE(state["notices"].empty());
    auto refused = Send("/api/input", {{"op", "inspector"}, {"gesture", "shake"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("shake"), std::string::npos);
}

} // namespace
