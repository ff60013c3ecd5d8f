// `zivuzed add` on real projects: the field list's add run from the command line and saved, its
// plan lines printed, --dry-run changing nothing, and every error a message with exit status 1.

#include "app/programrun.h"
#include "support/formtestutil.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::TProgramEnv;
using apptest::WriteFile;

std::string Unit(const std::string& name, const std::string& base) {
    return "unit " + name +
           ";\n\n{$mode objfpc}{$H+}\n\ninterface\n\nuses Classes, Forms, DB;\n\n" + "type\n  T" +
           name + " = class(" + base + ")\n  end;\n\nvar\n  " + name + ": T" + name +
           ";\n\nimplementation\n\n{$R *.lfm}\n\nend.\n";
}

std::string LpiUnit(const std::string& file, const std::string& component,
                    const std::string& base) {
    return "      <Unit>\n        <Filename Value=\"" + file +
           "\"/>\n        <IsPartOfProject Value=\"True\"/>\n        <ComponentName Value=\"" +
           component + "\"/>\n        <ResourceBaseClass Value=\"" + base + "\"/>\n      </Unit>\n";
}

// The demo's database in a Lazarus project: a data module with a query and a data source per
// table, and an empty form per table for its data entry.
class AddCommand : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Env.Run({"demo", "--into", "demo"}).ExitCode, 0);
        fs::create_directories(Env / "app");
        fs::copy_file(Env / "demo/shop.sqlite", Env / "app/shop.sqlite");
        std::string module = "object dmShop: TdmShop\n  OldCreateOrder = False\n"
                             "  object conShop: TSQLite3Connection\n"
                             "    DatabaseName = 'shop.sqlite'\n    Transaction = trShop\n  end\n"
                             "  object trShop: TSQLTransaction\n    DataBase = conShop\n  end\n";
        std::string units = "      <Unit>\n        <Filename Value=\"shop.lpr\"/>\n"
                            "        <IsPartOfProject Value=\"True\"/>\n      </Unit>\n" +
                            LpiUnit("dmshop.pas", "dmShop", "DataModule");
        std::string uses = "dmShop";
        for (const std::string& table : Tables) {
            module += "  object qry" + table + ": TSQLQuery\n    Active = True\n" +
                      "    Database = conShop\n    Transaction = trShop\n" +
                      "    SQL.Strings = (\n      'select * from " + table + "')\n  end\n" +
                      "  object ds" + table + ": TDataSource\n    DataSet = qry" + table +
                      "\n  end\n";
            WriteFile(Env / ("app/frm" + table + ".pas"), Unit("frm" + table, "TForm"));
            WriteFile(Env / ("app/frm" + table + ".lfm"),
                      "object frm" + table + ": Tfrm" + table + "\n  Left = 10\n  Top = 10\n" +
                          "  Width = 480\n  Height = 400\n  Caption = '" + table + "'\nend\n");
            units += LpiUnit("frm" + table + ".pas", "frm" + table, "Form");
            uses += ", frm" + table;
        }
        WriteFile(Env / "app/dmshop.pas", Unit("dmShop", "TDataModule"));
        WriteFile(Env / "app/dmshop.lfm", module + "end\n");
        WriteFile(Env / "app/shop.lpr", "program shop;\n\n{$mode objfpc}{$H+}\n\nuses\n"
                                        "  Interfaces, Forms, " +
                                            uses + ";\n\nbegin\n  Application.Initialize;\nend.\n");
        WriteFile(Env / "app/shop.lpi",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONFIG>\n  <ProjectOptions>\n"
                  "    <Version Value=\"12\"/>\n    <General>\n      <MainUnit Value=\"0\"/>\n"
                  "    </General>\n    <Units>\n" +
                      units + "    </Units>\n  </ProjectOptions>\n</CONFIG>\n");
    }
    apptest::TRunResult Add(std::vector<std::string> args) {
        args.insert(args.begin(), {"add", (Env / "app/shop.lpi").string()});
        return Env.Run(args);
    }

    TProgramEnv Env;
    const std::vector<std::string> Tables = {"customers", "orders"};
};

