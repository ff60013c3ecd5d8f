#pragma once
// The other IDE's projects: the XML project information file (.lpi) and the program file
// (.lpr) beside it.
//
// A .lpi lists its units under ProjectOptions/Units, as Unit0..UnitN elements in older files
// and as repeated Unit elements in newer ones, each with Filename, IsPartOfProject, UnitName,
// ComponentName and ResourceBaseClass children holding a Value attribute. Only the units that
// are part of the project count, and of those only Pascal sources (.pas, .pp, .p): the main
// unit (the program file) and the other files a project lists (.sql, .inc, .lrs, pictures) are
// no units. Unit
// file names count from the .lpi's folder, written with either path delimiter.
//
// A .lpr's uses clause names units mostly without 'in' paths: each is looked for, by file name
// without regard to case (.pas, .pp, .p), in the program's folder and then in the search path
// of the .lpi of the same name beside it (CompilerOptions/SearchPaths/OtherUnitFiles,
// ';'-separated, relative to the .lpi). A name found nowhere is the library's (Forms,
// Interfaces) unless the .lpi says the project has such a unit; when none is found at all the
// project opens without units of its own, and a note says so. A uses clause may go on inside an
// include file ({$I units.inc}).
//
// Search path entries holding $(...) macros are left out and noted: the macros are the other
// IDE's settings, which this one does not have. Units whose files are missing are left out of
// the project and reported by name (TProject::Problems).
//
// Files and folders that mayRead refuses are neither read nor listed: a unit there stays in the
// project as written, for opening it to be refused.

#include "host/project/project.h"

#include <filesystem>

namespace host {

// Raises EInOutError when the file cannot be read and EProjectError (with line and column) when
// it is no project information file.
TProject LoadLazarusProject(const std::filesystem::path& lpiFile, const TFileFilter& mayRead = {});
TProject LoadLazarusProgram(const std::filesystem::path& lprFile, const TFileFilter& mayRead = {});

} // namespace host
