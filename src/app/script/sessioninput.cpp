// The session's actions that are a user's mouse and keyboard input on windows and controls.

#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/designer/designer.h"
#include "host/ide/ide.h"

#include "platform/app/userinput.h"
#include "platform/controls/combobox.h"
#include "platform/controls/control.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/controls/wincontrol.h"
#include "platform/windows/messages.h"

namespace app {

namespace {

// The middle of a list box's item, scrolled into view first, in screen coordinates.
TPoint ItemPoint(TCustomListBox& list, int index) {
    // Scrolling comes first because it moves the items' rectangles. It happens at once, even when
    // the click meant for the point is only queued. An item from 32 to 48 gives the height 40.
    list.MakeVisible(index);
    const TRect r = list.ItemRect(index);
    return list.ClientToScreen(Point(r.Width() / 2, (r.Top + r.Bottom) / 2));
}

} // namespace

// The middle of the component's icon on its designer, in screen coordinates; none for one that
// shows no icon. Raises when the icon's window is not shown.
std::optional<TPoint> TSession::IconPoint(TComponent& component) {
    if (host::TIde* ide = RunningIde())
        if (host::TFormDesigner* designer = ide->DesignerHolding(&component))
            if (TWinControl* surface = designer->IconSurface())
                for (const auto& icon : designer->Icons())
                    if (icon.Component == &component) {
                        if (!surface->Showing())
                            throw ECommandError("the window of " + Describe(component) +
                                                " is not shown");
                        return surface->ClientToScreen(
                            Point((icon.Icon.Left + icon.Icon.Right) / 2,
                                  (icon.Icon.Top + icon.Icon.Bottom) / 2));
                    }
    return std::nullopt;
}

void TSession::DoubleClickIcon(TComponent& component) {
    const std::optional<TPoint> at = IconPoint(component);
    if (!at)
        throw ECommandError(Describe(component) + " is neither a control nor shown as an icon");
    UserInput::DoubleClick(*at);
}

void TSession::Click(TComponent& component) {
    if (auto* control = dynamic_cast<TControl*>(&component)) {
        UserInput::ClickControl(control);
        return;
    }
    if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
        if (dynamic_cast<TPopupMenu*>(item->GetParentMenu()))
            throw ECommandError(Describe(component) +
                                " is a popup menu's item: use popup with its control");
        UserInput::RunMenuItem(item);
        return;
    }
    // A component drawn as an icon on its designer: a click on the icon, where it shows.
    if (const std::optional<TPoint> at = IconPoint(component)) {
        UserInput::Click(*at);
        return;
    }
    throw ECommandError(Describe(component) + " is neither a control nor a menu item");
}

void TSession::DoubleClick(TControl& control) {
    UserInput::DoubleClickControl(&control);
}

// The list scrolls to the item during this call, and the queued double click goes to the point
// found then.
void TSession::DoubleClickItem(TCustomListBox& list, int index) {
    UserInput::DoubleClick(ItemPoint(list, index));
}

void TSession::ChooseItem(TControl& control, int index, TShiftState shift) {
    UserInput::ChooseItem(&control, index, shift);
}

void TSession::ChooseItem(TControl& control, const std::string& text) {
    UserInput::ChooseItem(&control, text);
}

void TSession::ReplaceText(TControl& control, const std::string& text) {
    // Tested before anything is queued, so a control of the wrong kind does not even get the
    // focus.
    if (!dynamic_cast<TCustomEdit*>(&control) && !dynamic_cast<TCustomComboBox*>(&control))
        throw ECommandError(Describe(control) + " has no text to type into");
    // The whole text selected from its start to its end, then replaced by what is typed, or
    // taken away by Backspace when nothing is to be typed.
    UserInput::FocusControl(&control);
    // Home without Shift drops any earlier selection and moves the caret, so that Shift+End
    // extends from there and not from wherever the user left it.
    UserInput::PressKey(VK_HOME);
    UserInput::PressKey(VK_END, ssShift);
    // Typing an empty string would send no key and leave the old text in place, so the Backspace
    // character is sent instead.
    UserInput::TypeText(text.empty() ? std::string("\b") : text);
}

