// An add on a form that other open forms inherit from: its names are free in the descendants
// too, so that the project still opens after a save.

#include "fieldlistenv.h"

#include "host/formfile/formfilestore.h"
#include "support/formtestutil.h"

namespace {

using namespace fieldlist_test;

std::string UnitText(const std::string& unit, const std::string& cls, const std::string& ancestor) {
    return "unit " + unit + ";\ninterface\nuses\n  Forms, DB, DBTables;\ntype\n  " + cls +
           " = class(" + ancestor + ")\n  end;\nimplementation\nend.\n";
}

TEST_F(FieldListTest, AnAddOnABaseFormTakesNoNameAnOpenDescendantHas) {
    auto write = [this](const char* name, const std::string& text) {
        formtest::WriteFile(Dir.Path() / name, text);
    };
    write("Shop.dpr", "program Shop;\nuses\n  Forms,\n  Base in 'Base.pas' {frmBase},\n"
                      "  Child in 'Child.pas' {frmChild},\n  Data in 'Data.pas' {dmData};\n"
                      "begin\nend.\n");
    write("Base.pas", UnitText("Base", "TfrmBase", "TForm"));
    write("Base.dfm", "object frmBase: TfrmBase\n  Width = 400\n  Height = 300\nend\n");
    write("Child.pas", UnitText("Child", "TfrmChild", "TfrmBase"));
    write("Child.dfm", "inherited frmChild: TfrmChild\n"
                       "  object ed_dsA_W3: TEdit\n    Left = 8\n  end\nend\n");
    write("Data.pas", UnitText("Data", "TdmData", "TDataModule"));
    write("Data.dfm", "object dmData: TdmData\n"
                      "  object tblA: TTable\n"
                      "    object tblAW3: TStringField\n      FieldName = 'W3'\n    end\n"
                      "  end\n"
                      "  object dsA: TDataSource\n    DataSet = tblA\n  end\n"
                      "end\n");
    Ide.reset();
    auto store = std::make_shared<host::TFormFileStore>();
    Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = store});
    StartShown();
    Ide->OpenProject(Dir.Path() / "Shop.dpr");
    ASSERT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    host::TModule* base = Ide->FindModule(Dir.Path() / "Base.pas");
    ASSERT_NE(base, nullptr);
    base->Designer()->Activate();
    ChooseModule("dmData");
    ASSERT_EQ(Window->CmbDataset->Text(), "dsA");
    SelectFields({"W3"});
    UserInput::RunPopupItem(Window->lsFieldList, Window->mnAddFields);
    Application->ProcessMessages();

    EXPECT_EQ(base->Root()->FindComponent("ed_dsA_W3"), nullptr);
    EXPECT_NE(base->Root()->FindComponent("ed_dsA_W31"), nullptr);
    EXPECT_NE(base->Root()->FindComponent("lb_dsA_W31"), nullptr);
    for (const auto& module : Ide->Modules())
        Ide->SaveModule(module.get());
    Ide->CloseProject();
    Ide->OpenProject(Dir.Path() / "Shop.dpr");
    EXPECT_TRUE(Ide->Errors().empty()) << Ide->Errors().front();
    EXPECT_EQ(Ide->ProjectProblems(), std::vector<std::string>());
    host::TModule* child = Ide->FindModule(Dir.Path() / "Child.pas");
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child->Root()->FindComponent("ed_dsA_W31"), nullptr);
}

} // namespace
