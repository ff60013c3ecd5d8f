// The field list window's commands that open the option dialogs, the mail dialog and the About
// box, and what the dialogs' choices do to the window's next add.

#include "acmeparts.h"

#include "addin/fieldlist/fieldlistenv.h"

#include "addin/dialogs/afabout.h"
#include "addin/dialogs/flddlg.h"
#include "addin/dialogs/lblOptions.h"
#include "addin/internet/sndaut.h"
#include "addin/settings/flddeft.h"
#include "addin/settings/regkeys.h"
#include "platform/controls/dbedit.h"
#include "platform/controls/dbmemo.h"
#include "platform/controls/memo.h"
#include "platform/controls/menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace fieldlist_test;
using testing::Contains;
using testing::Not;

// A designed form frmOrders in the designer, a data module dmData listed in the window with
// the data source dsOrders of a table with the string field NAME.
class WindowCommands : public FieldListTest {
protected:
    void SetUp() override {
        FieldListTest::SetUp();
        // Tracking first: it hears of the modules as they open.
        StartShown();
        FormModule = Open(NewForm("frmOrders", Bounds(100, 100, 500, 400)), "Orders");
        // The table and its source are added while dm is still held here; Open takes it over.
        auto dm = NewDataModule("dmData");
        AddSource(dm.get(), "dsOrders", AddTable(dm.get(), "tblOrders", {"NAME"}));
        Open(std::move(dm), "Data");
        // Activated after the data module has opened, because the tests look for the added
        // controls on this form.
        FormModule->Designer()->Activate();
        ChooseModule("dmData");
        // The names the tests search for contain dsOrders, so no test goes on with another source
        // chosen.
        ASSERT_EQ(Window->CmbDataset->Text(), "dsOrders");
    }
    void TearDown() override {
        // The defaults are global: what one test saves in the dialog would otherwise shape the
        // next test's controls.
        fieldDefaults = {};
        FieldListTest::TearDown();
    }

    // Runs a command of the window's Options menu; Inside is what the user does in the dialog,
    // queued after the command.
    void RunCommand(TMenuItem* Item, const std::function<void()>& Inside) {
        // The command and the steps of Inside are queued in this order and run in ProcessMessages,
        // so the dialog is open when they reach it. Inside has to end by closing the dialog, as
        // each caller's does.
        UserInput::RunMenuItem(Item);
        Inside();
        Application->ProcessMessages();
    }
    // Adds the field NAME through the list's popup menu, as a user would. The results are found on
    // the form by prefix, source and field: ed_dsOrders_NAME for the control, lb_dsOrders_NAME for
    // its label.
    void AddName() {
        SelectFields({"NAME"});
        UserInput::RunPopupItem(Window->lsFieldList, Window->mnAddFields);
        Application->ProcessMessages();
    }
    // The cast holds because SetUp opens a form, not a data module, as FormModule.
    TForm* Form() const { return static_cast<TForm*>(FormModule->Root()); }

    host::TModule* FormModule = nullptr;
};

