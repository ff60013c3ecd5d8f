// What the user's mouse and keys do over a designed form: through the platform's user input at
// screen points, on a form read from its file by the real IDE.

#include "host/designer/designer.h"
#include "host/designer/designinput.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/designermenu.h"
#include "host/ide/ide.h"
#include "host/palette/palettebar.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/classes/changegeneration.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/edit.h"
#include "platform/controls/menu.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/pagecontrol.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The tests below count on these numbers: drag distances, rubber-band corners and expected bounds
// are worked out from them, so moving a control here means reworking those tests.
constexpr std::string_view kMainDfm = "object frmMain: TfrmMain\n"
                                      "  Left = 100\n"
                                      "  Top = 80\n"
                                      "  Width = 480\n"
                                      "  Height = 360\n"
                                      "  object edName: TEdit\n"
                                      "    Left = 16\n"
                                      "    Top = 16\n"
                                      "    Width = 120\n"
                                      "    Height = 21\n"
                                      "    Text = 'Name'\n"
                                      "  end\n"
                                      "  object chkActive: TCheckBox\n"
                                      "    Left = 16\n"
                                      "    Top = 48\n"
                                      "    Width = 97\n"
                                      "    Height = 17\n"
                                      "    Caption = 'Active'\n"
                                      "  end\n"
                                      "  object pgcPages: TPageControl\n"
                                      "    Left = 200\n"
                                      "    Top = 16\n"
                                      "    Width = 240\n"
                                      "    Height = 200\n"
                                      "    ActivePage = tsOne\n"
                                      "    object tsOne: TTabSheet\n"
                                      "      Caption = 'One'\n"
                                      "    end\n"
                                      "    object tsTwo: TTabSheet\n"
                                      "      Caption = 'Two'\n"
                                      "    end\n"
                                      "  end\n"
                                      "end\n";

class DesignInputTest : public testing::Test {
protected:
    // Both files must be on disk before OpenProject reads the directory. The unit declares a field
    // for each component in the form text.
    void SetUp() override {
        formtest::WriteFile(Dir / "Main.pas", "unit Main;\ninterface\ntype\n"
                                              "  TfrmMain = class(TForm)\n"
                                              "    edName: TEdit;\n    chkActive: TCheckBox;\n"
                                              "    pgcPages: TPageControl;\n"
                                              "    tsOne: TTabSheet;\n    tsTwo: TTabSheet;\n"
                                              "  end;\nimplementation\nend.\n");
        formtest::WriteFile(Dir / "Main.dfm", kMainDfm);
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
        Ide->OpenProject(Dir.Path());
        // A failed ASSERT here also keeps the test body from running, so tests may use the
        // designer without checking for the module.
        ASSERT_TRUE(Ide->Errors().empty());
        ASSERT_TRUE(Ide->FindModule(Dir / "Main.pas"));
    }
    // The IDE goes first and the count follows: nothing handed out may outlast it.
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    host::TFormDesigner& Designer() const { return *Ide->FindModule(Dir / "Main.pas")->Designer(); }
    // Gives nullptr for an unknown name and for a component of another class, so it also serves to
    // test whether something exists. Look a control up again after a delete and an undo instead of
    // keeping its pointer.
    template <class T = TControl> T* Find(const char* name) const {
        return dynamic_cast<T*>(Designer().FindComponent(name));
    }
    // A point in the client coordinates of a control, or of the form itself.
    TPoint At(const char* name, int x, int y) const {
        // The form is reached through Root and the rest by name. The name must exist, as the
        // result is used unchecked.
        TControl* c = std::string_view(name) == "frmMain"
                          ? dynamic_cast<TControl*>(&Designer().Root())
                          : Find(name);
        return c->ClientToScreen(Point(x, y));
    }
    // Names in order of selection, with the root shown as "(root)", so that a selection fallen
    // back to the form is easy to tell from a control.
    std::vector<std::string> Selection() const {
        std::vector<std::string> names;
        for (TComponent* c : Designer().Selection())
            names.push_back(c == &Designer().Root() ? "(root)" : c->Name());
        return names;
    }
    // Takes screen points. The move by way of the midpoint gives the drag a step on the way before
    // it reaches its end, and messages are processed last so that the caller sees the finished
    // result.
    static void Drag(TPoint from, TPoint to, TShiftState shift = 0) {
        UserInput::MouseDown(from, mbLeft, shift);
        UserInput::MouseMove(Point((from.X + to.X) / 2, (from.Y + to.Y) / 2), shift);
        UserInput::MouseMove(to, shift);
        UserInput::MouseUp(to, mbLeft, shift);
        Application->ProcessMessages();
    }
    static void Press(int key, TShiftState shift = 0) {
        UserInput::PressKey(key, shift);
        Application->ProcessMessages();
    }

