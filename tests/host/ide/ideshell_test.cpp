// The IDE around the designer, on a real project of files: closing changed modules asks to
// save them, the main menu's items work or are disabled, a save extends the uses clause, and the
// Object Inspector shows and edits values.

#include "host/designer/designer.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/ide/mainwindow.h"
#include "host/inspector/inspectorwindow.h"

#include "support/formtestutil.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;

// The uses clause breaks after Dialogs and leaves StdCtrls alone on its second line. The
// uses-clause test expects added units to continue that second line, so changing the wrapping here
// changes its expected text. The lines end in CRLF, and other tests compare the file on disk with
// this text byte for byte to prove that nothing was saved.
constexpr std::string_view kMainPas = "unit Main;\r\n"
                                      "\r\n"
                                      "interface\r\n"
                                      "\r\n"
                                      "uses\r\n"
                                      "  Windows, Messages, SysUtils, Classes, Graphics, Controls, "
                                      "Forms, Dialogs,\r\n"
                                      "  StdCtrls;\r\n"
                                      "\r\n"
                                      "type\r\n"
                                      "  TfrmMain = class(TForm)\r\n"
                                      "    lblName: TLabel;\r\n"
                                      "  end;\r\n"
                                      "\r\n"
                                      "implementation\r\n"
                                      "\r\n"
                                      "end.\r\n";

// The names must agree with kMainPas: the root's class is TfrmMain, and lblName is a field there.
// The tests also use the root name frmMain in the View Forms list and lblName as the component to
// edit.
constexpr std::string_view kMainDfm = "object frmMain: TfrmMain\r\n"
                                      "  Left = 100\r\n"
                                      "  Top = 100\r\n"
                                      "  Width = 400\r\n"
                                      "  Height = 300\r\n"
                                      "  Caption = 'Main'\r\n"
                                      "  object lblName: TLabel\r\n"
                                      "    Left = 8\r\n"
                                      "    Top = 8\r\n"
                                      "    Width = 28\r\n"
                                      "    Height = 13\r\n"
                                      "    Caption = 'Name'\r\n"
                                      "  end\r\n"
                                      "end\r\n";

// Each test gets its own scratch directory, a scripted presenter for message boxes and an IDE
// opened on the directory. The IDE sits in an optional because it may only be built once the files
// and the presenter are in place, and must be destroyed at a chosen moment in TearDown.
class IdeShellTest : public testing::Test {
protected:
    void SetUp() override {
        formtest::WriteFile(Dir / "Main.pas", kMainPas);
        formtest::WriteFile(Dir / "Main.dfm", kMainDfm);
        Previous = std::move(ApplicationInstance()->MessagePresenter);
        // The presenter is swapped before the IDE exists, so a box raised while the project opens
        // is recorded as well. The old one is kept in Previous because the application object is
        // not part of the fixture.
        ApplicationInstance()->MessagePresenter = Boxes.Presenter();
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = true, .Packages = {}, .FormStore = Store});
        Ide->OpenProject(Dir.Path());
        ASSERT_TRUE(Main());
    }
    void TearDown() override {
        // The IDE goes first: while it lives it can still show boxes through the scripted
        // presenter, and references it has handed out may still be in use. Only after that must
        // the count be zero.
        Ide.reset();
        ApplicationInstance()->MessagePresenter = std::move(Previous);
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    // Looks the module up on every call, so null means that Main.pas is not open. Tests use it
    // both as the pointer and as the check for being closed; a pointer kept from before a close
    // must not be used after a reopening.
    host::TModule* Main() const { return Ide->FindModule(Dir / "Main.pas"); }
    // A user's change on the form: a new data-aware edit.
    void ChangeMain() {
        // The new component is named DBEdit1, and the closing test searches Main.dfm for that name
        // to learn whether the change was written.
        ASSERT_TRUE(Main()->Designer()->CreateComponent("TDBEdit", nullptr, 8, 32, 0, 0));
    }
    // Finds the item by its component name, not its caption. A missing name and a component of
    // another class both end as null in the cast and fail here; the assertion leaves only this
    // helper, not the calling test. Messages are processed before returning, so that work the
    // click has queued is done when the caller checks.
    void RunMenu(const char* name) {
        auto* item = dynamic_cast<TMenuItem*>(Ide->MainWindow()->FindComponent(name));
        ASSERT_TRUE(item) << name;
        UserInput::RunMenuItem(item);
        ApplicationInstance()->ProcessMessages();
    }
    std::string Read(const char* name) const { return formtest::ReadFile(Dir / name); }

    formtest::ScratchDir Dir;
    TScriptedMessages Boxes;
    TMessagePresenter Previous;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
};

