// A data module's designer window and the icons of components that are no controls: through
// the platform's user input at screen points, on modules read from their files by the real IDE.

#include "host/designer/datamodulewindow.h"
#include "host/designer/designer.h"
#include "host/designer/undohistory.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/ide/mainwindow.h"
#include "host/inspector/inspector.h"
#include "host/inspector/inspectorwindow.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datamodule.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/screen.h"
#include "platform/db/datasource.h"
#include "platform/windows/windowtree.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using host::componenticons::TComponentIcon;

// TActionList is a class the stand-in does not have: its action is held inside it.
constexpr std::string_view kDataDfm = "object dmData: TdmData\n"
                                      "  Left = 600\n"
                                      "  Top = 200\n"
                                      "  Height = 200\n"
                                      "  Width = 300\n"
                                      "  object tblOrders: TTable\n"
                                      "    TableName = 'orders.db'\n"
                                      "    Left = 16\n"
                                      "    Top = 16\n"
                                      "  end\n"
                                      "  object dsOrders: TDataSource\n"
                                      "    DataSet = tblOrders\n"
                                      "    Left = 104\n"
                                      "    Top = 16\n"
                                      "  end\n"
                                      "  object alMain: TActionList\n"
                                      "    Left = 16\n"
                                      "    Top = 80\n"
                                      "    object actSave: TAction\n"
                                      "      Caption = 'Save'\n"
                                      "    end\n"
                                      "  end\n"
                                      "end\n";

// The second module is an ordinary form, so that the tests can compare icons on a form with those
// on a data module. Its 200 and 100 return in the expected positions below.
constexpr std::string_view kMainDfm = "object frmMain: TfrmMain\n"
                                      "  Left = 100\n"
                                      "  Top = 80\n"
                                      "  Width = 480\n"
                                      "  Height = 360\n"
                                      "  object dsLocal: TDataSource\n"
                                      "    Left = 200\n"
                                      "    Top = 100\n"
                                      "  end\n"
                                      "end\n";

