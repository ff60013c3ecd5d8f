#include "app/web/serve.h"

#include "app/cliargs.h"
#include "app/demo/demofolder.h"
#include "app/demo/demoproject.h"
#include "app/demo/demosession.h"
#include "app/script/crashkeeper.h"
#include "app/script/session.h"
#include "app/script/targets.h"
#include "app/web/session/websession.h"
#include "app/web/session/webstate.h"
#include "app/web/session/workspace.h"
#include "app/web/svg/svgrender.h"
#include "app/web/webserver.h"

#include "host/ide/ide.h"
#include "host/project/module.h"

#include "platform/classes/component.h"
#include "platform/db/dbengine.h"
#include "platform/rtl/exceptions.h"

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <pthread.h>
#include <string>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace app::web {

namespace {

constexpr int kFailure = 1;

constexpr const char* kServeHelp =
    R"(Usage: zivuzed serve [PROJECT|demo] [--root DIR] [--port N] [--into DIR] [--registry FILE]
Start the IDE with the add-in installed and serve it as a web page on 127.0.0.1: the menu bar,
the designed forms, the field list window and its dialogs, the Object Inspector. The address
to open is printed; it carries a token that only this start accepts. Ctrl+C stops the server.

PROJECT is a project file (.dpr, .lpi, .lpr) or a folder of units; without one, or with "demo",
the demo project is written and opened. The IDE and the page use only files inside the
workspace: the nearest folder at or above the project's that is a version-control work tree
(.git, .hg, .svn), else the project's folder.

Options:
      --root DIR       the workspace: a folder that holds the project
      --port N         listen on port N (else on a free port the system picks)
      --into DIR       write the demo project into DIR, which must be new or empty (else into
                       a new temporary folder, removed when the server stops)
      --registry FILE  the registry store (else, for the demo, a new one in its folder with the
                       news check switched off; for a project, the usual one)
  -h, --help           print this help and exit
)";

constexpr const char* kRenderHelp = R"(Usage: zivuzed render PROJECT FORM -o FILE.svg
Open PROJECT (a .dpr, .lpi or .lpr file, a folder of units, or "demo") in the IDE and write the
designed form or data module FORM (by form, unit or file name) as an SVG picture to FILE ("-":
standard output). The demo project is written to a temporary folder, removed when the picture is
done. When a module of the project cannot be opened, the picture is still written if FORM opened,
and the exit status is 1.

Options:
  -o, --output FILE  where the picture goes
  -h, --help         print this help and exit
)";

// Takes Ctrl+C and termination requests on a thread of its own and stops the session. The
// signals are blocked before any other thread starts, so that every thread inherits the mask
// and only this one takes them; one that comes before the session exists stops it at once.
class TStopOnSignal {
public:
    TStopOnSignal() {
        sigemptyset(&FSignals);
        sigaddset(&FSignals, SIGINT);
        sigaddset(&FSignals, SIGTERM);
        sigaddset(&FSignals, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &FSignals, &FOld);
        FThread = std::thread([this] {
            const timespec tick{0, 200'000'000};
            while (!FDone)
                if (sigtimedwait(&FSignals, nullptr, &tick) > 0) {
                    // A database wait of the main thread (a project opening) ends now too.
                    InterruptDbWaits();
                    std::lock_guard lock(FLock);
                    FSignalled = true;
                    if (FSession)
                        FSession->Stop();
                }
        });
    }
    ~TStopOnSignal() {
        FDone = true;
        FThread.join();
        pthread_sigmask(SIG_SETMASK, &FOld, nullptr);
    }
    TStopOnSignal(const TStopOnSignal&) = delete;
    TStopOnSignal& operator=(const TStopOnSignal&) = delete;

    // Sets the session to stop, or clears it with null. Because the thread calls Stop under the
    // same lock, once Watch(nullptr) has returned no Stop from it is running on the old session
    // and none will start, so that session may be destroyed.
    void Watch(TWebSession* session) {
        std::lock_guard lock(FLock);
        FSession = session;
        if (FSession && FSignalled)
            FSession->Stop();
    }

private:
    sigset_t FSignals{};
    sigset_t FOld{};
    std::atomic<bool> FDone = false;
    // Guards FSession and FSignalled; FDone is atomic instead, since the thread reads it without
    // the lock.
    std::mutex FLock;
    TWebSession* FSession = nullptr;
    bool FSignalled = false;
    std::thread FThread;
};

// What a user can name instead: "; its forms: frmMain, dmShop", or that it has none.
std::string FormsOf(const TSession& session) {
    std::string names;
    if (const host::TIde* ide = session.RunningIde())
        for (const auto& module : ide->Modules())
            if (const TComponent* root = module->Root())
                names += (names.empty() ? "" : ", ") + root->Name();
    return names.empty() ? "; it has no forms" : "; its forms: " + names;
}

} // namespace

