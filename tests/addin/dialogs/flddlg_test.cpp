/*
 * Drives the field defaults dialog through queued user input and checks three places for the
 * outcome: the controls while the dialog is open, the fieldDefaults table in memory, and the
 * registry keys of the field types. A test first prepares the store, then queues choices, typing,
 * clicks and snapshot steps; nothing happens until Run queues the OK click and opens the dialog.
 * Snapshot steps copy what they need into locals of the test, because dlgFieldDefaults is null
 * again once Run returns. The table outlives a test, so the fixture empties it before and after.
 */
#include "addin/dialogs/flddlg.h"

#include "acmeparts.h"
#include "dlgenv.h"

#include "addin/settings/flddeft.h"
#include "addin/settings/regkeys.h"
#include "addin/settings/winsett.h"
#include "platform/controls/button.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/registry/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Positions in the fieldDefaults table. They serve as rows of the type list too, since the list
// shows the types in table order: row 15 is "Memo", as is fieldDefaults[15].
constexpr int kString = 0, kInteger = 2, kDate = 8, kMemo = 15;

// What the controls right of the type list show.
struct Shown {
    std::string ControlClass, LookupClass;
    // Row of the sizing box: 0 Display Size, 1 Control default, 2 Fixed (char), 3 Fixed (pixels),
    // -1 when none is selected.
    int SizeItem;
    std::string Size, Height, Width;
    bool SizeEnabled, PixelsEnabled, NeedLabel;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "'" << s.ControlClass << "' '" << s.LookupClass << "' item " << s.SizeItem
              << " size '" << s.Size << "' height '" << s.Height << "' width '" << s.Width
              << "' enabled " << s.SizeEnabled << s.PixelsEnabled << " label " << s.NeedLabel;
}

// Takes a snapshot of the open dialog; call it from a queued step, as the pointer it follows is
// null once the dialog has closed. The checks before the return tie the labels and the width edit
// to the two enabled flags, so comparing snapshots covers those controls as well. They are EXPECT
// and not ASSERT because a failing ASSERT returns without a value, which does not compile here.
Shown ShownNow() {
    const TdlgFieldDefaults& d = *dlgFieldDefaults;
    EXPECT_EQ(d.lbSize->Enabled(), d.edSize->Enabled());
    EXPECT_EQ(d.lbHeight->Enabled(), d.edHeight->Enabled());
    EXPECT_EQ(d.lbWidth->Enabled(), d.edHeight->Enabled());
    EXPECT_EQ(d.edWidth->Enabled(), d.edHeight->Enabled());
    return {d.cmbControlType->Text(),   d.cmbLookupControlType->Text(),
            d.cmbSizeType->ItemIndex(), d.edSize->Text(),
            d.edHeight->Text(),         d.edWidth->Text(),
            d.edSize->Enabled(),        d.edHeight->Enabled(),
            d.chkNeedLabel->Checked()};
}

const Shown kBuiltInShown{"TDBEdit", "TDBLookupComboBox", 0, "", "", "", false, false, true};

// The stored "DefSize" block of a type; empty when the type has no key.
std::vector<uint8_t> StoredBlock(const std::string& typeName) {
    TRegistry reg;
    if (!reg.OpenKey(FieldDefaultsKeyOf(typeName), false))
        return {};
    std::vector<uint8_t> block(16);
    // The buffer is cut to the number of bytes read, so a stored value shorter than 16 bytes fails
    // a comparison instead of matching on zero padding.
    block.resize(static_cast<size_t>(reg.ReadBinaryData("DefSize", block.data(), 16)));
    return block;
}

bool TypeKeyExists(const std::string& typeName) {
    return TRegistry().KeyExists(FieldDefaultsKeyOf(typeName));
}

// Gives the tests short names for the user's actions. The helpers before Run just add to the input
// queue and take effect inside the dialog, in the order they were called. StoreFixedChar is
// different: it writes to the store at once, so it belongs before Run.
class FieldDefaultsDialogTest : public DialogTest {
protected:
    FieldDefaultsDialogTest() { fieldDefaults = {}; }
    ~FieldDefaultsDialogTest() override { fieldDefaults = {}; }

