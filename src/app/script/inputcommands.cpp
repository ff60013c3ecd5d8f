// The commands that are a user's mouse and keyboard input on windows and controls.

#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "host/ide/designermenu.h"
#include "host/ide/ide.h"

#include "platform/controls/combobox.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/controls/listbox.h"
#include "platform/controls/menu.h"
#include "platform/controls/radiogroup.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/messages.h"

#include <map>
#include <set>

namespace app::cmd {

namespace {

// Tries the three kinds of control that have an item list. A text that is not found is turned into
// an error here, so callers can use the index without checking for -1.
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
    // "#13" is a carriage return, while a lone "#" stands for itself. The text "#5" therefore
    // takes two words, "#" and "5", which Key joins again.
    if (word.size() > 1 && word[0] == '#') {
        const int code = IntArg(word.substr(1), "a character code");
        if (code < 0 || code > 255)
            throw ECommandError("a character code is 0 to 255, not " + word.substr(1));
        // The result is one byte whatever the code: 200 is not spelled out as a two-byte UTF-8
        // sequence.
        return std::string(1, static_cast<char>(code));
    }
    return word;
}

// A key by name with its modifiers: "Delete", "Ctrl+Z", "Ctrl+Shift+Z", "Shift+Left", "F11".
TSession::TKeyStroke KeyStroke(const std::string& word) {
    static const std::map<std::string, int> kKeys = {
        {"DELETE", VK_DELETE},  {"LEFT", VK_LEFT},    {"RIGHT", VK_RIGHT},   {"UP", VK_UP},
        {"DOWN", VK_DOWN},      {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"TAB", VK_TAB},
        {"F11", VK_F11},        {"HOME", VK_HOME},    {"END", VK_END},       {"SPACE", VK_SPACE},
        {"BACKSPACE", VK_BACK}, {"INSERT", VK_INSERT}};
    TSession::TKeyStroke stroke;
    std::string rest = word;
    // Takes modifiers off the front until no plus with something after it is left: "Ctrl+Shift+Z"
    // becomes "Shift+Z", then "Z". A plus at the very end stays in the key, so "Ctrl+" is refused
    // as a key name, not as a modifier.
    for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        const std::string modifier = UpperCase(rest.substr(0, plus));
        if (modifier == "CTRL")
            stroke.Shift |= ssCtrl;
        else if (modifier == "SHIFT")
            stroke.Shift |= ssShift;
        else if (modifier == "ALT")
            stroke.Shift |= ssAlt;
        else
            throw ECommandError("a key's modifier is Ctrl, Shift or Alt, not '" +
                                rest.substr(0, plus) + "'");
        rest = rest.substr(plus + 1);
    }
    const std::string key = UpperCase(rest);
    // The virtual key codes of letters and digits are their uppercase ASCII codes, so "z" gives
    // 'Z' with no table entry. Shift is not implied by an uppercase letter; it has to be named.
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')))
        stroke.Key = key[0];
    else if (auto it = kKeys.find(key); it != kKeys.end())
        stroke.Key = it->second;
    else
        throw ECommandError("no key is named '" + rest + "'");
    return stroke;
}

// The keys held with the mouse: "shift", "ctrl", "alt", or several joined by '+'.
TShiftState MouseModifiers(const std::string& word) {
    TShiftState shift = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t plus = word.find('+', from);
        const std::string key = UpperCase(word.substr(from, plus - from));
        if (key == "SHIFT")
            shift |= ssShift;
        else if (key == "CTRL")
            shift |= ssCtrl;
        else if (key == "ALT")
            shift |= ssAlt;
        else
            throw ECommandError("the keys held with the mouse are shift, ctrl or alt, not '" +
                                word + "'");
        if (plus == std::string::npos)
            return shift;
        from = plus + 1;
    }
}

TPoint PointArgs(const std::string& x, const std::string& y) {
    const int px = CoordArg(x, "X"); // X's error first
    return Point(px, CoordArg(y, "Y"));
}

} // namespace

void Click(TSession& s, const TArgs& a) {
    s.Click(RequireComponent(a[0]));
}

