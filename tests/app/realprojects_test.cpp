// Whole real projects opened by the program from the shared projects folder, read in place, as a
// user opens them in a script: every form and data module is offered by the field list.

#include "app/programrun.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

namespace fs = std::filesystem;

fs::path ErpFolder() {
    return (testsupport::SharedDir() / "projects/t2ti-erp-lazarus/Retaguarda/Cliente/Cadastros")
        .lexically_normal();
}

TEST(RealProjects, TheLazarusErpOffersEveryFormAndDataModuleInTheFieldList) {
    if (!fs::is_directory(ErpFolder()))
        GTEST_SKIP() << "skipped the real projects: no folder " << ErpFolder().string();
    apptest::TProgramEnv env;
    apptest::WriteFile(env / "session.zvs",
                       "open " + (ErpFolder() / "T2TiERP_Cadastros.lpi").string() +
                           "\nstart\nmenu \"View|&Field list\"\nstate frFieldList.CmbModule\n"
                           "choose frFieldList.CmbModule FDataModule\nlog\n");
    const apptest::TRunResult run = env.Run({"script", (env / "session.zvs").string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    std::smatch items;
    ASSERT_TRUE(std::regex_search(run.Out, items, std::regex("\"items\":\\[([^\\]]*)\\]")))
        << run.Out;
    const std::string listed = items[1];
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ','), 23) << listed;
    for (const char* name : {"\"FDataModule\"", "\"FMenu\"", "\"FProduto\"", "\"FTelaCadastro\""})
        EXPECT_NE(listed.find(name), std::string::npos) << name << " in " << listed;
    // Nothing went wrong on the way: no error in the log.
    EXPECT_EQ(run.Out.find("\"kind\":\"error\""), std::string::npos) << run.Out;
}

} // namespace
