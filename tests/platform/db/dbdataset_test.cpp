// Datasets over a real SQLite engine: the fields their columns give, the references that
// become lookups, what opening never does to the database, and how failures reach the user.

#include "platform/app/application.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "support/paths.h"
#include "support/sqlitefile.h"

#include "platform/db/dbengine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests rely on details of this script: Code comes before Company and so is the first string
// column, BillTo names its table without a column, and each table has exactly two rows, which the
// row counts are compared with.
constexpr const char* kShop = R"(
create table customers (
    CustNo integer primary key,
    Code char(4),
    Company varchar(30) not null,
    Notes text
);
create table orders (
    OrderNo integer primary key,
    CustNo integer references customers(CustNo),
    BillTo integer references customers,
    Freight numeric(10, 2)
);
insert into customers values (1, 'KAUI', 'Kauai Dive Shoppe', null), (2, 'UNIS', 'Unisco', null);
insert into orders values (1001, 1, 2, 12.5), (1002, 2, 2, 3);
)";

// Gives each test its own folder with a fresh shop.sqlite, a module that owns the datasets, and a
// list that collects the errors the application would otherwise present. Tests open a dataset,
// then look at its fields and at Errors.
class SqliteDataSets : public testing::Test {
protected:
    void SetUp() override {
        testsupport::MakeSqliteFile(Dir / "shop.sqlite", kShop);
        // Lets the tests name a database by its bare file name, such as "shop.sqlite", which is
        // then looked for in the temporary folder.
        SetDatabaseFolder(Dir.Path());
        // The handler captures the fixture, so it must not stay installed longer than the fixture
        // lives; TearDown removes it.
        Application->ErrorPresenter = [this](const TErrorReport& r) { Errors.push_back(r); };
    }
    void TearDown() override {
        // The datasets go first, while the error handler and the database folder are still in
        // place.
        Module.reset();
        Application->ErrorPresenter = nullptr;
    }

    // The module owns the component. A test may delete it earlier, but must not use the pointer
    // once the module is reset.
    template <class T> T* Add(const std::string& name) {
        auto* component = new T(Module.get());
        component->SetName(name);
        return component;
    }
    // Returns the table still inactive, so that a test can link fields or open other datasets
    // before it sets Active.
    TTable* Table(const std::string& name, const std::string& table,
                  const std::string& database = "shop.sqlite") {
        auto* t = Add<TTable>(name);
        t->SetDatabaseName(database);
        t->SetTableName(table);
        return t;
    }
    // Writes each field as name:class:size:display width, so that one comparison covers order,
    // type and dimensions. A numeric(10, 2) column named i reads "i:TBCDField:2:11".
    static std::vector<std::string> Describe(const TDataSet& ds) {
        std::vector<std::string> fields;
        for (const TField* f : ds.Fields())
            fields.push_back(f->FieldName() + ":" + f->ClassName() + ":" +
                             std::to_string(f->Size()) + ":" + std::to_string(f->DisplayWidth()));
        return fields;
    }

    // Declared first and therefore destroyed last, after the module and whatever it still owns.
    testsupport::TempDir Dir;
    std::unique_ptr<TComponent> Module = std::make_unique<TComponent>(nullptr);
    std::vector<TErrorReport> Errors;
};

TEST_F(SqliteDataSets, ColumnsBecomeFieldsOfTheirTypesInColumnOrder) {
    testsupport::MakeSqliteFile(Dir / "types.sqlite", R"(
        create table kinds (
            a integer, b smallint, c bigint, d varchar(30), e char(5), f text, g real,
            h double precision, i numeric(10, 2), j boolean, k date, l time, m timestamp,
            n datetime, o blob, p, q nvarchar(100), r clob, s money, t int8, u decimal,
            v varchar(20000)
        );)");
    TTable* kinds = Table("tblKinds", "kinds", "types.sqlite");
    kinds->SetActive(true);
    ASSERT_TRUE(kinds->IsOpen()) << kinds->OpenError();
    // For i, Size is the scale 2 and the width is 11, one more than the precision 10; u gives no
    // numbers and gets 4 and 10. The untyped column p becomes a blob. A varchar of 30 is a string
    // field, but v with 20000 characters becomes a memo.
    EXPECT_EQ(Describe(*kinds),
              (std::vector<std::string>{
                  "a:TIntegerField:0:10",  "b:TSmallintField:0:10",  "c:TLargeintField:0:15",
                  "d:TStringField:30:30",  "e:TStringField:5:5",     "f:TMemoField:0:10",
                  "g:TFloatField:0:10",    "h:TFloatField:0:10",     "i:TBCDField:2:11",
                  "j:TBooleanField:0:5",   "k:TDateField:0:18",      "l:TTimeField:0:18",
                  "m:TDateTimeField:0:18", "n:TDateTimeField:0:18",  "o:TBlobField:0:10",
                  "p:TBlobField:0:10",     "q:TStringField:100:100", "r:TMemoField:0:10",
                  "s:TCurrencyField:0:10", "t:TLargeintField:0:15",  "u:TBCDField:4:10",
                  "v:TMemoField:0:10",
              }));
    EXPECT_TRUE(Errors.empty());
    // The fields are the dataset's own, not the module's: nothing of them is designed.
    for (const TField* f : kinds->Fields())
        EXPECT_EQ(f->Owner(), kinds);
    // Closing removes the fields that opening created. Persistent fields behave differently and
    // stay, as a later test shows.
    kinds->SetActive(false);
    EXPECT_EQ(kinds->FieldCount(), 0);
}

