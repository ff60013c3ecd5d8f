// The program's command line: help, version, usage errors and their exit codes, reading the
// script from standard input, and the registry option.

#include "app/programrun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

using apptest::TProgramEnv;

TEST(CommandLine, HelpVersionAndBadUsageFollowTheConventions) {
    struct Case {
        std::vector<std::string> Args;
        int ExitCode;
        const char* OutStarts; // empty: nothing on standard output
        const char* ErrStarts; // empty: nothing on standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: zivuzed COMMAND", ""},
        {{"-h"}, 0, "Usage: zivuzed COMMAND", ""},
        {{"--version"}, 0, "zivuzed 2.0.0.19\n", ""},
        {{"script", "--help"}, 0, "Usage: zivuzed script", ""},
        {{"demo", "--help"}, 0, "Usage: zivuzed demo", ""},
        {{"help"}, 0, "Usage: zivuzed COMMAND", ""},
        {{"help", "script"}, 0, "Usage: zivuzed script", ""},
        {{"help", "serve"}, 0, "Usage: zivuzed serve", ""},
        {{"help", "render"}, 0, "Usage: zivuzed render", ""},
        {{"help", "add"}, 0, "Usage: zivuzed add PROJECT", ""},
        {{"add", "--help"}, 0, "Usage: zivuzed add PROJECT", ""},
        {{"add"}, 2, "", "zivuzed add: a project is missing\nTry 'zivuzed add --help'.\n"},
        {{"help", "launch"}, 2, "", "zivuzed help: no command 'launch'\n"},
        {{}, 2, "", "zivuzed: a command is missing\nTry 'zivuzed --help'.\n"},
        {{"launch"}, 2, "", "zivuzed: unknown command 'launch'\n"},
        {{"--frobnicate"}, 2, "", "zivuzed: unknown option '--frobnicate'\n"},
        {{"script", "--fast"},
         2,
         "",
         "zivuzed script: unknown option '--fast'\nTry 'zivuzed script --help'.\n"},
        {{"script", "a.zvs", "b.zvs"},
         2,
         "",
         "zivuzed script: only one script file can be given\n"},
        {{"script", "--registry"}, 2, "", "zivuzed script: --registry needs a file\n"},
        {{"script", "missing.zvs"},
         2,
         "",
         "zivuzed script: cannot read the script 'missing.zvs'\n"},
        {{"demo", "extra"}, 2, "", "zivuzed demo: unexpected argument 'extra'\n"},
        {{"demo", "--into"}, 2, "", "zivuzed demo: --into needs a folder\n"},
    };
    TProgramEnv env;
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.Args)
            shown += " " + a;
        SCOPED_TRACE("zivuzed" + shown);
        const apptest::TRunResult run = env.Run(c.Args);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        if (*c.OutStarts)
            EXPECT_TRUE(run.Out.starts_with(c.OutStarts)) << run.Out;
        else
            EXPECT_EQ(run.Out, "");
        if (*c.ErrStarts)
            EXPECT_TRUE(run.Err.starts_with(c.ErrStarts)) << run.Err;
        else
            EXPECT_EQ(run.Err, "");
    }
}

TEST(CommandLine, TheScriptHelpListsEveryCommandOfTheContract) {
    TProgramEnv env;
    const apptest::TRunResult run = env.Run({"script", "--help"});
    // A name counts as listed only at the start of a line, after two spaces and before a space or
    // the line's end. So "save" is not taken as found in the line of "saveas", where an "a"
    // follows it.
    for (const char* command :
         {"start",    "open", "close", "saveas",   "save",   "activate", "pick",
          "movewin",  "menu", "click", "dblclick", "choose", "type",     "select",
          "popup",    "key",  "mouse", "drop",     "dump",   "state",    "inspector",
          "registry", "log",  "echo",  "quit"})
        EXPECT_TRUE(run.Out.find(std::string("\n  ") + command + " ") != std::string::npos ||
                    run.Out.find(std::string("\n  ") + command + "\n") != std::string::npos)
            << command;
}

TEST(CommandLine, TheScriptComesFromStandardInputWithoutAFileOrWithADash) {
    TProgramEnv env;
    apptest::WriteFile(env / "in.zvs", "echo from 'standard input'\n");
    // Both spellings read the same file as descriptor 0, and have to give the same result.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"script"}, std::vector<std::string>{"script", "-"}}) {
        const apptest::TRunResult run = env.Run(args, env / "in.zvs");
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out, "from standard input\n");
        // A file is no person at a terminal: nothing to tell.
        EXPECT_EQ(run.Err, "");
    }
}

TEST(CommandLine, AScriptTypedAtATerminalIsToldHowToEndIt) {
    TProgramEnv env;
    // The test holds the master side and the program gets the other side as its standard input.
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. grantpt
    // and unlockpt have to come before the other side can be opened.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    // Ctrl+D ends the input only at the start of a line, so it follows the newline. After
    // unfinished text it would just hand that text over.
    const std::string typed = "echo typed\n\x04"; // a command, then Ctrl+D
    // The input is written before the program starts, because Run returns only after the program
    // has ended; the terminal keeps it until it is read.
    ASSERT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    const apptest::TRunResult run = env.Run({"script"}, ptsname(terminal));
    // The master has to stay open through Run: closing it hangs up the terminal, and the program
    // could no longer read what was typed.
    close(terminal);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // The terminal's own echo of the typing goes back to the master, not into the captured output,
    // so only the command's result is here.
    EXPECT_EQ(run.Out, "typed\n");
    EXPECT_NE(run.Err.find("Ctrl+D ends the input"), std::string::npos) << run.Err;
}

TEST(CommandLine, TheRegistryOptionWinsOverTheEnvironment) {
    TProgramEnv env;
    apptest::WriteFile(env / "s.zvs", "start\nquit\n");
    // TProgramEnv sets ZIVUZED_REGISTRY to user.reg in its folder, so the two settings compete
    // here. The relative mine.reg lands in the same folder, as Run starts the program there.
    const apptest::TRunResult run = env.Run({"script", "--registry", "mine.reg", "s.zvs"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(std::filesystem::exists(env / "mine.reg"));
    // Finding mine.reg alone would not do: the store the environment names must not be written as
    // well.
    EXPECT_FALSE(std::filesystem::exists(env / "user.reg"));
    const std::string store = apptest::ReadFile(env / "mine.reg");
    EXPECT_NE(store.find("[HKEY_CURRENT_USER\\Software\\Vozuz Zezovo's soft\\Zivuzed]"),
              std::string::npos)
        << store;
}

} // namespace
