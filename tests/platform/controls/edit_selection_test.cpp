// The selection of an edit and of a combo box's edit: set from code it stays inside the text,
// it follows changes of the text, and typing and the editing keys work on it.

#include "platform/app/uifixture.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/memo.h"

#include <memory>
#include <string>

namespace {

class EditSelection : public UiFormTest {
protected:
    void SetUp() override {
        UiFormTest::SetUp();
        Form->SetBounds(100, 100, 400, 300);
        Edit = new TEdit(Form.get());
        Edit->SetParent(Form.get());
        Form->Show();
    }
    std::string Sel() const {
        return std::to_string(Edit->SelStart()) + "+" + std::to_string(Edit->SelLength()) + " '" +
               Edit->SelText() + "'";
    }

    TEdit* Edit = nullptr;
};

TEST_F(EditSelection, ASelectionSetFromCodeStaysInsideTheText) {
    struct Case {
        int Start, Length;
        const char* Expected;
    };
    // With the five bytes of "hello", a start of -4 becomes 0 and one of 9 becomes 5. A length of
    // 99 from 2 is cut to the 3 that are left, and a length of -1 becomes 0.
    const Case cases[] = {
        {1, 3, "1+3 'ell'"}, {2, 99, "2+3 'llo'"}, {-4, 2, "0+2 'he'"},
        {9, 2, "5+0 ''"},    {3, -1, "3+0 ''"},
    };
    Edit->SetText("hello");
    for (const Case& c : cases) {
        // The start goes first, because the length is limited by the text that remains after it.
        Edit->SetSelStart(c.Start);
        Edit->SetSelLength(c.Length);
        EXPECT_EQ(Sel(), c.Expected) << c.Start << "," << c.Length;
    }
    Edit->SelectAll();
    EXPECT_EQ(Sel(), "0+5 'hello'");
    Edit->SetText("hi");
    EXPECT_EQ(Sel(), "0+2 'hi'") << "a shorter text cuts the selection";
    Edit->SetSelStart(2);
    Edit->SetText("");
    EXPECT_EQ(Sel(), "0+0 ''");
    Edit->SetText("longer");
    EXPECT_EQ(Sel(), "0+0 ''") << "a longer text leaves it where it was";
}

// The limit of 6 counts the text that stays. Of "abcdef" four bytes remain once "bc" is replaced,
// which leaves room for two, so "XY" goes in and the caret lands at 1 + 2 = 3.
TEST_F(EditSelection, SelTextReplacesTheSelectionWithinTheLimitsEvenWhenReadOnly) {
    Edit->SetText("abcdef");
    Edit->SetSelStart(1);
    Edit->SetSelLength(2);
    Edit->SetReadOnly(true);
    Edit->SetMaxLength(6);
    Edit->SetSelText("XYZW");
    EXPECT_EQ(Edit->Text(), "aXYdef") << "cut to the room the limit leaves";
    EXPECT_EQ(Sel(), "3+0 ''") << "the caret after what went in";
    EXPECT_TRUE(Edit->Modified());
    Edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(Edit->Text(), "AXYDEF");
    Edit->SetSelText("q");
    EXPECT_EQ(Edit->Text(), "AXYDEF") << "no room left";
    // A limit of 0 means no limit, so the same "q" that found no room before now goes in at the
    // caret, as "Q".
    Edit->SetMaxLength(0);
    Edit->SetSelText("q");
    EXPECT_EQ(Edit->Text(), "AXYQDEF") << "the case applies to what goes in";
}

TEST_F(EditSelection, KeysMoveAndExtendTheSelectionThatTypingReplaces) {
    Edit->SetText("h\xC3\xA9llo"); // the second character takes two bytes
    Edit->SelectAll();
    EXPECT_EQ(Sel(), "0+6 'h\xC3\xA9llo'");
    // Left drops the selection and puts the caret at its start, 0. Right then moves to 1, and
    // Shift+Right takes both bytes of the second character.
    UserInput::PressKey(VK_LEFT);
    UserInput::PressKey(VK_RIGHT);
    UserInput::PressKey(VK_RIGHT, ssShift);
    Run();
    EXPECT_EQ(Sel(), "1+2 '\xC3\xA9'") << "a whole character at a time";
    UserInput::TypeText("e");
    Run();
    EXPECT_EQ(Edit->Text(), "hello");
    EXPECT_EQ(Sel(), "2+0 ''");
    // From the caret at 2, Shift+End selects "llo" and Shift+Left gives up the last character,
    // leaving "ll".
    UserInput::PressKey(VK_END, ssShift);
    UserInput::PressKey(VK_LEFT, ssShift);
    Run();
    EXPECT_EQ(Sel(), "2+2 'll'") << "the anchor stays where the extending began";
    // Delete removes the selected "ll" and leaves "heo" with the caret at 2; the backspace then
    // takes the "e".
    UserInput::PressKey(VK_DELETE);
    UserInput::TypeText("\b");
    Run();
    EXPECT_EQ(Edit->Text(), "ho");
    EXPECT_EQ(Sel(), "1+0 ''");
}

TEST_F(EditSelection, TheSelectionAfterATypedChangeIsTheEditsOwnWhateverOnChangeSaw) {
    Edit->SetText("ab");
    std::string seen;
    Edit->OnChange = [&](TObject*) {
        seen += std::to_string(Edit->SelStart()) + "+" + std::to_string(Edit->SelLength()) + ";";
    };
    // The click puts the caret after "ab", so Shift+Left selects the "b" that the typed X
    // replaces.
    UserInput::ClickControl(Edit);
    UserInput::PressKey(VK_LEFT, ssShift);
    UserInput::TypeText("X");
    Run();
    EXPECT_EQ(Edit->Text(), "aX");
    EXPECT_EQ(seen, "1+1;") << "during the change the selection was the old one";
    EXPECT_EQ(Sel(), "2+0 ''");
}

TEST_F(EditSelection, AMemoInsertsItsLineBreaksAtTheCaret) {
    auto* memo = new TMemo(Form.get());
    memo->SetParent(Form.get());
    memo->SetText("onetwo");
    UserInput::ClickControl(memo);
    // The click leaves the caret at the end, 6, and three steps left bring it to 3. The break is
    // stored as two bytes, hence the caret at 5 afterwards.
    UserInput::PressKey(VK_LEFT);
    UserInput::PressKey(VK_LEFT);
    UserInput::PressKey(VK_LEFT);
    UserInput::TypeText("\r");
    Run();
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->SelStart(), 5);
}