TEST_F(SqliteDataSets, AQueryIsDescribedWithoutRunningIt) {
    auto* query = Add<TQuery>("qryWipe");
    query->SetDatabaseName("shop.sqlite");
    query->SQL()->SetText("delete from orders");
    // Opening only asks the engine which columns the statement has. A delete has none, so the
    // query counts as open with no fields, and both orders are still there.
    query->SetActive(true);
    EXPECT_TRUE(query->IsOpen()) << query->OpenError();
    EXPECT_EQ(query->FieldCount(), 0);
    EXPECT_EQ(testsupport::SqliteRowCount(Dir / "shop.sqlite", "orders"), 2);

    // A statement that would change the table and return rows is described all the same.
    query->SQL()->SetText("insert into orders values (3, 1, 1, 0) returning OrderNo");
    // No SetActive call is needed in between: the query is still active, so a change of its SQL
    // describes the new statement at once.
    EXPECT_TRUE(query->IsOpen()) << query->OpenError();
    EXPECT_EQ(query->FieldCount(), 1);
    EXPECT_EQ(testsupport::SqliteRowCount(Dir / "shop.sqlite", "orders"), 2);

    // Twice is an expression without a declared column type and becomes a string field of 255.
    // Both tables supply a CustNo; the second becomes CustNo_1, since a dataset refuses two fields
    // of the same name.
    query->SQL()->SetText("select OrderNo, CustNo * 2 as Twice, o.CustNo, c.CustNo "
                          "from orders o join customers c using (CustNo)");
    ASSERT_TRUE(query->IsOpen()) << query->OpenError();
    EXPECT_EQ(Describe(*query), (std::vector<std::string>{
                                    "OrderNo:TIntegerField:0:10", "Twice:TStringField:255:255",
                                    "CustNo:TIntegerField:0:10", "CustNo_1:TIntegerField:0:10"}));
}

TEST_F(SqliteDataSets, AFailureLeavesTheDatasetActiveClosedAndSaysWhy) {
    // One way for opening to fail. Sql decides the kind of dataset: null makes a table from Table,
    // anything else makes a query and leaves Table unused. Says is a part of the expected message,
    // not all of it.
    struct Case {
        const char* Database;
        const char* Table;
        const char* Sql; // a query when set
        const char* Says;
    };
    // In the case with two statements the second would delete the orders. The row count after the
    // loop shows that it had no effect.
    const Case cases[] = {
        {"missing.sqlite", "orders", nullptr, "missing.sqlite' does not exist"},
        {"shop.sqlite", "invoices", nullptr, "Table 'invoices' does not exist"},
        {"shop.sqlite", "", "select Missing from orders", "no such column: Missing"},
        {"shop.sqlite", "", "select 1; delete from orders", "Only one statement"},
        {"", "orders", nullptr, "No database is given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        // Cleared for each case, so that the size checked below counts the reports of this case
        // alone.
        Errors.clear();
        TDBDataSet* ds;
        if (c.Sql) {
            auto* q = Add<TQuery>("qry");
            q->SetDatabaseName(c.Database);
            q->SQL()->SetText(c.Sql);
            ds = q;
        } else {
            ds = Table("tbl", c.Table, c.Database);
        }
        // The failure does not leave SetActive as an exception. It is kept in OpenError and
        // presented once, while Active stays true as the user's wish and IsOpen says that it was
        // not met.
        ds->SetActive(true);
        EXPECT_TRUE(ds->Active());
        EXPECT_FALSE(ds->IsOpen());
        EXPECT_EQ(ds->FieldCount(), 0);
        EXPECT_NE(ds->OpenError().find(c.Says), std::string::npos) << ds->OpenError();
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0].ClassName, "EDatabaseError");
        EXPECT_NE(Errors[0].Message.find(c.Says), std::string::npos) << Errors[0].Message;
        // The next case uses the same component name, so this one must be out of the module first.
        delete ds;
    }
    // Opening never makes a database, and never changes one.
    EXPECT_FALSE(fs::exists(Dir / "missing.sqlite"));
    EXPECT_EQ(testsupport::SqliteRowCount(Dir / "shop.sqlite", "orders"), 2);
}

