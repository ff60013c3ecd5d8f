#pragma once
// Buttons. A button clicks when the mouse is released over it after a press on it, when Space
// is typed while it has the focus, and as the form's dialog keys: Enter clicks the focused
// button, or the Default button while the focus is on something that is not a button;
// Escape clicks the Cancel button. A click first sets the form's ModalResult to the button's
// ModalResult (so a modal form closes after OnClick returns), then runs OnClick.

#include "platform/controls/wincontrol.h"

class TButtonControl : public TWinControl {
    ZV_CLASS(TButtonControl, TWinControl)
    using TWinControl::TWinControl;

protected:
    bool FocusOnClick() const override { return true; }
    // Press and release as the system's buttons track them: the release clicks only over the
    // button that was pressed.
    void DefaultHandler(TMessage& Message) override;
    // What a completed click does.
    virtual void Pressed() { Click(); }
    void CharTyped(char Key) override;

private:
    bool FPressed = false;
};

class TButton : public TButtonControl {
    ZV_CLASS(TButton, TButtonControl)

    explicit TButton(TComponent* AOwner);

    using TControl::Caption;
    using TControl::SetCaption;
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    void Click() override;
    bool AnswersDialogKey(int Key, const TWinControl* Focused) const override;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};
