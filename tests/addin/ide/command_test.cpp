#include "addin/ide/expert.h"

#include "addin/fieldlist/fldsxprt.h"
#include "addin/ide/exnotif.h"
#include "addin/internet/gohome.h"
#include "addin/internet/newsenv.h"
#include "addin/package/vezi40.h"

#include "host/ide/ide.h"
#include "host/ide/mainwindow.h"
#include "host/ide/refusingide.h"
#include "support/http_server.h"
#include "support/livecount.h"

#include "platform/controls/menu.h"
#include "platform/controls/screen.h"
#include "platform/rtl/exceptions.h"
#include "toolsapi/toolservices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

using testsupport::HttpResponse;
using testsupport::HttpServer;

// The expert in the real stand-in IDE, its menu command clicked as a user clicks it.
class CommandTest : public newstest::NewsDialogTest {
protected:
    void SetUp() override {
        std::ofstream(Dir / "Shop.dpr") << "program Shop;\nuses\n"
                                           "  Orders in 'Orders.pas' {frmOrders},\n"
                                           "  Util in 'Util.pas';\nbegin\nend.\n";
        // The address must be in place before a test registers the expert, because registering
        // asks the news server. This server's reply does not begin with "news", so no dialog
        // interrupts the tests that keep it.
        UseNewsServer(News.Url("/cgi-bin/qlonnews.pl"));
        // Counted before the IDE exists, so that TearDown can compare after the IDE has gone.
        LiveBefore = LiveInterfaceCount();
        Ide.emplace();
        Ide->OpenProject(Dir / "Shop.dpr");
        ViewItemsBefore = ViewMenu()->Count();
    }
    void TearDown() override {
        // The IDE goes first: most tests leave the expert in its keeping, and the checks below
        // count what survives its end.
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0) << "an interface was not given back";
        EXPECT_EQ(LiveInterfaceCount(), LiveBefore);
        EXPECT_EQ(MainExpert, nullptr);
        EXPECT_EQ(frFieldList, nullptr);
        EXPECT_EQ(TlNotif, nullptr);
        EXPECT_TRUE(Errors.empty()) << Errors.front();
    }

    // Found by position, counted from zero, so this is the fourth top-level menu.
    TMenuItem* ViewMenu() const { return Ide->MainWindow()->MainMenu()->Items()->Items(3); }
    TMenuItem* MenuItem(const char* name) const {
        return Ide->MainWindow()->MainMenu()->FindItemByName(name);
    }
    TMenuItem* Command() const { return MenuItem("FieldsExpert"); }
    static void Click(const char* path = "AppBuilder.FieldsExpert") {
        // The path is the main window's name followed by the item's name. Messages are processed
        // afterwards so that anything the click posted is handled before the caller checks.
        UserInput::RunMenuItem(path);
        Application->ProcessMessages();
    }
    // The window may not exist at all, before Register or after its deletion, and that counts as
    // not shown.
    bool WindowShown() const { return frFieldList && frFieldList->Visible(); }
    // A form of that name on the screen, whichever module made it.
    static TCustomForm* ScreenForm(const std::string& name) {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->Name() == name)
                return Screen->Forms(i);
        return nullptr;
    }

    HttpServer News{HttpResponse::Text("nothing new")};
    std::optional<hosttest::TRefusingIde> Ide;
    int LiveBefore = 0;
    int ViewItemsBefore = 0;
};

TEST_F(CommandTest, TheCommandIsInsertedUnderMenu3AtIndex13WithFlags6) {
    Register();

    TMenuItem* command = Command();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Parent(), ViewMenu());
    // The index counts from zero, so 13 is the fourteenth place in the menu.
    EXPECT_EQ(command->MenuIndex(), 13);
    EXPECT_EQ(command->Caption(), "&Field list");
    EXPECT_EQ(command->ShortCut(), 0);
    EXPECT_EQ(command->Hint(), "");
    EXPECT_EQ(ViewMenu()->Count(), ViewItemsBefore + 1);
    ASSERT_TRUE(MainExpert->FieldListItem);
    EXPECT_EQ(MainExpert->FieldListItem->GetFlags(), 6);
    EXPECT_EQ(MainExpert->ParentItem->GetName(), "ViewMenu");
    // Registration creates the window but leaves it hidden until the first click.
    EXPECT_FALSE(WindowShown());
}

