#pragma once
// The designer of a form in design state, as the library's forms know theirs: the mouse and
// keyboard input over the form and its controls goes to it, never to the controls' own
// behaviour (no caret, no typing, no click, no toggling, no scrolling).

#include "platform/windows/messages.h"

#include <string>

class TControl;
class TComponent;

class TDesignerHook {
public:
    // Sender is the windowed control the message came to (a graphic control's parent). True:
    // the designer took the message, and the control never sees it. The mouse outside the
    // client area (WM_NCxxx) carries a screen point.
    virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
    // A component of the designed form is about to be named NewName (CurName empty when it
    // joins the form): raises EComponentError when the designer's naming rule refuses it. The
    // form's own check, among its components, has passed.
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
        (void)AComponent;
        (void)CurName;
        (void)NewName;
    }

protected:
    ~TDesignerHook() = default;
};

// Whether the message is input that a designer may take: the mouse (over a control's border
// too, which the designer counts as the control's), and keys.
bool IsDesignInput(std::uint32_t Msg);
