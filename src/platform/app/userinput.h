#pragma once
// User input: what a user does with the mouse and the keyboard, as one layer that tests, the
// command line and a web page share. Every call queues the input on the main thread's queue
// and returns; the message loop (Application.ProcessMessages, or the nested loop of a modal
// dialog) carries it out when it gets there, routing it as the system would:
//
//   mouse: to the window holding the mouse capture, else to the deepest visible enabled
//   window under the point (input over a window that a modal dialog disabled is refused);
//   then through that control's WindowProc to its events. A press on an inactive form
//   activates it first. Points outside a window's client area become non-client messages.
//
//   keys: to the focused control: OnKeyDown (the form's first with KeyPreview), then the
//   dialog keys (Tab moves the focus, Enter clicks the default button, Escape the cancel
//   button) unless the control wants the key, then the character through OnKeyPress (which
//   may discard it) to the control.
//
// Input that names a control (click, type into, choose) is checked when it is handled: a
// control that is gone, hidden or disabled, or an item that does not exist, refuses the
// input with EInputError, reported to the error presenter. Programmatic changes fire no
// change events; the choices made here do, as a user's would.

#include "platform/app/controltarget.h"
#include "platform/controls/controltypes.h"
#include "platform/windows/wintypes.h"

#include <functional>
#include <string>

namespace UserInput {

// The mouse, at a screen point.
void MouseDown(TPoint ScreenPoint, TMouseButton Button = mbLeft, TShiftState Shift = 0);
void MouseMove(TPoint ScreenPoint, TShiftState Shift = 0);
void MouseUp(TPoint ScreenPoint, TMouseButton Button = mbLeft, TShiftState Shift = 0);
// The second press of a double click with the left button: the system's double-click message
// where a press would be; its release is a MouseUp. For a front end that sees each press
// (a browser gives the click count with the press).
void MouseDoubleDown(TPoint ScreenPoint, TShiftState Shift = 0);
void Click(TPoint ScreenPoint, TMouseButton Button = mbLeft, TShiftState Shift = 0);
// Press, release, the system's double-click message, release.
void DoubleClick(TPoint ScreenPoint, TShiftState Shift = 0);

// The mouse on a control, at a point in its client coordinates (its centre by default). The
// messages go to the control's window (a graphic control's parent's) as if the pointer were
// there, with the mouse capture taking precedence as always.
void ClickControl(const TControlTarget& Target, TShiftState Shift = 0);
void DoubleClickControl(const TControlTarget& Target, TShiftState Shift = 0);

// The keyboard.
// Focuses a control as Tab would (an edit's text is then selected).
void FocusControl(const TControlTarget& Target);
// Types the characters into the focused control; "\r" is Enter, "\t" Tab, "\b" Backspace,
// "\x1b" Escape.
void TypeText(const std::string& Text);
// Focuses the control as Tab would, then types.
void TypeInto(const TControlTarget& Target, const std::string& Text);
// A key press and release on the focused control (VK_RETURN, VK_ESCAPE, VK_TAB, VK_DELETE,
// VK_HOME, VK_END, the arrows, ...), with Shift or Ctrl.
void PressKey(int VirtualKey, TShiftState Shift = 0);

// Choosing an item as a user does: in a list box a click on the item (with Shift or Ctrl for
// the usual multiple selection), in a combo box, radio group or page control the item or page
// picked from the list or tabs.
void ChooseItem(const TControlTarget& Target, int Index, TShiftState Shift = 0);
void ChooseItem(const TControlTarget& Target, const std::string& ItemText, TShiftState Shift = 0);

// Menus: a command of a form's menu bar; a command of the popup menu of a control, opened as a
// right click on it opens it (the menu's OnPopup runs first).
void RunMenuItem(const TMenuItemTarget& Item);
void RunPopupItem(const TControlTarget& At, const TMenuItemTarget& Item);

// The close box of a form.
void CloseForm(const TControlTarget& Form);

// Any other step, run in its turn.
void Perform(std::string Description, std::function<void()> Step);

// Where the pointer was last put.
TPoint CursorPos();
// Forgets held buttons and the pointer position (between independent sessions).
void ResetState();

} // namespace UserInput
