// The field list window: its design, creation, the module box, the data-source and field lists
// and their deferred rebuild, and the saved position.

#include "fieldlistenv.h"

#include "addin/settings/flddeft.h"
#include "addin/settings/globals.h"

#include "platform/controls/menu.h"

namespace {

using namespace fieldlist_test;

using FieldListWindow = FieldListTest;

TEST_F(FieldListWindow, IsBuiltFromItsDesign) {
    CreateWindow();
    EXPECT_EQ(frFieldList, Window);
    EXPECT_EQ(Window->Caption(), "Zivuzed");
    EXPECT_EQ(Window->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(Window->FormStyle(), fsStayOnTop);
    EXPECT_FALSE(Window->Visible());
    EXPECT_EQ(Window->BoundsRect(), Bounds(176, 285, 224, 380));
    EXPECT_EQ(Window->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(Window->Font()->Height(), -11);
    EXPECT_EQ(Window->Menu(), Window->MainMenu1);
    EXPECT_EQ(Window->PopupMenu(), Window->PopupMenu1);

    EXPECT_EQ(Window->Panel->Align(), alTop);
    EXPECT_EQ(Window->Panel->Height(), 161);
    EXPECT_EQ(Window->lbFormName->Caption(), "");
    EXPECT_EQ(Window->lsFieldList->Align(), alClient);
    EXPECT_EQ(Window->lsFieldList->ItemHeight(), 13);
    EXPECT_TRUE(Window->lsFieldList->MultiSelect());
    EXPECT_EQ(Window->lsFieldList->PopupMenu(), Window->PopupMenu1);
    EXPECT_TRUE(Window->chLabel->Checked());
    EXPECT_FALSE(Window->rdRight->Checked());
    EXPECT_TRUE(Window->rdDown->Checked());

    const TAnchors stretch = AnchorBit(akLeft) | AnchorBit(akTop) | AnchorBit(akRight);
    struct Placed {
        TControl* Control;
        TWinControl* Parent;
        TRect Bounds;
        TAnchors Anchors;
        std::string Hint;
    };
    const Placed placed[] = {
        {Window->CmbModule, Window->Panel, Bounds(9, 20, 141, 21), stretch,
         "Choose form or data module\r\nwhere DataSource you want to use\r\nis placed"},
        {Window->CmbDataset, Window->Panel, Bounds(9, 46, 141, 21), stretch,
         "Choose one from available DataSources"},
        {Window->CmbControl, Window->Panel, Bounds(9, 72, 141, 21), stretch,
         "Control types - you can add other \r\nChoose menu item \"Add control types...\""},
        {Window->bxRightDown, Window->Panel, Bounds(9, 96, 141, 57), stretch, ""},
        {Window->chLabel, Window->bxRightDown, Bounds(8, 8, 97, 17), DefaultAnchors, ""},
        {Window->rdRight, Window->bxRightDown, Bounds(8, 32, 49, 17), DefaultAnchors,
         "Check it for aligning controls from left to right"},
        {Window->rdDown, Window->bxRightDown, Bounds(80, 32, 57, 17),
         AnchorBit(akTop) | AnchorBit(akRight), "Check it for aligning controls from up to down"},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.Control->Name());
        EXPECT_EQ(p.Control->Parent(), p.Parent);
        EXPECT_EQ(p.Control->BoundsRect(), p.Bounds);
        EXPECT_EQ(p.Control->Anchors(), p.Anchors);
        EXPECT_EQ(p.Control->Hint(), p.Hint);
    }
    for (TComboBox* box : {Window->CmbModule, Window->CmbDataset, Window->CmbControl}) {
        EXPECT_TRUE(box->Sorted());
        EXPECT_EQ(box->Style(), csDropDown);
        EXPECT_TRUE(box->ShowHint());
    }
    EXPECT_EQ(Window->chLabel->Caption(), "Label");
    EXPECT_EQ(Window->rdRight->Caption(), "Right");
    EXPECT_EQ(Window->rdDown->Caption(), "Down");

    struct Item {
        TMenuItem* Item;
        TMenuItem* Parent;
        const char* Name;
        const char* Caption;
    };
    const Item items[] = {
        {Window->mnAddFields, Window->PopupMenu1->Items(), "mnAddFields", "Add Fields"},
        {Window->mnSelectField, Window->PopupMenu1->Items(), "mnSelectField",
         "Select field in Object Inspector"},
        {Window->mnSelectDataset, Window->PopupMenu1->Items(), "mnSelectDataset",
         "Select DataSet in Object Inspector"},
        {Window->mnSelectDataSource, Window->PopupMenu1->Items(), "mnSelectDataSource",
         "Select DataSource in Object Inspector"},
        {Window->mnSelectControl, Window->PopupMenu1->Items(), "mnSelectControl", "Select Control"},
        {Window->mnAddUnboundFields, Window->PopupMenu1->Items(), "mnAddUnboundFields",
         "Add Unbound Fields"},
        {Window->mnAddGrid, Window->PopupMenu1->Items(), "mnAddGrid", "Add Grid and Navigator"},
        {Window->mnOptions, Window->MainMenu1->Items(), "mnOptions", "Options"},
        {Window->mnAddcontroltypes, Window->mnOptions, "mnAddcontroltypes", "Add control types..."},
        {Window->mnFieldDefaults, Window->mnOptions, "mnFieldDefaults", "Field defaults..."},
        {Window->mnLabeloptions, Window->mnOptions, "mnLabeloptions", "Label options..."},
        {Window->mnCheckWWW, Window->mnOptions, "mnCheckWWW", "Look for updates in Internet"},
        {Window->mnSendmailtoauthor, Window->mnOptions, "mnSendmailtoauthor",
         "Send mail to author..."},
        {Window->mnAbout, Window->mnOptions, "mnAbout", "About..."},
    };
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].Name);
        EXPECT_EQ(items[i].Item->Parent(), items[i].Parent);
        EXPECT_EQ(items[i].Item->Name(), items[i].Name);
        EXPECT_EQ(items[i].Item->Caption(), items[i].Caption);
    }
    EXPECT_EQ(Window->PopupMenu1->Items()->Count(), 7);
    EXPECT_EQ(Window->mnOptions->Count(), 6);
}

