// The Object Inspector on a real project of files: sub-properties of held objects and sets, the
// values a double click steps, the fields a DataField offers, and event handlers made in the
// unit and named in the form file.

#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formbinding.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/inspector/inspector.h"
#include "host/project/module.h"

#include "support/formtestutil.h"

#include "formtext/formwriter.h"
#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMainPas = "unit Main;\r\n"
                                      "\r\n"
                                      "interface\r\n"
                                      "\r\n"
                                      "uses\r\n"
                                      "  Forms, StdCtrls, ExtCtrls, DBCtrls, DB, DBTables;\r\n"
                                      "\r\n"
                                      "type\r\n"
                                      "  TfrmMain = class(TForm)\r\n"
                                      "    btnOK: TButton;\r\n"
                                      "    edName: TEdit;\r\n"
                                      "    pnlTop: TPanel;\r\n"
                                      "    tblOrders: TTable;\r\n"
                                      "    dsOrders: TDataSource;\r\n"
                                      "    edCustomer: TDBEdit;\r\n"
                                      "    procedure OldEmpty(Sender: TObject);\r\n"
                                      "  end;\r\n"
                                      "\r\n"
                                      "implementation\r\n"
                                      "\r\n"
                                      "{$R *.DFM}\r\n"
                                      "\r\n"
                                      "procedure TfrmMain.OldEmpty(Sender: TObject);\r\n"
                                      "begin\r\n"
                                      "end;\r\n"
                                      "\r\n"
                                      "end.\r\n";

constexpr std::string_view kMainDfm = "object frmMain: TfrmMain\r\n"
                                      "  Left = 100\r\n"
                                      "  Top = 100\r\n"
                                      "  Width = 400\r\n"
                                      "  Height = 300\r\n"
                                      "  Caption = 'Main'\r\n"
                                      "  object btnOK: TButton\r\n"
                                      "    Left = 8\r\n"
                                      "    Top = 8\r\n"
                                      "    Width = 75\r\n"
                                      "    Height = 25\r\n"
                                      "    Caption = 'OK'\r\n"
                                      "    TabOrder = 0\r\n"
                                      "  end\r\n"
                                      "  object edName: TEdit\r\n"
                                      "    Left = 8\r\n"
                                      "    Top = 40\r\n"
                                      "    Width = 121\r\n"
                                      "    Height = 21\r\n"
                                      "    TabOrder = 1\r\n"
                                      "    OnExit = OldEmpty\r\n"
                                      "  end\r\n"
                                      "  object pnlTop: TPanel\r\n"
                                      "    Left = 140\r\n"
                                      "    Top = 8\r\n"
                                      "    Width = 185\r\n"
                                      "    Height = 41\r\n"
                                      "    TabOrder = 2\r\n"
                                      "  end\r\n"
                                      "  object tblOrders: TTable\r\n"
                                      "    TableName = 'orders'\r\n"
                                      "    Left = 8\r\n"
                                      "    Top = 200\r\n"
                                      "    object tblOrdersOrderNo: TIntegerField\r\n"
                                      "      FieldName = 'OrderNo'\r\n"
                                      "    end\r\n"
                                      "    object tblOrdersCustomer: TStringField\r\n"
                                      "      FieldName = 'Customer'\r\n"
                                      "    end\r\n"
                                      "  end\r\n"
                                      "  object dsOrders: TDataSource\r\n"
                                      "    DataSet = tblOrders\r\n"
                                      "    Left = 40\r\n"
                                      "    Top = 200\r\n"
                                      "  end\r\n"
                                      "  object edCustomer: TDBEdit\r\n"
                                      "    Left = 8\r\n"
                                      "    Top = 72\r\n"
                                      "    Width = 121\r\n"
                                      "    Height = 21\r\n"
                                      "    DataSource = dsOrders\r\n"
                                      "    TabOrder = 3\r\n"
                                      "  end\r\n"
                                      "end\r\n";

