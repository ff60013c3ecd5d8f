// The SQLite engine: a database file opened read-only (never created), statements prepared
// and described, never stepped.

#include "platform/db/dbengine.h"

#include "platform/rtl/exceptions.h"

#include <sqlite3.h>

#include <memory>

namespace fs = std::filesystem;

namespace {

class TSqliteConnection final : public TDbConnection {
public:
    explicit TSqliteConnection(const TConnectParams& params) {
        if (params.Database.empty())
            throw EDatabaseError("No database file is given");
        FFile = params.Folder / params.Database;
        std::error_code ec;
        if (!fs::is_regular_file(FFile, ec))
            throw EDatabaseError("Database file '" + FFile.string() + "' does not exist");
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(FFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        FDb.reset(db);
        if (rc != SQLITE_OK)
            Fail("Cannot open database file '" + FFile.string() + "'");
        sqlite3_busy_timeout(db, 5000);
    }

    std::vector<TColumnDesc> DescribeQuery(const std::string& sql) override {
        TStatement stmt = Prepare(sql);
        std::vector<TColumnDesc> columns;
        const int count = sqlite3_column_count(stmt.get());
        for (int i = 0; i < count; ++i) {
            TColumnDesc column;
            column.Name = Text(sqlite3_column_name(stmt.get(), i));
            column.OriginTable = Text(sqlite3_column_table_name(stmt.get(), i));
            column.OriginColumn = Text(sqlite3_column_origin_name(stmt.get(), i));
            const char* declared = sqlite3_column_decltype(stmt.get(), i);
            if (declared || !column.OriginTable.empty()) {
                // A column declared without a type is read by the affinity rules too.
                column.DeclaredType = declared ? declared : "";
                TypeFromDeclaredName(column);
            } else {
                // An expression has no declared type; its values can be anything.
                column.DataType = ftString;
                column.Size = 255;
            }
            columns.push_back(std::move(column));
        }
        return columns;
    }

    std::vector<TColumnDesc> DescribeTable(const std::string& table) override {
        if (!TableExists(table))
            throw EDatabaseError("Table '" + table + "' does not exist");
        return DescribeQuery("select * from " + QuotedName(table));
    }

    std::vector<TForeignKeyDesc> ForeignKeys(const std::string& table) override {
        // A table-valued pragma takes the table's name as a bound value, not as text of the
        // statement.
        TStatement stmt = Prepare("select id, seq, \"table\", \"from\", \"to\" from "
                                  "pragma_foreign_key_list(?1) order by id, seq");
        sqlite3_bind_text(stmt.get(), 1, table.c_str(), static_cast<int>(table.size()),
                          SQLITE_TRANSIENT);
        struct TRow {
            int Id;
            TForeignKeyDesc Key;
        };
        std::vector<TRow> rows;
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
            rows.push_back(
                {sqlite3_column_int(stmt.get(), 0),
                 {Text(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 3))),
                  Text(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 2))),
                  Text(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 4)))}});
        if (rc != SQLITE_DONE)
            Fail("Cannot read the references of table '" + table + "'");
        // Only references of one column each; a reference without a column names the other
        // table's primary key.
        std::vector<TForeignKeyDesc> keys;
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool alone = (i == 0 || rows[i - 1].Id != rows[i].Id) &&
                               (i + 1 == rows.size() || rows[i + 1].Id != rows[i].Id);
            if (!alone)
                continue;
            TForeignKeyDesc key = rows[i].Key;
            if (key.RefColumn.empty())
                key.RefColumn = PrimaryKeyOf(key.RefTable);
            if (!key.RefColumn.empty())
                keys.push_back(std::move(key));
        }
        return keys;
    }

private:
    struct TCloseDb {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    struct TFinalize {
        void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
    };
    using TStatement = std::unique_ptr<sqlite3_stmt, TFinalize>;

    static std::string Text(const char* text) { return text ? text : ""; }

    static std::string QuotedName(const std::string& name) {
        std::string quoted = "\"";
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + '"';
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw EDatabaseError(what + ": " + (FDb ? sqlite3_errmsg(FDb.get()) : "out of memory"));
    }

    TStatement Prepare(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int rc =
            sqlite3_prepare_v2(FDb.get(), sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
        TStatement held(stmt);
        if (rc != SQLITE_OK)
            throw EDatabaseError(sqlite3_errmsg(FDb.get()));
        if (!held)
            throw EDatabaseError("The statement is empty");
        // Only the first statement would run; say so rather than describe part of the text.
        for (; tail && *tail; ++tail)
            if (*tail != ';' && !std::isspace(static_cast<unsigned char>(*tail)))
                throw EDatabaseError("Only one statement can be given");
        return held;
    }

    bool TableExists(const std::string& table) {
        TStatement stmt = Prepare("select 1 from sqlite_schema where type in ('table', 'view') "
                                  "and name = ?1 collate nocase");
        sqlite3_bind_text(stmt.get(), 1, table.c_str(), static_cast<int>(table.size()),
                          SQLITE_TRANSIENT);
        return sqlite3_step(stmt.get()) == SQLITE_ROW;
    }

    std::string PrimaryKeyOf(const std::string& table) {
        TStatement stmt = Prepare("select name from pragma_table_info(?1) where pk = 1");
        sqlite3_bind_text(stmt.get(), 1, table.c_str(), static_cast<int>(table.size()),
                          SQLITE_TRANSIENT);
        return sqlite3_step(stmt.get()) == SQLITE_ROW
                   ? Text(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)))
                   : std::string();
    }

    fs::path FFile;
    std::unique_ptr<sqlite3, TCloseDb> FDb;
};

const bool Registered = [] {
    RegisterDbEngine("sqlite", [](const TConnectParams& params) {
        return std::make_unique<TSqliteConnection>(params);
    });
    return true;
}();

} // namespace
