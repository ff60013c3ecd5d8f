#include "platform/db/dbengine.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// A static inside the function is built on the first call, so a registration that runs during
// static initialisation still finds a constructed map.
std::map<std::string, TDbEngineFactory>& Engines() {
    static std::map<std::string, TDbEngineFactory> engines; // lower-case name
    return engines;
}

// Weak pointers, so the table alone never keeps a connection open; the callers own it.
std::map<std::string, std::weak_ptr<TDbConnection>>& OpenConnections() {
    static std::map<std::string, std::weak_ptr<TDbConnection>> open; // by TConnectParams::Key
    return open;
}

fs::path& TheFolder() {
    static fs::path folder;
    return folder;
}

// The numbers in the parentheses of "numeric(10, 2)"; none without parentheses.
std::vector<int> TypeArguments(std::string_view declared) {
    std::vector<int> args;
    const size_t open = declared.find('(');
    if (open == std::string_view::npos)
        return args;
    const char* p = declared.data() + open + 1;
    const char* end = declared.data() + declared.size();
    // For "numeric(10, 2)" the first pass reads 10 and stops at the comma, the second skips the
    // comma and space and reads 2, and the closing parenthesis ends the loop. A missing
    // parenthesis ends it at the end of the text.
    while (p < end && *p != ')') {
        while (p < end && (*p == ' ' || *p == ','))
            ++p;
        int value = 0;
        const auto [next, ec] = std::from_chars(p, end, value);
        // Text that is no number, as in "varchar(max)", ends the list and keeps what was read
        // before it.
        if (ec != std::errc() || next == p)
            break;
        args.push_back(value);
        p = next;
    }
    return args;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The library's longest string field; longer columns are memos.
constexpr int MaxStringSize = 8192;

void StringOrMemo(TColumnDesc& column, int size) {
    // 8192 still gives a string and 8193 a memo. Zero stands for no stated length and gives a memo
    // too, whose Size is left as the caller set it.
    if (size > 0 && size <= MaxStringSize) {
        column.DataType = ftString;
        column.Size = size;
    } else {
        column.DataType = ftMemo;
    }
}

} // namespace

// The newlines keep neighbouring parts apart, so "ab" with "c" and "a" with "bc" give different
// keys.
std::string TConnectParams::Key() const {
    std::string key = LowerCase(Engine) + '\n';
    if (HostName.empty() && Params.find("port") == Params.end()) {
        // A file, by its full name (without asking the file system: this is asked once for
        // every dataset that opens).
        key += (Folder / Database).lexically_normal().string();
    } else {
        // Params is a sorted map, so the order in which the parameters were added does not change
        // the key.
        key += HostName + '\n' + Database + '\n' + UserName;
        for (const auto& [name, value] : Params)
            if (name != "password")
                key += '\n' + name + '=' + value;
    }
    return key;
}

namespace {

std::atomic<bool> Interrupted{false};
int BatchDepth = 0;

std::map<std::string, std::string>& BatchFailures() {
    static std::map<std::string, std::string> failures;
    return failures;
}

} // namespace

void InterruptDbWaits() {
    Interrupted = true;
}

bool DbWaitsInterrupted() {
    return Interrupted;
}

TDbOpenBatch::TDbOpenBatch() {
    ++BatchDepth;
}

TDbOpenBatch::~TDbOpenBatch() {
    if (--BatchDepth == 0)
        BatchFailures().clear();
}

const std::string* TDbOpenBatch::FailureOf(const std::string& Key) {
    if (BatchDepth == 0)
        return nullptr;
    const auto it = BatchFailures().find(Key);
    return it == BatchFailures().end() ? nullptr : &it->second;
}

void TDbOpenBatch::NoteFailure(const std::string& Key, const std::string& Reason) {
    if (BatchDepth > 0)
        BatchFailures().emplace(Key, Reason);
}

void RegisterDbEngine(const std::string& Name, TDbEngineFactory Factory) {
    // Registering a name again replaces the earlier factory.
    Engines()[LowerCase(Name)] = std::move(Factory);
}

std::unique_ptr<TDbConnection> ConnectDb(const TConnectParams& Params) {
    const auto it = Engines().find(LowerCase(Params.Engine));
    if (it == Engines().end())
        throw EDatabaseError("Unknown database engine '" + Params.Engine + "'");
    return it->second(Params);
}