TEST_F(AddCommand, GeneratesTheDataEntryFormOfEveryTable) {
    for (const std::string& table : Tables) {
        SCOPED_TRACE(table);
        const fs::path form = Env / ("app/frm" + table + ".lfm");
        const apptest::TRunResult run =
            Add({"frm" + table, "--source", "dmShop.ds" + table, "--all"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        // One plan line per created component, each of them saved into the form's file.
        const std::string saved = ReadFile(form);
        int lines = 0;
        for (std::size_t at = 0; at < run.Out.size(); at = run.Out.find('\n', at) + 1, ++lines) {
            const std::size_t name = run.Out.find("{\"name\":\"", at) + 9;
            ASSERT_EQ(name, at + 9) << run.Out;
            const std::string component = run.Out.substr(name, run.Out.find('"', name) - name);
            EXPECT_NE(saved.find("object " + component + ": "), std::string::npos) << component;
        }
        EXPECT_GE(lines, 4) << run.Out;
        EXPECT_NE(saved.find("DataSource = dmShop.ds" + table), std::string::npos) << saved;
        if (formtest::CheckerProgram().empty())
            GTEST_SKIP() << "the Free Pascal checker is not built (scripts/dfmcheck.sh build)";
        const formtest::CheckResult checked = formtest::RunChecker({form});
        EXPECT_EQ(checked.ExitCode, 0) << saved << checked.Output;
    }
}

TEST_F(AddCommand, PrintsWhatThePlanOfTheSameDropPrints) {
    WriteFile(Env / "plan.zvs", "start\nopen " + (Env / "app/shop.lpi").string() +
                                    "\nmenu \"View|&Field list\"\nactivate frmorders\n"
                                    "choose frFieldList.CmbModule dmShop\n"
                                    "choose frFieldList.CmbDataset dsorders\n"
                                    "select frFieldList.lsFieldList SaleDate OrderNo\n"
                                    "plan frmorders 150 40\n");
    const apptest::TRunResult plan = Env.Run({"script", (Env / "plan.zvs").string()});
    ASSERT_EQ(plan.ExitCode, 0) << plan.Err;
    const std::string before = ReadFile(Env / "app/frmorders.lfm");

    const apptest::TRunResult dry = Add({"frmorders", "--source", "dmShop.dsorders", "--fields",
                                         "SaleDate,OrderNo", "--at", "150,40", "--dry-run"});
    EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
    EXPECT_EQ(dry.Out, plan.Out);
    EXPECT_EQ(ReadFile(Env / "app/frmorders.lfm"), before);

    const apptest::TRunResult run = Add({"frmorders", "--source", "dmShop.dsorders", "--fields",
                                         "SaleDate,OrderNo", "--at=150,40"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, plan.Out);
    EXPECT_NE(ReadFile(Env / "app/frmorders.lfm"), before);
}

TEST_F(AddCommand, UnboundAddsOnlyTheFieldsNoControlShowsYet) {
    const apptest::TRunResult first =
        Add({"frmorders", "--source", "dmShop.dsorders", "--fields", "OrderNo"});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const apptest::TRunResult rest = Add({"frmorders", "--source", "dmShop.dsorders", "--unbound"});
    ASSERT_EQ(rest.ExitCode, 0) << rest.Err;
    EXPECT_EQ(rest.Out.find("_OrderNo"), std::string::npos) << rest.Out;
    EXPECT_NE(rest.Out.find("_SaleDate\""), std::string::npos) << rest.Out;
    const apptest::TRunResult none = Add({"frmorders", "--source", "dmShop.dsorders", "--unbound"});
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_TRUE(none.Err.starts_with("zivuzed add: every field of the data source "
                                     "'dmShop.dsorders' is shown by a control of 'frmorders'"))
        << none.Err;
}

TEST_F(AddCommand, EveryErrorIsAMessageAndAFailure) {
    struct Case {
        std::vector<std::string> Args;
        int ExitCode;
        const char* ErrStarts;
    } cases[] = {
        {{"frmNone", "--source", "dmShop.dsorders"}, 1, "zivuzed add: no form 'frmNone'"},
        {{"frmorders.pnlNone", "--source", "dmShop.dsorders"},
         1,
         "zivuzed add: cannot add to 'frmorders.pnlNone'"},
        {{"frmorders", "--source", "dmNone.dsorders"}, 1, "zivuzed add: no module 'dmNone'"},
        {{"frmorders", "--source", "dmShop.dsNone"},
         1,
         "zivuzed add: no data source 'dsNone' in module 'dmShop'"},
        {{"frmorders", "--source", "dmShop.dsorders", "--fields", "OrderNo,Nope"},
         1,
         "zivuzed add: no field 'Nope' in the data source 'dmShop.dsorders'"},
        {{"frmorders", "--source", "dmShop.dsorders", "--class", "TNoSuchEdit"},
         1,
         "zivuzed add: the field list offers no class 'TNoSuchEdit'"},
        {{"frmorders"}, 2, "zivuzed add: --source MODULE.DATASOURCE is missing\n"},
        {{"frmorders", "--source", "dsorders"}, 2, "zivuzed add: --source needs MODULE."},
        {{"frmorders", "--source", "dmShop.dsorders", "--at", "5"},
         2,
         "zivuzed add: --at needs X,Y"},
        {{"frmorders", "--source", "dmShop.dsorders", "--fields", "A,,B"},
         2,
         "zivuzed add: --fields has an empty field name"},
        {{"frmorders", "--source", "dmShop.dsorders", "--all", "--fields", "A"},
         2,
         "zivuzed add: only one of --fields, --all and --unbound can be given"},
        {{"frmorders", "--source", "dmShop.dsorders", "--fast"},
         2,
         "zivuzed add: unknown option '--fast'"},
    };
    const std::string before = ReadFile(Env / "app/frmorders.lfm");
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.Args)
            shown += " " + a;
        SCOPED_TRACE("zivuzed add PROJECT" + shown);
        const apptest::TRunResult run = Add(c.Args);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with(c.ErrStarts)) << run.Err;
    }
    EXPECT_EQ(ReadFile(Env / "app/frmorders.lfm"), before);
    const apptest::TRunResult missing =
        Env.Run({"add", (Env / "none.lpi").string(), "frmorders", "--source", "dmShop.dsorders"});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Err.starts_with("zivuzed add: cannot open the project")) << missing.Err;
}

} // namespace
