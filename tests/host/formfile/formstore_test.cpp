// Projects of form files in the stand-in IDE: opening them into modules, designing, saving,
// and what the units and form files on disk look like afterwards.

#include "formtext/formreader.h"
#include "host/designer/designer.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/formfilestore.h"
#include "host/formfile/projectfolder.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"

#include "platform/controls/datamodule.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/rtl/exceptions.h"

#include "support/oddfiles.h"

#include <gmock/gmock.h>

#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Written by SetUp as Main.pas. The two fields match the objects in kMainDfm and FormCreate
// matches its OnCreate line, so the three have to change together.
// TheUnitsFormClassFollowsTheDesigner spells out this whole text again as it looks after the
// edits, so a change here has to be repeated there.
constexpr std::string_view kMainPas = "unit Main;\n"
                                      "\n"
                                      "interface\n"
                                      "\n"
                                      "uses Forms, StdCtrls, DBCtrls;\n"
                                      "\n"
                                      "type\n"
                                      "  TfrmMain = class(TForm)\n"
                                      "    lblName: TLabel;\n"
                                      "    dbeName: TDBEdit;\n"
                                      "    procedure FormCreate(Sender: TObject);\n"
                                      "  private\n"
                                      "  end;\n"
                                      "\n"
                                      "implementation\n"
                                      "\n"
                                      "{$R *.dfm}\n"
                                      "\n"
                                      "end.\n";

// No client size and no caption: only the unit says that this is a form.
constexpr std::string_view kMainDfm = "object frmMain: TfrmMain\n"
                                      "  OnCreate = FormCreate\n"
                                      "  object lblName: TLabel\n"
                                      "    Left = 8\n"
                                      "    Top = 8\n"
                                      "    Caption = 'Name'\n"
                                      "  end\n"
                                      "  object dbeName: TDBEdit\n"
                                      "    Left = 8\n"
                                      "    Top = 24\n"
                                      "    DataField = 'Name'\n"
                                      "    DataSource = dmData.dsOrders\n"
                                      "  end\n"
                                      "end\n";

// The class derives from TDataModule, so this unit's root has to come up as a data module and not
// as a form.
constexpr std::string_view kDataPas = "unit Data;\n"
                                      "interface\n"
                                      "type\n"
                                      "  TdmData = class(TDataModule)\n"
                                      "    tblOrders: TTable;\n"
                                      "    dsOrders: TDataSource;\n"
                                      "  end;\n"
                                      "implementation\n"
                                      "end.\n";

// The other half of the reference in kMainDfm: `DataSource = dmData.dsOrders` is found by the root
// name dmData and the child name dsOrders, so renaming either one here leaves dbeName without its
// data source.
constexpr std::string_view kDataDfm = "object dmData: TdmData\n"
                                      "  OldCreateOrder = False\n"
                                      "  Height = 150\n"
                                      "  Width = 215\n"
                                      "  object tblOrders: TTable\n"
                                      "    TableName = 'orders.db'\n"
                                      "  end\n"
                                      "  object dsOrders: TDataSource\n"
                                      "    DataSet = tblOrders\n"
                                      "  end\n"
                                      "end\n";

class FormStoreProject : public formtest::ProjectFolderTest {
protected:
    void SetUp() override {
        Write("Orders.dpr", "program Orders;\n"
                            "uses\n"
                            "  Forms,\n"
                            "  Main in 'Main.pas' {frmMain},\n"
                            "  Data in 'Data.pas' {dmData: TDataModule},\n"
                            "  Blank in 'Blank.pas' {frmBlank};\n"
                            "begin\nend.\n");
        Write("Main.pas", kMainPas);
        Write("Main.dfm", kMainDfm);
        Write("Data.pas", kDataPas);
        // From Windows, as often as not.
        Write("Data.DFM", kDataDfm);
        Write("Blank.pas", "unit Blank;\ninterface\ntype\n  TfrmBlank = class(TForm)\n  end;\n"
                           "implementation\nend.\n");
        StartIde();
    }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(Dir.Path()))
            names.insert(e.path().filename().string() + ":" + Read(e.path().filename().c_str()));
        return names;
    }
};

