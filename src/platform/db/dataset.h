#pragma once
// Datasets with persistent fields: TDataSet, TFields and the dataset classes of form files.

#include "platform/classes/strings.h"
#include "platform/db/dbengine.h"
#include "platform/db/field.h"

#include <functional>
#include <memory>

#include <string>
#include <string_view>
#include <vector>

// Sets a string property's member; true when the value changed, for the setter to act on.
inline bool ChangeText(std::string& Member, const std::string& Value) {
    if (Member == Value)
        return false;
    Member = Value;
    return true;
}

// A dataset's fields in their order. The list does not own its fields: they belong to the
// dataset's owner, and join or leave the list through TField::SetDataSet.
class TFields {
public:
    explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
    TFields(const TFields&) = delete;
    TFields& operator=(const TFields&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    int Count() const { return static_cast<int>(FList.size()); }
    // EListError for an index outside the list.
    TField* Fields(int Index) const;
    TField* operator[](int Index) const { return Fields(Index); }
    // -1 when the field is not in the list.
    int IndexOf(const TField* Field) const;
    // Without regard to case; none when absent.
    TField* FindField(std::string_view FieldName) const;
    // EDatabaseError "Field 'X' not found" when absent.
    TField* FieldByName(std::string_view FieldName) const;

    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

private:
    friend class TField;
    friend class TDataSet;

    TDataSet* FDataSet;
    std::vector<TField*> FList;
};

class TDataSet : public TComponent {
    ZV_CLASS(TDataSet, TComponent)

    explicit TDataSet(TComponent* AOwner);
    // Its fields stay with their owner, without a dataset.
    ~TDataSet() override;

    const TFields& Fields() const { return FFields; }
    int FieldCount() const { return FFields.Count(); }
    TField* FindField(std::string_view FieldName) const { return FFields.FindField(FieldName); }
    TField* FieldByName(std::string_view FieldName) const { return FFields.FieldByName(FieldName); }
    // Replaces List's lines with the field names, in field order.
    void GetFieldNames(TStrings* List) const;

    // Active is what the designer set (and the form file keeps); a dataset that cannot open
    // stays Active all the same, closed, so that saving writes the file back as it was read.
    // Setting it opens or closes the dataset; a failure to open is reported as the IDE
    // reports errors (Application.HandleException), never raised to the setter.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    // Whether it is open now: Active, and its columns were learnt.
    bool IsOpen() const { return FOpen; }
    // Why an Active dataset is closed: the last failure's message; empty when it is open.
    const std::string& OpenError() const { return FOpenError; }

protected:
    // Learns the fields of an opening dataset; raises when it cannot.
    virtual void InternalOpen() {}
    // Forgets what InternalOpen learnt.
    virtual void InternalClose() {}
    void Loaded() override;
    // Something that decides its columns changed: an Active dataset opens again.
    void DesignChanged();
    // What it reads through is gone: it closes, quietly, and stays Active as designed.
    void SourceGone();
    // Whether its properties are still being read.
    bool Reading() const;

private:
    friend class TField;
    void OpenNow();
    void CloseNow();
    // Whether it lists fields it made from its columns, which a persistent field replaces.
    bool HasColumnFields() const;

    TFields FFields{this};
    std::string FOpenError;
    bool FActive = false;
    bool FOpen = false;
};

// The field a column is read into, of the class its type asks for, with its size; owned by
// owner, in no dataset yet.
TField* MakeColumnField(TComponent* owner, const TColumnDesc& column);

class TCustomConnection;
class TSQLConnection;
class TSQLTransaction;

// A dataset over a database engine. Opening at design time connects read-only, describes its
// statement or table without running it, and, when the dataset has no persistent fields,
// makes one field per column (owned by the dataset, so never written to the form file); a
// column that references another table, when an open dataset reads that table, gets that
// dataset as its LookupDataSet.
class TDBDataSet : public TDataSet {
    ZV_CLASS(TDBDataSet, TDataSet)

    explicit TDBDataSet(TComponent* AOwner);
    ~TDBDataSet() override;