TEST_F(FieldListWindow, CreationLoadsTheSettingsFillsTheControlBoxAndTheFieldDefaults) {
    {
        // The settings must be stored before the window is created, since creation is what loads
        // them. The block also ends the life of this registry object before the first window reads
        // the values.
        TRegistry reg;
        reg.OpenKey("\\Software\\Vozuz Zezovo's soft\\Zivuzed", true);
        // The stored list holds two classes, one to a line and not in order. The box must show
        // three entries, "Default" being added to the stored ones, and sorting puts TDBEdit before
        // TDBMemo.
        reg.WriteString("ComboText", "TDBMemo\r\nTDBEdit\r\n");
        reg.WriteInteger("CTRL_H_SPACE", 9);
        reg.WriteString("A", "1.5");
        reg.OpenKey("\\Software\\Vozuz Zezovo's soft\\Zivuzed\\LabelOptions", true);
        reg.WriteString("LabelControl", "TStaticText");
        // The key is named Memo while the lookup below asks for TMemoField, so the stored control
        // class must reach the field type through that shorter key name.
        reg.OpenKey("\\Software\\Vozuz Zezovo's soft\\Zivuzed\\FieldDefaults\\Memo", true);
        reg.WriteString("controlClass", "TDBMemo");
    }
    // The window is created once for each value of NoWWW, which has to be set beforehand because
    // creation reads it. The menu item shows the opposite: with NoWWW true, mnCheckWWW is
    // unchecked.
    for (bool noWWW : {false, true}) {
        SCOPED_TRACE(noWWW);
        NoWWW = noWWW;
        CreateWindow();
        EXPECT_EQ(Lines(Window->CmbControl->Items()),
                  (std::vector<std::string>{"Default", "TDBEdit", "TDBMemo"}));
        EXPECT_EQ(Window->CmbControl->Text(), "Default");
        // Nothing was stored for this spacing, so 30 is its default, while the neighbouring
        // CTRL_H_SPACE takes the stored 9. A partly filled key must leave the other settings at
        // their defaults.
        EXPECT_EQ(Window->CTRL_FH_SPACE, 30);
        EXPECT_EQ(Window->CTRL_H_SPACE, 9);
        EXPECT_EQ(Window->WidthFactor, 1.5);
        EXPECT_EQ(Window->WidthAddend, 4);
        EXPECT_EQ(Window->LabelClass, "TStaticText");
        EXPECT_EQ(Window->mnCheckWWW->Checked(), !noWWW);
        EXPECT_EQ(FindFieldType("TMemoField").ControlClass, "TDBMemo");
        // Deleting the window must also clear the global pointer; otherwise it would still point
        // to the freed window when the next pass creates another.
        delete Window;
        EXPECT_EQ(frFieldList, nullptr);
    }
    // The last pass leaves NoWWW true, so it is put back before the test ends.
    NoWWW = false;
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FieldListWindow, ARegistryFailureDuringTheLoadIsReportedAndTheWindowStillExists) {
    WriteFile("Windows Registry Editor Version 5.00\r\n\r\nthis is no registry line\r\n");
    const std::string before = FileBytes();
    CreateWindow();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].ClassName, "ERegistryException");
    EXPECT_EQ(frFieldList, Window);
    EXPECT_EQ(Window->CmbControl->Items()->Count(), 0); // the steps after the load did not run
    EXPECT_EQ(Window->LabelClass, "");
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(FieldListWindow, ALabelClassThatDoesNotReadLeavesTheWindowWithoutOne) {
    {
        TRegistry reg;
        reg.OpenKey("\\Software\\Vozuz Zezovo's soft\\Zivuzed\\LabelOptions", true);
        reg.WriteInteger("LabelControl", 7);
    }
    CreateWindow();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(frFieldList, Window);
    EXPECT_EQ(Window->CTRL_FH_SPACE, 30); // read before the label class
    EXPECT_EQ(Window->LabelClass, "");
}

