#pragma once
// TDBComboBox: a combo box bound to a field; its text does not follow its name.

#include "platform/controls/combobox.h"
#include "platform/controls/dataaware.h"

class TDBComboBox : public TDataAware<TCustomComboBox> {
    ZV_CLASS(TDBComboBox, TDataAware<TCustomComboBox>)
    explicit TDBComboBox(TComponent* AOwner);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }
    using TControl::Text;

private:
    bool FReadOnly = false;
};
