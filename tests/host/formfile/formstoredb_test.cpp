// Data modules whose datasets read real SQLite databases, opened in the stand-in IDE from
// their form files: what the designer sees, and that nothing of it reaches the files.

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"
#include "support/sqlitefile.h"

#include "platform/app/application.h"
#include "platform/db/dataset.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds a small project around a real SQLite file and checks that datasets marked active in a
// form file read it when the project opens. The fixture writes the database, the project and the
// unit; each test then writes its own Data.dfm before it calls OpenProject. Errors presented
// through the application gather in one list that the tests inspect. Both tests end by saving the
// module and comparing the form file with the text it was written from, so neither live columns
// nor a failed connection may leave a trace in it.
constexpr std::string_view kDataPas = "unit Data;\n"
                                      "interface\n"
                                      "type\n"
                                      "  TdmData = class(TDataModule)\n"
                                      "    dbShop: TDatabase;\n"
                                      "    tblOrders: TTable;\n"
                                      "    conShop: TSQLite3Connection;\n"
                                      "    trShop: TSQLTransaction;\n"
                                      "    qryCustomers: TSQLQuery;\n"
                                      "  end;\n"
                                      "implementation\n"
                                      "end.\n";

// Both ecosystems' ways in one module: an alias for the table, a connection for the query.
constexpr std::string_view kDataDfm = "object dmData: TdmData\n"
                                      "  Height = 150\n"
                                      "  Width = 215\n"
                                      "  object dbShop: TDatabase\n"
                                      "    DatabaseName = 'SHOP'\n"
                                      "    Params.Strings = (\n"
                                      "      'DATABASE=shop.sqlite')\n"
                                      "    SessionName = 'Default'\n"
                                      "  end\n"
                                      "  object tblOrders: TTable\n"
                                      "    Active = True\n"
                                      "    DatabaseName = 'SHOP'\n"
                                      "    TableName = 'orders'\n"
                                      "  end\n"
                                      "  object conShop: TSQLite3Connection\n"
                                      "    DatabaseName = 'shop.sqlite'\n"
                                      "    Transaction = trShop\n"
                                      "  end\n"
                                      "  object trShop: TSQLTransaction\n"
                                      "    DataBase = conShop\n"
                                      "  end\n"
                                      "  object qryCustomers: TSQLQuery\n"
                                      "    Active = True\n"
                                      "    Database = conShop\n"
                                      "    Transaction = trShop\n"
                                      "    SQL.Strings = (\n"
                                      "      'select CustNo, Company'\n"
                                      "      'from customers')\n"
                                      "  end\n"
                                      "end\n";

// Holds one scratch project per test. Data.dfm is left out of SetUp because it is the part the
// tests vary.
class DatabaseProject : public testing::Test {
protected:
    void SetUp() override {
        // The CustNo reference from orders to customers matters: the lookup expectations of the
        // first test rest on it.
        testsupport::MakeSqliteFile(Dir / "shop.sqlite",
                                    "create table customers (CustNo integer primary key,"
                                    " Company varchar(30));"
                                    "create table orders (OrderNo integer primary key,"
                                    " CustNo integer references customers(CustNo));");
        formtest::WriteFile(Dir / "Shop.dpr", "program Shop;\nuses\n  Forms,\n"
                                              "  Data in 'Data.pas' {dmData: TDataModule};\n"
                                              "begin\nend.\n");
        formtest::WriteFile(Dir / "Data.pas", kDataPas);
        // The presenter is set before the IDE exists, so anything reported while a project opens
        // lands in Errors instead of being shown. The lambda holds this fixture's pointer, which
        // is why TearDown has to take it out again.
        Application->ErrorPresenter = [this](const TErrorReport& r) {
            Errors.push_back(r.Message);
        };
        Ide.emplace(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = Store});
    }
    void TearDown() override {
        // The IDE goes first, while the presenter still points at a living fixture and can take
        // what is reported on the way down.
        Ide.reset();
        Application->ErrorPresenter = nullptr;
    }
    // Gives null when the unit is not open, when no component has the name, or when the component
    // is not a TDBDataSet, so callers assert on the result before using it.
    TDBDataSet* DataSet(const char* name) const {
        host::TModule* module = Ide->FindModule(Dir / "Data.pas");
        return module ? dynamic_cast<TDBDataSet*>(module->Root()->FindComponent(name)) : nullptr;
    }

    // Declared first and so destroyed last, after the members that work on files in the folder.
    formtest::ScratchDir Dir;
    std::shared_ptr<host::TFormFileStore> Store = std::make_shared<host::TFormFileStore>();
    std::optional<host::TIde> Ide;
    std::vector<std::string> Errors;
};

