// The windows' pictures and controls that the server keeps from one reply to the next: a change
// made through each way the IDE takes one (the Object Inspector setting a typed value, a dialog
// opening and closing, a drop of fields) shows in the very next reply, and what the replies add
// up to is the whole state of that moment. The server runs checking every picture it reuses
// against one drawn anew (served.h), so a kept picture that went stale stops it.

#include "app/demo/demoproject.h"
#include "app/web/served.h"
#include "app/web/session/statedelta.h"
#include "app/web/svg/svgrender.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using webtest::TServedIde;

namespace {

const json& Window(const json& state, const std::string& name) {
    static const json none;
    for (const json& w : state["windows"])
        if (w["name"] == name)
            return w;
    ADD_FAILURE() << "no window " << name;
    return none;
}

bool Shows(const json& state, const std::string& name) {
    return std::any_of(state["windows"].begin(), state["windows"].end(),
                       [&](const json& w) { return w["name"] == name; });
}

const json& Control(const json& state, const std::string& window, const std::string& name) {
    static const json none = json::object();
    for (const json& c : Window(state, window)["controls"])
        if (c["name"] == name)
            return c;
    ADD_FAILURE() << "no control " << window << "." << name;
    return none;
}

std::uint64_t MenuItem(const json& items, const std::string& caption) {
    for (const json& item : items) {
        if (item["caption"] == caption)
            return item["id"];
        if (const std::uint64_t inner = MenuItem(item["items"], caption))
            return inner;
    }
    return 0;
}

int IndexOf(const json& control, const std::string& text) {
    const json& items = control["items"];
    const auto it = std::find(items.begin(), items.end(), json(text));
    EXPECT_NE(it, items.end()) << text;
    return static_cast<int>(it - items.begin());
}

// A point inside a control, from its top-left corner.
json At(const json& control, int dx, int dy) {
    return {{"x", control["rect"][0].get<int>() + dx}, {"y", control["rect"][1].get<int>() + dy}};
}

// The page: it names the state it has, applies what changed, and after each gesture checks that
// this adds up to the whole state a fresh request gets.
class TPage {
public:
    // With knowing, each request names the pictures the page has, as the browser's page does,
    // and a reply carries only those that changed.
    explicit TPage(TServedIde& ide, bool knowing = false) : FIde(ide), FKnowing(knowing) {
        const json whole = Post("/api/state", json::object());
        FRev = whole["rev"];
        FHave = Bare(whole);
        for (const json& w : whole["windows"])
            FPictures[w["id"].dump()] = w["svg"];
    }

    // The bytes of the last gesture's reply, and the windows whose pictures it changed.
    std::size_t LastBytes() const { return FLastBytes; }
    const std::vector<std::string>& LastPictures() const { return FLastPictures; }

    const json& Have() const { return FHave; }
    // The picture of a window as the page has it now: its frame filled with its fragments.
    std::string Picture(const std::string& window) const {
        return PictureOf(Window(FHave, window));
    }