TEST_F(FieldListWindow, TheModuleBoxFollowsOpenedRenamedAndClosedModules) {
    StartShown();
    Open(NewForm("frmOrders"), "Orders");
    EXPECT_EQ(Lines(Window->ModuleItems()), (std::vector<std::string>{"frmOrders"}));

    host::TModule* data = Open(NewDataModule("dmData"), "Data");
    Open(nullptr, "Util"); // a unit without form is tracked, never listed
    EXPECT_EQ(Lines(Window->ModuleItems()), (std::vector<std::string>{"dmData", "frmOrders"}));

    // The root becomes dmShop while the file becomes Shop.pas. The box must then show dmShop, so
    // it lists modules by the name of their root component and not by their file.
    data->Designer()->RenameComponent(data->Root(), "dmShop");
    Ide->SaveModule(data, Dir.Path() / "Shop.pas");
    EXPECT_EQ(Lines(Window->ModuleItems()), (std::vector<std::string>{"dmShop", "frmOrders"}));

    ChooseModule("dmShop");
    // These assertions make sure that the module about to close is the listed one. Without them
    // the empty text and null notifier expected afterwards could have been there all along.
    ASSERT_EQ(Window->ModuleText(), "dmShop");
    ASSERT_EQ(Window->GetDsNotifier(), NotifierOf(data));
    Ide->CloseModule(data);
    EXPECT_EQ(Lines(Window->ModuleItems()), (std::vector<std::string>{"frmOrders"}));
    // The box becomes empty although frmOrders is still open: closing the listed module does not
    // pick another in its place.
    EXPECT_EQ(Window->ModuleText(), "");
    EXPECT_EQ(Window->GetDsNotifier(), nullptr);
}