    // Declared before the IDE so that the directory outlives it.
    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    // Filled in by SetUp, because the project's files have to be written before the IDE opens
    // them.
    std::optional<host::TIde> Ide;
};

TEST_F(DesignInputTest, DesignedControlsTakeNoInputOfTheirOwn) {
    UserInput::ClickControl(Find("chkActive"));
    UserInput::ClickControl(Find("edName"));
    UserInput::TypeText("Typed");
    Application->ProcessMessages();
    EXPECT_FALSE(Find<TCheckBox>("chkActive")->Checked());
    EXPECT_EQ(Find<TEdit>("edName")->Text(), "Name");
    EXPECT_FALSE(Find<TEdit>("edName")->Focused());
    // The second plain click replaced the first selection, so the edit alone remains.
    EXPECT_EQ(Selection(), std::vector<std::string>{"edName"});
    // Selecting is no change to the form and leaves nothing to undo.
    EXPECT_EQ(Ide->UndoHistory().UndoCount(), 0u);
}

TEST_F(DesignInputTest, ClicksShiftClicksAndTheRubberBandSelect) {
    UserInput::ClickControl(Find("edName"));
    UserInput::ClickControl(Find("chkActive"), ssShift);
    UserInput::ClickControl(Find("pgcPages"), ssShift);
    Application->ProcessMessages();
    // The third click falls on the page that covers the page control, so tsOne is selected and not
    // pgcPages.
    EXPECT_EQ(Selection(), (std::vector<std::string>{"edName", "chkActive", "tsOne"}));
    // One set of handles for each selected control, grey while several are selected.
    ASSERT_EQ(Designer().Input()->Handles().size(), 3u);
    EXPECT_TRUE(Designer().Input()->HandlesGrey());
    // A shift-click on a control already selected takes it out and leaves the order of the others
    // alone.
    UserInput::ClickControl(Find("chkActive"), ssShift);
    Application->ProcessMessages();
    EXPECT_EQ(Selection(), (std::vector<std::string>{"edName", "tsOne"}));
    // From empty form area across the edit and the check box, short of the page control.
    Drag(At("frmMain", 4, 4), At("frmMain", 30, 56));
    // Touching is enough. The band covers x 4 to 30 and y 4 to 56, while the edit runs on to x 136
    // and the check box to y 65, so neither lies wholly inside.
    EXPECT_EQ(Selection(), (std::vector<std::string>{"edName", "chkActive"}));
    // A band that touches nothing leaves the form selected.
    Drag(At("frmMain", 150, 300), At("frmMain", 170, 320));
    EXPECT_EQ(Selection(), std::vector<std::string>{"(root)"});
}

TEST_F(DesignInputTest, DragMovesOnTheGridHandlesSizeAndKeysNudgeEachUndoable) {
    auto* edit = Find("edName");
    // 16,16 moved by 13,10 lands on the grid: 32,24.
    Drag(At("edName", 5, 5), At("edName", 18, 15));
    // Each coordinate goes to the nearest multiple of 8: 16+13 is 29, which gives 32, and 16+10 is
    // 26, which gives 24. The size stays as it was.
    EXPECT_EQ(edit->BoundsRect(), Bounds(32, 24, 120, 21));
    // The bottom-right handle, dragged by 21,20: right and bottom edges on the grid.
    const TRect handle = Designer().Input()->Handles().at(0).Squares[4];
    // Two pixels inside the square, so that the press hits the handle and not its very edge.
    const TPoint grip = Point(handle.Left + 2, handle.Top + 2);
    Drag(grip, Point(grip.X + 21, grip.Y + 20));
    // The right edge was 152, plus 21 is 173, which snaps to 176; the bottom was 45, plus 20 is
    // 65, which snaps to 64. Left and top do not move.
    EXPECT_EQ(edit->BoundsRect(), Rect(32, 24, 176, 64));
    Press(VK_RIGHT, ssCtrl);
    Press(VK_DOWN, ssShift);
    // Keys go by single pixels and ignore the grid: Ctrl with an arrow moves the whole control, so
    // 32 and 176 become 33 and 177; Shift with an arrow sizes it, so the bottom goes from 64 to
    // 65.
    EXPECT_EQ(edit->BoundsRect(), Rect(33, 24, 177, 65));
    // A move onto the page control does not put the edit into it.
    Drag(At("edName", 5, 5), At("pgcPages", 40, 60));
    EXPECT_EQ(edit->Parent(), &Designer().Root());
    host::TUndoHistory& history = Ide->UndoHistory();
    // Two moves and one sizing by mouse plus two key presses: each is an entry of its own, and
    // five undos lead back to the bounds in the form text.
    EXPECT_EQ(history.UndoCount(), 5u);
    for (int i = 0; i < 5; ++i)
        history.Undo();
    EXPECT_EQ(edit->BoundsRect(), Bounds(16, 16, 120, 21));
}

