// An inherited form open beside its ancestor follows the ancestor's changes, made in its
// designer or saved: what it does not override follows, new components appear, its own
// overrides and components stay. And ancestors are found through a project's search path.

#include "host/designer/designer.h"
#include "host/formfile/formfilestore.h"
#include "host/formfile/projectfolder.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"

#include "host/designer/undohistory.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/classes/component.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using formtest::UnitText;

// The values here are the ones the descendants inherit and return to: 8 for Edit1.Left and 'OK'
// for the caption of Button1.
constexpr std::string_view kBaseDfm = "object frmBase: TfrmBase\n"
                                      "  Left = 10\n"
                                      "  Caption = 'Base'\n"
                                      "  object Edit1: TEdit\n"
                                      "    Left = 8\n"
                                      "  end\n"
                                      "  object Button1: TButton\n"
                                      "    Left = 4\n"
                                      "    Caption = 'OK'\n"
                                      "  end\n"
                                      "end\n";

// Two levels on the base: the middle one overrides nothing of what the tests change.
constexpr std::string_view kEditDfm = "inherited frmEdit: TfrmEdit\n"
                                      "  Caption = 'Edit'\n"
                                      "end\n";

// Overrides a single inherited value, the caption of Button1, and adds one component of its own,
// Edit9. Edit1 is not mentioned, so it follows the base in full.
constexpr std::string_view kOrderDfm = "inherited frmOrder: TfrmOrder\n"
                                       "  inherited Button1: TButton\n"
                                       "    Caption = 'Save'\n"
                                       "  end\n"
                                       "  object Edit9: TEdit\n"
                                       "    Left = 200\n"
                                       "  end\n"
                                       "end\n";

class AncestorChange : public formtest::ProjectFolderTest {
protected:
    void SetUp() override {
        Write("Shop.dpr", "program Shop;\nuses\n  Forms,\n"
                          "  Base in 'Base.pas' {frmBase},\n"
                          "  Edit in 'Edit.pas' {frmEdit},\n"
                          "  Order in 'Order.pas' {frmOrder};\n"
                          "begin\nend.\n");
        Write("Base.pas", UnitText("Base", "TfrmBase", "TForm"));
        Write("Base.dfm", kBaseDfm);
        Write("Edit.pas", UnitText("Edit", "TfrmEdit", "TfrmBase"));
        Write("Edit.dfm", kEditDfm);
        Write("Order.pas", UnitText("Order", "TfrmOrder", "TfrmEdit"));
        Write("Order.dfm", kOrderDfm);
        StartIde();
    }
    template <class T> T* Find(const char* unit, const char* name) const {
        return dynamic_cast<T*>(Module(unit)->Root()->FindComponent(name));
    }
};