TEST_F(CommandTest, TheNewsOfferComesBeforeTheWindowAndTheCommandExist) {
    // Takes the place of the fixture's server for this test; a reply starting with "news" brings
    // up the modal offer.
    HttpServer news(HttpResponse::Text("news http://zivuzed.example/"));
    UseNewsServer(news.Url("/cgi-bin/qlonnews.pl"));
    // Runs while the offer is on the screen, in the middle of Register. The null globals seen here
    // prove that window, command and tracking come later.
    Then([this] {
        EXPECT_NE(frmGoHome, nullptr);
        EXPECT_EQ(frFieldList, nullptr);
        EXPECT_EQ(Command(), nullptr);
        EXPECT_EQ(TlNotif, nullptr);
    });
    // Arranged beforehand, since Register does not return until the modal dialog is closed.
    UserInput::ClickControl("frmGoHome.CancelBtn");

    Register();

    EXPECT_EQ(ModalForms, std::vector<std::string>{"frmGoHome"});
    EXPECT_NE(frFieldList, nullptr);
    EXPECT_NE(Command(), nullptr);
}

TEST_F(CommandTest, NoParentMenuMakesNoCommand) {
    Register();
    EXPECT_FALSE(MainExpert->CreateMenuItem(nullptr, "Other", "Other", 0, nullptr, 0));
}

TEST_F(CommandTest, ClicksShowAndHideTheWindowAndTheCheckMarkFollows) {
    Register();

    Click();
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(Command()->Checked());

    Click();
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(Command()->Checked());
    // A second click only hides the window; the object stays for the next click.
    ASSERT_NE(frFieldList, nullptr);
}

TEST_F(CommandTest, ClosingTheWindowByItsFrameClearsTheMarkAndTheNextClickShowsItAgain) {
    Register();
    Click();
    ASSERT_TRUE(Command()->Checked());

    // This closes the window without going through the command, so the mark can only follow if the
    // window itself reports being hidden.
    UserInput::CloseForm("frFieldList");
    Application->ProcessMessages();
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(Command()->Checked());

    Click();
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(Command()->Checked());
}

TEST_F(CommandTest, HidingClearsTheMarkWithoutAWindowAndShowingNeedsOne) {
    Register();
    Click();
    delete frFieldList; // its hide clears the mark too
    ASSERT_EQ(frFieldList, nullptr);
    // Sets the mark alone, giving a checked command with no window. FLCheck(false) must clear that
    // mark, while FLCheck(true) and a click must leave it clear because there is nothing to show.
    MainExpert->FLCheckMn(true);

    MainExpert->FLCheck(false);
    EXPECT_FALSE(Command()->Checked());

    MainExpert->FLCheck(true);
    EXPECT_FALSE(Command()->Checked());
    Click();
    EXPECT_FALSE(Command()->Checked());
}

TEST_F(CommandTest, DestructionWithTheWindowShownLeavesNoCommandNotifierOrWindow) {
    Register();
    Click();
    ASSERT_TRUE(WindowShown());

    // Frees the expert while the IDE lives on, so the IDE's own menu and notifier lists can still
    // be examined.
    Ide->FreeLooseExperts();

    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(ViewMenu()->Count(), ViewItemsBefore);
    EXPECT_EQ(Ide->ToolsNotifierCount(), 0);
    for (const auto& module : Ide->Modules())
        EXPECT_EQ(module->NotifierCount(), 0) << module->FileName();
    EXPECT_EQ(ScreenForm("frFieldList"), nullptr);
    // The window was hidden on its way out, which saved its position.
    TRegistry reg;
    // With false the key is not created, so success means that the position had already been
    // written.
    EXPECT_TRUE(reg.OpenKey(PositionKey, false));
}

TEST_F(CommandTest, UnloadingThePackageWithTheWindowShownLeavesNoCommandNotifierOrWindow) {
    Ide->InstallPackage(ZV_VEZI40_PACKAGE);
    ASSERT_NE(Command(), nullptr);
    Click();
    // Looked up by name on the screen and not through this program's frFieldList, since here the
    // package made the window.
    TCustomForm* window = ScreenForm("frFieldList");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(Command()->Checked());

    EXPECT_TRUE(Ide->UninstallPackage(ZV_VEZI40_PACKAGE));

    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(ViewMenu()->Count(), ViewItemsBefore);
    EXPECT_EQ(Ide->ToolsNotifierCount(), 0);
    for (const auto& module : Ide->Modules())
        EXPECT_EQ(module->NotifierCount(), 0) << module->FileName();
    EXPECT_EQ(ScreenForm("frFieldList"), nullptr);
    // The IDE reports a package's leftovers (notifiers, menu items) as errors.
    EXPECT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
}

