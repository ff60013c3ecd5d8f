#include "support/formtestutil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace formtest {

ScratchDir::ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zvformXXXXXX").string();
    // mkdtemp replaces the X's inside tmpl itself, so the buffer must be writable and holds the
    // real path afterwards.
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a scratch folder");
    FPath = tmpl;
}

ScratchDir::~ScratchDir() {
    // With an error code remove_all reports a failed deletion there instead of throwing, which in
    // a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open is caught here too, since the stream stays in its failed state through the
    // write.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string Visible(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

namespace {

// Each view keeps its '\n', so "a\nb" gives "a\n" and "b", and a missing last line break counts as
// a difference. Empty text gives no lines. The views point into text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

} // namespace

testing::AssertionResult MatchesGolden(std::string_view actual, const std::string& goldenName) {
    std::filesystem::path golden =
        std::filesystem::path(ZV_SOURCE_DIR) / "tests/host/formfile/goldens" / goldenName;
    const char* update = std::getenv("ZIVUZED_UPDATE_GOLDENS");
    // Only the exact value "1" rewrites; the test then passes without any comparison.
    if (update && std::string_view(update) == "1") {
        WriteFile(golden, actual);
        return testing::AssertionSuccess() << "rewrote " << goldenName;
    }
    if (!std::filesystem::exists(golden))
        return testing::AssertionFailure()
               << "no golden " << goldenName << " (ZIVUZED_UPDATE_GOLDENS=1 writes it)";
    std::string expected = ReadFile(golden);
    if (expected == actual)
        return testing::AssertionSuccess();
    auto want = Lines(expected), got = Lines(actual);
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    return testing::AssertionFailure()
           << goldenName << " differs first at line " << i + 1
           << "\n  golden: " << (i < want.size() ? Visible(want[i]) : "(end of file)")
           << "\n  actual: " << (i < got.size() ? Visible(got[i]) : "(end of file)")
           << "\n(ZIVUZED_UPDATE_GOLDENS=1 rewrites the golden)";
}

std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    // With ec, a missing corpus folder gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(testsupport::CorpusDir(), ec)) {
        std::string ext = e.path().extension().string();
        if (ext == ".dfm" || ext == ".lfm")
            files.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the order of the tests the same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

std::string CorpusTestName(const testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.filename().string();
    // GoogleTest takes only letters, digits and underscores in parameter names: "a-b.dfm" becomes
    // "a_b_dfm". The cast is needed because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::filesystem::path CheckerProgram() {
    std::filesystem::path p = std::filesystem::path(ZV_SOURCE_DIR) / "build/tools/dfmcheck";
    return ::access(p.c_str(), X_OK) == 0 ? p : std::filesystem::path();
}

namespace {

CheckResult RunProgramWith(std::string program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Else a program the child leaves running (a virtual X server) holds the pipe open after
    // the child is gone, and reading it never ends.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    CheckResult result;
    if (rc != 0) {
        ::close(fds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        result.Output.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

CheckResult RunCheckerWith(std::vector<std::string> args) {
    return RunProgramWith(CheckerProgram().string(), std::move(args));
}

} // namespace

CheckResult RunLclBounds(const std::vector<std::vector<std::filesystem::path>>& forms) {
    std::vector<std::string> args{"--designing"};
    for (const auto& files : forms) {
        if (args.size() > 1)
            args.push_back("--next");
        for (const auto& f : files)
            args.push_back(f.string());
    }
    return RunProgramWith((std::filesystem::path(ZV_SOURCE_DIR) / "scripts/lclbounds.sh").string(),
                          std::move(args));
}

std::map<std::filesystem::path, TPlaces> ParseLclBounds(const std::string& output) {
    std::map<std::filesystem::path, TPlaces> forms;
    TPlaces* current = nullptr;
    std::map<std::string, std::pair<int, int>> origins;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("form ")) {
            current = &forms[std::filesystem::path(line.substr(5))];
            origins.clear();
            continue;
        }
        std::istringstream fields(line);
        std::string path, cls;
        TPlace p;
        int clientWidth, clientHeight, originX, originY, visible;
        if (!current || line.starts_with(" ") ||
            !(fields >> path >> cls >> p.Left >> p.Top >> p.Width >> p.Height >> clientWidth >>
              clientHeight >> originX >> originY >> visible))
            continue;
        origins[path] = {originX, originY};
        const size_t dot = path.rfind('.');
        const auto parent =
            dot == std::string::npos ? std::pair{0, 0} : origins[path.substr(0, dot)];
        p.X = parent.first + p.Left;
        p.Y = parent.second + p.Top;
        std::string name = path.substr(dot == std::string::npos ? 0 : dot + 1);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        (*current)[name] = p;
    }
    return forms;
}

// A non-zero exit is not raised here; the caller reads it from ExitCode.
CheckResult RunChecker(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> args{"--print"};
    for (const auto& f : files)
        args.push_back(f.string());
    return RunCheckerWith(std::move(args));
}

void MakeBinaryWithFreePascal(const std::filesystem::path& text,
                              const std::filesystem::path& binary) {
    CheckResult r = RunCheckerWith({"--to-binary", text.string(), binary.string()});
    if (r.ExitCode != 0)
        throw std::runtime_error("Free Pascal did not convert " + text.string() + ": " + r.Output);
}

} // namespace formtest