TEST_F(IdeShellTest, ClosingAChangedModuleAsksAndEachAnswerDoesWhatItSays) {
    struct TCase {
        const char* Menu;
        int Answer;
        bool Closed;
        bool Saved;
    };
    // Both close commands get all three answers: Yes closes and saves, No closes without saving,
    // Cancel does neither. The order varies, so a round may begin with the module closed by the
    // one before.
    const TCase cases[] = {
        {"FileCloseItem", IDYES, true, true},      {"FileCloseItem", IDNO, true, false},
        {"FileCloseItem", IDCANCEL, false, false}, {"FileCloseAllItem", IDCANCEL, false, false},
        {"FileCloseAllItem", IDNO, true, false},   {"FileCloseAllItem", IDYES, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Menu) + " answered " + std::to_string(c.Answer));
        // A round answered Yes leaves DBEdit1 in the files. Without restoring them, the following
        // No round would find DBEdit1 on disk and look as if it had saved.
        formtest::WriteFile(Dir / "Main.pas", kMainPas);
        formtest::WriteFile(Dir / "Main.dfm", kMainDfm);
        if (!Main())
            Ide->OpenFile(Dir / "Main.pas");
        ChangeMain();
        // Forgets the boxes of earlier rounds, so that the count of one below speaks for this
        // command alone.
        Boxes.ClearShown();
        Boxes.Answer(c.Answer);
        RunMenu(c.Menu);
        ASSERT_EQ(Boxes.Shown().size(), 1u);
        EXPECT_EQ(Boxes.Shown()[0].Text, "Save changes to 'Main.pas'?");
        std::vector<int> buttons;
        for (const TMessageBoxButton& b : Boxes.Shown()[0].Buttons)
            buttons.push_back(b.Id);
        EXPECT_EQ(buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
        EXPECT_EQ(Main() == nullptr, c.Closed);
        EXPECT_EQ(Read("Main.dfm").find("DBEdit1") != std::string::npos, c.Saved);
        // Saving must change the unit as well as the form file, since the new component needs its
        // field and unit there. When nothing was saved, the text must still equal kMainPas
        // exactly.
        EXPECT_EQ(Read("Main.pas") != kMainPas, c.Saved);
        if (!c.Closed) {
            EXPECT_TRUE(Main()->Modified());
            // After Cancel the changed module is still open. It is closed here so that the next
            // round opens the restored files instead of adding a second edit to the old form.
            Ide->CloseModule(Main());
        }
    }
}

// No answer is scripted, because no box may appear. The module is closed once untouched and once,
// through Exit, after a change that was saved, so it is the modified flag that decides and not
// whether there was ever an edit.
TEST_F(IdeShellTest, AnUnchangedOrSavedModuleClosesWithoutAsking) {
    RunMenu("FileCloseItem");
    EXPECT_FALSE(Main());
    Ide->OpenFile(Dir / "Main.pas");
    ChangeMain();
    RunMenu("FileSaveItem");
    EXPECT_FALSE(Main()->Modified());
    RunMenu("FileExitItem");
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_TRUE(Ide->Modules().empty());
    ApplicationInstance()->Reset();
}

