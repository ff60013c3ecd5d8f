/*
 * Drives the IDE's main menu through the interfaces that ToolServices hands out and compares the
 * answers with the real TMenuItem objects behind them. The tests read the menu bar, insert items
 * with flags and a click handler, and destroy them again. An interface may outlive its menu item
 * and must then give empty answers. The IDE counts the references it hands out, so the fixture
 * must release its own before checking that none is left.
 */
#include "host/ide/ide.h"
#include "host/ide/mainwindow.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/menu.h"
#include "toolsapi/toolservices.h"

#include <gtest/gtest.h>

namespace {

class MenuTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Bar is itself a handed-out reference and would otherwise be counted.
        Bar = nullptr;
        EXPECT_EQ(host::HandedOutReferences(), 0);
    }
    host::TIde Ide;
    // Members are built in the order they are declared, so the IDE has to stand above this line:
    // the menu is fetched from it while the fixture is being constructed.
    IntfPtr<TIMenuItemIntf> Bar = ToolServices->GetMainMenu()->GetMenuItems();
};

TEST_F(MenuTest, TheMenuBarHasTheOriginalsMenusInOrder) {
    std::vector<std::string> captions;
    for (int i = 0; i < Bar->GetItemCount(); ++i)
        captions.push_back(Bar->GetItem(i)->GetCaption());
    EXPECT_EQ(captions,
              (std::vector<std::string>{"&File", "&Edit", "&Search", "&View", "&Project", "&Run",
                                        "&Component", "&Database", "&Tools", "&Help"}));
    EXPECT_GE(Bar->GetItem(3)->GetItemCount(), 13);
    // Ten menus take the indices 0 to 9, so 10 is the first one past the end and gives null.
    EXPECT_FALSE(Bar->GetItem(10));
    EXPECT_FALSE(Bar->GetParent());
    EXPECT_EQ(Bar->GetIndex(), -1);
    EXPECT_EQ(Bar->GetItem(3)->GetItem(0)->GetParent()->GetName(), "ViewMenu");
    // The lookup ignores case: "viewmenu" finds ViewMenu.
    EXPECT_EQ(ToolServices->GetMainMenu()->FindMenuItem("viewmenu")->GetIndex(), 3);
}

TEST_F(MenuTest, AnInsertedItemIsARealMenuItemWithFlagsAndAClickHandler) {
    auto view = Bar->GetItem(3);
    std::vector<std::string> clicked;
    auto item = view->InsertItem(
        13, "&Field list", "FieldsExpert", "", 0, 0, 0, mfEnabled | mfVisible,
        [&clicked](TIMenuItemIntf* sender) { clicked.push_back(sender->GetName()); });
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetIndex(), 13);
    EXPECT_EQ(view->GetItem(13)->GetName(), "FieldsExpert");
    TMenuItem* real = Ide.MainWindow()->MainMenu()->FindItemByName("FieldsExpert");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->Caption(), "&Field list");
    EXPECT_EQ(item->GetFlags(), mfEnabled | mfVisible);
    // The first argument selects the bits to change and the second gives their new values. Only
    // the check mark changes here; enabled and visible keep their state.
    EXPECT_TRUE(item->SetFlags(mfChecked, mfChecked));
    EXPECT_TRUE(real->Checked());
    EXPECT_EQ(item->GetFlags(), mfEnabled | mfVisible | mfChecked);
    EXPECT_TRUE(item->SetFlags(mfChecked, 0));
    EXPECT_FALSE(real->Checked());
    EXPECT_TRUE(real->Enabled());

    UserInput::RunMenuItem(real);
    Application->ProcessMessages();
    EXPECT_EQ(clicked, std::vector<std::string>{"FieldsExpert"});

    // Position -1 appends. With mfVisible alone the item is shown but not enabled.
    auto appended = view->InsertItem(-1, "Last", "LastItem", "", 0, 0, 0, mfVisible, nullptr);
    EXPECT_EQ(appended->GetIndex(), view->GetItemCount() - 1);
    EXPECT_EQ(appended->GetFlags(), mfVisible);
    // Item names must be unique, and FieldsExpert is taken. The refused insert must not leave an
    // item at position 0, which the next check confirms.
    EXPECT_THROW(view->InsertItem(0, "Again", "FieldsExpert", "", 0, 0, 0, 6, nullptr),
                 EComponentError);
    EXPECT_EQ(view->GetItem(0)->GetName(), "ViewProjectManagerItem");
}

TEST_F(MenuTest, ADestroyedItemLeavesItsInterfacesAnsweringNone) {
    auto view = Bar->GetItem(3);
    const int before = view->GetItemCount();
    auto parent = view->InsertItem(13, "Sub", "SubMenu", "", 0, 0, 0, 6, nullptr);
    auto child = parent->InsertItem(0, "Leaf", "Leaf", "", 0, 0, 0, 6, nullptr);
    // Destroying the parent takes its child along. Both interface objects stay alive through the
    // pointers held here, so calling them remains valid.
    ASSERT_TRUE(parent->DestroyMenuItem());
    EXPECT_EQ(view->GetItemCount(), before);
    for (TIMenuItemIntf* gone : {parent.Get(), child.Get()}) {
        EXPECT_EQ(gone->GetFlags(), 0);
        EXPECT_FALSE(gone->SetFlags(mfChecked, mfChecked));
        EXPECT_FALSE(gone->DestroyMenuItem());
        EXPECT_FALSE(gone->InsertItem(0, "x", "x", "", 0, 0, 0, 6, nullptr));
        EXPECT_EQ(gone->GetName(), "");
    }
    EXPECT_FALSE(Bar->DestroyMenuItem()); // the menu bar stays
}

} // namespace
