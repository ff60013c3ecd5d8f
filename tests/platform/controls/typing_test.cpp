// Typing changes a control's text in place: a long text typed arrives exactly as typed, and a
// memo's lines after any run of edits are the lines its text gives when set from code.

#include "platform/app/uifixture.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/memo.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class Typing : public UiFormTest {
protected:
    void SetUp() override {
        UiFormTest::SetUp();
        Form->SetBounds(100, 100, 500, 400);
        Form->Show();
    }
    template <class T> T* Place(int Top) {
        auto* control = new T(Form.get());
        control->SetParent(Form.get());
        control->SetTop(Top);
        return control;
    }
};

std::vector<std::string> LinesOf(const TCustomMemo& memo) {
    std::vector<std::string> lines;
    for (int i = 0; i < memo.Lines()->Count(); ++i)
        lines.push_back((*memo.Lines())[i]);
    return lines;
}

// The lines that the memo's text gives when set from code afresh.
std::vector<std::string> LinesSetFromCode(const std::string& text) {
    // This memo has no owner or parent and never sees an edit, so its lines come from the text
    // alone. That makes it the reference for memos that were edited step by step.
    TMemo fresh(nullptr);
    fresh.SetText(text);
    return LinesOf(fresh);
}

// Words, capitals, digits and punctuation, with a line break (CR) every few words when asked.
std::string LongText(std::size_t size, bool breaks) {
    // Stepping by 7 modulo 8 visits all eight words before repeating, in the order 0, 7, 6, 5 and
    // so on.
    const char* const words[] = {"Field", "list", "of", "the", "form,", "TDBEdit", "42", "x:y"};
    std::string text;
    // With breaks on, every ninth word is followed by CR instead of a space. The loop may
    // overshoot the size, so the text is cut afterwards, possibly inside a word.
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += words[i * 7 % 8];
        text += breaks && i % 9 == 8 ? '\r' : ' ';
    }
    text.resize(size);
    return text;
}

TEST_F(Typing, ALongTextArrivesExactlyAsTyped) {
    const std::string text = LongText(200000, false);
    auto* edit = Place<TEdit>(0);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    auto* combo = Place<TComboBox>(40);
    // The item equals the first word of the text, so the typed text matches it for a moment; the
    // complete text matches nothing, hence the index -1 at the end.
    combo->Items()->Add("Field");
    auto* memo = Place<TMemo>(80);

    UserInput::TypeInto(edit, text);
    UserInput::TypeInto(combo, text);
    const std::string lines = LongText(200000, true);
    UserInput::TypeInto(memo, lines);
    Run();
    // The comparison is done inside EXPECT_TRUE because EXPECT_EQ would print both strings of
    // 200000 characters on a failure.
    EXPECT_TRUE(edit->Text() == text) << "the edit's text differs";
    // One change event per typed character, with none merged or lost.
    EXPECT_EQ(changes, static_cast<int>(text.size()));
    EXPECT_TRUE(combo->Text() == text) << "the combo box's text differs";
    EXPECT_EQ(combo->ItemIndex(), -1);

    std::string withBreaks; // the memo's Enter makes CR LF
    for (char c : lines)
        withBreaks += c == '\r' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(memo->Text() == withBreaks) << "the memo's text differs";
    // Caret positions count CR and LF separately, so the caret stands at the full length of the
    // converted text.
    EXPECT_EQ(memo->SelStart(), static_cast<int>(withBreaks.size()));
    EXPECT_TRUE(LinesOf(*memo) == LinesSetFromCode(withBreaks)) << "the memo's lines differ";
}

