#include "host/ide/ide.h"
#include "host/ide/refusingide.h"

#include "host/designer/designer.h"
#include "host/ide/recorders.h"
#include "support/livecount.h"
#include "support/paths.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using hosttest::TRecordingModuleNotifier;
using hosttest::TRecordingToolsNotifier;

// Binary mode keeps line breaks as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A project of three units on disk: a form, a data module with a table, a unit without form.
class IdeTest : public ::testing::Test {
protected:
    // The files and the builder have to be there before a test opens the project. No file is
    // written for Data.pas; its root comes from the builder registered under the unit's name, and
    // that root owns the table made in it.
    void SetUp() override {
        std::ofstream(Dir / "Orders.dpr") << "program Orders;\nuses\n"
                                             "  Forms,\n"
                                             "  Main in 'Main.pas' {frmMain},\n"
                                             "  Data in 'Data.pas' {dmData: TDataModule},\n"
                                             "  Util in 'Util.pas';\nbegin\nend.\n";
        std::ofstream(Dir / "Main.pas") << "unit Main;\n";
        std::ofstream(Dir / "Util.pas") << "unit Util;\n";
        Store->SetBuilder("Data", [](const host::TProjectUnit& unit) {
            auto root = host::TCodeFormStore::BlankRoot(unit);
            auto* table = new TTable(root.get());
            table->SetName("tblOrders");
            return root;
        });
        Ide.emplace(host::TIdeOptions{.Packages = {}, .FormStore = Store});
    }
    // The IDE goes first, then the count is read. The test's local interface pointers are already
    // released by now, so a count above 0 means that a reference was not given back.
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    fs::path Unit(const char* name) const { return Dir / name; }

    testsupport::TempDir Dir;
    std::shared_ptr<host::TCodeFormStore> Store = std::make_shared<host::TCodeFormStore>();
    // Declared last so that it is destroyed before the store and the folder it works on, and
    // optional so that a test can end it early.
    std::optional<hosttest::TRefusingIde> Ide;
};

// A second IDE is refused while the first lives. The globals are checked before and after the
// reset, and TearDown's own reset then finds the optional empty and does nothing.
TEST_F(IdeTest, OneIdeAtATimeAndItsGlobalsGoWithIt) {
    EXPECT_EQ(ToolServices, Ide->ToolServicesIntf());
    EXPECT_TRUE(LibraryExpertProc);
    EXPECT_THROW(host::TIde second, EInvalidOperation);
    Ide.reset();
    EXPECT_EQ(ToolServices, nullptr);
    EXPECT_FALSE(LibraryExpertProc);
}

TEST_F(IdeTest, ProjectOpensItsUnitsAndEnumeratesThemInOrder) {
    IntfPtr<TRecordingToolsNotifier> tools(new TRecordingToolsNotifier);
    ASSERT_TRUE(ToolServices->AddNotifier(tools.Get()));
    Ide->OpenProject(Dir / "Orders.dpr");
    using C = TFileNotification;
    // The project events enclose one opening and opened pair per unit, three pairs in all, so
    // Events[2] is the opened event of Main.pas, the first unit in the project file.
    EXPECT_EQ(tools->Codes(),
              (std::vector<C>{fnProjectOpening, fnFileOpening, fnFileOpened, fnFileOpening,
                              fnFileOpened, fnFileOpening, fnFileOpened, fnProjectOpened}));
    EXPECT_EQ(tools->Events[2].FileName, Unit("Main.pas").string());

    std::vector<std::string> seen;
    // The callback gets its state through the param pointer, so the lambda needs no captures.
    // Returning true asks for the next unit; the second callback returns false and is therefore
    // called once, not three times.
    auto collect = [](void* param, const std::string& fileName, const std::string& unitName,
                      const std::string& formName) {
        static_cast<std::vector<std::string>*>(param)->push_back(fileName + "|" + unitName + "|" +
                                                                 formName);
        return true;
    };
    EXPECT_TRUE(ToolServices->EnumProjectUnits(collect, &seen));
    EXPECT_EQ(seen, (std::vector<std::string>{Unit("Main.pas").string() + "|Main|frmMain",
                                              Unit("Data.pas").string() + "|Data|dmData",
                                              Unit("Util.pas").string() + "|Util|"}));
    int visits = 0;
    ToolServices->EnumProjectUnits(
        [](void* param, const std::string&, const std::string&, const std::string&) {
            ++*static_cast<int*>(param);
            return false;
        },
        &visits);
    EXPECT_EQ(visits, 1);
    ToolServices->RemoveNotifier(tools.Get());
}