TEST_F(IdeShellTest, ExitAndOpeningAnotherProjectAskAndACancelKeepsEverything) {
    ChangeMain();
    bool exited = false;
    // The handler refers to a local variable, while the IDE lives on until TearDown, so it may be
    // called only during the test body.
    Ide->OnExit = [&exited] { exited = true; };
    Boxes.Answer(IDCANCEL);
    RunMenu("FileExitItem");
    EXPECT_FALSE(exited);
    EXPECT_TRUE(Main());
    Boxes.Answer(IDCANCEL);
    // A cancel makes the query return false and must leave the open module with its unsaved
    // change. Asking for the same directory again is enough to raise the question.
    EXPECT_FALSE(Ide->QueryOpenProject(Dir.Path()));
    EXPECT_TRUE(Main() && Main()->Modified());
    Boxes.Answer(IDNO);
    RunMenu("FileExitItem");
    EXPECT_TRUE(exited);
    EXPECT_TRUE(Ide->Modules().empty());
    EXPECT_EQ(Read("Main.pas"), kMainPas);
    // One box for each question: the cancelled exit, the cancelled opening and the exit answered
    // No.
    EXPECT_EQ(Boxes.Shown().size(), 3u);
}

TEST_F(IdeShellTest, EveryMenuItemOfTheIdeWorksOrIsDisabled) {
    // The Edit menu is the form designer's; every other item has a command or is disabled.
    TMenuItem* bar = Ide->MainWindow()->MainMenu()->Items();
    // Looks at the top-level menus and the items directly below them, without going down into
    // submenus. An item passes when it is disabled or has a click handler; separator lines are
    // left out.
    for (int i = 0; i < bar->Count(); ++i) {
        TMenuItem* menu = (*bar)[i];
        if (menu->Name() == "EditMenu")
            continue;
        for (int j = 0; j < menu->Count(); ++j) {
            TMenuItem* item = (*menu)[j];
            if (!item->IsLine()) {
                EXPECT_TRUE(!item->Enabled() || item->OnClick) << item->Name();
            }
        }
    }
    // A disabled item refuses the click rather than doing nothing.
    auto* find = dynamic_cast<TMenuItem*>(Ide->MainWindow()->FindComponent("SearchFindItem"));
    EXPECT_FALSE(find->AvailableInChain());
    RunMenu("HelpAboutItem");
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_NE(Boxes.Shown()[0].Text.find("Zivuzed"), std::string::npos);
}

// The unit and its root share one number, counted over forms and data modules together: the form
// takes Unit1 and Form1, so the data module takes Unit2 and DataModule2, not DataModule1. Until
// Save All runs, the modules are known by these paths although no file exists.
TEST_F(IdeShellTest, NewFormAndDataModuleOpenUnsavedAndSaveAsUnitsOfTheirOwn) {
    RunMenu("FileNewFormItem");
    RunMenu("FileNewDataModuleItem");
    host::TModule* form = Ide->FindModule(Dir / "Unit1.pas");
    host::TModule* data = Ide->FindModule(Dir / "Unit2.pas");
    ASSERT_TRUE(form && data);
    EXPECT_EQ(form->Root()->Name(), "Form1");
    EXPECT_EQ(data->Root()->Name(), "DataModule2");
    EXPECT_TRUE(form->Modified() && data->Modified());
    EXPECT_FALSE(fs::exists(Dir / "Unit1.pas"));
    RunMenu("FileSaveAllItem");
    EXPECT_NE(Read("Unit1.pas").find("TForm1 = class(TForm)"), std::string::npos);
    EXPECT_NE(Read("Unit2.pas").find("TDataModule2 = class(TDataModule)"), std::string::npos);
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the file opens with this text.
    EXPECT_EQ(Read("Unit2.dfm").rfind("object DataModule2: TDataModule2", 0), 0u);
    EXPECT_FALSE(form->Modified() || data->Modified());
}