// Opens a project of one data module and one form in a real IDE for each test. The helpers turn
// component names into screen points and send mouse and keyboard input there, so a test goes
// through the same path as a user; results are then read from the designer, the undo history or
// the saved file.
class DataModuleTest : public testing::Test {
protected:
    // The units and forms must be on disk before the project is opened, because the IDE finds its
    // modules in the folder. The assertions at the end matter to the helpers, which dereference
    // the modules without a check.
    void SetUp() override {
        formtest::WriteFile(Dir / "Data.pas", "unit Data;\ninterface\ntype\n"
                                              "  TdmData = class(TDataModule)\n"
                                              "    tblOrders: TTable;\n    dsOrders: TDataSource;\n"
                                              "    alMain: TActionList;\n    actSave: TAction;\n"
                                              "  end;\nimplementation\nend.\n");
        formtest::WriteFile(Dir / "Data.dfm", kDataDfm);
        formtest::WriteFile(Dir / "Main.pas", "unit Main;\ninterface\ntype\n"
                                              "  TfrmMain = class(TForm)\n"
                                              "    dsLocal: TDataSource;\n"
                                              "  end;\nimplementation\nend.\n");
        formtest::WriteFile(Dir / "Main.dfm", kMainDfm);
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
        Ide->OpenProject(Dir.Path());
        ASSERT_TRUE(Ide->Errors().empty());
        ASSERT_TRUE(Ide->FindModule(Dir / "Data.pas"));
        ASSERT_TRUE(Ide->FindModule(Dir / "Main.pas"));
    }
    // The IDE has to go first: the count of handed-out references is expected to be zero once it
    // has let go of its own.
    void TearDown() override {
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    host::TFormDesigner& Data() const { return *Ide->FindModule(Dir / "Data.pas")->Designer(); }
    host::TFormDesigner& Main() const { return *Ide->FindModule(Dir / "Main.pas")->Designer(); }
    // Dereferences the window without a check; the first test asserts that it exists.
    host::TDataModuleWindow& Window() const { return *Data().DataModuleWindow(); }

    // Returns a copy of the icon's data, so a position has to be fetched again after a move, a
    // delete or an undo.
    static std::optional<TComponentIcon> IconOf(host::TFormDesigner& d, const char* name) {
        for (const TComponentIcon& icon : d.Icons())
            if (icon.Component->Name() == name)
                return icon;
        return std::nullopt;
    }
    // The screen point at an icon's middle, offset by (dx, dy).
    static TPoint On(host::TFormDesigner& d, const char* name, int dx = 0, int dy = 0) {
        // For an icon at 16, 16 with a size of 28 the middle is (16 + 44) / 2 = 30 both ways,
        // before the offset. The point is then converted from the icon surface to the screen.
        const std::optional<TComponentIcon> icon = IconOf(d, name);
        EXPECT_TRUE(icon) << name;
        // An unknown name is reported above, and the empty rectangle lets the helper return a
        // point instead of reading a missing icon.
        const TRect r = icon ? icon->Icon : TRect{};
        return d.IconSurface()->ClientToScreen(
            Point((r.Left + r.Right) / 2 + dx, (r.Top + r.Bottom) / 2 + dy));
    }
    // Keeps the order of the designer's selection and shows the root as (root), so that it cannot
    // be mistaken for a component.
    static std::vector<std::string> Selection(host::TFormDesigner& d) {
        std::vector<std::string> names;
        for (TComponent* c : d.Selection())
            names.push_back(c == &d.Root() ? "(root)" : c->Name());
        return names;
    }
    // Messages are processed after the input so that queued work is done before the test looks at
    // the result.
    static void Click(TPoint at, TShiftState shift = 0) {
        UserInput::Click(at, mbLeft, shift);
        Application->ProcessMessages();
    }
    // Passes through the midpoint, so the designer sees two moves with the button held before the
    // release.
    static void Drag(TPoint from, TPoint to) {
        UserInput::MouseDown(from, mbLeft);
        UserInput::MouseMove(Point((from.X + to.X) / 2, (from.Y + to.Y) / 2));
        UserInput::MouseMove(to);
        UserInput::MouseUp(to, mbLeft);
        Application->ProcessMessages();
    }
    static void Press(int key, TShiftState shift = 0) {
        UserInput::PressKey(key, shift);
        Application->ProcessMessages();
    }
    // The lines of a component's object in a form file's text, up to its end.
    static std::string ObjectText(const std::string& text, const std::string& name) {
        // The colon makes the name match as a whole: a search for ds does not stop at dsOrders.
        const std::size_t from = text.find("object " + name + ":");
        if (from == std::string::npos)
            return {};
        // Cuts at the next occurrence of the letters end, wherever they stand, so it suits objects
        // without nested ones and without those letters in a property.
        return text.substr(from, text.find("end", from) - from);
    }

    // Declared before the IDE and therefore destroyed after it, so the folder object outlives its
    // user.
    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    // An optional lets SetUp build the IDE after the files are written and lets TearDown destroy
    // it before its check.
    std::optional<host::TIde> Ide;
};

TEST_F(DataModuleTest, ItsWindowShowsEachComponentAsAnIconAtItsDesignPosition) {
    ASSERT_TRUE(Data().DataModuleWindow());
    EXPECT_TRUE(Window().Visible());
    EXPECT_EQ(Window().Caption(), "dmData");
    EXPECT_EQ(Data().Window(), &Window());
    // Opened behind the form, which stays the active designer.
    EXPECT_EQ(Ide->ActiveDesigner(), &Main());
    // The order matters as well: icons come in the order of the objects in the file. The list
    // component has an icon although its class is unknown to the platform.
    std::vector<std::string> shown;
    for (const TComponentIcon& icon : Data().Icons())
        shown.push_back(icon.Component->Name());
    // The action belongs to its list, not to the module's surface.
    EXPECT_EQ(shown, (std::vector<std::string>{"tblOrders", "dsOrders", "alMain"}));
    // Left and Top in the file are the icon's upper left corner on the surface, and the icon is 28
    // pixels square.
    EXPECT_EQ(IconOf(Data(), "tblOrders")->Icon, Bounds(16, 16, 28, 28));
    EXPECT_EQ(IconOf(Data(), "dsOrders")->Icon, Bounds(104, 16, 28, 28));
    EXPECT_EQ(IconOf(Data(), "alMain")->Icon, Bounds(16, 80, 28, 28));
    EXPECT_EQ(IconOf(Data(), "dsOrders")->Text, "dsOrders");
    // The form's own component that is no control: an icon on the form.
    EXPECT_EQ(IconOf(Main(), "dsLocal")->Icon, Bounds(200, 100, 28, 28));
}

TEST_F(DataModuleTest, AClickOnAnIconSelectsItAndBringsTheWindowForward) {
    // A click in the other module's window has to switch the active designer as well as the
    // selection.
    Click(On(Data(), "dsOrders"));
    EXPECT_EQ(Ide->ActiveDesigner(), &Data());
    EXPECT_EQ(GetTopWindow(HWND_DESKTOP), Window().Handle());
    EXPECT_EQ(Selection(Data()), std::vector<std::string>{"dsOrders"});
    // With Shift a click adds an icon, and a second one on a selected icon takes it out. The list
    // keeps the order of the clicks: dsOrders is first although tblOrders comes first in the file.
    Click(On(Data(), "tblOrders"), ssShift);
    EXPECT_EQ(Selection(Data()), (std::vector<std::string>{"dsOrders", "tblOrders"}));
    Click(On(Data(), "dsOrders"), ssShift);
    EXPECT_EQ(Selection(Data()), std::vector<std::string>{"tblOrders"});
    // The empty area selects the module itself.
    Click(Window().ClientToScreen(Point(Window().ClientWidth() - 4, Window().ClientHeight() - 4)));
    EXPECT_EQ(Selection(Data()), std::vector<std::string>{"(root)"});
    // Selecting changes nothing in the module and must leave no undo step.
    EXPECT_EQ(Ide->UndoHistory().UndoCount(), 0u);
}

TEST_F(DataModuleTest, ADragMovesTheIconOnTheGridAndTheFileGetsItsPlaceUndoAndRedoFollow) {
    // 16 + 37 lands on 56, 16 + 21 on 40.
    Drag(On(Data(), "tblOrders"), On(Data(), "tblOrders", 37, 21));
    TComponent* table = Data().FindComponent("tblOrders");
    // The grid step of 8 shows in the numbers: 16 + 37 = 53 is nearest to 56, and 16 + 21 = 37 is
    // nearest to 40.
    EXPECT_EQ(Point(table->DesignLeft(), table->DesignTop()), Point(56, 40));
    // The whole drag counts as one step, although the mouse moved twice on the way.
    EXPECT_EQ(Ide->UndoHistory().UndoCount(), 1u);
    EXPECT_TRUE(Data().Module().Modified());
    Ide->SaveModule(&Data().Module());
    const std::string saved = ObjectText(formtest::ReadFile(Dir / "Data.dfm"), "tblOrders");
    EXPECT_NE(saved.find("Left = 56\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Top = 40\n"), std::string::npos) << saved;

    Press('Z', ssCtrl);
    // The pointer fetched before is still used here: undoing a move changes the component in place
    // and does not recreate it.
    EXPECT_EQ(Point(table->DesignLeft(), table->DesignTop()), Point(16, 16));
    EXPECT_EQ(IconOf(Data(), "tblOrders")->Icon, Bounds(16, 16, 28, 28));
    Press('Z', ssCtrl | ssShift);
    EXPECT_EQ(Point(table->DesignLeft(), table->DesignTop()), Point(56, 40));
    // Ctrl and an arrow key move it by one pixel.
    Press(VK_LEFT, ssCtrl);
    // The key moves from 56 to 55, so unlike the drag it does not snap to the grid.
    EXPECT_EQ(Point(table->DesignLeft(), table->DesignTop()), Point(55, 40));
}

TEST_F(DataModuleTest, DeleteRemovesTheSelectedComponentAndUndoBringsItBackInPlace) {
    Click(On(Data(), "dsOrders"));
    Press(VK_DELETE);
    EXPECT_EQ(Data().FindComponent("dsOrders"), nullptr);
    EXPECT_FALSE(IconOf(Data(), "dsOrders"));
    Press('Z', ssCtrl);
    // Looked up again because undoing a deletion makes the component anew. The cast also shows
    // that it came back with its class.
    auto* source = dynamic_cast<TDataSource*>(Data().FindComponent("dsOrders"));
    ASSERT_NE(source, nullptr);
    // The link to the table has to be restored too, not just the component and its place.
    EXPECT_EQ(source->DataSet(), Data().FindComponent("tblOrders"));
    EXPECT_EQ(IconOf(Data(), "dsOrders")->Icon, Bounds(104, 16, 28, 28));
}

TEST_F(DataModuleTest, IconsOnAFormAreSelectedAndMovedLikeControls) {
    Click(On(Main(), "dsLocal"));
    EXPECT_EQ(Selection(Main()), std::vector<std::string>{"dsLocal"});
    Drag(On(Main(), "dsLocal"), On(Main(), "dsLocal", -30, 10));
    TComponent* local = Main().FindComponent("dsLocal");
    // Snapping applies to the new position, not to the distance: 200 - 30 = 170 goes down to 168,
    // and 100 + 10 = 110 goes up to 112, though the start of 100 is off the grid.
    EXPECT_EQ(Point(local->DesignLeft(), local->DesignTop()), Point(168, 112));
    Press('Z', ssCtrl);
    EXPECT_EQ(Point(local->DesignLeft(), local->DesignTop()), Point(200, 100));
}

TEST_F(DataModuleTest, TheInspectorFollowsTheSelectionAndItsEditIsOneUndoStep) {
    // View|Object Inspector's command.
    Ide->ShowObjectInspector();
    host::TObjectInspectorWindow* inspector = Ide->InspectorWindow();
    ASSERT_TRUE(inspector && inspector->Visible());

    Click(On(Data(), "tblOrders"));
    EXPECT_EQ(inspector->lbSelection->Caption(), "dmData.tblOrders");
    Click(On(Data(), "dsOrders"));
    EXPECT_EQ(inspector->lbSelection->Caption(), "dmData.dsOrders");

    // The names and the values are two lists with the same rows, so this index serves both for
    // choosing Tag and, further down, for reading its shown value.
    const int row = inspector->lbProperties->Items()->IndexOf("Tag");
    ASSERT_GE(row, 0);
    UserInput::ChooseItem(inspector->lbProperties, row);
    Application->ProcessMessages();
    UserInput::TypeInto(inspector->cbValue, "7");
    // The typed text takes effect through this button, and the edit is recorded as one undo step.
    UserInput::ClickControl(inspector->btnSet);
    Application->ProcessMessages();
    TComponent* source = Data().FindComponent("dsOrders");
    EXPECT_EQ(source->Tag(), 7);
    EXPECT_EQ(Ide->UndoHistory().UndoCount(), 1u);

    // Back in the module's window, its keys undo and redo the edit.
    Click(On(Data(), "dsOrders"));
    Press('Z', ssCtrl);
    EXPECT_EQ(source->Tag(), 0);
    // Undo was given in the module's window, so the inspector must refresh without being touched
    // itself.
    EXPECT_EQ(inspector->lbValues->Items()->Strings(row), "0");
    Press('Z', ssCtrl | ssShift);
    EXPECT_EQ(source->Tag(), 7);
}

// A smaller screen: the window of a module whose file gives no place comes up onto it, as the
// IDE's Object Inspector does; a module's own place stays, as a designed form's does.
TEST(DataModuleWindowScreen, AnUnplacedModulesWindowAndTheInspectorFollowASmallerScreen) {
    struct TRestoreScreen {
        ~TRestoreScreen() { Screen->SetSize(1024, 768); }
    } restore;
    formtest::ScratchDir dir;
    const auto write = [&dir](const char* unit, const char* cls, const char* place) {
        formtest::WriteFile(dir / (std::string(unit) + ".pas"),
                            std::string("unit ") + unit + ";\ninterface\ntype\n  T" + cls +
                                " = class(TDataModule)\n    tblOrders: TTable;\n  end;\n"
                                "implementation\nend.\n");
        formtest::WriteFile(dir / (std::string(unit) + ".dfm"),
                            std::string("object ") + cls + ": T" + cls + "\n" + place +
                                "  Height = 200\n  Width = 300\n"
                                "  object tblOrders: TTable\n    Left = 16\n    Top = 16\n"
                                "  end\nend\n");
    };
    write("Loose", "dmLoose", "");
    write("Placed", "dmPlaced", "  Left = 8\n  Top = 500\n");
    host::TIde ide(host::TIdeOptions{.ShowMainWindow = false,
                                     .Packages = {},
                                     .FormStore = std::make_shared<host::TFormFileStore>()});
    ide.OpenProject(dir.Path());
    ASSERT_TRUE(ide.Errors().empty());
    ide.ShowObjectInspector();
    host::TDataModuleWindow* loose =
        ide.FindModule(dir / "Loose.pas")->Designer()->DataModuleWindow();
    host::TDataModuleWindow* placed =
        ide.FindModule(dir / "Placed.pas")->Designer()->DataModuleWindow();
    ASSERT_TRUE(loose && placed);
    const TRect placedBefore = placed->BoundsRect();

    Screen->SetSize(970, 666);
    EXPECT_EQ(loose->Left(), 8);
    EXPECT_EQ(loose->BoundsRect().Bottom, 666 - 8) << "low on the screen, as it opened";
    EXPECT_EQ(placed->BoundsRect(), placedBefore);
    host::TObjectInspectorWindow* inspector = ide.InspectorWindow();
    ASSERT_TRUE(inspector && inspector->Visible());
    EXPECT_LE(inspector->BoundsRect().Bottom, 666);
    EXPECT_EQ(inspector->Top(), 110) << "still below the main window";
}

// Names of icons near each other never run into each other; whole where there is room.
TEST(ComponentIcons, NamesOfNearIconsKeepApart) {
    // Describes two icons by their distance and names, and says for each whether its name should
    // be shown in full.
    struct TCase {
        const char* What;
        int Apart; // between the two icons' left edges
        const char* Left;
        const char* Right;
        bool LeftWhole, RightWhole;
    };
    const TCase cases[] = {
        {"far apart", 200, "tblCustomerOrders", "dsCustomerOrders", true, true},
        {"close, both long", 32, "tblCustomerOrders", "dsCustomerOrders", false, false},
        {"close, a short one beside a long one", 40, "ds", "tblCustomerOrders", true, false},
        {"on top of each other", 0, "tblCustomerOrders", "dsCustomerOrders", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh module per case, so that the icons of one case cannot push against those of
        // another.
        TDataModule root(nullptr);
        auto* left = new TDataSource(&root);
        left->SetName(c.Left);
        left->SetDesignLeft(100);
        left->SetDesignTop(16);
        auto* right = new TDataSource(&root);
        right->SetName(c.Right);
        right->SetDesignLeft(100 + c.Apart);
        // Four pixels lower than the left icon, so the captions are at nearly the same height and
        // would collide if they met sideways.
        right->SetDesignTop(20);
        const auto icons = host::componenticons::Layout(root, 400, {});
        ASSERT_EQ(icons.size(), 2u);
        const TRect a = icons[0].Caption, b = icons[1].Caption;
        // A caption without width cannot meet anything. For the others the test compares
        // horizontal extent alone, and edges that merely touch do not count as meeting.
        const bool meet = a.Width() > 0 && b.Width() > 0 && a.Left < b.Right && b.Left < a.Right;
        EXPECT_FALSE(meet);
        // Compares both ways: a name must be shortened where room is missing, and must not be
        // where there is enough.
        EXPECT_EQ(icons[0].Text == c.Left, c.LeftWhole) << icons[0].Text;
        EXPECT_EQ(icons[1].Text == c.Right, c.RightWhole) << icons[1].Text;
        for (const auto& icon : icons) {
            // A name that does not fit may be left out altogether; if part of it is shown, that
            // part must end in three dots.
            if (icon.Text != icon.Component->Name() && !icon.Text.empty()) {
                EXPECT_EQ(icon.Text.substr(icon.Text.size() - 3), "...");
            }
        }
    }
}

} // namespace
