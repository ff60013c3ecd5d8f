#pragma once
// The folder the IDE behind the page may use: the workspace. A project often names folders
// beside its own (a shared "..\Comum" in its search path, ancestors in a sibling folder), all
// within the version-control work tree it was checked out in; so the workspace is the nearest
// folder at or above the project's that holds a work tree's metadata (.git, .hg, .svn), else
// the project's own folder, unless the user names it.

#include <filesystem>
#include <optional>
#include <string>

namespace app::web {

// The workspace of a project file or folder: given, or found as above. Absolute and
// normalised; raises std::invalid_argument, with a message for the user, when the given folder
// does not exist or does not hold the project.
std::filesystem::path WorkspaceOf(const std::filesystem::path& project,
                                  const std::optional<std::filesystem::path>& given);

// What the IDE says of a file outside the workspace, after its name.
std::string OutsideWorkspace(const std::filesystem::path& workspace);

} // namespace app::web
