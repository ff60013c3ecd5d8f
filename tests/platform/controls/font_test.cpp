/*
 * Checks how a font change travels through a tree of controls. A control whose own font is changed
 * stops following its parent, and the change passes to those below that still follow. One test
 * applies a table of changes to small trees, and the other looks at the order in which a label and
 * a handler on its font hear of a change.
 */
#include "platform/app/uifixture.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class ControlFonts : public UiTest {};

// A label for failure messages and an edit to make on whichever font is passed in.
struct FontChange {
    const char* What;
    std::function<void(TFont&)> Make;
};

// Built on the first call and shared afterwards. Each entry has to differ from the font that a new
// form has, because the test expects the changed font to be unlike the form's.
const std::vector<FontChange>& EveryKindOfChange() {
    static const std::vector<FontChange> changes = {
        {"name", [](TFont& f) { f.SetName("Courier New"); }},
        {"height", [](TFont& f) { f.SetHeight(-16); }},
        {"size", [](TFont& f) { f.SetSize(12); }},
        {"style", [](TFont& f) { f.SetStyle(FontStyleBit(fsItalic)); }},
        {"color", [](TFont& f) { f.SetColor(clRed); }},
        {"charset", [](TFont& f) { f.SetCharset(238); }},
        {"pitch", [](TFont& f) { f.SetPitch(fpFixed); }},
        {"assign",
         [](TFont& f) {
             TFont other;
             other.SetHeight(-20);
             other.SetStyle(FontStyleBit(fsBold) | FontStyleBit(fsUnderline));
             f.Assign(&other);
         }},
    };
    return changes;
}

// Both forms are made anew for each change, so no change builds on an earlier one. The first tree
// is form, panel, inner, label: the form owns them all, but it is the chain of parents that fonts
// follow.
TEST_F(ControlFonts, EveryChangeReachesTheControlAndItsChildrenAllTheWayDown) {
    for (const FontChange& change : EveryKindOfChange()) {
        SCOPED_TRACE(change.What);
        TForm form(nullptr);
        auto* panel = new TPanel(&form);
        panel->SetParent(&form);
        auto* inner = new TPanel(&form);
        inner->SetParent(panel);
        auto* label = new TLabel(&form);
        label->SetParent(inner);

        // A change of the middle panel's own font makes it leave its parent's and passes on.
        change.Make(*inner->Font());
        EXPECT_FALSE(inner->ParentFont());
        EXPECT_FALSE(inner->Font()->SameAs(*form.Font()));
        EXPECT_TRUE(panel->ParentFont());
        EXPECT_TRUE(panel->Font()->SameAs(*form.Font()));
        EXPECT_TRUE(label->ParentFont());
        EXPECT_TRUE(label->Font()->SameAs(*inner->Font()));

        // The same change to the form's font reaches the outer panel, and stops at the one
        // that has a font of its own.
        TForm other(nullptr);
        auto* follower = new TPanel(&other);
        follower->SetParent(&other);
        auto* grandchild = new TLabel(&other);
        grandchild->SetParent(follower);
        change.Make(*other.Font());
        EXPECT_FALSE(other.ParentFont());
        EXPECT_TRUE(follower->ParentFont());
        EXPECT_TRUE(follower->Font()->SameAs(*other.Font()));
        EXPECT_TRUE(grandchild->ParentFont());
        EXPECT_TRUE(grandchild->Font()->SameAs(*other.Font()));
        // Now the form's font has had the same change as the inner panel's, so comparing the two
        // fonts would prove nothing. That the inner panel kept its own is read from ParentFont
        // instead.
        form.Font()->Assign(other.Font());
        EXPECT_TRUE(panel->Font()->SameAs(*other.Font()));
        EXPECT_FALSE(inner->ParentFont());
    }
}

TEST_F(ControlFonts, AHandlerOnAControlsFontRunsAfterTheControlHeardOfTheChange) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("0000");
    // The width in the regular style, to compare with the bold one and with the one after the
    // return to the parent's font.
    const int narrow = label->Width();
    std::vector<std::string> seen;
    // Records what the label looks like at the moment of the call. An entry with "own" and the
    // bold width shows that the label had already left its parent's font and resized itself.
    label->Font()->OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, label->Font());
        seen.push_back(std::string(label->ParentFont() ? "parent" : "own") + " " +
                       std::to_string(label->Width()));
    };
    label->Font()->SetStyle(FontStyleBit(fsBold));
    label->Font()->SetStyle(FontStyleBit(fsBold)); // no change: nobody hears
    EXPECT_GT(label->Width(), narrow);
    EXPECT_EQ(seen, std::vector<std::string>{"own " + std::to_string(label->Width())});

    // Following the parent again is a change of the font as well.
    label->SetParentFont(true);
    EXPECT_EQ(label->Width(), narrow);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "parent " + std::to_string(narrow));
}

} // namespace