// Two notifiers are followed here. The selection notifier goes with the active form designer,
// while the data source notifier belongs to the module named in the box and changes only with that
// choice. Only while the box is empty does a selected form set both.
TEST_F(FieldListWindow, TheFirstSelectedFormFillsAnEmptyModuleBox) {
    StartShown();
    ASSERT_EQ(Window->ModuleText(), "");
    auto form = NewForm("frmOrders");
    // The form owns its own table and data source, so choosing it fills both lists without any
    // data module.
    AddSource(form.get(), "dsOrders", AddTable(form.get(), "tblOrders", {"ORDER_NO", "ITEM"}));
    // An opened form comes up active in its designer: the first form selected.
    host::TModule* orders = Open(std::move(form), "Orders");
    EXPECT_EQ(Window->GetSelNotifier(), NotifierOf(orders));
    EXPECT_EQ(Window->ModuleText(), "frmOrders");
    EXPECT_EQ(Window->GetDsNotifier(), NotifierOf(orders));
    EXPECT_EQ(Window->lbFormName->Caption(), "frmOrders");
    EXPECT_EQ(Lines(Window->CmbDataset->Items()), (std::vector<std::string>{"dsOrders"}));
    EXPECT_EQ(Lines(Window->lsFieldList->Items()), (std::vector<std::string>{"ORDER_NO", "ITEM"}));

    // Later forms change only the selection notifier, whether opened or activated.
    host::TModule* other = Open(NewForm("frmOther"), "Other");
    EXPECT_EQ(Window->GetSelNotifier(), NotifierOf(other));
    EXPECT_EQ(Window->ModuleText(), "frmOrders");
    EXPECT_EQ(Window->GetDsNotifier(), NotifierOf(orders));
    orders->Designer()->Activate();
    EXPECT_EQ(Window->GetSelNotifier(), NotifierOf(orders));
    other->Designer()->Activate();
    EXPECT_EQ(Window->GetSelNotifier(), NotifierOf(other));
    EXPECT_EQ(Window->ModuleText(), "frmOrders");

    // Closing the active form's module clears the selection notifier only.
    Ide->CloseModule(other);
    // The selection notifier becomes null and does not fall back to frmOrders, which is still open
    // and still the listed module.
    EXPECT_EQ(Window->GetSelNotifier(), nullptr);
    EXPECT_EQ(Window->GetDsNotifier(), NotifierOf(orders));
}

TEST_F(FieldListWindow, DataSourcesAreListedSortedAndTheChosenOneKeptAcrossARebuild) {
    StartShown();
    auto dm = NewDataModule("dmData");
    TTable* customers = AddTable(dm.get(), "tblCustomers", {"CUST_NO", "NAME"});
    TTable* orders = AddTable(dm.get(), "tblOrders", {"ORDER_NO"});
    // DataSource2 is added before DataSource1, so the expected order can only come from sorting.
    // Each leads to a different table, which lets the field list show which one is chosen.
    AddSource(dm.get(), "DataSource2", orders);
    AddSource(dm.get(), "DataSource1", customers);
    AddSource(dm.get(), "dsNothing", nullptr);
    host::TModule* data = Open(std::move(dm), "Data");
    ChooseModule("dmData");

    EXPECT_EQ(Lines(Window->CmbDataset->Items()),
              (std::vector<std::string>{"DataSource1", "DataSource2", "dsNothing"}));
    // No data source was chosen yet, so the first in sorted order is taken and its fields are
    // listed at once.
    EXPECT_EQ(Window->CmbDataset->Text(), "DataSource1");
    EXPECT_EQ(Lines(Window->lsFieldList->Items()), (std::vector<std::string>{"CUST_NO", "NAME"}));

    ChooseDataSource("DataSource2");
    EXPECT_EQ(Lines(Window->lsFieldList->Items()), (std::vector<std::string>{"ORDER_NO"}));
    ChooseDataSource("dsNothing"); // a data source without dataset lists no fields
    EXPECT_EQ(Window->lsFieldList->Items()->Count(), 0);
    // The choice is moved off the first entry on purpose: if the rebuild lost it and fell back to
    // item 0, DataSource1 would appear and the next check would fail.
    ChooseDataSource("DataSource2");

    // A modification of the listed module rebuilds both lists and keeps the choice.
    host::TFormDesigner* designer = data->Designer();
    designer->CreateComponent("TTable", nullptr, -1, -1, -1, -1);
    // The window is visible, so the rebuild has been carried out and none is left waiting.
    EXPECT_FALSE(Window->Changed());
    EXPECT_EQ(Window->CmbDataset->Text(), "DataSource2");
    EXPECT_EQ(Lines(Window->lsFieldList->Items()), (std::vector<std::string>{"ORDER_NO"}));

    // The chosen one renamed: item 0 is chosen.
    designer->RenameComponent(designer->FindComponent("DataSource2"), "dsOrders");
    EXPECT_EQ(Window->CmbDataset->Text(), "DataSource1");
    EXPECT_EQ(Lines(Window->lsFieldList->Items()), (std::vector<std::string>{"CUST_NO", "NAME"}));

    // None left: both lists empty.
    for (const char* name : {"DataSource1", "dsOrders", "dsNothing"})
        designer->DeleteComponent(designer->FindComponent(name));
    EXPECT_EQ(Window->CmbDataset->Items()->Count(), 0);
    EXPECT_EQ(Window->CmbDataset->Text(), "");
    EXPECT_EQ(Window->lsFieldList->Items()->Count(), 0);
}

