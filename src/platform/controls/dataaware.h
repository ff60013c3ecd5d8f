#pragma once
// What the data-aware controls share: the data source they show (cleared when that source is
// destroyed, in whichever module it lives) and, for the controls bound to one field, the
// field's name. Nothing is read from the data here; the binding is what the designer and the
// add-in set and read.

#include "platform/classes/component.h"
#include "platform/db/datasource.h"

#include <string>

// A reference to a data source held by a component, kept valid through free notifications.
class TDataSourceRef {
public:
    TDataSource* Get() const { return FSource; }
    void Set(TComponent* Holder, TDataSource* Value) {
        FSource = Value;
        if (Value)
            Value->FreeNotification(Holder);
    }
    // Holder's setter: Value takes the place of the source when it differs, and what shows Holder
    // hears of the change.
    void Change(TComponent& Holder, TDataSource* Value) {
        if (FSource == Value)
            return;
        Holder.ShownChanged();
        Set(&Holder, Value);
    }
    void Removed(TComponent* Gone) {
        if (Gone == FSource)
            FSource = nullptr;
    }

private:
    TDataSource* FSource = nullptr;
};

// Base made data-aware: DataSource.
template <class Base> class TDataSourceLink : public Base {
public:
    using Base::Base;
    TDataSource* DataSource() const { return FDataSource.Get(); }
    void SetDataSource(TDataSource* Value) { FDataSource.Change(*this, Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        Base::Notification(AComponent, Operation);
        if (Operation == opRemove)
            FDataSource.Removed(AComponent);
    }

private:
    TDataSourceRef FDataSource;
};

// Base bound to one field: DataSource and DataField.
template <class Base> class TDataAware : public TDataSourceLink<Base> {
public:
    using TDataSourceLink<Base>::TDataSourceLink;
    const std::string& DataField() const { return FDataField; }
    void SetDataField(const std::string& Value) { this->ChangeShown(FDataField, Value); }

private:
    std::string FDataField;
};

// The published DataSource and DataField of a class.
#define ZV_PUBLISH_DATA_SOURCE(b, T)                                                               \
    b.template Object<TDataSource>("DataSource", &T::DataSource, &T::SetDataSource)
#define ZV_PUBLISH_DATA_FIELD(b, T) b.Str("DataField", &T::DataField, &T::SetDataField)
