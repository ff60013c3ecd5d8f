#pragma once
// The IDE behind the web page: a session of the stand-in IDE with its packages, driven by the
// page's requests.
//
// Threads: the IDE lives on the thread that runs Serve (the main thread); the HTTP server's
// threads only hand requests over through Submit and wait for the reply. Serve runs the
// application's message loop with the requests as its input source, so a request is taken
// only where the loop waits for input, the nested loop of a modal dialog included. A gesture
// (press, move and release at a screen point, keys, a choice, a menu command) is queued as the
// platform's user input, followed by a step that answers the page with the state: the answer
// comes once the loop has routed the gesture and handled what it posted, whether that opened
// a dialog (whose loop then takes the step) or not.
//
// A message box waits for the page's answer in a loop of its own: the requests that raised it
// are answered with the box in their state, and until the page answers it, gestures are
// refused (the box is modal to everything), while state and downloads still work.

#include "app/web/session/pathguard.h"
#include "app/web/session/statekeeper.h"

#include "platform/windows/wintypes.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct TErrorReport;
struct TMessageBoxRequest;
class TComponent;

namespace app {
class TSession;
}

namespace app::web {

struct TWebRequest {
    // "state", "input", "download", "file", "open"
    std::string Kind;
    nlohmann::json Body;
};

struct TWebReply {
    int Status = 200;
    std::string ContentType = "application/json";
    std::string Body;
    // For downloads: the name the browser saves it under.
    std::string FileName;

    static TWebReply Error(int status, const std::string& message);
};

struct TWebSessionOptions {
    // The packages the IDE installs at start.
    std::vector<std::filesystem::path> Packages;
    // The project to open.
    std::filesystem::path Project;
    // The folder the page and the IDE may use (workspace.h); none: the project's own.
    std::filesystem::path Root = {};
    // After each reply the whole state is made afresh and compared with the kept one; a
    // difference stops the program (statekeeper.h).
    bool CheckPictures = false;
};

class TWebSession {
public:
    // Starts the IDE with its packages and opens the project; raises what opening raises.
    TWebSession(TWebSessionOptions options, std::ostream& out, std::ostream& err);
    ~TWebSession();
    TWebSession(const TWebSession&) = delete;
    TWebSession& operator=(const TWebSession&) = delete;

    // Main thread: runs the message loop until Stop, or until the IDE's main window closes.
    void Serve();

    // Any thread: hands a request to the loop. The reply comes once the loop has handled it;
    // after Stop every request is answered with 503.
    std::future<TWebReply> Submit(TWebRequest request);
    // Any thread: makes Serve return at the loop's next wait; dialogs still open are cancelled.
    void Stop();

    // Any thread: whether a reply builds only what changed (the default) or every window
    // anew, as a measure of what the damage record saves.
    void SetKeepWindows(bool Value) { FKeepWindows = Value; }
    // Main thread: what the kept state holds (TStateKeeper::RetainedSize).
    std::size_t RetainedStateSize() const { return FState.RetainedSize(); }

    const TPathGuard& Folder() const { return FFolder; }
    // Main thread, once Serve has returned: the unsaved modules' recovery files (see
    // TSession::WriteRecoveryFiles).
    std::vector<std::filesystem::path> WriteRecoveryFiles();

private:
    struct TJob {
        TWebRequest Request;
        std::promise<TWebReply> Reply;
    };
    using TJobPtr = std::unique_ptr<TJob>;

    // The input source: waits for the next request and carries it out. False once stopping.
    bool Feed();
    // None once stopping.
    TJobPtr WaitJob();
    // Makes the copies of the unsaved work that a fatal signal writes.
    void KeepForCrash();
    void Dispatch(TJobPtr job);
    // Queues a gesture's input; raises EWebRequestError for a request that names nothing.
    void QueueInput(const nlohmann::json& body);
    void Pick(const nlohmann::json& body);
    void Inspector(const nlohmann::json& body);
    void ReplyPending();
    TWebReply StateReply(const nlohmann::json& body);
    // Brings the kept state up to what the IDE shows.
    void UpdateState();
    // The reply to a request: the whole state, or what changed since the page's "base".
    TWebReply EncodeState(const nlohmann::json& body);
    TWebReply Download(const nlohmann::json& body);
    TWebReply ProjectFile(const nlohmann::json& body);
    void OpenOther(const nlohmann::json& body);

    void ReportError(const TErrorReport& report);
    int AnswerMessage(const TMessageBoxRequest& request);
    void NotePopup(TComponent* at, int x, int y);
    void NoteDesignerPopup(TPoint at);

    TWebSessionOptions FOptions;
    TPathGuard FFolder;
    std::unique_ptr<TSession> FSession;

    std::mutex FLock;
    std::condition_variable FArrived;
    std::deque<TJobPtr> FJobs;
    bool FStopping = false;

    // Main thread only from here on.
    // Requests whose gesture the loop is carrying out; answered together when it is done.
    std::vector<TJobPtr> FPending;
    // The state the replies carry, kept up to date from what changed.
    TStateKeeper FState;
    std::atomic<bool> FKeepWindows{true};
    // A gesture has come since the copies a crash would keep were made (crashkeeper.h).
    bool FCrashCopiesStale = false;
    std::vector<nlohmann::json> FNotices;
    const TMessageBoxRequest* FBox = nullptr;
    // The popup menu a right click opened, until the next gesture.
    std::optional<nlohmann::json> FPopup;
    struct TPresenters;
    std::unique_ptr<TPresenters> FPrevious;
};

} // namespace app::web