    // The columns its statement or table had when it last opened; none while it is closed.
    const std::vector<TColumnDesc>& Columns() const { return FColumns; }

protected:
    // Where the columns come from; EDatabaseError when the dataset names no database.
    virtual TConnectParams ConnectionParams() const;
    // The columns of its statement or table.
    virtual std::vector<TColumnDesc> Describe(TDbConnection& Connection) const;
    // The connection component it reads through (a TDatabase by alias, a TSQLConnection by
    // reference); none for a file named directly.
    virtual TCustomConnection* ConnectionComponent() const { return nullptr; }
    // The params of a DatabaseName: a TDatabase's alias, else a file.
    static TConnectParams ParamsOfDatabaseName(const std::string& DatabaseName);

    void InternalOpen() override;
    void InternalClose() override;

private:
    friend class TCustomConnection;
    struct TOrigin {
        TField* Field;
        // What the column reads, and what it references (empty when nothing); the tables'
        // names in lower case, as the engines compare them.
        std::string Table, Column;
        std::string RefTable, RefColumn;
    };
    // Follows the connection component it reads through, so that changes there reach it.
    void FollowConnection();
    void ConnectionChanged() { DesignChanged(); }
    // This dataset's unresolved references against the open datasets, and theirs against it.
    void ResolveLookups();
    bool ResolveAgainst(TOrigin& Origin, TDBDataSet& Other) const;
    void DropLookupsOnto(TDBDataSet* Other);

    std::shared_ptr<TDbConnection> FConnection;
    std::string FConnectionKey;
    std::vector<TOrigin> FOrigins;
    std::vector<TColumnDesc> FColumns;
    TCustomConnection* FFollowed = nullptr;
};

class TTable : public TDBDataSet {
    ZV_CLASS(TTable, TDBDataSet)
    using TDBDataSet::TDBDataSet;

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& Value);
    const std::string& TableName() const { return FTableName; }
    void SetTableName(const std::string& Value);

protected:
    TConnectParams ConnectionParams() const override;
    std::vector<TColumnDesc> Describe(TDbConnection& Connection) const override;
    TCustomConnection* ConnectionComponent() const override;

private:
    std::string FDatabaseName;
    std::string FTableName;
};

// The dataset's statement, kept in a string list that tells its dataset of every change.
class TSQLLines : public TStringList {
public:
    explicit TSQLLines(std::function<void()> OnChanged) : FChanged(std::move(OnChanged)) {}
    // Copies the lines (none clears them), as a dataset's SQL setter does.
    void AssignLines(TStrings* Value);
    // The columns the statement would return; EDatabaseError when there is none.
    std::vector<TColumnDesc> Describe(TDbConnection& Connection, const TComponent* DataSet) const;

protected:
    void Changed() override;

private:
    std::function<void()> FChanged;
};

class TQuery : public TDBDataSet {
    ZV_CLASS(TQuery, TDBDataSet)
    explicit TQuery(TComponent* AOwner);

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& Value);
    // The query owns its lines; setting copies them (none clears them).
    TStrings* SQL() { return &FSQL; }
    void SetSQL(TStrings* Value);

protected:
    TConnectParams ConnectionParams() const override;
    std::vector<TColumnDesc> Describe(TDbConnection& Connection) const override;
    TCustomConnection* ConnectionComponent() const override;

private:
    std::string FDatabaseName;
    TSQLLines FSQL{[this] { DesignChanged(); }};
};

// The SQLdb query: its database and transaction are components.
class TSQLQuery : public TDBDataSet {
    ZV_CLASS(TSQLQuery, TDBDataSet)
    explicit TSQLQuery(TComponent* AOwner);
    ~TSQLQuery() override;

    TSQLConnection* Database() const { return FDatabase; }
    void SetDatabase(TSQLConnection* Value);
    TSQLTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TSQLTransaction* Value);
    TStrings* SQL() { return &FSQL; }
    void SetSQL(TStrings* Value);

protected:
    TConnectParams ConnectionParams() const override;
    std::vector<TColumnDesc> Describe(TDbConnection& Connection) const override;
    TCustomConnection* ConnectionComponent() const override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TSQLConnection* FDatabase = nullptr;
    TSQLTransaction* FTransaction = nullptr;
    TSQLLines FSQL{[this] { DesignChanged(); }};
};

class TClientDataSet : public TDataSet {
    ZV_CLASS(TClientDataSet, TDataSet)
    using TDataSet::TDataSet;

    const std::string& ProviderName() const { return FProviderName; }
    void SetProviderName(const std::string& Value) { FProviderName = Value; }

private:
    std::string FProviderName;
};