TEST_F(FormStoreProject, OpensEachUnitsFormWithReferencesAcrossModules) {
    Ide->OpenProject(Dir / "Orders.dpr");
    ASSERT_EQ(Ide->Modules().size(), 3u);
    EXPECT_TRUE(Ide->Errors().empty());
    TComponent* main = Module("Main.pas")->Root();
    TComponent* data = Module("Data.pas")->Root();
    EXPECT_EQ(main->ClassName(), "TfrmMain");
    EXPECT_NE(dynamic_cast<TForm*>(main), nullptr);
    EXPECT_EQ(data->ClassName(), "TdmData");
    EXPECT_NE(dynamic_cast<TDataModule*>(data), nullptr);

    // Main opened before Data: its reference was set when Data opened.
    auto* edit = dynamic_cast<TDBEdit*>(main->FindComponent("dbeName"));
    ASSERT_NE(edit, nullptr);
    // Compares pointers: the edit has to be linked to the very component that lives in the Data
    // module, not to a copy with the same name.
    EXPECT_EQ(edit->DataSource(), data->FindComponent("dsOrders"));
    EXPECT_EQ(Store->BindingOf(main)->HandlerName(main, "OnCreate"), "FormCreate");

    // Closing Data lets go of it; Main still writes the reference as read.
    ASSERT_TRUE(Ide->CloseFile(Dir / "Data.pas"));
    EXPECT_EQ(edit->DataSource(), nullptr);
    // Saved while DataSource is null. A writer that went by the live property alone would drop the
    // DataSource line, and the comparison with kMainDfm below would fail.
    Ide->SaveModule(Module("Main.pas"));
    EXPECT_EQ(Read("Main.dfm"), kMainDfm);
    EXPECT_EQ(Read("Main.pas"), kMainPas);
    EXPECT_EQ(Read("Data.DFM"), kDataDfm);
    Ide->OpenFile(Dir / "Data.pas");
    // Main stayed open all the while, so reopening Data has to link an existing form again. The
    // root is looked up anew because the earlier `data` pointer belongs to the module that was
    // closed.
    EXPECT_EQ(edit->DataSource(), Module("Data.pas")->Root()->FindComponent("dsOrders"));
}

// Adds, renames and deletes through the designer, then checks that one save carries all of it into
// both the class declaration and the form file.
TEST_F(FormStoreProject, TheUnitsFormClassFollowsTheDesigner) {
    Ide->OpenProject(Dir / "Orders.dpr");
    host::TModule* main = Module("Main.pas");
    host::TFormDesigner& designer = *main->Designer();
    TComponent* added = designer.CreateComponent("TDBEdit", nullptr, 8, 48, -1, -1);
    ASSERT_NE(added, nullptr);
    designer.RenameComponent(added, "dbeCity");
    ASSERT_TRUE(designer.DeleteComponent(main->Root()->FindComponent("lblName")));
    designer.RenameComponent(main->Root()->FindComponent("dbeName"), "dbeCustomer");
    Ide->SaveModule(main);

    // The line of lblName is gone, dbeName is renamed where it stood, and dbeCity comes after the
    // last field but before the method, since Pascal wants a section's fields ahead of its
    // methods. The rest of the unit has to stay as it was, character for character.
    EXPECT_EQ(Read("Main.pas"), "unit Main;\n"
                                "\n"
                                "interface\n"
                                "\n"
                                "uses Forms, StdCtrls, DBCtrls;\n"
                                "\n"
                                "type\n"
                                "  TfrmMain = class(TForm)\n"
                                "    dbeCustomer: TDBEdit;\n"
                                "    dbeCity: TDBEdit;\n"
                                "    procedure FormCreate(Sender: TObject);\n"
                                "  private\n"
                                "  end;\n"
                                "\n"
                                "implementation\n"
                                "\n"
                                "{$R *.dfm}\n"
                                "\n"
                                "end.\n");
    // The text held by the module has to move along with the file; otherwise the next save would
    // start from the old declaration.
    EXPECT_EQ(main->Source(), Read("Main.pas"));
    // Parses the file from disk, so these checks do not depend on the live components.
    FormDocument saved = ReadFormFile(Dir / "Main.dfm");
    EXPECT_EQ(saved.Root().FindChild("lblName"), nullptr);
    EXPECT_NE(saved.Root().FindChild("dbeCustomer"), nullptr);
    const FormObject* city = saved.Root().FindChild("dbeCity");
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->ClassName(), "TDBEdit");

    // The next save has nothing more to change.
    Ide->SaveModule(main);
    EXPECT_EQ(main->Source(), Read("Main.pas"));
    EXPECT_NE(Read("Main.pas").find("    dbeCity: TDBEdit;\n    procedure"), std::string::npos);
}

