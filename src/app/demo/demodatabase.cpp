/*
 * Creates the demo's SQLite file and fills it in one call: the path is built from the folder and
 * the fixed file name, a connection is opened on it, and one script makes both tables and their
 * rows. The connection lives in a unique_ptr with its own deleter, so it is closed on return and
 * on either throw.
 */
#include "app/demo/demodatabase.h"

#include "platform/rtl/exceptions.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace app {

namespace {

constexpr const char* kSchemaAndRows = R"(
create table customers (
    CustNo integer primary key,
    Company varchar(30) not null,
    City varchar(15),
    Phone varchar(15)
);
create table orders (
    OrderNo integer primary key,
    CustNo integer not null references customers(CustNo),
    SaleDate date,
    ShipVia varchar(7),
    Total numeric(10, 2)
);
insert into customers values
    (1221, 'Kauai Dive Shoppe', 'Kapaa Kauai', '808-555-0269'),
    (1231, 'Unisco', 'Freeport', '809-555-3915'),
    (1351, 'Sight Diver', 'Kato Paphos', '357-6-876708');
insert into orders values
    (1003, 1351, '1988-04-12', 'UPS', 1250.00),
    (1004, 1221, '1988-05-17', 'FedEx', 7885.00),
    (1005, 1231, '1988-05-20', 'UPS', 4807.00);
)";

struct TCloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

} // namespace

void WriteDemoDatabase(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / DemoDatabaseFile;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                                   nullptr);
    // Taken over before rc is looked at, because a failed open usually still hands back a
    // connection, which holds the error text and has to be closed; it is null only when SQLite had
    // no memory for it.
    std::unique_ptr<sqlite3, TCloseDb> db(raw);
    if (rc != SQLITE_OK)
        throw EInOutError("Cannot create " + file.string() + ": " +
                          (db ? sqlite3_errmsg(db.get()) : "out of memory"));
    char* error = nullptr;
    if (sqlite3_exec(db.get(), kSchemaAndRows, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, since SQLite allocated the text and sqlite3_free ends it.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw EInOutError("Cannot write " + file.string() + ": " + message);
    }
}

} // namespace app
