// The workspace of `zivuzed serve`: the folder its IDE and page may use, found from the
// version-control work tree a project lies in or named with --root, so that a project whose
// units and search path reach into sibling folders opens whole, and nothing outside it opens.

#include "app/programrun.h"
#include "app/web/served.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;
using webtest::TServedIde;

namespace {

void WriteFormUnit(const fs::path& folder, const std::string& unit, const std::string& form) {
    fs::create_directories(folder);
    std::ofstream(folder / (unit + ".pas"))
        << "unit " << unit << ";\n\ninterface\n\nuses Forms;\n\ntype\n  T" << form
        << " = class(TForm)\n  end;\n\nimplementation\n\n{$R *.dfm}\n\nend.\n";
    std::ofstream(folder / (unit + ".dfm"))
        << "object " << form << ": T" << form << "\n  Caption = '" << form
        << "'\n  ClientHeight = 120\n  ClientWidth = 200\nend\n";
}

// A checkout (ws, with its .git) holding the program in app/ and a shared form in common/, and
// a form outside it.
fs::path WriteCheckout(const fs::path& dir) {
    fs::create_directories(dir / "ws" / ".git");
    WriteFormUnit(dir / "ws" / "app", "Main", "frmMain");
    WriteFormUnit(dir / "ws" / "common", "Shared", "frmShared");
    WriteFormUnit(dir / "outside", "Evil", "frmEvil");
    std::ofstream(dir / "ws" / "app" / "shop.dpr")
        << "program shop;\n\nuses\n  Forms,\n  Main in 'Main.pas' {frmMain},\n"
           "  Shared in '..\\common\\Shared.pas' {frmShared},\n"
           "  Evil in '..\\..\\outside\\Evil.pas' {frmEvil};\n\nbegin\nend.\n";
    return dir / "ws" / "app" / "shop.dpr";
}

struct TServedState {
    std::vector<std::string> Modules;
    std::string Refusals;
    std::string ProjectFile;
};

TServedState StateOf(TServedIde& ide, const std::string& path = "/api/state",
                     const json& body = json::object()) {
    auto res = ide.Client().Post(path, ide.PageHeaders(), body.dump(), "application/json");
    EXPECT_TRUE(res);
    EXPECT_EQ(res ? res->status : 0, 200) << (res ? res->body : "");
    TServedState state;
    if (!res || res->status != 200)
        return state;
    const json reply = json::parse(res->body);
    for (const json& m : reply["project"]["modules"])
        state.Modules.push_back(m["file"]);
    for (const json& n : reply["notices"])
        if (n["class"] == "EFileAccessError")
            state.Refusals += n["message"].get<std::string>() + "\n";
    state.ProjectFile = reply["project"].value("file", "");
    return state;
}

TEST(ServeWorkspace, IsTheWorkTreeTheProjectLiesInOrTheFolderRootNames) {
    std::optional<fs::path> project;
    {
        TServedIde ide([&](const fs::path& dir) {
            project = WriteCheckout(dir);
            return std::vector<std::string>{project->string()};
        });
        const TServedState state = StateOf(ide);
        EXPECT_EQ(state.Modules, (std::vector<std::string>{"app/Main.pas", "common/Shared.pas"}));
        EXPECT_EQ(state.ProjectFile, "app/shop.dpr");
        // Named, and told how to reach it.
        EXPECT_NE(state.Refusals.find("Evil.pas"), std::string::npos) << state.Refusals;
        EXPECT_NE(state.Refusals.find("--root"), std::string::npos) << state.Refusals;
        // A name the page gives counts from the workspace too.
        const TServedState again = StateOf(ide, "/api/open", {{"path", "app/shop.dpr"}});
        EXPECT_EQ(again.Modules, state.Modules);
        EXPECT_EQ(ide.Stop(), 0);
    }
    {
        TServedIde ide([&](const fs::path& dir) {
            project = WriteCheckout(dir);
            return std::vector<std::string>{project->string(), "--root", dir.string()};
        });
        EXPECT_EQ(StateOf(ide).Modules,
                  (std::vector<std::string>{"ws/app/Main.pas", "ws/common/Shared.pas",
                                            "outside/Evil.pas"}));
        EXPECT_EQ(ide.Stop(), 0);
    }
    {
        TServedIde ide([&](const fs::path& dir) {
            project = WriteCheckout(dir);
            return std::vector<std::string>{project->string(), "--root",
                                            (dir / "ws" / "app").string()};
        });
        const TServedState state = StateOf(ide);
        EXPECT_EQ(state.Modules, std::vector<std::string>{"Main.pas"});
        EXPECT_NE(state.Refusals.find("Shared.pas"), std::string::npos) << state.Refusals;
        EXPECT_EQ(ide.Stop(), 0);
    }
}

TEST(ServeWorkspace, ARootThatDoesNotHoldTheProjectIsBadUsage) {
    apptest::TProgramEnv env;
    const fs::path project = WriteCheckout(env / "");
    const apptest::TRunResult apart =
        env.Run({"serve", project.string(), "--root", (env / "outside").string()});
    EXPECT_EQ(apart.ExitCode, 2);
    EXPECT_NE(apart.Err.find("is not inside the workspace"), std::string::npos) << apart.Err;
    const apptest::TRunResult demo = env.Run({"serve", "demo", "--root", (env / "ws").string()});
    EXPECT_EQ(demo.ExitCode, 2);
    EXPECT_NE(demo.Err.find("--root"), std::string::npos) << demo.Err;
}

// The real project whose search path names its sibling folders.
TEST(ServeWorkspace, TheLazarusErpOpensEveryFormWithItsCheckoutAsTheWorkspace) {
    const fs::path erp =
        (testsupport::SharedDir() / "projects/t2ti-erp-lazarus").lexically_normal();
    const fs::path lpi = erp / "Retaguarda/Cliente/Cadastros/T2TiERP_Cadastros.lpi";
    if (!fs::exists(lpi))
        GTEST_SKIP() << "skipped the real projects: no file " << lpi.string();
    TServedIde ide([&](const fs::path&) {
        return std::vector<std::string>{lpi.string(), "--root", erp.string()};
    });
    const TServedState state = StateOf(ide);
    EXPECT_EQ(state.Refusals, "");
    EXPECT_EQ(state.Modules.size(), 58u);
    EXPECT_EQ(ide.Stop(), 0);
}

} // namespace