TEST_F(Typing, AMemosLinesFollowEditsAtLineBreaks) {
    // Caret and Length count characters of Before, with CR and LF as one each. Pasted is put in
    // after the typing, and nullptr means no paste.
    struct Case {
        const char* Name;
        std::string Before;
        int Caret;         // where the selection starts
        int Length;        // how much is selected
        std::string Typed; // typed; '\x7f' stands for Delete
        const char* Pasted;
        std::string After;
    };
    // In "one\r\ntwo" position 5 is just after the LF, so Backspace takes the LF alone and the CR
    // stays. In the selection case, positions 2 to 9 run from the "e" through the second LF, which
    // leaves "on" and "three" around the typed Z. Typed Enter becomes CR LF, while pasted breaks
    // are kept as they are.
    const Case cases[] = {
        {"Enter in a line", "onetwo", 3, 0, "\r", nullptr, "one\r\ntwo"},
        {"Backspace joins lines", "one\r\ntwo", 5, 0, "\b", nullptr, "one\rtwo"},
        {"Backspace a lone break", "ab\ncd", 3, 0, "\b", nullptr, "abcd"},
        {"Delete at a line's end", "ab\rcd", 2, 0, "\x7f", nullptr, "abcd"},
        {"between CR and LF", "ab\r\ncd", 3, 0, "X", nullptr, "ab\rX\ncd"},
        {"a selection over lines", "one\r\ntwo\r\nthree", 2, 8, "Z", nullptr, "onZthree"},
        {"LF pasted after a CR", "a\rb", 2, 0, "", "\nX", "a\r\nXb"},
        {"CR pasted before an LF", "a\nb", 1, 0, "", "x\r", "ax\r\nb"},
        {"CR removed before an LF", "a\r\r\nb", 1, 1, "\b", nullptr, "a\r\nb"},
        {"a letter removed between CR and LF", "a\rX\nb", 2, 1, "\b", nullptr, "a\r\nb"},
        {"lines pasted mid-line", "headtail", 4, 0, "", "1\r\n2\n3\r4", "head1\r\n2\n3\r4tail"},
        {"typing at the end after a break", "ab\r\n", 4, 0, "cd\rxy", nullptr, "ab\r\ncd\r\nxy"},
        {"typing into an empty memo", "", 0, 0, "a\rb", nullptr, "a\r\nb"},
        {"everything deleted", "a\r\nb", 0, 4, "\b", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* memo = Place<TMemo>(0);
        memo->SetText(c.Before);
        // Focus is handled before the caret is set, so that whatever focusing does to the
        // selection cannot undo the case's starting point.
        UserInput::FocusControl(memo);
        Run();
        memo->SetSelStart(c.Caret);
        memo->SetSelLength(c.Length);
        // Keys go one at a time because Delete is a key press and not a character that could be
        // typed.
        for (char k : c.Typed)
            if (k == '\x7f')
                UserInput::PressKey(VK_DELETE);
            else
                UserInput::TypeText(std::string(1, k));
        // The typed keys must have taken effect before the paste, which goes in at the caret they
        // leave.
        Run();
        if (c.Pasted)
            memo->SetSelText(c.Pasted);
        EXPECT_EQ(memo->Text(), c.After);
        EXPECT_EQ(LinesOf(*memo), LinesSetFromCode(c.After));
        // The form would free the memo only at the end of the test; deleting it here keeps the
        // cases from piling up at the same place.
        delete memo;
    }
}

TEST_F(Typing, AMemosLinesFollowAnyRunOfEdits) {
    auto* memo = Place<TMemo>(0);
    memo->SetText("first\r\nsecond\nthird\rfourth");
    UserInput::FocusControl(memo);
    // The seed is fixed, so every run makes the same edits and a failing step number can be
    // reproduced.
    std::mt19937 random(20);
    // Lone CRs and LFs at the edges of a paste can meet their counterpart in the text and form a
    // pair, or split one that is there.
    const char* const pastes[] = {"\r", "\n", "\r\n", "x\r", "\ny", "p\r\nq", "", "word"};
    // Gives 0 to n - 1; n must be positive.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 3000; ++step) {
        const int size = static_cast<int>(memo->Text().size());
        switch (pick(6)) {
        case 0:
            // The extra 1 allows the position after the last character.
            memo->SetSelStart(pick(size + 1));
            // About one move in four asks for a selection, of 0 to 5 characters, which may reach
            // past the end of the text.
            memo->SetSelLength(pick(4) == 0 ? pick(6) : 0);
            break;
        case 1:
            memo->SetSelText(pastes[pick(8)]);
            break;
        case 2:
            UserInput::TypeText(std::string(1, "ab\r\b"[pick(4)]));
            break;
        case 3:
            UserInput::PressKey(pick(2) ? VK_DELETE : VK_LEFT);
            break;
        // Two of the six choices land here and add three letters, so the text tends to grow
        // despite the deletions.
        default:
            UserInput::TypeText("abc");
            break;
        }
        // Each edit is handled before the check, and before the next step reads the text's size.
        Run();
        ASSERT_EQ(LinesOf(*memo), LinesSetFromCode(memo->Text())) << "after step " << step;
        // Lines changed from code come back into the text, and typing goes on from there.
        if (step % 500 == 499) {
            // Happens at steps 499, 999 and so on up to 2999. The last 7 characters are the CR LF
            // and the five letters of the added line.
            memo->Lines()->Add("added");
            ASSERT_EQ(memo->Text().substr(memo->Text().size() - 7), "\r\nadded");
        }
    }
}

} // namespace