void TSession::SelectItems(TControl& control, const std::set<int>& items) {
    auto* list = dynamic_cast<TCustomListBox*>(&control);
    if (!list || !list->MultiSelect()) {
        // This also guards the dereference below, which needs a set that is not empty. Controls
        // that are not list boxes come this way too.
        if (items.size() != 1)
            throw ECommandError(Describe(control) + " takes exactly one item");
        UserInput::ChooseItem(&control, *items.begin());
        return;
    }
    // A Ctrl-click toggles one item, so only those whose state differs are clicked: with 0 and 2
    // selected and 2 and 3 wanted, the clicks go to 0 and 3. The state can be read before the
    // queued clicks run because each index is visited once. An empty set clears the selection.
    for (int i = 0; i < list->Items()->Count(); ++i)
        if (list->Selected(i) != items.contains(i))
            UserInput::ChooseItem(&control, i, ssCtrl);
}

void TSession::TypeKeys(TControl& control, const std::string& text) {
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    // A control that has the focus is not focused again, so typing goes on where its caret stands.
    if (!windowed || !windowed->Focused())
        UserInput::FocusControl(&control);
    UserInput::TypeText(text);
}

void TSession::PressKeys(TControl& target, const std::vector<TKeyStroke>& strokes) {
    TCustomForm* form = GetParentForm(&target);
    // On a designed form the target only tells which form is meant: the keys go to the form's
    // designer, whichever control was named.
    if (form && form->Designer()) {
        // The designer's form itself has the focus: its controls take none.
        UserInput::Perform("activate " + Describe(*form), [form] {
            // Asked when the step runs, since input queued before it may have activated the form
            // already.
            if (!form->Active())
                form->Activate();
        });
    } else if (auto* windowed = dynamic_cast<TWinControl*>(&target);
               windowed && !windowed->Focused()) {
        // A window that is itself the target is activated; only a control on it is given the
        // focus.
        if (windowed != form)
            UserInput::FocusControl(&target);
        else if (!form->Active())
            UserInput::Perform("activate " + Describe(*form), [form] { form->Activate(); });
    }
    // Queued after the focus or activation step, so the keys arrive once that has taken effect. An
    // empty list leaves just that step.
    for (const TKeyStroke& stroke : strokes)
        UserInput::PressKey(stroke.Key, stroke.Shift);
}

void TSession::Mouse(TMouseAction action, TPoint screenPoint, TMouseButton button,
                     TShiftState shift) {
    switch (action) {
    case TMouseAction::Down:
        UserInput::MouseDown(screenPoint, button, shift);
        break;
    case TMouseAction::Move:
        UserInput::MouseMove(screenPoint, shift);
        break;
    case TMouseAction::Up:
        UserInput::MouseUp(screenPoint, button, shift);
        break;
    }
    UserInput::Perform("look at the cursor", [&log = FLog] { log.SampleCursor(); });
}

void TSession::DropFields(TCustomListBox& fields, TControl& target, TPoint at) {
    if (!fields.Showing())
        throw ECommandError("the field list is not shown");
    // Stays -1 when nothing is selected; the loop ends at the first selected item.
    int first = -1;
    for (int i = 0; i < fields.Items()->Count() && first < 0; ++i)
        if (fields.Selected(i))
            first = i;
    if (first < 0)
        throw ECommandError("no field is selected in the field list");
    // Both ends are fixed on the screen before the button goes down; the item is scrolled into
    // view for that.
    const TPoint end = target.ClientToScreen(at);
    const TPoint start = ItemPoint(fields, first);

    auto look = [&log = FLog] { log.SampleCursor(); };
    UserInput::MouseDown(start);
    constexpr int kSteps = 6;
    // Multiplying before dividing spreads the rounding and makes the last step land exactly on the
    // end: over 10 pixels the offsets are 1, 3, 5, 6, 8 and 10, where dividing first would stop at
    // 6.
    for (int i = 1; i <= kSteps; ++i) {
        UserInput::MouseMove(Point(start.X + (end.X - start.X) * i / kSteps,
                                   start.Y + (end.Y - start.Y) * i / kSteps));
        // Sampled after each move, so the log can show how the cursor changes along the way and
        // not only over the target.
        UserInput::Perform("look at the cursor", look);
    }
    UserInput::MouseUp(end);
    UserInput::Perform("look at the cursor", look);
}

} // namespace app
