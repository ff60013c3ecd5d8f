#pragma once
// The designer of a form in design state, as the library's forms know theirs: the mouse and
// keyboard input over the form and its controls goes to it, never to the controls' own
// behaviour (no caret, no typing, no click, no toggling, no scrolling).

#include "platform/windows/messages.h"

class TControl;

class TDesignerHook {
public:
    // Sender is the windowed control the message came to (a graphic control's parent). True:
    // the designer took the message, and the control never sees it.
    virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;

protected:
    ~TDesignerHook() = default;
};

// Whether the message is input that a designer takes: mouse in the client area, and keys.
bool IsDesignInput(std::uint32_t Msg);