std::shared_ptr<TDbConnection> SharedDbConnection(const TConnectParams& Params,
                                                  const std::string& key) {
    auto& open = OpenConnections();
    // Drops the entries whose connections are gone, so the table does not grow with every database
    // ever opened.
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    // The lock either takes a share in the living connection or yields null. Indexing adds an
    // empty entry for a new key; if ConnectDb then throws, that entry counts as expired and the
    // next call sweeps it out.
    if (auto held = open[key].lock())
        return held;
    std::shared_ptr<TDbConnection> made = ConnectDb(Params);
    open[key] = made;
    return made;
}

const fs::path& DatabaseFolder() {
    // The working folder is taken once and kept, so a later change of it has no effect here. If it
    // cannot be read, the path stays empty and the next call tries again.
    if (TheFolder().empty()) {
        std::error_code ec;
        TheFolder() = fs::current_path(ec);
    }
    return TheFolder();
}

void SetDatabaseFolder(const fs::path& Folder) {
    TheFolder() = Folder;
}

void TypeFromDeclaredName(TColumnDesc& column) {
    const std::string declared = LowerCase(Trim(column.DeclaredType));
    // Cutting at the parenthesis also drops what follows it: "timestamp(3) with time zone" is
    // looked up as "timestamp".
    const std::string base = Trim(declared.substr(0, declared.find('(')));
    const std::vector<int> args = TypeArguments(declared);
    const int first = args.empty() ? 0 : args[0];
    // Most branches below set only DataType, so values left from an earlier use of the column must
    // go first.
    column.Size = column.Precision = column.Scale = 0;

    // The names the engines give their types, first.
    struct TNamed {
        const char* Name;
        TFieldType Type;
    };
    static const TNamed named[] = {
        {"bool", ftBoolean},
        {"boolean", ftBoolean},
        {"date", ftDate},
        {"time", ftTime},
        {"timetz", ftTime},
        {"time without time zone", ftTime},
        {"time with time zone", ftTime},
        {"datetime", ftDateTime},
        {"timestamp", ftDateTime},
        {"timestamptz", ftDateTime},
        {"timestamp without time zone", ftDateTime},
        {"timestamp with time zone", ftDateTime},
        {"smallint", ftSmallint},
        {"int2", ftSmallint},
        {"tinyint", ftSmallint},
        {"bigint", ftLargeint},
        {"int8", ftLargeint},
        {"largeint", ftLargeint},
        {"money", ftCurrency},
        {"currency", ftCurrency},
        {"real", ftFloat},
        {"float", ftFloat},
        {"float4", ftFloat},
        {"float8", ftFloat},
        {"double", ftFloat},
        {"double precision", ftFloat},
        {"numeric", ftBCD},
        {"decimal", ftBCD},
        {"bytea", ftBlob},
        {"blob", ftBlob},
    };
    // Whole names must be tried before the affinity rules: "bigint" contains "int" and would
    // otherwise end as ftInteger.
    for (const TNamed& n : named) {
        if (base == n.Name) {
            column.DataType = n.Type;
            if (n.Type == ftBCD) {
                column.Precision = first;
                column.Scale = args.size() > 1 ? args[1] : 0;
            }
            return;
        }
    }
    if (base == "varchar" || base == "character varying" || base == "nvarchar" || base == "char" ||
        base == "character" || base == "nchar" || base == "bpchar") {
        // A fixed-length type without a length holds one character, so "char" gets size 1.
        // "varchar" without a length passes 0 and becomes a memo.
        const bool fixed = !Contains(base, "var");
        StringOrMemo(column, first > 0 ? first : (fixed ? 1 : 0));
        return;
    }

    // Then the affinity rules, in their order.
    if (Contains(declared, "int")) {
        // Reached by "integer", "int4" or "mediumint". This test comes first, so a name holding
        // both "int" and "char" is an integer.
        column.DataType = ftInteger;
    } else if (Contains(declared, "char") || Contains(declared, "clob") ||
               Contains(declared, "text")) {
        // "text" has no length and becomes a memo, while "text(40)" becomes a string of 40.
        StringOrMemo(column, first);
    } else if (declared.empty() || Contains(declared, "blob")) {
        // A column without a declared type, such as an expression, lands here.
        column.DataType = ftBlob;
    } else if (Contains(declared, "real") || Contains(declared, "floa") ||
               Contains(declared, "doub")) {
        column.DataType = ftFloat;
    } else {
        // Numeric affinity: numbers of either kind.
        column.DataType = ftFloat;
    }
}
