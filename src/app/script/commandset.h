#pragma once
// The commands' implementations, shared by the files that hold them and the table.

#include "app/script/commands.h"

#include <string>
#include <string_view>

class TComponent;

namespace host {
class TModule;
class TFormDesigner;
} // namespace host

namespace app::cmd {

// The IDE and its project (idecommands.cpp).
void Start(TSession& s, const TArgs& a);
void Open(TSession& s, const TArgs& a);
void Close(TSession& s, const TArgs& a);
void SaveAs(TSession& s, const TArgs& a);
void Save(TSession& s, const TArgs& a);
void Project(TSession& s, const TArgs& a);
void Activate(TSession& s, const TArgs& a);
void Pick(TSession& s, const TArgs& a);
void MoveWindow(TSession& s, const TArgs& a);
void CloseWindow(TSession& s, const TArgs& a);
void Menu(TSession& s, const TArgs& a);
void Answer(TSession& s, const TArgs& a);
void Uninstall(TSession& s, const TArgs& a);
void Quit(TSession& s, const TArgs& a);

// User input on windows and controls (inputcommands.cpp).
void Click(TSession& s, const TArgs& a);
void DoubleClick(TSession& s, const TArgs& a);
void Choose(TSession& s, const TArgs& a);
void Type(TSession& s, const TArgs& a);
void Select(TSession& s, const TArgs& a);
void Popup(TSession& s, const TArgs& a);
void Key(TSession& s, const TArgs& a);
void Mouse(TSession& s, const TArgs& a);
void Drop(TSession& s, const TArgs& a);

// What the session prints (printcommands.cpp).
void Dump(TSession& s, const TArgs& a);
void State(TSession& s, const TArgs& a);
void Inspector(TSession& s, const TArgs& a);
void Registry(TSession& s, const TArgs& a);
void Log(TSession& s, const TArgs& a);
void Echo(TSession& s, const TArgs& a);

// Shared helpers.
// An open module by its unit name, form name or file name; raises ECommandError.
host::TModule& RequireModule(TSession& s, std::string_view name);
// The open module whose form or data module has that name; none when there is none.
host::TModule* ModuleOfForm(TSession& s, std::string_view formName);
// The text form file of a root with its current values: a module's form file as a save would
// write it now, or, for any other root (a window, a dialog), as the IDE writes a new form.
std::string FormFileText(TSession& s, TComponent& root);
// Whether a save of the module would change its files.
bool ModuleChanged(TSession& s, const host::TModule& module);
// A caption as the menu shows it, without the "&" of its accelerator; menu items are found
// by it without regard to case.
std::string BareCaption(std::string_view caption);
// Text as printed: CR LF line ends become LF.
std::string PrintedText(std::string_view text);
// A decimal integer argument; raises ECommandError naming what it is.
int IntArg(const std::string& text, const char* what);
// A coordinate or a size: a decimal integer of the platform's coordinate range, else
// ECommandError naming what it is and the range.
int CoordArg(const std::string& text, const char* what);

} // namespace app::cmd
