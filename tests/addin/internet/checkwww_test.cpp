/*
 * Chooses the update item in the field list window and checks that its mark, the NoWWW flag and
 * the stored LookingForUpdates value change together. NewsStep carries the stored value into
 * NoWWW, with the opposite sense, and NoWWW decides whether the news server is asked.
 */
#include "addin/internet/newsenv.h"

#include "addin/fieldlist/fldsxprt.h"
#include "addin/internet/wwwreg.h"
#include "platform/controls/menuitem.h"
#include "support/http_server.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::HttpResponse;
using testsupport::HttpServer;

// The field list window's "Look for updates in Internet", chosen as a user chooses it.
class CheckWWW : public newstest::NewsDialogTest {
protected:
    // An absent key or value gives nullopt, which keeps "never stored" apart from a stored 0. The
    // key is opened without creating it, so looking changes nothing.
    static std::optional<int> StoredSwitch() {
        TRegistry reg;
        if (!reg.OpenKey(ZivuzedKey, false) || !reg.ValueExists("LookingForUpdates"))
            return std::nullopt;
        return reg.ReadInteger("LookingForUpdates");
    }

    void Choose() const {
        UserInput::RunMenuItem("frFieldList.mnCheckWWW");
        Application->ProcessMessages();
    }
};

TEST_F(CheckWWW, TheMarkShowsTheLoadedSwitchAndEachChoiceFlipsItNoWWWAndTheStore) {
    // A stored false becomes NoWWW true and a clear mark. The first choice then gives a set mark,
    // NoWWW false and 1 in the store, and the second turns all three back.
    WriteValue([](TRegistry& reg) { reg.WriteBool("LookingForUpdates", false); });
    NewsStep();
    ASSERT_TRUE(NoWWW);
    std::unique_ptr<TfrFieldList> window(new TfrFieldList(nullptr));
    window->Show();
    EXPECT_FALSE(window->mnCheckWWW->Checked());

    Choose();
    EXPECT_TRUE(window->mnCheckWWW->Checked());
    EXPECT_FALSE(NoWWW);
    EXPECT_EQ(StoredSwitch(), 1);

    Choose();
    EXPECT_FALSE(window->mnCheckWWW->Checked());
    EXPECT_TRUE(NoWWW);
    EXPECT_EQ(StoredSwitch(), 0);
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(CheckWWW, TheChoiceTakesEffectAtTheNextStart) {
    HttpServer server(HttpResponse::Text(""));
    UseNewsServer(server.Url("/cgi-bin/qlonnews.pl"));
    {
        std::unique_ptr<TfrFieldList> window(new TfrFieldList(nullptr));
        window->Show();
        // With nothing stored, looking for updates is on, so the single choice below turns it off.
        ASSERT_TRUE(window->mnCheckWWW->Checked());
        Choose();
    }
    // Choosing the item sends no request itself.
    EXPECT_TRUE(server.Requests().empty());

    NoWWW = false; // as the next load starts
    NewsStep();

    // The flag was reset above, so its value here can only come from the store.
    EXPECT_TRUE(NoWWW);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(CheckWWW, AStoreThatCannotBeWrittenStillFlipsTheMarkAndNoWWW) {
    std::unique_ptr<TfrFieldList> window(new TfrFieldList(nullptr));
    window->Show();
    {
        // The section line lacks its closing bracket, so the store is no longer well formed. It is
        // spoilt after the window is shown, so the choice is what runs into it.
        std::ofstream out(Dir / "user.reg", std::ios::binary);
        out << "[HKEY_CURRENT_USER\n";
    }

    Choose();

    EXPECT_FALSE(window->mnCheckWWW->Checked());
    EXPECT_TRUE(NoWWW);
    // Only the toggle's failure would be reported here; it is quiet.
    for (const auto& e : Errors)
        EXPECT_EQ(e.find("LookingForUpdates"), std::string::npos) << e;
}

} // namespace
