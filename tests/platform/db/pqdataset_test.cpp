// Datasets over a real PostgreSQL server that the test starts on 127.0.0.1: fields from the
// described columns, references as lookups, a read-only view of the database, and errors in
// the server's words without the password.

#include "platform/app/application.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "support/pgserver.h"
#include "support/ports.h"
#include "support/silentpostgres.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include "platform/db/dbengine.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Nearly every column has a type of its own, so the first test can tell which field class a type
// leads to. customers comes before orders because orders.custno refers to it. The single order is
// what the later counts of 1 look for.
constexpr const char* kShop = R"(
create table customers (
    custno integer primary key,
    company varchar(30) not null,
    balance numeric(12, 2),
    since date,
    vip boolean
);
create table orders (
    orderno bigint primary key,
    custno integer references customers(custno),
    shipped timestamp,
    notes text,
    weight double precision,
    items smallint,
    code char(4)
);
insert into customers values (1, 'Kauai Dive Shoppe', 10.5, '2001-01-01', true);
insert into orders values (1001, 1, now(), 'none', 1.5, 2, 'AB12');
)";

class PostgresDataSets : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = new testsupport::PgServer();
        if (Server->Running())
            Server->Exec("shop", kShop);
    }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so Connection stays null and the test body is not
        // run. TearDown still runs, which is why it must not touch Connection.
        if (!Server->Running())
            GTEST_SKIP() << "skipped: " << Server->Reason();
        // The presenter holds this, and Application outlives the test, so TearDown has to take it
        // away before the test object is destroyed.
        Application->ErrorPresenter = [this](const TErrorReport& r) { Errors.push_back(r); };
        Connection = new TPQConnection(Module.get());
        Connection->SetName("conShop");
        Connection->SetHostName("127.0.0.1");
        Connection->SetDatabaseName("shop");
        Connection->SetUserName(Server->User());
        Connection->SetPassword(Server->Password());
        Connection->Params()->SetText("port=" + std::to_string(Server->Port()));
    }
    void TearDown() override {
        // The components go while the presenter is still set, so a report made during their
        // destruction lands in Errors, which is still alive.
        Module.reset();
        Application->ErrorPresenter = nullptr;
    }
    // Activation comes last because it opens the query with what was set above it. A failed open
    // does not throw: the query comes back closed, with its reason in OpenError, and the caller
    // checks IsOpen.
    TSQLQuery* Query(const std::string& name, const std::string& sql) {
        auto* q = new TSQLQuery(Module.get());
        q->SetName(name);
        q->SetDatabase(Connection);
        q->SQL()->SetText(sql);
        q->SetActive(true);
        return q;
    }
    // Counts over a libpq connection of its own, so the answer comes from the server and not from
    // the components under test. A failed connection or query gives -1, which no expected count
    // equals; libpq's status and clean-up calls accept the null result of such a failure.
    long long Rows(const std::string& table) const {
        const std::string port = std::to_string(Server->Port());
        const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
        const char* values[] = {
            "127.0.0.1", port.c_str(), Server->User().c_str(), Server->Password().c_str(),
            "shop",      nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 0);
        PGresult* r = PQexec(c, ("select count(*) from " + table).c_str());
        const long long n =
            PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        PQfinish(c);
        return n;
    }

    static testsupport::PgServer* Server;
    std::unique_ptr<TComponent> Module = std::make_unique<TComponent>(nullptr);
    TPQConnection* Connection = nullptr;
    std::vector<TErrorReport> Errors;
};

testsupport::PgServer* PostgresDataSets::Server = nullptr;

