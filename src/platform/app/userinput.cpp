/*
 * Carries out simulated mouse, keyboard, menu and choice input as actions on the message queue.
 * The input functions only post; a named target is looked up and checked when the message loop
 * runs the action, so earlier input can create, show or move it. Mouse messages go through
 * RouteMouse and keys through Stroke, which set the key state before they send anything. A press
 * on a control and its release are two actions sharing a TControlPress, so the release knows where
 * the press landed and whether it happened. A named target that cannot take the input throws
 * EInputError through Refuse.
 */
#include "platform/app/userinput.h"

#include "platform/app/application.h"
#include "platform/controls/combobox.h"
#include "platform/controls/form.h"
#include "platform/controls/formframe.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/screen.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/capture.h"
#include "platform/windows/focus.h"
#include "platform/windows/keystate.h"
#include "platform/windows/messagequeue.h"
#include "platform/windows/sendmessage.h"

#include <cctype>
#include <memory>

namespace {

// Lives from one queued action to the next: a press and its release are separate actions, and
// moves between them must still report the button as held.
struct TInputState {
    TPoint Cursor{};
    std::int32_t Buttons = 0; // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
};

TInputState& State() {
    static TInputState state;
    return state;
}

std::uint32_t DownMessage(TMouseButton Button) {
    return Button == mbRight    ? WM_RBUTTONDOWN
           : Button == mbMiddle ? WM_MBUTTONDOWN
                                : WM_LBUTTONDOWN;
}

std::uint32_t UpMessage(TMouseButton Button) {
    return Button == mbRight ? WM_RBUTTONUP : Button == mbMiddle ? WM_MBUTTONUP : WM_LBUTTONUP;
}

// Sets all three keys each time, so a modifier missing from Shift is released, whatever the input
// before it left down.
void SetModifierKeys(TShiftState Shift) {
    SetKeyState(VK_SHIFT, (Shift & ssShift) != 0);
    SetKeyState(VK_CONTROL, (Shift & ssCtrl) != 0);
    SetKeyState(VK_MENU, (Shift & ssAlt) != 0);
}

// The button keys are derived from State().Buttons and must be refreshed after each change to it,
// or the two disagree.
void SyncButtonKeys() {
    const std::int32_t b = State().Buttons;
    SetKeyState(VK_LBUTTON, (b & MK_LBUTTON) != 0);
    SetKeyState(VK_RBUTTON, (b & MK_RBUTTON) != 0);
    SetKeyState(VK_MBUTTON, (b & MK_MBUTTON) != 0);
}

HWND TopLevelOf(HWND Wnd) {
    while (HWND parent = GetParent(Wnd))
        Wnd = parent;
    return Wnd;
}

// Delivers one mouse message as the system routes it: to the capture first, else to Forced
// (input aimed at a control) or the window under the point.
void RouteMouse(std::uint32_t Msg, TPoint Screen, TShiftState Shift, HWND Forced = 0) {
    // A point from outside: the frame tests below add to it.
    Screen = Point(ClampCoord(int64_t{Screen.X}), ClampCoord(int64_t{Screen.Y}));
    TInputState& s = State();
    // Recorded before any routing, so CursorPos reports the point even when no window takes the
    // message.
    s.Cursor = Screen;
    SetModifierKeys(Shift);
    const bool down = Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN ||
                      Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK;
    // The held buttons change before a target is looked for. A release over the desktop or a
    // disabled window therefore still clears its button, and a double-click message counts as a
    // press.
    if (Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK)
        s.Buttons |= MK_LBUTTON;
    else if (Msg == WM_RBUTTONDOWN || Msg == WM_RBUTTONDBLCLK)
        s.Buttons |= MK_RBUTTON;
    else if (Msg == WM_MBUTTONDOWN || Msg == WM_MBUTTONDBLCLK)
        s.Buttons |= MK_MBUTTON;
    else if (Msg == WM_LBUTTONUP)
        s.Buttons &= ~MK_LBUTTON;
    else if (Msg == WM_RBUTTONUP)
        s.Buttons &= ~MK_RBUTTON;
    else if (Msg == WM_MBUTTONUP)
        s.Buttons &= ~MK_MBUTTON;
    SyncButtonKeys();
    // The released button is already cleared here: letting go of the left button with Shift held
    // passes the Shift flag without MK_LBUTTON. Alt is masked out.
    const std::int32_t keys = s.Buttons | ShiftStateToKeys(Shift & (ssShift | ssCtrl));

    // A window with the capture skips the enabled check, the activation and the frame test below,
    // so it keeps getting client messages while a drag is outside it.
    HWND target = GetCapture();
    if (!target) {
        target = Forced ? Forced : WindowFromPoint(Screen);
        if (!target)
            return; // the desktop
        // A window that a modal dialog disabled refuses input, as the system's do.
        HWND top = TopLevelOf(target);
        if (!IsWindowEnabled(top) || !IsWindowEnabled(target))
            return;
        // Activating the form can run handlers that destroy the target, so the handle is tested
        // again before it is used.
        if (down) {
            if (auto* form = dynamic_cast<TCustomForm*>(FindControl(top)))
                if (!form->Active())
                    form->Activate();
            if (!IsWindow(target))
                return;
        }
        TPoint c = Screen;
        ScreenToClient(target, c);
        TRect client;
        GetClientRect(target, client);
        if (!PtInRect(client, c)) {
            // Outside the client area: the frame or caption of the window.
            std::int32_t hit = HTBORDER;
            // Only a form can tell its caption from its borders, from a point measured from the
            // window's corner. Another window reports HTBORDER.
            if (auto* form = dynamic_cast<TCustomForm*>(FindControl(target))) {
                TRect wr;
                GetWindowRect(target, wr);
                hit = FormHitTest(*form, Point(Screen.X - wr.Left, Screen.Y - wr.Top));
            }
            // Client and non-client mouse messages come in the same order, so the offset carries
            // over: WM_LBUTTONDOWN, one past WM_MOUSEMOVE, becomes WM_NCLBUTTONDOWN, one past
            // WM_NCMOUSEMOVE. The position stays in screen coordinates, unlike the client message
            // below.
            SendMessage(target, Msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, hit,
                        MakeLParam(Screen.X, Screen.Y));
            return;
        }
    }
    TPoint c = Screen;
    ScreenToClient(target, c);
    TMessage m{Msg, keys, MakeLParam(c.X, c.Y), 0};
    DeliverMessage(target, m);
}

void Queue(std::string Description, std::function<void()> Action) {
    MessageQueue().PostAction(std::move(Description), std::move(Action));
}

// Being noreturn lets callers use a pointer straight after its null check.
[[noreturn]] void Refuse(const std::string& What) {
    throw EInputError(What);
}

// Must be called inside the queued action, since the answer holds only for that moment. RouteMouse
// drops input to a disabled window silently; the test of the form's window here turns that case
// into an error.
TControl* NeedControl(const TControlTarget& Target, const char* Action) {
    TControl* c = Target.Resolve();
    if (!c)
        Refuse(std::string(Action) + ": there is no control " + Target.Describe());
    if (!c->Showing() || !c->EnabledInChain())
        Refuse(std::string(Action) + ": the control " + Target.Describe() +
               " is hidden or disabled");
    TCustomForm* form = GetParentForm(c);
    if (form && !IsWindowEnabled(form->Handle()))
        Refuse(std::string(Action) + ": the form of " + Target.Describe() +
               " is disabled by a modal dialog");
    return c;
}

// A control without a window of its own receives input through its parent's. With no parent the
// result is 0, and RouteMouse then picks the window under the point.
HWND WindowOf(TControl* Control) {
    if (auto* w = dynamic_cast<TWinControl*>(Control))
        return w->Handle();
    return Control->Parent() ? Control->Parent()->Handle() : 0;
}

// In client coordinates, with halves rounded down: a 75 by 25 control gives (37, 12).
TPoint Centre(TControl* Control) {
    TRect r = Control->ClientRect();
    return Point(r.Width() / 2, r.Height() / 2);
}

// A press at a point of a control, and its release later at the same place.
struct TControlPress {
    HWND Window = 0;
    TPoint Screen{};
    // Stays false when the press was refused, which turns the queued release into a no-op.
    bool Pressed = false;
};

void QueueControlPress(const std::string& What, const TControlTarget& Target,
                       std::function<TPoint(TControl*)> Where, std::uint32_t First,
                       TShiftState Shift, std::shared_ptr<TControlPress> Press) {
    Queue(What + " " + Target.Describe(), [=] {
        TControl* c = NeedControl(Target, What.c_str());
        Press->Window = WindowOf(c);
        Press->Screen = c->ClientToScreen(Where(c));
        // Set before routing, so that the release still goes out and clears the held button if a
        // handler of the press throws.
        Press->Pressed = true;
        RouteMouse(First, Press->Screen, Shift, Press->Window);
    });
}

// Uses the point saved by the press, so a control that moved meanwhile does not shift the release.
// If the pressed window is gone, the release goes to whatever window is under that point.
void QueueControlRelease(TMouseButton Button, TShiftState Shift,
                         std::shared_ptr<TControlPress> Press) {
    Queue("release", [=] {
        if (Press->Pressed)
            RouteMouse(UpMessage(Button), Press->Screen, Shift,
                       IsWindow(Press->Window) ? Press->Window : 0);
    });
}

HWND KeyboardTarget() {
    HWND focus = GetFocus();
    if (focus && IsWindow(focus))
        return focus;
    HWND active = GetActiveWindow();
    if (active && IsWindow(active))
        return active;
    Refuse("Typing: no window has the keyboard focus");
}

// Letters and digits use their upper-case ASCII code as the key, so 'a' gives 65. Characters
// without a key here, such as punctuation, give 0, and Stroke then sends the character alone.
int VirtualKeyOf(char C) {
    const auto u = static_cast<unsigned char>(C);
    if (std::isalpha(u))
        return std::toupper(u);
    if (std::isdigit(u))
        return u;
    switch (C) {
    case ' ':
        return VK_SPACE;
    case '\r':
    case '\n':
        return VK_RETURN;
    case '\t':
        return VK_TAB;
    case '\b':
        return VK_BACK;
    case '\x1b':
        return VK_ESCAPE;
    default:
        return 0;
    }
}

// The character a key produces, if any.
int CharacterOf(int Key, TShiftState Shift) {
    // Ctrl is tested before Shift. For the C key (67), Ctrl gives the control character 67 - 65 +
    // 1 = 3, Shift gives 67 and no modifier gives 67 - 65 + 97 = 99. A result of -1 further down
    // means that no character is sent.
    if (Key >= 'A' && Key <= 'Z')
        return (Shift & ssCtrl) ? Key - 'A' + 1 : (Shift & ssShift) ? Key : Key - 'A' + 'a';
    if (Key >= '0' && Key <= '9')
        return (Shift & ssCtrl) ? -1 : Key;
    switch (Key) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_TAB:
        return '\t';
    case VK_BACK:
        return '\b';
    case VK_ESCAPE:
        return '\x1b';
    default:
        return -1;
    }
}

