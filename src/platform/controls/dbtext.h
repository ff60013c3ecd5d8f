#pragma once
// TDBText: a label showing a field; it has no Caption of its own and does not size itself
// unless AutoSize is set.

#include "platform/controls/dataaware.h"
#include "platform/controls/label.h"

class TDBText : public TDataAware<TCustomLabel> {
    ZV_CLASS(TDBText, TDataAware<TCustomLabel>)
    explicit TDBText(TComponent* AOwner);
};
