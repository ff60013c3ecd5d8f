#pragma once
// Check boxes. A click (or Space while focused) moves the state on: unchecked, checked, and,
// with AllowGrayed, grayed. As in the library, every change of the state, from the user or
// from code, runs OnClick (not while the form is being read).

#include "platform/classes/typinfo.h"
#include "platform/controls/button.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TButtonControl {
    ZV_CLASS(TCustomCheckBox, TButtonControl)

    explicit TCustomCheckBox(TComponent* AOwner);

    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { ChangeShown(FAllowGrayed, Value); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { ChangeShown(FAlignment, Value); }

protected:
    void Pressed() override;
    virtual void Toggle();

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
    ZV_CLASS(TCheckBox, TCustomCheckBox)
    using TControl::Caption;
    using TControl::SetCaption;
    using TCustomCheckBox::TCustomCheckBox;
};

const TTypeInfo* CheckBoxStateType();
