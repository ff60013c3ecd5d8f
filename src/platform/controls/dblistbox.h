#pragma once
// TDBListBox: a list box bound to a field, whose value is one of its items.

#include "platform/controls/dataaware.h"
#include "platform/controls/listbox.h"

class TDBListBox : public TDataAware<TCustomListBox> {
    ZV_CLASS(TDBListBox, TDataAware<TCustomListBox>)
    explicit TDBListBox(TComponent* AOwner);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }

private:
    bool FReadOnly = false;
};