TEST_F(IdeTest, ModuleByFileNameAnswersForOpenModulesOnlyWithOneObjectEach) {
    Ide->OpenProject(Dir / "Orders.dpr", /*openUnits=*/false);
    EXPECT_FALSE(ToolServices->GetModuleInterface(Unit("Main.pas").string()));
    Ide->OpenFile("Main.pas"); // relative to the project's folder
    auto a = ToolServices->GetModuleInterface(Unit("Main.pas").string());
    auto b = ToolServices->GetModuleInterface("Main.pas");
    ASSERT_TRUE(a);
    // The full path and the name relative to the project lead to one interface object, so pointers
    // can be compared to tell whether two answers mean the same module.
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a->GetEditorInterface()->FileName(), Unit("Main.pas").string());
    auto form = a->GetFormInterface();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetFormComponent()->GetComponentType(), "TForm");

    Ide->OpenFile(Unit("Util.pas"));
    auto util = ToolServices->GetModuleInterface(Unit("Util.pas").string());
    ASSERT_TRUE(util);
    EXPECT_FALSE(util->GetFormInterface()); // a unit without form
    EXPECT_EQ(Ide->FindModule("Util.pas")->Source(), "unit Util;\n");
    EXPECT_GT(host::HandedOutReferences(), 0);
}

TEST_F(IdeTest, TheDesignerHoldingAComponentIsItsRootsWhileTheModuleIsOpen) {
    Ide->OpenProject(Dir / "Orders.dpr");
    host::TModule* main = Ide->FindModule("Main.pas");
    host::TModule* data = Ide->FindModule("Data.pas");
    ASSERT_TRUE(main && data);
    TComponent* table = data->Root()->FindComponent("tblOrders");
    ASSERT_TRUE(table);
    EXPECT_EQ(Ide->DesignerHolding(main->Root()), main->Designer());
    EXPECT_EQ(Ide->DesignerHolding(data->Root()), data->Designer());
    EXPECT_EQ(Ide->DesignerHolding(table), data->Designer());
    EXPECT_EQ(Ide->DesignerHolding(nullptr), nullptr);
    TComponent loose(nullptr);
    EXPECT_EQ(Ide->DesignerHolding(&loose), nullptr);
    // Held by the table, not by the root: no designer holds what its components own.
    auto* inner = new TComponent(table);
    EXPECT_EQ(Ide->DesignerHolding(inner), nullptr);
    ASSERT_TRUE(Ide->CloseModule(data));
    EXPECT_EQ(Ide->DesignerHolding(main->Root()), main->Designer());
}