    static void Choose(const char* typeName) {
        UserInput::ChooseItem("dlgFieldDefaults.lsFieldTypes", typeName);
    }
    static void ChooseSizing(const char* item) {
        UserInput::ChooseItem("dlgFieldDefaults.cmbSizeType", item);
    }
    static void ClickSave() { UserInput::ClickControl("dlgFieldDefaults.Save"); }
    // The target is held by reference and filled while Run is under way, so it has to be a
    // variable that lives until Run returns.
    void Look(Shown& into) const {
        Then([&into] { into = ShownNow(); });
    }
    // Closes with OK and runs the queued session.
    void Run() {
        UserInput::ClickControl("dlgFieldDefaults.OKBtn");
        EXPECT_EQ(RunFieldDefaultsDialog(&Owner), mrOk);
        // The global pointer must be cleared and the owner must hold no component, so a test that
        // calls Run in a loop starts each round with a new dialog.
        EXPECT_EQ(dlgFieldDefaults, nullptr);
        EXPECT_EQ(Owner.ComponentCount(), 0);
    }

    // Stores defaults that differ from the built-in ones in sizing alone. With size 10 the dialog
    // later shows row 2, Fixed (char), and "10" in the size edit. The class names are written as
    // well, so the key is complete.
    static void StoreFixedChar(const char* typeName, int size) {
        fieldDefault e = fldDefault;
        e.SizeKind = eFixedChar;
        e.Size = size;
        const TDefSizeBlock block = DefSizeBlock(e);
        Store(FieldDefaultsKeyOf(typeName), [&](TRegistry& reg) {
            reg.WriteString("controlClass", "TDBEdit");
            reg.WriteString("LookupClass", "TDBLookupComboBox");
            reg.WriteBinaryData("DefSize", block.data(), 16);
        });
    }

    TComponent Owner{nullptr};
};

// Before a type is chosen the boxes have no selection and the edits are enabled, unlike after
// choosing a type with Display Size, which disables them.
TEST_F(FieldDefaultsDialogTest, OpensWithNoTypeChosenAndEverythingEmptyButTheLabel) {
    std::vector<std::string> types;
    int selected = 0;
    Shown opening;
    Look(opening);
    Then([&] {
        TStrings* items = dlgFieldDefaults->lsFieldTypes->Items();
        for (int i = 0; i < items->Count(); ++i)
            types.push_back((*items)[i]);
        selected = dlgFieldDefaults->lsFieldTypes->ItemIndex();
    });
    Run();
    ExpectNoErrors();
    EXPECT_EQ(opening, (Shown{"", "", -1, "", "", "", true, true, true}));
    EXPECT_EQ(selected, -1);
    ASSERT_EQ(types.size(), static_cast<size_t>(FieldTypeCount));
    for (int i = 0; i < FieldTypeCount; ++i)
        EXPECT_EQ(types[static_cast<size_t>(i)], fieldDefaults[static_cast<size_t>(i)].TypeName);
    EXPECT_EQ(types.front(), "String");
    EXPECT_EQ(types[kMemo], "Memo");
    EXPECT_EQ(types.back(), "DataSet");
}

TEST_F(FieldDefaultsDialogTest, ATypeWithoutStoredDefaultsShowsTheBuiltInValues) {
    Shown memo;
    Choose("Memo");
    Look(memo);
    Run();
    ExpectNoErrors();
    EXPECT_EQ(memo, kBuiltInShown);
}

// The store says 10 and the table 99 before the dialog opens. Finding 10 in both the edit and the
// table afterwards shows that opening reads the store again and overwrites what was in memory.
TEST_F(FieldDefaultsDialogTest, OpeningReloadsTheTableFromTheStore) {
    StoreFixedChar("Integer", 10);
    fieldDefaults[kInteger].Size = 99; // what a stale table might hold
    Shown integer;
    Choose("Integer");
    Look(integer);
    Run();
    EXPECT_EQ(integer, (Shown{"TDBEdit", "TDBLookupComboBox", 2, "10", "", "", true, false, true}));
    EXPECT_EQ(fieldDefaults[kInteger].Size, 10);
}

