#include "addin/ide/exnotif.h"

#include "addin/fieldlist/fldsxprt.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"
#include "host/ide/refusingide.h"
#include "support/livecount.h"
#include "support/paths.h"

#include "platform/classes/component.h"
#include "toolsapi/toolservices.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Items(const TStrings* s) {
    std::vector<std::string> v;
    for (int i = 0; i < s->Count(); ++i)
        v.push_back(s->Strings(i));
    return v;
}

// The real stand-in IDE with a project of two forms, a data module and a unit without form,
// and the field list window; tracking is started and stopped as the expert does it.
class Tracking : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(Dir / "Shop.dpr") << "program Shop;\nuses\n"
                                           "  Orders in 'Orders.pas' {frmOrders},\n"
                                           "  Customers in 'Customers.pas' {frmCustomers},\n"
                                           "  Data in 'Data.pas' {dmData: TDataModule},\n"
                                           "  Util in 'Util.pas';\nbegin\nend.\n";
        LiveBefore = LiveInterfaceCount();
        Ide.emplace();
        Ide->OpenProject(Dir / "Shop.dpr", /*openUnits=*/false);
        for (const char* unit : {"Orders.pas", "Data.pas", "Util.pas"})
            Ide->OpenFile(unit);
        Window = new TfrFieldList(nullptr);
    }
    void TearDown() override {
        delete Window;
        StopTracking();
        EXPECT_EQ(host::HandedOutReferences(), 0) << "an interface was not given back";
        Ide.reset();
        EXPECT_EQ(LiveInterfaceCount(), LiveBefore);
    }

    // What the expert does: create, then register; free again when the IDE refuses.
    void StartTracking() {
        auto* notifier = new TToolsNotifier();
        if (!ToolServices->AddNotifier(notifier))
            notifier->Free();
    }
    void StopTracking() {
        if (TToolsNotifier* notifier = TlNotif) {
            ToolServices->RemoveNotifier(notifier);
            notifier->Free();
        }
    }
    TFormNotifier* Tracked(int i) const { return TlNotif->Notifiers[i]; }
    int TrackedCount() const { return TlNotif ? TlNotif->Notifiers.Count() : 0; }
    host::TModule* Module(const char* file) const { return Ide->FindModule(file); }
    std::string File(const char* name) const { return (Dir / name).string(); }
    TIComponentInterface* Root(TFormNotifier* n) const { return n->GetComponentInterface(); }

    testsupport::TempDir Dir;
    int LiveBefore = 0;
    std::optional<hosttest::TRefusingIde> Ide;
    TfrFieldList* Window = nullptr;
};

TEST_F(Tracking, StartsWithEveryOpenUnitOfTheProject) {
    StartTracking();
    ASSERT_NE(TlNotif, nullptr);
    ASSERT_EQ(TrackedCount(), 3); // Customers is in the project but not open
    EXPECT_EQ(Tracked(0)->FileName(), File("Orders.pas"));
    EXPECT_EQ(Tracked(0)->FormName(), "frmOrders");
    EXPECT_EQ(Tracked(1)->FormName(), "dmData");
    EXPECT_EQ(Tracked(2)->FormName(), ""); // the unit without form
    EXPECT_EQ(Tracked(2)->GetFormInterface(), nullptr);
    for (TFormNotifier* n : TlNotif->Notifiers) {
        EXPECT_TRUE(n->Inserted());
        EXPECT_EQ(Ide->FindModule(n->FileName())->NotifierCount(), 1);
    }
    EXPECT_EQ(Items(Window->ModuleItems()), (std::vector<std::string>{"dmData", "frmOrders"}));
    EXPECT_EQ(TToolsNotifier::FindFormNotifier("dmData"), Tracked(1));
    EXPECT_EQ(TToolsNotifier::FindFormNotifier("DMDATA"), nullptr); // case counts
    EXPECT_EQ(TToolsNotifier::FindFormNotifier(""), Tracked(2));
    EXPECT_EQ(Tracked(1)->GetComponent(), Module("Data.pas")->Root());
    EXPECT_EQ(TlNotif->Notifiers.FindModuleInterface(Tracked(1)), 1);
}

TEST_F(Tracking, ASecondToolsNotifierIsRefusedAndTheFirstStays) {
    StartTracking();
    TToolsNotifier* first = TlNotif;
    try {
        new TToolsNotifier();
        FAIL() << "a second tools notifier was made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Can create only one instance of TToolsNotifier");
    }
    EXPECT_EQ(TlNotif, first);
    EXPECT_EQ(TrackedCount(), 3);
}

