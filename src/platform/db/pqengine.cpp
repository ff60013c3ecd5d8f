// The PostgreSQL engine: a connection whose transactions are read-only, statements prepared
// and described, never executed. The server's time to answer is bounded, so that a silent
// server cannot hold the designer.

#include "platform/db/dbengine.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <libpq-fe.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <utility>

namespace {

const std::string kTimeOutSeconds = std::to_string(DbTimeOutSeconds);

// libpq wants PQfinish even for a connection that failed to open, so the object is owned from the
// moment it is returned.
struct TFinishConn {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct TClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using TResult = std::unique_ptr<PGresult, TClearResult>;

std::string Trimmed(const char* message) {
    return Trim(message ? message : "");
}

// The field type of a column's type (its oid) and type modifier.
void TypeOfOid(Oid type, int modifier, TColumnDesc& column) {
    // Types that need neither a length nor a modifier are found in the table; the switch below
    // handles those that do, and whatever is unknown.
    struct TKnown {
        Oid Type;
        const char* Name;
        TFieldType Field;
    };
    static const TKnown known[] = {
        {16, "boolean", ftBoolean},
        {17, "bytea", ftBlob},
        {20, "bigint", ftLargeint},
        {21, "smallint", ftSmallint},
        {23, "integer", ftInteger},
        {26, "oid", ftLargeint},
        {25, "text", ftMemo},
        {114, "json", ftMemo},
        {142, "xml", ftMemo},
        {3802, "jsonb", ftMemo},
        {700, "real", ftFloat},
        {701, "double precision", ftFloat},
        {790, "money", ftCurrency},
        {1082, "date", ftDate},
        {1083, "time", ftTime},
        {1266, "time with time zone", ftTime},
        {1114, "timestamp", ftDateTime},
        {1184, "timestamp with time zone", ftDateTime},
    };
    for (const TKnown& k : known)
        if (k.Type == type) {
            column.DeclaredType = k.Name;
            column.DataType = k.Field;
            return;
        }
    switch (type) {
    case 18: // "char", one byte
        column.DeclaredType = "\"char\"";
        column.DataType = ftString;
        column.Size = 1;
        return;
    case 19: // name
        column.DeclaredType = "name";
        column.DataType = ftString;
        column.Size = 64;
        return;
    case 1042: // character(n)
    case 1043: // character varying(n)
        column.DeclaredType = type == 1042 ? "character" : "character varying";
        // The modifier of a character type is its length plus 4, and -1 when none was given:
        // varchar(20) arrives as 24 and becomes "character varying(20)", while a bare varchar
        // keeps its name alone.
        if (modifier > 4) {
            column.DeclaredType += "(" + std::to_string(modifier - 4) + ")";
        } else if (type == 1042) {
            column.DeclaredType += "(1)";
        }
        // Reads the finished DeclaredType, so the length has to be appended before this call.
        TypeFromDeclaredName(column);
        return;
    case 1700: // numeric(p, s)
        column.DeclaredType = "numeric";
        column.DataType = ftBCD;
        // Precision sits in the upper 16 bits and scale in the lower, plus 4: numeric(10,2)
        // arrives as 655366, less 4 is 655362, which gives 10 and 2. A plain numeric has -1 and
        // leaves both as they were.
        if (modifier >= 4) {
            column.Precision = ((modifier - 4) >> 16) & 0xFFFF;
            column.Scale = (modifier - 4) & 0xFFFF;
        }
        return;
    case 2950: // uuid, as text in braces
        column.DeclaredType = "uuid";
        column.DataType = ftString;
        // 36 characters of the uuid and the two braces.
        column.Size = 38;
        return;
    default:
        // Anything else reads as its text.
        column.DeclaredType = "oid " + std::to_string(type);
        column.DataType = ftString;
        column.Size = 255;
        return;
    }
}

class TPqConnection final : public TDbConnection {
public:
    explicit TPqConnection(const TConnectParams& params) {
        // Keywords and values apart: nothing the form file says can add a keyword.
        std::vector<std::pair<std::string, std::string>> pairs;
        auto add = [&](const char* keyword, const std::string& value) {
            if (!value.empty())
                pairs.emplace_back(keyword, value);
        };
        add("host", params.HostName);
        add("dbname", params.Database);
        add("user", params.UserName);
        add("password", params.Password);
        for (const char* passed : {"port", "sslmode", "hostaddr"})
            if (const auto it = params.Params.find(passed); it != params.Params.end())
                add(passed, it->second);
        add("connect_timeout", kTimeOutSeconds);
        add("tcp_user_timeout", std::string(kTimeOutSeconds) + "000");
        add("application_name", "zivuzed designer");
        add("client_encoding", "UTF8");
        add("options", std::string("-c default_transaction_read_only=on -c statement_timeout=") +
                           kTimeOutSeconds + "000");
        std::vector<const char*> keywords;
        std::vector<const char*> values;
        for (const auto& [k, v] : pairs) {
            keywords.push_back(k.c_str());
            values.push_back(v.c_str());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        // Not blocking: every wait below has a deadline of its own and ends when the program
        // stops, so that a server that finishes the handshake and then goes silent holds
        // nothing for long.
        FConn.reset(PQconnectStartParams(keywords.data(), values.data(), 0));
        if (!FConn)
            throw EDbUnavailable("Cannot connect to the database server: out of memory");
        if (PQstatus(FConn.get()) == CONNECTION_BAD)
            throw EDbUnavailable("Cannot connect to the database server: " +
                                 Trimmed(PQerrorMessage(FConn.get())));
        const auto deadline = Deadline();
        for (PostgresPollingStatusType state = PGRES_POLLING_WRITING;;) {
            if (state == PGRES_POLLING_OK)
                break;
            if (state == PGRES_POLLING_FAILED)
                throw EDbUnavailable("Cannot connect to the database server: " +
                                     Trimmed(PQerrorMessage(FConn.get())));
            if (!WaitSocket(state == PGRES_POLLING_WRITING, deadline))
                throw EDbUnavailable("Cannot connect to the database server: " + Late());
            state = PQconnectPoll(FConn.get());
        }
        if (PQsetnonblocking(FConn.get(), 1) != 0)
            throw EDbUnavailable("Cannot connect to the database server: " +
                                 Trimmed(PQerrorMessage(FConn.get())));
    }

    std::vector<TColumnDesc> DescribeQuery(const std::string& sql) override {
        TReadOnly transaction(*this);
        Run([&] { return PQsendPrepare(FConn.get(), "", sql.c_str(), 0, nullptr); },
            PGRES_COMMAND_OK);
        TResult described =
            Run([&] { return PQsendDescribePrepared(FConn.get(), ""); }, PGRES_COMMAND_OK);
        std::vector<TColumnDesc> columns;
        std::map<std::pair<Oid, int>, std::pair<std::string, std::string>> origins;
        const int count = PQnfields(described.get());
        for (int i = 0; i < count; ++i) {
            TColumnDesc column;
            column.Name = PQfname(described.get(), i);
            TypeOfOid(PQftype(described.get(), i), PQfmod(described.get(), i), column);
            columns.push_back(std::move(column));
            if (const Oid table = PQftable(described.get(), i); table != InvalidOid)
                origins[{table, PQftablecol(described.get(), i)}];
        }
        for (auto& [where, names] : origins)
            names = OriginOf(where.first, where.second);
        for (int i = 0; i < count; ++i)
            if (const Oid table = PQftable(described.get(), i); table != InvalidOid) {
                const auto& names = origins[{table, PQftablecol(described.get(), i)}];
                columns[static_cast<size_t>(i)].OriginTable = names.first;
                columns[static_cast<size_t>(i)].OriginColumn = names.second;
            }
        return columns;
    }

    std::vector<TColumnDesc> DescribeTable(const std::string& table) override {
        // The server quotes the table's name itself.
        const std::string name = [&] {
            // Ends with the lambda, before DescribeQuery begins its own transaction: the server
            // does not nest them, and the inner rollback would end both.
            TReadOnly transaction(*this);
            TResult result = Query("select to_regclass($1)::text", {table});
            // to_regclass gives null for a name it cannot find instead of an error. For a table
            // called order the text comes back as "order" in quotes, ready to be put into the
            // select.
            if (PQgetisnull(result.get(), 0, 0))
                throw EDatabaseError("Table '" + table + "' does not exist");
            return std::string(PQgetvalue(result.get(), 0, 0));
        }();
        return DescribeQuery("select * from " + name);
    }

    std::vector<TForeignKeyDesc> ForeignKeys(const std::string& table) override {
        TReadOnly transaction(*this);
        // Keys of several columns are left out by the array_length test, so element 1 is the whole
        // key. For an unknown table to_regclass is null, the comparison matches no row and the
        // list is empty, where DescribeTable raises.
        TResult result =
            Query("select a.attname, cf.relname, af.attname from pg_constraint c "
                  "join pg_attribute a on a.attrelid = c.conrelid and a.attnum = c.conkey[1] "
                  "join pg_class cf on cf.oid = c.confrelid "
                  "join pg_attribute af on af.attrelid = c.confrelid and af.attnum = c.confkey[1] "
                  "where c.contype = 'f' and c.conrelid = to_regclass($1) "
                  "and array_length(c.conkey, 1) = 1 order by c.conname",
                  {table});
        std::vector<TForeignKeyDesc> keys;
        for (int row = 0; row < PQntuples(result.get()); ++row)
            keys.push_back({PQgetvalue(result.get(), row, 0), PQgetvalue(result.get(), row, 1),
                            PQgetvalue(result.get(), row, 2)});
        return keys;
    }

private:
    // A read-only transaction for as long as it lives; rolled back, never committed.
    class TReadOnly {
    public:
        explicit TReadOnly(TPqConnection& c) : FC(c) {
            FC.Run([&] { return PQsendQuery(FC.FConn.get(), "begin transaction read only"); },
                   PGRES_COMMAND_OK);
        }
        ~TReadOnly() {
            // A connection given up on has nothing left to roll back.
            if (FC.FBroken)
                return;
            try {
                FC.Run([&] { return PQsendQuery(FC.FConn.get(), "rollback"); }, PGRES_COMMAND_OK);
            } catch (const Exception&) {
            }
        }
        TReadOnly(const TReadOnly&) = delete;
        TReadOnly& operator=(const TReadOnly&) = delete;

    private:
        TPqConnection& FC;
    };

    static std::chrono::steady_clock::time_point Deadline() {
        return std::chrono::steady_clock::now() + std::chrono::seconds(DbTimeOutSeconds);
    }

    static std::string Late() {
        return DbWaitsInterrupted() ? "the program is stopping"
                                    : "the server did not answer within " +
                                          std::to_string(DbTimeOutSeconds) + " seconds";
    }

    // Until the connection's socket can be read (or written), in short slices so that a stop
    // is seen at once; false once the deadline has passed or the program stops.
    bool WaitSocket(bool write, std::chrono::steady_clock::time_point deadline) const {
        for (;;) {
            if (DbWaitsInterrupted())
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return false;
            pollfd p{PQsocket(FConn.get()), static_cast<short>(write ? POLLOUT : POLLIN), 0};
            const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
        }
    }

    // Sends a statement and takes its answer, waiting with a deadline: a server that does not
    // answer in time leaves the connection given up on, and so does a stop.
    TResult Run(const std::function<int()>& send, ExecStatusType wanted) {
        if (FBroken)
            throw EDbUnavailable("The database server did not answer before; not asked again");
        if (!send())
            throw EDatabaseError(Trimmed(PQerrorMessage(FConn.get())));
        const auto deadline = Deadline();
        auto giveUp = [&] {
            FBroken = true;
            throw EDbUnavailable("The database server did not answer: " + Late());
        };
        for (int flushed; (flushed = PQflush(FConn.get())) != 0;) {
            if (flushed < 0)
                throw EDbUnavailable(Trimmed(PQerrorMessage(FConn.get())));
            if (!WaitSocket(true, deadline))
                giveUp();
        }
        TResult first;
        for (;;) {
            while (PQisBusy(FConn.get())) {
                if (!WaitSocket(false, deadline))
                    giveUp();
                if (!PQconsumeInput(FConn.get()))
                    throw EDbUnavailable(Trimmed(PQerrorMessage(FConn.get())));
            }
            TResult next(PQgetResult(FConn.get()));
            if (!next)
                break;
            // The first answer says it; an error after it (there is none for these) is kept.
            if (!first || PQresultStatus(next.get()) == PGRES_FATAL_ERROR)
                first = std::move(next);
        }
        return Check(std::move(first), wanted);
    }

    // Takes the result over and hands it back when its status is the wanted one; on a throw it is
    // freed. A null result carries no message, so the connection's is used.
    TResult Check(TResult result, ExecStatusType wanted) const {
        if (!result)
            throw EDatabaseError(Trimmed(PQerrorMessage(FConn.get())));
        if (PQresultStatus(result.get()) != wanted) {
            const std::string message = Trimmed(PQresultErrorMessage(result.get()));
            throw EDatabaseError(message.empty() ? Trimmed(PQerrorMessage(FConn.get())) : message);
        }
        return result;
    }

    // A statement of our own, its values bound apart from its text.
    TResult Query(const char* sql, const std::vector<std::string>& values) {
        std::vector<const char*> texts;
        for (const std::string& v : values)
            texts.push_back(v.c_str());
        return Run(
            [&] {
                return PQsendQueryParams(FConn.get(), sql, static_cast<int>(texts.size()), nullptr,
                                         texts.data(), nullptr, nullptr, 0);
            },
            PGRES_TUPLES_OK);
    }

    std::pair<std::string, std::string> OriginOf(Oid table, int column) {
        TResult result = Query("select c.relname, a.attname from pg_class c "
                               "join pg_attribute a on a.attrelid = c.oid "
                               "where c.oid = $1::oid and a.attnum = $2::int2",
                               {std::to_string(table), std::to_string(column)});
        if (PQntuples(result.get()) == 0)
            return {};
        return {PQgetvalue(result.get(), 0, 0), PQgetvalue(result.get(), 0, 1)};
    }

    std::unique_ptr<PGconn, TFinishConn> FConn;
    // A statement's answer did not come in time: what the server sends later would be taken
    // for the next one's.
    bool FBroken = false;
};

// The initializer does the work: it registers the engine when the program's static objects are set
// up. Each call of the registered function opens a new connection, and a failure to connect leaves
// it as EDatabaseError.
const bool Registered = [] {
    RegisterDbEngine("postgresql", [](const TConnectParams& params) {
        return std::make_unique<TPqConnection>(params);
    });
    return true;
}();

} // namespace