class InspectorTest : public testing::Test {
protected:
    void SetUp() override {
        formtest::WriteFile(Dir / "Main.pas", kMainPas);
        formtest::WriteFile(Dir / "Main.dfm", kMainDfm);
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = true, .Packages = {}, .FormStore = Store});
        Ide->OpenProject(Dir.Path());
        ASSERT_TRUE(Main() && Main()->Designer());
        Designer()->Activate();
    }
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    host::TModule* Main() const { return Ide->FindModule(Dir / "Main.pas"); }
    host::TFormDesigner* Designer() const { return Main()->Designer(); }
    TComponent* Find(const char* name) const { return Designer()->FindComponent(name); }
    host::TObjectInspector& OI() { return Ide->Inspector(); }
    void Select(std::initializer_list<const char*> names) {
        Designer()->ClearSelection();
        for (const char* n : names)
            Designer()->AddToSelection(Find(n));
    }
    std::optional<host::TInspectorRow> Row(const std::string& path) {
        for (const host::TInspectorRow& row : OI().Rows())
            if (row.Path == path)
                return row;
        return std::nullopt;
    }
    std::string FormText() {
        TFormBinding* binding = Store->BindingOf(&Designer()->Root());
        binding->Sync();
        return WriteFormText(binding->Document());
    }

    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
};

TEST_F(InspectorTest, HeldObjectsAndSetsExpandIntoRowsThatEditAsOneStepEach) {
    Select({"btnOK"});
    ASSERT_TRUE(Row("Font"));
    EXPECT_EQ(Row("Font")->Kind, host::TInspectorRow::Object);
    EXPECT_FALSE(Row("Font.Size"));
    OI().SetExpanded("Font", true);
    OI().SetExpanded("FONT.STYLE", true);
    OI().SetExpanded("Anchors", true);
    ASSERT_TRUE(Row("Font.Size"));
    EXPECT_EQ(Row("Font.Size")->Depth, 1);
    EXPECT_EQ(Row("Font.Color")->Kind, host::TInspectorRow::List);
    EXPECT_EQ(Row("Font.Style.fsBold")->Depth, 2);
    EXPECT_EQ(Row("Anchors.akLeft")->Value, "True");
    EXPECT_EQ(Row("Anchors.akRight")->Kind, host::TInspectorRow::Element);

    host::TUndoHistory& history = Ide->UndoHistory();
    const std::size_t steps = history.UndoCount();
    OI().SetValue("Font.Size", "12");
    OI().SetValue("Font.Style.fsBold", "True");
    OI().SetValue("Anchors.akRight", "True");
    EXPECT_EQ(Row("Font.Size")->Value, "12");
    EXPECT_EQ(Row("Font.Style")->Value, "[fsBold]");
    EXPECT_EQ(Row("Anchors")->Value, "[akLeft,akTop,akRight]");
    EXPECT_EQ(history.UndoCount(), steps + 3);
    EXPECT_NE(FormText().find("    Font.Height = -16\r\n"), std::string::npos);
    history.Undo();
    EXPECT_EQ(Row("Anchors")->Value, "[akLeft,akTop]");
    EXPECT_EQ(Row("Font.Style")->Value, "[fsBold]");
    history.Undo();
    history.Undo();
    EXPECT_EQ(Row("Font.Size")->Value, "8");

    EXPECT_THROW(OI().SetValue("Font.Style.fsBold", "maybe"), EConvertError);
    EXPECT_THROW(OI().SetExpanded("Caption", true), host::EPropertyError);
    // Collapsed, the rows beneath go; the object's own row stays.
    OI().SetExpanded("Font", false);
    EXPECT_FALSE(Row("Font.Size"));
    EXPECT_TRUE(Row("Font"));
}

TEST_F(InspectorTest, ASetsElementChangesEachSelectedComponentsOwnSet) {
    Select({"btnOK"});
    OI().SetValue("Anchors", "[akLeft,akBottom]");
    Select({"btnOK", "edName"});
    OI().SetValue("Anchors.akRight", "True");
    EXPECT_EQ(host::PropertyText(Find("btnOK"), "Anchors"), "[akLeft,akRight,akBottom]");
    EXPECT_EQ(host::PropertyText(Find("edName"), "Anchors"), "[akLeft,akTop,akRight]");
}

