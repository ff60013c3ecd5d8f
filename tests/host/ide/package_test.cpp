/*
 * Loads real shared libraries into the IDE as packages and checks that installing and uninstalling
 * leave nothing behind. The probe package writes each step to a log file, and the tests compare
 * that log with the expected order, above all that its objects are destroyed before the library is
 * unloaded. Other evidence comes from the IDE's lists of experts, notifiers and errors and from
 * counts of live interfaces. The last test uses a second package that follows the open modules.
 */
#include "host/ide/ide.h"
#include "host/ide/mainwindow.h"

#include "support/livecount.h"
#include "support/paths.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/menu.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty list, since the first read already fails.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The probe package logs each step of its life to a file and picks its behaviour from the
// environment.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZV_PROBE_LOG", (Dir / "probe.log").c_str(), 1);
        // The quoted name is an environment variable that selects the probe's behaviour; the
        // unquoted ZV_PROBE_PACKAGE is a macro holding the library's path. Clearing the variable
        // gives each test the normal behaviour unless it sets a mode before installing.
        unsetenv("ZV_PROBE_PACKAGE");
        LiveBefore = LiveInterfaceCount();
    }
    void TearDown() override {
        unsetenv("ZV_PROBE_LOG");
        unsetenv("ZV_PROBE_PACKAGE");
        // The test body has ended by now and its IDE is destroyed, so the count must be back at
        // the value taken in SetUp.
        EXPECT_EQ(LiveInterfaceCount(), LiveBefore);
    }
    std::vector<std::string> Log() const { return Lines(Dir / "probe.log"); }

    testsupport::TempDir Dir;
    int LiveBefore = 0;
};

// The inner block destroys the IDE before the log is read; otherwise the last two steps would be
// missing. The expert's destructor is code in the library, so "expert destroyed" has to come
// before "unloaded".
TEST_F(PackageTest, InstalledAtStartAndItsExpertsFreedBeforeTheLibraryCloses) {
    {
        host::TIde ide({.Packages = {ZV_PROBE_PACKAGE}, .FormStore = {}});
        EXPECT_TRUE(ide.Errors().empty());
        ASSERT_EQ(ide.InstalledPackages().size(), 1u);
        ASSERT_EQ(ide.Experts().size(), 1u);
        EXPECT_EQ(ide.Experts()[0]->GetIDString(), "Tests.TProbeExpert");
        EXPECT_EQ(ide.ToolsNotifierCount(), 1);
        ide.OpenFile(Dir / "Unit1.pas");
        TMenuItem* item = ide.MainWindow()->MainMenu()->FindItemByName("ProbeItem");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->MenuIndex(), 13);
        UserInput::RunMenuItem(item);
        Application->ProcessMessages();
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"register", "expert created", "opened Unit1.pas",
                                               "clicked", "expert destroyed", "unloaded"}));
}

TEST_F(PackageTest, UninstallingGivesBackEverythingWhileTheIdeGoesOn) {
    host::TIde ide;
    ide.InstallPackage(ZV_PROBE_PACKAGE);
    // A second install of the same package throws, while a second uninstall merely returns false.
    EXPECT_THROW(ide.InstallPackage(ZV_PROBE_PACKAGE), EInvalidOperation);
    EXPECT_TRUE(ide.UninstallPackage(ZV_PROBE_PACKAGE));
    EXPECT_FALSE(ide.UninstallPackage(ZV_PROBE_PACKAGE));
    EXPECT_EQ(ide.ToolsNotifierCount(), 0);
    EXPECT_TRUE(ide.Experts().empty());
    EXPECT_EQ(host::HandedOutReferences(), 0);
    EXPECT_EQ(Log().back(), "unloaded");
    ide.InstallPackage(ZV_PROBE_PACKAGE); // and again, as after a reinstall
    EXPECT_EQ(ide.Experts().size(), 1u);
}

TEST_F(PackageTest, AFailingRegisterLeavesNothingInstalled) {
    setenv("ZV_PROBE_PACKAGE", "fail", 1);
    host::TIde ide;
    try {
        ide.InstallPackage(ZV_PROBE_PACKAGE);
        FAIL() << "the failure did not reach the caller";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message, "the probe refuses to install");
    }
    EXPECT_TRUE(ide.InstalledPackages().empty());
    EXPECT_TRUE(ide.Experts().empty());
    EXPECT_EQ(ide.ToolsNotifierCount(), 0);
    // The probe has already created its expert when it refuses. The IDE must free that expert and
    // then unload the library before the error reaches the caller.
    EXPECT_EQ(Log(), (std::vector<std::string>{"register", "expert created", "expert destroyed",
                                               "unloaded"}));
}

