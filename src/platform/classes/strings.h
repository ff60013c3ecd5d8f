#pragma once
// TStrings and TStringList: lists of strings with associated objects.

#include "platform/classes/persistent.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/classes/events.h"

// The library's case-insensitive order of strings: punctuation before digits before letters,
// letters compared without regard to case. <0, 0 or >0.
int AnsiCompareText(std::string_view a, std::string_view b);

class TStrings : public TPersistent {
    ZV_CLASS(TStrings, TPersistent)

    TStrings() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Strings(int Index) const;
    void SetStrings(int Index, const std::string& S);
    const std::string& operator[](int Index) const { return Strings(Index); }
    TObject* Objects(int Index) const;
    void SetObjects(int Index, TObject* AObject);

    virtual int Add(const std::string& S);
    int AddObject(const std::string& S, TObject* AObject);
    virtual void Insert(int Index, const std::string& S);
    void InsertObject(int Index, const std::string& S, TObject* AObject);
    virtual void Delete(int Index);
    virtual void Clear();
    // Without regard to case; -1 when absent.
    virtual int IndexOf(const std::string& S) const;
    int IndexOfObject(const TObject* AObject) const;
    void AddStrings(const TStrings& Source);
    void Assign(TPersistent* Source) override;

    // Lines joined with CR LF, each line ending in one; set splits on CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& Value);
    // "name=value" lines.
    std::string Values(const std::string& Name) const;
    std::string Names(int Index) const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool Equals(const TStrings& Other) const;

    TNotifyEvent OnChange;

protected:
    struct Item {
        std::string Text;
        TObject* Object = nullptr;
    };
    // Called after every change outside BeginUpdate/EndUpdate.
    virtual void Changed();
    void CheckIndex(int Index) const;
    std::vector<Item> FItems;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
    ZV_CLASS(TStringList, TStrings)

    TStringList() = default;
    ~TStringList() override;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }
    // When set, the list destroys its objects when they leave it.
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool v) { FOwnsObjects = v; }

    int Add(const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int IndexOf(const std::string& S) const override;
    // Binary search of a sorted list: true and the index when found, else the insertion point.
    bool Find(const std::string& S, int& Index) const;
    void Sort();

private:
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FOwnsObjects = false;
};