// A key stroke: down, the character it makes unless the key was taken, up.
void Stroke(int Key, int Character, TShiftState Shift) {
    SetModifierKeys(Shift);
    bool taken = false;
    if (Key) {
        SetKeyState(Key, true);
        // A nonzero result means the key was used up, for instance as a dialog key, and suppresses
        // the character.
        taken = SendMessage(KeyboardTarget(), WM_KEYDOWN, Key, 0) != 0;
    }
    // The target is looked up again because the key-down may have moved the focus.
    if (!taken && Character >= 0)
        SendMessage(KeyboardTarget(), WM_CHAR, static_cast<unsigned char>(Character), 0);
    if (Key) {
        SetKeyState(Key, false);
        // Does not use KeyboardTarget, which would refuse: the key may have closed the last
        // window, and then there is simply no one to tell.
        if (HWND target = GetFocus() ? GetFocus() : GetActiveWindow())
            SendMessage(target, WM_KEYUP, Key, 0);
    }
    SetModifierKeys(0);
}

// Runs inside a queued action, after NeedControl. A control without a window, or one that cannot
// take the focus now, is refused.
void FocusAsTab(TControl* Control) {
    auto* w = dynamic_cast<TWinControl*>(Control);
    if (!w || !w->CanFocus())
        Refuse("Focus: the control " + Control->GetNamePath() + " cannot take the focus");
    w->SetFocus();
}