// The screen's damage follows what a gesture changed: the Edit menu brought up to date around
// every message, a drag move that lands where the last one did, change nothing.
TEST_F(DesignInputTest, AGestureDamagesWhatItChangesAndNothingElse) {
    Press(VK_RIGHT, ssCtrl); // the first change enables Undo: the Edit menu's one change
    const TPoint from = At("edName", 5, 5);
    UserInput::MouseDown(from, mbLeft);
    UserInput::MouseMove(Point(from.X + 1, from.Y + 1));
    Application->ProcessMessages();
    TakeDamage();
    UserInput::MouseMove(Point(from.X + 2, from.Y + 1));
    Application->ProcessMessages();
    std::vector<std::string> damaged;
    for (const TComponent* c : TakeDamage())
        damaged.push_back(c->ClassName() + " " + c->Name());
    EXPECT_EQ(damaged, std::vector<std::string>{});
    UserInput::MouseUp(Point(from.X + 2, from.Y + 1), mbLeft);
    Application->ProcessMessages();

    TakeDamage();
    Press(VK_RIGHT, ssCtrl);
    EXPECT_TRUE(IsDamaged(Find("edName")));
    EXPECT_FALSE(IsDamaged(Find("chkActive")));
    EXPECT_FALSE(IsDamaged(Find("pgcPages")));
    EXPECT_FALSE(IsDamaged(Find("tsOne")));
}

TEST_F(DesignInputTest, KeysDeleteAndRunTheEditMenusShortcuts) {
    // The keys act on the selection, so the check box has to be selected first.
    UserInput::ClickControl(Find("chkActive"));
    Application->ProcessMessages();
    Press(VK_DELETE);
    EXPECT_FALSE(Find("chkActive"));
    Press('Z', ssCtrl);
    ASSERT_TRUE(Find("chkActive"));
    Press('Y', ssCtrl);
    EXPECT_FALSE(Find("chkActive"));
    Press('Z', ssCtrl | ssShift); // nothing left to redo: the item is disabled
    // Undoes the redone delete, so that there is a check box again to copy.
    Press('Z', ssCtrl);
    // Copy and paste beside it: a new name, and the same values.
    UserInput::ClickControl(Find("chkActive"));
    Application->ProcessMessages();
    Press('C', ssCtrl);
    Press('V', ssCtrl);
    // The name chkActive is taken by the original, so the copy gets the same name with a number
    // added.
    auto* copy = Find<TCheckBox>("chkActive1");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Caption(), "Active");
    // The pasted control replaces the original as the selection.
    EXPECT_EQ(Selection(), std::vector<std::string>{"chkActive1"});
    EXPECT_TRUE(Ide->Errors().empty());
}

TEST_F(DesignInputTest, AClickOnATabMakesItsPageActiveAndTopmost) {
    auto* pages = Find<TPageControl>("pgcPages");
    // Tabs count from zero, so this is the tab of tsTwo. The rectangle is in the page control's
    // client coordinates, hence the conversion to the screen for the click at its centre.
    const TRect tab = pages->TabRect(1);
    UserInput::Click(
        pages->ClientToScreen(Point((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2)));
    Application->ProcessMessages();
    // Unlike the check box, which ignores clicks while designed, the page control does react to a
    // click on a tab.
    EXPECT_EQ(pages->ActivePage(), Find("tsTwo"));
    EXPECT_EQ(Selection(), std::vector<std::string>{"tsTwo"});
    // The page the user sees is the one found under the pointer.
    EXPECT_EQ(Designer().Input()->ControlAt(At("tsTwo", 10, 10)), Find("tsTwo"));
    // The last control in the list is the topmost one, so the new page must have moved to the end.
    EXPECT_EQ(pages->Controls(pages->ControlCount() - 1), Find("tsTwo"));
    // Changing the page is an undoable step, and a single undo brings tsOne back.
    Ide->UndoHistory().Undo();
    EXPECT_EQ(pages->ActivePage(), Find("tsOne"));
}

} // namespace

