#pragma once
// What a fatal signal keeps of unsaved work: the recovery copies that were made last, written by
// the signal's handler as they are. Nothing is made in the handler: it only opens, writes and
// closes files (each created anew, never over an existing one), says so on the error stream,
// and lets the signal end the program as it would have. The copies are made on the main thread
// while it waits for input, so they are at most that far behind.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, on a stack of its own
// for the calling thread (the main thread), so that a stack overflow there is handled too.
void InstallCrashKeeper(const std::string& program);

struct TKeptCopy {
    std::filesystem::path File;
    std::string Text;
};
// Main thread: what the handler writes from now on (nothing: none).
void KeepOnCrash(std::vector<TKeptCopy> copies);

} // namespace app
