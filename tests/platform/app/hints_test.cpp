// The hint shown for the control under the pointer, found as the library finds it.

#include "platform/app/hints.h"
#include "platform/app/uifixture.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"

#include <memory>

namespace {

TEST(Hints, TheShortHintIsTheTextBeforeTheFirstBar) {
    EXPECT_EQ(GetShortHint("Open|Opens a file|more"), "Open");
    EXPECT_EQ(GetShortHint("Two\r\nlines"), "Two\r\nlines");
    // A leading bar gives an empty short hint; the long part does not stand in for it.
    EXPECT_EQ(GetShortHint("|long only"), "");
}

class HintOf : public UiFormTest {
protected:
    void SetUp() override {
        UiFormTest::SetUp();
        Form->SetName("frHints");
        Panel = new TPanel(Form.get());
        Panel->SetParent(Form.get());
        Edit = new TEdit(Form.get());
        Edit->SetParent(Panel);
    }
    TPanel* Panel = nullptr;
    TEdit* Edit = nullptr;
};

TEST_F(HintOf, TheNearestControlThatShowsHintsGivesTheNearestHintText) {
    Edit->SetHint("Edit's own|long");
    EXPECT_EQ(HintToShow(Edit), "") << "ShowHint is off everywhere";

    Panel->SetHint("Panel's");
    Panel->SetShowHint(true);
    EXPECT_TRUE(Edit->ShowHint()) << "the edit takes its parent's setting";
    EXPECT_EQ(HintToShow(Edit), "Edit's own");
    Edit->SetHint("");
    EXPECT_EQ(HintToShow(Edit), "Panel's") << "an empty hint is the parent's";

    // The edit followed the panel's setting until now. Its own false now holds against the panel's
    // true, so its text is passed over though it is not empty.
    Edit->SetShowHint(false);
    Edit->SetHint("Edit's own");
    EXPECT_EQ(HintToShow(Edit), "Panel's") << "the edit does not show; the panel does, its own";

    Form->SetDesigning(true);
    EXPECT_EQ(HintToShow(Panel), "") << "no hints on a form being designed";
    EXPECT_EQ(HintToShow(nullptr), "");
}

} // namespace
