/*
 * Registers the expert directly and checks what it tells the IDE, the order in which it starts,
 * and how it cleans up when construction fails or the IDE frees it. The fixture prepares a project
 * and a news server but starts no IDE, so a test calls StartIde before Register unless it wants to
 * run without one. TearDown destroys the IDE and then expects the expert, window and notifier
 * globals to be null and the interface count to be back where it began.
 */
#include "addin/ide/expert.h"

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"
#include "addin/internet/newsenv.h"
#include "addin/package/vezi40.h"

#include "host/ide/ide.h"
#include "host/ide/refusingide.h"
#include "support/http_server.h"
#include "support/livecount.h"
#include "support/paths.h"

#include "platform/rtl/exceptions.h"
#include "toolsapi/toolservices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using testsupport::HttpResponse;
using testsupport::HttpServer;

// The real stand-in IDE with a project of a form, a data module and a unit without form; the
// news service is a server of the test's that has no news.
class ExpertTest : public newstest::NewsTest {
protected:
    void SetUp() override {
        std::ofstream(Dir / "Shop.dpr") << "program Shop;\nuses\n"
                                           "  Orders in 'Orders.pas' {frmOrders},\n"
                                           "  Data in 'Data.pas' {dmData: TDataModule},\n"
                                           "  Util in 'Util.pas';\nbegin\nend.\n";
        UseNewsServer(News.Url("/cgi-bin/qlonnews.pl"));
        LiveBefore = LiveInterfaceCount();
    }
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0) << "an interface was not given back";
        EXPECT_EQ(LiveInterfaceCount(), LiveBefore);
        EXPECT_EQ(MainExpert, nullptr);
        EXPECT_EQ(frFieldList, nullptr);
        EXPECT_EQ(TlNotif, nullptr);
    }

    // Kept out of SetUp because one test needs ToolServices to be null when it registers.
    void StartIde() {
        Ide.emplace();
        Ide->OpenProject(Dir / "Shop.dpr");
    }

    // The experts the IDE keeps that are ours.
    std::vector<TIExpert*> Registered() const {
        std::vector<TIExpert*> ours;
        // The IDE's list may hold experts of other kinds, so the cast picks out those of this
        // class.
        for (TIExpert* e : Ide->Experts())
            if (dynamic_cast<TMyAddInExpert*>(e))
                ours.push_back(e);
        return ours;
    }

    HttpServer News{HttpResponse::Text("nothing new")};
    std::optional<hosttest::TRefusingIde> Ide;
    int LiveBefore = 0;
};

TEST_F(ExpertTest, TellsTheIdeWhoItIs) {
    StartIde();
    Register();

    const auto experts = Registered();
    ASSERT_EQ(experts.size(), 1u);
    TIExpert* e = experts[0];
    EXPECT_EQ(e, MainExpert);
    EXPECT_EQ(e->GetName(), "AddIn Expert");
    EXPECT_EQ(e->GetAuthor(), "Zevod Zezovo (aka Vozuz)");
    EXPECT_EQ(e->GetComment(), "");
    EXPECT_EQ(e->GetPage(), "");
    EXPECT_EQ(e->GetGlyph(), 0u);
    EXPECT_EQ(e->GetStyle(), 3);
    EXPECT_EQ(e->GetState(), 1);
    EXPECT_EQ(e->GetIDString(), "Vozuz.TMyAddInExpert");
    EXPECT_EQ(e->GetMenuText(), "");
    // Execute has nothing to check afterwards; the call only has to return without throwing.
    e->Execute();
}

TEST_F(ExpertTest, StartsWithTheNewsStepThenTheHiddenWindowAndModuleTracking) {
    StartIde();
    Register();

    EXPECT_EQ(News.Requests().size(), 1u);
    ASSERT_NE(frFieldList, nullptr);
    ASSERT_NE(TlNotif, nullptr);
    EXPECT_EQ(Ide->ToolsNotifierCount(), 1);
    // Every unit of the project is tracked; the forms are listed in the window.
    EXPECT_EQ(TlNotif->Notifiers.Count(), 3);
    // Three units are tracked, but Util has no form, which leaves frmOrders and dmData in the
    // list.
    EXPECT_EQ(frFieldList->ModuleItems()->Count(), 2);
}

TEST_F(ExpertTest, OutsideTheIdeFailsAfterTheNewsStepAndLeavesNothingBehind) {
    // Without StartIde there are no tool services, which is the condition this test rests on.
    ASSERT_EQ(ToolServices, nullptr);

    try {
        Register();
        ADD_FAILURE() << "Register succeeded outside the IDE";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Not assigned ToolServices");
    }

    // The request was made although registration failed, so the news step runs before the check
    // for ToolServices.
    EXPECT_EQ(News.Requests().size(), 1u);
    // TearDown checks that no interface, window, notifier or expert is left.
}

TEST_F(ExpertTest, RefusedToolsNotifierLeavesTheExpertWithoutModuleTracking) {
    StartIde();
    // Must be set before Register, which adds the tools notifier during construction.
    Ide->RefuseToolsNotifiers = true;

    Register();

    // A refusal is no error: the expert stays registered with its window, and only tracking is
    // absent.
    EXPECT_EQ(Registered().size(), 1u);
    EXPECT_NE(MainExpert, nullptr);
    EXPECT_NE(frFieldList, nullptr);
    EXPECT_EQ(TlNotif, nullptr);
    EXPECT_EQ(Ide->ToolsNotifierCount(), 0);
    EXPECT_EQ(frFieldList->ModuleItems()->Count(), 0);
}

TEST_F(ExpertTest, AnotherToolsNotifierMakesTheConstructionFailAndIsLeftAlone) {
    StartIde();
    // Only one tools notifier may exist, so having this one first makes the expert's own attempt
    // throw inside Register.
    IntfPtr<TToolsNotifier> other(new TToolsNotifier);

    try {
        Register();
        ADD_FAILURE() << "Register succeeded beside another tools notifier";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Can create only one instance of TToolsNotifier");
    }

    EXPECT_TRUE(Registered().empty());
    EXPECT_EQ(MainExpert, nullptr);
    EXPECT_EQ(frFieldList, nullptr);
    // The cleanup after the failure must not free a notifier that the expert did not create.
    EXPECT_EQ(TlNotif, other.Get());
    // Gives up the notifier while the IDE is still there; TearDown requires TlNotif to be null.
    other.Reset();
}

TEST_F(ExpertTest, DestructionTakesDownTheWindowTrackingAndItsNotifiers) {
    StartIde();
    Register();
    ASSERT_NE(TlNotif, nullptr);

    // The IDE outlives the expert here, so its notifier count and error list show whether the
    // expert took back what it had registered.
    Ide->FreeLooseExperts();

    EXPECT_EQ(MainExpert, nullptr);
    EXPECT_EQ(frFieldList, nullptr);
    EXPECT_EQ(TlNotif, nullptr);
    EXPECT_EQ(Ide->ToolsNotifierCount(), 0);
    EXPECT_EQ(host::HandedOutReferences(), 0);
    EXPECT_TRUE(Ide->Errors().empty());
}

} // namespace