TEST_F(FieldDefaultsDialogTest, FixedPixelsAreSavedToTableAndStoreAndShownAgain) {
    Shown back;
    Choose("Memo");
    ChooseSizing("Fixed (pixels)");
    UserInput::TypeInto("dlgFieldDefaults.edHeight", "21");
    UserInput::TypeInto("dlgFieldDefaults.edWidth", "200");
    ClickSave();
    // Going to another type and back makes the dialog fill the controls anew, so the snapshot
    // shows saved values and not the text just typed.
    Choose("String");
    Choose("Memo");
    Look(back);
    Run();
    ExpectNoErrors();

    EXPECT_EQ(back, (Shown{"TDBEdit", "TDBLookupComboBox", 3, "", "21", "200", false, true, true}));
    const fieldDefault& memo = fieldDefaults[kMemo];
    EXPECT_EQ(memo.SizeKind, eFixedPix);
    // Size carries the height when the sizing is in pixels; under Fixed (char) the same field
    // holds the character count.
    EXPECT_EQ(memo.Size, 21);
    EXPECT_EQ(memo.PixWidth, 200);
    // Read as four little-endian 32-bit numbers, the sixteen bytes are 3, 21, 200 and 1. The
    // second and third are the height and width typed above, and 3 equals the row of Fixed
    // (pixels) in the sizing box.
    EXPECT_THAT(StoredBlock("Memo"),
                ElementsAre(3, 0, 0, 0, 21, 0, 0, 0, 200, 0, 0, 0, 1, 0, 0, 0));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(FieldDefaultsKeyOf("Memo"), false));
    EXPECT_EQ(reg.ReadString("controlClass"), "TDBEdit");
    EXPECT_EQ(reg.ReadString("LookupClass"), "TDBLookupComboBox");
    EXPECT_FALSE(TypeKeyExists("String"));
}

// A type needs a key only while it differs from the built-in values. Integer starts with a stored
// size of 10; after switching to Display Size nothing differs any more, so Save removes the key
// instead of writing it.
TEST_F(FieldDefaultsDialogTest, SavingTheBuiltInValuesDeletesTheTypesKey) {
    StoreFixedChar("Integer", 10);
    Shown before, after;
    Choose("Integer");
    Look(before);
    ChooseSizing("Display Size");
    ClickSave();
    Look(after);
    Run();
    ExpectNoErrors();
    EXPECT_EQ(before.Size, "10");
    EXPECT_EQ(after, kBuiltInShown);
    EXPECT_FALSE(TypeKeyExists("Integer"));
    EXPECT_EQ(fieldDefaults[kInteger].Size, 0);
    EXPECT_EQ(fieldDefaults[kInteger].SizeKind, eDisplaySize);
}

// Save must convert the numbers before it changes anything. In the empty width case the height 21
// converts and the width fails, so a save that stored values one by one would leave half a change
// behind.
TEST_F(FieldDefaultsDialogTest, SaveWithANumberThatDoesNotConvertChangesNothing) {
    struct Case {
        const char* name;
        const char* sizing;
        const char* edit;
        const char* text; // pasted: the key filter lets no such text be typed
    };
    const Case cases[] = {
        {"empty size", "Fixed (char)", "edSize", ""},
        {"size no integer", "Fixed (char)", "edSize", "1x"},
        {"empty width", "Fixed (pixels)", "edWidth", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all the rounds, so errors of the previous case would otherwise
        // count in this one.
        Errors.clear();
        Shown after;
        Choose("String");
        UserInput::TypeInto("dlgFieldDefaults.cmbControlType", "TDBMemo");
        ChooseSizing("Fixed (pixels)");
        UserInput::TypeInto("dlgFieldDefaults.edHeight", "21");
        ChooseSizing(c.sizing);
        Then([&] {
            auto* edit = static_cast<TEdit*>(dlgFieldDefaults->FindComponent(c.edit));
            edit->SetText(c.text);
        });
        ClickSave();
        Then([&] { after.ControlClass = dlgFieldDefaults->cmbControlType->Text(); });
        Run();
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0].ClassName, "EConvertError");
        EXPECT_THAT(Errors[0].Message, HasSubstr("is not a valid integer value"));
        EXPECT_EQ(fieldDefaults[kString].ControlClass, "TDBEdit");
        EXPECT_EQ(fieldDefaults[kString].SizeKind, eDisplaySize);
        EXPECT_FALSE(TypeKeyExists("String"));
        // The user's edits stay in the controls for a correction.
        EXPECT_EQ(after.ControlClass, "TDBMemo");
    }
}

