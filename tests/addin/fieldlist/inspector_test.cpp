// Selecting the listed fields, dataset and data source in the IDE's designer and Object
// Inspector from the window's popup menu and its double clicks.

#include "fieldlistenv.h"

#include "host/inspector/inspector.h"

#include "host/designer/datamodulewindow.h"

#include "platform/controls/menu.h"
#include "platform/windows/windowtree.h"

namespace {

using namespace fieldlist_test;

// dmData lists dsOrders over its own tblOrders and dsCustomers over tblCustomers, which lives
// on another data module, dmShared; frmMain is the designed form, active in the designer.
class Inspector : public FieldListTest {
protected:
    // Builds dmShared before dmData because dsCustomers needs a table that already exists, and
    // leaves frmMain's designer active, so that a command which brings a data module forward
    // causes a change the tests can see.
    void SetUp() override {
        FieldListTest::SetUp();
        StartShown();
        auto shared = NewDataModule("dmShared");
        Customers = AddTable(shared.get(), "tblCustomers", {"CUSTNO", "NAME"});
        // The move hands the module over to Open, so the tests reach its table afterwards through
        // the plain pointer kept in Customers.
        SharedModule = Open(std::move(shared), "Shared");

        auto dm = NewDataModule("dmData");
        Orders = AddTable(dm.get(), "tblOrders", {"ORDER_NO", "ITEM", "AMOUNT"});
        AddSource(dm.get(), "dsOrders", Orders);
        AddSource(dm.get(), "dsCustomers", Customers);
        DataModule = Open(std::move(dm), "Data");
        FormModule = Open(NewForm("frmMain"), "Main");

        ChooseModule("dmData");
        ChooseDataSource("dsOrders");
        // Done last, since the assertion below is the starting point that the tests measure
        // against.
        FormModule->Designer()->Activate();
        ASSERT_EQ(Ide->ActiveDesigner(), FormModule->Designer());
    }

    // Runs the item through the field list's popup, then pumps the message queue so that work the
    // command has posted is done before the caller checks the result.
    void Run(TMenuItem* Item) {
        UserInput::RunPopupItem(Window->lsFieldList, Item);
        Application->ProcessMessages();
    }
    // Returns the whole selection, so comparing it with a one-element vector also fails when
    // something extra is selected.
    std::vector<TComponent*> Shown() { return Ide->Inspector().Selection(); }
    TComponent* InData(const char* Name) const { return DataModule->Root()->FindComponent(Name); }