TEST_F(AncestorChange, ADesignerChangeShowsInTheOpenDescendantsButWhereTheyOverrideIt) {
    Ide->OpenProject(Dir / "Shop.dpr");
    // The text after the assertion is evaluated only when the assertion fails, so front() is not
    // called on an empty list of errors.
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    host::TModule* base = Module("Base.pas");
    // The descendant's own change, not saved yet, stays through the rebuilds.
    Find<TEdit>("Order.pas", "Edit9")->SetLeft(240);
    // SetLeft went to the control directly, so the designer has to be told that the form changed.
    Module("Order.pas")->Designer()->Modified();

    Find<TEdit>("Base.pas", "Edit1")->SetLeft(30);
    Find<TButton>("Base.pas", "Button1")->SetCaption("Go");
    dynamic_cast<TForm*>(base->Root())->SetCaption("Changed");
    // The designer chooses the new button's name. The loop below therefore asks the button for its
    // name instead of assuming one.
    TComponent* added = base->Designer()->CreateComponent("TButton", base->Root(), 50, 60, 75, 25);
    ASSERT_NE(added, nullptr);
    base->Designer()->Modified();
    // Only once what made the change has returned to the message loop.
    EXPECT_EQ(Find<TEdit>("Order.pas", "Edit1")->Left(), 8);
    // The rebuild waits for this call: Edit1 in Order.pas is still at 8 just before it and at 30
    // after it. A descendant read without running the messages would show the old state.
    Application->ProcessMessages();
    EXPECT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();

    // Order descends from Edit and not from Base directly, so the change has to pass through two
    // levels to reach it.
    for (const char* unit : {"Edit.pas", "Order.pas"}) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(Find<TEdit>(unit, "Edit1")->Left(), 30);
        auto* button = Find<TButton>(unit, added->Name().c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Left(), 50);
        // The copy in a descendant counts as inherited. This is what keeps it out of the
        // descendant's own file when that is saved below.
        EXPECT_TRUE(button->HasState(csAncestor));
        // Each level's own caption stays.
        EXPECT_NE(dynamic_cast<TForm*>(Module(unit)->Root())->Caption(), "Changed");
    }
    // The same base caption ends differently on the two levels: Edit does not mention it and shows
    // 'Go', while Order overrides it and keeps 'Save'.
    EXPECT_EQ(Find<TButton>("Edit.pas", "Button1")->Caption(), "Go");
    EXPECT_EQ(Find<TButton>("Order.pas", "Button1")->Caption(), "Save");
    EXPECT_EQ(Find<TEdit>("Order.pas", "Edit9")->Left(), 240);
    EXPECT_FALSE(Find<TEdit>("Order.pas", "Edit9")->HasState(csAncestor));

    // The descendants write only their own differences: what the ancestor gives is the
    // ancestor's file's.
    Ide->SaveModule(Module("Edit.pas"));
    Ide->SaveModule(Module("Order.pas"));
    // The open form now has one more button, moved controls and another inherited caption, yet its
    // file must not change by a byte.
    EXPECT_EQ(Read("Edit.dfm"), kEditDfm);
    std::string order(kOrderDfm);
    // "200" occurs once in the text, as the Left of Edit9, so this builds the expected file with
    // the one change that belongs to Order.
    order.replace(order.find("200"), 3, "240");
    EXPECT_EQ(Read("Order.dfm"), order);
    // The base is saved last. What the descendants showed above therefore came from the open
    // designer and not from a saved file.
    Ide->SaveModule(base);
    EXPECT_NE(Read("Base.dfm").find("Caption = 'Go'"), std::string::npos);
}

// A name a descendant's own component has, two levels down, is taken on the base too, and a
// name of an ancestor's on the descendant: every way of naming keeps the descendants loadable.
TEST_F(AncestorChange, ANameIsFreeOnlyWhenNoDescendantOrAncestorHasIt) {
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    host::TFormDesigner& base = *Module("Base.pas")->Designer();
    host::TFormDesigner& order = *Module("Order.pas")->Designer();
    order.RenameComponent(Find<TEdit>("Order.pas", "Edit9"), "Edit2");
    Application->ProcessMessages();

    EXPECT_TRUE(base.NameTaken("edit2"));
    EXPECT_TRUE(Module("Edit.pas")->Designer()->NameTaken("Edit2"));
    EXPECT_EQ(base.UniqueName("TEdit"), "Edit3");
    TComponent* added = base.CreateComponent("TEdit", nullptr, 8, 40, -1, -1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name(), "Edit3");

    TComponent* button = Find<TButton>("Base.pas", "Button1");
    EXPECT_THROW(base.RenameComponent(button, "Edit2"), EComponentError);
    // An add-in names components directly: the form asks its designer.
    EXPECT_THROW(button->SetName("EDIT2"), EComponentError);
    EXPECT_EQ(button->Name(), "Button1");
    button->SetName("BUTTON1"); // its own name in another case
    button->SetName("Button1");
    // Where the ancestor's component stands, the descendant may not put one of its own, even
    // before the ancestor's change reaches it.
    EXPECT_TRUE(order.NameTaken("Edit3"));
    EXPECT_THROW(order.RenameComponent(Find<TEdit>("Order.pas", "Edit2"), "Edit3"),
                 EComponentError);

    Application->ProcessMessages();
    for (const char* unit : {"Base.pas", "Edit.pas", "Order.pas"})
        Ide->SaveModule(Module(unit));
    Ide->CloseProject();
    Ide->OpenProject(Dir / "Shop.dpr");
    EXPECT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    EXPECT_EQ(Ide->ProjectProblems(), std::vector<std::string>());
    EXPECT_NE(Find<TEdit>("Order.pas", "Edit3"), nullptr);
    EXPECT_NE(Find<TEdit>("Order.pas", "Edit2"), nullptr);
}