// The class in the unit is enough to open a root to design on, and the first save creates
// Blank.dfm beside the unit.
TEST_F(FormStoreProject, AFormDeclaredWithoutAFileIsWrittenOnSave) {
    Ide->OpenProject(Dir / "Orders.dpr");
    host::TModule* blank = Module("Blank.pas");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Root()->ClassName(), "TfrmBlank");
    TComponent* label = blank->Designer()->CreateComponent("TLabel", nullptr, 8, 8, -1, -1);
    ASSERT_NE(label, nullptr);
    Ide->SaveModule(blank);
    FormDocument saved = ReadFormFile(Dir / "Blank.dfm");
    EXPECT_EQ(saved.Root().Name(), "frmBlank");
    EXPECT_EQ(saved.Root().ClassName(), "TfrmBlank");
    EXPECT_NE(saved.Root().FindChild(label->Name()), nullptr);
    // The label was never named by the test, so the field carries the name the designer gave it.
    // It goes into a class body that was empty before.
    EXPECT_NE(Read("Blank.pas").find("    Label1: TLabel;\n"), std::string::npos)
        << Read("Blank.pas");
    // The skip comes last, so without the checker only the Free Pascal pass is lost; the
    // expectations above have already run.
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    formtest::CheckResult r = formtest::RunChecker({Dir / "Blank.dfm"});
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
}

TEST_F(FormStoreProject, AFormFileThatDoesNotParseKeepsItsModuleClosedAndWritesNothing) {
    // The string on the third line is never closed. Its quote is in column 15 and Name fills
    // columns 16 to 19, so the error is expected at column 20, where the line ends without a
    // closing quote.
    Write("Main.dfm", "object frmMain: TfrmMain\n"
                      "  object lblName: TLabel\n"
                      "    Caption = 'Name\n"
                      "  end\n"
                      "end\n");
    // Taken after the broken file is written and compared after the project is closed, so it
    // covers opening, the failed second try and closing.
    const std::set<std::string> before = Files();
    Ide->OpenProject(Dir / "Orders.dpr");
    EXPECT_EQ(Module("Main.pas"), nullptr);
    EXPECT_NE(Module("Data.pas"), nullptr);
    // A project collects the error of a unit it cannot open and goes on with the next one, so Data
    // is open despite Main.
    ASSERT_EQ(Ide->Errors().size(), 1u);
    EXPECT_NE(Ide->Errors()[0].find("Main.dfm(3,20): "), std::string::npos) << Ide->Errors()[0];
    // Opened singly, the same file throws instead of adding to a list, and the exception carries
    // file, line and column as separate fields.
    try {
        Ide->OpenFile(Dir / "Main.pas");
        ADD_FAILURE() << "opened";
    } catch (const EFormReadError& e) {
        EXPECT_EQ(fs::path(e.FileName).filename(), "Main.dfm");
        EXPECT_EQ(e.Line, 3);
        EXPECT_EQ(e.Column, 20);
        EXPECT_FALSE(e.Expected.empty());
    }
    EXPECT_EQ(Module("Main.pas"), nullptr);
    Ide->CloseProject();
    EXPECT_EQ(Files(), before);
}

TEST_F(FormStoreProject, AFormBuiltInCodeIsWrittenAnewAndLetGoWhenItCloses) {
    // The labels are created with the form as their owner, which frees them, so the test never
    // deletes them itself.
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("frmCode");
    auto* label = new TLabel(form.get());
    label->SetName("lblHello");
    label->SetParent(form.get());
    auto* gone = new TLabel(form.get());
    gone->SetName("lblGone");
    gone->SetParent(form.get());
    // Taken before the form is moved into the module, because the unique_ptr is empty afterwards.
    TComponent* root = form.get();
    host::TModule* module =
        Ide->OpenModule({"Code", (Dir / "Code.pas").string(), "frmCode", ""}, std::move(form));
    ASSERT_NE(module, nullptr);
    Ide->SaveModule(module);
    // Shows that the label did reach the file once, so that its absence after the second save is
    // the work of the deletion.
    EXPECT_NE(ReadFormFile(Dir / "Code.dfm").Root().FindChild("lblGone"), nullptr);
    ASSERT_TRUE(module->Designer()->DeleteComponent(gone));
    Ide->SaveModule(module);
    FormDocument saved = ReadFormFile(Dir / "Code.dfm");
    // The live object is a plain TForm named frmCode; the file names the class TfrmCode.
    EXPECT_EQ(saved.Root().ClassName(), "TfrmCode");
    EXPECT_NE(saved.Root().FindChild("lblHello"), nullptr);
    EXPECT_EQ(saved.Root().FindChild("lblGone"), nullptr);
    EXPECT_NE(Store->BindingOf(root), nullptr);

    ASSERT_TRUE(Ide->CloseModule(module));
    // The store let go of the root with its module: another module opening looks among the
    // open ones only.
    Ide->OpenFile(Dir / "Main.pas");
    // No project is open in this test, so Main is alone. Its form names dmData.dsOrders, which no
    // open module provides, and that search is what would run into a root left behind.
    EXPECT_EQ(Ide->Modules().size(), 1u);
}

