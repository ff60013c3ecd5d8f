#pragma once
// Lookup controls of both families. The newer ones (TDBLookupComboBox, TDBLookupListBox) name
// their list with ListSource, KeyField and ListField; the older ones (TDBLookupCombo,
// TDBLookupList) with LookupSource, LookupField and LookupDisplay. Each list source is
// cleared when its data source is destroyed.

#include "platform/controls/dataaware.h"
#include "platform/controls/edit.h"
#include "platform/controls/graphiccontrol.h"

class TDBLookupControl : public TDataAware<TCustomControl> {
    ZV_CLASS(TDBLookupControl, TDataAware<TCustomControl>)
    explicit TDBLookupControl(TComponent* AOwner);

    TDataSource* ListSource() const { return FListSource.Get(); }
    void SetListSource(TDataSource* Value) { FListSource.Change(*this, Value); }
    const std::string& KeyField() const { return FKeyField; }
    void SetKeyField(const std::string& Value) { ChangeShown(FKeyField, Value); }
    const std::string& ListField() const { return FListField; }
    void SetListField(const std::string& Value) { ChangeShown(FListField, Value); }
    int ListFieldIndex() const { return FListFieldIndex; }
    void SetListFieldIndex(int Value) { ChangeShown(FListFieldIndex, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TRect NonClientInsets() const override { return Rect(2, 2, 2, 2); }
    bool FocusOnClick() const override { return true; }

private:
    TDataSourceRef FListSource;
    std::string FKeyField;
    std::string FListField;
    int FListFieldIndex = 0;
    bool FReadOnly = false;
};

class TDBLookupComboBox : public TDBLookupControl {
    ZV_CLASS(TDBLookupComboBox, TDBLookupControl)
    explicit TDBLookupComboBox(TComponent* AOwner);
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { ChangeShown(FDropDownRows, Value); }
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value) { ChangeShown(FDropDownWidth, Value); }

private:
    int FDropDownRows = 7;
    int FDropDownWidth = 0;
};

class TDBLookupListBox : public TDBLookupControl {
    ZV_CLASS(TDBLookupListBox, TDBLookupControl)
    explicit TDBLookupListBox(TComponent* AOwner);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value) { ChangeShown(FRowCount, Value); }

private:
    int FRowCount = 7;
};

class TDBLookupCombo : public TDataAware<TCustomEdit> {
    ZV_CLASS(TDBLookupCombo, TDataAware<TCustomEdit>)
    explicit TDBLookupCombo(TComponent* AOwner);

    TDataSource* LookupSource() const { return FLookupSource.Get(); }
    void SetLookupSource(TDataSource* Value) { FLookupSource.Change(*this, Value); }
    const std::string& LookupField() const { return FLookupField; }
    void SetLookupField(const std::string& Value) { ChangeShown(FLookupField, Value); }
    const std::string& LookupDisplay() const { return FLookupDisplay; }
    void SetLookupDisplay(const std::string& Value) { ChangeShown(FLookupDisplay, Value); }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { ChangeShown(FDropDownCount, Value); }
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value) { ChangeShown(FDropDownWidth, Value); }

protected:
    // Repeated here because this class does not descend from TDBLookupControl and holds a source
    // reference of its own.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TDataSourceRef FLookupSource;
    std::string FLookupField;
    std::string FLookupDisplay;
    // The older combo starts with 8, the newer TDBLookupComboBox with 7.
    int FDropDownCount = 8;
    int FDropDownWidth = 0;
};

class TDBLookupList : public TDataAware<TCustomControl> {
    ZV_CLASS(TDBLookupList, TDataAware<TCustomControl>)
    explicit TDBLookupList(TComponent* AOwner);

    TDataSource* LookupSource() const { return FLookupSource.Get(); }
    void SetLookupSource(TDataSource* Value) { FLookupSource.Change(*this, Value); }
    const std::string& LookupField() const { return FLookupField; }
    void SetLookupField(const std::string& Value) { ChangeShown(FLookupField, Value); }
    const std::string& LookupDisplay() const { return FLookupDisplay; }
    void SetLookupDisplay(const std::string& Value) { ChangeShown(FLookupDisplay, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TRect NonClientInsets() const override { return Rect(2, 2, 2, 2); }
    bool FocusOnClick() const override { return true; }

private:
    TDataSourceRef FLookupSource;
    std::string FLookupField;
    std::string FLookupDisplay;
    bool FReadOnly = false;
};