TEST_F(InspectorTest, ADoubleClickTogglesABooleanStepsAnEnumerationAndExpandsAnObject) {
    Select({"pnlTop"});
    struct TCase {
        const char* Path;
        const char* Before;
        const char* After;
    };
    const TCase cases[] = {
        {"Visible", "True", "False"},          {"Visible", "False", "True"},
        {"BevelOuter", "bvRaised", "bvSpace"}, {"BevelOuter", "bvSpace", "bvNone"},
        {"Anchors.akBottom", "False", "True"},
    };
    OI().SetExpanded("Anchors", true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        ASSERT_EQ(Row(c.Path)->Value, c.Before);
        OI().StepValue(c.Path);
        EXPECT_EQ(Row(c.Path)->Value, c.After);
    }
    OI().StepValue("Font");
    EXPECT_TRUE(Row("Font")->Expanded);
    // A value typed freely has no next one: the user is told so.
    EXPECT_THROW(OI().StepValue("Caption"), host::EPropertyError);
}

TEST_F(InspectorTest, DataFieldOffersTheFieldsOfItsDataSourcesDataset) {
    Select({"edCustomer"});
    EXPECT_EQ(Row("DataField")->Kind, host::TInspectorRow::List);
    EXPECT_EQ(OI().ValueChoices("DataField"), (std::vector<std::string>{"OrderNo", "Customer"}));
    OI().SetValue("DataSource", "");
    EXPECT_TRUE(OI().ValueChoices("DataField").empty());
}

TEST_F(InspectorTest, AReferenceOffersTheComponentsAsTheyAreAfterEachAddRenameAndDelete) {
    Select({"edCustomer"});
    using TNames = std::vector<std::string>;
    // Asked twice with nothing between, then after each change of the components offered.
    EXPECT_EQ(OI().ValueChoices("DataSource"), (TNames{"", "dsOrders"}));
    EXPECT_EQ(OI().ValueChoices("DataSource"), (TNames{"", "dsOrders"}));
    TComponent* added = Designer()->CreateComponent("TDataSource", nullptr, 80, 200, 0, 0);
    ASSERT_TRUE(added);
    Select({"edCustomer"});
    EXPECT_EQ(OI().ValueChoices("DataSource"), (TNames{"", "DataSource1", "dsOrders"}));
    added->SetName("aSource");
    EXPECT_EQ(OI().ValueChoices("DataSource"), (TNames{"", "aSource", "dsOrders"}));
    EXPECT_TRUE(Designer()->DeleteComponent(added));
    EXPECT_EQ(OI().ValueChoices("DataSource"), (TNames{"", "dsOrders"}));
    // Another component, another reference's class.
    Select({"dsOrders"});
    EXPECT_EQ(OI().ValueChoices("DataSet"), (TNames{"", "tblOrders"}));
}

TEST_F(InspectorTest, AHandlerIsMadeInTheUnitAndNamedInTheFormAsOneStep) {
    Select({"btnOK"});
    OI().SetPage(host::TInspectorPage::Events);
    ASSERT_TRUE(Row("OnClick"));
    EXPECT_EQ(Row("OnClick")->Kind, host::TInspectorRow::Event);
    EXPECT_FALSE(Row("Caption"));
    const std::size_t steps = Ide->UndoHistory().UndoCount();
    EXPECT_EQ(OI().CreateHandler("OnClick"), "btnOKClick");
    EXPECT_EQ(Ide->UndoHistory().UndoCount(), steps + 1);
    EXPECT_EQ(Row("OnClick")->Value, "btnOKClick");
    const std::string unit = Main()->Source();
    EXPECT_NE(unit.find("    procedure OldEmpty(Sender: TObject);\r\n"
                        "    procedure btnOKClick(Sender: TObject);\r\n"
                        "  end;\r\n"),
              std::string::npos)
        << unit;
    EXPECT_NE(unit.find("procedure TfrmMain.btnOKClick(Sender: TObject);\r\nbegin\r\n\r\nend;\r\n"),
              std::string::npos);
    EXPECT_NE(FormText().find("    OnClick = btnOKClick\r\n"), std::string::npos);
    // Made again, it is the same handler.
    EXPECT_EQ(OI().CreateHandler("OnClick"), "btnOKClick");
    EXPECT_EQ(Main()->Source(), unit);

    Ide->UndoHistory().Undo();
    EXPECT_EQ(Main()->Source(), kMainPas);
    EXPECT_EQ(FormText().find("OnClick"), std::string::npos);
    Ide->UndoHistory().Redo();
    EXPECT_EQ(Main()->Source(), unit);
    EXPECT_NE(FormText().find("    OnClick = btnOKClick\r\n"), std::string::npos);
}

