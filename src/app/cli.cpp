#include "app/cli.h"

#include "app/addcommand.h"
#include "app/cliargs.h"
#include "app/demo/demosession.h"
#include "app/script/commands.h"
#include "app/script/session.h"
#include "app/web/serve.h"

#include "platform/rtl/exceptions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace app {

namespace {

// ZV_VERSION is a macro that has to expand to a string, since it initialises a character pointer.
constexpr const char* kVersion = ZV_VERSION;

constexpr const char* kMainHelp = R"(Usage: zivuzed COMMAND [OPTION]...
The stand-in IDE with the Zivuzed add-in, the package vezi40, installed.

Commands:
  script   run a scripted session with the IDE
  demo     run the built-in demo session on the demo project and print the designed form
  serve    serve the IDE with the add-in as a web page on 127.0.0.1
  render   write a designed form of a project as an SVG picture
  add      add a data source's fields to a form of a project as the field list does, and save
  help     print this help, or with a command's name that command's

Options:
  -h, --help     print this help and exit
      --version  print the version and exit

Run 'zivuzed COMMAND --help' or 'zivuzed help COMMAND' for what a command takes.

Environment:
  ZIVUZED_REGISTRY      the registry store file (else $XDG_CONFIG_HOME/zivuzed/user.reg)
  ZIVUZED_NEWS_URL      the news service's address
  ZIVUZED_AUTHOR_EMAIL  the author's mail address
  BROWSER               the program that opens web addresses (else xdg-open)

Exit status: 0 when every command succeeded, 1 when a command failed, 2 for bad usage.
)";

// Ends with the "Commands:" heading because RunScript prints CommandHelp() straight after it.
constexpr const char* kScriptHelp = R"(Usage: zivuzed script [--registry FILE] [--keep-going] [FILE]
Run a session with the IDE from FILE, or from standard input when FILE is missing or "-"
(typed at a terminal: Ctrl+D ends the input).

One command per line; words are split as a shell splits them, and "#" starts a comment. A
command that fails prints "error: LINE: MESSAGE" on standard error, and the session stops with
exit status 1. A modal dialog that a command opens takes the following commands until it closes.
W names a window (AppBuilder, frFieldList, a dialog, a designed form), W.C a component of it.

Options:
      --registry FILE  the registry store (wins over ZIVUZED_REGISTRY)
  -k, --keep-going     report a failed command and go on with the next one
  -h, --help           print this help and exit

Commands:
)";

constexpr const char* kDemoHelp = R"(Usage: zivuzed demo [--into DIR] [--registry FILE]
Write the demo project (a form and a data module with two tables), start the IDE with the
add-in, add fields to the form through the field list by menu, by double click and by drops,
save, and print the designed form and where it was written.

Options:
      --into DIR       write the project into DIR, which must be new or empty (else into a
                       new temporary folder, removed when the demo ends)
      --registry FILE  the registry store to use (else a new one in the project's folder,
                       with the news check switched off)
  -h, --help           print this help and exit
)";

// The packages the program installs: the add-in's, beside the executable.
std::vector<fs::path> InstalledPackages() {
    // With an error code passed in, a failed read_symlink reports through ec instead of throwing.
    std::error_code ec;
    // On Linux this link names the running executable, so the package is found beside it whatever
    // the current folder is. If the link cannot be read, the bare file name is used instead.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {"vezi40.so"};
    return {self.parent_path() / "vezi40.so"};
}

// Bad usage of one command, reported as that command's.
class TUsage {
public:
    TUsage(std::string command, std::ostream& err) : FCommand(std::move(command)), FErr(err) {}
    int Fail(const std::string& message) const { return UsageError(FErr, FCommand, message); }

private:
    std::string FCommand;
    // Held by reference, so the stream must outlive this object; both commands keep it as a local
    // next to the stream they were given.
    std::ostream& FErr;
};

