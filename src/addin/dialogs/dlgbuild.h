#pragma once
// Building a dialog's controls in code, as its form file would: each control owned by the
// dialog, named, and put on its parent at its designed place.

#include "platform/controls/form.h"

// A new control of class T owned by Form and named Name, on Parent at Left, Top; the class's
// default size unless a size is given.
template <class T>
T* PlaceControl(TCustomForm* Form, TWinControl* Parent, const char* Name, int Left, int Top,
                int Width = 0, int Height = 0) {
    T* control = new T(Form);
    // Named as a form file names it: the text does not take the name.
    const TControlStyle style = control->ControlStyle();
    control->SetControlStyle(style & ~csSetCaption);
    control->SetName(Name);
    control->SetControlStyle(style);
    control->SetParent(Parent);
    control->SetBounds(Left, Top, Width > 0 ? Width : control->Width(),
                       Height > 0 ? Height : control->Height());
    return control;
}