TEST_F(IdeTest, ClosingTellsTheModuleAndLeavesHeldInterfacesAnsweringNone) {
    Ide->OpenProject(Dir / "Orders.dpr");
    auto module = ToolServices->GetModuleInterface("Data.pas");
    auto editor = module->GetEditorInterface();
    auto form = module->GetFormInterface();
    auto table = form->FindComponent("TBLORDERS");
    ASSERT_TRUE(table);
    std::vector<TNotifyCode> codes;
    std::vector<std::string> renames;
    // One notifier frees itself inside the call, as module tracking does; the other stays.
    auto* leaving = new TRecordingModuleNotifier(&codes, &renames);
    // The notifier must take itself off the module before it frees itself, and it does so from
    // inside the call that tells it of the closing. The lambda refers to the test's own module
    // pointer, which is still held after the close.
    leaving->OnDeleted = [&module](TRecordingModuleNotifier* self) {
        module->RemoveNotifier(self);
        self->Free();
    };
    IntfPtr<TRecordingModuleNotifier> staying(new TRecordingModuleNotifier(&codes, &renames));
    ASSERT_TRUE(module->AddNotifier(leaving));
    ASSERT_TRUE(module->AddNotifier(staying.Get()));
    ASSERT_TRUE(module->AddNotifier(staying.Get())); // once registered, twice is once

    IntfPtr<TRecordingToolsNotifier> tools(new TRecordingToolsNotifier);
    // A notifier can veto the close. The module's own notifiers must not be told before that is
    // settled, so codes is still empty after the refusal.
    tools->CancelOn = {fnFileClosing};
    ToolServices->AddNotifier(tools.Get());
    EXPECT_FALSE(Ide->CloseFile("Data.pas"));
    EXPECT_TRUE(codes.empty());
    tools->CancelOn.clear();
    const int live = LiveInterfaceCount();
    EXPECT_TRUE(Ide->CloseFile("Data.pas"));
    // One code from each notifier; staying was added twice and would give a third code if it were
    // listed twice.
    EXPECT_EQ(codes, (std::vector<TNotifyCode>{ncModuleDeleted, ncModuleDeleted}));
    EXPECT_EQ(LiveInterfaceCount(), live - 1); // the leaving notifier is gone, nothing else

    // The held interfaces outlive the module. Calls on them must stay possible and answer with an
    // empty interface, an empty name, null or false.
    EXPECT_FALSE(ToolServices->GetModuleInterface("Data.pas"));
    EXPECT_FALSE(module->GetEditorInterface());
    EXPECT_FALSE(module->GetFormInterface());
    EXPECT_FALSE(module->AddNotifier(staying.Get()));
    EXPECT_EQ(editor->FileName(), "");
    EXPECT_FALSE(form->GetFormComponent());
    EXPECT_EQ(table->GetComponentObject(), nullptr);
    EXPECT_FALSE(table->Select());
    ToolServices->RemoveNotifier(tools.Get());
}

TEST_F(IdeTest, SavingUnderANewNameWritesTheUnitAndTellsTheModule) {
    Ide->OpenProject(Dir / "Orders.dpr");
    auto module = ToolServices->GetModuleInterface("Main.pas");
    std::vector<TNotifyCode> codes;
    std::vector<std::string> renames;
    IntfPtr<TRecordingModuleNotifier> n(new TRecordingModuleNotifier(&codes, &renames));
    module->AddNotifier(n.Get());

    Ide->SaveModule(Ide->FindModule("Main.pas"));
    EXPECT_EQ(codes, (std::vector<TNotifyCode>{ncBeforeSave, ncFormSaving, ncAfterSave}));
    codes.clear();
    Ide->SaveModule(Ide->FindModule("Main.pas"), fs::path("MainForm.pas"));
    // The rename is told last, once the save is complete, and belongs to saving under a new name:
    // the plain save before it ended with ncAfterSave.
    EXPECT_EQ(codes,
              (std::vector<TNotifyCode>{ncBeforeSave, ncFormSaving, ncAfterSave, ncModuleRenamed}));
    EXPECT_EQ(module->GetEditorInterface()->FileName(), Unit("MainForm.pas").string());
    EXPECT_EQ(ReadFile(Unit("MainForm.pas")), "unit Main;\n");
    EXPECT_FALSE(ToolServices->GetModuleInterface("Main.pas"));
    EXPECT_EQ(ToolServices->GetModuleInterface("MainForm.pas").Get(), module.Get());
    EXPECT_EQ(Ide->Project()->Units()[0].FileName, Unit("MainForm.pas"));
    EXPECT_THROW(Ide->SaveModule(Ide->FindModule("MainForm.pas"), fs::path("Util.pas")),
                 EInvalidOperation);
    module->RemoveNotifier(n.Get());
}

