// The SQLite engine: a database file opened read-only (never created), statements prepared
// and described, never stepped.

#include "platform/db/dbengine.h"

#include "platform/rtl/exceptions.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class TSqliteConnection final : public TDbConnection {
public:
    explicit TSqliteConnection(const TConnectParams& params) {
        if (params.Database.empty())
            throw EDatabaseError("No database file is given");
        FFile = params.Folder / params.Database;
        std::error_code ec;
        const fs::file_status status = fs::status(FFile, ec);
        if (!fs::exists(status))
            throw EDbUnavailable("Database file '" + FFile.string() + "' does not exist");
        // A FIFO or a device would hold the open, or never end.
        if (!fs::is_regular_file(status))
            throw EDbUnavailable("Database file '" + FFile.string() + "' is not a regular file");
        // A database in write-ahead-log mode would gain its -shm and -wal files beside it even
        // when only read: opened as immutable it gains nothing, and is read as its main file
        // has it (what another program has in its log and not yet written back is not seen).
        // Any other database is read with the usual locks, which create nothing.
        const bool wal = WriteAheadLogged(FFile);
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(wal ? ImmutableUri(FFile).c_str() : FFile.c_str(), &db,
                                       SQLITE_OPEN_READONLY | (wal ? SQLITE_OPEN_URI : 0), nullptr);
        FDb.reset(db);
        if (rc != SQLITE_OK)
            Fail("Cannot open database file '" + FFile.string() + "'");
        sqlite3_busy_timeout(db, DbTimeOutSeconds * 1000);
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
        const TTableInfo& info = TableInfo(table);
        return info.Columns;
    }

    std::vector<TForeignKeyDesc> ForeignKeys(const std::string& table) override {
        // A column may come from what the schema lists as no table of its own: a table-valued
        // function (pragma_table_info), the schema itself. Such a source refers to nothing.
        LoadSchema();
        const auto it = FSchema->Tables.find(Lower(table));
        return it == FSchema->Tables.end() ? std::vector<TForeignKeyDesc>{} : it->second.References;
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

    [[noreturn]] void Fail(const std::string& what) const {
        const std::string message =
            what + ": " + (FDb ? sqlite3_errmsg(FDb.get()) : "out of memory");
        if (!FDb || Unavailable(sqlite3_errcode(FDb.get())))
            throw EDbUnavailable(message);
        throw EDatabaseError(message);
    }

    // Locked by another program for longer than the time-out, or not to be opened at all.
    static bool Unavailable(int code) {
        code &= 0xFF;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_CANTOPEN ||
               code == SQLITE_NOTADB || code == SQLITE_IOERR;
    }

    // The file's header says write-ahead log (its read and write versions are 2).
    static bool WriteAheadLogged(const fs::path& file) {
        unsigned char header[20] = {};
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f)
            return false;
        const size_t got = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        return got == sizeof header &&
               std::string_view(reinterpret_cast<const char*>(header), 16) ==
                   std::string_view("SQLite format 3\0", 16) &&
               header[18] == 2 && header[19] == 2;
    }

    // A URI of the file that SQLite takes for a database nobody changes, its path escaped.
    static std::string ImmutableUri(const fs::path& file) {
        std::string uri = "file:";
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (const char c : fs::absolute(file).string()) {
            const auto b = static_cast<unsigned char>(c);
            if (std::isalnum(b) || std::string_view("/-._~").find(c) != std::string_view::npos) {
                uri += c;
            } else {
                uri += '%';
                uri += kHex[b >> 4];
                uri += kHex[b & 15];
            }
        }
        return uri + "?immutable=1";
    }

    TStatement Prepare(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int rc =
            sqlite3_prepare_v2(FDb.get(), sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
        TStatement held(stmt);
        if (rc != SQLITE_OK && Unavailable(rc))
            throw EDbUnavailable("Database file '" + FFile.string() +
                                 "': " + sqlite3_errmsg(FDb.get()));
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

    struct TTableInfo {
        std::vector<TColumnDesc> Columns;
        std::vector<TForeignKeyDesc> References; // of one column each
    };
    // What a database file's schema says, as of one version of the file.
    struct TSchema {
        sqlite3_int64 Version = -1;
        std::string Identity;
        std::map<std::string, TTableInfo> Tables; // by lower-case name
    };

    // The schemas read so far, by file: a module opened again, or another connection to the
    // same file, reads none again while the file's schema stays as it was.
    static std::map<std::string, std::shared_ptr<const TSchema>>& KnownSchemas() {
        static std::map<std::string, std::shared_ptr<const TSchema>> known;
        return known;
    }

    // The file itself, so that another file put in its place is read anew even when its
    // schema happens to have the same version number.
    std::string FileIdentity() const {
        struct stat st {};
        if (::stat(FFile.c_str(), &st) != 0)
            return {};
        return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
               std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec);
    }

    // The table of that name (without regard to case) as the schema says now; EDatabaseError
    // when there is none.
    const TTableInfo& TableInfo(const std::string& table) {
        LoadSchema();
        const auto it = FSchema->Tables.find(Lower(table));
        if (it == FSchema->Tables.end())
            throw EDatabaseError("Table '" + table + "' does not exist");
        return it->second;
    }

    static std::string Lower(std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // Every table's columns and references, read in two statements and kept until the schema
    // changes: a module of many tables reads the schema once, not once a table.
    void LoadSchema() {
        // Many datasets open at once (a module with its tables): the schema is asked for once
        // for all of them, not once for each.
        const auto now = std::chrono::steady_clock::now();
        if (FSchema && now - FCheckedAt < std::chrono::milliseconds(100))
            return;
        FCheckedAt = now;
        if (!FSchemaVersion)
            FSchemaVersion = Prepare("pragma schema_version");
        sqlite3_reset(FSchemaVersion.get());
        if (sqlite3_step(FSchemaVersion.get()) != SQLITE_ROW)
            Fail("Cannot read the schema of '" + FFile.string() + "'");
        const sqlite3_int64 version = sqlite3_column_int64(FSchemaVersion.get(), 0);
        const std::string identity = FileIdentity();
        if (FSchema && FSchema->Version == version && FSchema->Identity == identity)
            return;
        std::shared_ptr<const TSchema>& known = KnownSchemas()[FFile.string()];
        if (known && known->Version == version && known->Identity == identity) {
            FSchema = known;
            return;
        }
        auto schema = std::make_shared<TSchema>();
        schema->Version = version;
        schema->Identity = identity;
        auto& tables = schema->Tables;
        std::map<std::string, std::vector<std::string>> keyColumns; // a table's primary key
        {
            TStatement columns = Prepare("select m.name, p.name, p.type, p.pk "
                                         "from sqlite_schema m join pragma_table_info(m.name) p "
                                         "where m.type in ('table', 'view')");
            int rc;
            while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
                const std::string table = Lower(ColumnText(columns.get(), 0));
                TColumnDesc column;
                column.Name = ColumnText(columns.get(), 1);
                column.DeclaredType = ColumnText(columns.get(), 2);
                column.OriginTable = ColumnText(columns.get(), 0);
                column.OriginColumn = column.Name;
                TypeFromDeclaredName(column);
                if (sqlite3_column_int(columns.get(), 3) > 0)
                    keyColumns[table].push_back(column.Name);
                tables[table].Columns.push_back(std::move(column));
            }
            if (rc != SQLITE_DONE)
                Fail("Cannot read the tables of '" + FFile.string() + "'");
        }
        struct TPart {
            std::string Table;
            int Id;
            TForeignKeyDesc Key;
        };
        std::vector<TPart> parts;
        {
            TStatement references =
                Prepare("select m.name, f.id, f.\"table\", f.\"from\", f.\"to\" "
                        "from sqlite_schema m join pragma_foreign_key_list(m.name) f "
                        "where m.type = 'table'");
            int rc;
            while ((rc = sqlite3_step(references.get())) == SQLITE_ROW)
                parts.push_back({Lower(ColumnText(references.get(), 0)),
                                 sqlite3_column_int(references.get(), 1),
                                 {ColumnText(references.get(), 3), ColumnText(references.get(), 2),
                                  ColumnText(references.get(), 4)}});
            if (rc != SQLITE_DONE)
                Fail("Cannot read the references of '" + FFile.string() + "'");
        }
        // Only references of one column each; one without a column names the other table's
        // primary key.
        for (size_t i = 0; i < parts.size(); ++i) {
            auto same = [&](size_t j) {
                return parts[j].Table == parts[i].Table && parts[j].Id == parts[i].Id;
            };
            if ((i > 0 && same(i - 1)) || (i + 1 < parts.size() && same(i + 1)))
                continue;
            TForeignKeyDesc key = std::move(parts[i].Key);
            if (key.RefColumn.empty()) {
                const auto pk = keyColumns.find(Lower(key.RefTable));
                if (pk == keyColumns.end() || pk->second.size() != 1)
                    continue;
                key.RefColumn = pk->second.front();
            }
            tables[parts[i].Table].References.push_back(std::move(key));
        }
        known = schema;
        FSchema = std::move(schema);
    }

    static std::string ColumnText(sqlite3_stmt* stmt, int column) {
        return Text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
    }

    fs::path FFile;
    std::unique_ptr<sqlite3, TCloseDb> FDb;
    // Declared after the database: finalized before it closes.
    TStatement FSchemaVersion;
    std::shared_ptr<const TSchema> FSchema;
    std::chrono::steady_clock::time_point FCheckedAt;
};

const bool Registered = [] {
    RegisterDbEngine("sqlite", [](const TConnectParams& params) {
        return std::make_unique<TSqliteConnection>(params);
    });
    return true;
}();

} // namespace