    host::TModule* SharedModule = nullptr;
    host::TModule* DataModule = nullptr;
    host::TModule* FormModule = nullptr;
    TTable* Orders = nullptr;
    TTable* Customers = nullptr;
};

TEST_F(Inspector, SelectFieldBringsTheListedModuleForwardAndSelectsTheFieldsInListOrder) {
    struct Case {
        const char* Name;
        std::vector<std::string> Fields; // in the order the user picks them
        const char* Shown;               // the last selected in list order; none: the root
    };
    const Case cases[] = {
        {"no field selected", {}, nullptr},
        {"one field", {"ITEM"}, "tblOrdersITEM"},
        {"two fields, picked in list order", {"ORDER_NO", "AMOUNT"}, "tblOrdersAMOUNT"},
        {"two fields, picked the other way round", {"AMOUNT", "ORDER_NO"}, "tblOrdersAMOUNT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous case leaves dmData's designer active; without this step the check on the
        // active designer would pass even if the command did nothing.
        FormModule->Designer()->Activate();
        // Drops the previous case's picks, so that the empty case and the single field start from
        // a clean list.
        ClearSelection(Window->lsFieldList);
        SelectFields(c.Fields);
        Run(Window->mnSelectField);
        EXPECT_EQ(Ide->ActiveDesigner(), DataModule->Designer());
        // One component is expected even for two fields: picking AMOUNT and then ORDER_NO still
        // gives tblOrdersAMOUNT, because AMOUNT comes later in the list. With no field picked,
        // Shown is null and the module's root is expected.
        EXPECT_EQ(Shown(),
                  (std::vector<TComponent*>{c.Shown ? InData(c.Shown) : DataModule->Root()}));
    }
}

// The module that holds the dataset comes forward, not the listed one: dsOrders leads to dmData,
// while dsCustomers leads to dmShared although dmData stays listed.
TEST_F(Inspector, SelectDataSetFindsTheDatasetWhereverItLives) {
    Run(Window->mnSelectDataset);
    EXPECT_EQ(Ide->ActiveDesigner(), DataModule->Designer());
    // The data module's designer window comes forward, below only the stay-on-top field list.
    ASSERT_TRUE(DataModule->Designer()->DataModuleWindow());
    EXPECT_TRUE(DataModule->Designer()->Window()->Active());
    // GW_HWNDNEXT gives the window directly below in the z-order, so equality means that no other
    // window lies between the two.
    EXPECT_EQ(GetWindow(Window->Handle(), GW_HWNDNEXT), DataModule->Designer()->Window()->Handle());
    EXPECT_EQ(Shown(), (std::vector<TComponent*>{Orders}));

    // A double click on the data-source box does the same.
    ChooseDataSource("dsCustomers");
    // Moves away from dmData, which the first half left active, so the double click has to do the
    // switching itself.
    FormModule->Designer()->Activate();
    UserInput::DoubleClickControl(Window->CmbDataset);
    Application->ProcessMessages();
    EXPECT_EQ(Ide->ActiveDesigner(), SharedModule->Designer());
    EXPECT_EQ(Shown(), (std::vector<TComponent*>{Customers}));
}

// The fields are picked in the list, yet the result is the same as with none picked: the listed
// module comes forward with its root selected.
TEST_F(Inspector, FieldsOfADatasetOnAnotherModuleAreNotSelected) {
    ChooseDataSource("dsCustomers");
    SelectFields({"CUSTNO", "NAME"});
    Run(Window->mnSelectField);
    EXPECT_EQ(Ide->ActiveDesigner(), DataModule->Designer());
    EXPECT_EQ(Shown(), (std::vector<TComponent*>{DataModule->Root()}));
    EXPECT_EQ(Window->GetFieldCI("NAME"), nullptr);
}

TEST_F(Inspector, SelectDataSourceShowsAndSelectsOnlyTheDataSource) {
    // Selects another component first, to show that the command replaces the earlier selection
    // instead of adding to it.
    DataModule->Designer()->Select(InData("tblOrders"));
    Run(Window->mnSelectDataSource);
    EXPECT_EQ(Ide->ActiveDesigner(), DataModule->Designer());
    EXPECT_EQ(Shown(), (std::vector<TComponent*>{InData("dsOrders")}));
}

TEST_F(Inspector, ATypedDataSourceNameThatNamesNothingLeavesOnlyTheFieldCommandsShow) {
    UserInput::TypeInto(Window->CmbDataset, "dsNowhere");
    Application->ProcessMessages();
    // Makes sure the typed text stays in the box, as the rest of the test relies on a name that
    // matches no data source.
    ASSERT_EQ(Window->CmbDataset->Text(), "dsNowhere");
    for (TMenuItem* item : {Window->mnSelectDataset, Window->mnSelectDataSource}) {
        SCOPED_TRACE(item->Caption());
        Run(item);
        EXPECT_EQ(Ide->ActiveDesigner(), FormModule->Designer());
        EXPECT_EQ(Shown(), (std::vector<TComponent*>{FormModule->Root()}));
    }
    // This command still works because it needs only the listed module; with no fields to select,
    // it falls back to the root.
    Run(Window->mnSelectField);
    EXPECT_EQ(Ide->ActiveDesigner(), DataModule->Designer());
    EXPECT_EQ(Shown(), (std::vector<TComponent*>{DataModule->Root()}));
}

TEST_F(Inspector, WithoutAListedModuleNothingHappens) {
    UserInput::TypeInto(Window->CmbModule, "dmNowhere");
    Application->ProcessMessages();
    // A null notifier confirms that no module is listed any more before the commands run.
    ASSERT_EQ(Window->GetDsNotifier(), nullptr);
    // The form is not reactivated between items, since each one must leave it active.
    for (TMenuItem* item :
         {Window->mnSelectField, Window->mnSelectDataset, Window->mnSelectDataSource}) {
        SCOPED_TRACE(item->Caption());
        Run(item);
        EXPECT_EQ(Ide->ActiveDesigner(), FormModule->Designer());
    }
    // Doing nothing also means that no error is reported.
    EXPECT_TRUE(Errors.empty());
}

} // namespace