TEST_F(PostgresDataSets, DescribedColumnsBecomeFieldsAndReferencesLookups) {
    TSQLQuery* orders = Query("qryOrders", "select * from orders");
    ASSERT_TRUE(orders->IsOpen()) << orders->OpenError();
    std::vector<std::string> fields;
    // Each field is written as name:class:size, so one comparison covers order, class and size.
    // Only char(4) has a size here, 4; the others report 0, the unbounded text column included.
    for (const TField* f : orders->Fields())
        fields.push_back(f->FieldName() + ":" + f->ClassName() + ":" + std::to_string(f->Size()));
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "orderno:TLargeintField:0", "custno:TIntegerField:0",
                          "shipped:TDateTimeField:0", "notes:TMemoField:0", "weight:TFloatField:0",
                          "items:TSmallintField:0", "code:TStringField:4"}));

    // The table reaches the server by another road than the query: it names PGSHOP, and the
    // TDatabase with that DatabaseName supplies host, login and port from its Params.
    auto* customers = new TTable(Module.get());
    customers->SetName("tblCustomers");
    auto* database = new TDatabase(Module.get());
    database->SetName("dbShop");
    database->SetDatabaseName("PGSHOP");
    database->SetDriverName("PG");
    database->Params()->SetText(
        "SERVER NAME=127.0.0.1\nDATABASE=shop\nUSER NAME=" + Server->User() +
        "\nPASSWORD=" + Server->Password() + "\nPORT=" + std::to_string(Server->Port()));
    customers->SetDatabaseName("PGSHOP");
    customers->SetTableName("customers");
    customers->SetActive(true);
    ASSERT_TRUE(customers->IsOpen()) << customers->OpenError();
    EXPECT_EQ(customers->FieldByName("balance")->ClassName(), "TBCDField");
    // For numeric(12, 2) the width is 13, one more than its 12 digits.
    EXPECT_EQ(customers->FieldByName("balance")->DisplayWidth(), 13);
    EXPECT_EQ(customers->FieldByName("since")->ClassName(), "TDateField");
    EXPECT_EQ(customers->FieldByName("vip")->ClassName(), "TBooleanField");
    // Two ways to the same database: the table is the order's lookup.
    TField* custNo = orders->FieldByName("custno");
    EXPECT_EQ(custNo->LookupDataSet(), customers);
    EXPECT_EQ(custNo->LookupKeyFields(), "custno");
    EXPECT_EQ(custNo->LookupResultField(), "company");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(PostgresDataSets, NothingIsRunAndFailuresSayWhyWithoutThePassword) {
    // With returning, the delete yields rows and can be opened like a select. The open has to
    // succeed while the row stays, which the count over the separate connection confirms.
    TSQLQuery* wipe = Query("qryWipe", "delete from orders returning orderno");
    EXPECT_TRUE(wipe->IsOpen()) << wipe->OpenError();
    EXPECT_EQ(Rows("orders"), 1);

    struct Case {
        const char* Sql;
        const char* Says;
    };
    // Were the two statements of the second text run one after the other, the delete would empty
    // orders. The server's refusal, worded for a prepared statement, stops both.
    const Case cases[] = {
        {"select missing from orders", "column \"missing\" does not exist"},
        {"select 1; delete from orders", "cannot insert multiple commands"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        TSQLQuery* q = Query("qryBad", c.Sql);
        EXPECT_FALSE(q->IsOpen());
        EXPECT_NE(q->OpenError().find(c.Says), std::string::npos) << q->OpenError();
        delete q;
    }
    EXPECT_EQ(Rows("orders"), 1);

    auto* table = new TTable(Module.get());
    table->SetName("tblNone");
    auto* database = new TDatabase(Module.get());
    database->SetName("dbShop");
    database->SetDatabaseName("PGSHOP");
    database->SetDriverName("POSTGRESQL");
    database->Params()->SetText(
        "SERVER NAME=127.0.0.1\nDATABASE=shop\nUSER NAME=" + Server->User() +
        "\nPASSWORD=" + Server->Password() + "\nPORT=" + std::to_string(Server->Port()));
    table->SetDatabaseName("PGSHOP");
    table->SetTableName("invoices");
    table->SetActive(true);
    EXPECT_NE(table->OpenError().find("Table 'invoices' does not exist"), std::string::npos)
        << table->OpenError();

    // The wrong password ends in the right one: for abc it is not-abc. The search for the right
    // one below therefore catches either in a message.
    const std::string wrong = "not-" + Server->Password();
    Connection->SetPassword(wrong);
    TSQLQuery* denied = Query("qryDenied", "select * from orders");
    EXPECT_FALSE(denied->IsOpen());
    EXPECT_NE(denied->OpenError().find("password authentication failed"), std::string::npos)
        << denied->OpenError();
    // Errors still holds the reports of the whole test, so the bad queries and the missing table
    // are checked along with the refused login.
    for (const TErrorReport& e : Errors) {
        EXPECT_EQ(e.Message.find(wrong), std::string::npos);
        EXPECT_EQ(e.Message.find(Server->Password()), std::string::npos);
    }
}

TEST_F(PostgresDataSets, AServerThatRefusesOrNeverAnswersIsGivenUpOn) {
    testsupport::RefusingPort refusing;
    testsupport::SilentPort silent;
    // One port refuses the connection, the other leaves it without an answer, so only a time-out
    // can end the second round.
    for (const std::uint16_t port : {refusing.Port(), silent.Port()}) {
        Errors.clear();
        Connection->Params()->SetText("port=" + std::to_string(port));
        const auto began = std::chrono::steady_clock::now();
        TSQLQuery* q = Query("qryAway", "select * from orders");
        EXPECT_FALSE(q->IsOpen());
        EXPECT_NE(q->OpenError().find("Cannot connect to the database server"), std::string::npos)
            << q->OpenError();
        ASSERT_EQ(Errors.size(), 1u);
        // Bounded by the engine's time-out, not the system's minutes.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
        delete q;
    }
}

// The server lets the client in and then says nothing: the first dataset waits the engine's
// time-out, not for ever, and in the same open the next ones on that server wait for nothing.
TEST(PostgresSilentServer, AServerSilentAfterTheHandshakeIsWaitedForOnceAndGivenUpOn) {
    testsupport::SilentAfterHandshake silent;
    std::vector<TErrorReport> errors;
    Application->ErrorPresenter = [&errors](const TErrorReport& r) { errors.push_back(r); };
    {
        auto module = std::make_unique<TComponent>(nullptr);
        auto* connection = new TPQConnection(module.get());
        connection->SetName("conSilent");
        connection->SetHostName("127.0.0.1");
        connection->SetDatabaseName("shop");
        connection->SetUserName("designer");
        connection->Params()->SetText("port=" + std::to_string(silent.Port()) +
                                      "\nsslmode=disable");
        const auto began = std::chrono::steady_clock::now();
        TDbOpenBatch batch;
        for (const char* name : {"qryFirst", "qrySecond", "qryThird"}) {
            auto* q = new TSQLQuery(module.get());
            q->SetName(name);
            q->SetDatabase(connection);
            q->SQL()->SetText("select * from orders");
            q->SetActive(true);
            EXPECT_FALSE(q->IsOpen());
        }
        const auto waited = std::chrono::steady_clock::now() - began;
        EXPECT_GE(waited, std::chrono::seconds(DbTimeOutSeconds) - std::chrono::milliseconds(200));
        EXPECT_LT(waited, std::chrono::seconds(2 * DbTimeOutSeconds));
    }
    Application->ErrorPresenter = nullptr;
    EXPECT_EQ(silent.Handshakes(), 1);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].Message.find("did not answer within 5 seconds"), std::string::npos)
        << errors[0].Message;
    EXPECT_NE(errors[2].Message.find("not asked again"), std::string::npos) << errors[2].Message;
    EXPECT_EQ(errors[2].Sender, "qryThird");
}

} // namespace
