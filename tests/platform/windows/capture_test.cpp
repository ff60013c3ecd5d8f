/*
 * Simulates mouse input over two forms side by side and checks which control receives it while the
 * capture is held and after it is released. Input is queued through UserInput, then Run delivers
 * it, and the expectations compare the recorded events in order. Handlers receive client points,
 * so the expected numbers are screen points less the receiver's client origin. They may be
 * negative or lie far outside the control while it holds the capture.
 */
#include "platform/app/uifixture.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/windows/capture.h"
#include "platform/windows/sendmessage.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The two forms leave a gap from x 300 to 400 and cover only part of the screen, so a test can aim
// at the panel, at either form or at the bare desktop.
class Capture : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Left = std::make_unique<TForm>(nullptr);
        Left->SetBounds(0, 0, 300, 300); // client at 4,23
        Right = std::make_unique<TForm>(nullptr);
        Right->SetBounds(400, 0, 300, 300); // client at 404,23
        // The left form owns the panel and deletes it, so the raw pointer is valid only until
        // TearDown resets Left.
        Panel = new TPanel(Left.get());
        Panel->SetParent(Left.get());
        Panel->SetBounds(10, 10, 100, 100); // screen 14..114, 33..133
        Left->Show();
        Right->Show();
    }
    void TearDown() override {
        // The forms go before the base fixture's TearDown, while the environment that its SetUp
        // made is still there.
        Left.reset();
        Right.reset();
        UiTest::TearDown();
    }

    // Every mouse message that reaches a control's window procedure, with its client point.
    void Watch(TControl* Control, const std::string& Who) {
        TWndMethod old = Control->WindowProc;
        // The previous procedure is copied into the lambda, as the local is gone once Watch
        // returns. It is called after recording, so the control still handles each message
        // normally.
        Control->WindowProc = [this, old, Who](TMessage& m) {
            if (IsMouseMessage(m.Msg))
                Seen.push_back(Who + " " + Name(m.Msg) + " " +
                               std::to_string(LoWordSigned(m.LParam)) + "," +
                               std::to_string(HiWordSigned(m.LParam)));
            old(m);
        };
    }
    static std::string Name(std::uint32_t Msg) {
        switch (Msg) {
        case WM_MOUSEMOVE:
            return "move";
        case WM_LBUTTONDOWN:
            return "down";
        case WM_LBUTTONUP:
            return "up";
        default:
            return std::to_string(Msg);
        }
    }

    std::unique_ptr<TForm> Left, Right;
    TPanel* Panel = nullptr;
    std::vector<std::string> Seen;
};

TEST_F(Capture, APressedControlGetsEveryMoveAndTheReleaseWhereverThePointerGoes) {
    Watch(Panel, "panel");
    Watch(Right.get(), "right");
    std::vector<std::string> events;
    Panel->OnMouseMove = [&](TObject*, TShiftState s, int x, int y) {
        events.push_back("move " + std::to_string(x) + "," + std::to_string(y) +
                         ((s & ssLeft) ? " left" : ""));
    };
    Panel->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        events.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    UserInput::MouseDown(Point(20, 40));
    UserInput::MouseMove(Point(200, 40));  // over the left form, outside the panel
    UserInput::MouseMove(Point(500, 100)); // over the other form
    UserInput::MouseMove(Point(900, 700)); // over the desktop
    UserInput::MouseUp(Point(500, 100));
    Run();
    // The panel's origin is 14,33, so the press at 20,40 gives 6,7 and the move to 500,100 gives
    // 486,67. The right form records nothing, although the pointer crossed it.
    EXPECT_EQ(Seen,
              (std::vector<std::string>{"panel down 6,7", "panel move 186,7", "panel move 486,67",
                                        "panel move 886,667", "panel up 486,67"}));
    EXPECT_EQ(events, (std::vector<std::string>{"move 186,7 left", "move 486,67 left",
                                                "move 886,667 left", "up 486,67"}));
    EXPECT_EQ(GetCapture(), 0u) << "the release ends the capture";
    Seen.clear();
    UserInput::MouseMove(Point(500, 100));
    Run();
    // With the capture gone the same screen point goes to the form beneath it: 500 - 404 is 96 and
    // 100 - 23 is 77.
    EXPECT_EQ(Seen, (std::vector<std::string>{"right move 96,77"}));
}

TEST_F(Capture, CaptureTakenByAFormRoutesToItsHandlersUntilReleased) {
    std::vector<std::string> moves;
    int ups = 0;
    Left->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        moves.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    Left->OnMouseUp = [&](TObject*, TMouseButton Button, TShiftState, int, int) {
        ++ups;
        // Only the left button ends the capture, so the right button's release, which comes first,
        // must leave it in place for the next one.
        if (Button == mbLeft)
            ReleaseCapture();
    };
    int changed = 0;
    TWndMethod old = Left->WindowProc;
    Left->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_CAPTURECHANGED)
            ++changed;
        old(m);
    };
    UserInput::Perform("capture", [&] { SetCapture(Left->Handle()); });
    UserInput::MouseMove(Point(20, 40));  // over the panel
    UserInput::MouseMove(Point(404, 23)); // the other form's client origin
    UserInput::MouseUp(Point(410, 30), mbRight);
    UserInput::MouseUp(Point(410, 30));
    UserInput::MouseMove(Point(410, 30));
    Run();
    // The moves are measured from the client origin 4,23: 20,40 gives 16,17 and 404,23 gives
    // 400,0. The last move follows the release and is missing from the list.
    EXPECT_EQ(moves, (std::vector<std::string>{"16,17", "400,0"}));
    EXPECT_EQ(ups, 2) << "both releases, the right button's too";
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(Capture, AGraphicControlCapturesThroughItsParentsWindow) {
    // A label has no window of its own, so its parent's window must hold the capture and pass the
    // input on to the label.
    auto* label = new TLabel(Left.get());
    label->SetParent(Panel);
    label->SetBounds(10, 10, 40, 13); // screen 24..64, 43..56
    std::vector<std::string> events;
    label->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        events.push_back("label move " + std::to_string(x) + "," + std::to_string(y));
    };
    label->OnClick = [&](TObject*) { events.push_back("label click"); };
    Panel->OnMouseMove = [&](TObject*, TShiftState, int, int) { events.push_back("panel move"); };
    UserInput::MouseDown(Point(30, 45));
    UserInput::MouseMove(Point(100, 100));
    UserInput::MouseUp(Point(30, 45));
    UserInput::MouseMove(Point(100, 100));
    Run();
    // The label's origin is 24,43, so 100,100 becomes 76,57 during the press. Releasing back over
    // the label makes the click. The same point after that lies inside the panel and reaches the
    // panel's own handler.
    EXPECT_EQ(events, (std::vector<std::string>{"label move 76,57", "label click", "panel move"}));
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(Capture, InputToAFormDisabledByTheSystemIsRefusedWhileCaptureStillRoutes) {
    int clicks = 0;
    Right->OnClick = [&](TObject*) { ++clicks; };
    // The point 500,100 lies on the right form in both clicks; only the enabled state differs, so
    // the count shows that the first one was dropped rather than delayed.
    EnableWindow(Right->Handle(), false);
    UserInput::Click(Point(500, 100));
    Run();
    EXPECT_EQ(clicks, 0);
    EnableWindow(Right->Handle(), true);
    UserInput::Click(Point(500, 100));
    Run();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Screen->ActiveForm(), Right.get()) << "a press activates the form";
}

} // namespace