// The same rule on an inherited data module, for names given directly too.
TEST_F(AncestorChange, ADataModulesNamesAreFreeOnlyWhenItsDescendantsLackThem) {
    Write("Shop.dpr", "program Shop;\nuses\n  Forms,\n  DataBase in 'DataBase.pas' {dmBase},\n"
                      "  DataChild in 'DataChild.pas' {dmChild};\nbegin\nend.\n");
    Write("DataBase.pas", UnitText("DataBase", "TdmBase", "TDataModule"));
    Write("DataBase.dfm",
          "object dmBase: TdmBase\n  object DataSource1: TDataSource\n  end\nend\n");
    Write("DataChild.pas", UnitText("DataChild", "TdmChild", "TdmBase"));
    Write("DataChild.dfm", "inherited dmChild: TdmChild\n"
                           "  object DataSource2: TDataSource\n  end\n"
                           "  object Src_tblA: TDataSource\n  end\nend\n");
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    host::TFormDesigner& base = *Module("DataBase.pas")->Designer();
    TComponent* made = base.CreateComponent("TDataSource", nullptr, 8, 8, -1, -1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "DataSource3");
    EXPECT_THROW(made->SetName("Src_tblA"), EComponentError);
    made->SetName("Src_tblA1");
}

TEST_F(AncestorChange, ASavedChangeAndADeletionShowToo) {
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    host::TModule* base = Module("Base.pas");
    // Changed by code, not through the designer: the save brings it.
    Find<TButton>("Base.pas", "Button1")->SetLeft(90);
    // No messages are run between the save and the checks, so the save itself must have updated
    // the open descendants by the time it returns.
    Ide->SaveModule(base);
    EXPECT_EQ(Find<TButton>("Order.pas", "Button1")->Left(), 90);
    EXPECT_EQ(Find<TButton>("Order.pas", "Button1")->Caption(), "Save");

    // Unlike the save, a deletion in the designer reaches the descendants through the message
    // loop, hence the call after it. Order.dfm has no entry for Edit1 that could keep the edit
    // alive there.
    ASSERT_TRUE(base->Designer()->DeleteComponent(Find<TEdit>("Base.pas", "Edit1")));
    Application->ProcessMessages();
    EXPECT_EQ(Module("Edit.pas")->Root()->FindComponent("Edit1"), nullptr);
    EXPECT_EQ(Module("Order.pas")->Root()->FindComponent("Edit1"), nullptr);
    EXPECT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
}

