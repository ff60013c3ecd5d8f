#pragma once
// TDBRadioGroup: a radio group bound to a field, with a Caption of its own; Values gives
// the field value of each item.

#include "platform/classes/strings.h"
#include "platform/controls/dataaware.h"
#include "platform/controls/radiogroup.h"

#include <memory>

class TDBRadioGroup : public TDataAware<TCustomRadioGroup> {
    ZV_CLASS(TDBRadioGroup, TDataAware<TCustomRadioGroup>)
    explicit TDBRadioGroup(TComponent* AOwner);
    ~TDBRadioGroup() override;
    using TControl::Caption;
    using TControl::SetCaption;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }
    // The field value each item stands for; an item without one stands for its own text.
    TStrings* Values() const { return FValues.get(); }
    void SetValues(TStrings* Value) {
        ShownChanged();
        FValues->Assign(Value);
    }

private:
    bool FReadOnly = false;
    std::unique_ptr<TStringList> FValues;
};
