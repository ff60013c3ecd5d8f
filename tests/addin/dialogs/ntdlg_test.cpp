/*
 * Tests the dialog that edits the list of control types: it opens on the lines of ControlBox,
 * shows them in its own list for adding and deleting, and on OK writes the result back to
 * ControlBox and to ComboText in the registry. The fixture fills both beforehand; a test then
 * queues input and calls RunWith, which adds the closing click and opens the dialog. Steps inside
 * the dialog reach it through Dialog(), and Cancel must leave both places untouched.
 */
#include "addin/dialogs/ntdlg.h"

#include "acmeparts.h"
#include "dlgenv.h"

#include "addin/settings/regkeys.h"
#include "addin/settings/winsett.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/controls/screen.h"
#include "platform/registry/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Copies the lines, so a test can keep them after the dialog and its lists are gone.
std::vector<std::string> Lines(const TStrings& items) {
    std::vector<std::string> lines;
    for (int i = 0; i < items.Count(); ++i)
        lines.push_back(items[i]);
    return lines;
}

std::string StoredComboText() {
    TRegistry reg;
    // The text in brackets tells a missing key from an empty stored list.
    return reg.OpenKey(ZivuzedKey, false) ? reg.ReadString("ComboText") : "(no key)";
}

// The dialog, while it is shown.
TfrmAddNewType& Dialog() {
    // The cast gives null when no such form is found and also when the form has another type; the
    // throw then stops the step before it uses the dialog.
    auto* dialog = dynamic_cast<TfrmAddNewType*>(Screen->FindForm("frmAddNewType"));
    if (!dialog)
        throw std::logic_error("the dialog is not shown");
    return *dialog;
}

constexpr auto kSortedDefault = "Default\r\nTDBCheckBox\r\nTDBComboBox\r\nTDBEdit\r\n"
                                "TDBListBox\r\nTDBLookupComboBox\r\nTDBLookupListBox\r\n"
                                "TDBMemo\r\n";

class AddNewTypeTest : public DialogTest {
protected:
    AddNewTypeTest() {
        // The field list window's control-type box, loaded as the window loads it.
        ControlBox.SetSorted(true);
        ControlBox.Items()->SetText(std::string(DefaultComboText));
        // The registry gets the default text as it is, while the sorted box above returns it in
        // sorted order with a line end after each line. The cancel test depends on this and
        // compares each place with its own starting text.
        Store(ZivuzedKey,
              [](TRegistry& reg) { reg.WriteString("ComboText", std::string(DefaultComboText)); });
    }

    // Typing replaces what the box held, because entering it selects its text, so calls in a row
    // do not run together.
    static void TypeAndAdd(const std::string& text) {
        UserInput::TypeInto("frmAddNewType.cmbNewType", text);
        UserInput::ClickControl("frmAddNewType.Add");
    }
    // The default Ctrl click adds the line to the selection; passing 0 makes a plain click that
    // selects this line alone, as the first of several.
    static void Select(const char* line, TShiftState shift = ssCtrl) {
        UserInput::ChooseItem("frmAddNewType.lsTypes", line, shift);
    }
    TModalResult RunWith(const char* closer) {
        UserInput::ClickControl(std::string("frmAddNewType.") + closer);
        const TModalResult result = RunAddNewTypeDialog(&Owner, *ControlBox.Items());
        EXPECT_EQ(Owner.ComponentCount(), 0);
        return result;
    }

    TComponent Owner{nullptr};
    TComboBox ControlBox{nullptr};
};

TEST_F(AddNewTypeTest, OkWithoutChangesStoresTheListSortedWithALineEndAfterEveryLine) {
    std::vector<std::string> working;
    Then([&] { working = Lines(*Dialog().lsTypes->Items()); });
    EXPECT_EQ(RunWith("Ok"), mrOk);
    ExpectNoErrors();
    EXPECT_THAT(working,
                ElementsAre("Default", "TDBCheckBox", "TDBComboBox", "TDBEdit", "TDBListBox",
                            "TDBLookupComboBox", "TDBLookupListBox", "TDBMemo"));
    EXPECT_EQ(StoredComboText(), kSortedDefault);
    EXPECT_EQ(ControlBox.Items()->Text(), kSortedDefault);
}

TEST_F(AddNewTypeTest, AddTrimsAndTakesAnyTextEvenTwiceOrEmpty) {
    TypeAndAdd("  TDBRichEdit ");
    TypeAndAdd("TDBRichEdit");
    TypeAndAdd("\b"); // the box's text, selected on entering it, deleted
    EXPECT_EQ(RunWith("Ok"), mrOk);
    ExpectNoErrors();
    EXPECT_THAT(Lines(*ControlBox.Items()),
                ElementsAre("", "Default", "TDBCheckBox", "TDBComboBox", "TDBEdit", "TDBListBox",
                            "TDBLookupComboBox", "TDBLookupListBox", "TDBMemo", "TDBRichEdit",
                            "TDBRichEdit"));
    // The empty line sorts first, so the stored text begins with a bare line end. Both TDBRichEdit
    // lines follow TDBMemo: the padded one was trimmed and the repeat was kept.
    EXPECT_EQ(StoredComboText(),
              "\r\n" + std::string(kSortedDefault) + "TDBRichEdit\r\nTDBRichEdit\r\n");
}

