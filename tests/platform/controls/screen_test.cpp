// The screen's size as the desktop's: maximized forms fill it and follow it when it changes.

#include "platform/app/uifixture.h"
#include "platform/controls/form.h"
#include "platform/rtl/exceptions.h"

#include <memory>
#include <string>

namespace {

// The tests resize the global Screen, which outlives each of them, so the fixture puts its size
// back after every test.
class ScreenSize : public UiTest {
protected:
    void TearDown() override {
        // These are the dimensions the refusal test below expects to find at its start.
        Screen->SetSize(1024, 768);
        UiTest::TearDown();
    }

    // The form has no owner, so the returned pointer alone frees it. Left 40 plus width 300 and
    // top 30 plus height 200 give the Rect(40, 30, 340, 230) the tests compare with.
    static std::unique_ptr<TForm> MakeForm(const char* name) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName(name);
        form->SetBounds(40, 30, 300, 200);
        return form;
    }
};

TEST_F(ScreenSize, AMaximizedFormFillsTheWorkAreaFollowsItAndGoesBackWhenMadeNormal) {
    auto form = MakeForm("frBig");
    auto plain = MakeForm("frPlain");
    // Set before the form is shown, the state is only remembered; Show() is what applies it.
    form->SetWindowState(wsMaximized);
    EXPECT_EQ(form->BoundsRect(), Rect(40, 30, 340, 230)) << "hidden, it keeps its bounds";
    form->Show();
    plain->Show();
    EXPECT_EQ(form->BoundsRect(), Screen->WorkAreaRect());

    Screen->SetSize(1280, 720);
    EXPECT_EQ(Screen->Width(), 1280);
    EXPECT_EQ(Screen->Height(), 720);
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1280, 720));
    EXPECT_EQ(plain->BoundsRect(), Rect(40, 30, 340, 230)) << "a normal form stays";

    // The normal bounds survive both the maximizing and the change of screen size in between.
    form->SetWindowState(wsNormal);
    EXPECT_EQ(form->BoundsRect(), Rect(40, 30, 340, 230));
    Screen->SetSize(800, 600);
    EXPECT_EQ(form->BoundsRect(), Rect(40, 30, 340, 230));
}

TEST_F(ScreenSize, ADesignedFormKeepsTheBoundsOfItsFile) {
    auto form = MakeForm("frDesigned");
    // At design time the maximized state is kept as a property value but never acted on, neither
    // by Show() nor by a new screen size.
    form->SetDesigning(true);
    form->SetWindowState(wsMaximized);
    form->Show();
    Screen->SetSize(1280, 720);
    EXPECT_EQ(form->BoundsRect(), Rect(40, 30, 340, 230));
    EXPECT_EQ(form->WindowState(), wsMaximized) << "as the file says";
}

// What a smaller screen cuts off comes back onto it, shown then or shown later: a sizeable
// window shrinks where it stands, a fixed one (or one too near the far edge) moves.
TEST_F(ScreenSize, AWindowTheScreenCutsOffComesBackOntoIt) {
    struct TCase {
        const char* name;
        TFormBorderStyle style;
        TRect bounds;
        TRect fitted;
    };
    const TCase cases[] = {
        {"a tool window below the main one", bsSizeToolWin, Rect(0, 110, 172, 700),
         Rect(0, 110, 172, 666)},
        {"a main window as wide as the old screen", bsSizeable, Rect(0, 0, 1024, 105),
         Rect(0, 0, 970, 105)},
        {"a dialog of fixed size", bsDialog, Rect(800, 500, 1000, 700), Rect(770, 466, 970, 666)},
        {"a sizeable window near the far edge", bsSizeable, Rect(860, 100, 1010, 300),
         Rect(820, 100, 970, 300)},
        {"a window inside the screen", bsSizeable, Rect(40, 30, 340, 230), Rect(40, 30, 340, 230)},
    };
    for (const TCase& c : cases) {
        for (const bool shownAfter : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shownAfter ? ", shown after" : ", shown before"));
            Screen->SetSize(1024, 768);
            auto form = MakeForm("frTool");
            form->SetBorderStyle(c.style);
            form->SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Width(), c.bounds.Height());
            if (!shownAfter)
                form->Show();
            Screen->SetSize(970, 666);
            if (shownAfter)
                form->Show();
            EXPECT_EQ(form->BoundsRect(), c.fitted);
        }
    }
}

TEST_F(ScreenSize, ASizeThatIsNotPositiveIsRefusedAndChangesNothing) {
    // Each call pairs a bad dimension with a good one, so a size applied halfway would show up as
    // height 600 or width 800 in the checks below.
    EXPECT_THROW(Screen->SetSize(0, 600), EInvalidOperation);
    EXPECT_THROW(Screen->SetSize(800, -1), EInvalidOperation);
    EXPECT_EQ(Screen->Width(), 1024);
    EXPECT_EQ(Screen->Height(), 768);
}

} // namespace
