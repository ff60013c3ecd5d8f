// The page's state kept between replies and built again from what changed: on a form read by
// the real IDE, a gesture that changes one control builds that control's piece alone, what a
// control's children take from it (its font) builds them too, a gesture that changes nothing
// builds nothing; after each, the kept state and the deltas a page applies are what a state
// built afresh says.

#include "app/web/session/statedelta.h"
#include "app/web/session/statekeeper.h"
#include "app/web/session/webstate.h"

#include "host/designer/designer.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/font.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

constexpr std::string_view kMainDfm = "object frmMain: TfrmMain\n"
                                      "  Left = 100\n"
                                      "  Top = 80\n"
                                      "  Width = 480\n"
                                      "  Height = 360\n"
                                      "  object edName: TEdit\n"
                                      "    Left = 16\n"
                                      "    Top = 16\n"
                                      "    Width = 120\n"
                                      "    Height = 21\n"
                                      "    Text = 'Name'\n"
                                      "  end\n"
                                      "  object pnlBox: TPanel\n"
                                      "    Left = 16\n"
                                      "    Top = 60\n"
                                      "    Width = 300\n"
                                      "    Height = 120\n"
                                      "    object lblInner: TLabel\n"
                                      "      Left = 8\n"
                                      "      Top = 8\n"
                                      "      Caption = 'Inner'\n"
                                      "    end\n"
                                      "    object edInner: TEdit\n"
                                      "      Left = 8\n"
                                      "      Top = 40\n"
                                      "      Width = 120\n"
                                      "      Height = 21\n"
                                      "    end\n"
                                      "  end\n"
                                      "end\n";

class StateKeeper : public testing::Test {
protected:
    void SetUp() override {
        formtest::WriteFile(Dir / "Main.pas", "unit Main;\ninterface\ntype\n"
                                              "  TfrmMain = class(TForm)\n"
                                              "    edName: TEdit;\n    pnlBox: TPanel;\n"
                                              "    lblInner: TLabel;\n    edInner: TEdit;\n"
                                              "  end;\nimplementation\nend.\n");
        formtest::WriteFile(Dir / "Main.dfm", kMainDfm);
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
        Ide->OpenProject(Dir.Path());
        ASSERT_TRUE(Ide->Errors().empty());
        Application->ProcessMessages();
        Sources = {&*Ide, Store.get(), nullptr};
    }
    void TearDown() override { Ide.reset(); }

    host::TFormDesigner& Designer() const { return *Ide->FindModule(Dir / "Main.pas")->Designer(); }
    TControl* Find(const char* name) const {
        return dynamic_cast<TControl*>(Designer().FindComponent(name));
    }
    TCustomForm& Form() const { return dynamic_cast<TCustomForm&>(Designer().Root()); }

    // The state built afresh, without the windows' pictures.
    json Fresh() const {
        json state = app::web::ScreenState(Sources);
        for (json& w : state["windows"])
            w.erase("svg");
        return state;
    }
    // The keeper brought up to date, and the page's copy with the reply's delta applied.
    void Update(app::web::TStateKeeper& keeper, json& page, std::string& rev) const {
        keeper.Update(Sources, json::object());
        const json reply = keeper.Reply({{"base", rev}});
        ASSERT_TRUE(reply.contains("delta")) << "a reply to the last revision is a delta";
        if (!reply["delta"].is_null())
            page = app::web::ApplyStateDelta(page, reply["delta"]);
        rev = reply["rev"];
    }
    static json Whole(const app::web::TStateKeeper& keeper, std::string& rev) {
        json whole = keeper.Reply(json::object());
        rev = whole["rev"];
        whole.erase("rev");
        for (json& w : whole["windows"])
            w.erase("svg");
        return whole;
    }
    std::vector<std::string> Made(const app::web::TStateKeeper& keeper) const {
        std::vector<std::string> names;
        for (const TCustomForm* w : keeper.LastMade().Windows)
            names.push_back("window " + w->Name());
        for (const TControl* c : keeper.LastMade().Controls)
            names.push_back(c->Name());
        std::sort(names.begin(), names.end());
        return names;
    }

    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
    app::web::TStateSources Sources;
};

