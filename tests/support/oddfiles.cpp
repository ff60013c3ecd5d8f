/*
 * Sets up awkward file conditions for tests and reads mode bits. FileSizeLimit and HangGuard
 * change state of the whole process for as long as they live, so HangGuards must not overlap: a
 * process has one alarm.
 */
#include "support/oddfiles.h"

#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &FSaved);
    // The signal would end the process; ignored, the write fails with EFBIG instead.
    FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = FSaved;
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again without
    // privileges.
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error(std::string("setrlimit: ") + std::strerror(errno));
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FSaved);
    std::signal(SIGXFSZ, FSavedHandler);
}

namespace {

// Runs as a signal handler, so it uses only write and _exit, which are async-signal-safe.
void Hung(int) {
    static const char message[] = "\nhang guard: a call did not return in time\n";
    [[maybe_unused]] ssize_t n = ::write(2, message, sizeof message - 1);
    ::_exit(124);
}

} // namespace

HangGuard::HangGuard(unsigned seconds) {
    std::signal(SIGALRM, Hung);
    ::alarm(seconds);
}

HangGuard::~HangGuard() {
    ::alarm(0);
    std::signal(SIGALRM, SIG_DFL);
}

void MakeFifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo " + path.string() + ": " + std::strerror(errno));
}

unsigned ModeOf(const std::filesystem::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("stat " + path.string() + ": " + std::strerror(errno));
    // Drops the file type: 0100644 gives 0644.
    return st.st_mode & 07777;
}

} // namespace testsupport
