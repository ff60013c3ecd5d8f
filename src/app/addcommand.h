#pragma once
// The command `zivuzed add`: the field list's add of a data source's fields to a designed form,
// run on a project from the command line and saved, for scripts and build pipelines; the exit
// codes are the program's: 0 success, 1 failure, 2 bad usage.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <vector>

namespace app {

extern const char* const kAddHelp;

// args are the words after the command's name; packages are what the IDE installs.
int RunAdd(std::span<char*> args, std::ostream& out, std::ostream& err,
           const std::vector<std::filesystem::path>& packages);

} // namespace app
