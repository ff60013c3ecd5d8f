#include "platform/db/connection.h"

#include "platform/classes/published.h"
#include "platform/db/dataset.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace {

// Every database component that exists, in whichever module: what aliases name.
std::vector<TDatabase*>& Databases() {
    // Local to the function, so the list is built on first use, even by an object constructed
    // before this module's own statics.
    static std::vector<TDatabase*> databases;
    return databases;
}

std::string ParamValue(const std::map<std::string, std::string>& values,
                       std::initializer_list<const char*> names) {
    // The order of names is their rank, and the first one present wins even if its value is empty.
    // Names must be in lower case, as ParamValues stores its keys that way.
    for (const char* name : names)
        if (const auto it = values.find(name); it != values.end())
            return it->second;
    return "";
}

} // namespace

// TCustomConnection -----------------------------------------------------------------------------

ZV_IMPLEMENT_CLASS(TCustomConnection, [](auto& b) {
    b.Bool("Connected", &TCustomConnection::Connected, &TCustomConnection::SetConnected);
    b.Bool("LoginPrompt", &TCustomConnection::LoginPrompt, &TCustomConnection::SetLoginPrompt,
           true);
    b.template Object<TStrings>(
        "Params", [](TCustomConnection& c) { return c.Params(); }, &TCustomConnection::SetParams);
})

TCustomConnection::TCustomConnection(TComponent* AOwner) : TComponent(AOwner) {
    // Listens to the list itself, so an edit made in place counts as a change just like a call of
    // SetParams.
    FParams.OnChange = [this](TObject*) { ParamsChanged(); };
}

TCustomConnection::~TCustomConnection() {
    // The back pointers are cleared directly, without a call to the clients, so none keeps a
    // pointer to the destroyed connection and FClients stays unchanged during the walk.
    for (TDBDataSet* client : FClients)
        client->FFollowed = nullptr;
}

// Fills only what both kinds of connection share; the overrides add engine, database, host and
// login.
TConnectParams TCustomConnection::ConnectParams() const {
    TConnectParams params;
    params.Params = ParamValues();
    params.Folder = DatabaseFolder();
    return params;
}

void TCustomConnection::SetParams(TStrings* Value) {
    if (Value == &FParams)
        return;
    if (Value)
        FParams.Assign(Value);
    else
        FParams.Clear();
}

void TCustomConnection::Attach(TDBDataSet* DataSet) {
    // A data set is listed once however often it attaches, so it hears of each change once.
    if (std::find(FClients.begin(), FClients.end(), DataSet) == FClients.end())
        FClients.push_back(DataSet);
}

void TCustomConnection::Detach(TDBDataSet* DataSet) {
    std::erase(FClients, DataSet);
}

void TCustomConnection::ParamsChanged() {
    // While properties are being read one by one, the settings are incomplete, and clients should
    // not act on them.
    if (HasState(csLoading) || (Owner() && Owner()->HasState(csLoading)))
        return;
    // A client may close and detach while it hears of it: walk a copy.
    const std::vector<TDBDataSet*> clients = FClients;
    for (TDBDataSet* client : clients)
        if (std::find(FClients.begin(), FClients.end(), client) != FClients.end())
            client->ConnectionChanged();
}