// What a front end confines the IDE to: a file the filter refuses is neither read nor written,
// the form file beside a unit included, and a refused form file stops its unit's save too.
TEST_F(FormStoreProject, AFileFilterKeepsEveryReadAndWriteToTheFilesItAllows) {
    fs::create_directory(Dir / "elsewhere");
    // Data.DFM is listed as spelled on disk: the filter has to be asked about the file actually
    // found, since it would let "Data.dfm" pass. Main3.dfm is listed without Main3.pas, for a save
    // whose unit is allowed and whose form is not.
    const std::set<fs::path> refused = {"Data.DFM", "Main3.dfm"};
    Ide->SetFileFilter([&](const fs::path& file) {
        return file.parent_path() == Dir.Path() && !refused.contains(file.filename());
    });
    const std::set<std::string> before = Files();
    Ide->OpenProject(Dir / "Orders.dpr");
    // Data.pas itself passes the filter; its refused form file alone keeps the module closed.
    EXPECT_EQ(Module("Data.pas"), nullptr);
    ASSERT_EQ(Ide->Errors().size(), 1u);
    EXPECT_NE(Ide->Errors()[0].find("Data.DFM"), std::string::npos) << Ide->Errors()[0];
    EXPECT_THROW(Ide->OpenFile(Dir / "elsewhere" / "Other.pas"), host::EFileAccessError);

    host::TModule* main = Module("Main.pas");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->Designer()->CreateComponent("TLabel", nullptr, 8, 40, -1, -1), nullptr);
    // The first target is refused for its folder, the second only for its form file. After either
    // failure the module has to keep its old name, or a later plain save would go to the refused
    // place.
    for (const char* target : {"elsewhere/Main2.pas", "Main3.pas"}) {
        EXPECT_THROW(Ide->SaveModule(main, Dir / target), host::EFileAccessError) << target;
        EXPECT_EQ(main->FileName(), Dir / "Main.pas") << target;
    }
    EXPECT_EQ(Files(), before);
    // Files() does not look into subfolders, so this one is checked separately.
    EXPECT_TRUE(fs::is_empty(Dir / "elsewhere"));
    // What it allows is saved as ever.
    Ide->SaveModule(main);
    EXPECT_NE(Read("Main.dfm"), kMainDfm);
}

// A unit and its form are saved together: when one of them cannot be written, neither file
// changes, and the same save succeeds once the cause is gone.
TEST_F(FormStoreProject, ASaveThatFailsChangesNeitherTheUnitNorItsForm) {
    // A null Blocked selects the case where a size limit, not a read-only file, makes the save
    // fail.
    struct Case {
        const char* Name;
        const char* Blocked; // the file made read-only, if any
        const char* Message;
    };
    const Case cases[] = {
        {"the form is read-only", "Main.dfm", "Main.dfm\": the file is read-only"},
        {"the unit is read-only", "Main.pas", "Main.pas\": the file is read-only"},
        // The disk fills up while the form, the second file, is written.
        {"the form's write fails", nullptr, "Main.dfm"},
    };
    Ide->OpenProject(Dir / "Orders.dpr");
    host::TModule* main = Module("Main.pas");
    host::TFormDesigner& designer = *main->Designer();
    // Enough controls that the form outgrows the size limit below, the unit not.
    for (int i = 0; i < 60; ++i)
        ASSERT_NE(designer.CreateComponent("TDBEdit", nullptr, 8, 48 + 24 * i, -1, -1), nullptr);
    // The cases share one module with unsaved changes, so each also shows that the failure before
    // it left the module fit to be saved again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Blocked)
            ::chmod((Dir / c.Blocked).c_str(), 0444);
        const std::set<std::string> before = Files();
        try {
            if (c.Blocked) {
                Ide->SaveModule(main);
            } else {
                // The unit's text to save is known by now, from the saves that failed.
                testsupport::FileSizeLimit limit(main->Source().size() + 512);
                // Each added control costs the unit one line but the form a whole object block, so
                // the unit fits within its own size plus 512 bytes and the form does not. The
                // limit lives only in this block, so it is gone before the files are compared.
                Ide->SaveModule(main);
            }
            ADD_FAILURE() << "saved";
        } catch (const EWriteError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.Message));
        }
        // In the third case the unit is the first file and could be written in full; it must still
        // show its old text, because the form failed after it.
        EXPECT_EQ(Files(), before);
        if (c.Blocked) {
            // The snapshot holds names and contents only, so the mode is checked by itself: a
            // failed save must not make a read-only file writable.
            EXPECT_EQ(testsupport::ModeOf(Dir / c.Blocked), 0444u);
            ::chmod((Dir / c.Blocked).c_str(), 0644);
        }
    }
    // With nothing blocked any more, the same pending changes reach both files, down to the last
    // of the sixty controls.
    Ide->SaveModule(main);
    EXPECT_NE(Read("Main.pas").find("    DBEdit60: TDBEdit;\n"), std::string::npos);
    EXPECT_NE(ReadFormFile(Dir / "Main.dfm").Root().FindChild("DBEdit60"), nullptr);
}

