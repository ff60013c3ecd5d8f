// Fields that come from a real SQLite database rather than from a form file: their controls,
// and the lookup combo box that a reference between two tables makes.

#include "fieldlistenv.h"

#include "addin/settings/flddeft.h"
#include "support/sqlitefile.h"

#include "platform/controls/dbedit.h"
#include "platform/controls/dblookup.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace {

using namespace fieldlist_test;

// Puts the window before datasets that are open on a real file, so the listed fields are the
// table's columns and no persistent field is made by hand. The orders query has a data source and
// the customers table has none; that gap is what lets the test see one being made.
class DatabaseFields : public FieldListTest {
protected:
    void SetUp() override {
        FieldListTest::SetUp();
        // The references clause is the one declared link between the tables: no lookup setting is
        // put on a field here, so the lookup combo box the test expects has to come from the
        // schema.
        testsupport::MakeSqliteFile(Dir / "shop.sqlite",
                                    "create table customers (CustNo integer primary key,"
                                    " Company varchar(30), City varchar(15));"
                                    "create table orders (OrderNo integer primary key,"
                                    " CustNo integer references customers(CustNo),"
                                    " Shipped date);");
        // Both datasets name the file as the bare shop.sqlite, so the folder is set before either
        // is made active.
        SetDatabaseFolder(Dir.Path());
        StartShown();
        FormModule = Open(NewForm("frmOrders", Bounds(100, 100, 500, 400)), "Orders");

        auto dm = NewDataModule("dmData");
        auto* connection = new TSQLite3Connection(dm.get());
        connection->SetName("conShop");
        connection->SetDatabaseName("shop.sqlite");
        auto* orders = new TSQLQuery(dm.get());
        orders->SetName("qryOrders");
        orders->SetDatabase(connection);
        orders->SQL()->SetText("select * from orders");
        orders->SetActive(true);
        auto* customers = new TTable(dm.get());
        customers->SetName("tblCustomers");
        customers->SetDatabaseName("shop.sqlite");
        customers->SetTableName("customers");
        customers->SetActive(true);
        AddSource(dm.get(), "dsOrders", orders);
        DataModule = Open(std::move(dm), "Data");

        // The data module was opened last, so the form is activated again as the target of the add
        // before dmData is chosen as the listed module.
        FormModule->Designer()->Activate();
        ChooseModule("dmData");
        SetFieldDefaults();
    }

    // Null stands for a missing component and for one of another class alike, so a non-null result
    // proves both name and class.
    template <class T> T* Find(const std::string& Name) const {
        return dynamic_cast<T*>(FormModule->Root()->FindComponent(Name));
    }

    host::TModule* FormModule = nullptr;
    host::TModule* DataModule = nullptr;
};

TEST_F(DatabaseFields, AReferencedColumnBecomesALookupComboBoxOverTheTableThatReadsIt) {
    ASSERT_EQ(Window->CmbDataset->Text(), "dsOrders");
    EXPECT_EQ(Lines(Window->lsFieldList->Items()),
              (std::vector<std::string>{"OrderNo", "CustNo", "Shipped"}));
    SelectFields({"OrderNo", "CustNo"});
    UserInput::RunPopupItem(Window->lsFieldList, Window->mnAddFields);
    Application->ProcessMessages();
    EXPECT_TRUE(Errors.empty()) << Errors.front().Message;

    ASSERT_NE(Find<TDBEdit>("ed_dsOrders_OrderNo"), nullptr);
    auto* lookup = Find<TDBLookupComboBox>("ed_dsOrders_CustNo");
    ASSERT_NE(lookup, nullptr);
    TComponent* dm = DataModule->Root();
    EXPECT_EQ(lookup->DataSource(), dm->FindComponent("dsOrders"));
    EXPECT_EQ(lookup->DataField(), "CustNo");
    // The data source over the customers table is made in the listed module.
    auto* listSource = dynamic_cast<TDataSource*>(dm->FindComponent("Src_tblCustomers"));
    ASSERT_NE(listSource, nullptr);
    EXPECT_EQ(lookup->ListSource(), listSource);
    EXPECT_EQ(listSource->DataSet(), dm->FindComponent("tblCustomers"));
    EXPECT_EQ(lookup->KeyField(), "CustNo");
    // Company is the first column after the key in the customers table; City, which follows it, is
    // not taken.
    EXPECT_EQ(lookup->ListField(), "Company");
}

} // namespace
