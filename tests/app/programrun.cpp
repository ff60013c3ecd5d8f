/*
 * Runs the program as a child process in a private folder with a controlled environment, and
 * returns its exit code and both output streams as text. TProgramEnv fixes the variables once and
 * Run applies them at each start. The file helpers are shared with the tests, and MatchesGolden
 * compares a text with a stored one or, on request, rewrites it.
 */
#include "app/programrun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace apptest {

namespace fs = std::filesystem;

TProgramEnv::TProgramEnv() {
    const std::string dir = FDir.Path().string();
    // These win over the caller's variables. Settings, home and temporary files stay in the
    // private folder, news requests go to a local port, and "true" as the browser does nothing and
    // succeeds.
    FVars = {
        {"ZIVUZED_REGISTRY", (FDir / "user.reg").string()},
        {"ZIVUZED_NEWS_URL",
         "http://127.0.0.1:" + std::to_string(FNews.Port()) + "/cgi-bin/qlonnews.pl"},
        {"ZIVUZED_AUTHOR_EMAIL", "author@example.invalid"},
        {"BROWSER", "true"},
        {"TMPDIR", dir},
        {"HOME", dir},
        {"XDG_CONFIG_HOME", dir},
    };
}

TRunResult TProgramEnv::Run(const std::vector<std::string>& args, const fs::path& stdinFile) const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Inherited entries that FVars also sets are left out, so no name appears twice: "HOME=/x"
        // is cut to "HOME" and dropped.
        if (!FVars.contains(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [name, value] : FVars)
        env.push_back(name + "=" + value);
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, as growing the vector could move its strings.
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argvText{ProgramFile().string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Files need no reader while the program runs, so long output cannot block it as a full pipe
    // would.
    const fs::path out = FDir / ".stdout";
    const fs::path err = FDir / ".stderr";
    const std::string in = stdinFile.empty() ? std::string("/dev/null") : stdinFile.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in order. The folder changes last, so a relative stdinFile is resolved from
    // the test's folder, but relative arguments from the private one.
    posix_spawn_file_actions_addchdir_np(&actions, FDir.Path().c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argvText[0]);
    int status = 0;
    // A wait broken off by a signal is repeated; otherwise status would stay 0 and read as
    // success.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    TRunResult result;
    // Death by a signal is told as shells do: signal 9 gives 137.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.Out = ReadFile(out);
    result.Err = ReadFile(err);
    // The capture files are removed so that tests looking through the folder do not meet them.
    fs::remove(out);
    fs::remove(err);
    return result;
}

// A file that cannot be opened gives an empty text, the same as an empty file. Binary mode keeps
// CRLF as it is.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held; its folder has to exist already.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

::testing::AssertionResult MatchesGolden(const std::string& actual, const fs::path& golden) {
    // In this mode the test passes whatever the output is, so the rewritten golden has to be read
    // before it is kept.
    if (const char* update = std::getenv("ZIVUZED_UPDATE_GOLDENS"); update && *update == '1') {
        WriteFile(golden, actual);
        return ::testing::AssertionSuccess();
    }
    if (!fs::exists(golden))
        return ::testing::AssertionFailure()
               << golden.filename() << " does not exist (ZIVUZED_UPDATE_GOLDENS=1 writes it)";
    const std::string expected = ReadFile(golden);
    if (expected == actual)
        return ::testing::AssertionSuccess();
    const std::vector<std::string> want = Lines(expected), got = Lines(actual);
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    return ::testing::AssertionFailure()
           << golden.filename().string() << " differs first at line " << i + 1
           << "\n  golden: " << (i < want.size() ? want[i] : "(end)")
           << "\n  actual: " << (i < got.size() ? got[i] : "(end)")
           << "\n(ZIVUZED_UPDATE_GOLDENS=1 rewrites the golden)";
}

} // namespace apptest