std::map<std::string, std::string> TCustomConnection::ParamValues() const {
    std::map<std::string, std::string> values;
    for (int i = 0; i < FParams.Count(); ++i) {
        const std::string& line = FParams.Strings(i);
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // "User Name = bob" is stored as "user name" with "bob". The split is at the first '=', so
        // "options=a=b" keeps "a=b". Lines without '=' are skipped, and of two lines with the same
        // key the later wins.
        values[LowerCase(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
    }
    return values;
}

// TDatabase -------------------------------------------------------------------------------------

ZV_IMPLEMENT_CLASS(TDatabase, [](auto& b) {
    b.Str("AliasName", &TDatabase::AliasName, &TDatabase::SetAliasName);
    b.Str("DatabaseName", &TDatabase::DatabaseName, &TDatabase::SetDatabaseName);
    b.Str("DriverName", &TDatabase::DriverName, &TDatabase::SetDriverName);
})

TDatabase::TDatabase(TComponent* AOwner) : TCustomConnection(AOwner) {
    Databases().push_back(this);
}

TDatabase::~TDatabase() {
    // FindDatabase reads through the pointers in this list, so an object must leave it before it
    // is gone.
    std::erase(Databases(), this);
}

void TDatabase::SetDatabaseName(const std::string& Value) {
    if (ChangeText(FDatabaseName, Value))
        ParamsChanged();
}

void TDatabase::SetDriverName(const std::string& Value) {
    if (ChangeText(FDriverName, Value))
        ParamsChanged();
}

TConnectParams TDatabase::ConnectParams() const {
    TConnectParams params = TCustomConnection::ConnectParams();
    const std::string driver = UpperCase(FDriverName);
    // "pg" in any case becomes "postgresql", and an empty name becomes "sqlite". Any other name is
    // passed on as written, not in upper case.
    params.Engine = (driver == "PG" || driver == "POSTGRES" || driver == "POSTGRESQL")
                        ? "postgresql"
                    : driver.empty() || driver == "SQLITE" || driver == "SQLITE3" ? "sqlite"
                                                                                  : FDriverName;
    // If several spellings are given, the first in the list counts: "database" goes before "path".
    params.Database = ParamValue(params.Params, {"database", "path", "database name"});
    params.HostName = ParamValue(params.Params, {"server name", "hostname", "host"});
    params.UserName = ParamValue(params.Params, {"user name", "user_name", "user"});
    params.Password = ParamValue(params.Params, {"password"});
    // Every spelling read above is taken out, used or not, so Params keeps only the extra options
    // and the password is not carried twice.
    for (const char* taken : {"database", "path", "database name", "server name", "hostname",
                              "host", "user name", "user_name", "user", "password"})
        params.Params.erase(taken);
    return params;
}

TDatabase* TDatabase::FindDatabase(const std::string& AliasName) {
    // Without this check an empty alias would match a database whose name is not set yet.
    if (AliasName.empty())
        return nullptr;
    for (TDatabase* database : Databases())
        if (SameText(database->FDatabaseName, AliasName))
            return database;
    return nullptr;
}

// TSQLConnection --------------------------------------------------------------------------------

ZV_IMPLEMENT_CLASS(TSQLConnection, [](auto& b) {
    b.Str("DatabaseName", &TSQLConnection::DatabaseName, &TSQLConnection::SetDatabaseName);
    b.Str("HostName", &TSQLConnection::HostName, &TSQLConnection::SetHostName);
    b.Str("Password", &TSQLConnection::Password, &TSQLConnection::SetPassword);
    b.template Object<TComponent>("Transaction", &TSQLConnection::Transaction,
                                  &TSQLConnection::SetTransaction);
    b.Str("UserName", &TSQLConnection::UserName, &TSQLConnection::SetUserName);
})

void TSQLConnection::SetDatabaseName(const std::string& Value) {
    if (ChangeText(FDatabaseName, Value))
        ParamsChanged();
}

void TSQLConnection::SetHostName(const std::string& Value) {
    if (ChangeText(FHostName, Value))
        ParamsChanged();
}

void TSQLConnection::SetUserName(const std::string& Value) {
    if (ChangeText(FUserName, Value))
        ParamsChanged();
}

void TSQLConnection::SetPassword(const std::string& Value) {
    if (ChangeText(FPassword, Value))
        ParamsChanged();
}

void TSQLConnection::SetTransaction(TComponent* Value) {
    ChangeReference(FTransaction, Value);
}

void TSQLConnection::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomConnection::Notification(AComponent, Operation);
    // Without this, FTransaction would point to a freed component.
    if (Operation == opRemove && AComponent == FTransaction)
        FTransaction = nullptr;
}

TConnectParams TSQLConnection::ConnectParams() const {
    // Unlike in TDatabase, the map of Params is passed on whole: a "password" line there stays an
    // extra entry and does not replace the Password property.
    TConnectParams params = TCustomConnection::ConnectParams();
    params.Engine = EngineName();
    params.Database = FDatabaseName;
    params.HostName = FHostName;
    params.UserName = FUserName;
    params.Password = FPassword;
    return params;
}

// TSQLTransaction -------------------------------------------------------------------------------

ZV_IMPLEMENT_CLASS(TSQLTransaction, [](auto& b) {
    b.Bool("Active", &TSQLTransaction::Active, &TSQLTransaction::SetActive);
    b.template Object<TSQLConnection>("DataBase", &TSQLTransaction::DataBase,
                                      &TSQLTransaction::SetDataBase);
})

TSQLTransaction::TSQLTransaction(TComponent* AOwner) : TComponent(AOwner) {}

TSQLTransaction::~TSQLTransaction() {
    // Withdraws the request for notice, so the connection does not later notify a transaction that
    // is gone.
    SetDataBase(nullptr);
}

void TSQLTransaction::SetDataBase(TSQLConnection* Value) {
    ChangeReference(FDataBase, Value);
}

void TSQLTransaction::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataBase)
        FDataBase = nullptr;
}

// The empty functions add no published properties to these two classes.
ZV_IMPLEMENT_CLASS(TSQLite3Connection, [](auto&) {})
ZV_IMPLEMENT_CLASS(TPQConnection, [](auto&) {})