    void Input(json body) {
        const std::string what = body.dump();
        body["base"] = FRev;
        if (FKnowing) {
            json known = json::object();
            for (const json& w : FHave["windows"])
                known[w["id"].dump()] = w["svgKey"];
            body["known"] = known;
        }
        std::map<std::string, std::string> before;
        for (const json& w : FHave["windows"])
            before[w["id"].dump()] = PictureOf(w);
        const json reply = Post("/api/input", body);
        FLastBytes = FPostBytes;
        ASSERT_TRUE(reply.contains("delta")) << what;
        if (!reply["delta"].is_null())
            FHave = app::web::ApplyStateDelta(FHave, reply["delta"]);
        FLastPictures.clear();
        for (const auto& [id, svg] : reply["pictures"].items())
            FPictures[id] = svg;
        for (const json& w : FHave["windows"])
            if (const auto was = before.find(w["id"].dump());
                was == before.end() || was->second != PictureOf(w))
                FLastPictures.push_back(w["name"]);
        FRev = reply["rev"];
        EXPECT_EQ(FHave, Bare(Post("/api/state", json::object()))) << "after " << what;
    }
    void Click(const json& at) { Input({{"op", "click"}, {"x", at["x"]}, {"y", at["y"]}}); }
    void Menu(const std::string& window, const std::string& caption) {
        const std::uint64_t item = MenuItem(Window(FHave, window)["menu"], caption);
        ASSERT_NE(item, 0u) << caption;
        Input({{"op", "menu"}, {"item", item}});
    }
    void Choose(const std::string& window, const std::string& control, const std::string& text) {
        const json& c = Control(FHave, window, control);
        Input({{"op", "choose"}, {"control", c["id"]}, {"index", IndexOf(c, text)}});
    }

private:
    std::string PictureOf(const json& window) const {
        app::web::TWindowPicture picture;
        picture.Frame = FPictures.value(window["id"].dump(), "");
        for (const json& f : window.value("fragments", json::array())) {
            picture.Fragments.push_back({f["id"], f["in"], f["svg"], {}});
            if (f.contains("at"))
                picture.Fragments.back().At = Point(f["at"][0], f["at"][1]);
        }
        return app::web::AssembledSvg(picture);
    }

    json Post(const std::string& path, const json& body) {
        auto res = FIde.Client().Post(path, FIde.PageHeaders(), body.dump(), "application/json");
        if (!res) {
            ADD_FAILURE() << "no reply to " << body.dump() << ": the server stopped";
            return json::object();
        }
        EXPECT_EQ(res->status, 200) << res->body;
        FPostBytes = res->body.size();
        return json::parse(res->body);
    }
    static json Bare(json state) {
        state.erase("rev");
        for (json& w : state["windows"])
            w.erase("svg");
        return state;
    }

