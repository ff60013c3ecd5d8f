#include "addin/internet/newsenv.h"

#include "host/ide/ide.h"
#include "support/http_server.h"
#include "support/livecount.h"
#include "support/paths.h"

#include "addin/settings/flddeft.h"
#include "toolsapi/toolservices.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using testsupport::HttpResponse;
using testsupport::HttpServer;

// The package as built, loaded by the real stand-in IDE as it loads any package.
const fs::path kPackage = ZV_VEZI40_PACKAGE;

class PackageTest : public newstest::NewsTest {
protected:
    void SetUp() override {
        std::ofstream(Dir / "Shop.dpr") << "program Shop;\nuses\n"
                                           "  Orders in 'Orders.pas' {frmOrders},\n"
                                           "  Util in 'Util.pas';\nbegin\nend.\n";
        UseNewsServer(News.Url("/cgi-bin/qlonnews.pl"));
        LiveBefore = LiveInterfaceCount();
        ASSERT_TRUE(fs::exists(kPackage)) << kPackage;
        Ide.emplace();
        Ide->OpenProject(Dir / "Shop.dpr");
    }
    void TearDown() override {
        // The IDE goes first, so that the counts below are read when nothing of it should be left.
        Ide.reset();
        EXPECT_EQ(host::HandedOutReferences(), 0) << "an interface was not given back";
        EXPECT_EQ(LiveInterfaceCount(), LiveBefore);
    }

    HttpServer News{HttpResponse::Text("nothing new")};
    // Optional, so that SetUp can take the baseline count before the IDE exists and a test can
    // destroy the IDE early. The reset in TearDown then does nothing.
    std::optional<host::TIde> Ide;
    int LiveBefore = 0;
};

TEST_F(PackageTest, InstallingRegistersTheExpertWhichTracksTheProjectsModules) {
    Ide->InstallPackage(kPackage);

    const auto experts = Ide->Experts();
    ASSERT_EQ(experts.size(), 1u);
    EXPECT_EQ(experts[0]->GetIDString(), "Vozuz.TMyAddInExpert");
    EXPECT_EQ(Ide->ToolsNotifierCount(), 1);
    // Installing asks the news server exactly once.
    EXPECT_EQ(News.Requests().size(), 1u);
    EXPECT_TRUE(Ide->Errors().empty());
}

TEST_F(PackageTest, UninstallingLeavesNoNotifierAndGivesEveryInterfaceBack) {
    Ide->InstallPackage(kPackage);

    EXPECT_TRUE(Ide->UninstallPackage(kPackage));

    EXPECT_TRUE(Ide->Experts().empty());
    EXPECT_EQ(Ide->ToolsNotifierCount(), 0);
    for (const auto& module : Ide->Modules())
        EXPECT_EQ(module->NotifierCount(), 0) << module->FileName();
    // The IDE reports notifiers that a package leaves registered as errors.
    EXPECT_TRUE(Ide->Errors().empty());
    EXPECT_EQ(host::HandedOutReferences(), 0);
}

// The package's own table of field defaults, while the IDE has the package loaded; none when
// it is not loaded.
const std::array<fieldDefault, FieldTypeCount>* LoadedDefaults() {
    void* handle = dlopen(kPackage.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    auto* table = static_cast<const std::array<fieldDefault, FieldTypeCount>*>(
        dlsym(handle, "fieldDefaults"));
    dlclose(handle);
    return table;
}

TEST_F(PackageTest, AnUninstalledPackageIsUnloadedAndTheNextInstallStartsFromEmptyTables) {
    Ide->InstallPackage(kPackage);
    const auto* first = LoadedDefaults();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)[0].ControlClass, "TDBEdit"); // loaded as the window was created
    ASSERT_TRUE(Ide->UninstallPackage(kPackage));
    EXPECT_EQ(LoadedDefaults(), nullptr) << "the package stayed loaded";

    // A label class stored as a number stops the window's settings load before the field
    // defaults are read: the table stays as the load of the package left it.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(LabelOptionsKey, true));
        reg.WriteInteger("LabelControl", 3);
    }
    Ide->InstallPackage(kPackage);
    const auto* second = LoadedDefaults();
    ASSERT_NE(second, nullptr);
    for (const fieldDefault& entry : *second) {
        EXPECT_EQ(entry.TypeName, "");
        EXPECT_EQ(entry.ControlClass, "");
    }
}

TEST_F(PackageTest, ShuttingTheIdeDownWithThePackageInstalledTakesItDownCleanly) {
    Ide->InstallPackage(kPackage);
    Ide.reset();
    // TearDown checks that every interface went.
}

} // namespace
