// Form files whose names differ from their units' only in case, as projects from Windows come:
// saving the unit writes the form file that is there, under its own spelling, and no twin.

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

TEST(FormFileCase, SavingKeepsTheFormFilesSpellingAndMakesNoTwin) {
    formtest::ScratchDir dir;
    const std::string unit = "unit uorders;\n\ninterface\n\nuses Forms;\n\ntype\n"
                             "  TfrmOrders = class(TForm)\n  end;\n\nimplementation\n\nend.\n";
    const std::string form = "object frmOrders: TfrmOrders\n  Left = 10\n  Caption = 'Orders'\n"
                             "end\n";
    fs::create_directories(dir / "app");
    formtest::WriteFile(dir / "app/uorders.pas", unit);
    formtest::WriteFile(dir / "app/UOrders.LFM", form);
    auto store = std::make_shared<host::TFormFileStore>();
    host::TIde ide(host::TIdeOptions{.ShowMainWindow = false, .Packages = {}, .FormStore = store});
    host::TModule* module = ide.OpenFile(dir / "app/uorders.pas");
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->Root(), nullptr);

    ide.SaveModule(module);
    EXPECT_EQ(Listing(dir / "app"), (std::set<std::string>{"UOrders.LFM", "uorders.pas"}));
    EXPECT_EQ(formtest::ReadFile(dir / "app/UOrders.LFM"), form);

    // Under the same name elsewhere the spelling goes along; under a new name the new one is
    // the form file's, with the extension as it was spelled.
    fs::create_directories(dir / "copy");
    ide.SaveModule(module, dir / "copy/uorders.pas");
    EXPECT_EQ(Listing(dir / "copy"), (std::set<std::string>{"UOrders.LFM", "uorders.pas"}));
    ide.SaveModule(module, dir / "copy/Sales.pas");
    EXPECT_TRUE(fs::exists(dir / "copy/Sales.LFM"));
}

} // namespace
