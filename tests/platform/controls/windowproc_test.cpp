// A control's replaceable window procedure: a kept old value passes messages on to what ran
// before, setting it back undoes the replacing, and exceptions go where they went before: to the
// caller of Perform, or to the application from a message the system delivered.

#include "platform/app/uifixture.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/rtl/exceptions.h"
#include "platform/windows/sendmessage.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Lies in the range Windows leaves to private messages, so it does not collide with a standard
// one.
constexpr std::uint32_t WM_PROBE = WM_USER + 7;

class WindowProc : public UiFormTest {
protected:
    void SetUp() override {
        UiFormTest::SetUp();
        Form->SetBounds(100, 100, 300, 200);
        Panel = Add(10);
        Other = Add(120);
        Form->Show();
    }
    TPanel* Add(int Left) {
        auto* p = new TPanel(Form.get());
        p->SetParent(Form.get());
        p->SetBounds(Left, 10, 100, 100);
        p->OnMouseMove = [this, Left](TObject*, TShiftState, int X, int) {
            Log += "own" + std::to_string(Left) + " " + std::to_string(X) + ";";
        };
        return p;
    }
    // A procedure that notes each message and passes it on to Old.
    TWndMethod Watcher(const std::string& Name, const TWndMethod& Old) {
        return [this, Name, Old](TMessage& m) {
            Log += Name + ";";
            Old(m);
        };
    }
    std::string Move(TControl* Control, int X = 5) {
        Log.clear();
        Control->Perform(WM_MOUSEMOVE, 0, MakeLParam(X, 5));
        return Log;
    }

    TPanel* Panel = nullptr;
    TPanel* Other = nullptr;
    std::string Log;
};

TEST_F(WindowProc, KeptProceduresPassMessagesOnInTurnAndSettingThemBackUndoesTheReplacing) {
    EXPECT_EQ(Move(Panel), "own10 5;");
    TWndMethod own = Panel->WindowProc;
    Panel->WindowProc = Watcher("inner", own);
    EXPECT_EQ(Move(Panel), "inner;own10 5;");
    TWndMethod inner = Panel->WindowProc;
    Panel->WindowProc = Watcher("outer", inner);
    EXPECT_EQ(Move(Panel), "outer;inner;own10 5;");
    Log.clear();
    // Calling the kept value directly skips both watchers, and X is 7 to tell this message from
    // the ones Move sends.
    TMessage m{WM_MOUSEMOVE, 0, MakeLParam(7, 5), 0};
    own(m);
    EXPECT_EQ(Log, "own10 7;") << "what was kept first still runs the control's own";
    // Setting back the middle value drops the outermost watcher alone; the inner one is part of
    // the kept value and stays.
    Panel->WindowProc = inner;
    EXPECT_EQ(Move(Panel), "inner;own10 5;");
    // Replacing and restoring again and again must leave no layers behind, or "again;" would show
    // up in the next trace.
    for (int i = 0; i < 3; ++i) {
        TWndMethod kept = Panel->WindowProc;
        Panel->WindowProc = Watcher("again", kept);
        Panel->WindowProc = kept;
    }
    EXPECT_EQ(Move(Panel), "inner;own10 5;");
    Panel->WindowProc = own;
    EXPECT_EQ(Move(Panel), "own10 5;");
    EXPECT_EQ(Move(Other), "own120 5;");
}

TEST_F(WindowProc, OneControlsProcedureGivenToAnotherRunsForTheFirst) {
    // The procedure stays bound to the control it was read from, so a move sent to Other is logged
    // as own10.
    Other->WindowProc = Panel->WindowProc;
    EXPECT_EQ(Move(Other), "own10 5;");
    // The old value is copied before the assignment, so the watcher passes messages on to it and
    // not to itself.
    Panel->WindowProc = Watcher("watch", TWndMethod(Panel->WindowProc));
    // Other still holds the earlier procedure and does not follow the change on Panel, so it has
    // to be given the new one.
    Other->WindowProc = Panel->WindowProc;
    EXPECT_EQ(Move(Other), "watch;own10 5;");
    // Emptying the first panel's property leaves the copy held by the other working. Sending to
    // the emptied panel throws as a call of any empty std::function does.
    Panel->WindowProc = nullptr;
    EXPECT_FALSE(Panel->WindowProc);
    EXPECT_TRUE(Other->WindowProc);
    EXPECT_THROW(Panel->Perform(WM_MOUSEMOVE, 0, 0), std::bad_function_call);
    EXPECT_EQ(Move(Other), "watch;own10 5;");
}

TEST_F(WindowProc, AProcedureMaySetBackTheKeptOneWhileItRuns) {
    TWndMethod own = Panel->WindowProc;
    Panel->WindowProc = [this, own](TMessage& m) {
        // Taken out first: setting the procedure ends this one.
        TPanel* panel = Panel;
        std::string* log = &Log;
        // The assignment on the next line destroys the running lambda along with its captured this
        // and own, so everything needed afterwards has to be a local copy.
        TWndMethod kept = own;
        panel->WindowProc = kept;
        *log += "once;";
        kept(m);
    };
    EXPECT_EQ(Move(Panel), "once;own10 5;");
    // The first move already put the old procedure back, so "once;" does not appear again.
    EXPECT_EQ(Move(Panel), "own10 5;");
}

TEST_F(WindowProc, ExceptionsReachPerformsCallerOrTheApplicationFromADeliveredMessage) {
    TWndMethod own = Panel->WindowProc;
    Panel->WindowProc = [this, own](TMessage& m) {
        // The probe throws before anything is logged; other messages are noted and passed on, so
        // the panel's own handler can throw as well.
        if (m.Msg == WM_PROBE)
            throw EConvertError("from the replaced procedure");
        Log += "passed;";
        own(m);
    };
    Panel->OnMouseMove = [](TObject*, TShiftState, int, int) {
        throw EAbort("from the control's own");
    };
    // Perform is a plain call, so both exceptions come straight back, EAbort included, and the
    // application hears of neither.
    EXPECT_THROW(Panel->Perform(WM_PROBE, 0, 0), EConvertError);
    EXPECT_THROW(Panel->Perform(WM_MOUSEMOVE, 0, 0), EAbort);
    EXPECT_TRUE(Errors.empty());
    // The mouse move just performed has logged "passed;", which would otherwise be counted with
    // the delivered messages.
    Log.clear();
    // Delivery through the window handle catches the exception and reports it to the application,
    // so the sender simply gets a return value.
    SendMessage(Panel->Handle(), WM_PROBE, 0, 0);
    EXPECT_EQ(SendMessage(Panel->Handle(), WM_MOUSEMOVE, 0, 0), 0);
    Other->OnMouseMove = [](TObject*, TShiftState, int, int) {
        throw EConvertError("from the other's own");
    };
    // This panel's procedure was never replaced, which shows that an exception from ordinary
    // handling takes the same way to the application.
    SendMessage(Other->Handle(), WM_MOUSEMOVE, 0, 0);
    // The single entry comes from the delivered mouse move; the probe threw before logging, and
    // the other panel has no logging procedure.
    EXPECT_EQ(Log, "passed;");
    ASSERT_EQ(Errors.size(), 2u) << "EAbort says nothing";
    EXPECT_EQ(Errors[0].Message, "from the replaced procedure");
    EXPECT_EQ(Errors[1].Message, "from the other's own");
}

} // namespace