TEST_F(WindowCommands, FieldDefaultsSavedInTheDialogShapeTheNextAddWithDefault) {
    // Height and width get different numbers, 40 and 150, so that a mix-up of the two would show
    // below.
    RunCommand(Window->mnFieldDefaults, [] {
        UserInput::ChooseItem("dlgFieldDefaults.lsFieldTypes", "String");
        UserInput::TypeInto("dlgFieldDefaults.cmbControlType", "TDBMemo");
        UserInput::ChooseItem("dlgFieldDefaults.cmbSizeType", "Fixed (pixels)");
        UserInput::TypeInto("dlgFieldDefaults.edHeight", "40");
        UserInput::TypeInto("dlgFieldDefaults.edWidth", "150");
        UserInput::ClickControl("dlgFieldDefaults.Save");
        UserInput::ClickControl("dlgFieldDefaults.OKBtn");
    });
    // With "Default" the saved settings decide the control's class; a class chosen here by name
    // would hide them.
    ASSERT_EQ(Window->CmbControl->Text(), "Default");
    AddName();
    EXPECT_TRUE(Errors.empty());
    // Null both when the control is absent and when it is of another class, so one check covers
    // the two.
    auto* memo = dynamic_cast<TDBMemo*>(Form()->FindComponent("ed_dsOrders_NAME"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Width(), 150);
    EXPECT_EQ(memo->Height(), 40);
}

TEST_F(WindowCommands, ControlTypesEditedInTheDialogAreTheWindowsChoices) {
    // One type is added and one deleted before Ok, so both kinds of edit must reach the window's
    // list.
    RunCommand(Window->mnAddcontroltypes, [] {
        UserInput::TypeInto("frmAddNewType.cmbNewType", "TDBRichEdit");
        UserInput::ClickControl("frmAddNewType.Add");
        UserInput::ChooseItem("frmAddNewType.lsTypes", "TDBListBox");
        UserInput::ClickControl("frmAddNewType.Delete");
        UserInput::ClickControl("frmAddNewType.Ok");
    });
    const std::vector<std::string> items = Lines(Window->CmbControl->Items());
    EXPECT_THAT(items, Contains("TDBRichEdit"));
    EXPECT_THAT(items, Not(Contains("TDBListBox")));
    TRegistry reg;
    // Opened with false, so a missing key fails the test instead of being created.
    ASSERT_TRUE(reg.OpenKey(ZivuzedKey, false));
    // The registry value holds the whole list as one text, line breaks included.
    EXPECT_EQ(reg.ReadString("ComboText"), Window->CmbControl->Items()->Text());

    // Picked by name, so the add uses the new type itself and not the field defaults.
    UserInput::ChooseItem(Window->CmbControl, "TDBRichEdit");
    AddName();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Form()->FindComponent("ed_dsOrders_NAME")->ClassName(), "TDBRichEdit");
}

TEST_F(WindowCommands, TheLabelClassChosenInTheDialogMakesTheNextLabels) {
    // Installed before the dialog opens, so that TAcmeCaption is there to choose.
    InstallAcmeParts(*Ide);
    RunCommand(Window->mnLabeloptions, [] {
        UserInput::ChooseItem("DlgLabelOptions.cmbControlType", "TAcmeCaption");
        UserInput::ClickControl("DlgLabelOptions.OKBtn");
    });
    EXPECT_EQ(Window->LabelClass, "TAcmeCaption");
    AddName();
    EXPECT_TRUE(Errors.empty());
    // The exact class name is compared: TAcmeCaption derives from TLabel, so a cast to TLabel
    // would pass for a plain label too.
    EXPECT_EQ(Form()->FindComponent("lb_dsOrders_NAME")->ClassName(), "TAcmeCaption");
}

TEST_F(WindowCommands, EachDialogIsTheWindowsWhileShownAndFreedAfterwards) {
    struct Case {
        TMenuItem* Item;
        const char* FormName;
        const char* Closer;
    };
    // Pairs each command with the form it opens and the button that closes that form; the button
    // names differ between the dialogs.
    const Case cases[] = {
        {Window->mnFieldDefaults, "dlgFieldDefaults", "OKBtn"},
        {Window->mnAddcontroltypes, "frmAddNewType", "Cancel"},
        {Window->mnLabeloptions, "DlgLabelOptions", "CancelBtn"},
        {Window->mnSendmailtoauthor, "frmSendMail", "CancelBtn"},
        {Window->mnAbout, "AboutBox", "OKButton"},
    };
    // The baseline for the leak check: a dialog left behind under the window would raise the count
    // by one.
    const int owned = Window->ComponentCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FormName);
        // Stays null when no dialog of that name is found, and the comparison with Window then
        // fails.
        TComponent* owner = nullptr;
        RunCommand(c.Item, [&] {
            // Queued ahead of the click, since the owner can only be read while the dialog exists.
            UserInput::Perform("look", [&] {
                if (TCustomForm* dialog = Screen->FindForm(c.FormName))
                    owner = dialog->Owner();
            });
            // Builds the control's path, as in "AboutBox.OKButton".
            UserInput::ClickControl(std::string(c.FormName) + "." + c.Closer);
        });
        EXPECT_EQ(owner, Window);
        EXPECT_EQ(Screen->FindForm(c.FormName), nullptr);
        EXPECT_EQ(Window->ComponentCount(), owned);
    }
    // The dialogs' global pointers must be cleared as well, or later code could reach a freed form
    // through them.
    EXPECT_EQ(dlgFieldDefaults, nullptr);
    EXPECT_EQ(DlgLabelOptions, nullptr);
    EXPECT_EQ(frmSendMail, nullptr);
    EXPECT_EQ(AboutBox, nullptr);
    EXPECT_TRUE(Errors.empty());
}

} // namespace
