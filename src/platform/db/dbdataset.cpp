#include "platform/classes/published.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <map>

namespace {

// The datasets that are open now, in the order they opened: where references find the
// dataset that reads the table they name.
std::vector<TDBDataSet*>& OpenDataSets() {
    static std::vector<TDBDataSet*> open;
    return open;
}

// A field of the column's type, as the library makes fields from field definitions.
} // namespace

TField* MakeColumnField(TComponent* owner, const TColumnDesc& column) {
    TField* field;
    switch (column.DataType) {
    case ftString:
        field = new TStringField(owner);
        break;
    case ftSmallint:
        field = new TSmallintField(owner);
        break;
    case ftInteger:
        field = new TIntegerField(owner);
        break;
    case ftLargeint:
        field = new TLargeintField(owner);
        break;
    case ftBoolean:
        field = new TBooleanField(owner);
        break;
    case ftFloat:
        field = new TFloatField(owner);
        break;
    case ftCurrency:
        field = new TCurrencyField(owner);
        break;
    case ftBCD: {
        auto* bcd = new TBCDField(owner);
        bcd->SetPrecision(column.Precision);
        field = bcd;
        break;
    }
    case ftDate:
        field = new TDateField(owner);
        break;
    case ftTime:
        field = new TTimeField(owner);
        break;
    case ftDateTime:
        field = new TDateTimeField(owner);
        break;
    case ftMemo:
        field = new TMemoField(owner);
        break;
    case ftBlob:
        field = new TBlobField(owner);
        break;
    default:
        field = new TField(owner);
        break;
    }
    try {
        if (column.DataType == ftString)
            field->SetSize(column.Size);
        else if (column.DataType == ftBCD && column.Scale > 0 && column.Scale <= 32)
            field->SetSize(column.Scale);
    } catch (...) {
        delete field;
        throw;
    }
    return field;
}

namespace {

TField* MakeField(TDataSet* owner, const TColumnDesc& column) {
    TField* field = MakeColumnField(owner, column);
    try {
        // Two columns of one name ("select a.Id, b.Id"): the second is Id_1, as the library
        // names the fields it makes.
        std::string name = column.Name;
        for (int n = 1; owner->FindField(name); ++n)
            name = column.Name + "_" + std::to_string(n);
        field->SetFieldName(name);
        field->SetDataSet(owner);
    } catch (...) {
        delete field;
        throw;
    }
    return field;
}

} // namespace

// TDBDataSet ------------------------------------------------------------------------------------

ZV_IMPLEMENT_CLASS(TDBDataSet, [](auto&) {})

TDBDataSet::TDBDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TDBDataSet::~TDBDataSet() {
    // Closed here because by the time ~TDataSet calls CloseNow, the virtual call reaches only the
    // empty TDataSet::InternalClose.
    InternalClose();
    if (FFollowed)
        FFollowed->Detach(this);
}

TConnectParams TDBDataSet::ConnectionParams() const {
    DatabaseError("No database is given", this);
}

std::vector<TColumnDesc> TDBDataSet::Describe(TDbConnection&) const {
    return {};
}

TConnectParams TDBDataSet::ParamsOfDatabaseName(const std::string& DatabaseName) {
    // A TDatabase with this alias wins over a file of the same name.
    if (TDatabase* database = TDatabase::FindDatabase(DatabaseName))
        return database->ConnectParams();
    TConnectParams params;
    params.Database = DatabaseName;
    params.Folder = DatabaseFolder();
    return params;
}

void TDBDataSet::FollowConnection() {
    // Looked up anew at each open, as the alias may by now belong to another component. An
    // unchanged result returns early, which keeps the dataset attached once.
    TCustomConnection* now = ConnectionComponent();
    if (now == FFollowed)
        return;
    if (FFollowed)
        FFollowed->Detach(this);
    FFollowed = now;
    if (FFollowed)
        FFollowed->Attach(this);
}