int RunServe(std::span<char*> args, std::ostream& out, std::ostream& err,
             const std::vector<fs::path>& packages) {
    std::optional<std::string> project;
    std::optional<std::string> port;
    std::optional<std::string> into;
    std::optional<std::string> registry;
    std::optional<std::string> root;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        if (arg == "-h" || arg == "--help") {
            out << kServeHelp;
            return kSuccess;
        }
        if (OptionValue(args, i, "--port", port, missing) ||
            OptionValue(args, i, "--root", root, missing) ||
            OptionValue(args, i, "--into", into, missing) ||
            OptionValue(args, i, "--registry", registry, missing)) {
            if (missing)
                return UsageError(err, "serve", std::string(arg) + " needs a value");
        } else if (arg.starts_with("-")) {
            return UsageError(err, "serve", "unknown option '" + std::string(arg) + "'");
        } else if (project) {
            return UsageError(err, "serve", "only one project can be served");
        } else {
            project = std::string(arg);
        }
    }
    int portNumber = 0;
    if (port) {
        const char* end = port->data() + port->size();
        const auto [ptr, ec] = std::from_chars(port->data(), end, portNumber);
        if (ec != std::errc() || ptr != end || portNumber < 0 || portNumber > 65535)
            return UsageError(err, "serve", "the port must be a number from 0 to 65535");
    }
    const bool demo = !project || *project == "demo";
    if (into && !demo)
        return UsageError(err, "serve", "--into is for the demo project");
    if (root && demo)
        return UsageError(err, "serve", "--root is for a project of yours");

    // A server outlives whoever reads its output: a closed terminal or pipe makes the last
    // lines fail to print, never the server die halfway through its shutdown.
    std::signal(SIGPIPE, SIG_IGN);
    // A crash keeps what a stop would have kept, as far as it was made ready.
    InstallCrashKeeper("zivuzed serve");
    TStopOnSignal signals;
    try {
        TWebSessionOptions options;
        options.Packages = packages;
        // Every kept picture made again and compared: slow, for the tests of the page.
        if (const char* check = std::getenv("ZIVUZED_CHECK_PICTURES"); check && *check == '1')
            options.CheckPictures = true;
        // Removed when the server has stopped, after the IDE.
        std::unique_ptr<TTempDemoFolder> scratch;
        if (demo) {
            if (!into)
                scratch = std::make_unique<TTempDemoFolder>();
            const fs::path folder = into ? fs::absolute(*into) : scratch->Path();
            options.Project = WriteDemoProject(folder);
            if (registry)
                ::setenv("ZIVUZED_REGISTRY", fs::absolute(*registry).c_str(), 1);
            else
                UseFreshRegistry(folder / "zivuzed.reg");
        } else {
            options.Project = fs::absolute(*project).lexically_normal();
            if (!fs::exists(options.Project))
                return UsageError(err, "serve", "no project at '" + *project + "'");
            try {
                options.Root = WorkspaceOf(options.Project,
                                           root ? std::optional<fs::path>(*root) : std::nullopt);
            } catch (const std::invalid_argument& e) {
                return UsageError(err, "serve", e.what());
            }
            if (registry)
                ::setenv("ZIVUZED_REGISTRY", fs::absolute(*registry).c_str(), 1);
        }
        const fs::path shown = options.Project;

        TWebSession session(std::move(options), out, err);
        signals.Watch(&session);
        struct TUnwatch {
            TStopOnSignal& Signals;
            ~TUnwatch() { Signals.Watch(nullptr); }
        } unwatch{signals};
        TWebServer server(session, portNumber);
        server.Start();
        out << "Serving " << shown.string() << "\nOpen " << server.Address()
            << "\nPress Ctrl+C to stop.\n";
        out.flush();
        session.Serve();
        server.Stop();
        // Nothing the user has not saved is lost to a stop: it is kept beside the originals,
        // and a scratch demo folder that holds some is left in place.
        const std::vector<fs::path> kept = session.WriteRecoveryFiles();
        for (const fs::path& file : kept)
            err << "zivuzed serve: unsaved changes kept in " << file.string() << '\n';
        if (!kept.empty() && scratch)
            scratch->Keep();
        out << "Stopped.\n";
        return kSuccess;
    } catch (const std::exception& e) {
        err << "zivuzed serve: " << EscapeControlBytes(e.what()) << '\n';
        return kFailure;
    }
}

int RunRender(std::span<char*> args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::optional<std::string> output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        if (arg == "-h" || arg == "--help") {
            out << kRenderHelp;
            return kSuccess;
        }
        if (arg == "-o") {
            if (i + 1 >= args.size())
                return UsageError(err, "render", "-o needs a file");
            output = args[++i];
        } else if (OptionValue(args, i, "--output", output, missing)) {
            if (missing)
                return UsageError(err, "render", "--output needs a file");
        } else if (arg.starts_with("-") && arg != "-") {
            return UsageError(err, "render", "unknown option '" + std::string(arg) + "'");
        } else {
            words.emplace_back(arg);
        }
    }
    if (words.size() != 2)
        return UsageError(err, "render", "a project and a form are needed");
    if (!output)
        return UsageError(err, "render", "the picture's file is missing (-o FILE.svg)");

    try {
        TSession session({}, out, err);
        // The form asked for is drawn even when others of the project could not be read; the
        // exit status still tells that the project did not open whole.
        std::vector<std::string> problems;
        if (words[0] == "demo")
            session.OpenDemo();
        else
            problems = session.OpenProject(fs::absolute(words[0]).lexically_normal());
        host::TModule* module = session.FindModule(words[1]);
        TComponent* root = module ? module->Root() : nullptr;
        if (!root)
            throw ECommandError(
                (module ? "the unit '" + words[1] + "' has no form"
                        : "the project has no form or unit named '" + words[1] + "'") +
                FormsOf(session) + (problems.empty() ? "" : "; " + ProjectProblemsText(problems)));
        TRenderOptions options;
        options.IconPlace = IconPlaces(&session.FormStore());
        const std::string svg = RenderRootSvg(*root, options);
        if (*output == "-") {
            out << svg;
        } else {
            std::ofstream file(*output, std::ios::binary | std::ios::trunc);
            file << svg;
            file.close();
            if (!file)
                throw EInOutError("cannot write '" + *output + "'");
        }
        RequireWholeProject(problems);
        return kSuccess;
    } catch (const std::exception& e) {
        err << "zivuzed render: " << EscapeControlBytes(e.what()) << '\n';
        return kFailure;
    }
}

} // namespace app::web
