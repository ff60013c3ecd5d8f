#pragma once
// Connection components as form files of both ecosystems write them: the classic TDatabase,
// which gives an alias (its DatabaseName) to a database that datasets then name, and the
// SQLdb connections TSQLite3Connection and TPQConnection with their TSQLTransaction.
//
// At design time a connection is only where its datasets' engine parameters come from: each
// dataset opens the engine itself, read-only, to learn its columns. When a connection's
// properties change, the datasets that read through it open again.

#include "platform/classes/component.h"
#include "platform/classes/strings.h"
#include "platform/db/dbengine.h"

#include <string>
#include <vector>

class TDBDataSet;

class TCustomConnection : public TComponent {
    ZV_CLASS(TCustomConnection, TComponent)

    explicit TCustomConnection(TComponent* AOwner);
    ~TCustomConnection() override;

    // What a dataset that reads through this connection connects with.
    virtual TConnectParams ConnectParams() const;

    // Kept as the file says; a design-time dataset never needs the connection open.
    bool Connected() const { return FConnected; }
    void SetConnected(bool Value) { FConnected = Value; }
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool Value) { FLoginPrompt = Value; }
    TStrings* Params() { return &FParams; }
    const TStrings* Params() const { return &FParams; }
    void SetParams(TStrings* Value);

protected:
    friend class TDBDataSet;
    // The datasets that read through it hear of every change to its parameters.
    void Attach(TDBDataSet* DataSet);
    void Detach(TDBDataSet* DataSet);
    void ParamsChanged();
    // The Params lines as lower-case names and values ("port=5433", "User Name=x").
    std::map<std::string, std::string> ParamValues() const;

private:
    TStringList FParams;
    std::vector<TDBDataSet*> FClients;
    bool FConnected = false;
    bool FLoginPrompt = true;
};

// The classic database component. Datasets name it by its DatabaseName; DriverName chooses the
// engine ("SQLITE", the default, or "PG"/"POSTGRESQL"), Params the rest: DATABASE (or PATH) the
// file or database, SERVER NAME (or HOSTNAME), PORT, USER NAME, PASSWORD.
class TDatabase : public TCustomConnection {
    ZV_CLASS(TDatabase, TCustomConnection)

    explicit TDatabase(TComponent* AOwner);
    ~TDatabase() override;

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& Value);
    const std::string& DriverName() const { return FDriverName; }
    void SetDriverName(const std::string& Value);
    const std::string& AliasName() const { return FAliasName; }
    void SetAliasName(const std::string& Value) { FAliasName = Value; }
    TConnectParams ConnectParams() const override;

    // The database component of that alias (compared without regard to case) among those that
    // exist, in whichever module; none when there is none.
    static TDatabase* FindDatabase(const std::string& AliasName);

private:
    std::string FDatabaseName;
    std::string FDriverName;
    std::string FAliasName;
};

// The SQLdb connections' common part.
class TSQLConnection : public TCustomConnection {
    ZV_CLASS(TSQLConnection, TCustomConnection)
    using TCustomConnection::TCustomConnection;

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& Value);
    const std::string& HostName() const { return FHostName; }
    void SetHostName(const std::string& Value);
    const std::string& UserName() const { return FUserName; }
    void SetUserName(const std::string& Value);
    const std::string& Password() const { return FPassword; }
    void SetPassword(const std::string& Value);
    TComponent* Transaction() const { return FTransaction; }
    void SetTransaction(TComponent* Value);
    TConnectParams ConnectParams() const override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual const char* EngineName() const { return ""; }

private:
    std::string FDatabaseName;
    std::string FHostName;
    std::string FUserName;
    std::string FPassword;
    TComponent* FTransaction = nullptr;
};

class TSQLite3Connection : public TSQLConnection {
    ZV_CLASS(TSQLite3Connection, TSQLConnection)
    using TSQLConnection::TSQLConnection;

protected:
    const char* EngineName() const override { return "sqlite"; }
};

class TPQConnection : public TSQLConnection {
    ZV_CLASS(TPQConnection, TSQLConnection)
    using TSQLConnection::TSQLConnection;

protected:
    const char* EngineName() const override { return "postgresql"; }
};

// Kept as the file says: design time reads in a read-only transaction of its own.
class TSQLTransaction : public TComponent {
    ZV_CLASS(TSQLTransaction, TComponent)
    explicit TSQLTransaction(TComponent* AOwner);
    ~TSQLTransaction() override;

    TSQLConnection* DataBase() const { return FDataBase; }
    void SetDataBase(TSQLConnection* Value);
    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TSQLConnection* FDataBase = nullptr;
    bool FActive = false;
};
