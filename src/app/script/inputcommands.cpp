// The commands that are a user's mouse and keyboard input on windows and controls.

#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "platform/app/userinput.h"
#include "platform/controls/combobox.h"
#include "platform/controls/control.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/controls/radiogroup.h"
#include "platform/controls/wincontrol.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/messages.h"

#include <set>

namespace app::cmd {

namespace {

int ItemIndex(TControl& control, const std::string& text) {
    int index = -1;
    if (auto* list = dynamic_cast<TCustomListBox*>(&control))
        index = list->Items()->IndexOf(text);
    else if (auto* combo = dynamic_cast<TCustomComboBox*>(&control))
        index = combo->Items()->IndexOf(text);
    else if (auto* group = dynamic_cast<TCustomRadioGroup*>(&control))
        index = group->Items()->IndexOf(text);
    else
        throw ECommandError(Describe(control) + " has no items");
    if (index < 0)
        throw ECommandError(Describe(control) + " has no item '" + text + "'");
    return index;
}

// The characters a key word stands for: "#N" is the character N, anything else its own
// characters.
std::string KeyText(const std::string& word) {
    if (word.size() > 1 && word[0] == '#') {
        const int code = IntArg(word.substr(1), "a character code");
        if (code < 0 || code > 255)
            throw ECommandError("a character code is 0 to 255, not " + word.substr(1));
        return std::string(1, static_cast<char>(code));
    }
    return word;
}

TPoint PointArgs(const std::string& x, const std::string& y) {
    const int px = CoordArg(x, "X"); // X's error first
    return Point(px, CoordArg(y, "Y"));
}

} // namespace

void Click(TSession&, const TArgs& a) {
    TComponent& component = RequireComponent(a[0]);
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
    throw ECommandError(Describe(component) + " is neither a control nor a menu item");
}

void DoubleClick(TSession&, const TArgs& a) {
    TControl& control = RequireControl(a[0]);
    if (a.size() == 1) {
        UserInput::DoubleClickControl(&control);
        return;
    }
    auto* list = dynamic_cast<TCustomListBox*>(&control);
    if (!list)
        throw ECommandError(Describe(control) + " is no list box: it has no items to click");
    const int index = ItemIndex(control, a[1]);
    list->MakeVisible(index);
    const TRect r = list->ItemRect(index);
    UserInput::DoubleClick(list->ClientToScreen(Point(r.Width() / 2, (r.Top + r.Bottom) / 2)));
}

void Choose(TSession&, const TArgs& a) {
    UserInput::ChooseItem(&RequireControl(a[0]), a[1]);
}

void Type(TSession&, const TArgs& a) {
    TControl& control = RequireControl(a[0]);
    if (!dynamic_cast<TCustomEdit*>(&control) && !dynamic_cast<TCustomComboBox*>(&control))
        throw ECommandError(Describe(control) + " has no text to type into");
    // The whole text selected from its start to its end, then replaced by what is typed, or
    // taken away by Backspace when nothing is to be typed.
    UserInput::FocusControl(&control);
    UserInput::PressKey(VK_HOME);
    UserInput::PressKey(VK_END, ssShift);
    UserInput::TypeText(a[1].empty() ? std::string("\b") : a[1]);
}

void Select(TSession&, const TArgs& a) {
    TControl& control = RequireControl(a[0]);
    std::set<int> wanted;
    for (std::size_t i = 1; i < a.size(); ++i)
        wanted.insert(ItemIndex(control, a[i]));
    auto* list = dynamic_cast<TCustomListBox*>(&control);
    if (!list || !list->MultiSelect()) {
        if (wanted.size() != 1)
            throw ECommandError(Describe(control) + " takes exactly one item");
        UserInput::ChooseItem(&control, *wanted.begin());
        return;
    }
    for (int i = 0; i < list->Items()->Count(); ++i)
        if (list->Selected(i) != wanted.contains(i))
            UserInput::ChooseItem(&control, i, ssCtrl);
}

void Popup(TSession&, const TArgs& a) {
    TControl& control = RequireControl(a[0]);
    TPopupMenu* menu = control.PopupMenu();
    if (!menu)
        throw ECommandError(Describe(control) + " has no popup menu");
    const std::string wanted = BareCaption(a[1]);
    TMenuItem* found = nullptr;
    for (int i = 0; i < menu->Items()->Count() && !found; ++i) {
        TMenuItem* item = (*menu->Items())[i];
        if (SameText(BareCaption(item->Caption()), wanted) || SameText(item->Name(), a[1]))
            found = item;
    }
    if (!found)
        throw ECommandError("the popup menu of " + Describe(control) + " has no command '" + a[1] +
                            "'");
    UserInput::RunPopupItem(&control, found);
}

void Key(TSession&, const TArgs& a) {
    TControl& control = RequireControl(a[0]);
    std::string text;
    for (std::size_t i = 1; i < a.size(); ++i)
        text += KeyText(a[i]);
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    if (!windowed || !windowed->Focused())
        UserInput::FocusControl(&control);
    UserInput::TypeText(text);
}

void Mouse(TSession& s, const TArgs& a) {
    const TPoint p = PointArgs(a[1], a[2]);
    TMouseButton button = mbLeft;
    if (a.size() > 3) {
        if (a[3] == "right")
            button = mbRight;
        else if (a[3] != "left")
            throw ECommandError("the button is left or right, not '" + a[3] + "'");
    }
    if (a[0] == "down")
        UserInput::MouseDown(p, button);
    else if (a[0] == "move")
        UserInput::MouseMove(p);
    else if (a[0] == "up")
        UserInput::MouseUp(p, button);
    else
        throw ECommandError("mouse takes down, move or up, not '" + a[0] + "'");
    UserInput::Perform("look at the cursor", [&log = s.Log()] { log.SampleCursor(); });
}

void Drop(TSession& s, const TArgs& a) {
    TControl& list = RequireControl("frFieldList.lsFieldList");
    auto* fields = dynamic_cast<TCustomListBox*>(&list);
    if (!fields || !list.Showing())
        throw ECommandError("the field list is not shown");
    int first = -1;
    for (int i = 0; i < fields->Items()->Count() && first < 0; ++i)
        if (fields->Selected(i))
            first = i;
    if (first < 0)
        throw ECommandError("no field is selected in the field list");
    TControl& target = RequireControl(a[0]);
    const TPoint end = target.ClientToScreen(PointArgs(a[1], a[2]));
    fields->MakeVisible(first);
    const TRect r = fields->ItemRect(first);
    const TPoint start = fields->ClientToScreen(Point(r.Width() / 2, (r.Top + r.Bottom) / 2));

    TEventLog& log = s.Log();
    auto look = [&log] { log.SampleCursor(); };
    UserInput::MouseDown(start);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        UserInput::MouseMove(Point(start.X + (end.X - start.X) * i / kSteps,
                                   start.Y + (end.Y - start.Y) * i / kSteps));
        UserInput::Perform("look at the cursor", look);
    }
    UserInput::MouseUp(end);
    UserInput::Perform("look at the cursor", look);
}

} // namespace app::cmd
