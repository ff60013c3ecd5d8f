#pragma once
// The built-in demo session: the IDE starts with its packages, opens the demo project, shows the
// field list and adds fields to the form by menu, by double click and by drops, saves, and
// prints the designed form and where it was written.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct TDemoOptions {
    // Where the project is written; none: a fresh temporary folder.
    std::optional<std::filesystem::path> Folder;
    // The registry store the session uses; none: a fresh one in the project's folder, with the
    // news check switched off, so that the demo runs the same everywhere and never waits on the
    // network.
    std::optional<std::filesystem::path> Registry;
    std::vector<std::filesystem::path> Packages;
};

// Makes store the session's registry store, with the news check switched off, so that a demo
// never waits on the network.
void UseFreshRegistry(const std::filesystem::path& store);

// The session's commands, for a project written to folder.
std::string DemoScript(const std::filesystem::path& folder);

// Writes the project, runs the session; the session's exit code (0 or 1).
int RunDemo(const TDemoOptions& options, std::ostream& out, std::ostream& err);

} // namespace app