TEST_F(EditSelection, AComboBoxEditSelectsAllWhenChosenOrEnteredAndAppendsAfterAClick) {
    auto* combo = new TComboBox(Form.get());
    combo->SetParent(Form.get());
    combo->SetTop(60);
    for (const char* s : {"Form1", "Form2"})
        combo->Items()->Add(s);
    UserInput::ChooseItem(combo, "Form2");
    UserInput::TypeText("D");
    Run();
    EXPECT_EQ(combo->Text(), "D") << "a chosen item's text is selected";
    // After a click the caret is at the end, so the text becomes "DM1". Two steps with Shift
    // select "M1", and the backspace removes it.
    UserInput::ClickControl(combo);
    UserInput::TypeText("M1");
    UserInput::PressKey(VK_LEFT, ssShift);
    UserInput::PressKey(VK_LEFT, ssShift);
    UserInput::TypeText("\b");
    Run();
    EXPECT_EQ(combo->Text(), "D");
    // The focus has to leave the combo box first, since its text is selected on entering. The
    // typed "Form1" then replaces the "D" and matches item 0.
    UserInput::FocusControl(Edit);
    UserInput::FocusControl(combo);
    UserInput::TypeText("Form1");
    Run();
    EXPECT_EQ(combo->Text(), "Form1");
    EXPECT_EQ(combo->ItemIndex(), 0);
}

} // namespace