TEST_F(IdeShellTest, ViewFormsReopensAClosedForm) {
    Ide->CloseModule(Main());
    // The menu command stays inside the dialog's modal loop until the dialog closes, so the hook
    // must be set before the command runs and has to press OK from within.
    ApplicationInstance()->OnModalLoopEntered = [](TCustomForm* dialog) {
        auto* list = dynamic_cast<TListBox*>(dialog->FindComponent("lbItems"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->Items()->Strings(0), "frmMain");
        // No entry is chosen before OK, so the reopening relies on the dialog having its first
        // entry, frmMain, already selected.
        UserInput::ClickControl(dynamic_cast<TControl*>(dialog->FindComponent("btnOK")));
    };
    RunMenu("ViewFormsItem");
    // Cleared so that a later dialog does not run this hook.
    ApplicationInstance()->OnModalLoopEntered = nullptr;
    ASSERT_TRUE(Main());
    EXPECT_EQ(Ide->ActiveDesigner(), Main()->Designer());
}

// The edit needs DBCtrls, the data source DB and the grid DBGrids, and they are appended in the
// order the components were created. The label needs StdCtrls, which is already listed and must
// not appear twice.
TEST_F(IdeShellTest, SavingAddsTheNewComponentsUnitsToTheUsesClauseInItsLayout) {
    host::TFormDesigner* designer = Main()->Designer();
    ASSERT_TRUE(designer->CreateComponent("TDBEdit", nullptr, 8, 32, 0, 0));
    ASSERT_TRUE(designer->CreateComponent("TDataSource", nullptr, 8, 32, 0, 0));
    ASSERT_TRUE(designer->CreateComponent("TDBGrid", nullptr, 8, 60, 0, 0));
    ASSERT_TRUE(designer->CreateComponent("TLabel", nullptr, 8, 90, 0, 0));
    Ide->SaveModule(Main());
    const std::string unit = Read("Main.pas");
    EXPECT_NE(unit.find("uses\r\n"
                        "  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, "
                        "Dialogs,\r\n"
                        "  StdCtrls, DBCtrls, DB, DBGrids;\r\n"),
              std::string::npos)
        << unit;
}

TEST_F(IdeShellTest, TheObjectInspectorShowsValuesAsTheOriginalAndEditsThem) {
    host::TFormDesigner* designer = Main()->Designer();
    TComponent* label = designer->FindComponent("lblName");
    // The inspector belongs to the IDE and not to one form, so the designer is made active before
    // the label is selected in it.
    designer->Activate();
    designer->Select(label);
    host::TObjectInspector& oi = Ide->Inspector();
    std::map<std::string, std::string> shown;
    // A property the inspector does not list reads as an empty string from the map, so it fails
    // the comparisons below by value.
    for (const auto& [name, value] : oi.Properties())
        shown[name] = value;
    EXPECT_EQ(shown["Color"], "clBtnFace");
    EXPECT_EQ(shown["Cursor"], "crDefault");
    EXPECT_EQ(shown["Anchors"], "[akLeft,akTop]");
    EXPECT_EQ(shown["Visible"], "True");

    struct TCase {
        const char* Property;
        const char* Typed;
        const char* Shown; // none: refused with a message naming the property
    };
    // The rows run in order on the same label and build on each other. Typing " 120" gives Width
    // 120 with the blank dropped; the refused "wide" must then leave 120, not the 28 from the form
    // file.
    const TCase cases[] = {
        {"Caption", "Surname", "Surname"},
        {"Width", " 120", "120"},
        {"Width", "wide", nullptr},
        {"Visible", "False", "False"},
        {"Visible", "maybe", nullptr},
        {"Color", "clRed", "clRed"},
        {"Anchors", "[akTop,akRight]", "[akTop,akRight]"},
        {"Anchors", "[akMiddle]", nullptr},
        {"Alignment", "taCenter", "taCenter"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + " = " + c.Typed);
        const std::string before = host::PropertyText(label, c.Property);
        // Clears the flag left by the previous row, so that a set flag after SetValue comes from
        // this edit.
        Main()->SetModified(false);
        if (c.Shown) {
            oi.SetValue(c.Property, c.Typed);
            EXPECT_EQ(host::PropertyText(label, c.Property), c.Shown);
            EXPECT_TRUE(Main()->Modified());
        } else {
            try {
                oi.SetValue(c.Property, c.Typed);
                // Reached only when a bad value was accepted. ADD_FAILURE does not throw, so the
                // check below for the old value still runs.
                ADD_FAILURE() << "taken";
            } catch (const EConvertError& e) {
                EXPECT_NE(std::string(e.what()).find(c.Property), std::string::npos) << e.what();
            }
            EXPECT_EQ(host::PropertyText(label, c.Property), before);
        }
    }
    const std::vector<std::string> cursors = oi.ValueChoices("Cursor");
    EXPECT_NE(std::find(cursors.begin(), cursors.end(), "crHandPoint"), cursors.end());
}

// Takes the user's path through the window instead of calling SetValue: pick the property, pick a
// value from its list, press the button. The data source is on the same form as the edit, so its
// name can be offered as a value.
TEST_F(IdeShellTest, TheInspectorWindowSetsAReferenceChosenFromItsList) {
    host::TFormDesigner* designer = Main()->Designer();
    TComponent* source = designer->CreateComponent("TDataSource", nullptr, 8, 8, 0, 0);
    TComponent* edit = designer->CreateComponent("TDBEdit", nullptr, 8, 32, 0, 0);
    designer->Activate();
    designer->Select(edit);
    RunMenu("ViewObjectInspectorItem");
    host::TObjectInspectorWindow* window = Ide->InspectorWindow();
    ASSERT_TRUE(window && window->Visible());
    // The names and the values are two lists that share row numbers, so the row found here is also
    // used to read the value back at the end.
    const int row = window->lbProperties->Items()->IndexOf("DataSource");
    ASSERT_GE(row, 0);
    UserInput::ChooseItem(window->lbProperties, row);
    // Processes the selection first, because cbValue must hold the choices of the newly chosen
    // property before it is searched.
    ApplicationInstance()->ProcessMessages();
    ASSERT_GE(window->cbValue->Items()->IndexOf(source->Name()), 0);
    UserInput::ChooseItem(window->cbValue, window->cbValue->Items()->IndexOf(source->Name()));
    UserInput::ClickControl(window->btnSet);
    ApplicationInstance()->ProcessMessages();
    EXPECT_EQ(host::PropertyText(edit, "DataSource"), source->Name());
    EXPECT_EQ(window->lbValues->Items()->Strings(row), source->Name());
}

} // namespace

