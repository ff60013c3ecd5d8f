#pragma once
// Which form file a unit's form is read from. The unit says it itself: its resource directive
// names the file that the compiler links in ({$R *.dfm}, {$R *.lfm}, {$R *.fmx}; the star is the
// unit's own name), and a unit written for both IDEs names one under each branch of a
// conditional ({$IFDEF FPC}{$R *.lfm}{$ELSE}{$R *.dfm}{$ENDIF}), of which the project's compiler
// takes one: Free Pascal's symbols (FPC, LCL) are defined for the other IDE's projects, none of
// them for the original's. A unit that names no form file has the one beside it of its name,
// .dfm before .lfm.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Whose compiler builds the project: what decides between a unit's conditional form files.
enum class TProjectKind { Unknown, Delphi, Lazarus };

// .dpr: Delphi; .lpi, .lpr: Lazarus; anything else (a folder of units) unknown.
TProjectKind ProjectKindOf(const std::filesystem::path& projectFile);

// Whether the extension is a form file's: .dfm, .lfm, or FireMonkey's .fmx (the same text).
bool IsFormFileExtension(std::string_view extension);
bool IsFireMonkeyFormFile(const std::filesystem::path& file);

// The form files the unit's resource directives name, with the star replaced by unitName, in
// the order written; of a conditional's branches, those the kind's compiler takes (every
// branch for an unknown kind). Resources that are no form files (*.res) are left out.
std::vector<std::string> NamedFormFiles(std::string_view unitText, std::string_view unitName,
                                        TProjectKind kind);

// The unit's form file: of those its directives name, the first that is in the unit's folder,
// its name compared without regard to case; without directives, the one of the unit's name,
// .dfm before .lfm. None when there is none; named then tells whether the unit named one.
std::optional<std::filesystem::path> UnitFormFile(const std::filesystem::path& unitFile,
                                                  TProjectKind kind, bool* named = nullptr);

} // namespace host
