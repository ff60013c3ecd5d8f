#pragma once
// TDBEdit: an edit bound to a field. It has Text, not Caption, and its text does not follow
// its name.

#include "platform/controls/dataaware.h"
#include "platform/controls/edit.h"

class TDBEdit : public TDataAware<TCustomEdit> {
    ZV_CLASS(TDBEdit, TDataAware<TCustomEdit>)
    explicit TDBEdit(TComponent* AOwner);
    using TControl::Text;
};