TEST_F(CommandTest, AFailureWhileAddingTheCommandTakesTheWindowDownAndLeavesTheIdesMenu) {
    // The IDE refuses a second item of the command's name.
    ViewMenu()->Add([this] {
        auto* taken = new TMenuItem(Ide->MainWindow());
        taken->SetName("FieldsExpert");
        return taken;
    }());
    // Counted after the blocking item went in, so the failed registration must leave exactly this
    // number.
    const int items = ViewMenu()->Count();

    EXPECT_THROW(Register(), EComponentError);

    EXPECT_TRUE(Ide->Experts().empty());
    EXPECT_EQ(MainExpert, nullptr);
    EXPECT_EQ(frFieldList, nullptr);
    EXPECT_EQ(ScreenForm("frFieldList"), nullptr);
    EXPECT_EQ(TlNotif, nullptr);
    // The IDE's own menu was only looked up: it is given back, not destroyed.
    ASSERT_EQ(ViewMenu(), MenuItem("ViewMenu"));
    EXPECT_EQ(ViewMenu()->Count(), items);
    EXPECT_EQ(host::HandedOutReferences(), 0);
}

TEST_F(CommandTest, TheTrackingSwitchStopsAndRestartsModuleTracking) {
    Register();
    TMyAddInExpert* expert = MainExpert;
    // The test adds this item itself and wires it to OnPEClick, which decides by the item's mark
    // whether to stop or start tracking.
    expert->PEItem = expert->CreateMenuItem(
        expert->ParentItem.Get(), "TrackingExpert", "Module tracking", 0,
        [expert](TIMenuItemIntf* Sender) { expert->OnPEClick(Sender); }, 14);
    ASSERT_TRUE(expert->PEItem);
    // The first argument selects the flags to change and the second gives their new values. The
    // mark has to be set here to agree with the tracking that Register started, or the first click
    // would not stop it.
    expert->PEItem->SetFlags(mfChecked, mfChecked);
    ASSERT_NE(TlNotif, nullptr);

    Click("AppBuilder.TrackingExpert");
    EXPECT_FALSE(MenuItem("TrackingExpert")->Checked());
    EXPECT_EQ(TlNotif, nullptr);
    EXPECT_EQ(Ide->ToolsNotifierCount(), 0);
    EXPECT_EQ(frFieldList->ModuleItems()->Count(), 0);

    Click("AppBuilder.TrackingExpert");
    EXPECT_TRUE(MenuItem("TrackingExpert")->Checked());
    ASSERT_NE(TlNotif, nullptr);
    EXPECT_EQ(Ide->ToolsNotifierCount(), 1);
    // One notifier for each unit in Shop.dpr, Orders and Util.
    EXPECT_EQ(TlNotif->Notifiers.Count(), 2);

    // Switches tracking off, so that the next click tries to start it while the IDE refuses. The
    // mark must then stay clear.
    Click("AppBuilder.TrackingExpert");
    Ide->RefuseToolsNotifiers = true;
    Click("AppBuilder.TrackingExpert");
    EXPECT_FALSE(MenuItem("TrackingExpert")->Checked());
    EXPECT_EQ(TlNotif, nullptr);

    // A clear mark with tracking running only sets the mark.
    Ide->RefuseToolsNotifiers = false;
    Click("AppBuilder.TrackingExpert");
    // Clears the mark behind the expert's back while tracking goes on. The next click must keep
    // the same notifier, which the pointer comparison shows.
    expert->PEItem->SetFlags(mfChecked, 0);
    TToolsNotifier* running = TlNotif;
    Click("AppBuilder.TrackingExpert");
    EXPECT_TRUE(MenuItem("TrackingExpert")->Checked());
    EXPECT_EQ(TlNotif, running);

    Ide->FreeLooseExperts();
    EXPECT_EQ(MenuItem("TrackingExpert"), nullptr);
}

} // namespace