// A unit reached through a link is saved into the file the link names, with the file's
// permissions, and nothing is left beside it.
TEST_F(IdeTest, SavingAUnitReplacesTheLinkedFileKeepingItsPermissions) {
    fs::create_directory(Dir / "lib");
    fs::rename(Unit("Util.pas"), Dir / "lib" / "Util.pas");
    // Owner-only access differs from what a newly created file commonly gets, so a save that did
    // not carry the permissions over would show.
    fs::permissions(Dir / "lib" / "Util.pas", fs::perms::owner_read | fs::perms::owner_write);
    // The target is relative to the link's own folder. The link has to exist before the project is
    // opened, so that the unit is reached through it.
    fs::create_symlink(fs::path("lib") / "Util.pas", Unit("Util.pas"));
    Ide->OpenProject(Dir / "Orders.dpr");
    host::TModule* util = Ide->FindModule("Util.pas");
    util->SetSource("unit Util;\n\ninterface\n");

    Ide->SaveModule(util);
    EXPECT_TRUE(fs::is_symlink(Unit("Util.pas")));
    EXPECT_EQ(ReadFile(Dir / "lib" / "Util.pas"), "unit Util;\n\ninterface\n");
    EXPECT_EQ(fs::status(Dir / "lib" / "Util.pas").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Util.pas must be the one entry in lib; a temporary file left over from the save would make
    // it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "lib"), fs::directory_iterator()), 1);
}

// What a killed save left in the project's folder is cleared when the project opens, and the
// user is told so in one line.
TEST_F(IdeTest, OpeningAProjectRemovesTheTemporaryFilesOfSavesThatWereKilled) {
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const fs::path left = Unit("Main.pas").string() + ".~" + std::to_string(gone) + "-7.tmp";
    std::ofstream(left) << "unit Main;\n// half";
    std::vector<std::string> notes;
    Ide->OnNote = [&notes](const std::string& note) { notes.push_back(note); };
    Ide->OpenProject(Dir / "Orders.dpr");
    EXPECT_FALSE(fs::exists(left));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], Dir.Path().filename().string() +
                            ": removed 1 temporary file left by saves that did not finish");
}

TEST_F(IdeTest, RefusalsAreAnsweredWithFalse) {
    Ide->OpenProject(Dir / "Orders.dpr");
    IntfPtr<TRecordingToolsNotifier> tools(new TRecordingToolsNotifier);
    Ide->RefuseToolsNotifiers = true;
    EXPECT_FALSE(ToolServices->AddNotifier(tools.Get()));
    Ide->RefuseToolsNotifiers = false;
    EXPECT_TRUE(ToolServices->AddNotifier(tools.Get()));
    EXPECT_TRUE(ToolServices->RemoveNotifier(tools.Get()));
    EXPECT_FALSE(ToolServices->RemoveNotifier(tools.Get()));

    std::vector<TNotifyCode> codes;
    std::vector<std::string> renames;
    IntfPtr<TRecordingModuleNotifier> n(new TRecordingModuleNotifier(&codes, &renames));
    Ide->RefusingModules.insert(Ide->FindModule("Util.pas"));
    EXPECT_FALSE(ToolServices->GetModuleInterface("Util.pas")->AddNotifier(n.Get()));
}

TEST_F(IdeTest, AFailingNotifierIsReportedAndTheOthersStillHear) {
    struct TThrowing : TRecordingToolsNotifier {
        void FileNotification(TFileNotification, const std::string&, bool&) override {
            throw EConvertError("bad notifier");
        }
    };
    Ide->OnError = [](const std::exception&) {};
    IntfPtr<TThrowing> bad(new TThrowing);
    IntfPtr<TRecordingToolsNotifier> good(new TRecordingToolsNotifier);
    // The failing notifier is added first, so good hears both events only if the exception is
    // caught for each notifier separately.
    ToolServices->AddNotifier(bad.Get());
    ToolServices->AddNotifier(good.Get());
    Ide->OpenFile(Unit("Util.pas"));
    EXPECT_EQ(good->Codes(), (std::vector<TFileNotification>{fnFileOpening, fnFileOpened}));
    // One entry for each of the two events: the notifier is still called after its first failure.
    EXPECT_EQ(Ide->Errors(), (std::vector<std::string>{"bad notifier", "bad notifier"}));
    ToolServices->RemoveNotifier(bad.Get());
    ToolServices->RemoveNotifier(good.Get());
}

