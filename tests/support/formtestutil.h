#pragma once
// Helpers of the form-file tests: files in a scratch folder, golden files, and Free Pascal's
// reader as a checker program.

#include "support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formtest {

// A new folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(std::string_view name) const { return FPath / name; }

private:
    std::filesystem::path FPath;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view text);

// Compares text with the golden file of that name beside these tests, byte for byte, and
// names the first line that differs. With ZIVUZED_UPDATE_GOLDENS=1 in the environment the
// golden is rewritten instead.
testing::AssertionResult MatchesGolden(std::string_view actual, const std::string& goldenName);

// Free Pascal's form reader, built by the repository's checker script; empty when not built.
std::filesystem::path CheckerProgram();

struct CheckResult {
    int ExitCode = -1;
    std::string Output; // standard output and error together
};

// Runs the checker with --print on the files: "ok FILE" and the text Free Pascal writes back,
// or "error FILE: MESSAGE".
CheckResult RunChecker(const std::vector<std::filesystem::path>& files);

// Free Pascal's binary stream of a text form file (ObjectTextToBinary), written by the checker
// to `binary`; raises with the checker's message when it refuses the text.
void MakeBinaryWithFreePascal(const std::filesystem::path& text,
                              const std::filesystem::path& binary);

// Runs the Lazarus component library's layout reference (tools/lclbounds) on forms, each given
// as its files, base form first, read as the form designer reads them: "form FILE" and a line
// per control, or "error FILE: MESSAGE". Exit code 3 when the library is not installed.
CheckResult RunLclBounds(const std::vector<std::vector<std::filesystem::path>>& forms);

// A control as a layout places it: its bounds in its parent's client area, and the top-left
// corner of its outer bounds in the form's client area.
struct TPlace {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int X = 0, Y = 0;
};
using TPlaces = std::map<std::string, TPlace, std::less<>>;

// What RunLclBounds printed: each form by its last file, its controls by upper-case name.
std::map<std::filesystem::path, TPlaces> ParseLclBounds(const std::string& output);

// The real form files (.dfm, .lfm) of the shared corpus, sorted; none when the corpus folder is
// absent, as in a checkout without the shared material beside it.
std::vector<std::filesystem::path> CorpusFiles();

// A test name made of a corpus file's name.
std::string CorpusTestName(const testing::TestParamInfo<std::filesystem::path>& info);

// Skips the calling test with one line when the corpus folder is absent.
#define ZV_SKIP_WITHOUT_CORPUS()                                                                   \
    do {                                                                                           \
        if (!std::filesystem::is_directory(testsupport::CorpusDir()))                              \
            GTEST_SKIP() << "skipped the real form files: no folder "                              \
                         << testsupport::CorpusDir().string();                                     \
    } while (false)

// The line breaks made visible, for failure messages.
std::string Visible(std::string_view text);

} // namespace formtest
