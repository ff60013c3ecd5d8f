#include "app/script/crashkeeper.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace app {

namespace {

// One set of copies, flat and ready for the handler: paths and texts as C strings.
struct TCrashSet {
    std::vector<std::string> Paths;
    std::vector<std::string> Texts;
    std::string Program;
};

std::atomic<const TCrashSet*> Published{nullptr};
// The sets handed out lately: a handler on another thread may still read the one just replaced.
std::deque<std::unique_ptr<TCrashSet>> Retired;
std::string ProgramName = "zivuzed";
constexpr std::size_t kRetiredKept = 4;

void Say(const char* text) {
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, std::strlen(text));
}

bool WriteAllBytes(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

extern "C" void OnFatalSignal(int signal) {
    static std::atomic<bool> once{false};
    if (!once.exchange(true))
        if (const TCrashSet* set = Published.load()) {
            for (std::size_t i = 0; i < set->Paths.size(); ++i) {
                const int fd =
                    ::open(set->Paths[i].c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (fd < 0)
                    continue;
                const bool written = WriteAllBytes(fd, set->Texts[i]) && ::fsync(fd) == 0;
                ::close(fd);
                Say(set->Program.c_str());
                Say(written ? ": the program failed; unsaved changes kept in "
                            : ": the program failed; could not keep all of ");
                Say(set->Paths[i].c_str());
                Say("\n");
            }
        }
    // As the signal would have ended the program without the handler.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void InstallCrashKeeper(const std::string& program) {
    ProgramName = program;
    // A stack of its own: the handler must run also when the thread's stack is what ran out.
    static std::vector<char> altStack(std::max<std::size_t>(SIGSTKSZ, 64 * 1024));
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        ::sigaction(signal, &action, nullptr);
}

void KeepOnCrash(std::vector<TKeptCopy> copies) {
    std::unique_ptr<TCrashSet> set;
    if (!copies.empty()) {
        set = std::make_unique<TCrashSet>();
        set->Program = ProgramName;
        for (TKeptCopy& copy : copies) {
            set->Paths.push_back(copy.File.string());
            set->Texts.push_back(std::move(copy.Text));
        }
    }
    Published.store(set.get());
    if (set)
        Retired.push_back(std::move(set));
    while (Retired.size() > kRetiredKept)
        Retired.pop_front();
}

} // namespace app