TEST_F(SqliteDataSets, AReferenceToATableThatAnOpenDatasetReadsIsALookup) {
    TTable* orders = Table("tblOrders", "orders");
    // Orders is opened before anything reads customers. The lookup must therefore appear later on
    // a field that already exists, not only while orders itself opens.
    orders->SetActive(true);
    TField* custNo = orders->FieldByName("CustNo");
    EXPECT_EQ(custNo->LookupDataSet(), nullptr); // nobody reads customers yet

    // A query that reads the table under other names serves as well as a table of it.
    auto* connection = Add<TSQLite3Connection>("conShop");
    // The connection gives the full path where the orders table gives a bare file name. The lookup
    // is found all the same, since both lead to the same file.
    connection->SetDatabaseName((Dir / "shop.sqlite").string());
    auto* customers = Add<TSQLQuery>("qryCustomers");
    customers->SetDatabase(connection);
    customers->SQL()->SetText("select CustNo as Id, Code, Company from customers");
    customers->SetActive(true);
    ASSERT_TRUE(customers->IsOpen()) << customers->OpenError();
    EXPECT_EQ(custNo->LookupDataSet(), customers);
    // The key is named as the reader's fields name it: the query selects CustNo as Id, so the
    // lookup key is Id and not the column name in the reference.
    EXPECT_EQ(custNo->LookupKeyFields(), "Id");
    EXPECT_EQ(custNo->LookupResultField(), "Code"); // the first string column
    // A reference without a column names the primary key.
    TField* billTo = orders->FieldByName("BillTo");
    EXPECT_EQ(billTo->LookupDataSet(), customers);
    EXPECT_EQ(billTo->LookupKeyFields(), "Id");
    EXPECT_EQ(orders->FieldByName("Freight")->LookupDataSet(), nullptr);

    // Another reader of the table takes over when the first closes.
    TTable* plain = Table("tblCustomers", "customers");
    // With plain open as well, customers has two readers, so closing the query leaves one that can
    // take its place.
    plain->SetActive(true);
    customers->SetActive(false);
    EXPECT_EQ(custNo->LookupDataSet(), plain);
    // The key name follows the new reader, which shows the column under its own name.
    EXPECT_EQ(custNo->LookupKeyFields(), "CustNo");
    delete plain;
    EXPECT_EQ(custNo->LookupDataSet(), nullptr);
    // The key name is cleared together with the dataset, so no field name is left that refers to
    // nothing.
    EXPECT_EQ(custNo->LookupKeyFields(), "");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(SqliteDataSets, PersistentFieldsStayTheFieldsAndGetNoLookups) {
    TTable* orders = Table("tblOrders", "orders");
    auto* persistent = new TIntegerField(Module.get());
    persistent->SetName("tblOrdersCustNo");
    persistent->SetFieldName("CustNo");
    // Linked before the table opens, which makes it a field of the design and not one created by
    // opening.
    persistent->SetDataSet(orders);
    // With a reader of customers open, a created CustNo field would get a lookup. That
    // LookupDataSet stays null below is therefore due to the field being persistent.
    Table("tblCustomers", "customers")->SetActive(true);
    orders->SetActive(true);
    ASSERT_TRUE(orders->IsOpen()) << orders->OpenError();
    // The table has four columns, but one persistent field is enough to stop opening from creating
    // fields for the others.
    ASSERT_EQ(orders->FieldCount(), 1);
    EXPECT_EQ(orders->Fields()[0], persistent);
    EXPECT_EQ(persistent->LookupDataSet(), nullptr);
    orders->SetActive(false);
    EXPECT_EQ(orders->FieldCount(), 1);
}

TEST_F(SqliteDataSets, ChangingWhereTheColumnsComeFromOpensAgain) {
    auto* database = Add<TDatabase>("dbShop");
    // The alias is "SHOP" and the table asks for "Shop". The file comes from the DATABASE line of
    // Params, not from the alias.
    database->SetDatabaseName("SHOP");
    database->Params()->SetText("DATABASE=shop.sqlite");
    TTable* table = Table("tblAny", "orders", "Shop"); // aliases compare without regard to case
    table->SetActive(true);
    ASSERT_TRUE(table->IsOpen()) << table->OpenError();
    EXPECT_EQ(table->Fields()[0]->FieldName(), "OrderNo");

    // Changing the table name of an active dataset opens it again by itself and replaces the
    // created fields.
    table->SetTableName("customers");
    EXPECT_EQ(table->Fields()[0]->FieldName(), "CustNo");
    EXPECT_EQ(table->FieldCount(), 4);

    // The new file also has a table named customers, so the table can open again without being
    // changed itself. Its single column Name tells the two files apart.
    testsupport::MakeSqliteFile(Dir / "other.sqlite", "create table customers (Name text);");
    database->Params()->SetText("DATABASE=other.sqlite");
    ASSERT_TRUE(table->IsOpen()) << table->OpenError();
    EXPECT_EQ(table->Fields()[0]->FieldName(), "Name");

    // One error in the whole test: the earlier changes opened without a report, and the missing
    // file is reported once although the table was not touched directly.
    database->Params()->SetText("DATABASE=gone.sqlite");
    EXPECT_FALSE(table->IsOpen());
    EXPECT_EQ(Errors.size(), 1u);
    delete database; // the alias is gone: the name is a file name now
    // The table stayed active through the failure, so a database name that works is enough to open
    // it.
    table->SetDatabaseName("shop.sqlite");
    EXPECT_TRUE(table->IsOpen()) << table->OpenError();
}

// The names in the folder, to see that opening leaves it as it was.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(SqliteDataSets, ADatabaseInWriteAheadLogModeGainsNoFilesBesideIt) {
    testsupport::MakeSqliteFile(Dir / "wal.sqlite",
                                std::string("pragma journal_mode = wal;") + kShop);
    ASSERT_EQ(Names(Dir.Path()), (std::set<std::string>{"shop.sqlite", "wal.sqlite"}));
    TTable* table = Table("tblOrders", "orders", "wal.sqlite");
    table->SetActive(true);
    ASSERT_TRUE(table->IsOpen()) << table->OpenError();
    EXPECT_EQ(table->FieldCount(), 4);
    EXPECT_EQ(Names(Dir.Path()), (std::set<std::string>{"shop.sqlite", "wal.sqlite"}));
}