TEST_F(PackageTest, AtStartAFailingPackageIsReportedAndTheRestStillLoad) {
    // The missing library stands first, so the probe loads only if the IDE carries on after the
    // failure. At start the failure becomes an entry in Errors(); InstallPackage called directly
    // throws instead.
    host::TIde ide({.Packages = {Dir / "nothing.so", ZV_PROBE_PACKAGE}, .FormStore = {}});
    ASSERT_EQ(ide.Errors().size(), 1u);
    EXPECT_NE(ide.Errors()[0].find("Can't load package"), std::string::npos);
    EXPECT_EQ(ide.Experts().size(), 1u);
}

TEST_F(PackageTest, ALibraryWithoutRegisterIsNoPackage) {
    host::TIde ide;
    try {
        ide.InstallPackage(ZV_PLAIN_LIBRARY);
        FAIL() << "a library without Register was installed";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("has no Register procedure"), std::string::npos) << e.Message;
    }
    EXPECT_TRUE(ide.InstalledPackages().empty());
}

TEST_F(PackageTest, WhatAPackageLeavesBehindGoesBeforeItsCodeDoes) {
    setenv("ZV_PROBE_PACKAGE", "leave", 1);
    host::TIde ide;
    ide.OnError = [](const std::exception&) {};
    ide.InstallPackage(ZV_PROBE_PACKAGE);
    TMenu* menu = ide.MainWindow()->MainMenu();
    ASSERT_NE(menu->FindItemByName("ProbeItem"), nullptr);
    ide.UninstallPackage(ZV_PROBE_PACKAGE);
    // The reports name the package by its file name, without the directory.
    const std::string package = fs::path(ZV_PROBE_PACKAGE).filename().string();
    EXPECT_EQ(ide.Errors(),
              (std::vector<std::string>{
                  "Package " + package + " left 1 notifier(s) registered when it was unloaded",
                  "Package " + package +
                      " left 1 menu item(s) in the IDE's menus when it was unloaded"}));
    EXPECT_EQ(ide.ToolsNotifierCount(), 0);
    EXPECT_EQ(menu->FindItemByName("ProbeItem"), nullptr);
    ide.OpenFile(Dir / "After.pas"); // would call into the closed library
    EXPECT_EQ(Log().back(), "unloaded");
}

// Module tracking inside a real package: after it is unloaded, every reference the IDE handed
// out has come back and no module keeps a notifier.
TEST_F(PackageTest, ModuleTrackingInAPackageGivesEverythingBackOnUnload) {
    // The project has a form, a data module and a plain unit. The package puts a notifier on all
    // three, but its box lists only the names of the form and the data module.
    std::ofstream(Dir / "Shop.dpr") << "program Shop;\nuses\n  A in 'A.pas' {frmA},\n"
                                       "  B in 'B.pas' {dmB: TDataModule},\n  C in 'C.pas';\n"
                                       "begin\nend.\n";
    host::TIde ide;
    ide.OpenProject(Dir / "Shop.dpr");
    const int before = host::HandedOutReferences();
    ide.InstallPackage(ZV_TRACK_PACKAGE);
    for (const auto& module : ide.Modules())
        EXPECT_EQ(module->NotifierCount(), 1) << module->FileName();
    EXPECT_GT(host::HandedOutReferences(), before);

    // RTLD_NOLOAD returns a handle only if the library is already loaded, so the function found
    // through it reads the state of the very copy that the IDE installed.
    void* self = dlopen(ZV_TRACK_PACKAGE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(self, nullptr);
    auto box = reinterpret_cast<const char* (*)()>(dlsym(self, "TrackedModuleBox"));
    ASSERT_NE(box, nullptr);
    // dmB comes before frmA although A.pas is first in the project, so the list does not follow
    // the project's order.
    EXPECT_EQ(std::string(box()), "dmB\r\nfrmA\r\n");
    ide.CloseFile("A.pas");
    EXPECT_EQ(std::string(box()), "dmB\r\n");
    ide.OpenFile("A.pas");
    EXPECT_EQ(std::string(box()), "dmB\r\nfrmA\r\n");
    // The handle from dlopen keeps the library loaded. It must be given back before the uninstall,
    // or the package's code would stay in memory after the IDE has closed it.
    dlclose(self);

    ide.UninstallPackage(ZV_TRACK_PACKAGE);
    for (const auto& module : ide.Modules())
        EXPECT_EQ(module->NotifierCount(), 0);
    EXPECT_EQ(host::HandedOutReferences(), 0);
    EXPECT_TRUE(ide.Errors().empty());
}

} // namespace
