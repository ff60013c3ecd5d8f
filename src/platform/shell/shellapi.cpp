#include "platform/shell/shellapi.h"

#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct TShellOpenWatch::TEntry {
    std::function<void(const TShellOpenRecord&)> Observer;
    bool Live = true;
};

namespace {

// One allocation, and no chain of "+" on temporaries, whose false -Wrestrict warning GCC 12
// would make fatal.
template <class... Parts> std::string Join(const Parts&... parts) {
    std::string out;
    out.reserve((std::string_view(parts).size() + ...));
    (out.append(std::string_view(parts)), ...);
    return out;
}

std::vector<std::shared_ptr<TShellOpenWatch::TEntry>>& Watches() {
    static std::vector<std::shared_ptr<TShellOpenWatch::TEntry>> watches;
    return watches;
}

void Notify(const TShellOpenRecord& Record) {
    // A copy, since an observer may end its own watch or another one; an ended watch that is
    // still in the copy is skipped.
    const auto watches = Watches();
    for (const auto& entry : watches)
        if (entry->Live)
            entry->Observer(Record);
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The program's file as execvp would find it: a name with a slash as it is, else the first
// executable of that name along PATH. Looked up before the fork, since the child may call
// nothing but the system's async-signal-safe functions.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = dirs.find(':');
        const std::string_view dir = colon == 0 ? std::string_view(".") : dirs.substr(0, colon);
        std::string candidate = Join(dir, "/", name);
        if (IsExecutableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        dirs.remove_prefix(colon + 1);
    }
}

// What the child reports when it fails: the step and its errno.
enum TSpawnStep : int { ssNone, ssFork, ssDirectory, ssExec };
struct TSpawnFailure {
    int Step = ssNone;
    int Error = 0;
};

[[noreturn]] void ChildFailed(int pipe, TSpawnStep step) {
    const TSpawnFailure failure{step, errno};
    while (::write(pipe, &failure, sizeof failure) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// Starts the program detached: an intermediate child starts it and ends at once, so it is
// adopted by the system and never left a zombie. The exec's failure comes back through a pipe
// that closes by itself on a successful exec.
TSpawnFailure SpawnDetached(const std::string& program, const std::vector<std::string>& args,
                            const std::string& directory) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const char* dir = directory.empty() ? nullptr : directory.c_str();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {ssFork, errno};
    const pid_t child = ::fork();
    if (child < 0) {
        const TSpawnFailure failure{ssFork, errno};
        ::close(fds[0]);
        ::close(fds[1]);
        return failure;
    }
    if (child == 0) {
        ::close(fds[0]);
        const pid_t opener = ::fork();
        if (opener < 0)
            ChildFailed(fds[1], ssFork);
        if (opener > 0)
            ::_exit(0);
        // Its own session, so that the user's terminal signals of the IDE do not reach it, and
        // no input from the IDE's terminal.
        ::setsid();
        if (const int null = ::open("/dev/null", O_RDONLY); null >= 0) {
            ::dup2(null, STDIN_FILENO);
            if (null != STDIN_FILENO)
                ::close(null);
        }
        if (dir && ::chdir(dir) != 0)
            ChildFailed(fds[1], ssDirectory);
        ::execve(program.c_str(), argv.data(), environ);
        ChildFailed(fds[1], ssExec);
    }
    ::close(fds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    TSpawnFailure failure;
    ssize_t got;
    while ((got = ::read(fds[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    return got == static_cast<ssize_t>(sizeof failure) ? failure : TSpawnFailure{};
}

HINSTANCE ResultOf(const TSpawnFailure& failure) {
    switch (failure.Step) {
    case ssDirectory:
        return ERROR_PATH_NOT_FOUND;
    case ssExec:
        return failure.Error == ENOENT ? ERROR_FILE_NOT_FOUND : SE_ERR_ACCESSDENIED;
    default:
        return SE_ERR_OOM;
    }
}

} // namespace

TShellOpenWatch::TShellOpenWatch(std::function<void(const TShellOpenRecord&)> Observer)
    : FEntry(std::make_shared<TEntry>(TEntry{std::move(Observer)})) {
    Watches().push_back(FEntry);
}

TShellOpenWatch::~TShellOpenWatch() {
    FEntry->Live = false;
    std::erase(Watches(), FEntry);
}

HINSTANCE ShellExecute(std::uint32_t, std::string_view Operation, std::string_view File,
                       std::string_view Parameters, std::string_view Directory, int) {
    constexpr HINSTANCE kStarted = 33;
    TShellOpenRecord record;
    record.Operation = Operation;
    record.Directory = Directory;
    auto fail = [&](HINSTANCE result, std::string why) {
        record.Result = result;
        record.Error = std::move(why);
        Notify(record);
        return result;
    };

    if (!Operation.empty() && !SameText(Operation, "open"))
        return fail(SE_ERR_NOASSOC, Join("No opener for the verb '", Operation, "'"));
    if (File.empty())
        return fail(ERROR_FILE_NOT_FOUND, "Nothing to open");
    if (File.front() == '-')
        return fail(ERROR_FILE_NOT_FOUND,
                    Join("'", File, "' would be read as an option of the opener"));

    const char* browser = std::getenv("BROWSER");
    record.Argv.emplace_back(browser && *browser ? browser : "xdg-open");
    record.Argv.emplace_back(File);
    if (!Parameters.empty())
        record.Argv.emplace_back(Parameters);

    const std::string program = FindProgram(record.Argv.front());
    if (program.empty())
        return fail(ERROR_FILE_NOT_FOUND,
                    Join("The opener '", record.Argv.front(), "' was not found"));
    if (const auto failure = SpawnDetached(program, record.Argv, record.Directory);
        failure.Step != ssNone) {
        const char* why = std::strerror(failure.Error);
        return fail(ResultOf(failure),
                    failure.Step == ssDirectory
                        ? Join("The folder '", record.Directory, "' cannot be entered: ", why)
                        : Join("The opener '", record.Argv.front(), "' cannot be started: ", why));
    }
    record.Result = kStarted;
    Notify(record);
    return kStarted;
}