TEST_F(AncestorChange, AChangeTakenBackLeavesNoEmptyEntry) {
    Ide->OpenProject(Dir / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    host::TModule* order = Module("Order.pas");
    auto* edit1 = Find<TEdit>("Order.pas", "Edit1");
    // The inherited value is 8, so 77 is an override, and Order.dfm needs an entry for Edit1 that
    // it did not have.
    edit1->SetLeft(77);
    Ide->SaveModule(order);
    EXPECT_NE(Read("Order.dfm").find("  inherited Edit1: TEdit\n    Left = 77\n  end\n"),
              std::string::npos)
        << Read("Order.dfm");
    // Back to the ancestor's values: the entry made for it goes, and so does the one the file
    // had.
    edit1->SetLeft(8);
    // 'OK' is the base's caption, passed on by Edit, which does not set it. Equal to the inherited
    // value, it is no override any more, and the Button1 entry has nothing left to hold.
    Find<TButton>("Order.pas", "Button1")->SetCaption("OK");
    Ide->SaveModule(order);
    EXPECT_EQ(Read("Order.dfm"), "inherited frmOrder: TfrmOrder\n"
                                 "  object Edit9: TEdit\n"
                                 "    Left = 200\n"
                                 "  end\n"
                                 "end\n");
}

// Controls added into an ancestor's panel, saved, then undone and saved again: the form file and
// the unit come back byte for byte, with no empty entry for the panel and none of the units the
// add brought into the uses clause.
TEST_F(AncestorChange, AnUndoneAddSavedGivesBackTheFormFileAndTheUnit) {
    Write("Base.dfm", "object frmBase: TfrmBase\n"
                      "  Left = 10\n"
                      "  object pnlA: TPanel\n"
                      "    Left = 8\n"
                      "    Width = 300\n"
                      "    Height = 200\n"
                      "  end\n"
                      "end\n");
    const std::string orderPas = "unit Order;\ninterface\nuses\n  Windows, Forms;\ntype\n"
                                 "  TfrmOrder = class(TfrmEdit)\n  end;\nimplementation\nend.\n";
    Write("Order.pas", orderPas);
    Write("Order.dfm", "inherited frmOrder: TfrmOrder\nend\n");
    for (const bool newClause : {false, true}) {
        SCOPED_TRACE(newClause ? "a unit without a uses clause" : "a unit with one");
        if (newClause)
            Write("Order.pas", UnitText("Order", "TfrmOrder", "TfrmEdit"));
        const std::string pasBefore = Read("Order.pas"), dfmBefore = Read("Order.dfm");
        Ide->OpenProject(Dir / "Shop.dpr");
        ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
        host::TModule* order = Module("Order.pas");
        host::TFormDesigner& designer = *order->Designer();
        UserInput::Perform("add", [&] {
            TComponent* panel = designer.FindComponent("pnlA");
            ASSERT_TRUE(panel);
            for (const char* cls : {"TDBEdit", "TDBGrid", "TLabel"})
                ASSERT_TRUE(designer.CreateComponentIn(cls, panel, 16, 16, -1, -1)) << cls;
        });
        Application->ProcessMessages();
        Ide->SaveModule(order);
        ASSERT_NE(Read("Order.dfm").find("inherited pnlA: TPanel"), std::string::npos);
        ASSERT_NE(Read("Order.pas").find("DBGrids"), std::string::npos);

        Ide->UndoHistory().Undo();
        Application->ProcessMessages();
        Ide->SaveModule(order);
        EXPECT_EQ(Read("Order.dfm"), dfmBefore);
        EXPECT_EQ(Read("Order.pas"), pasBefore);
        Ide->CloseProject();
    }
}

// Two units declare TfrmBase, one beside the project and one in the folder its search path names.
// They differ so that the result tells which was used: the form in app has Left = 99 and no
// button, the one in shared has Left = 10 and Button1.
TEST_F(AncestorChange, AnAncestorIsFoundInTheSearchPathBeforeTheProjectsFolder) {
    // The project's folder has a base of the same class that is not the one the project
    // uses.
    fs::create_directories(Dir / "app");
    fs::create_directories(Dir / "shared");
    formtest::WriteFile(Dir / "app/Base.pas", UnitText("Base", "TfrmBase", "TForm"));
    formtest::WriteFile(Dir / "app/Base.dfm", "object frmBase: TfrmBase\n  Left = 99\nend\n");
    formtest::WriteFile(Dir / "shared/Base.pas", UnitText("Base", "TfrmBase", "TForm"));
    // The right base has its form in an .lfm file and the wrong one in a .dfm file, so the folder
    // must decide and not the kind of file.
    formtest::WriteFile(Dir / "shared/Base.lfm", kBaseDfm);
    formtest::WriteFile(Dir / "app/Order.pas", UnitText("Order", "TfrmOrder", "TfrmBase"));
    formtest::WriteFile(Dir / "app/Order.lfm", "inherited frmOrder: TfrmOrder\nend\n");
    // Order is the only unit listed, so the base can be found only by searching. The path is
    // relative to the project file and written with a backslash, and has to lead from app to the
    // sibling folder shared.
    formtest::WriteFile(Dir / "app/shop.lpi",
                        "<?xml version=\"1.0\"?>\n<CONFIG>\n  <ProjectOptions>\n    <Units "
                        "Count=\"1\">\n      <Unit0>\n        <Filename Value=\"Order.pas\"/>\n"
                        "        <IsPartOfProject Value=\"True\"/>\n        <ComponentName "
                        "Value=\"frmOrder\"/>\n        <UnitName Value=\"Order\"/>\n      "
                        "</Unit0>\n    </Units>\n  </ProjectOptions>\n  <CompilerOptions>\n"
                        "    <SearchPaths>\n      <OtherUnitFiles Value=\"..\\shared\"/>\n"
                        "    </SearchPaths>\n  </CompilerOptions>\n</CONFIG>\n");
    Ide->OpenProject(Dir / "app/shop.lpi");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    auto* order = dynamic_cast<TForm*>(Ide->FindModule(Dir / "app/Order.pas")->Root());
    ASSERT_NE(order, nullptr);
    // Order.lfm sets no Left of its own, so the value is the ancestor's: 10 from shared, where the
    // other base would give 99.
    EXPECT_EQ(order->Left(), 10);
    EXPECT_NE(order->FindComponent("Button1"), nullptr);
}

} // namespace