TEST_F(SqliteDataSets, SmallMessagesSayWhatIsTheMatter) {
    // A table-valued function in a query is no missing table.
    auto* query = Add<TQuery>("qryColumns");
    query->SetDatabaseName("shop.sqlite");
    query->SQL()->SetText("select name, type from pragma_table_info('customers')");
    query->SetActive(true);
    EXPECT_TRUE(query->IsOpen()) << query->OpenError();
    EXPECT_EQ(query->FieldCount(), 2);

    // A FIFO is there, but no database file.
    ASSERT_EQ(::mkfifo((Dir / "pipe.sqlite").c_str(), 0600), 0);
    TTable* piped = Table("tblPiped", "orders", "pipe.sqlite");
    piped->SetActive(true);
    EXPECT_FALSE(piped->IsOpen());
    EXPECT_NE(piped->OpenError().find("pipe.sqlite' is not a regular file"), std::string::npos)
        << piped->OpenError();
}

// Another program holds the file locked: the first dataset waits the time-out and says which
// file is locked; the others of the same open are not made to wait again, and each says so.
TEST_F(SqliteDataSets, ALockedFileIsWaitedForOnceInAnOpenAndNamed) {
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open((Dir / "shop.sqlite").c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto began = std::chrono::steady_clock::now();
    {
        TDbOpenBatch batch;
        for (const char* name : {"tblA", "tblB", "tblC"}) {
            TTable* table = Table(name, "orders");
            table->SetActive(true);
            EXPECT_FALSE(table->IsOpen());
            EXPECT_NE(table->OpenError().find("shop.sqlite"), std::string::npos)
                << table->OpenError();
            EXPECT_NE(table->OpenError().find("locked"), std::string::npos) << table->OpenError();
        }
    }
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_LT(waited, std::chrono::seconds(2 * DbTimeOutSeconds));
    ASSERT_EQ(Errors.size(), 3u);
    EXPECT_NE(Errors[2].Message.find("not asked again"), std::string::npos) << Errors[2].Message;
    EXPECT_EQ(Errors[2].Sender, "tblC");
    sqlite3_exec(writer, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

} // namespace
