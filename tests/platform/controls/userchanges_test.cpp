// Changes made from code fire no change events; the same changes made by a user do.

#include "platform/app/uifixture.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/listbox.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/radiobutton.h"
#include "platform/controls/radiogroup.h"

#include <memory>
#include <string>

namespace {

class UserChanges : public UiFormTest {
protected:
    void SetUp() override {
        UiFormTest::SetUp();
        Form->SetName("frTest");
        Form->SetBounds(100, 100, 400, 300);
        Form->Show();
    }
    template <class T> T* Add(const char* Name, TWinControl* Parent = nullptr) {
        auto* c = new T(Form.get());
        c->SetName(Name);
        c->SetParent(Parent ? Parent : Form.get());
        return c;
    }
    void Record(TNotifyEvent& Event, const std::string& What) {
        Event = [this, What](TObject*) { Log += What + ";"; };
    }
    std::string Log;
};

TEST_F(UserChanges, ComboBoxTextAndIndexFromCodeAreSilentAUsersChoiceIsNot) {
    auto* combo = Add<TComboBox>("cmbModule");
    // Sorting is on before the items arrive, so they end up as DataModule1, Form1, Form2 with
    // indexes 0 to 2.
    combo->SetSorted(true);
    for (const char* s : {"Form2", "DataModule1", "Form1"})
        combo->Items()->Add(s);
    EXPECT_EQ(combo->Items()->Strings(0), "DataModule1");
    Record(combo->OnChange, "change");
    Record(combo->OnClick, "click");
    combo->SetText("Form1");
    EXPECT_EQ(combo->ItemIndex(), 1) << "the index follows the text";
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), "DataModule1");
    // Text that matches no item is kept by this style of combo box; only the index drops to -1.
    combo->SetText("Nothing");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(Log, "");
    // The item is found regardless of case, and the edit takes the item's own spelling. The click
    // is reported before the change.
    UserInput::ChooseItem(combo, "form2");
    Run();
    EXPECT_EQ(combo->Text(), "Form2");
    EXPECT_EQ(Log, "click;change;");
    Log.clear();
    // Two letters make two change events and no click.
    UserInput::TypeInto(combo, "Ab");
    Run();
    EXPECT_EQ(combo->Text(), "Ab") << "focusing as Tab does selects the text, typing replaces it";
    EXPECT_EQ(Log, "change;change;");
    combo->Items()->Clear();
    EXPECT_EQ(combo->Text(), "") << "emptying the list empties the edit";
}

TEST_F(UserChanges, APickOnlyComboTakesOnlyItsItems) {
    auto* combo = Add<TComboBox>("cmbSizeType");
    combo->SetStyle(csDropDownList);
    for (const char* s : {"Display Size", "Control default", "Fixed (char)", "Fixed (pixels)"})
        combo->Items()->Add(s);
    Record(combo->OnChange, "change");
    combo->SetText("Fixed (char)");
    EXPECT_EQ(combo->ItemIndex(), 2);
    // Unlike the editable style, this one cannot hold text outside its list, so an unknown value
    // clears both index and text.
    combo->SetText("typed");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    // With nothing selected the first "f" picks "Fixed (char)" at 2 and the second goes on to
    // "Fixed (pixels)" at 3. The Up key then returns to 2, which makes three changes in all.
    UserInput::TypeInto(combo, "f");
    UserInput::TypeText("f");
    Run();
    EXPECT_EQ(combo->Text(), "Fixed (pixels)") << "each letter picks the next item it starts";
    UserInput::PressKey(VK_UP);
    Run();
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(Log, "change;change;change;");
}

TEST_F(UserChanges, ListBoxIndexFromCodeIsSilentAClickIsNot) {
    auto* list = Add<TListBox>("lsFieldTypes");
    for (const char* s : {"String", "Integer", "Memo"})
        list->Items()->Add(s);
    Record(list->OnClick, "click");
    list->SetItemIndex(1);
    // In a single-selection list, selecting an item moves the index to it.
    list->SetSelected(2, true);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->SelCount(), -1) << "a single-selection list has no count";
    EXPECT_EQ(Log, "");
    UserInput::ChooseItem(list, 0);
    // The arrow key moves from 0 to 1 and counts as a click, just as the choice before it does.
    UserInput::PressKey(VK_DOWN);
    Run();
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(Log, "click;click;");
}

