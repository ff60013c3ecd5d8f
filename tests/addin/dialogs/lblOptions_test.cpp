/*
 * Runs the label options dialog on a stored label class and checks two places after it closes: the
 * LabelClass string handed to the dialog and the LabelControl value in the registry. Tests set
 * both with StoreLabelClass, queue what the user does, and call RunWith, which queues the closing
 * button last and opens the dialog. IdeWithAcmeParts has to exist before that call, because
 * without it the box offers no classes.
 */
#include "addin/dialogs/lblOptions.h"

#include "acmeparts.h"
#include "dlgenv.h"

#include "addin/settings/regkeys.h"
#include "platform/controls/bevel.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/radiobutton.h"
#include "platform/registry/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// No value means the key or the value is missing, while an empty string is a stored empty name.
// The tests need the difference, as OK may store an empty name.
std::optional<std::string> StoredLabelClass() {
    TRegistry reg;
    if (!reg.OpenKey(LabelOptionsKey, false) || !reg.ValueExists("LabelControl"))
        return std::nullopt;
    return reg.ReadString("LabelControl");
}

struct Choice {
    // Starts at -2, because -1 already means that nothing is selected; a step that never ran is
    // thus told from an empty choice.
    int ItemIndex = -2;
    std::string Text;
};

class LabelOptionsTest : public DialogTest {
protected:
    void StoreLabelClass(const std::string& name) {
        LabelClass = name;
        Store(LabelOptionsKey, [&](TRegistry& reg) { reg.WriteString("LabelControl", name); });
    }
    void Look(Choice& into) const {
        Then([&into] {
            into = {DlgLabelOptions->cmbControlType->ItemIndex(),
                    DlgLabelOptions->cmbControlType->Text()};
        });
    }
    // LabelClass goes in as the starting class and holds the new one after OK. The checks after
    // closing show that neither the global pointer nor the owner still holds the dialog.
    TModalResult RunWith(const char* button) {
        UserInput::ClickControl(std::string("DlgLabelOptions.") + button);
        const TModalResult result = RunLabelOptionsDialog(&Owner, LabelClass);
        EXPECT_EQ(DlgLabelOptions, nullptr);
        EXPECT_EQ(Owner.ComponentCount(), 0);
        return result;
    }

    TComponent Owner{nullptr};
    std::string LabelClass; // the field list window's
};

TEST_F(LabelOptionsTest, TheStoredClassIsPreselectedWithoutRegardToCase) {
    IdeWithAcmeParts ide;
    // The last name has to find TAcmeCaption in spite of its capitals. Cancel must leave
    // LabelClass spelled as it was stored, so the dialog may not write back the spelling of its
    // own list.
    for (const char* stored : {"TLabel", "tlabel", "TACMECAPTION"}) {
        SCOPED_TRACE(stored);
        StoreLabelClass(stored);
        Choice shown;
        Look(shown);
        EXPECT_EQ(RunWith("CancelBtn"), mrCancel);
        EXPECT_GE(shown.ItemIndex, 0);
        EXPECT_TRUE(SameText(shown.Text, stored)) << shown.Text;
        EXPECT_EQ(LabelClass, stored);
    }
    ExpectNoErrors();
}

TEST_F(LabelOptionsTest, OffersTLabelAndItsDescendantsOnly) {
    IdeWithAcmeParts ide;
    std::vector<std::string> offered;
    Then([&] {
        TStrings* items = DlgLabelOptions->cmbControlType->Items();
        for (int i = 0; i < items->Count(); ++i)
            offered.push_back((*items)[i]);
    });
    RunWith("CancelBtn");
    EXPECT_THAT(offered, Contains("TLabel"));
    EXPECT_THAT(offered, Contains("TAcmeCaption"));
    EXPECT_THAT(offered, Not(Contains("TAcmeStaticText")));
    EXPECT_THAT(offered, Not(Contains("TDBText"))); // a label of the base class, no TLabel
    EXPECT_THAT(offered, Not(Contains("TEdit")));
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end(),
                               [](auto& a, auto& b) { return AnsiCompareText(a, b) < 0; }));
}

TEST_F(LabelOptionsTest, OkStoresTheChosenClassInTheWindowAndTheRegistry) {
    IdeWithAcmeParts ide;
    StoreLabelClass("TLabel");
    UserInput::ChooseItem("DlgLabelOptions.cmbControlType", "TAcmeCaption");
    EXPECT_EQ(RunWith("OKBtn"), mrOk);
    ExpectNoErrors();
    EXPECT_EQ(LabelClass, "TAcmeCaption");
    EXPECT_EQ(StoredLabelClass(), "TAcmeCaption");
}

// Neither name is among the offered classes, so the box opens on row -1 with an empty text. OK
// takes that text as it stands, and the earlier name is replaced with an empty one in LabelClass
// and in the registry.
TEST_F(LabelOptionsTest, AClassThatIsNotOfferedOpensUnselectedAndOkEmptiesIt) {
    IdeWithAcmeParts ide;
    for (const char* stored : {"TAcmeStaticText", "TNotInstalled"}) {
        SCOPED_TRACE(stored);
        StoreLabelClass(stored);
        Choice shown;
        Look(shown);
        EXPECT_EQ(RunWith("OKBtn"), mrOk);
        EXPECT_EQ(shown.ItemIndex, -1);
        EXPECT_EQ(shown.Text, "");
        EXPECT_EQ(LabelClass, "");
        EXPECT_EQ(StoredLabelClass(), "");
    }
    ExpectNoErrors();
}