// Works in a fixed order: parse every argument, set the registry variable, open the script, then
// build and run the session. An error in the arguments therefore returns before the environment is
// changed.
int RunScript(std::span<char*> args, std::istream& in, std::ostream& out, std::ostream& err) {
    const TUsage usage("script", err);
    TSessionOptions options;
    std::optional<std::string> registry;
    std::optional<std::string> file;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        // A lone "-" counts as a file name here, meaning standard input. After "--" every argument
        // is a file name, so "-- -x.txt" runs the script "-x.txt".
        if (optionsEnd || arg == "-" || !arg.starts_with("-")) {
            if (file)
                return usage.Fail("only one script file can be given");
            file = std::string(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "-h" || arg == "--help") {
            // Acts as soon as it is reached: arguments after it are not looked at, while a bad one
            // before it has already ended the command.
            out << kScriptHelp << CommandHelp();
            return kSuccess;
        } else if (arg == "-k" || arg == "--keep-going") {
            options.KeepGoing = true;
        } else if (OptionValue(args, i, "--registry", registry, missing)) {
            // OptionValue returns true for an option without a value too, so missing has to be
            // tested inside this branch.
            if (missing)
                return usage.Fail("--registry needs a file");
        } else {
            return usage.Fail("unknown option '" + std::string(arg) + "'");
        }
    }
    // The path is made absolute now, so a later change of the current folder does not move the
    // store. The final 1 replaces a value already in the environment, which is how the option wins
    // over the variable.
    if (registry)
        ::setenv("ZIVUZED_REGISTRY", fs::absolute(*registry).c_str(), 1);
    options.Packages = InstalledPackages();

    // Declared outside the branch that opens it because script may point to it until Run returns.
    std::ifstream scriptFile;
    // Stays on in when no file is given or the file is "-". The hint for a terminal also requires
    // in to be std::cin itself, because isatty looks at the process's own standard input and not
    // at the stream passed in.
    std::istream* script = &in;
    if (file && *file != "-") {
        scriptFile.open(*file, std::ios::binary);
        // An unreadable script counts as bad usage and gives 2, not the 1 of a failed command.
        if (!scriptFile)
            return usage.Fail("cannot read the script '" + *file + "'");
        script = &scriptFile;
    } else if (&in == &std::cin && ::isatty(STDIN_FILENO)) {
        // A person types the commands: tell them how the session ends.
        err << "zivuzed script: reading commands from the terminal, one per line; Ctrl+D ends "
               "the input ('zivuzed script --help' lists the commands).\n";
        err.flush();
    }
    // options is moved into the session and must not be read after this line.
    TSession session(std::move(options), out, err);
    return session.Run(*script);
}

int RunDemoCommand(std::span<char*> args, std::ostream& out, std::ostream& err) {
    const TUsage usage("demo", err);
    TDemoOptions options;
    std::optional<std::string> into;
    std::optional<std::string> registry;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        if (arg == "-h" || arg == "--help") {
            out << kDemoHelp;
            return kSuccess;
        }
        if (OptionValue(args, i, "--into", into, missing)) {
            if (missing)
                return usage.Fail("--into needs a folder");
        } else if (OptionValue(args, i, "--registry", registry, missing)) {
            if (missing)
                return usage.Fail("--registry needs a file");
        } else if (arg.starts_with("-")) {
            return usage.Fail("unknown option '" + std::string(arg) + "'");
        } else {
            return usage.Fail("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (into)
        options.Folder = fs::path(*into);
    if (registry)
        options.Registry = fs::path(*registry);
    options.Packages = InstalledPackages();
    try {
        return RunDemo(options, out, err);
    } catch (const std::exception& e) {
        err << "zivuzed demo: " << EscapeControlBytes(e.what()) << '\n';
        return 1;
    }
}

// "zivuzed help [COMMAND]": as "zivuzed --help", or as "zivuzed COMMAND --help".
int Help(std::span<char*> args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        out << kMainHelp;
        return kSuccess;
    }
    if (args.size() > 1)
        return UsageError(err, "help", "one command at a time");
    const std::string_view command = args[0];
    char helpOption[] = "--help";
    char* helpArgs[] = {helpOption};
    const std::span<char*> help(helpArgs);
    if (command == "script")
        return RunScript(help, in, out, err);
    if (command == "demo")
        return RunDemoCommand(help, out, err);
    if (command == "serve")
        return web::RunServe(help, out, err, {});
    if (command == "render")
        return web::RunRender(help, out, err);
    if (command == "add")
        return RunAdd(help, out, err, {});
    if (command == "help" || command == "-h" || command == "--help") {
        out << kMainHelp;
        return kSuccess;
    }
    return UsageError(err, "help", "no command '" + std::string(command) + "'");
}

} // namespace

int ZivuzedMain(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::span<char*> args(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
    const TUsage usage("", err);
    if (args.empty())
        return usage.Fail("a command is missing");
    const std::string_view command = args[0];
    if (command == "-h" || command == "--help") {
        out << kMainHelp;
        return kSuccess;
    }
    if (command == "help")
        return Help(args.subspan(1), in, out, err);
    if (command == "--version") {
        out << "zivuzed " << kVersion << '\n';
        return kSuccess;
    }
    if (command == "script")
        return RunScript(args.subspan(1), in, out, err);
    if (command == "demo")
        return RunDemoCommand(args.subspan(1), out, err);
    if (command == "serve")
        return web::RunServe(args.subspan(1), out, err, InstalledPackages());
    if (command == "render")
        return web::RunRender(args.subspan(1), out, err);
    if (command == "add")
        return RunAdd(args.subspan(1), out, err, InstalledPackages());
    if (command.starts_with("-"))
        return usage.Fail("unknown option '" + std::string(command) + "'");
    return usage.Fail("unknown command '" + std::string(command) + "'");
}

} // namespace app
