#include "app/web/serve.h"

#include "app/demo/demoproject.h"
#include "app/script/commandset.h"
#include "app/script/session.h"
#include "app/script/targets.h"
#include "app/web/svgrender.h"
#include "app/web/webserver.h"
#include "app/web/websession.h"
#include "app/web/webstate.h"

#include "addin/settings/regkeys.h"

#include "host/project/module.h"

#include "platform/registry/registry.h"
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

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

constexpr const char* kServeHelp =
    R"(Usage: zivuzed serve [PROJECT|demo] [--port N] [--into DIR] [--registry FILE]
Start the IDE with the add-in installed and serve it as a web page on 127.0.0.1: the menu bar,
the designed forms, the field list window and its dialogs, the Object Inspector. The address
to open is printed; it carries a token that only this start accepts. Ctrl+C stops the server.

PROJECT is a project file (.dpr) or a folder of units; without one, or with "demo", the demo
project is written and opened. The page can name only files inside the project's folder.

Options:
      --port N         listen on port N (else on a free port the system picks)
      --into DIR       write the demo project into DIR, which must be new or empty (else into
                       a new temporary folder)
      --registry FILE  the registry store (else, for the demo, a new one in its folder with the
                       news check switched off; for a project, the usual one)
  -h, --help           print this help and exit
)";

constexpr const char* kRenderHelp = R"(Usage: zivuzed render PROJECT FORM -o FILE.svg
Open PROJECT (a .dpr file, a folder of units, or "demo") in the IDE and write the designed form
or data module FORM (by form, unit or file name) as an SVG picture to FILE ("-": standard
output).

Options:
  -o, --output FILE  where the picture goes
  -h, --help         print this help and exit
)";

int Usage(std::ostream& err, std::string_view command, const std::string& message) {
    err << "zivuzed " << command << ": " << message << "\nTry 'zivuzed " << command
        << " --help'.\n";
    return kBadUsage;
}

// "--name VALUE" or "--name=VALUE"; false when the argument is not that option.
bool Option(std::span<char*> args, std::size_t& i, std::string_view name,
            std::optional<std::string>& value, bool& missing) {
    const std::string_view arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size())
            missing = true;
        else
            value = args[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    return false;
}

// A fresh store whose news switch is off: the demo never waits on the network.
void FreshRegistry(const fs::path& store) {
    ::setenv("ZIVUZED_REGISTRY", store.c_str(), 1);
    TRegistry reg;
    if (reg.OpenKey(std::string(ZivuzedKey), true))
        reg.WriteBool("LookingForUpdates", false);
}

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
    std::mutex FLock;
    TWebSession* FSession = nullptr;
    bool FSignalled = false;
    std::thread FThread;
};

} // namespace

int RunServe(std::span<char*> args, std::ostream& out, std::ostream& err,
             const std::vector<fs::path>& packages) {
    std::optional<std::string> project;
    std::optional<std::string> port;
    std::optional<std::string> into;
    std::optional<std::string> registry;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        if (arg == "-h" || arg == "--help") {
            out << kServeHelp;
            return kSuccess;
        }
        if (Option(args, i, "--port", port, missing) || Option(args, i, "--into", into, missing) ||
            Option(args, i, "--registry", registry, missing)) {
            if (missing)
                return Usage(err, "serve", std::string(arg) + " needs a value");
        } else if (arg.starts_with("-")) {
            return Usage(err, "serve", "unknown option '" + std::string(arg) + "'");
        } else if (project) {
            return Usage(err, "serve", "only one project can be served");
        } else {
            project = std::string(arg);
        }
    }
    int portNumber = 0;
    if (port) {
        const char* end = port->data() + port->size();
        const auto [ptr, ec] = std::from_chars(port->data(), end, portNumber);
        if (ec != std::errc() || ptr != end || portNumber < 0 || portNumber > 65535)
            return Usage(err, "serve", "the port must be a number from 0 to 65535");
    }
    const bool demo = !project || *project == "demo";
    if (into && !demo)
        return Usage(err, "serve", "--into is for the demo project");

    TStopOnSignal signals;
    try {
        TWebSessionOptions options;
        options.Packages = packages;
        if (demo) {
            const fs::path folder = into ? fs::absolute(*into) : FreshDemoFolder();
            options.Project = WriteDemoProject(folder);
            if (registry)
                ::setenv("ZIVUZED_REGISTRY", fs::absolute(*registry).c_str(), 1);
            else
                FreshRegistry(folder / "zivuzed.reg");
        } else {
            options.Project = fs::absolute(*project).lexically_normal();
            if (!fs::exists(options.Project))
                return Usage(err, "serve", "no project at '" + *project + "'");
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
        out << "Stopped.\n";
        return kSuccess;
    } catch (const std::exception& e) {
        err << "zivuzed serve: " << e.what() << '\n';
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
                return Usage(err, "render", "-o needs a file");
            output = args[++i];
        } else if (Option(args, i, "--output", output, missing)) {
            if (missing)
                return Usage(err, "render", "--output needs a file");
        } else if (arg.starts_with("-") && arg != "-") {
            return Usage(err, "render", "unknown option '" + std::string(arg) + "'");
        } else {
            words.emplace_back(arg);
        }
    }
    if (words.size() != 2)
        return Usage(err, "render", "a project and a form are needed");
    if (!output)
        return Usage(err, "render", "the picture's file is missing (-o FILE.svg)");

    try {
        TSession session({}, out, err);
        if (words[0] == "demo")
            cmd::Open(session, {"demo", FreshDemoFolder().string()});
        else
            cmd::Open(session, {words[0]});
        host::TModule& module = cmd::RequireModule(session, words[1]);
        TComponent* root = module.Root();
        if (!root)
            throw ECommandError("the unit '" + words[1] + "' has no form");
        TRenderOptions options;
        options.IconPlace = IconPlaces(&session.FormStore());
        const std::string svg = RenderRootSvg(*root, options);
        if (*output == "-") {
            out << svg;
            return kSuccess;
        }
        std::ofstream file(*output, std::ios::binary | std::ios::trunc);
        file << svg;
        file.close();
        if (!file)
            throw EInOutError("cannot write '" + *output + "'");
        return kSuccess;
    } catch (const std::exception& e) {
        err << "zivuzed render: " << e.what() << '\n';
        return kFailure;
    }
}

} // namespace app::web
