// A Lazarus form's controls tied to a sibling by their anchor sides, designed in the real IDE:
// what the user does to the sibling, the tied controls follow, undo included, and the saved
// file holds where they went.

#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/inspector/inspector.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/control.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kMainLfm = "object frmMain: TfrmMain\n"
                                      "  Left = 100\n"
                                      "  Height = 300\n"
                                      "  Top = 80\n"
                                      "  Width = 400\n"
                                      "  ClientHeight = 300\n"
                                      "  ClientWidth = 400\n"
                                      "  object edName: TEdit\n"
                                      "    Left = 16\n"
                                      "    Height = 25\n"
                                      "    Top = 16\n"
                                      "    Width = 120\n"
                                      "    TabOrder = 0\n"
                                      "  end\n"
                                      "  object btnFind: TButton\n"
                                      "    AnchorSideLeft.Control = edName\n"
                                      "    AnchorSideLeft.Side = asrBottom\n"
                                      "    AnchorSideTop.Control = edName\n"
                                      "    Left = 142\n"
                                      "    Height = 25\n"
                                      "    Top = 16\n"
                                      "    Width = 75\n"
                                      "    BorderSpacing.Left = 6\n"
                                      "    TabOrder = 1\n"
                                      "  end\n"
                                      "end\n";

class AnchoredDesignTest : public testing::Test {
protected:
    void SetUp() override {
        formtest::WriteFile(Dir / "Main.pas", "unit Main;\n\n{$mode objfpc}\n\ninterface\n\n"
                                              "uses Forms, StdCtrls;\n\ntype\n"
                                              "  TfrmMain = class(TForm)\n"
                                              "    edName: TEdit;\n    btnFind: TButton;\n"
                                              "  end;\n\nimplementation\n\n{$R *.lfm}\n\nend.\n");
        formtest::WriteFile(Dir / "Main.lfm", kMainLfm);
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
        Ide->OpenProject(Dir.Path());
        ASSERT_TRUE(Ide->Errors().empty());
        ASSERT_TRUE(Ide->FindModule(Dir / "Main.pas"));
    }
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    host::TFormDesigner& Designer() const { return *Ide->FindModule(Dir / "Main.pas")->Designer(); }
    TControl* Find(const char* name) const {
        return dynamic_cast<TControl*>(Designer().FindComponent(name));
    }
    static void Press(int key, TShiftState shift = 0) {
        UserInput::PressKey(key, shift);
        Application->ProcessMessages();
    }

    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
};

TEST_F(AnchoredDesignTest, ATiedButtonFollowsItsEditThroughNudgesUndoAndSave) {
    TControl* button = Find("btnFind");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->BoundsRect(), Bounds(142, 16, 75, 25));
    UserInput::ClickControl(Find("edName"));
    Application->ProcessMessages();
    // Wider by 3 and 2 lower: the button's left follows the edit's right, its top the top.
    Press(VK_RIGHT, ssShift);
    Press(VK_RIGHT, ssShift);
    Press(VK_RIGHT, ssShift);
    Press(VK_DOWN, ssCtrl);
    Press(VK_DOWN, ssCtrl);
    EXPECT_EQ(button->BoundsRect(), Bounds(145, 18, 75, 25));
    host::TUndoHistory& history = Ide->UndoHistory();
    history.Undo();
    EXPECT_EQ(button->BoundsRect(), Bounds(145, 17, 75, 25));
    history.Redo();
    Ide->SaveAll();
    const std::string saved = formtest::ReadFile(Dir / "Main.lfm");
    EXPECT_NE(saved.find("    Left = 145\n    Height = 25\n    Top = 18\n"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("    AnchorSideLeft.Control = edName\n"), std::string::npos) << saved;
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "skipped the Free Pascal check: the checker is not built";
    const formtest::CheckResult r = formtest::RunChecker({Dir / "Main.lfm"});
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
}

TEST_F(AnchoredDesignTest, TheInspectorShowsATiedSideAndUntyingItLeavesTheButtonWhereItIs) {
    TControl* button = Find("btnFind");
    Designer().Select(button);
    host::TObjectInspector& oi = Ide->Inspector();
    std::vector<std::string> names;
    for (const host::TInspectorRow& row : oi.Rows())
        names.push_back(row.Path);
    auto has = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has("AnchorSideLeft")) << "a Lazarus control's ties are shown";
    EXPECT_TRUE(has("BorderSpacing"));
    EXPECT_FALSE(has("ChildSizing")) << "a button holds no children";
    EXPECT_FALSE(has("Margins")) << "Delphi's";
    const std::vector<std::string> choices = oi.ValueChoices("AnchorSideTop.Control");
    EXPECT_NE(std::find(choices.begin(), choices.end(), "edName"), choices.end());
    oi.SetValue("AnchorSideLeft.Control", "");
    EXPECT_EQ(button->AnchorSide(akLeft)->Control(), nullptr);
    EXPECT_EQ(button->BoundsRect(), Bounds(142, 16, 75, 25));
    // Untied across, it no longer follows the edit's width; still tied down, its top.
    Find("edName")->SetBounds(16, 20, 200, 25);
    EXPECT_EQ(button->BoundsRect(), Bounds(142, 20, 75, 25));
    Ide->UndoHistory().Undo();
    EXPECT_EQ(button->AnchorSide(akLeft)->Control(), Find("edName"));
}

} // namespace