TEST_F(FieldDefaultsDialogTest, NumberEditsTakeDigitsAndControlKeysOnly) {
    struct Case {
        const char* name;
        const char* typed;
        const char* shown;
    };
    // Characters \x16 and \x18 are what Ctrl+V and Ctrl+X send; here they leave the text as it is.
    // The literal is split after \x16 because a hex escape takes all hex digits that follow, so
    // \x161 would be read as one character code. In the last case backspace removes the 2 of "12"
    // before the 3 is typed, which leaves "13".
    const Case cases[] = {
        {"digits", "0123456789", "0123456789"},
        {"minus", "-5", "5"},
        {"letters", "1a2B", "12"},
        {"blank", "1 2", "12"},
        {"paste and cut keys",
         "\x16"
         "1\x18",
         "1"},
        {"backspace", "12\b3", "13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string size, height, width;
        Choose("Word");
        // Once a type is chosen, the edits are enabled only under their own sizing, so the sizing
        // is picked before typing.
        ChooseSizing("Fixed (char)");
        UserInput::TypeInto("dlgFieldDefaults.edSize", c.typed);
        ChooseSizing("Fixed (pixels)");
        UserInput::TypeInto("dlgFieldDefaults.edHeight", c.typed);
        UserInput::TypeInto("dlgFieldDefaults.edWidth", c.typed);
        Then([&] {
            size = dlgFieldDefaults->edSize->Text();
            height = dlgFieldDefaults->edHeight->Text();
            width = dlgFieldDefaults->edWidth->Text();
        });
        Run();
        EXPECT_EQ(size, c.shown);
        EXPECT_EQ(height, c.shown);
        EXPECT_EQ(width, c.shown);
    }
    ExpectNoErrors();
}

TEST_F(FieldDefaultsDialogTest, SizingRuleEnablesItsEditsAndKeepsTheirTexts) {
    std::vector<Shown> seen;
    Choose("Float");
    for (const char* sizing : {"Fixed (char)", "Fixed (pixels)", "Control default"}) {
        ChooseSizing(sizing);
        Then([&] { seen.push_back(ShownNow()); });
        // The comparison runs while queueing, not in the dialog. The 7 is typed after the first
        // snapshot, so it is first seen in the second one, where the size edit is already
        // disabled, and again in the third.
        if (std::string_view(sizing) == "Fixed (char)")
            UserInput::TypeInto("dlgFieldDefaults.edSize", "7");
    }
    Run();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].SizeEnabled);
    EXPECT_FALSE(seen[0].PixelsEnabled);
    EXPECT_FALSE(seen[1].SizeEnabled);
    EXPECT_TRUE(seen[1].PixelsEnabled);
    EXPECT_EQ(seen[1].Size, "7");
    EXPECT_FALSE(seen[2].SizeEnabled);
    EXPECT_FALSE(seen[2].PixelsEnabled);
    EXPECT_EQ(seen[2].Size, "7");
}

TEST_F(FieldDefaultsDialogTest, RestoreDefaultsRemovesTheKeyAndShowsTheBuiltInValuesAtOnce) {
    StoreFixedChar("Date", 12);
    Store(FieldDefaultsKeyOf("Date"),
          [](TRegistry& reg) { reg.WriteString("controlClass", "TDBText"); });
    Shown before, after;
    Choose("Date");
    Look(before);
    UserInput::ClickControl("dlgFieldDefaults.Restore");
    // Taken without choosing the type again: Restore itself has to refill the controls.
    Look(after);
    Run();
    ExpectNoErrors();
    EXPECT_EQ(before, (Shown{"TDBText", "TDBLookupComboBox", 2, "12", "", "", true, false, true}));
    EXPECT_EQ(after, kBuiltInShown);
    EXPECT_FALSE(TypeKeyExists("Date"));
    // Restoring resets the values but must keep what identifies the entry, its type name and field
    // class; the comparison covers the entire entry.
    fieldDefault expected = fldDefault;
    expected.TypeName = "Date";
    expected.FieldClass = "TDateField";
    EXPECT_EQ(fieldDefaults[kDate], expected);
}

TEST_F(FieldDefaultsDialogTest, SaveAndRestoreWithNoTypeChosenDoNothing) {
    Shown after;
    UserInput::TypeInto("dlgFieldDefaults.cmbControlType", "TDBMemo");
    ClickSave();
    UserInput::ClickControl("dlgFieldDefaults.Restore");
    Look(after);
    Run();
    ExpectNoErrors();
    EXPECT_THAT(MessageTexts(), IsEmpty());
    EXPECT_EQ(after.ControlClass, "TDBMemo");
    EXPECT_FALSE(TRegistry().KeyExists(FieldDefaultsKey));
    for (int i = 0; i < FieldTypeCount; ++i)
        EXPECT_EQ(fieldDefaults[static_cast<size_t>(i)].ControlClass, "TDBEdit");
}

