#pragma once
// TDBCheckBox: a check box bound to a field. It carries a Caption of its own (the add-in sets
// it instead of adding a label).

#include "platform/controls/checkbox.h"
#include "platform/controls/dataaware.h"

class TDBCheckBox : public TDataAware<TCustomCheckBox> {
    ZV_CLASS(TDBCheckBox, TDataAware<TCustomCheckBox>)
    explicit TDBCheckBox(TComponent* AOwner);
    using TControl::Caption;
    using TControl::SetCaption;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }
    const std::string& ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const std::string& Value) { ChangeShown(FValueChecked, Value); }
    const std::string& ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const std::string& Value) { ChangeShown(FValueUnchecked, Value); }

private:
    bool FReadOnly = false;
    std::string FValueChecked = "True";
    std::string FValueUnchecked = "False";
};
