#pragma once
// Database engines behind one small interface. A design-time dataset asks its engine what the
// columns of a statement or a table would be, and where each comes from, without running
// anything: the engine prepares and describes only, inside a read-only connection. Each engine
// is one source file that registers itself by name (RegisterDbEngine); nothing else names it.
//
// Errors are EDatabaseError with the engine's own message. A password is used to connect and
// nothing else: never in a message, a key or a log. A database that cannot be reached at all
// (it cannot be opened, it is locked, it did not answer in time) is EDbUnavailable: whatever
// else would ask it now would only wait as long again.

#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Shown as the library's EDatabaseError: the difference is this program's, not the user's.
class EDbUnavailable : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// How long an engine waits for its database: to connect, for a lock, for each answer.
constexpr int DbTimeOutSeconds = 5;

// From now on, every wait of an engine ends at once with EDbUnavailable, those under way too:
// the program is stopping. Any thread; for a signal's watcher.
void InterruptDbWaits();
bool DbWaitsInterrupted();

// While one lives (on the main thread), a database that turned out unavailable is not asked
// again: the datasets that follow fail at once with the first one's reason, so that opening a
// project waits at most one time-out for each database.
class TDbOpenBatch {
public:
    TDbOpenBatch();
    ~TDbOpenBatch();
    TDbOpenBatch(const TDbOpenBatch&) = delete;
    TDbOpenBatch& operator=(const TDbOpenBatch&) = delete;

    // The reason the database of that key was found unavailable in the batch running now;
    // none when it was not, or when no batch runs.
    static const std::string* FailureOf(const std::string& Key);
    // Notes it, when a batch runs.
    static void NoteFailure(const std::string& Key, const std::string& Reason);
};

// A result column as the engine describes it.
struct TColumnDesc {
    std::string Name;
    std::string DeclaredType; // as the engine spells it ("VARCHAR(30)", "int4"); can be empty
    TFieldType DataType = ftUnknown;
    int Size = 0;      // characters of a string column
    int Precision = 0; // digits of a numeric column
    int Scale = 0;
    // The table and column the result column reads; empty for an expression.
    std::string OriginTable;
    std::string OriginColumn;
};

// A single-column reference from a column of a table to a column of another table.
struct TForeignKeyDesc {
    std::string Column;
    std::string RefTable;
    std::string RefColumn;
};

// Where to connect. Database is a file for a file engine (relative to Folder), a database name
// for a server engine.
struct TConnectParams {
    std::string Engine = "sqlite";
    std::string Database;
    std::string HostName;
    std::string UserName;
    std::string Password;
    std::map<std::string, std::string> Params; // lower-case keys: "port", ...
    std::filesystem::path Folder;

    // The same for two parameter sets that reach the same database; never holds the password.
    std::string Key() const;
};

class TDbConnection {
public:
    virtual ~TDbConnection() = default;
    // The columns the statement would return, in order.
    virtual std::vector<TColumnDesc> DescribeQuery(const std::string& Sql) = 0;
    // The columns of a table, in order; EDatabaseError for a table that does not exist.
    virtual std::vector<TColumnDesc> DescribeTable(const std::string& Table) = 0;
    // The table's single-column references to other tables.
    virtual std::vector<TForeignKeyDesc> ForeignKeys(const std::string& Table) = 0;
};

using TDbEngineFactory = std::function<std::unique_ptr<TDbConnection>(const TConnectParams&)>;

// Engine names are compared without regard to case.
void RegisterDbEngine(const std::string& Name, TDbEngineFactory Factory);
// EDatabaseError for an engine nobody registered, or the engine's error when it cannot connect.
std::unique_ptr<TDbConnection> ConnectDb(const TConnectParams& Params);

// The open connection for these parameters: shared by everyone who asks while one of them
// holds it, made anew once nobody does.
// Key is Params.Key(), when the caller has it already.
std::shared_ptr<TDbConnection> SharedDbConnection(const TConnectParams& Params,
                                                  const std::string& Key);

// The folder that relative database file names are read from: the open project's, set by the
// IDE; the working folder until then.
const std::filesystem::path& DatabaseFolder();
void SetDatabaseFolder(const std::filesystem::path& Folder);

// Whether the declared type names a field type the way the engines' own type names do:
// "varchar(n)", "numeric(p,s)", "int", "text", ... (SQLite reads any name by its affinity
// rules; this is the common part of those rules). Fills DataType, Size, Precision, Scale.
void TypeFromDeclaredName(TColumnDesc& Column);