    TServedIde& FIde;
    bool FKnowing;
    std::size_t FLastBytes = 0;
    std::size_t FPostBytes = 0;
    std::vector<std::string> FLastPictures;
    std::string FRev;
    json FHave;
    json FPictures = json::object();
};

TEST(KeptPictures, AChangeByEachWayShowsInTheNextReply) {
    TServedIde ide;
    TPage page(ide);
    ASSERT_FALSE(testing::Test::HasFailure());

    // The Object Inspector: a value typed into its box shows there, and once set it is the
    // form's caption, in its picture too.
    page.Menu("AppBuilder", "&Object Inspector");
    ASSERT_TRUE(Shows(page.Have(), "ObjectInspector"));
    page.Choose("ObjectInspector", "lbProperties", "Caption");
    const std::string caption = Window(page.Have(), "frmMain")["caption"];
    EXPECT_EQ(Control(page.Have(), "ObjectInspector", "cbValue")["text"], caption);
    page.Click(At(Control(page.Have(), "ObjectInspector", "cbValue"), 20, 5));
    page.Input({{"op", "text"}, {"text", "Sales"}});
    const std::string typed = Control(page.Have(), "ObjectInspector", "cbValue")["text"];
    EXPECT_NE(typed.find("Sales"), std::string::npos) << typed;
    EXPECT_NE(page.Picture("ObjectInspector").find("Sales"), std::string::npos);
    const std::string formPicture = page.Picture("frmMain");
    page.Click(At(Control(page.Have(), "ObjectInspector", "btnSet"), 10, 5));
    EXPECT_EQ(Window(page.Have(), "frmMain")["caption"], typed);
    EXPECT_NE(page.Picture("frmMain"), formPicture);
    EXPECT_NE(page.Picture("frmMain").find(typed), std::string::npos);

    // A dialog: it comes with its picture, and goes.
    page.Menu("AppBuilder", "&Field list");
    page.Menu("frFieldList", "Label options...");
    ASSERT_TRUE(Shows(page.Have(), "DlgLabelOptions"));
    EXPECT_EQ(page.Have()["windows"].back()["name"], "DlgLabelOptions");
    EXPECT_NE(page.Picture("DlgLabelOptions").find("<svg"), std::string::npos);
    page.Click(At(Control(page.Have(), "DlgLabelOptions", "CancelBtn"), 10, 5));
    EXPECT_FALSE(Shows(page.Have(), "DlgLabelOptions"));

    // A drop of a field from the field list onto the form: its new controls, in its picture.
    page.Click(At(json{{"rect", Window(page.Have(), "frmMain")["client"]}}, 60, 10));
    page.Choose("frFieldList", "CmbModule", "dmShop");
    page.Choose("frFieldList", "CmbDataset", "dsOrders");
    std::vector<std::string> before;
    for (const json& c : Window(page.Have(), "frmMain")["controls"])
        before.push_back(c["name"]);
    const std::string dropPicture = page.Picture("frmMain");
    const json& list = Control(page.Have(), "frFieldList", "lsFieldList");
    const int itemY = 2 + list["itemHeight"].get<int>() / 2;
    const json from = At(list, 20, itemY);
    const json to = At(json{{"rect", Window(page.Have(), "frmMain")["client"]}}, 330, 290);
    page.Click(from);
    page.Input({{"op", "down"}, {"x", from["x"]}, {"y", from["y"]}});
    for (int i = 1; i <= 6; ++i)
        page.Input(
            {{"op", "move"},
             {"x", from["x"].get<int>() + (to["x"].get<int>() - from["x"].get<int>()) * i / 6},
             {"y", from["y"].get<int>() + (to["y"].get<int>() - from["y"].get<int>()) * i / 6}});
    page.Input({{"op", "up"}, {"x", to["x"]}, {"y", to["y"]}});
    std::string added;
    for (const json& c : Window(page.Have(), "frmMain")["controls"])
        if (std::find(before.begin(), before.end(), c["name"]) == before.end())
            added = c["name"];
    ASSERT_FALSE(added.empty()) << "the drop made controls";
    EXPECT_NE(page.Picture("frmMain"), dropPicture);
    EXPECT_NE(page.Picture("frmMain").find("data-name=\"" + added + "\""), std::string::npos)
        << added;

    EXPECT_EQ(ide.Stop(), 0) << "the server found no stale picture";
}

// What a reply sends follows what the gesture changed: a drag move of the field list's fields
// over a form changes the cursor alone, and a character typed into the Object Inspector shows in
// the inspector, not in the form it edits.
TEST(KeptPictures, AReplySendsWhatTheGestureChanged) {
    TServedIde ide;
    TPage page(ide, true);
    ASSERT_FALSE(testing::Test::HasFailure());

    page.Menu("AppBuilder", "&Object Inspector");
    page.Choose("ObjectInspector", "lbProperties", "Caption");
    page.Click(At(Control(page.Have(), "ObjectInspector", "cbValue"), 20, 5));
    page.Input({{"op", "text"}, {"text", "S"}});
    EXPECT_EQ(page.LastPictures(), std::vector<std::string>{"ObjectInspector"});

    page.Menu("AppBuilder", "&Field list");
    page.Click(At(json{{"rect", Window(page.Have(), "frmMain")["client"]}}, 60, 10));
    page.Choose("frFieldList", "CmbModule", "dmShop");
    page.Choose("frFieldList", "CmbDataset", "dsOrders");
    const json& list = Control(page.Have(), "frFieldList", "lsFieldList");
    const json from = At(list, 20, 2 + list["itemHeight"].get<int>() / 2);
    const json over = At(json{{"rect", Window(page.Have(), "frmMain")["client"]}}, 200, 200);
    page.Click(from);
    page.Input({{"op", "down"}, {"x", from["x"]}, {"y", from["y"]}});
    // Past the moves the drag ignores after a press, onto the form.
    for (int i = 1; i <= 4; ++i)
        page.Input({{"op", "move"}, {"x", from["x"].get<int>() + i}, {"y", from["y"]}});
    page.Input({{"op", "move"}, {"x", over["x"]}, {"y", over["y"]}});
    for (int i = 1; i <= 10; ++i) {
        page.Input({{"op", "move"}, {"x", over["x"].get<int>() + i * 7}, {"y", over["y"]}});
        EXPECT_EQ(page.Have()["cursor"]["name"], "crDrag");
        EXPECT_LE(page.LastBytes(), 1024u) << "move " << i;
        EXPECT_TRUE(page.LastPictures().empty()) << "move " << i;
    }
    page.Input({{"op", "up"}, {"x", from["x"]}, {"y", from["y"]}});

    EXPECT_EQ(ide.Stop(), 0) << "the server found no stale picture";
}

// A form of 500 components: 250 labels and 250 edits in rows, written into the demo's form file.
std::vector<std::string> ManyComponents(const std::filesystem::path& dir) {
    const std::filesystem::path project = app::WriteDemoProject(dir / "shop");
    const std::filesystem::path dfm = dir / "shop" / "Main.dfm";
    std::stringstream text;
    text << std::ifstream(dfm, std::ios::binary).rdbuf();
    std::string form = text.str();
    std::string objects;
    for (int i = 0; i < 250; ++i) {
        const std::string left = std::to_string(8 + (i % 5) * 112);
        const std::string top = std::to_string(300 + (i / 5) * 3);
        const std::string n = std::to_string(i);
        objects +=
            "  object lbMany" + n + ": TLabel\r\n    Left = " + left + "\r\n    Top = " + top +
            "\r\n    Width = 40\r\n    Height = 13\r\n    Caption = 'Field " + n + "'\r\n  end\r\n";
        objects +=
            "  object edMany" + n + ": TEdit\r\n    Left = " + std::to_string(52 + (i % 5) * 112) +
            "\r\n    Top = " + top + "\r\n    Width = 64\r\n    Height = 21\r\n    Text = 'Value " +
            n + "'\r\n  end\r\n";
    }
    form.insert(form.rfind("end"), objects);
    std::ofstream(dfm, std::ios::binary | std::ios::trunc) << form;
    return {project.string()};
}

// A 1-pixel nudge of one control among 500 sends the nudged control's piece of the picture and
// its place, not the form's whole picture.
TEST(KeptPictures, ANudgeSendsTheNudgedControlAlone) {
    TServedIde ide(ManyComponents);
    TPage page(ide, true);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_GE(Window(page.Have(), "frmMain")["controls"].size(), 500u);

    const json& form = Window(page.Have(), "frmMain");
    const int cx = form["bounds"][0].get<int>() + 60;
    const int cy = form["bounds"][1].get<int>() + 10;
    page.Input({{"op", "down"}, {"x", cx}, {"y", cy}});
    page.Input({{"op", "up"}, {"x", cx}, {"y", cy}});
    page.Input({{"op", "pick"}, {"form", "frmMain"}, {"names", {"edMany0"}}});
    const int left = Control(page.Have(), "frmMain", "edMany0")["rect"][0];
    for (const char* key : {"ArrowRight", "ArrowLeft", "ArrowRight"}) {
        page.Input({{"op", "key"}, {"key", key}, {"shift", {"ctrl"}}});
        EXPECT_LE(page.LastBytes(), 2048u) << key;
        EXPECT_EQ(page.LastPictures(), std::vector<std::string>{"frmMain"}) << key;
    }
    EXPECT_EQ(Control(page.Have(), "frmMain", "edMany0")["rect"][0], left + 1);
    EXPECT_NE(page.Picture("frmMain").find(
                  "data-name=\"edMany0\" data-class=\"TEdit\" transform=\"translate(53,300)\""),
              std::string::npos)
        << "the picture shows the edit where the nudges left it";

    EXPECT_EQ(ide.Stop(), 0) << "the server found no stale picture";
}

} // namespace
