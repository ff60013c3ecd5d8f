#include "platform/app/uifixture.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/controls/panel.h"
#include "platform/controls/shortcut.h"
#include "platform/rtl/exceptions.h"
#include "platform/windows/messages.h"

#include <string>

namespace {

class Menus : public UiTest {};

TMenuItem* Item(TComponent* Owner, const char* Name, const char* Caption) {
    auto* item = new TMenuItem(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    return item;
}

TEST_F(Menus, ItemsFormATreeThatFreesItsSubItems) {
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    auto* options = Item(&form, "mnOptions", "Options");
    menu->Items()->Add(options);
    auto* about = Item(&form, "mnAbout", "About...");
    auto* check = Item(&form, "mnCheckWWW", "Look for updates in Internet");
    options->Add(about);
    // Inserting at 0 pushes the item added earlier to position 1, which is what MenuIndex() is
    // checked for below.
    options->Insert(0, check);
    EXPECT_EQ(options->Count(), 2);
    EXPECT_EQ(options->Items(0), check);
    EXPECT_EQ(about->MenuIndex(), 1);
    EXPECT_EQ(about->GetParentMenu(), menu);
    // Both lookups ignore case, but this one compares component names through the whole menu,
    // while Find below compares captions.
    EXPECT_EQ(menu->FindItemByName("MNABOUT"), about);
    EXPECT_EQ(options->Find("about..."), about);
    // The item holds two sub-items, so index 5 is out of range and throws.
    EXPECT_THROW(options->Items(5), EListError);
    EXPECT_THROW(menu->Items()->Add(about), EInvalidOperation) << "an item has one parent";
    options->Delete(1); // taken out, not freed
    // The form still owns the item, which is why it is still found by name and can be added again.
    EXPECT_EQ(about->Parent(), nullptr);
    EXPECT_EQ(form.FindComponent("mnAbout"), about);
    options->Add(about);
    // The form owns the sub-item too, so freeing it here must also take it off the form's
    // component list, and the menu's root must drop the deleted item.
    delete options; // frees its sub-items with it
    EXPECT_EQ(form.FindComponent("mnAbout"), nullptr);
    EXPECT_EQ(menu->Items()->Count(), 0);
}

TEST_F(Menus, RunningItemsFromInputClicksEnabledOnesAndRefusesOthers) {
    TForm form(nullptr);
    form.SetName("frFieldList");
    auto* menu = new TMainMenu(&form);
    auto* options = Item(&form, "mnOptions", "Options");
    menu->Items()->Add(options);
    auto* toggle = Item(&form, "mnCheckWWW", "Look for updates");
    options->Add(toggle);
    toggle->SetChecked(true);
    // Each run inverts the mark: it starts checked, the first run clears it and the second sets it
    // again.
    toggle->OnClick = [toggle](TObject*) { toggle->SetChecked(!toggle->Checked()); };
    form.SetMenu(menu);
    form.Show();
    // An item can be named by form and component name or given as a pointer; both ways run the
    // same handler.
    UserInput::RunMenuItem("frFieldList.mnCheckWWW");
    UserInput::RunMenuItem(toggle);
    Run();
    EXPECT_TRUE(toggle->Checked()) << "toggled twice";
    // Only the parent is disabled; that is enough to refuse its sub-item.
    options->SetEnabled(false);
    UserInput::RunMenuItem(toggle);
    UserInput::RunMenuItem("frFieldList.mnMissing");
    Run();
    EXPECT_TRUE(toggle->Checked());
    // One error comes from the item under the disabled parent and one from the name that does not
    // exist; neither request toggles the mark.
    ASSERT_EQ(Errors.size(), 2u);
    EXPECT_EQ(Errors[0].ClassName, "EInputError");
}

TEST_F(Menus, APopupOpensOnTheControlItBelongsToBeforeItsItemRuns) {
    TForm form(nullptr);
    form.SetName("frFieldList");
    form.SetBounds(0, 0, 300, 300);
    auto* popup = new TPopupMenu(&form);
    auto* add = Item(&form, "mnAddFields", "Add Fields");
    popup->Items()->Add(add);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetPopupMenu(popup);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(150, 0, 100, 100);
    std::string log;
    popup->OnPopup = [&](TObject*) { log += "popup;"; };
    add->OnClick = [&](TObject*) {
        // The comparison prints 1 only if the menu was opened for the list box.
        log += "add by " + std::to_string(popup->PopupComponent() == list) + ";";
    };
    form.Show();
    UserInput::RunPopupItem(list, add);
    UserInput::RunPopupItem(panel, add);                          // the panel has no such menu
    UserInput::Click(list->ClientToScreen(Point(5, 5)), mbRight); // opens it, chooses nothing
    Run();
    // The first request gives "popup;add by 1;", the one on the panel gives an error and no log
    // entry, and the right click adds the last "popup;".
    EXPECT_EQ(log, "popup;add by 1;popup;");
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(popup->PopupPoint(), list->ClientToScreen(Point(5, 5)));
    // The menu outlives the list box here, so it has to forget the control it was last opened on.
    delete list;
    EXPECT_EQ(popup->PopupComponent(), nullptr);
}

TEST_F(Menus, RadioItemsOfAGroupExcludeEachOther) {
    TForm form(nullptr);
    auto* parent = Item(&form, "mnView", "View");
    auto* a = Item(&form, "mnA", "A");
    auto* b = Item(&form, "mnB", "B");
    auto* c = Item(&form, "mnC", "C");
    for (TMenuItem* i : {a, b, c}) {
        i->SetRadioItem(true);
        parent->Add(i);
    }
    // This takes c out of the group that a and b share, so checking b clears a and leaves c alone.
    c->SetGroupIndex(1);
    a->SetChecked(true);
    c->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked()) << "another group";
    delete parent;
}

} // namespace

namespace {

TEST(ShortCutText, IsWrittenAsTheLibraryWritesIt) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {scCtrl | 'Z', "Ctrl+Z"},
        {scCtrl | scShift | 'Z', "Shift+Ctrl+Z"},
        {scCtrl | VK_DELETE, "Ctrl+Del"},
        {VK_F11, "F11"},
        {scAlt | (VK_F1 + 3), "Alt+F4"},
        {scShift | VK_INSERT, "Shift+Ins"},
        {scCtrl | 0x07, ""}, // no key the menus name
    };
    for (const auto& [shortCut, text] : cases)
        EXPECT_EQ(ShortCutToText(shortCut), text) << shortCut;
}

} // namespace
