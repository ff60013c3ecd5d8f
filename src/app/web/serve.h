#pragma once
// The commands `zivuzed serve` (the IDE with the add-in as a web page on 127.0.0.1) and
// `zivuzed render` (a designed form as an SVG picture), with their help; the exit codes are
// the program's: 0 success, 1 failure, 2 bad usage.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <vector>

namespace app::web {

// args are the words after the command's name; packages are what the IDE installs.
int RunServe(std::span<char*> args, std::ostream& out, std::ostream& err,
             const std::vector<std::filesystem::path>& packages);
int RunRender(std::span<char*> args, std::ostream& out, std::ostream& err);

} // namespace app::web