TEST_F(AddNewTypeTest, DeleteRemovesEverySelectedLineDefaultIncluded) {
    Select("Default", 0);
    Select("TDBEdit");
    Select("TDBMemo");
    UserInput::ClickControl("frmAddNewType.Delete");
    EXPECT_EQ(RunWith("Ok"), mrOk);
    ExpectNoErrors();
    EXPECT_THAT(Lines(*ControlBox.Items()), ElementsAre("TDBCheckBox", "TDBComboBox", "TDBListBox",
                                                        "TDBLookupComboBox", "TDBLookupListBox"));
    EXPECT_EQ(StoredComboText(), "TDBCheckBox\r\nTDBComboBox\r\nTDBListBox\r\n"
                                 "TDBLookupComboBox\r\nTDBLookupListBox\r\n");
    // The next start of the window puts "Default" back in front.
    TWindowSettings settings;
    LoadWindowSettings(settings);
    EXPECT_TRUE(settings.ComboText.starts_with("Default\r\nTDBCheckBox\r\n"));
}

TEST_F(AddNewTypeTest, CancelAndTheCloseBoxChangeNothing) {
    // Both rounds use the same fixture, so the second starts from the right lists only if the
    // first changed nothing.
    for (const char* closer : {"Cancel", "close box"}) {
        SCOPED_TRACE(closer);
        TypeAndAdd("TDBRichEdit");
        Select("Default", 0);
        UserInput::ClickControl("frmAddNewType.Delete");
        TModalResult result;
        if (std::string_view(closer) == "Cancel") {
            result = RunWith("Cancel");
        } else {
            // The close box is no control that RunWith could click, so this branch queues the
            // closing itself and opens the dialog directly.
            UserInput::CloseForm("frmAddNewType");
            result = RunAddNewTypeDialog(&Owner, *ControlBox.Items());
        }
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(ControlBox.Items()->Text(), kSortedDefault);
        EXPECT_EQ(StoredComboText(), DefaultComboText);
    }
    ExpectNoErrors();
}

TEST_F(AddNewTypeTest, OffersThePalettesDataAwareControlsSorted) {
    IdeWithAcmeParts ide;
    std::vector<std::string> offered;
    Then([&] { offered = Lines(*Dialog().cmbNewType->Items()); });
    UserInput::ChooseItem("frmAddNewType.cmbNewType", "TAcmeOldLookup");
    UserInput::ClickControl("frmAddNewType.Add");
    EXPECT_EQ(RunWith("Ok"), mrOk);
    ExpectNoErrors();
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end(),
                               [](auto& a, auto& b) { return AnsiCompareText(a, b) < 0; }));
    // Duplicates from the palette are kept, and is_sorted above accepts equal neighbours.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "TAcmeDBEdit"), 2);
    EXPECT_THAT(offered, Contains("TAcmeDBLookup"));
    EXPECT_THAT(offered, Not(Contains("TAcmeListPicker")));
    EXPECT_THAT(offered, Not(Contains("TAcmeDataLink")));
    EXPECT_THAT(offered, Not(Contains("TEdit")));
    EXPECT_THAT(Lines(*ControlBox.Items()), Contains("TAcmeOldLookup"));
}

TEST_F(AddNewTypeTest, WithoutToolServicesNothingIsOfferedAndFreeTextStillAdds) {
    int offered = -1;
    Then([&] { offered = Dialog().cmbNewType->Items()->Count(); });
    TypeAndAdd("TMyGrid");
    EXPECT_EQ(RunWith("Ok"), mrOk);
    EXPECT_EQ(offered, 0);
    EXPECT_THAT(Lines(*ControlBox.Items()), Contains("TMyGrid"));
}

TEST_F(AddNewTypeTest, IsLaidOutAsDesigned) {
    struct Place {
        const char* name;
        int left, top, width, height;
        const char* caption;
    };
    // The rows stand in tab order: the loop compares each control's tab order with a counter that
    // starts at 0, so moving a row changes the expectation. A null caption marks the list and the
    // combo box, which are no buttons and must not reach the cast to TButton.
    const Place places[] = {
        {"lsTypes", 13, 33, 157, 176, nullptr}, {"cmbNewType", 13, 7, 157, 21, nullptr},
        {"Add", 182, 33, 61, 20, "Add"},        {"Delete", 182, 59, 61, 20, "Delete"},
        {"Ok", 182, 130, 61, 20, "Ok"},         {"Cancel", 182, 156, 61, 20, "Cancel"},
    };
    Then([&] {
        TfrmAddNewType& d = Dialog();
        EXPECT_EQ(d.Caption(), "Add new type");
        EXPECT_EQ(d.ClientWidth(), 254);
        EXPECT_EQ(d.ClientHeight(), 216);
        EXPECT_EQ(d.BorderStyle(), bsDialog);
        // An exact comparison of the bit set: the system menu bit is set and no other, so a
        // further border icon would fail.
        EXPECT_EQ(d.BorderIcons(), 1u << biSystemMenu);
        EXPECT_EQ(d.Position(), poDesktopCenter);
        EXPECT_TRUE(d.lsTypes->MultiSelect());
        EXPECT_TRUE(d.lsTypes->Sorted());
        EXPECT_EQ(d.cmbNewType->Style(), csDropDown);
        EXPECT_TRUE(d.cmbNewType->Sorted());
        for (int order = 0; const Place& p : places) {
            SCOPED_TRACE(p.name);
            auto* c = dynamic_cast<TWinControl*>(d.FindComponent(p.name));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->Parent(), &d);
            EXPECT_EQ(c->BoundsRect(), Bounds(p.left, p.top, p.width, p.height));
            EXPECT_EQ(c->TabOrder(), order++);
            if (p.caption) {
                EXPECT_EQ(static_cast<TButton*>(c)->Caption(), p.caption);
            }
        }
    });
    EXPECT_EQ(RunWith("Cancel"), mrCancel);
    ExpectNoErrors();
}

} // namespace
