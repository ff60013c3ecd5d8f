#include "platform/shell/shellapi.h"

#include "support/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Restores one environment variable when it goes out of scope. An unset variable and an empty one
// are kept apart by the optional: the first is unset again, the second set to "". The name is held
// as a bare pointer, so it must outlive the object, as the string literals used here do.
class SavedEnv {
public:
    explicit SavedEnv(const char* name) : FName(name) {
        // The value is copied into a string at once, because a later setenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name))
            FOld = old;
    }
    ~SavedEnv() {
        if (FOld)
            ::setenv(FName, FOld->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    SavedEnv(const SavedEnv&) = delete;
    SavedEnv& operator=(const SavedEnv&) = delete;

private:
    const char* FName;
    std::optional<std::string> FOld;
};

// An opener of the test's own: a script that writes each argument it got on a line of its own
// into a file, and its working folder on the first line. It runs detached, so the test waits
// for the file.
class ShellOpen : public ::testing::Test {
protected:
    // The members are built before this body runs, so PATH and BROWSER have already been saved
    // when they are changed here.
    ShellOpen() {
        fs::create_directory(Dir / "bin");
        WriteOpener(Dir / "bin" / "xdg-open");
        WriteOpener(Dir / "browser");
        // First on the path, so that no real opener is ever found before it.
        ::setenv("PATH", ((Dir / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
        ::unsetenv("BROWSER");
    }

    void WriteOpener(const fs::path& path) const {
        {
            // The inner block closes the stream before the file is made executable and run; a
            // script still open for writing may be refused or be incomplete.
            std::ofstream out(path);
            // The script writes to a .tmp file and then renames it, so a test that sees "opened"
            // also finds it complete.
            out << "#!/bin/sh\n"
                << "out='" << (Dir / "opened").string() << "'\n"
                << "{ pwd; echo \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                   "> \"$out.tmp\"\n"
                << "mv \"$out.tmp\" \"$out\"\n";
        }
        fs::permissions(path, fs::perms::owner_all);
    }

    // The lines the opener wrote: its folder, its own path, then its arguments. Empty when it
    // did not run within the time.
    std::vector<std::string> Opened() const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(Dir / "opened") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        std::ifstream in(Dir / "opened");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Order matters here: members are destroyed from the last to the first. The watch goes before
    // the Records its callback fills, and the folder goes last, after the environment no longer
    // points into it.
    testsupport::TempDir Dir;
    SavedEnv Path{"PATH"};
    SavedEnv Browser{"BROWSER"};
    std::vector<TShellOpenRecord> Records;
    TShellOpenWatch Watch{[this](const TShellOpenRecord& r) { Records.push_back(r); }};
};

TEST_F(ShellOpen, StartsXdgOpenWithTheAddressAsItsOnlyArgument) {
    const std::string url = "http://zivuzed.example/?a=1&b=2";

    const HINSTANCE result = ShellExecute(0, "open", url, "", "", SW_SHOWNORMAL);

    // Results above 32 mean success; the refusal codes checked further down are all 32 or less.
    EXPECT_GT(result, 32);
    const auto opened = Opened();
    // Three lines are the folder, the script's path and one argument. An address split or extended
    // on the way would give more.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(fs::path(opened[1]), Dir / "bin" / "xdg-open");
    EXPECT_EQ(opened[2], url);
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Argv, (std::vector<std::string>{"xdg-open", url}));
    EXPECT_EQ(Records[0].Result, result);
    EXPECT_EQ(Records[0].Error, "");
}

TEST_F(ShellOpen, BrowserWhenSetAndNotEmptyTakesThePlaceOfXdgOpen) {
    ::setenv("BROWSER", "", 1);
    EXPECT_GT(ShellExecute(0, "", "http://a.example/", "", "", SW_SHOWNORMAL), 32);
    EXPECT_EQ(fs::path(Opened().at(1)), Dir / "bin" / "xdg-open");
    // Without this, Opened would find the first run's file at once and return before the second
    // opener had written.
    fs::remove(Dir / "opened");

    const std::string browser = (Dir / "browser").string();
    ::setenv("BROWSER", browser.c_str(), 1);
    EXPECT_GT(ShellExecute(0, "Open", "http://b.example/", "", "", SW_SHOWNORMAL), 32);
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1], browser);
    EXPECT_EQ(opened[2], "http://b.example/");
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[1].Argv, (std::vector<std::string>{browser, "http://b.example/"}));
}

TEST_F(ShellOpen, NoCharacterOfTheAddressReachesAShell) {
    const std::string url = "http://x.example/$(touch pwned1);touch pwned2|`touch pwned3` 'q\" *";

    EXPECT_GT(ShellExecute(0, "open", url, "", "", SW_SHOWNORMAL), 32);

    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2], url);
    // Had a shell interpreted the address, the touch commands would have left their files in the
    // opener's working folder, which is the first line it wrote.
    for (const char* name : {"pwned1", "pwned2", "pwned3"})
        EXPECT_FALSE(fs::exists(fs::path(opened[0]) / name)) << name;
}

