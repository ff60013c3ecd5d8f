#pragma once
// The commands' implementations, shared by the files that hold them and the table: each finds
// what its words name and calls the session's action.

#include "app/script/commands.h"

#include <string>
#include <string_view>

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
void Press(TSession& s, const TArgs& a);
void Mouse(TSession& s, const TArgs& a);
void Drop(TSession& s, const TArgs& a);

// The designer's palette, context menu and dialogs (designercommands.cpp).
void Palette(TSession& s, const TArgs& a);
void Place(TSession& s, const TArgs& a);
void SizeWindow(TSession& s, const TArgs& a);

// What a drop would create (plancommand.cpp).
void Plan(TSession& s, const TArgs& a);

// What the session prints (printcommands.cpp).
void Dump(TSession& s, const TArgs& a);
void State(TSession& s, const TArgs& a);
void Marked(TSession& s, const TArgs& a);
void Windows(TSession& s, const TArgs& a);
void Inspector(TSession& s, const TArgs& a);
void Registry(TSession& s, const TArgs& a);
void Log(TSession& s, const TArgs& a);
void Echo(TSession& s, const TArgs& a);

// The Object Inspector and the Fields Editor (inspectorcommands.cpp).
void InspectorPage(TSession& s, const TArgs& a);
void Inspect(TSession& s, const TArgs& a);
void Expand(TSession& s, const TArgs& a);
void Collapse(TSession& s, const TArgs& a);
void SetProp(TSession& s, const TArgs& a);
void InspectorDoubleClick(TSession& s, const TArgs& a);
void Handler(TSession& s, const TArgs& a);
void Choices(TSession& s, const TArgs& a);
void UnitSource(TSession& s, const TArgs& a);
void Fields(TSession& s, const TArgs& a);
void FieldsEditor(TSession& s, const TArgs& a);
void AddFields(TSession& s, const TArgs& a);
void NewField(TSession& s, const TArgs& a);
void DeleteFields(TSession& s, const TArgs& a);
void MoveFields(TSession& s, const TArgs& a);
void DragFields(TSession& s, const TArgs& a);

// Shared helpers.
// Whether a menu item's caption is the one a script names: as it is written, with or without
// its accelerator marks, or as the menu shows it; without regard to case.
bool MatchesCaption(std::string_view caption, std::string_view wanted);
// Text as printed: CR LF line ends become LF.
std::string PrintedText(std::string_view text);
// A decimal integer argument; raises ECommandError naming what it is.
int IntArg(const std::string& text, const char* what);
// A coordinate or a size: a decimal integer of the platform's coordinate range, else
// ECommandError naming what it is and the range.
int CoordArg(const std::string& text, const char* what);

} // namespace app::cmd