TEST_F(LabelOptionsTest, CancelAfterAChoiceChangesNothing) {
    IdeWithAcmeParts ide;
    StoreLabelClass("TLabel");
    UserInput::ChooseItem("DlgLabelOptions.cmbControlType", "TAcmeCaption");
    EXPECT_EQ(RunWith("CancelBtn"), mrCancel);
    ExpectNoErrors();
    EXPECT_EQ(LabelClass, "TLabel");
    EXPECT_EQ(StoredLabelClass(), "TLabel");
}

TEST_F(LabelOptionsTest, WithoutToolServicesNothingIsOfferedAndOkStoresAnEmptyName) {
    StoreLabelClass("TLabel");
    // No count can be -1, so the 0 expected below comes from the step itself.
    int offered = -1;
    Then([&] { offered = DlgLabelOptions->cmbControlType->Items()->Count(); });
    EXPECT_EQ(RunWith("OKBtn"), mrOk);
    ExpectNoErrors();
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(LabelClass, "");
    EXPECT_EQ(StoredLabelClass(), "");
}

// Counts the errors instead of calling ExpectNoErrors, since three refused clicks are expected to
// leave three reports. The layout test checks the reason for the refusal: the group box around the
// buttons is disabled.
TEST_F(LabelOptionsTest, TheAlignmentChoicesNeverRespond) {
    IdeWithAcmeParts ide;
    StoreLabelClass("TLabel");
    for (const char* choice : {"RadioButton1", "RadioButton2", "RadioButton3"})
        UserInput::ClickControl(std::string("DlgLabelOptions.") + choice);
    // Starts as true, so that false can only come from the queued step having read the three
    // buttons.
    bool anyChecked = true;
    Then([&] {
        anyChecked = DlgLabelOptions->RadioButton1->Checked() ||
                     DlgLabelOptions->RadioButton2->Checked() ||
                     DlgLabelOptions->RadioButton3->Checked();
    });
    EXPECT_EQ(RunWith("OKBtn"), mrOk);
    EXPECT_FALSE(anyChecked);
    // Each click was refused: the choices are disabled.
    EXPECT_EQ(Errors.size(), 3u);
    EXPECT_EQ(LabelClass, "TLabel");
}

TEST_F(LabelOptionsTest, IsLaidOutAsDesigned) {
    // Tab order starts over within each parent, so OK and RadioButton1 both have 0. In the dialog
    // itself it runs OK, Cancel, class box, group box, which differs from the order of the rows.
    const ControlPlace places[] = {
        {"Bevel1", "DlgLabelOptions", 8, 8, 297, 161, -1},
        {"Label1", "DlgLabelOptions", 24, 24, 0, 0, -1},
        {"cmbControlType", "DlgLabelOptions", 96, 24, 193, 21, 2},
        {"GroupBox1", "DlgLabelOptions", 24, 56, 265, 105, 3},
        {"RadioButton1", "GroupBox1", 16, 24, 113, 17, 0},
        {"RadioButton2", "GroupBox1", 16, 48, 113, 17, 1},
        {"RadioButton3", "GroupBox1", 16, 72, 113, 17, 2},
        {"OKBtn", "DlgLabelOptions", 79, 180, 75, 25, 0},
        {"CancelBtn", "DlgLabelOptions", 159, 180, 75, 25, 1},
    };
    // The checks stand inside the step because the dialog's controls are gone once RunWith
    // returns.
    Then([&] {
        TDlgLabelOptions& d = *DlgLabelOptions;
        EXPECT_EQ(d.Caption(), "Label options");
        EXPECT_EQ(d.ClientWidth(), 313);
        EXPECT_EQ(d.ClientHeight(), 214);
        EXPECT_EQ(d.Position(), poScreenCenter);
        EXPECT_EQ(d.BorderStyle(), bsDialog);
        EXPECT_EQ(d.Bevel1->Shape(), bsFrame);
        EXPECT_EQ(d.cmbControlType->Style(), csDropDownList);
        EXPECT_TRUE(d.cmbControlType->Sorted());
        EXPECT_EQ(d.cmbControlType->Anchors(), AnchorBit(akTop) | AnchorBit(akRight));
        EXPECT_FALSE(d.GroupBox1->Enabled());
        EXPECT_TRUE(d.OKBtn->Default());
        EXPECT_TRUE(d.CancelBtn->Cancel());
        ExpectPlaced(d, places);
        EXPECT_THAT(
            (std::vector<std::string>{d.Label1->Caption(), d.GroupBox1->Caption(),
                                      d.RadioButton1->Caption(), d.RadioButton2->Caption(),
                                      d.RadioButton3->Caption(), d.OKBtn->Caption(),
                                      d.CancelBtn->Caption()}),
            ElementsAre("Label control:", "Alignment", "Top", "Center", "Button", "OK", "Cancel"));
    });
    RunWith("CancelBtn");
    ExpectNoErrors();
}

} // namespace
