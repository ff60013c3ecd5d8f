// The demo: the README's main job. It writes the demo project, runs the built-in session and
// prints the designed form and where it was written.

#include "app/programrun.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using apptest::TProgramEnv;

fs::path GoldenDir() {
    return testsupport::SourceDir() / "tests/app/goldens";
}

// Drops the CR of each CRLF pair and leaves a lone CR: "a\r\nb" becomes "a\nb". Saved files can
// then be compared with goldens and output that have plain line ends.
std::string Unix(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as an empty one is found at every
// position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class DemoTest : public ::testing::Test {
protected:
    TProgramEnv Env;
    // Members are initialised in the order they are declared, so Env has to stand above Folder.
    // The tests pass just "shop", which means this folder because the program runs inside Env.
    fs::path Folder = Env / "shop";
};

TEST_F(DemoTest, PrintsTheDesignedFormAsSavedAndWhereItWasWritten) {
    const apptest::TRunResult run = Env.Run({"demo", "--into", "shop"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The temporary folder differs from run to run, so its path becomes $TMP before the
    // comparison.
    EXPECT_TRUE(apptest::MatchesGolden(ReplaceAll(run.Out, Env.Dir().string(), "$TMP"),
                                       GoldenDir() / "demo.out"));

    // What it printed is the form file it saved.
    const std::string form = Unix(apptest::ReadFile(Folder / "Main.dfm"));
    EXPECT_NE(run.Out.find(form), std::string::npos);
    EXPECT_TRUE(run.Out.ends_with("The project: " + (Folder / "Shop.dpr").string() +
                                  "\nThe designed form: " + (Folder / "Main.dfm").string() + "\n"));
}

TEST_F(DemoTest, TheSavedUnitDeclaresEveryComponentOfItsForm) {
    ASSERT_EQ(Env.Run({"demo", "--into", "shop"}).ExitCode, 0);
    const std::string form = apptest::ReadFile(Folder / "Main.dfm");
    const std::string unit = apptest::ReadFile(Folder / "Main.pas");
    // The first group is the component's name and the second its class, so "object Label1: TLabel"
    // asks for the field "Label1: TLabel;" in the unit.
    const std::regex object("object (\\w+): (\\w+)");
    int declared = 0;
    for (auto it = std::sregex_iterator(form.begin(), form.end(), object);
         it != std::sregex_iterator(); ++it) {
        // The form itself is the class that holds the fields, not one of them.
        if ((*it)[1] == "frmMain")
            continue;
        const std::string field = (*it)[1].str() + ": " + (*it)[2].str() + ";";
        EXPECT_NE(unit.find(field), std::string::npos) << field;
        // The count keeps the loop from passing on a form in which nothing matched. The bound
        // below is 3 + 2 * 8 = 19, so at least 20 components are needed.
        ++declared;
    }
    // The three designed components and a control and a label per field added.
    EXPECT_GT(declared, 3 + 2 * 8);
}

TEST_F(DemoTest, ItsFormFilesPassFreePascalsReader) {
    ASSERT_EQ(Env.Run({"demo", "--into", "shop"}).ExitCode, 0);
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
    const formtest::CheckResult checked =
        formtest::RunChecker({Folder / "Main.dfm", Folder / "ShopData.dfm"});
    EXPECT_EQ(checked.ExitCode, 0) << checked.Output;
}

TEST_F(DemoTest, TheDataModuleHoldsBothTablesWithTheirFields) {
    ASSERT_EQ(Env.Run({"demo", "--into", "shop"}).ExitCode, 0);
    EXPECT_TRUE(apptest::MatchesGolden(Unix(apptest::ReadFile(Folder / "ShopData.dfm")),
                                       GoldenDir() / "ShopData.dfm"));
    EXPECT_TRUE(apptest::MatchesGolden(Unix(apptest::ReadFile(Folder / "Shop.dpr")),
                                       GoldenDir() / "Shop.dpr"));
}

TEST_F(DemoTest, RefusesAFolderThatHoldsFilesAndLeavesThemAlone) {
    fs::create_directories(Folder);
    // The file has a name the demo writes itself, so an overwrite would show in its text.
    apptest::WriteFile(Folder / "Main.pas", "unit Main; mine");
    const apptest::TRunResult run = Env.Run({"demo", "--into", "shop"});
    // A refusal at work gives 1; the usage errors of the command line give 2.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("is not empty"), std::string::npos) << run.Err;
    EXPECT_EQ(apptest::ReadFile(Folder / "Main.pas"), "unit Main; mine");
    EXPECT_FALSE(fs::exists(Folder / "Shop.dpr"));
}

TEST_F(DemoTest, KeepsItsSettingsInTheProjectsFolderWithTheNewsCheckOff) {
    ASSERT_EQ(Env.Run({"demo", "--into", "shop"}).ExitCode, 0);
    // The environment names user.reg as the store, yet the demo must leave it alone and use the
    // one beside the project.
    EXPECT_FALSE(fs::exists(Env / "user.reg"));
    const std::string store = apptest::ReadFile(Folder / "zivuzed.reg");
    EXPECT_NE(store.find("\"LookingForUpdates\"=dword:00000000"), std::string::npos) << store;
}

// The folders the program made for itself in the temporary folder (the test's).
std::vector<fs::path> DemoFolders(const TProgramEnv& env) {
    // TProgramEnv points TMPDIR at its own folder, so what the program makes for itself appears
    // directly in it.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(env.Dir()))
        if (entry.path().filename().string().starts_with("zivuzed-demo-"))
            found.push_back(entry.path());
    return found;
}

TEST(DemoFolder, ATemporaryOneIsRemovedWhenTheProgramEndsOneNamedIsKept) {
    struct TCase {
        std::vector<std::string> Args;
        const char* Says; // what shows that the program worked in its temporary folder
    };
    const std::vector<TCase> cases = {
        {{"demo"}, "--into DIR keeps the project"},
        {{"script", "open.zvs"}, "/zivuzed-demo-"},
        {{"render", "demo", "frmMain", "-o", "-"}, "<svg "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        // Each case gets a fresh folder, so a leftover of one cannot be blamed on the next.
        TProgramEnv env;
        apptest::WriteFile(env / "open.zvs", "open demo\nproject\n");
        const apptest::TRunResult run = env.Run(c.Args);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_NE(run.Out.find(c.Says), std::string::npos) << run.Out;
        // Comparing the list itself, not its size, makes a failure print the folders left behind.
        EXPECT_EQ(DemoFolders(env), std::vector<fs::path>{});
    }
    TProgramEnv env;
    // The second word after open names the folder, and a named folder has to outlive the program.
    apptest::WriteFile(env / "open.zvs", "open demo mine\n");
    ASSERT_EQ(env.Run({"script", "open.zvs"}).ExitCode, 0);
    EXPECT_TRUE(fs::exists(env / "mine" / "Shop.dpr"));
}

} // namespace