TEST_F(FieldListWindow, FieldsAreListedByNameInDatasetOrder) {
    StartShown();
    auto dm = NewDataModule("dmData");
    TTable* table = AddTable(dm.get(), "tblCustomer");
    // NAME is added before ID and must stay first, so the field list is not sorted as the boxes
    // are. The other text given with the field, "Customer", must not appear in place of its name.
    AddField(table, "NAME", "Customer");
    AddField<TIntegerField>(table, "ID");
    AddSource(dm.get(), "dsCustomer", table);
    Open(std::move(dm), "Data");
    ChooseModule("dmData");
    EXPECT_EQ(Lines(Window->lsFieldList->Items()), (std::vector<std::string>{"NAME", "ID"}));
}

TEST_F(FieldListWindow, RebuildsWaitWhileTheWindowIsHiddenAndRunOnShow) {
    StartShown();
    auto dm = NewDataModule("dmData");
    AddSource(dm.get(), "dsCustomer", AddTable(dm.get(), "tblCustomer", {"NAME"}));
    host::TModule* data = Open(std::move(dm), "Data");
    ChooseModule("dmData");
    UserInput::CloseForm(Window); // the close box hides
    Application->ProcessMessages();
    ASSERT_FALSE(Window->Visible());

    host::TFormDesigner* designer = data->Designer();
    // The table and the data source are created through the designer, so the window learns of
    // changes while it is hidden. The field and the dataset link are then set on the objects
    // directly, and the list is read only when the window is shown.
    auto* orders =
        static_cast<TTable*>(designer->CreateComponent("TTable", nullptr, -1, -1, -1, -1));
    designer->RenameComponent(orders, "tblOrders");
    AddField(orders, "ORDER_NO");
    TComponent* source = designer->CreateComponent("TDataSource", nullptr, -1, -1, -1, -1);
    designer->RenameComponent(source, "dsAnOrder");
    static_cast<TDataSource*>(source)->SetDataSet(orders);
    // The hidden window only records that a rebuild is due, so the box still holds the one entry
    // it had when it was closed.
    EXPECT_TRUE(Window->Changed());
    EXPECT_EQ(Lines(Window->CmbDataset->Items()), (std::vector<std::string>{"dsCustomer"}));

    Window->Show();
    EXPECT_FALSE(Window->Changed());
    EXPECT_EQ(Lines(Window->CmbDataset->Items()),
              (std::vector<std::string>{"dsAnOrder", "dsCustomer"}));
    // dsAnOrder now sorts ahead of dsCustomer, so keeping the old position instead of the old name
    // would have switched the choice to dsAnOrder.
    EXPECT_EQ(Window->CmbDataset->Text(), "dsCustomer");
}

TEST_F(FieldListWindow, ATypedModuleNameThatNamesNothingEmptiesBothLists) {
    StartShown();
    auto dm = NewDataModule("dmData");
    AddSource(dm.get(), "dsCustomer", AddTable(dm.get(), "tblCustomer", {"NAME"}));
    Open(std::move(dm), "Data");
    ChooseModule("dmData");
    ASSERT_EQ(Window->lsFieldList->Items()->Count(), 1);

    UserInput::TypeInto(Window->CmbModule, "dmNothing");
    Application->ProcessMessages();
    EXPECT_EQ(Window->ModuleText(), "dmNothing");
    // A name that matches no module clears the notifier and both lists, but the form name label
    // keeps the last module found. No rebuild is left waiting, so showing the window again brings
    // nothing back.
    EXPECT_EQ(Window->GetDsNotifier(), nullptr);
    EXPECT_EQ(Window->CmbDataset->Items()->Count(), 0);
    EXPECT_EQ(Window->lsFieldList->Items()->Count(), 0);
    EXPECT_EQ(Window->lbFormName->Caption(), "dmData");
    EXPECT_FALSE(Window->Changed());
}