namespace {

// File > Open... with a workspace: its project files offered, and a name counting from it,
// whatever folder the IDE was started in.
TEST_F(IdeShellTest, FileOpenOffersTheWorkspacesProjectsAndCountsNamesFromIt) {
    formtest::ScratchDir workspace;
    for (const char* folder : {"sub", "tools", ".git"})
        fs::create_directories(workspace / folder);
    formtest::WriteFile(workspace / "sub" / "Main.pas", kMainPas);
    formtest::WriteFile(workspace / "sub" / "Main.dfm", kMainDfm);
    formtest::WriteFile(workspace / "sub" / "shop.dpr",
                        "program shop;\nuses\n  Main in 'Main.pas' {frmMain};\nbegin\nend.\n");
    formtest::WriteFile(workspace / "tools" / "tool.lpr", "program tool;\nbegin\nend.\n");
    formtest::WriteFile(workspace / ".git" / "stale.dpr", "program stale;\nbegin\nend.\n");
    Ide->SetWorkspace(workspace.Path());
    std::vector<std::string> offered;
    ApplicationInstance()->OnModalLoopEntered = [&offered](TCustomForm* dialog) {
        auto* list = dynamic_cast<TListBox*>(dialog->FindComponent("lbFiles"));
        ASSERT_TRUE(list);
        for (int i = 0; i < list->Items()->Count(); ++i)
            offered.push_back(list->Items()->Strings(i));
        UserInput::ChooseItem(list, "sub/shop.dpr");
        UserInput::ClickControl(dynamic_cast<TControl*>(dialog->FindComponent("btnOK")));
    };
    RunMenu("FileOpenItem");
    ApplicationInstance()->OnModalLoopEntered = nullptr;
    EXPECT_EQ(offered, (std::vector<std::string>{"sub/shop.dpr", "tools/tool.lpr"}));
    ASSERT_NE(Ide->Project(), nullptr);
    EXPECT_EQ(Ide->Project()->FileName(), workspace / "sub" / "shop.dpr");
    EXPECT_NE(Ide->FindModule(workspace / "sub" / "Main.pas"), nullptr);
}

} // namespace
