#pragma once
// Building a window's controls in code, as its form file would.

#include "platform/controls/form.h"

// A new control of class T owned by Form and named Name, on Form at Left, Top, Width by Height.
template <class T>
T* PlaceOnForm(TCustomForm* Form, const char* Name, int Left, int Top, int Width, int Height) {
    T* control = new T(Form);
    // Named as a form file names it: the text does not take the name.
    const TControlStyle style = control->ControlStyle();
    control->SetControlStyle(style & ~csSetCaption);
    control->SetName(Name);
    control->SetControlStyle(style);
    control->SetParent(Form);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}