TEST_F(Tracking, OpenedFilesAreTrackedAndOthersIgnored) {
    StartTracking();
    Ide->OpenFile("Customers.pas");
    ASSERT_EQ(TrackedCount(), 4);
    EXPECT_EQ(Tracked(3)->FormName(), "frmCustomers");
    EXPECT_EQ(Items(Window->ModuleItems()),
              (std::vector<std::string>{"dmData", "frmCustomers", "frmOrders"}));

    // A file the IDE does not have open as a module: the notifier is freed at once.
    const int live = LiveInterfaceCount();
    bool cancel = false;
    TlNotif->FileNotification(fnFileOpened, File("Nowhere.pas"), cancel);
    for (TFileNotification code : {fnFileOpening, fnFileClosing, fnProjectOpened})
        TlNotif->FileNotification(code, File("Orders.pas"), cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(TrackedCount(), 4);
    EXPECT_EQ(LiveInterfaceCount(), live);
}

TEST_F(Tracking, AModuleThatRefusesTheNotifierIsNeitherTrackedNorListed) {
    Ide->RefusingModules.insert(Module("Data.pas"));
    StartTracking();
    EXPECT_EQ(TrackedCount(), 2);
    EXPECT_EQ(TToolsNotifier::FindFormNotifier("dmData"), nullptr);
    // SetFileName had listed it before the refusal; freeing the notifier took that back.
    EXPECT_EQ(Items(Window->ModuleItems()), std::vector<std::string>{"frmOrders"});
    EXPECT_EQ(Module("Data.pas")->NotifierCount(), 0);
}

TEST_F(Tracking, ARefusedToolsNotifierTakesItsModuleNotifiersWithIt) {
    Ide->RefuseToolsNotifiers = true;
    StartTracking();
    EXPECT_EQ(TlNotif, nullptr);
    for (const auto& module : Ide->Modules())
        EXPECT_EQ(module->NotifierCount(), 0);
    EXPECT_TRUE(Items(Window->ModuleItems()).empty());
}

TEST_F(Tracking, AModuleReportedTwiceIsTrackedAndListedOnce) {
    StartTracking();
    TFormNotifier* orders = Tracked(0);
    Window->SetModuleText("frmOrders");
    Window->SetDsNotifier(orders);
    Window->SetSelNotifier(orders);
    const int live = LiveInterfaceCount();
    Ide->OpenFile("Orders.pas"); // open already: the IDE reports the opening again
    Ide->OpenFile(Dir / "." / "Orders.pas");
    EXPECT_EQ(TrackedCount(), 3);
    EXPECT_EQ(Tracked(0), orders);
    EXPECT_EQ(Items(Window->ModuleItems()), (std::vector<std::string>{"dmData", "frmOrders"}));
    EXPECT_EQ(Window->ModuleText(), "frmOrders");
    EXPECT_EQ(Window->GetDsNotifier(), orders);
    EXPECT_EQ(Window->GetSelNotifier(), orders);
    EXPECT_EQ(Module("Orders.pas")->NotifierCount(), 1);
    EXPECT_EQ(LiveInterfaceCount(), live);
}

TEST_F(Tracking, RenamingFollowsTheFileAndTheRootsNameOnlyOnSave) {
    StartTracking();
    TFormNotifier* orders = Tracked(0);
    // A rename of the root through the designer reaches ComponentRenamed, which changes nothing.
    ASSERT_TRUE(Root(orders)->SetProperty("Name", TPropValue::Str("frmSales")));
    EXPECT_EQ(orders->FormName(), "frmOrders");
    Ide->SaveModule(Module("Orders.pas"), fs::path("Sales.pas"));
    EXPECT_EQ(TrackedCount(), 3);
    EXPECT_EQ(orders->FileName(), File("Sales.pas"));
    EXPECT_EQ(orders->FormName(), "frmSales");
    EXPECT_EQ(Items(Window->ModuleItems()), (std::vector<std::string>{"dmData", "frmSales"}));
    EXPECT_EQ(TToolsNotifier::FindFormNotifier("frmSales"), orders);
}

TEST_F(Tracking, ClosingTheListedAndActiveModuleClearsTheWindowsHoldOnIt) {
    StartTracking();
    TFormNotifier* data = Tracked(1);
    Window->SetModuleText("dmData");
    Window->SetDsNotifier(data);
    Window->SetSelNotifier(data);
    const int live = LiveInterfaceCount();
    ASSERT_TRUE(Ide->CloseFile("Data.pas")); // the notifier frees itself inside the IDE's call
    EXPECT_EQ(TrackedCount(), 2);
    EXPECT_EQ(TToolsNotifier::FindFormNotifier("dmData"), nullptr);
    EXPECT_EQ(Items(Window->ModuleItems()), std::vector<std::string>{"frmOrders"});
    EXPECT_EQ(Window->ModuleText(), "");
    EXPECT_EQ(Window->GetDsNotifier(), nullptr);
    EXPECT_EQ(Window->GetSelNotifier(), nullptr);
    // The notifier and every interface it held (module, editor, form, root) are gone.
    EXPECT_LT(LiveInterfaceCount(), live);

    Window->SetSelNotifier(Tracked(0));
    Ide->CloseFile("Util.pas"); // another module: the window keeps what it has
    EXPECT_EQ(Window->GetSelNotifier(), Tracked(0));
}

TEST_F(Tracking, FormChangesReachTheWindowForTheListedModuleOnly) {
    StartTracking();
    TFormNotifier* orders = Tracked(0);
    TFormNotifier* data = Tracked(1);
    Window->SetModuleText("dmData");
    Window->SetDsNotifier(data);
    // A shown window rebuilds at once, so nothing stays pending. Hiding it activates a designed
    // form, whose selection leaves the listed module as it is, since the box has a text.
    Window->Show();
    Window->Hide();
    ASSERT_FALSE(Window->Changed());
    auto made =
        orders->GetFormInterface()->CreateComponent(Root(orders), "TDataSource", 8, 8, -1, -1);
    ASSERT_TRUE(made);
    EXPECT_FALSE(Window->Changed());
    made = data->GetFormInterface()->CreateComponent(Root(data), "TDataSource", 8, 8, -1, -1);
    ASSERT_TRUE(made);
    EXPECT_TRUE(Window->Changed());

    ASSERT_TRUE(made->ShowAndSelect()); // activating a designer: form selected
    EXPECT_EQ(Window->GetSelNotifier(), data);
    ASSERT_TRUE(Root(orders)->ShowAndSelect());
    EXPECT_EQ(Window->GetSelNotifier(), orders);
}

TEST_F(Tracking, DestroyingTheToolsNotifierWithModulesOpenUntracksEverything) {
    StartTracking();
    Window->SetModuleText("frmOrders");
    Window->SetDsNotifier(Tracked(0));
    StopTracking();
    EXPECT_EQ(TlNotif, nullptr);
    for (const auto& module : Ide->Modules())
        EXPECT_EQ(module->NotifierCount(), 0);
    EXPECT_TRUE(Items(Window->ModuleItems()).empty());
    EXPECT_EQ(Window->ModuleText(), "");
    EXPECT_EQ(Window->GetDsNotifier(), nullptr);
    EXPECT_EQ(host::HandedOutReferences(), 0);
    // Tracking can start again, as switching it back on does.
    StartTracking();
    EXPECT_EQ(TrackedCount(), 3);
}

TEST_F(Tracking, WithoutTheWindowNamesAreStillKept) {
    delete Window;
    Window = nullptr;
    StartTracking();
    EXPECT_EQ(Tracked(0)->FormName(), "frmOrders");
    Ide->CloseFile("Orders.pas");
    EXPECT_EQ(TrackedCount(), 2);
    StopTracking();
}

TEST_F(Tracking, ReleaseInterfacesGivesBackAllButTheModuleWhileRegistered) {
    StartTracking();
    TFormNotifier* orders = Tracked(0);
    const int held = host::HandedOutReferences();
    orders->ReleaseInterfaces();
    // Editor, form and root are back; the module reference stays while registered.
    EXPECT_EQ(host::HandedOutReferences(), held - 3);
    EXPECT_NE(orders->GetModuleInterface(), nullptr);
    // A missing interface is asked for again on access.
    EXPECT_NE(orders->GetFormInterface(), nullptr);
    EXPECT_EQ(host::HandedOutReferences(), held);
}

TEST_F(Tracking, ModuleRenamedWithoutAnEditorLeavesTheNotifierAsItIs) {
    StartTracking();
    auto* loose = new TFormNotifier();
    loose->SetFileName(File("Nowhere.pas")); // not open: no module, no editor
    ASSERT_EQ(loose->GetEditorInterface(), nullptr);
    loose->Notify(ncModuleRenamed);
    EXPECT_EQ(loose->FileName(), File("Nowhere.pas"));
    EXPECT_EQ(loose->Insert(), nullptr);
    loose->Free();
}

TEST_F(Tracking, WithoutToolsNotifierNothingIsTracked) {
    auto* n = new TFormNotifier();
    n->SetFileName(File("Orders.pas"));
    EXPECT_EQ(n->FormName(), "frmOrders");
    EXPECT_EQ(n->Insert(), nullptr);
    EXPECT_EQ(Module("Orders.pas")->NotifierCount(), 0);
    EXPECT_EQ(TToolsNotifier::FindFormNotifier("frmOrders"), nullptr);
    n->Free();
    EXPECT_TRUE(Items(Window->ModuleItems()).empty());
}

} // namespace
