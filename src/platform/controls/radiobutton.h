#pragma once
// Radio buttons: among the radio buttons of one parent, at most one is checked; checking one
// unchecks the others. Becoming checked, by a click or from code, runs OnClick.

#include "platform/controls/button.h"

class TRadioButton : public TButtonControl {
    ZV_CLASS(TRadioButton, TButtonControl)

    explicit TRadioButton(TComponent* AOwner);

    using TControl::Caption;
    using TControl::SetCaption;
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { ChangeShown(FAlignment, Value); }

protected:
    void Pressed() override { SetChecked(true); }

private:
    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};
