#pragma once
// The shell's "open" verb: hands a document or web address to the user's opener, the program
// named by $BROWSER when it is set and not empty, else xdg-open. The program gets the address as
// an argument of its own, never through a shell, so no character of it can run a command. It
// runs detached: the caller does not wait for it, and it outlives the caller.
//
// Every open, successful or not, is shown to the observers (TShellOpenWatch): tests see what
// was started, the command line reports it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ShellExecute's result: greater than 32 on success, else one of the error codes below.
using HINSTANCE = std::intptr_t;

constexpr HINSTANCE SE_ERR_OOM = 0;           // the process could not be created
constexpr HINSTANCE ERROR_FILE_NOT_FOUND = 2; // no opener, or nothing to open
constexpr HINSTANCE ERROR_PATH_NOT_FOUND = 3; // the working directory cannot be entered
constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;  // the opener cannot be run
constexpr HINSTANCE SE_ERR_NOASSOC = 31;      // a verb other than "open"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// Operation: "open" (any letter case) or empty, which means "open". File: what to open; it goes
// to the opener as its first argument. A File that starts with "-" would read as an option and
// is refused. Parameters: when not empty, one more argument after File. Directory: when not
// empty, the opener's working directory. Owner (a window handle) and ShowCmd are kept for the
// caller's sake and change nothing here.
HINSTANCE ShellExecute(std::uint32_t Owner, std::string_view Operation, std::string_view File,
                       std::string_view Parameters, std::string_view Directory, int ShowCmd);

// One call of ShellExecute as the observers see it, after it was carried out.
struct TShellOpenRecord {
    std::string Operation;
    // The opener as named ($BROWSER's value or "xdg-open"), then its arguments; empty when the
    // call was refused before an opener was chosen.
    std::vector<std::string> Argv;
    std::string Directory;
    HINSTANCE Result = 0;
    // Why it failed, for a result of 32 or less.
    std::string Error;
};

// Shows every ShellExecute to Observer while the watch lives. Observers run on the caller's
// thread, in the order they were added; one may end its own watch while it runs.
class TShellOpenWatch {
public:
    explicit TShellOpenWatch(std::function<void(const TShellOpenRecord&)> Observer);
    ~TShellOpenWatch();
    TShellOpenWatch(const TShellOpenWatch&) = delete;
    TShellOpenWatch& operator=(const TShellOpenWatch&) = delete;

    struct TEntry;

private:
    std::shared_ptr<TEntry> FEntry;
};