void TDBDataSet::InternalOpen() {
    FollowConnection();
    const TConnectParams params = ConnectionParams();
    std::string key = params.Key();
    if (const std::string* failed = TDbOpenBatch::FailureOf(key))
        throw EDbUnavailable(*failed + " (not asked again for this dataset)");
    std::shared_ptr<TDbConnection> connection;
    std::vector<TColumnDesc> columns;
    try {
        connection = SharedDbConnection(params, key);
        columns = Describe(*connection);
    } catch (const EDbUnavailable& e) {
        TDbOpenBatch::NoteFailure(key, e.Message);
        throw;
    }

    // Persistent fields stay the dataset's fields; only a dataset without them gets fields
    // from its columns.
    const bool persistent = FieldCount() > 0;
    std::map<std::string, std::vector<TForeignKeyDesc>> references; // by origin table
    std::vector<TOrigin> origins;
    if (!persistent) {
        try {
            for (const TColumnDesc& column : columns) {
                TOrigin& origin = origins.emplace_back(TOrigin{MakeField(this, column),
                                                               LowerCase(column.OriginTable),
                                                               column.OriginColumn,
                                                               {},
                                                               {}});
                if (origin.Table.empty())
                    continue;
                auto [it, fresh] = references.try_emplace(origin.Table);
                if (fresh)
                    it->second = connection->ForeignKeys(column.OriginTable);
                for (const TForeignKeyDesc& key : it->second)
                    if (SameText(key.Column, origin.Column)) {
                        origin.RefTable = LowerCase(key.RefTable);
                        origin.RefColumn = key.RefColumn;
                    }
            }
        } catch (...) {
            for (TOrigin& origin : origins)
                delete origin.Field;
            throw;
        }
    }
    FConnection = std::move(connection);
    FConnectionKey = std::move(key);
    FOrigins = std::move(origins);
    FColumns = std::move(columns);
    OpenDataSets().push_back(this);
    ResolveLookups();
}

void TDBDataSet::InternalClose() {
    auto& open = OpenDataSets();
    const auto it = std::find(open.begin(), open.end(), this);
    if (it == open.end())
        return;
    open.erase(it);
    for (TDBDataSet* other : open)
        other->DropLookupsOnto(this);
    // The fields it made go with it; the fields of the form file stay.
    std::vector<TOrigin> origins = std::move(FOrigins);
    FOrigins.clear();
    FColumns.clear();
    for (TOrigin& origin : origins)
        delete origin.Field;
    FConnection.reset();
    FConnectionKey.clear();
}

// Points the origin's field at the other dataset and returns true if that one reads the referenced
// column. The connection keys must be equal, since a table of the same name in another database is
// a different table. A dataset is not matched with itself, so a manager_id that references its own
// table gets no lookup there.
bool TDBDataSet::ResolveAgainst(TOrigin& origin, TDBDataSet& other) const {
    if (&other == this || other.FConnectionKey != FConnectionKey)
        return false;
    // The other dataset reads the table when one of its columns is the referenced column.
    const TField* key = nullptr;
    // The first string field of the referenced table. With orders.customer_id referencing
    // customers.id and the other dataset reading id and name, the key is id and the result name;
    // without a string field the key serves as both.
    const TField* result = nullptr;
    for (const TOrigin& theirs : other.FOrigins) {
        if (theirs.Table != origin.RefTable)
            continue;
        if (!key && SameText(theirs.Column, origin.RefColumn))
            key = theirs.Field;
        if (!result && theirs.Field->DataType() == ftString)
            result = theirs.Field;
    }
    if (!key)
        return false;
    origin.Field->SetLookupDataSet(&other);
    // The field's name, not the column's: a column Id may have become the field Id_1.
    origin.Field->SetLookupKeyFields(key->FieldName());
    origin.Field->SetLookupResultField(result ? result->FieldName() : key->FieldName());
    return true;
}

// Both directions are needed because either side may open first: orders opened before customers
// gets its lookup when customers opens. A field that already has a lookup keeps it.
void TDBDataSet::ResolveLookups() {
    for (TDBDataSet* other : OpenDataSets()) {
        for (TOrigin& mine : FOrigins)
            if (!mine.RefTable.empty() && !mine.Field->LookupDataSet())
                ResolveAgainst(mine, *other);
        for (TOrigin& theirs : other->FOrigins)
            if (!theirs.RefTable.empty() && !theirs.Field->LookupDataSet())
                other->ResolveAgainst(theirs, *this);
    }
}

// Runs on each remaining open dataset when the other closes. The old lookup is cleared before a
// replacement is sought, so if none fits the field is left without one.
void TDBDataSet::DropLookupsOnto(TDBDataSet* other) {
    for (TOrigin& origin : FOrigins) {
        if (origin.Field->LookupDataSet() != other)
            continue;
        origin.Field->SetLookupDataSet(nullptr);
        origin.Field->SetLookupKeyFields("");
        origin.Field->SetLookupResultField("");
        // Another open dataset may read the same table.
        for (TDBDataSet* candidate : OpenDataSets())
            if (candidate != other && ResolveAgainst(origin, *candidate))
                break;
    }
}

// TTable ----------------------------------------------------------------------------------------

ZV_IMPLEMENT_CLASS(TTable, [](auto& b) {
    b.Str("DatabaseName", &TTable::DatabaseName, &TTable::SetDatabaseName);
    b.Str("TableName", &TTable::TableName, &TTable::SetTableName);
})

void TTable::SetDatabaseName(const std::string& Value) {
    // During loading DesignChanged does nothing, so the order in which the properties are read
    // does not matter; Loaded opens with them set.
    if (ChangeText(FDatabaseName, Value))
        DesignChanged();
}

void TTable::SetTableName(const std::string& Value) {
    if (ChangeText(FTableName, Value))
        DesignChanged();
}

