#pragma once
// Datasets with persistent fields: TDataSet, TFields and the dataset classes of form files.

#include "platform/classes/strings.h"
#include "platform/db/field.h"

#include <string>
#include <string_view>
#include <vector>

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

    // A flag only: there are no records behind a dataset of the stand-in.
    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

private:
    friend class TField;

    TFields FFields{this};
    bool FActive = false;
};

class TTable : public TDataSet {
    ZV_CLASS(TTable, TDataSet)
    using TDataSet::TDataSet;

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& Value) { FDatabaseName = Value; }
    const std::string& TableName() const { return FTableName; }
    void SetTableName(const std::string& Value) { FTableName = Value; }

private:
    std::string FDatabaseName;
    std::string FTableName;
};

class TQuery : public TDataSet {
    ZV_CLASS(TQuery, TDataSet)
    using TDataSet::TDataSet;

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& Value) { FDatabaseName = Value; }
    // The query owns its lines; setting copies them (none clears them).
    TStrings* SQL() { return &FSQL; }
    void SetSQL(TStrings* Value);

private:
    std::string FDatabaseName;
    TStringList FSQL;
};

class TClientDataSet : public TDataSet {
    ZV_CLASS(TClientDataSet, TDataSet)
    using TDataSet::TDataSet;

    const std::string& ProviderName() const { return FProviderName; }
    void SetProviderName(const std::string& Value) { FProviderName = Value; }

private:
    std::string FProviderName;
};