TEST_F(FieldListWindow, AnEmptiedModuleBoxListsTheFirstModuleWithoutForm) {
    StartShown();
    auto dm = NewDataModule("dmData");
    AddSource(dm.get(), "dsCustomer", AddTable(dm.get(), "tblCustomer", {"NAME"}));
    Open(std::move(dm), "Data");
    host::TModule* util = Open(nullptr, "Util");
    ChooseModule("dmData");

    // Focusing the box is expected to select its whole text, so that a single Delete empties it.
    // The assertion below confirms this before the result is judged.
    UserInput::FocusControl(Window->CmbModule);
    UserInput::PressKey(VK_DELETE);
    Application->ProcessMessages();
    ASSERT_EQ(Window->ModuleText(), "");
    // An empty text matches a module whose form name is empty, so the box lands on the unit
    // without a form. This differs from an unknown name, which leaves no notifier.
    EXPECT_EQ(Window->GetDsNotifier(), NotifierOf(util));
    EXPECT_EQ(Window->lbFormName->Caption(), "");
    EXPECT_EQ(Window->lsFieldList->Items()->Count(), 0);
    // Only the field list is emptied in this state. The data source box keeps the entry of dmData
    // and the rebuild stays marked as due, unlike after an unknown name, where both lists are
    // empty and nothing is due.
    EXPECT_EQ(Lines(Window->CmbDataset->Items()), (std::vector<std::string>{"dsCustomer"}));
    EXPECT_TRUE(Window->Changed());
}

TEST_F(FieldListWindow, ClosingTheListedModuleEmptiesTheBoxAndBothLists) {
    StartShown();
    auto dm = NewDataModule("dmData");
    AddSource(dm.get(), "dsCustomer", AddTable(dm.get(), "tblCustomer", {"NAME"}));
    host::TModule* data = Open(std::move(dm), "Data");
    ChooseModule("dmData");
    // The listed entries come from the module being closed, so neither list may keep them once it
    // is gone. The box text and the notifier are cleared with them.
    Ide->CloseModule(data);
    EXPECT_EQ(Window->ModuleText(), "");
    EXPECT_EQ(Window->GetDsNotifier(), nullptr);
    EXPECT_EQ(Window->CmbDataset->Items()->Count(), 0);
    EXPECT_EQ(Window->lsFieldList->Items()->Count(), 0);
}

TEST_F(FieldListWindow, DoubleClickOnTheModuleBoxBringsTheListedModulesDesignerForward) {
    StartShown();
    host::TModule* orders = Open(NewForm("frmOrders"), "Orders");
    host::TModule* other = Open(NewForm("frmOther"), "Other");
    ChooseModule("frmOrders");
    // The other form is made active first, so the double click has something to change; otherwise
    // frmOrders might be in front already.
    other->Designer()->Activate();
    UserInput::DoubleClickControl(Window->CmbModule);
    Application->ProcessMessages();
    EXPECT_EQ(Ide->ActiveDesigner(), orders->Designer());
    // The selection must be the root alone, so bringing the designer forward also selects the form
    // itself.
    EXPECT_EQ(orders->Designer()->Selection(), (std::vector<TComponent*>{orders->Root()}));
    EXPECT_EQ(Window->GetSelNotifier(), NotifierOf(orders));
}

// --- The saved position ---------------------------------------------------------------------