TEST_F(InspectorTest, AnExistingMethodIsChosenOnlyForAnEventItFits) {
    Select({"btnOK"});
    OI().SetPage(host::TInspectorPage::Events);
    OI().CreateHandler("OnClick");
    Select({"edName"});
    EXPECT_EQ(OI().CompatibleMethods("OnChange"),
              (std::vector<std::string>{"OldEmpty", "btnOKClick"}));
    EXPECT_TRUE(OI().CompatibleMethods("OnKeyDown").empty());
    OI().SetHandler("OnChange", "btnOKClick");
    EXPECT_EQ(OI().HandlerName("OnChange"), "btnOKClick");
    EXPECT_THROW(OI().SetHandler("OnKeyDown", "btnOKClick"), host::EPropertyError);
    EXPECT_THROW(OI().SetHandler("OnKeyDown", "not a name"), host::EPropertyError);
    // A new name makes a handler of the event's own signature.
    OI().SetHandler("OnKeyDown", "NameKeys");
    EXPECT_NE(Main()->Source().find(
                  "procedure NameKeys(Sender: TObject; var Key: Word; Shift: TShiftState);"),
              std::string::npos);
    OI().SetHandler("OnChange", "");
    EXPECT_EQ(OI().HandlerName("OnChange"), "");
}

TEST_F(InspectorTest, ADoubleClickOnAControlMakesItsDefaultEventsHandler) {
    struct TCase {
        const char* Component;
        const char* Handler;
    };
    for (const TCase& c : {TCase{"btnOK", "btnOKClick"}, TCase{"edName", "edNameChange"}}) {
        SCOPED_TRACE(c.Component);
        UserInput::DoubleClickControl(dynamic_cast<TControl*>(Find(c.Component)));
        ApplicationInstance()->ProcessMessages();
        EXPECT_EQ(OI().Selection(), std::vector<TComponent*>{Find(c.Component)});
        EXPECT_EQ(OI().Page(), host::TInspectorPage::Events);
        EXPECT_NE(FormText().find(std::string(c.Handler) + "\r\n"), std::string::npos);
    }
    EXPECT_EQ(host::TObjectInspector::DefaultEvent(&Designer()->Root()), "OnCreate");
}

TEST_F(InspectorTest, SavingTakesOutTheHandlersMadeAndLeftEmptyAndKeepsTheOthers) {
    Select({"btnOK"});
    OI().SetPage(host::TInspectorPage::Events);
    OI().CreateHandler("OnClick");
    Select({"pnlTop"});
    OI().CreateHandler("OnResize");
    // Written into as a user writes in the code editor.
    std::string source = Main()->Source();
    const std::string head = "procedure TfrmMain.pnlTopResize(Sender: TObject);\r\nbegin\r\n";
    source.insert(source.find(head) + head.size(), "  Caption := 'resized';");
    Main()->SetSource(source);
    Ide->SaveModule(Main());
    const std::string unit = formtest::ReadFile(Dir / "Main.pas");
    const std::string form = formtest::ReadFile(Dir / "Main.dfm");
    EXPECT_EQ(unit.find("btnOKClick"), std::string::npos) << unit;
    EXPECT_EQ(form.find("btnOKClick"), std::string::npos) << form;
    EXPECT_NE(unit.find("procedure pnlTopResize(Sender: TObject);"), std::string::npos);
    EXPECT_NE(form.find("    OnResize = pnlTopResize\r\n"), std::string::npos);
    // The empty handler the unit had when it was read stays, named by the form as it was.
    EXPECT_NE(unit.find("procedure TfrmMain.OldEmpty(Sender: TObject);\r\nbegin\r\nend;"),
              std::string::npos);
    EXPECT_NE(form.find("    OnExit = OldEmpty\r\n"), std::string::npos);
}