// A list box gets a real press here and its release in the second action. The other kinds are
// changed directly through UserSelect, leaving press->Pressed false. IndexOf runs when the action
// does, so it sees the items as they are then.
void QueueChoice(const TControlTarget& Target, std::function<int(TControl*)> IndexOf,
                 TShiftState Shift, const std::string& What) {
    // A list box choice is a click on the item, through the list's window procedure.
    auto press = std::make_shared<TControlPress>();
    auto index = std::make_shared<int>(-1);
    Queue("choose " + What + " in " + Target.Describe(), [=] {
        TControl* c = NeedControl(Target, "Choose");
        const int i = IndexOf(c);
        if (auto* list = dynamic_cast<TCustomListBox*>(c)) {
            if (i < 0 || i >= list->Items()->Count())
                Refuse("Choose: " + Target.Describe() + " has no item " + What);
            // Scrolling has to come first, because the item's rectangle is then measured where the
            // item is shown. An item from 32 to 48 is pressed at height 40.
            list->MakeVisible(i);
            TRect r = list->ItemRect(i);
            press->Window = list->Handle();
            press->Screen = list->ClientToScreen(Point(r.Width() / 2, (r.Top + r.Bottom) / 2));
            press->Pressed = true;
            RouteMouse(WM_LBUTTONDOWN, press->Screen, Shift, press->Window);
            return;
        }
        auto* w = dynamic_cast<TWinControl*>(c);
        int count = -1;
        if (auto* combo = dynamic_cast<TCustomComboBox*>(c))
            count = combo->Items()->Count();
        else if (auto* group = dynamic_cast<TCustomRadioGroup*>(c))
            count = group->Items()->Count();
        else if (auto* pages = dynamic_cast<TPageControl*>(c))
            count = pages->PageCount();
        else
            Refuse("Choose: " + Target.Describe() + " has no items to choose from");
        // Tested before the activation and focus change below, so a refused choice leaves both
        // alone. An index of -1 from IndexOfText ends here too.
        if (i < 0 || i >= count)
            Refuse("Choose: " + Target.Describe() + " has no item " + What);
        // No mouse message is sent on this path, so the activation and focus that a click would
        // bring are done by hand.
        if (TCustomForm* form = GetParentForm(c))
            if (!form->Active())
                form->Activate();
        if (w && w->CanFocus() && !w->Focused())
            w->SetFocus();
        if (auto* combo = dynamic_cast<TCustomComboBox*>(c))
            combo->UserSelect(i);
        else if (auto* group = dynamic_cast<TCustomRadioGroup*>(c))
            group->UserSelect(i);
        else if (auto* pages = dynamic_cast<TPageControl*>(c))
            pages->UserSelect(i);
    });
    // Queued for every kind of control, as the kind is not known yet; it acts only after a list
    // box press.
    QueueControlRelease(mbLeft, Shift, press);
}