TEST_F(FieldListWindow, ThePositionIsSavedOnHideAndRestoredOnShow) {
    CreateWindow();
    Window->Show();
    // No position is stored yet, so the first show keeps the designed bounds.
    EXPECT_EQ(Window->BoundsRect(), Bounds(176, 285, 224, 380));
    // The combo boxes and the group box fit the panel's width.
    const int panelWidth = Window->Panel->Width();
    // The boxes start 9 pixels from the left edge, and a width of the panel's less 18 leaves the
    // same 9 on the right.
    EXPECT_EQ(Window->CmbModule->Width(), panelWidth - 18);
    EXPECT_EQ(Window->CmbDataset->Width(), panelWidth - 18);
    EXPECT_EQ(Window->CmbControl->Width(), panelWidth - 18);
    EXPECT_EQ(Window->bxRightDown->Width(), panelWidth - 18);

    // Four different numbers are used so that values stored under the wrong name, such as Top and
    // Left exchanged, would be noticed.
    Window->SetBounds(40, 50, 300, 420);
    UserInput::CloseForm(Window);
    Application->ProcessMessages();
    ASSERT_FALSE(Window->Visible());
    {
        TRegistry reg;
        // Passing false keeps OpenKey from creating the key, so its success shows that hiding the
        // window wrote it.
        ASSERT_TRUE(reg.OpenKey("\\Software\\Vozuz Zezovo's soft\\Zivuzed\\Position", false));
        EXPECT_EQ(reg.ReadInteger("Top"), 50);
        EXPECT_EQ(reg.ReadInteger("Left"), 40);
        EXPECT_EQ(reg.ReadInteger("Width"), 300);
        EXPECT_EQ(reg.ReadInteger("Height"), 420);
    }
    // The window is moved away while hidden, so the bounds after the next show can come only from
    // the registry and not from what the window still held.
    Window->SetBounds(0, 0, 100, 100);
    Window->Show();
    EXPECT_EQ(Window->BoundsRect(), Bounds(40, 50, 300, 420));
    EXPECT_EQ(Window->CmbModule->Width(), Window->Panel->Width() - 18);
}

// The cases fix the reading order as Top, Left, Width, Height. Each value read is applied, and the
// first one that is missing or of the wrong type ends the reading, so later values are ignored
// even when they are present.
TEST_F(FieldListWindow, PositionValuesAreReadUpToTheFirstMissingOrMistypedOne) {
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, int>> Ints;
        const char* StringValue; // stored as a string under this name, when set
        TRect Expected;
    };
    // With Top 60, Left 70 and Height 500 but no Width, the window goes to 70, 60 and keeps the
    // designed 224 by 380: the stored 500 is never reached. With Left as a string, only Top 61 is
    // used, and the stored 250 and 300 are ignored.
    const Case cases[] = {
        {"only Top", {{"Top", 60}}, nullptr, Bounds(176, 60, 224, 380)},
        {"Width missing",
         {{"Top", 60}, {"Left", 70}, {"Height", 500}},
         nullptr,
         Bounds(70, 60, 224, 380)},
        {"Left a string",
         {{"Top", 61}, {"Width", 250}, {"Height", 300}},
         "Left",
         Bounds(176, 61, 224, 380)},
        {"empty key", {}, nullptr, Bounds(176, 285, 224, 380)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TRegistry reg;
            // The key is deleted first because the window of the case before saved all four values
            // when it was destroyed, which would fill the gaps this case needs.
            reg.DeleteKey("\\Software\\Vozuz Zezovo's soft\\Zivuzed\\Position");
            reg.OpenKey("\\Software\\Vozuz Zezovo's soft\\Zivuzed\\Position", true);
            for (const auto& [name, value] : c.Ints)
                reg.WriteInteger(name, value);
            // The text "12" would convert to a number, yet the value must count as mistyped
            // because it is stored as a string.
            if (c.StringValue)
                reg.WriteString(c.StringValue, "12");
        }
        // Every case gets a new window, so the values that are not read fall back to the designed
        // bounds and not to those of the case before.
        CreateWindow();
        Window->Show();
        EXPECT_EQ(Window->BoundsRect(), c.Expected);
        // An incomplete position is an expected state, so it must not be reported as an error.
        EXPECT_TRUE(Errors.empty());
        delete Window;
        // The hide on the way down saved the position again; the next case writes its own.
    }
}

} // namespace