TConnectParams TTable::ConnectionParams() const {
    if (FDatabaseName.empty())
        DatabaseError("No database is given", this);
    return ParamsOfDatabaseName(FDatabaseName);
}

std::vector<TColumnDesc> TTable::Describe(TDbConnection& Connection) const {
    if (FTableName.empty())
        DatabaseError("No table name is given", this);
    std::vector<TColumnDesc> columns = Connection.DescribeTable(FTableName);
    // Columns that come without an origin are taken as the table's own, so that InternalOpen can
    // find their foreign keys and other datasets' references can match them.
    for (TColumnDesc& column : columns)
        if (column.OriginTable.empty()) {
            column.OriginTable = FTableName;
            column.OriginColumn = column.Name;
        }
    return columns;
}

TCustomConnection* TTable::ConnectionComponent() const {
    return TDatabase::FindDatabase(FDatabaseName);
}

// TQuery ----------------------------------------------------------------------------------------

void TSQLLines::Changed() {
    TStringList::Changed();
    if (FChanged)
        FChanged();
}

void TSQLLines::AssignLines(TStrings* Value) {
    if (Value == this)
        return;
    if (Value)
        Assign(Value);
    else
        Clear();
}

std::vector<TColumnDesc> TSQLLines::Describe(TDbConnection& Connection,
                                             const TComponent* DataSet) const {
    const std::string sql = Trim(Text());
    // Blank lines alone count as no statement.
    if (sql.empty())
        DatabaseError("No SQL statement is given", DataSet);
    return Connection.DescribeQuery(sql);
}

ZV_IMPLEMENT_CLASS(TQuery, [](auto& b) {
    b.Str("DatabaseName", &TQuery::DatabaseName, &TQuery::SetDatabaseName);
    b.template Object<TStrings>("SQL", &TQuery::SQL, &TQuery::SetSQL);
})

TQuery::TQuery(TComponent* AOwner) : TDBDataSet(AOwner) {}

void TQuery::SetDatabaseName(const std::string& Value) {
    if (ChangeText(FDatabaseName, Value))
        DesignChanged();
}

void TQuery::SetSQL(TStrings* Value) {
    // No DesignChanged here: changing the lines calls it through TSQLLines::Changed.
    FSQL.AssignLines(Value);
}

TConnectParams TQuery::ConnectionParams() const {
    if (FDatabaseName.empty())
        DatabaseError("No database is given", this);
    return ParamsOfDatabaseName(FDatabaseName);
}

std::vector<TColumnDesc> TQuery::Describe(TDbConnection& Connection) const {
    return FSQL.Describe(Connection, this);
}

TCustomConnection* TQuery::ConnectionComponent() const {
    return TDatabase::FindDatabase(FDatabaseName);
}

// TSQLQuery -------------------------------------------------------------------------------------

ZV_IMPLEMENT_CLASS(TSQLQuery, [](auto& b) {
    b.template Object<TSQLConnection>("Database", &TSQLQuery::Database, &TSQLQuery::SetDatabase);
    b.template Object<TSQLTransaction>("Transaction", &TSQLQuery::Transaction,
                                       &TSQLQuery::SetTransaction);
    b.template Object<TStrings>("SQL", &TSQLQuery::SQL, &TSQLQuery::SetSQL);
})

TSQLQuery::TSQLQuery(TComponent* AOwner) : TDBDataSet(AOwner) {}

TSQLQuery::~TSQLQuery() {
    // Not through the setters: a changed database would open the query again.
    if (FDatabase)
        FDatabase->RemoveFreeNotification(this);
    if (FTransaction)
        FTransaction->RemoveFreeNotification(this);
}

void TSQLQuery::SetDatabase(TSQLConnection* Value) {
    // The connection may live in another module.
    if (ChangeReference(FDatabase, Value))
        DesignChanged();
}

void TSQLQuery::SetTransaction(TSQLTransaction* Value) {
    ChangeReference(FTransaction, Value);
}

void TSQLQuery::SetSQL(TStrings* Value) {
    FSQL.AssignLines(Value);
}

TConnectParams TSQLQuery::ConnectionParams() const {
    if (!FDatabase)
        DatabaseError("No database connection is given", this);
    return FDatabase->ConnectParams();
}

std::vector<TColumnDesc> TSQLQuery::Describe(TDbConnection& Connection) const {
    return FSQL.Describe(Connection, this);
}

TCustomConnection* TSQLQuery::ConnectionComponent() const {
    return FDatabase;
}

void TSQLQuery::Notification(TComponent* AComponent, TOperation Operation) {
    TDBDataSet::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FDatabase) {
        FDatabase = nullptr;
        // Unlike SetDatabase(nullptr), this does not try to open again, so the loss of the
        // connection is not reported as an error.
        SourceGone();
    }
    if (AComponent == FTransaction)
        FTransaction = nullptr;
}