// A FIFO in place of a project, a unit or a form file is refused with its name, not opened:
// the open of a FIFO waits for a writer that never comes.
TEST_F(FormStoreProject, AFifoAsProjectUnitOrFormIsRefusedWithAMessage) {
    testsupport::HangGuard guard(60);
    // The regular file has to go first, since a FIFO cannot be created under a name that is taken.
    fs::remove(Dir / "Main.dfm");
    testsupport::MakeFifo(Dir / "Main.dfm");
    fs::remove(Dir / "Blank.pas");
    testsupport::MakeFifo(Dir / "Blank.pas");
    Ide->OpenProject(Dir / "Orders.dpr");
    EXPECT_EQ(Module("Main.pas"), nullptr);
    EXPECT_EQ(Module("Blank.pas"), nullptr);
    EXPECT_NE(Module("Data.pas"), nullptr);
    // Errors come in the order of the units in Orders.dpr. Main fails through its form and so is
    // reported as Main.dfm, Blank through the unit itself; Data, listed between them, opens.
    ASSERT_EQ(Ide->Errors().size(), 2u);
    EXPECT_THAT(Ide->Errors()[0], testing::HasSubstr("Main.dfm\": it is not a regular file"));
    EXPECT_THAT(Ide->Errors()[1], testing::HasSubstr("Blank.pas\": it is not a regular file"));
    Ide->CloseProject();

    // A folder project lists the unit and refuses its form when it opens.
    Ide->OpenProject(Dir.Path());
    EXPECT_EQ(Module("Main.pas"), nullptr);
    EXPECT_NE(Module("Data.pas"), nullptr);
    Ide->CloseProject();

    testsupport::MakeFifo(Dir / "Fifo.dpr");
    // Without a readable project there is no list of units to go on with, so this failure is
    // thrown and not collected.
    EXPECT_THROW(Ide->OpenProject(Dir / "Fifo.dpr"), EInOutError);
}

} // namespace

namespace {

// A new control goes into the selected placeholder only when that is a container; beside an
// unknown grid it lands in the grid's parent.
TEST_F(FormStoreProject, ANewControlGoesIntoAPlaceholderOnlyWhenItIsAContainer) {
    Write("Main.dfm", "object frmMain: TfrmMain\n"
                      "  object pnlBack: TPanel\n    Left = 0\n    Top = 0\n    Width = 300\n"
                      "    Height = 200\n"
                      "    object grdOrders: TDBGridEh\n      Left = 8\n      Top = 8\n"
                      "      Width = 200\n      Height = 100\n    end\n"
                      "    object grpSide: TJvGroupBox\n      Left = 8\n      Top = 120\n"
                      "      Width = 200\n      Height = 60\n    end\n"
                      "  end\nend\n");
    Ide->OpenProject(Dir / "Orders.dpr");
    host::TModule* main = Module("Main.pas");
    ASSERT_NE(main, nullptr);
    host::TFormDesigner& designer = *main->Designer();
    TComponent* form = main->Root();
    const struct {
        const char* Selected;
        const char* Parent;
    } cases[] = {{"grdOrders", "pnlBack"}, {"grpSide", "grpSide"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Selected);
        designer.Select(form->FindComponent(c.Selected));
        auto* added =
            dynamic_cast<TControl*>(designer.CreateComponent("TEdit", nullptr, 4, 4, -1, -1));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Parent(), form->FindComponent(c.Parent));
    }
}

} // namespace