TEST_F(ShellOpen, ParametersAndDirectoryGoToTheOpener) {
    fs::create_directory(Dir / "work");

    EXPECT_GT(ShellExecute(0, "open", "doc.txt", "--extra arg", (Dir / "work").string(), 1), 32);

    const auto opened = Opened();
    // The parameters arrive as one argument, blank included: folder, script, "doc.txt" and
    // "--extra arg" make four lines, where a split at the blank would make five.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(fs::path(opened[0]), Dir / "work");
    EXPECT_EQ(opened[2], "doc.txt");
    EXPECT_EQ(opened[3], "--extra arg");
}

TEST_F(ShellOpen, RefusalsAreReportedWithTheSystemsCodesAndStartNothing) {
    struct Case {
        const char* what;
        std::string operation, file, directory, browser;
        HINSTANCE result;
    };
    const Case cases[] = {
        {"another verb", "print", "http://a.example/", "", "", SE_ERR_NOASSOC},
        {"nothing to open", "open", "", "", "", ERROR_FILE_NOT_FOUND},
        {"an option", "open", "--version", "", "", ERROR_FILE_NOT_FOUND},
        {"no such opener", "open", "http://a.example/", "", "no-such-opener-here",
         ERROR_FILE_NOT_FOUND},
        {"no such folder", "open", "http://a.example/", (Dir / "missing").string(), "",
         ERROR_PATH_NOT_FOUND},
        {"opener not runnable", "open", "http://a.example/", "", (Dir / "plain").string(),
         SE_ERR_ACCESSDENIED},
    };
    // Created without execute permission, so that the last case names an opener that exists but
    // cannot be run.
    std::ofstream(Dir / "plain") << "not a program\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared on each pass, so that the single record expected below belongs to this case.
        Records.clear();
        if (c.browser.empty())
            ::unsetenv("BROWSER");
        else
            ::setenv("BROWSER", c.browser.c_str(), 1);

        EXPECT_EQ(ShellExecute(0, c.operation, c.file, "", c.directory, SW_SHOWNORMAL), c.result);

        ASSERT_EQ(Records.size(), 1u);
        EXPECT_EQ(Records[0].Result, c.result);
        EXPECT_NE(Records[0].Error, "");
    }
    // An opener runs detached and could write its file late, so the check for its absence waits a
    // little first.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(fs::exists(Dir / "opened"));
}

TEST_F(ShellOpen, AWatchSeesOpensOnlyWhileItLivesAndMayEndItselfWhileCalled) {
    int seen = 0;
    auto own = std::make_unique<std::optional<TShellOpenWatch>>();
    // The callback destroys the very watch that is calling it. The count is raised first and the
    // reset comes last, so nothing in the body runs after the watch has gone.
    own->emplace([&](const TShellOpenRecord&) {
        ++seen;
        own->reset();
    });

    // The refused verb starts no process but is still reported, which makes it a cheap way to
    // trigger the watches. The fixture's own watch gets both calls.
    ShellExecute(0, "print", "x", "", "", SW_SHOWNORMAL);
    ShellExecute(0, "print", "x", "", "", SW_SHOWNORMAL);

    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Records.size(), 2u);
}

} // namespace
