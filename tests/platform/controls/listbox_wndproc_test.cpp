// A list box whose window procedure is replaced: the press is held back while the form takes
// the mouse, and handed back as a click when the button comes up without a drag.

#include "platform/app/uifixture.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/windows/capture.h"

#include <memory>
#include <string>

namespace {

// A press reaches ListWndProc, which stores it and gives the mouse to the form. The form's
// handlers then count moves and, at the release, either replay the press to the old procedure or
// log a drop. Down, Pressed and Moves carry the state between the two sides.
class HeldPress : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(100, 100, 200, 300); // client at 104,123
        List = new TListBox(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(0, 0, 150, 200); // items from 106,125, 13 pixels each
        List->SetMultiSelect(true);
        for (const char* s : {"NAME", "ID", "CITY", "ZIP"})
            List->Items()->Add(s);
        List->OnClick = [this](TObject*) { Log += "click;"; };
        // Saved before the replacement, as it is the only way left to the list box's own handling.
        Old = List->WindowProc;
        List->WindowProc = [this](TMessage& m) { ListWndProc(m); };
        Form->OnMouseMove = [this](TObject*, TShiftState, int, int) {
            if (Pressed)
                ++Moves;
        };
        Form->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
            if (Button != mbLeft || !Pressed)
                return;
            Pressed = false;
            ReleaseCapture();
            // Up to three moves still count as a click; the fourth makes it a drag.
            if (Moves <= 3) {
                // The stored press is copied for each call, because the procedure takes the
                // message by reference and may write to it. The replay goes to Old directly, since
                // ListWndProc would hold the press again.
                TMessage replay = Down;
                Old(replay);
                replay = Down;
                replay.Msg = WM_LBUTTONUP;
                Old(replay);
            } else {
                Log += "drop;";
            }
        };
        Form->Show();
    }
    void TearDown() override {
        // Destroys the list box too, while the members its handlers use still exist.
        Form.reset();
        UiTest::TearDown();
    }

    // Holds back only the plain left press, by returning without a call to Old. All other
    // messages, a double click among them, pass on.
    void ListWndProc(TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN) {
            Down = m;
            Pressed = true;
            Moves = 0;
            SetCapture(Form->Handle());
            Log += "held;";
            return;
        }
        Old(m);
    }

    // The screen position of an item's middle: item 1 is at y = 125 + 13 + 6 = 144.
    TPoint Item(int i) const { return Point(140, 125 + 13 * i + 6); }
    // One digit per item in list order, so "0100" means that only ID is selected.
    std::string Selection() const {
        std::string r;
        for (int i = 0; i < List->Items()->Count(); ++i)
            r += List->Selected(i) ? '1' : '0';
        return r;
    }

    std::unique_ptr<TForm> Form;
    TListBox* List = nullptr;
    TWndMethod Old;
    TMessage Down;
    bool Pressed = false;
    int Moves = 0;
    std::string Log;
};

// Two moves are within the limit, so the release over item 3 replays the press stored over item 1.
TEST_F(HeldPress, ThePressSelectsOnlyWhenReplayedAtTheRelease) {
    UserInput::MouseDown(Item(1));
    Run();
    EXPECT_EQ(Selection(), "0000") << "the list box has not seen the press";
    EXPECT_EQ(GetCapture(), Form->Handle());
    UserInput::MouseMove(Item(2));
    UserInput::MouseMove(Item(3));
    UserInput::MouseUp(Item(3));
    Run();
    EXPECT_EQ(Selection(), "0100") << "the click lands where the press was";
    EXPECT_EQ(List->ItemIndex(), 1);
    EXPECT_EQ(Log, "held;click;");
    EXPECT_EQ(GetCapture(), 0u);
}

// The keys travel in the stored message. Shift extends from 0 to 2, Ctrl takes 1 out again, and
// Ctrl+Shift adds 1 to 3.
TEST_F(HeldPress, ReplayedPressKeepsItsShiftAndCtrlState) {
    UserInput::Click(Item(0));
    UserInput::Click(Item(2), mbLeft, ssShift);
    Run();
    EXPECT_EQ(Selection(), "1110");
    UserInput::Click(Item(1), mbLeft, ssCtrl);
    Run();
    EXPECT_EQ(Selection(), "1010");
    EXPECT_EQ(List->SelCount(), 2);
    UserInput::Click(Item(3), mbLeft, ssShift | ssCtrl);
    Run();
    EXPECT_EQ(Selection(), "1111") << "Ctrl+Shift adds the range from the last click";
    UserInput::Click(Item(3));
    Run();
    EXPECT_EQ(Selection(), "0001");
}

// The moves are right of the list box, and the form gets them through the capture.
TEST_F(HeldPress, AMoveBeyondTheIgnoredOnesIsADragNotAClick) {
    UserInput::MouseDown(Item(0));
    for (int i = 0; i < 4; ++i)
        UserInput::MouseMove(Point(300 + i, 300));
    UserInput::MouseUp(Point(300, 300));
    Run();
    EXPECT_EQ(Selection(), "0000");
    EXPECT_EQ(Log, "held;drop;");
    EXPECT_EQ(Moves, 4) << "the moves went to the form, not the list box";
}

TEST_F(HeldPress, ADoubleClickPassesThroughToTheListBox) {
    int doubles = 0;
    List->OnDblClick = [&](TObject*) { ++doubles; };
    UserInput::DoubleClick(Item(2));
    Run();
    EXPECT_EQ(doubles, 1);
    EXPECT_TRUE(List->Selected(2));
}

TEST_F(HeldPress, ChoosingAnItemGoesThroughTheReplacedProcedureToo) {
    UserInput::ChooseItem(List, "CITY");
    UserInput::ChooseItem(List, 3, ssCtrl);
    Run();
    EXPECT_EQ(Selection(), "0011");
    EXPECT_EQ(Log, "held;click;held;click;");
    // There are four items, so index 9 is reported as an input error and selects nothing.
    UserInput::ChooseItem(List, 9);
    Run();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].ClassName, "EInputError");
}

} // namespace