// A failed write reaches the user as a message box and not as a reported error, hence both
// ExpectNoErrors and the count of texts. The change still applies in memory, for Save as the
// control class shows.
TEST_F(FieldDefaultsDialogTest, AStoreThatFailsIsReportedAndTheTableStillTakesTheChange) {
    Shown afterSave;
    Choose("String");
    UserInput::TypeInto("dlgFieldDefaults.cmbControlType", "TDBMemo");
    // The store file goes bad behind the dialog's back: no write can succeed now.
    Then([this] { WriteFile("this is not a registry file\n"); });
    ClickSave();
    Look(afterSave);
    Choose("Memo");
    UserInput::ClickControl("dlgFieldDefaults.Restore");
    Run();
    ExpectNoErrors();
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_THAT(texts[0], HasSubstr("String"));
    EXPECT_THAT(texts[1], HasSubstr("Memo"));
    EXPECT_EQ(Messages.Shown()[0].Caption, "Error");
    EXPECT_EQ(fieldDefaults[kString].ControlClass, "TDBMemo");
    EXPECT_EQ(afterSave.ControlClass, "TDBMemo");
    // The unreadable file must be left byte for byte as it was and not be replaced with a new
    // store.
    EXPECT_EQ(FileBytes(), "this is not a registry file\n");
}

TEST_F(FieldDefaultsDialogTest, ASavedControlClassIsWhatTheNextAddLooksUp) {
    Choose("String");
    UserInput::TypeInto("dlgFieldDefaults.cmbControlType", "TDBMemo");
    ClickSave();
    Run();
    ExpectNoErrors();
    // The lookup goes by field class, not by the type name shown in the list. It is repeated after
    // SetFieldDefaults, so the saved class has to survive that call too.
    EXPECT_EQ(FindFieldType("TStringField").ControlClass, "TDBMemo");
    SetFieldDefaults();
    EXPECT_EQ(FindFieldType("TStringField").ControlClass, "TDBMemo");
}

TEST_F(FieldDefaultsDialogTest, WithoutToolServicesTheControlBoxOffersTheStoredTypesList) {
    Store(ZivuzedKey, [](TRegistry& reg) { reg.WriteString("ComboText", "TDBMemo\r\nDefault"); });
    std::vector<std::string> controls;
    int lookups = -1;
    Then([&] {
        TStrings* items = dlgFieldDefaults->cmbControlType->Items();
        for (int i = 0; i < items->Count(); ++i)
            controls.push_back((*items)[i]);
        lookups = dlgFieldDefaults->cmbLookupControlType->Items()->Count();
    });
    Run();
    EXPECT_THAT(controls, ElementsAre("Default", "TDBMemo"));
    EXPECT_EQ(lookups, 0);
}

TEST_F(FieldDefaultsDialogTest, WithTheIdeTheBoxesOfferThePalettesDataAwareAndLookupControls) {
    IdeWithAcmeParts ide;
    std::vector<std::string> controls, lookups;
    Then([&] {
        for (auto [box, into] : {std::pair{dlgFieldDefaults->cmbControlType, &controls},
                                 std::pair{dlgFieldDefaults->cmbLookupControlType, &lookups}})
            for (int i = 0; i < box->Items()->Count(); ++i)
                into->push_back((*box->Items())[i]);
    });
    Run();
    ExpectNoErrors();
    // is_sorted accepts equal neighbours, which is needed here because TAcmeDBEdit is expected
    // twice.
    EXPECT_TRUE(std::is_sorted(controls.begin(), controls.end(),
                               [](auto& a, auto& b) { return AnsiCompareText(a, b) < 0; }));
    EXPECT_EQ(std::count(controls.begin(), controls.end(), "TAcmeDBEdit"), 2);
    EXPECT_THAT(controls, Contains("TAcmeDBLookup"));
    EXPECT_THAT(controls, Contains("TAcmeOldLookup"));
    EXPECT_THAT(controls, Not(Contains("TAcmeListPicker")));
    EXPECT_THAT(controls, Not(Contains("TAcmeDataLink")));
    EXPECT_THAT(controls, Not(Contains("TEdit")));
    EXPECT_THAT(lookups, Contains("TAcmeDBLookup"));
    EXPECT_THAT(lookups, Contains("TAcmeOldLookup"));
    EXPECT_THAT(lookups, Contains("TAcmeListPicker"));
    EXPECT_THAT(lookups, Not(Contains("TAcmeDBEdit")));
    EXPECT_THAT(lookups, Not(Contains("TAcmeDataLink")));
    // The platform's own data controls, from the palette's "Data Controls" page.
    for (const char* name : {"TDBEdit", "TDBMemo", "TDBText", "TDBGrid", "TDBLookupComboBox"})
        EXPECT_THAT(controls, Contains(name));
    for (const char* name : {"TDBLookupComboBox", "TDBLookupListBox", "TDBLookupCombo"})
        EXPECT_THAT(lookups, Contains(name));
    EXPECT_THAT(lookups, Not(Contains("TDBEdit")));
}

