#include "app/script/commands.h"

#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"

#include "platform/controls/hotkey.h"
#include "platform/rtl/sysutils.h"
#include "platform/windows/wintypes.h"

#include <charconv>
#include <cstdint>

namespace app {

namespace {

// clang-format off
const std::vector<TCommand> kCommands = {
    {"start", "", "start the IDE: install its packages (their Register runs)", 0, 0, true, &cmd::Start},
    {"open", "PATH | demo [DIR]", "open a project file or folder, or the built-in demo project (written to DIR, else to a new temporary folder); each unit opens as a module", 1, 2, true, &cmd::Open},
    {"close", "MODULE", "close a module (by unit, form or file name)", 1, 1, true, &cmd::Close},
    {"saveas", "MODULE PATH", "save a module under a new name", 2, 2, true, &cmd::SaveAs},
    {"save", "", "save every module changed since it was opened or saved", 0, 0, true, &cmd::Save},
    {"project", "", "print the open project's file", 0, 0, false, &cmd::Project},
    {"activate", "FORM", "click the designed form: it comes to the front, form selected", 1, 1, true, &cmd::Activate},
    {"pick", "FORM NAME...", "make these components the designer selection of FORM, in this order", 2, -1, true, &cmd::Pick},
    {"movewin", "WINDOW LEFT TOP [WIDTH HEIGHT]", "move (and size) a top-level window", 3, 5, false, &cmd::MoveWindow},
    {"sizewin", "WINDOW EDGE DX DY", "drag a sizeable window's frame by an edge (left, top, right, bottom) or a corner (topleft, topright, bottomleft, bottomright) by DX DY; a designed form's new size is its designer's change", 4, 4, false, &cmd::SizeWindow},
    {"closewin", "WINDOW", "close a window by its close box", 1, 1, false, &cmd::CloseWindow},
    {"menu", "PATH", "run an IDE main-menu command, captions joined by |: menu \"View|&Field list\"", 1, 1, false, &cmd::Menu},
    {"click", "W.C", "click a control, or a window's menu item, by name", 1, 1, false, &cmd::Click},
    {"dblclick", "W.C [ITEM]", "double-click a control (a list box at its ITEM)", 1, 2, false, &cmd::DoubleClick},
    {"choose", "W.C TEXT", "pick an item of a list, combo box, radio group or page control", 2, 2, false, &cmd::Choose},
    {"type", "W.C TEXT", "replace a control's text as a user does: focus (the text is selected), then type; \"\" clears it", 2, 2, false, &cmd::Type},
    {"select", "W.C ITEM...", "select exactly these items of a list, as with Ctrl-clicks", 1, -1, false, &cmd::Select},
    {"popup", "W.C CAPTION", "run a command of the control's popup menu", 2, 2, false, &cmd::Popup},
    {"key", "W.C CHAR...", "key presses into a control: a character, or '#N' for the character N ('#8' backspace, '#13' Enter); quote '#N', else it starts a comment", 2, -1, false, &cmd::Key},
    {"press", "W[.C] KEY...", "press keys by name on a window or control, with modifiers: Delete, Left, Right, Up, Down, Enter, Escape, Tab, F11, A-Z, 0-9, Ctrl+Z, Ctrl+Shift+Z, Shift+Left, Ctrl+S; over a designed form its designer takes them", 2, -1, false, &cmd::Press},
    {"mouse", "down|move|up X Y [left|right [MODIFIERS]]", "raw mouse input at a screen point; MODIFIERS are the keys held, shift, ctrl or alt, joined by + (ctrl+shift)", 3, 5, false, &cmd::Mouse},
    {"drop", "FORM[.CONTROL] X Y", "drag the field list's selected fields: press on the first, move in six steps, release at X Y in the client coordinates of FORM or CONTROL", 3, 3, false, &cmd::Drop},
    {"plan", "FORM[.CONTROL] X Y", "print, one JSON line each, the components a drop of the field list's selected fields at X Y (as for drop) would create: name, class, parent, bounds [left, top, width, height] in the parent's client coordinates; changes nothing", 3, 3, false, &cmd::Plan},
    {"palette", "CLASS [keep] | pointer", "click a class on the component palette (its page's tab first); keep: with Shift, so that it stays chosen for several creations; pointer: back to selecting", 1, 2, false, &cmd::Palette},
    {"place", "W[.C] X Y [WIDTH HEIGHT]", "with a class chosen on the palette: click at X Y in the client coordinates of the form or control (a component of its default size), or drag from there by WIDTH x HEIGHT (one of that size)", 3, 5, false, &cmd::Place},
    {"answer", "ok|cancel|yes|no|abort|retry|ignore...", "the answers of the next message boxes, in order (else each gets its default button)", 1, -1, false, &cmd::Answer},
    {"dump", "NAME", "print the text form file of a designed module, or of a window or dialog, with current values", 1, 1, false, &cmd::Dump},
    {"state", "W[.C]", "print the state of a window, control or menu item as one line of JSON", 1, 1, false, &cmd::State},
    {"marked", "W.C", "print the items of a list that carry a check mark, one per line, each with the hint the list shows while the pointer is over it", 1, 1, false, &cmd::Marked},
    {"windows", "", "print the shown top-level windows from the topmost down, one JSON line each: name, class, stayOnTop, modal, active", 0, 0, false, &cmd::Windows},
    {"inspector", "", "print the Object Inspector's selection, one Module.Component: TClass per line", 0, 0, false, &cmd::Inspector},
    {"oipage", "properties|events", "click the Object Inspector's Properties or Events tab", 1, 1, true, &cmd::InspectorPage},
    {"inspect", "", "print the Object Inspector's rows on its page: NAME = VALUE, indented beneath what they belong to, + before a row that expands, - before an expanded one", 0, 0, false, &cmd::Inspect},
    {"expand", "PATH", "expand a set's or an object's row of the Object Inspector (Font, Anchors, Font.Style)", 1, 1, true, &cmd::Expand},
    {"collapse", "PATH", "collapse an expanded row of the Object Inspector", 1, 1, true, &cmd::Collapse},
    {"setprop", "PATH VALUE", "type or choose a value in the Object Inspector and press Enter: a property (Caption, Font.Size) or a set's element (Anchors.akRight True)", 2, 2, true, &cmd::SetProp},
    {"oidblclick", "PATH", "double-click a row's value in the Object Inspector: a Boolean or a set's element toggles, an enumeration steps on, an event gets its handler", 1, 1, true, &cmd::InspectorDoubleClick},
    {"handler", "EVENT METHOD", "on the Events page, choose an existing method for the event or type a new one's name and press Enter; \"\" takes the handler away", 2, 2, true, &cmd::Handler},
    {"choices", "PATH", "print what the Object Inspector's list offers for the row, one per line ((none) for the empty choice): values, or on the Events page the methods that fit", 1, 1, false, &cmd::Choices},
    {"fields", "FORM.DATASET", "print a dataset's persistent fields in order (FIELD: TClass (COMPONENT)), then the columns Add Fields... offers", 1, 1, false, &cmd::Fields},
    {"fieldseditor", "FORM.DATASET", "open a dataset's Fields Editor, as a double click on it does", 1, 1, true, &cmd::FieldsEditor},
    {"addfields", "FORM.DATASET COLUMN...", "the Fields Editor's Add Fields... with these columns chosen: a persistent field each", 2, -1, true, &cmd::AddFields},
    {"newfield", "FORM.DATASET NAME CLASS [data|calculated|lookup KEYFIELDS LOOKUPDATASET LOOKUPKEYS RESULTFIELD]", "the Fields Editor's New Field...: a field of that class and kind", 3, 8, true, &cmd::NewField},
    {"delfields", "FORM.DATASET FIELD...", "delete persistent fields in the Fields Editor", 2, -1, true, &cmd::DeleteFields},
    {"movefields", "FORM.DATASET PLACE FIELD...", "the Fields Editor's reorder: the fields, in their order, go before the persistent field at PLACE (0 is the first; the count of fields is the end), one undo step", 3, -1, true, &cmd::MoveFields},
    {"dragfields", "FORM.DATASET TARGET X Y FIELD...", "in the open Fields Editor of the dataset, select the fields and drag them: press on the first, move in six steps, release at X Y in the client coordinates of TARGET (FORM[.CONTROL]); onto FieldsEditor.lbFields they move there, onto a designed form the field list's add makes their controls", 5, -1, true, &cmd::DragFields},
    {"unit", "MODULE", "print a module's unit source as the IDE has it now, saved or not", 1, 1, false, &cmd::UnitSource},
    {"registry", "", "print the registry store as text", 0, 0, false, &cmd::Registry},
    {"log", "", "print, as JSON lines, what a person would have seen since the last log: message boxes, reported errors, opened addresses, cursor changes", 0, 0, false, &cmd::Log},
    {"echo", "TEXT...", "print the words on a line of their own", 0, -1, false, &cmd::Echo},
    {"uninstall", "", "unload the installed packages; the IDE runs on", 0, 0, true, &cmd::Uninstall},
    {"quit", "", "unload the packages and end", 0, 0, false, &cmd::Quit},
};
// clang-format on

} // namespace

// The rows stand in the order in which the help lists them.
const std::vector<TCommand>& Commands() {
    return kCommands;
}

// Compares the whole name with regard to case, so neither Open nor ope finds open. The pointer
// leads into the constant table and is not to be freed.
const TCommand* FindCommand(std::string_view name) {
    for (const TCommand& c : kCommands)
        if (name == c.Name)
            return &c;
    return nullptr;
}

// Puts the summary on an indented line below the name and synopsis, as in "close MODULE" above
// "close a module (by unit, form or file name)".
std::string CommandHelp() {
    std::string help;
    for (const TCommand& c : kCommands) {
        // An empty synopsis adds no blank, so save and quit end without a trailing one.
        std::string head = std::string("  ") + c.Name + (*c.Synopsis ? " " : "") + c.Synopsis;
        help += head + "\n      " + c.Summary + "\n";
    }
    return help;
}

namespace cmd {

// Accelerator marks are taken from both sides first, so "&Field list", "Field list" and "field
// LIST" all match the caption "&Field list". The second comparison uses the wanted text as
// written, for a caption whose shown text itself holds an ampersand, which stripping could take
// from the script's word.
bool MatchesCaption(std::string_view caption, std::string_view wanted) {
    const std::string shown = StripHotkey(caption);
    return SameText(shown, StripHotkey(wanted)) || SameText(shown, std::string(wanted));
}

// Drops a CR only when an LF follows. A lone CR stays, also at the very end, and of CR CR LF only
// the second CR goes. The bound on i + 1 is tested before the next character is read, so the last
// one does not look past the view.
std::string PrintedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// from_chars takes no leading blanks and no plus sign, and ptr has to reach the end, so -5 passes
// while +5, 5x, 5.0 and an empty word are refused. A number too large for int gets the same
// message, as ec is set then too.
int IntArg(const std::string& text, const char* what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw ECommandError(std::string(what) + " must be a whole number, not '" + text + "'");
    return value;
}

// Tells two mistakes apart that IntArg reports alike. With 12x, ptr stops at the x, so it is not a
// whole number. With 99999999999999999999 all digits are read and only ec tells of the overflow,
// so it is a whole number outside the range.
int CoordArg(const std::string& text, const char* what) {
    // Wider than the result, so that a number beyond int still parses and can be held against the
    // range.
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw ECommandError(std::string(what) + " must be a whole number, not '" + text + "'");
    // ec is tested first because from_chars leaves value at 0 on overflow, which says nothing
    // about the number given. The message prints the text itself for the same reason.
    if (ec != std::errc() || !InCoordRange(value))
        throw ECommandError(std::string(what) + " must be from " + std::to_string(MinCoord) +
                            " to " + std::to_string(MaxCoord) + ", not " + text);
    return static_cast<int>(value);
}

} // namespace cmd

} // namespace app