TEST_F(DatabaseProject, ActiveDatasetsListTheirColumnsAndTheFilesStayAsRead) {
    formtest::WriteFile(Dir / "Data.dfm", kDataDfm);
    Ide->OpenProject(Dir / "Shop.dpr");
    // The streamed message is evaluated only when the expectation fails, which means the list has
    // an entry, so front() is not reached on an empty list.
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    TDBDataSet* orders = DataSet("tblOrders");
    TDBDataSet* customers = DataSet("qryCustomers");
    ASSERT_TRUE(orders && customers);
    // Nothing in the test opens the datasets: Active = True in the form file has to do it during
    // OpenProject.
    ASSERT_TRUE(orders->IsOpen()) << orders->OpenError();
    ASSERT_TRUE(customers->IsOpen()) << customers->OpenError();
    EXPECT_EQ(orders->FieldCount(), 2);
    // The size comes from the declared type, varchar(30), since the table has no rows to measure.
    EXPECT_EQ(customers->FieldByName("Company")->Size(), 30);
    // Both read the same file, one through an alias, one through a connection.
    EXPECT_EQ(orders->FieldByName("CustNo")->LookupDataSet(), customers);
    // The reference names only CustNo; Company is the other column of customers and the one
    // expected to be shown for it.
    EXPECT_EQ(orders->FieldByName("CustNo")->LookupResultField(), "Company");

    // Saved while both datasets are open, so fields made from the columns would show up in the
    // files if they were taken for the module's own components.
    Ide->SaveModule(Ide->FindModule(Dir / "Data.pas"));
    // The comparison also covers spelling: the text has both DataBase and Database as property
    // names, and each must come back as it was.
    EXPECT_EQ(formtest::ReadFile(Dir / "Data.dfm"), kDataDfm);
    EXPECT_EQ(formtest::ReadFile(Dir / "Data.pas"), kDataPas);
}

TEST_F(DatabaseProject, AModuleWhoseDatabaseIsMissingOpensAndIsWrittenBackAsRead) {
    std::string dfm(kDataDfm);
    // Searching with the opening quote skips 'DATABASE=shop.sqlite' in the alias and finds the
    // connection's DatabaseName. The 13 characters replaced are the 11 of the file name and its
    // two quotes. The alias still leads to the existing file.
    dfm.replace(dfm.find("'shop.sqlite'"), 13, "'gone.sqlite'");
    formtest::WriteFile(Dir / "Data.dfm", dfm);
    Ide->OpenProject(Dir / "Shop.dpr");
    TDBDataSet* customers = DataSet("qryCustomers");
    ASSERT_NE(customers, nullptr);
    // Active keeps what the form file asked for while IsOpen tells what happened. If the failure
    // turned Active off, the save below would lose the Active = True line.
    EXPECT_TRUE(customers->Active());
    EXPECT_FALSE(customers->IsOpen());
    EXPECT_EQ(customers->FieldCount(), 0);
    // Exactly one report: the failing query is told once, and the table on the alias adds nothing.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("gone.sqlite' does not exist"), std::string::npos) << Errors[0];
    EXPECT_TRUE(DataSet("tblOrders")->IsOpen());

    Ide->SaveModule(Ide->FindModule(Dir / "Data.pas"));
    EXPECT_EQ(formtest::ReadFile(Dir / "Data.dfm"), dfm);
    // SQLite by default creates a database file that is missing when it is opened, so this checks
    // that neither opening nor saving the module left an empty one behind.
    EXPECT_FALSE(std::filesystem::exists(Dir / "gone.sqlite"));
}

} // namespace