TEST_F(FieldDefaultsDialogTest, IsLaidOutAsDesigned) {
    // Widths and heights of 0 are skipped by ExpectPlaced, which is how the labels are listed. Tab
    // order counts separately within each parent: the group box and OK are 0 and 1 in the dialog,
    // while the controls in the group box run from 0 to 9.
    const ControlPlace places[] = {
        {"GroupBox1", "dlgFieldDefaults", 8, 0, 466, 320, 0},
        {"lsFieldTypes", "GroupBox1", 2, 15, 253, 303, 0},
        {"Label1", "GroupBox1", 262, 16, 0, 0, -1},
        {"cmbControlType", "GroupBox1", 262, 32, 193, 21, 1},
        {"Label2", "GroupBox1", 262, 56, 0, 0, -1},
        {"cmbLookupControlType", "GroupBox1", 262, 72, 193, 21, 2},
        {"cmbSizeType", "GroupBox1", 262, 98, 193, 21, 3},
        {"lbSize", "GroupBox1", 270, 128, 0, 0, -1},
        {"edSize", "GroupBox1", 334, 123, 121, 21, 4},
        {"lbHeight", "GroupBox1", 269, 152, 0, 0, -1},
        {"edHeight", "GroupBox1", 334, 149, 121, 21, 5},
        {"lbWidth", "GroupBox1", 272, 176, 0, 0, -1},
        {"edWidth", "GroupBox1", 334, 174, 121, 21, 6},
        {"chkNeedLabel", "GroupBox1", 263, 200, 161, 17, 7},
        {"Save", "GroupBox1", 313, 248, 89, 25, 8},
        {"Restore", "GroupBox1", 313, 280, 89, 25, 9},
        {"OKBtn", "dlgFieldDefaults", 177, 334, 75, 25, 1},
    };
    std::string caption;
    int width = 0, height = 0;
    TFormBorderStyle border = bsNone;
    TPosition position = poDesigned;
    std::vector<std::string> texts;
    Then([&] {
        TdlgFieldDefaults& d = *dlgFieldDefaults;
        caption = d.Caption();
        width = d.Width();
        height = d.Height();
        border = d.BorderStyle();
        position = d.Position();
        ExpectPlaced(d, places);
        texts = {d.GroupBox1->Caption(),    d.Label1->Caption(),   d.Label2->Caption(),
                 d.lbSize->Caption(),       d.lbHeight->Caption(), d.lbWidth->Caption(),
                 d.chkNeedLabel->Caption(), d.Save->Caption(),     d.Restore->Caption(),
                 d.OKBtn->Caption()};
        for (int i = 0; i < d.cmbSizeType->Items()->Count(); ++i)
            texts.push_back((*d.cmbSizeType->Items())[i]);
    });
    Run();
    ExpectNoErrors();
    EXPECT_EQ(caption, "Field Defaults");
    EXPECT_EQ(width, 492);
    EXPECT_EQ(height, 400);
    EXPECT_EQ(border, bsSizeToolWin);
    EXPECT_EQ(position, poScreenCenter);
    EXPECT_THAT(texts, ElementsAre("Field defaults", "Control type", "Lookup control type",
                                   "Size (char):", "Height (px):", "Width (px):", "Need label",
                                   "Save", "Restore defaults", "OK", "Display Size",
                                   "Control default", "Fixed (char)", "Fixed (pixels)"));
}

} // namespace