// Returns -1 both for text that is not found and for a control without items. Among pages with the
// same caption the first wins.
int IndexOfText(TControl* C, const std::string& Text) {
    if (auto* list = dynamic_cast<TCustomListBox*>(C))
        return list->Items()->IndexOf(Text);
    if (auto* combo = dynamic_cast<TCustomComboBox*>(C))
        return combo->Items()->IndexOf(Text);
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(C))
        return group->Items()->IndexOf(Text);
    if (auto* pages = dynamic_cast<TPageControl*>(C)) {
        for (int i = 0; i < pages->PageCount(); ++i)
            if (SameText(pages->Pages(i)->Caption(), Text))
                return i;
        return -1;
    }
    return -1;
}

// Judges the item in the state that earlier input left it in, so it belongs inside the queued
// action.
TMenuItem* NeedItem(const TMenuItemTarget& Item) {
    TMenuItem* item = Item.Resolve();
    if (!item)
        Refuse("Menu: there is no menu item " + Item.Describe());
    if (!item->AvailableInChain())
        Refuse("Menu: the item " + Item.Describe() + " is hidden or disabled");
    return item;
}

} // namespace

namespace UserInput {

void MouseDown(TPoint ScreenPoint, TMouseButton Button, TShiftState Shift) {
    Queue("mouse down", [=] { RouteMouse(DownMessage(Button), ScreenPoint, Shift); });
}

void MouseMove(TPoint ScreenPoint, TShiftState Shift) {
    Queue("mouse move", [=] { RouteMouse(WM_MOUSEMOVE, ScreenPoint, Shift); });
}

void MouseUp(TPoint ScreenPoint, TMouseButton Button, TShiftState Shift) {
    Queue("mouse up", [=] { RouteMouse(UpMessage(Button), ScreenPoint, Shift); });
}

void MouseDoubleDown(TPoint ScreenPoint, TShiftState Shift) {
    Queue("mouse double click", [=] { RouteMouse(WM_LBUTTONDBLCLK, ScreenPoint, Shift); });
}

// Two actions rather than one, so a press that starts a nested message loop can have its release
// handled there.
void Click(TPoint ScreenPoint, TMouseButton Button, TShiftState Shift) {
    MouseDown(ScreenPoint, Button, Shift);
    MouseUp(ScreenPoint, Button, Shift);
}

void DoubleClick(TPoint ScreenPoint, TShiftState Shift) {
    MouseDown(ScreenPoint, mbLeft, Shift);
    MouseUp(ScreenPoint, mbLeft, Shift);
    MouseDoubleDown(ScreenPoint, Shift);
    MouseUp(ScreenPoint, mbLeft, Shift);
}

void ClickControl(const TControlTarget& Target, TShiftState Shift) {
    auto press = std::make_shared<TControlPress>();
    QueueControlPress("click", Target, Centre, WM_LBUTTONDOWN, Shift, press);
    QueueControlRelease(mbLeft, Shift, press);
}

// The second press reuses the saved point and window instead of resolving the target again, so
// both clicks land in the same place even if the first one moved the control. If the first press
// was refused, the three later actions do nothing.
void DoubleClickControl(const TControlTarget& Target, TShiftState Shift) {
    auto press = std::make_shared<TControlPress>();
    QueueControlPress("double click", Target, Centre, WM_LBUTTONDOWN, Shift, press);
    QueueControlRelease(mbLeft, Shift, press);
    Queue("double click", [=] {
        if (press->Pressed)
            RouteMouse(WM_LBUTTONDBLCLK, press->Screen, Shift,
                       IsWindow(press->Window) ? press->Window : 0);
    });
    QueueControlRelease(mbLeft, Shift, press);
}

void FocusControl(const TControlTarget& Target) {
    Queue("focus " + Target.Describe(), [=] { FocusAsTab(NeedControl(Target, "Focus")); });
}

// Each byte is its own action and goes to whatever has the focus when it runs, so a Tab in the
// text sends the rest to the next control. "Ab" becomes key 65 with Shift and character 65, then
// key 66 and character 98.
void TypeText(const std::string& Text) {
    for (char c : Text) {
        const int key = VirtualKeyOf(c);
        const TShiftState shift =
            std::isupper(static_cast<unsigned char>(c)) ? TShiftState{ssShift} : 0;
        // The cast keeps bytes above 127 positive; Stroke would take a negative value for no
        // character.
        Queue(std::string("type ") + c, [=] { Stroke(key, static_cast<unsigned char>(c), shift); });
    }
}

void TypeInto(const TControlTarget& Target, const std::string& Text) {
    FocusControl(Target);
    TypeText(Text);
}

// Keys that CharacterOf does not know, such as the arrows, produce only the down and up messages.
void PressKey(int VirtualKey, TShiftState Shift) {
    Queue("key " + std::to_string(VirtualKey),
          [=] { Stroke(VirtualKey, CharacterOf(VirtualKey, Shift), Shift); });
}

void ChooseItem(const TControlTarget& Target, int Index, TShiftState Shift) {
    QueueChoice(
        Target, [Index](TControl*) { return Index; }, Shift, std::to_string(Index));
}

void ChooseItem(const TControlTarget& Target, const std::string& ItemText, TShiftState Shift) {
    QueueChoice(
        Target, [ItemText](TControl* c) { return IndexOfText(c, ItemText); }, Shift,
        "\"" + ItemText + "\"");
}

void RunMenuItem(const TMenuItemTarget& Item) {
    Queue("menu " + Item.Describe(), [=] {
        TMenuItem* item = NeedItem(Item);
        // Only an item of a main menu has a form to bring forward; other items go straight to the
        // click.
        if (auto* menu = dynamic_cast<TMainMenu*>(item->GetParentMenu())) {
            TScreen* screen = ScreenInstance();
            for (int i = 0; i < screen->FormCount(); ++i) {
                TCustomForm* form = screen->Forms(i);
                if (form->Menu() != menu)
                    continue;
                // The form is checked before it is activated, so a menu bar behind a modal dialog
                // cannot be used.
                if (!form->Visible() || !IsWindowEnabled(form->Handle()))
                    Refuse("Menu: the form of " + Item.Describe() + " is hidden or disabled");
                if (!form->Active())
                    form->Activate();
                break;
            }
        }
        item->Click();
    });
}

void RunPopupItem(const TControlTarget& At, const TMenuItemTarget& Item) {
    Queue("popup " + Item.Describe() + " on " + At.Describe(), [=] {
        TControl* c = NeedControl(At, "Popup");
        TMenuItem* item = NeedItem(Item);
        auto* popup = dynamic_cast<TPopupMenu*>(item->GetParentMenu());
        if (!popup)
            Refuse("Popup: " + Item.Describe() + " is not an item of a popup menu");
        // The right click opens the menu of the nearest control that has this one.
        TControl* owner = c;
        while (owner && owner->PopupMenu() != popup)
            owner = owner->Parent();
        if (!owner)
            Refuse("Popup: " + Item.Describe() + " is not the popup menu of " + At.Describe());
        if (TCustomForm* form = GetParentForm(c))
            if (!form->Active())
                form->Activate();
        TPoint p = c->ClientToScreen(Centre(c));
        // No mouse message is sent here, so the pointer is placed by hand to agree with where the
        // menu opens.
        State().Cursor = p;
        // Set before Popup so that the menu's handler can already ask which control it was opened
        // for.
        popup->SetPopupComponent(owner);
        popup->Popup(p.X, p.Y);
        // The menu's OnPopup may have changed the item.
        TMenuItem* chosen = Item.Resolve();
        // Uses the fresh lookup, since the handler may have rebuilt the menu and left the earlier
        // pointer stale.
        if (!chosen || !chosen->AvailableInChain())
            Refuse("Popup: the item " + Item.Describe() + " is hidden or disabled");
        chosen->Click();
    });
}

void CloseForm(const TControlTarget& Form) {
    Queue("close " + Form.Describe(), [=] {
        auto* form = dynamic_cast<TCustomForm*>(Form.Resolve());
        if (!form || !form->Visible())
            Refuse("Close: there is no shown form " + Form.Describe());
        if (!IsWindowEnabled(form->Handle()))
            Refuse("Close: the form " + Form.Describe() + " is disabled by a modal dialog");
        // Sent as a message so that the close passes through the form's window procedure.
        SendMessage(form->Handle(), WM_CLOSE, 0, 0);
    });
}

// Shares the queue with the input, so the step sees the effect of what was posted before it.
void Perform(std::string Description, std::function<void()> Step) {
    Queue(std::move(Description), std::move(Step));
}

// Read at once, not queued: a posted move shows up only after the loop has handled it.
TPoint CursorPos() {
    return State().Cursor;
}

// Takes effect immediately and leaves posted input in the queue. Both parts are cleared together
// because the button keys mirror State().Buttons.
void ResetState() {
    State() = TInputState{};
    ClearKeyState();
}

} // namespace UserInput
