// A data source whose dataset lists no fields: the field list says why in its one line, and
// takes no choice while it shows it.

#include "fieldlistenv.h"

#include "host/formfile/placeholder.h"

#include "platform/db/dataset.h"

namespace {

using namespace fieldlist_test;

class NoFields : public FieldListTest {
protected:
    void SetUp() override {
        FieldListTest::SetUp();
        StartShown();
        FormModule = Open(NewForm("frmOrders", Bounds(100, 100, 500, 400)), "Orders");
        auto dm = NewDataModule("dmData");
        auto* ado = new TPlaceholderDataSet(
            dm.get(), PlaceholderClass("TADOQuery", TPlaceholderKind::DataSet));
        ado->SetName("qryCustomers");
        AddSource(dm.get(), "dsCustomers", ado);
        auto* broken = new TQuery(dm.get());
        broken->SetName("qryBroken");
        broken->SQL()->SetText("select * from orders");
        broken->SetActive(true);
        AddSource(dm.get(), "dsBroken", broken);
        AddSource(dm.get(), "dsOrders", AddTable(dm.get(), "tblOrders", {"OrderNo", "CustNo"}));
        Open(std::move(dm), "Data");
        FormModule->Designer()->Activate();
        ChooseModule("dmData");
        // The query's failure to open was reported as the IDE reports errors.
        EXPECT_FALSE(Errors.empty());
        Errors.clear();
    }
    host::TModule* FormModule = nullptr;
};

TEST_F(NoFields, TheListSaysWhyAndTakesNoChoice) {
    ChooseDataSource("dsCustomers");
    EXPECT_EQ(Lines(Window->lsFieldList->Items()),
              (std::vector<std::string>{"qryCustomers (TADOQuery) has no persistent fields"}));
    EXPECT_FALSE(Window->lsFieldList->Enabled());
    // A dataset that failed to open says so, with the reason it has.
    ChooseDataSource("dsBroken");
    ASSERT_EQ(Window->lsFieldList->Items()->Count(), 1);
    const std::string line = Window->lsFieldList->Items()->Strings(0);
    EXPECT_EQ(line.rfind("qryBroken lists no fields: ", 0), 0u) << line;
    EXPECT_GT(line.size(), std::string("qryBroken lists no fields: ").size());

    // A dataset with fields lists them, and the list takes choices again.
    ChooseDataSource("dsOrders");
    EXPECT_EQ(Lines(Window->lsFieldList->Items()), (std::vector<std::string>{"OrderNo", "CustNo"}));
    EXPECT_TRUE(Window->lsFieldList->Enabled());
}

} // namespace