namespace {

// A hidden control is designed like a shown one: clicks, tabs and the band reach it and what
// it holds; of a page control, the active page alone is there.
TEST_F(DesignInputTest, HiddenControlsAndWhatTheyHoldAreClickedButNoInactivePage) {
    auto* pages = Find<TPageControl>("pgcPages");
    // The active page read from the file lies above the others, where a walk of the windows
    // from the top (a drop of fields) finds it first.
    EXPECT_EQ(pages->Controls(pages->ControlCount() - 1), Find("tsOne"));
    pages->SetVisible(false);
    TComponent* one = Find("tsOne");
    auto* onOne = dynamic_cast<TControl*>(Designer().CreateComponent("TEdit", one, 8, 8, -1, -1));
    auto* onTwo = dynamic_cast<TControl*>(
        Designer().CreateComponent("TCheckBox", Find("tsTwo"), 8, 8, -1, -1));
    ASSERT_TRUE(onOne && onTwo);
    onOne->SetVisible(false);
    UserInput::Click(At(onOne->Name().c_str(), 4, 4));
    Application->ProcessMessages();
    EXPECT_EQ(Selection(), std::vector<std::string>{onOne->Name()});
    // Beside the edit on the active page: the page, not the other page below it.
    UserInput::Click(At("tsOne", 150, 100));
    Application->ProcessMessages();
    EXPECT_EQ(Selection(), std::vector<std::string>{"tsOne"});
    // Ctrl-drag inside the page: a band around the hidden edit.
    Drag(At("tsOne", 5, 5), At("tsOne", 40, 40), ssCtrl);
    EXPECT_EQ(Selection(), std::vector<std::string>{onOne->Name()});
    const TRect tab = pages->TabRect(1);
    UserInput::Click(
        pages->ClientToScreen(Point((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2)));
    Application->ProcessMessages();
    EXPECT_EQ(pages->ActivePage(), Find("tsTwo"));
    UserInput::Click(At(onTwo->Name().c_str(), 4, 4));
    Application->ProcessMessages();
    EXPECT_EQ(Selection(), std::vector<std::string>{onTwo->Name()});
    // The edit on the page now out of sight is not found where it lies.
    EXPECT_EQ(Designer().Input()->ControlAt(onOne->ClientToScreen(Point(110, 4))), Find("tsTwo"));
}

} // namespace

namespace {

// A right click selects what lies under it, unless it is in the selection already, and opens
// the designer's context menu there with its commands enabled for that selection.
TEST_F(DesignInputTest, ARightClickSelectsAndOpensTheDesignersMenu) {
    host::TDesignerMenu& menu = Ide->DesignerMenu();
    const auto openings = menu.Openings();
    UserInput::Click(At("chkActive", 4, 4), mbRight);
    Application->ProcessMessages();
    EXPECT_EQ(Selection(), std::vector<std::string>{"chkActive"});
    EXPECT_EQ(menu.Openings(), openings + 1);
    EXPECT_EQ(menu.Menu()->PopupComponent(), Find("chkActive"));
    EXPECT_TRUE(menu.Menu()->Items()->Find("Bring to &Front")->Enabled());
    EXPECT_FALSE(menu.Menu()->Items()->Find("Creation &Order...")->Enabled());
    // Within a selection of two, the selection stays.
    UserInput::ClickControl(Find("edName"), ssShift);
    UserInput::Click(At("edName", 4, 4), mbRight);
    Application->ProcessMessages();
    EXPECT_EQ(Selection(), (std::vector<std::string>{"chkActive", "edName"}));
    EXPECT_EQ(menu.Openings(), openings + 2);
}

} // namespace

namespace {

// With a class kept on the palette each click makes one; Escape lets it go, and the next click
// selects again.
TEST_F(DesignInputTest, EscapeLetsThePalettesClassGo) {
    ASSERT_TRUE(Ide->PaletteBar().Choose("TButton", true));
    UserInput::Click(At("frmMain", 20, 300));
    UserInput::Click(At("frmMain", 120, 300));
    Application->ProcessMessages();
    ASSERT_TRUE(Find("Button1") && Find("Button2"));
    EXPECT_EQ(Ide->PaletteChoice(), "TButton");
    Press(VK_ESCAPE);
    EXPECT_EQ(Ide->PaletteChoice(), "");
    UserInput::ClickControl(Find("edName"));
    Application->ProcessMessages();
    EXPECT_EQ(Selection(), std::vector<std::string>{"edName"});
    EXPECT_FALSE(Find("Button3"));
}

} // namespace