TEST_F(IdeTest, PaletteIsServedAsLibraryModules) {
    std::vector<std::string> pages;
    int dataAccess = -1;
    for (int m = 0; m < ToolServices->GetModuleCount(); ++m) {
        pages.push_back(ToolServices->GetModuleName(m));
        if (pages.back() == "Data Access")
            dataAccess = m;
    }
    ASSERT_GE(dataAccess, 0);
    std::vector<std::string> classes;
    for (int c = 0; c < ToolServices->GetComponentCount(dataAccess); ++c)
        classes.push_back(ToolServices->GetComponentName(dataAccess, c));
    EXPECT_EQ(classes, (std::vector<std::string>{"TDataSource", "TTable", "TQuery", "TDatabase",
                                                 "TClientDataSet"}));
    // Indexes out of range, below or above, give an empty name or a count of 0, not an exception.
    EXPECT_EQ(ToolServices->GetComponentName(dataAccess, 99), "");
    EXPECT_EQ(ToolServices->GetComponentCount(-1), 0);
    EXPECT_EQ(ToolServices->GetModuleName(ToolServices->GetModuleCount()), "");

    // A page name not used before adds a module at the end, so the count is read again to reach
    // it.
    Ide->Palette().RegisterComponent("Samples", "TDataSource");
    EXPECT_EQ(ToolServices->GetModuleName(ToolServices->GetModuleCount() - 1), "Samples");
}

} // namespace

namespace {

// Attaches a module notifier to every file it hears opened, as module tracking does.
class TAttachingToolsNotifier : public TIAddInNotifier {
public:
    std::vector<TNotifyCode> Codes;
    std::vector<std::string> Renames;
    // Attached and Modules run in step: the notifier at an index belongs to the module at the same
    // index, which Detach relies on.
    std::vector<IntfPtr<TRecordingModuleNotifier>> Attached;
    std::vector<IntfPtr<TIModuleInterface>> Modules;

    void FileNotification(TFileNotification NotifyCode, const std::string& FileName,
                          bool&) override {
        if (NotifyCode != fnFileOpened)
            return;
        // The module can already be asked for when fnFileOpened arrives; for other codes,
        // fnFileOpening among them, the method has returned before this.
        auto module = ToolServices->GetModuleInterface(FileName);
        if (!module)
            return;
        Attached.emplace_back(new TRecordingModuleNotifier(&Codes, &Renames));
        module->AddNotifier(Attached.back().Get());
        Modules.push_back(std::move(module));
    }
    void EventNotification(TEventNotification, bool&) override {}
    // Has to run before the test ends: it takes the notifiers off, then lets go of the module
    // references. The attached notifiers write into Codes and Renames of this object, so they must
    // not stay registered after it is gone.
    void Detach() {
        for (size_t i = 0; i < Modules.size(); ++i)
            Modules[i]->RemoveNotifier(Attached[i].Get());
        Modules.clear();
        Attached.clear();
    }
};

TEST_F(IdeTest, AnOpenedFormIsSelectedAfterItsFileIsAnnounced) {
    IntfPtr<TAttachingToolsNotifier> tools(new TAttachingToolsNotifier);
    ASSERT_TRUE(ToolServices->AddNotifier(tools.Get()));
    Ide->OpenProject(Dir / "Orders.dpr", /*openUnits=*/false);
    Ide->OpenFile("Main.pas");
    // The module notifier is attached only on fnFileOpened, so ncFormSelected is heard only if the
    // selection comes after that announcement. If it came first, Codes would lack it.
    EXPECT_NE(std::find(tools->Codes.begin(), tools->Codes.end(), ncFormSelected),
              tools->Codes.end());
    tools->Detach();
    ToolServices->RemoveNotifier(tools.Get());
}

} // namespace