TEST_F(StateKeeper, AGestureBuildsAgainWhatItChangedAndTheWholeStateStaysTrue) {
    // The edit selected and the form's window active, as after a click on it.
    UserInput::ClickControl(Find("edName"));
    Application->ProcessMessages();
    app::web::TStateKeeper keeper;
    keeper.Update(Sources, json::object());
    std::string rev;
    json page = Whole(keeper, rev);
    ASSERT_EQ(page, Fresh());

    struct TCase {
        const char* Gesture;
        std::function<void()> Do;
        std::vector<std::string> Made;
    };
    const TCase cases[] = {
        {"a 1-pixel nudge of the selected edit",
         [] {
             UserInput::PressKey(VK_RIGHT, ssCtrl);
             Application->ProcessMessages();
         },
         {"edName"}},
        {"a pointer move over the form that changes nothing",
         [this] {
             UserInput::MouseMove(Form().ClientToScreen(Point(400, 250)));
             Application->ProcessMessages();
         },
         {}},
        {"the panel's font, which its children take",
         [this] { dynamic_cast<TPanel*>(Find("pnlBox"))->Font()->SetSize(12); },
         {"edInner", "lblInner", "pnlBox"}},
        {"a move of the panel, whose children move on the screen with it",
         [this] { Find("pnlBox")->SetLeft(Find("pnlBox")->Left() + 3); },
         {"edInner", "lblInner", "pnlBox"}},
        {"the label's caption",
         [this] { dynamic_cast<TLabel*>(Find("lblInner"))->SetCaption("Changed"); },
         {"lblInner"}},
        {"the form's colour, under every control",
         [this] { Form().SetColor(clWindow); },
         {"window frmMain"}},
    };
    for (const TCase& c : cases) {
        c.Do();
        Update(keeper, page, rev);
        EXPECT_EQ(Made(keeper), c.Made) << c.Gesture;
        const json fresh = Fresh();
        EXPECT_EQ(keeper.State(), fresh) << c.Gesture;
        EXPECT_EQ(page, fresh) << c.Gesture;
    }
}

TEST_F(StateKeeper, TheInspectorsListOfComponentsFollowsEachAddRenameAndDelete) {
    UserInput::ClickControl(Find("edName"));
    Application->ProcessMessages();
    app::web::TStateKeeper keeper;
    keeper.Update(Sources, json::object());
    std::string rev;
    json page = Whole(keeper, rev);
    TComponent* added = nullptr;
    struct TCase {
        const char* Gesture;
        std::function<void()> Do;
    };
    const TCase cases[] = {
        {"a nudge, which names no component", [] { UserInput::PressKey(VK_RIGHT, ssCtrl); }},
        {"a rename", [this] { Find("edInner")->SetName("edRenamed"); }},
        {"an add", [&] { added = Designer().CreateComponent("TEdit", &Form(), 200, 200, 80, 21); }},
        {"a nudge after the add", [] { UserInput::PressKey(VK_LEFT, ssCtrl); }},
        {"a delete", [&] { EXPECT_TRUE(Designer().DeleteComponent(added)); }},
    };
    for (const TCase& c : cases) {
        c.Do();
        Application->ProcessMessages();
        Update(keeper, page, rev);
        const json fresh = Fresh();
        EXPECT_EQ(keeper.State(), fresh) << c.Gesture;
        EXPECT_EQ(page, fresh) << c.Gesture;
    }
    EXPECT_TRUE(added) << "the add made an edit";
}

TEST_F(StateKeeper, APageBehindBySomeRepliesGetsWhatAllOfThemChangedAndAStrangerTheWhole) {
    UserInput::ClickControl(Find("edName"));
    Application->ProcessMessages();
    app::web::TStateKeeper keeper;
    keeper.Update(Sources, json::object());
    std::string rev;
    const json page = Whole(keeper, rev);
    // Three replies the page never saw: a nudge, a caption, a font.
    UserInput::PressKey(VK_RIGHT, ssCtrl);
    Application->ProcessMessages();
    keeper.Update(Sources, json::object());
    dynamic_cast<TLabel*>(Find("lblInner"))->SetCaption("Changed");
    keeper.Update(Sources, json::object());
    dynamic_cast<TPanel*>(Find("pnlBox"))->Font()->SetSize(12);
    keeper.Update(Sources, json::object());

    const json reply = keeper.Reply({{"base", rev}});
    ASSERT_TRUE(reply.contains("delta"));
    EXPECT_EQ(reply["base"], rev);
    EXPECT_EQ(app::web::ApplyStateDelta(page, reply["delta"]), Fresh());
    EXPECT_LT(reply["delta"].dump().size(), json(Fresh()).dump().size() / 4)
        << "only what changed travels";

    // Nothing changed since the last reply: no delta.
    const json again = keeper.Reply({{"base", reply["rev"]}});
    EXPECT_TRUE(again["delta"].is_null());

    // A revision of another run, or one no longer kept, gets the whole state.
    app::web::TStateKeeper other;
    other.Update(Sources, json::object());
    const json stranger = keeper.Reply({{"base", other.Reply(json::object())["rev"]}});
    EXPECT_FALSE(stranger.contains("delta"));
    EXPECT_TRUE(stranger["windows"][0].contains("svg"));
}

TEST_F(StateKeeper, WhatIsKeptStaysTheSameOverManyGestures) {
    UserInput::ClickControl(Find("edName"));
    Application->ProcessMessages();
    app::web::TStateKeeper keeper;
    auto nudges = [&](int count) {
        for (int i = 0; i < count; ++i) {
            UserInput::PressKey(i % 2 ? VK_LEFT : VK_RIGHT, ssCtrl);
            Application->ProcessMessages();
            keeper.Update(Sources, json::object());
        }
    };
    nudges(100);
    const std::size_t after100 = keeper.RetainedSize();
    nudges(9900);
    const std::size_t after10000 = keeper.RetainedSize();
    EXPECT_LE(after10000, after100 + after100 / 10);
    EXPECT_GE(after10000 + after10000 / 10, after100);
}

} // namespace
