#pragma once
// SQLite database files for tests, made and read with the engine's own library.

#include <filesystem>
#include <string>

namespace testsupport {

// Creates the file (replacing one that exists) and runs the script in it; fails the test with
// the engine's message when the script does not run.
void MakeSqliteFile(const std::filesystem::path& file, const std::string& script);

// The rows of a table, counted by the engine itself.
long long SqliteRowCount(const std::filesystem::path& file, const std::string& table);

} // namespace testsupport
