#pragma once
// Files that misbehave on purpose, for tests of what saves and reads do with them.

#include <filesystem>
#include <sys/resource.h>

namespace testsupport {

// While it lives, a write that would take any file of this process past `bytes` fails with
// EFBIG, as a full disk fails it: the system's own failure, at the moment of the write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FSaved{};
    void (*FSavedHandler)(int) = nullptr;
};

// Ends the test program with a message when the calls made while it lives take longer than
// `seconds`: a read or lock that hangs is a failure now, not at the suite's time-out.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// A FIFO at path, with no writer and no reader: opening it the blocking way waits for ever.
// Raises std::runtime_error when the system refuses.
void MakeFifo(const std::filesystem::path& path);

// The mode bits of a file (links followed).
unsigned ModeOf(const std::filesystem::path& path);

} // namespace testsupport
