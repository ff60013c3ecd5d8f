// `zivuzed render`: a designed form of a project written as an SVG picture, from the command
// line, against the program as built.

#include "app/programrun.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using apptest::ReadFile;
using apptest::TProgramEnv;

// The demo project, written by the program itself into the test's folder.
std::filesystem::path WriteDemo(const TProgramEnv& env) {
    const apptest::TRunResult demo = env.Run({"demo", "--into", (env / "shop").string()});
    EXPECT_EQ(demo.ExitCode, 0) << demo.Err;
    return env / "shop" / "Shop.dpr";
}

int Count(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                          std::sregex_iterator()));
}

TEST(Render, TheFormAsItsWindowWithEveryControlAtItsBounds) {
    TProgramEnv env;
    const std::filesystem::path project = WriteDemo(env);
    const auto result =
        env.Run({"render", project.string(), "frmMain", "-o", (env / "main.svg").string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string svg = ReadFile(env / "main.svg");
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_NE(svg.find("width=\"580\" height=\"440\""), std::string::npos);
    // The demo's session added fields to the form: each label with its caption, each control
    // placed at its bounds in its parent's client area.
    EXPECT_NE(svg.find(">Order</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Customer</text>"), std::string::npos);
    EXPECT_GE(Count(svg, std::regex(R"re(<g transform="translate\(\d+,\d+\)">)re")), 10);
    EXPECT_NE(svg.find("<g transform=\"translate(8,8)\">"), std::string::npos) << "pnlOrder";
    // A picture, not the screen: none of the identities the page finds controls by.
    EXPECT_EQ(svg.find("data-id"), std::string::npos);

    // By unit name to standard output, the same picture.
    const auto byUnit = env.Run({"render", project.string(), "Main", "-o", "-"});
    ASSERT_EQ(byUnit.ExitCode, 0) << byUnit.Err;
    EXPECT_EQ(byUnit.Out, svg);

    // The data module: a sheet of icons with the components' names.
    const auto data = env.Run({"render", project.string(), "dmShop", "-o", "-"});
    ASSERT_EQ(data.ExitCode, 0) << data.Err;
    for (const char* name : {">dsCustomers</text>", ">dsOrders</text>", ">dmShop</text>"})
        EXPECT_NE(data.Out.find(name), std::string::npos) << name;
}

TEST(Render, MistakesAreReportedWithTheProgramsExitCodes) {
    TProgramEnv env;
    const std::filesystem::path project = WriteDemo(env);
    struct TCase {
        std::vector<std::string> Args;
        int ExitCode;
        const char* Says;
    };
    const std::vector<TCase> cases = {
        {{"render", project.string(), "frmMain"}, 2, "-o FILE.svg"},
        {{"render", project.string(), "-o", "x.svg"}, 2, "a project and a form"},
        {{"render", project.string(), "frmNone", "-o", "x.svg"},
         1,
         "no form or unit named 'frmNone'; its forms: frmMain, dmShop\n"},
        {{"render", (env / "none.dpr").string(), "frmMain", "-o", "x.svg"}, 1, "none.dpr"},
        {{"render", project.string(), "frmMain", "-o", (env / "no" / "x.svg").string()},
         1,
         "cannot write"},
    };
    for (const TCase& c : cases) {
        const auto result = env.Run(c.Args);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Says;
        EXPECT_NE(result.Err.find(c.Says), std::string::npos) << result.Err;
    }
}

} // namespace
