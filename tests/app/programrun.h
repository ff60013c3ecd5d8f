#pragma once
// Running the zivuzed program as a user runs it, in a folder of the test's, with an
// environment that keeps it off the network and away from the user's settings.

#include "support/paths.h"
#include "support/ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace apptest {

struct TRunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// The program as built.
inline std::filesystem::path ProgramFile() {
    return ZV_ZIVUZED_EXE;
}

// A temporary folder that is the program's working folder, temporary folder, home and settings
// folder; its registry store is user.reg there; the news service's address is a port on
// 127.0.0.1 that refuses connections; web addresses go to a program that does nothing.
class TProgramEnv {
public:
    TProgramEnv();
    const std::filesystem::path& Dir() const { return FDir.Path(); }
    std::filesystem::path operator/(const std::string& name) const { return FDir / name; }
    // Sets or replaces one variable of the program's environment.
    void Set(const std::string& name, const std::string& value) { FVars[name] = value; }

    // Runs the program with these arguments; stdin is the file named, or nothing.
    TRunResult Run(const std::vector<std::string>& args,
                   const std::filesystem::path& stdinFile = {}) const;

private:
    testsupport::TempDir FDir;
    testsupport::RefusingPort FNews;
    std::map<std::string, std::string> FVars;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);

// Compares a text with a golden file kept beside the test, or rewrites the golden when
// ZIVUZED_UPDATE_GOLDENS=1. The failure names the first line that differs.
::testing::AssertionResult MatchesGolden(const std::string& actual,
                                         const std::filesystem::path& golden);

} // namespace apptest