// A Lazarus unit with handlers of each kind the library's events have, saved and compiled by
// Free Pascal against the LCL.
TEST(InspectorLazarus, ASavedUnitWithNewHandlersCompilesAgainstTheLcl) {
    // Where Debian's lcl-units package puts the LCL, of whichever version it is.
    fs::path lcl;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/lazarus", ec))
        if (fs::exists(entry.path() / "lcl/units/x86_64-linux"))
            lcl = entry.path();
    if (std::system("fpc -iV > /dev/null 2>&1") != 0 || lcl.empty())
        GTEST_SKIP() << "Free Pascal with the LCL (lcl-units-2.2) is not installed";
    formtest::ScratchDir dir;
    formtest::WriteFile(dir / "unit1.pas",
                        "unit Unit1;\n\n{$mode objfpc}{$H+}\n\ninterface\n\nuses\n"
                        "  Classes, SysUtils, Forms, Controls, Graphics, Dialogs, StdCtrls;\n\n"
                        "type\n  TForm1 = class(TForm)\n    Button1: TButton;\n    Edit1: TEdit;\n"
                        "  private\n\n  public\n\n  end;\n\nvar\n  Form1: TForm1;\n\n"
                        "implementation\n\n{$R *.lfm}\n\nend.\n");
    formtest::WriteFile(dir / "unit1.lfm",
                        "object Form1: TForm1\n  Left = 200\n  Top = 200\n  Width = 320\n"
                        "  Height = 240\n  Caption = 'Form1'\n  object Button1: TButton\n"
                        "    Left = 8\n    Top = 8\n    Width = 75\n    Height = 25\n"
                        "    Caption = 'Button1'\n    TabOrder = 0\n  end\n  object Edit1: TEdit\n"
                        "    Left = 8\n    Top = 40\n    Width = 80\n    Height = 23\n"
                        "    TabOrder = 1\n  end\nend\n");
    auto store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> ide;
    ide.emplace(host::TIdeOptions{.ShowMainWindow = true, .Packages = {}, .FormStore = store});
    ide->OpenProject(dir.Path());
    host::TModule* module = ide->FindModule(dir / "unit1.pas");
    ASSERT_TRUE(module && module->Designer());
    host::TFormDesigner* designer = module->Designer();
    designer->Activate();
    host::TObjectInspector& oi = ide->Inspector();
    struct TCase {
        const char* Component; // none: the form
        const char* Event;
    };
    const TCase cases[] = {
        {"Button1", "OnClick"}, {"Button1", "OnMouseDown"}, {"Button1", "OnMouseMove"},
        {"Edit1", "OnKeyDown"}, {"Edit1", "OnKeyPress"},    {"Edit1", "OnChange"},
        {nullptr, "OnClose"},   {nullptr, "OnCloseQuery"},  {nullptr, "OnCreate"},
    };
    std::vector<std::string> made;
    for (const TCase& c : cases) {
        designer->Select(c.Component ? designer->FindComponent(c.Component) : &designer->Root());
        made.push_back(oi.CreateHandler(c.Event));
    }
    // Each handler does something, so that the save keeps it.
    std::string source = module->Source();
    for (const std::string& name : made) {
        const std::string head = "TForm1." + name + "(";
        const std::size_t at = source.find("begin\n", source.find(head));
        source.insert(at + 6, "  Tag := Tag + 1;");
    }
    module->SetSource(source);
    ide->SaveModule(module);
    ide.reset();
    const std::string saved = formtest::ReadFile(dir / "unit1.pas");
    EXPECT_NE(saved.find("procedure FormClose(Sender: TObject; var CloseAction: TCloseAction);"),
              std::string::npos)
        << saved;
    EXPECT_NE(formtest::ReadFile(dir / "unit1.lfm").find("    OnMouseDown = Button1MouseDown\n"),
              std::string::npos);
    const fs::path units = lcl / "lcl/units/x86_64-linux";
    const std::string command = "cd '" + dir.Path().string() + "' && fpc -Fu'" + units.string() +
                                "' -Fu'" + (units / "nogui").string() + "' -Fu'" +
                                (lcl / "components/lazutils/lib/x86_64-linux").string() +
                                "' unit1.pas > fpc.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << formtest::ReadFile(dir / "fpc.log");
}

} // namespace
