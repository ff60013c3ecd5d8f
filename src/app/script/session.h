#pragma once
// A scripted session with the stand-in IDE and its installed packages: one command per line.
//
// Every user action a command stands for is queued as user input and carried out by the
// message loop, as the system would route it. A modal dialog that a command opens runs its
// own loop, which takes the following commands as its input until the dialog closes; when the
// script ends first, the dialog is cancelled and the command that opened it fails.
//
// A command fails with "error: LINE: MESSAGE" on the error stream: when it cannot be carried
// out, or when the input it queued is refused (a hidden or disabled control, an item that does
// not exist). The session then stops, unless it keeps going. What an add-in's handler raises is
// no failure of the script: the IDE reports it in its error box, which the log shows.

#include "app/script/eventlog.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace host {
class TIde;
class TFormFileStore;
} // namespace host

class TShellOpenWatch;

namespace app {

struct TSessionOptions {
    // Report a failed command and go on with the next one.
    bool KeepGoing = false;
    // What `start` installs, in this order.
    std::vector<std::filesystem::path> Packages;
    // Where `open demo` writes the demo project; empty: a fresh temporary folder.
    std::filesystem::path DemoFolder;
};

class TSession {
public:
    TSession(TSessionOptions options, std::ostream& out, std::ostream& err);
    // Shuts the IDE down (its packages are unloaded) and gives the application its presenters
    // back.
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // Runs the script's lines; 0 when every command succeeded, else 1.
    int Run(std::istream& script);

    // For the commands.
    std::ostream& Out() { return FOut; }
    const TSessionOptions& Options() const { return FOptions; }
    // The IDE, started without packages on first use.
    host::TIde& Ide();
    host::TIde* RunningIde() const { return FIde.get(); }
    // Where the IDE's forms come from: the form files beside the units.
    host::TFormFileStore& FormStore() const { return *FFormStore; }
    TEventLog& Log() { return FLog; }
    // Installs the packages, unless they are installed.
    void Start();
    // Ends the session after this command; the IDE is shut down as at the end of the script.
    void Quit();
    // The answer the next message box gets, in the order queued.
    void QueueAnswer(int id) { FAnswers.push_back(id); }

private:
    bool ReadCommand(std::vector<std::string>& words, int& line);
    void Execute(const std::vector<std::string>& words, int line);
    void Fail(int line, const std::string& message);
    // The input source of modal loops: runs commands until one queues input.
    bool FeedModalLoop();
    void ReportError(const TErrorReport& report);
    int AnswerMessage(const TMessageBoxRequest& request);
    void ShutDown();

    TSessionOptions FOptions;
    std::ostream& FOut;
    std::ostream& FErr;
    std::istream* FScript = nullptr;
    int FLineNo = 0;
    // The line of the latest command that queued input: the one whose input fails when refused.
    int FInputLine = 0;
    // The line of the command running now, or whose input runs now.
    int FActiveLine = 0;
    // The modal loops running, innermost last, and the line that opened each.
    struct TDialog {
        std::uint64_t LiveId;
        std::string Name;
        int Line;
    };
    std::vector<TDialog> FDialogs;
    bool FFailed = false;
    bool FStopping = false;
    bool FQuitting = false;

    std::shared_ptr<host::TFormFileStore> FFormStore;
    std::unique_ptr<host::TIde> FIde;
    TEventLog FLog;
    std::unique_ptr<TShellOpenWatch> FShellWatch;
    std::deque<int> FAnswers;

    // What the application had before the session.
    struct TPresenters;
    std::unique_ptr<TPresenters> FPrevious;
};

} // namespace app