void DoubleClick(TSession& s, const TArgs& a) {
    // A component drawn as an icon on its designer is double-clicked there.
    if (TComponent& component = RequireComponent(a[0]);
        a.size() == 1 && !dynamic_cast<TControl*>(&component)) {
        s.DoubleClickIcon(component);
        return;
    }
    TControl& control = RequireControl(a[0]);
    if (a.size() == 1) {
        s.DoubleClick(control);
        return;
    }
    auto* list = dynamic_cast<TCustomListBox*>(&control);
    if (!list)
        throw ECommandError(Describe(control) + " is no list box: it has no items to click");
    s.DoubleClickItem(*list, ItemIndex(control, a[1]));
}

void Choose(TSession& s, const TArgs& a) {
    s.ChooseItem(RequireControl(a[0]), a[1]);
}

void Type(TSession& s, const TArgs& a) {
    s.ReplaceText(RequireControl(a[0]), a[1]);
}

void Select(TSession& s, const TArgs& a) {
    TControl& control = RequireControl(a[0]);
    // A set, so an item named twice counts once and the order of the words is lost: indexes 4, 1,
    // 4 become 1, 4. With no items named it is empty.
    std::set<int> wanted;
    for (std::size_t i = 1; i < a.size(); ++i)
        wanted.insert(ItemIndex(control, a[i]));
    s.SelectItems(control, wanted);
}

void Popup(TSession& s, const TArgs& a) {
    TControl& control = RequireControl(a[0]);
    TPopupMenu* menu = control.PopupMenu();
    // On a designed form the right click opens the designer's own menu.
    if (const TCustomForm* form = GetParentForm(&control); form && form->Designer())
        menu = s.Ide().DesignerMenu().Menu();
    if (!menu)
        throw ECommandError(Describe(control) + " has no popup menu");
    TMenuItem* found = nullptr;
    for (int i = 0; i < menu->Items()->Count() && !found; ++i) {
        TMenuItem* item = (*menu->Items())[i];
        if (MatchesCaption(item->Caption(), a[1]) || SameText(item->Name(), a[1]))
            found = item;
    }
    if (!found)
        throw ECommandError("the popup menu of " + Describe(control) + " has no command '" + a[1] +
                            "'");
    s.RunPopupItem(control, *found);
}

void Key(TSession& s, const TArgs& a) {
    TControl& control = RequireControl(a[0]);
    // The words are joined with nothing between them: "ab", "#13", "cd" types ab, a carriage
    // return, cd. A space has to be part of a word or be written "#32".
    std::string text;
    for (std::size_t i = 1; i < a.size(); ++i)
        text += KeyText(a[i]);
    s.TypeKeys(control, text);
}

void Press(TSession& s, const TArgs& a) {
    // A window by its name alone: a data module's stands for its designer window.
    TControl& target = a[0].find('.') == std::string::npos
                           ? static_cast<TControl&>(RequireForm(a[0]))
                           : RequireControl(a[0]);
    // The strokes are parsed before the first is pressed, so an unknown key at the end of the list
    // does not leave half of them done.
    std::vector<TSession::TKeyStroke> strokes;
    for (std::size_t i = 1; i < a.size(); ++i)
        strokes.push_back(KeyStroke(a[i]));
    s.PressKeys(target, strokes);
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
    const TShiftState shift = a.size() > 4 ? MouseModifiers(a[4]) : 0;
    using enum TSession::TMouseAction;
    static const std::map<std::string, TSession::TMouseAction> kActions = {
        {"down", Down}, {"move", Move}, {"up", Up}};
    const auto action = kActions.find(a[0]);
    if (action == kActions.end())
        throw ECommandError("mouse takes down, move or up, not '" + a[0] + "'");
    s.Mouse(action->second, p, button, shift);
}

void Drop(TSession& s, const TArgs& a) {
    // The source is fixed: the fields come from this one list, and the command names just the
    // target and the point.
    auto* fields = dynamic_cast<TCustomListBox*>(&RequireControl("frFieldList.lsFieldList"));
    if (!fields)
        throw ECommandError("the field list is not shown");
    // Resolved before the coordinates are read, so an unknown target is reported ahead of a bad
    // number.
    TControl& target = RequireControl(a[0]);
    s.DropFields(*fields, target, PointArgs(a[1], a[2]));
}

void DragFields(TSession& s, const TArgs& a) {
    TComponent& dataset = RequireComponent(a[0]);
    TControl& target = RequireControl(a[1]);
    s.DragEditorFields(dataset, TArgs(a.begin() + 4, a.end()), target, PointArgs(a[2], a[3]));
}

} // namespace app::cmd