TEST_F(UserChanges, EditsReportEveryChangeAsTheLibraryDoesAndKeyPressCanDiscard) {
    auto* edit = Add<TEdit>("edSize");
    Record(edit->OnChange, "change");
    edit->SetText("12");
    EXPECT_EQ(Log, "change;") << "an edit reports changes from code too";
    Log.clear();
    // Digits only; control characters up to 15 (Backspace among them) pass.
    edit->OnKeyPress = [](TObject*, char& Key) {
        // Plain char may be signed; without the cast, bytes from 128 up would be negative, fail
        // the test for more than 15 and slip past the filter.
        const auto code = static_cast<unsigned char>(Key);
        if (code > 15 && (Key < '0' || Key > '9'))
            Key = '\0';
    };
    UserInput::ClickControl(edit); // a click puts the caret at the end
    // Starting from "12": 3 gives "123", a and - are dropped, 4 gives "1234", the space is
    // dropped, Backspace returns to "123" and 5 gives "1235". Only the four keys that alter the
    // text report a change.
    UserInput::TypeText("3a-4 \b5");
    // Ctrl+V arrives as character 22, which is above 15, so the filter discards it like a letter.
    UserInput::PressKey('V', ssCtrl);
    Run();
    EXPECT_EQ(edit->Text(), "1235");
    EXPECT_EQ(Log, "change;change;change;change;");
    EXPECT_TRUE(edit->Modified());
    Log.clear();
    // Delete at the start leaves "235". Right and Left bring the caret back to 0, and Shift+End
    // selects all that remains for the 9 to replace.
    UserInput::PressKey(VK_HOME);
    UserInput::PressKey(VK_DELETE);
    UserInput::PressKey(VK_RIGHT);
    UserInput::PressKey(VK_LEFT);
    UserInput::PressKey(VK_END, ssShift);
    UserInput::TypeText("9"); // replaces the selection
    Run();
    EXPECT_EQ(edit->Text(), "9");
    // With "9" in place only one more character fits, so 8 is taken and 7 and 6 are refused.
    edit->SetMaxLength(2);
    UserInput::TypeText("876");
    Run();
    EXPECT_EQ(edit->Text(), "98");
}

TEST_F(UserChanges, OneRadioButtonIsCheckedPerParent) {
    auto* box = Add<TGroupBox>("bxRightDown");
    auto* right = Add<TRadioButton>("rdRight", box);
    auto* down = Add<TRadioButton>("rdDown", box);
    // This button sits on the form itself while the other two share the group box, which puts it
    // in a different set.
    auto* other = Add<TRadioButton>("rdOther");
    right->SetBounds(8, 32, 49, 17);
    down->SetBounds(80, 32, 57, 17);
    Record(right->OnClick, "right");
    Record(down->OnClick, "down");
    down->SetChecked(true);
    other->SetChecked(true);
    EXPECT_TRUE(down->Checked()) << "another parent's button does not uncheck it";
    // Checking this button unchecks its neighbour, but losing the mark is not reported as a click:
    // the log gains "right;" only.
    UserInput::ClickControl(right);
    Run();
    EXPECT_TRUE(right->Checked());
    EXPECT_FALSE(down->Checked());
    EXPECT_TRUE(other->Checked());
    UserInput::ClickControl(right); // already checked: nothing changes
    Run();
    EXPECT_EQ(Log, "down;right;") << "becoming checked clicks, from code as from the user";
}

TEST_F(UserChanges, CheckBoxesRadioGroupsAndPagesAnswerTheUser) {
    auto* check = Add<TCheckBox>("chLabel");
    check->SetAllowGrayed(true);
    Record(check->OnClick, "check");
    UserInput::ClickControl(check);
    UserInput::ClickControl(check);
    // The third change comes from the keyboard, so the box needs the focus before the space is
    // typed.
    UserInput::FocusControl(check);
    UserInput::TypeText(" ");
    Run();
    EXPECT_EQ(check->State(), cbUnchecked) << "unchecked, grayed, checked, unchecked";
    EXPECT_EQ(Log, "check;check;check;");
    Log.clear();

    auto* group = Add<TRadioGroup>("rgAlign");
    group->SetBounds(150, 10, 185, 105);
    for (const char* s : {"Top", "Center", "Bottom"})
        group->Items()->Add(s);
    Record(group->OnClick, "group");
    UserInput::ChooseItem(group, "Bottom");
    Run();
    EXPECT_EQ(group->ItemIndex(), 2);

    auto* pages = Add<TPageControl>("pc");
    pages->SetBounds(0, 120, 300, 150);
    auto* first = Add<TTabSheet>("tsFirst", pages);
    auto* second = Add<TTabSheet>("tsSecond", pages);
    first->SetCaption("First");
    second->SetCaption("Second");
    // The first sheet added becomes the active page without being asked for, and later sheets
    // start hidden.
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_FALSE(second->Visible());
    // The page keeps 4 pixels free at the left, right and bottom and 24 at the top for the tabs:
    // 300 - 4 = 296 and 150 - 4 = 146.
    EXPECT_EQ(second->BoundsRect(), Rect(4, 24, 296, 146));
    Record(pages->OnChange, "page");
    // Both switches from code are silent and end on the first page, so the user's choice of
    // "Second" is a real change and the only one logged.
    pages->SetActivePage(second);
    pages->SetActivePageIndex(0);
    UserInput::ChooseItem(pages, "Second");
    Run();
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_TRUE(second->Visible());
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(Log, "group;page;");
    // Input that could not be carried out would be listed here, so this also proves that each
    // simulated action found its target.
    EXPECT_TRUE(Errors.empty()) << ErrorText();
}

} // namespace
