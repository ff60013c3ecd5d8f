// Projects of the other IDE opened by the program as a user opens them: from a script and from
// the render command, with the field list offering their forms and data modules, and a form
// file that cannot be read named with its place, in the log and at the exit status.

#include "app/programrun.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::TProgramEnv;
using apptest::WriteFile;

std::string Unit(const std::string& name, const std::string& base) {
    return "unit " + name +
           ";\n\n{$mode objfpc}{$H+}\n\ninterface\n\nuses Forms, DB;\n\ntype\n  T" + name +
           " = class(" + base + ")\n  end;\n\nimplementation\n\n{$R *.lfm}\n\nend.\n";
}

// shop.lpi and shop.lpr with a form and a data module in the project's folder and, in a shared
// folder only the search path names, a form whose file breaks on its third line.
class LazarusOpen : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Env / "app");
        fs::create_directories(Env / "shared");
        WriteFile(Env / "app/main.pas", Unit("Main", "TForm"));
        WriteFile(Env / "app/main.lfm",
                  "object frmMain: TfrmMain\n  Left = 10\n  Width = 300\n  Caption = 'Main'\n"
                  "  object Label1: TLabel\n    Left = 8\n    Caption = 'Name'\n  end\nend\n");
        WriteFile(Env / "app/datamod.pas", Unit("DataMod", "TDataModule"));
        WriteFile(Env / "app/datamod.lfm", "object dmShop: TdmShop\n  OldCreateOrder = False\n"
                                           "  object dsOrders: TDataSource\n  end\nend\n");
        WriteFile(Env / "shared/broken.pas", Unit("Broken", "TForm"));
        WriteFile(Env / "shared/broken.lfm",
                  "object frmBroken: TfrmBroken\n  Left = 10\n  Top = = 5\nend\n");
        WriteFile(Env / "app/shop.lpi", Lpi(true));
        WriteFile(Env / "app/shop.lpr", "program shop;\n\n{$mode objfpc}{$H+}\n\nuses\n"
                                        "  Interfaces, Forms, main, datamod, broken;\n\n"
                                        "begin\n  Application.Initialize;\nend.\n");
    }
    static std::string Lpi(bool withBroken) {
        std::string units = "      <Unit>\n        <Filename Value=\"shop.lpr\"/>\n"
                            "        <IsPartOfProject Value=\"True\"/>\n      </Unit>\n"
                            "      <Unit>\n        <Filename Value=\"main.pas\"/>\n"
                            "        <IsPartOfProject Value=\"True\"/>\n"
                            "        <ComponentName Value=\"frmMain\"/>\n"
                            "        <ResourceBaseClass Value=\"Form\"/>\n      </Unit>\n"
                            "      <Unit>\n        <Filename Value=\"datamod.pas\"/>\n"
                            "        <IsPartOfProject Value=\"True\"/>\n"
                            "        <ComponentName Value=\"dmShop\"/>\n"
                            "        <ResourceBaseClass Value=\"DataModule\"/>\n      </Unit>\n";
        if (withBroken)
            units += "      <Unit>\n        <Filename Value=\"..\\shared\\broken.pas\"/>\n"
                     "        <IsPartOfProject Value=\"True\"/>\n"
                     "        <ComponentName Value=\"frmBroken\"/>\n      </Unit>\n";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONFIG>\n  <ProjectOptions>\n"
               "    <Version Value=\"12\"/>\n    <General>\n      <MainUnit Value=\"0\"/>\n"
               "    </General>\n    <Units>\n" +
               units +
               "    </Units>\n  </ProjectOptions>\n  <CompilerOptions>\n    <SearchPaths>\n"
               "      <OtherUnitFiles Value=\"..\\shared\"/>\n    </SearchPaths>\n"
               "  </CompilerOptions>\n</CONFIG>\n";
    }
    apptest::TRunResult Script(const std::string& text, bool keepGoing = false) {
        WriteFile(Env / "session.zvs", text);
        std::vector<std::string> args = {"script"};
        if (keepGoing)
            args.push_back("--keep-going");
        args.push_back((Env / "session.zvs").string());
        return Env.Run(args);
    }

    TProgramEnv Env;
};

const char* const BrokenProblem = "broken.lfm(3,9): ";

TEST_F(LazarusOpen, AFormThatCannotBeReadFailsTheOpenAndTheOtherModulesOpen) {
    for (const char* project : {"app/shop.lpi", "app/shop.lpr"}) {
        SCOPED_TRACE(project);
        const apptest::TRunResult run = Script(std::string("open ") + project +
                                                   "\nstart\nmenu \"View|&Field list\"\n"
                                                   "state frFieldList.CmbModule\nlog\n",
                                               true);
        EXPECT_EQ(run.ExitCode, 1);
        // One line on standard error: the open, with the file's name, line and column.
        EXPECT_TRUE(run.Err.starts_with("error: 1: the project did not open whole: ")) << run.Err;
        EXPECT_NE(run.Err.find(BrokenProblem), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        // The field list offers what did open; the log holds the error as the IDE reported it.
        EXPECT_NE(run.Out.find("\"items\":[\"dmShop\",\"frmMain\"]"), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("{\"kind\":\"error\",\"class\":\"EFormReadError\",\"message\":\""),
                  std::string::npos)
            << run.Out;
        EXPECT_NE(run.Out.find(BrokenProblem), std::string::npos) << run.Out;
    }
    // Without --keep-going the session stops at the open.
    const apptest::TRunResult stopped = Script("open app/shop.lpi\necho after\n");
    EXPECT_EQ(stopped.ExitCode, 1);
    EXPECT_EQ(stopped.Out, "");
}

TEST_F(LazarusOpen, ProjectsThatOpenWholeOfferTheirFormsAndDataModules) {
    WriteFile(Env / "app/shop.lpi", Lpi(false));
    WriteFile(Env / "app/shop.lpr", "program shop;\nuses\n  Interfaces, Forms, main, datamod;\n"
                                    "begin\nend.\n");
    for (const char* project : {"app/shop.lpi", "app/shop.lpr"}) {
        SCOPED_TRACE(project);
        const apptest::TRunResult run =
            Script(std::string("open ") + project +
                   "\nstart\nmenu \"View|&Field list\"\nstate frFieldList.CmbModule\n"
                   "choose frFieldList.CmbModule dmShop\nstate frFieldList.CmbDataset\nlog\n");
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_NE(run.Out.find("\"items\":[\"dmShop\",\"frmMain\"]"), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("\"items\":[\"dsOrders\"]"), std::string::npos) << run.Out;
    }
    // The program's library units are told, not failed.
    const apptest::TRunResult run = Script("open app/shop.lpr\nlog\n");
    EXPECT_NE(run.Out.find("{\"kind\":\"note\",\"message\":\"shop.lpr: units not found in the "
                           "project's folder or search path, taken for the library's: "
                           "Interfaces, Forms\"}"),
              std::string::npos)
        << run.Out;
}

TEST_F(LazarusOpen, AProgramWhoseUnitsAreNowhereFailsRatherThanOpeningEmpty) {
    WriteFile(Env / "lone.lpr", "program lone;\nuses Interfaces, Forms, Unit1;\nbegin\nend.\n");
    const apptest::TRunResult run = Script("open lone.lpr\n");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "error: 1: the project did not open whole: lone.lpr: none of the units it "
                       "uses was found in the project's folder or search path: Interfaces, "
                       "Forms, Unit1\n");
}

TEST_F(LazarusOpen, RenderDrawsAFormThatOpenedButTellsOfTheOneThatDidNot) {
    const apptest::TRunResult drawn =
        Env.Run({"render", (Env / "app/shop.lpi").string(), "frmMain", "-o", "main.svg"});
    EXPECT_EQ(drawn.ExitCode, 1);
    EXPECT_TRUE(drawn.Err.starts_with("zivuzed render: the project did not open whole: "))
        << drawn.Err;
    EXPECT_NE(drawn.Err.find(BrokenProblem), std::string::npos) << drawn.Err;
    EXPECT_NE(ReadFile(Env / "main.svg").find("<svg"), std::string::npos);

    const apptest::TRunResult refused =
        Env.Run({"render", (Env / "app/shop.lpi").string(), "frmBroken", "-o", "broken.svg"});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Err.find(BrokenProblem), std::string::npos) << refused.Err;
    EXPECT_FALSE(fs::exists(Env / "broken.svg"));
}

// The inspector shows a Lazarus control's BorderSpacing and Constraints expanded; each edit lays
// the control out again and is one undo step, and the saved file keeps every line it read and
// adds only the values set.
TEST_F(LazarusOpen, BorderSpacingAndConstraintsAreEditedInTheInspector) {
    WriteFile(Env / "app/shop.lpr",
              "program shop;\nuses\n  Interfaces, Forms, main;\nbegin\nend.\n");
    WriteFile(Env / "app/main.pas",
              "unit Main;\n\n{$mode objfpc}{$H+}\n\ninterface\n\nuses Forms, ExtCtrls;\n\ntype\n"
              "  TfrmMain = class(TForm)\n    Panel1: TPanel;\n  end;\n\nimplementation\n\n"
              "{$R *.lfm}\n\nend.\n");
    WriteFile(Env / "app/main.lfm", "object frmMain: TfrmMain\n  Left = 10\n  Height = 200\n"
                                    "  Width = 300\n  Caption = 'Main'\n  object Panel1: TPanel\n"
                                    "    Left = 6\n    Height = 50\n    Top = 0\n    Width = 288\n"
                                    "    Align = alTop\n    BorderSpacing.Left = 6\n"
                                    "    BorderSpacing.Right = 6\n    Constraints.MinWidth = 100\n"
                                    "    TabOrder = 0\n  end\nend\n");
    const apptest::TRunResult run =
        Script("open app/shop.lpr\nstart\nactivate frmMain\npick frmMain Panel1\n"
               "expand BorderSpacing\nexpand Constraints\ninspect\n"
               "setprop BorderSpacing.Around 4\nstate frmMain.Panel1\n"
               "press frmMain Ctrl+Z\nstate frmMain.Panel1\n"
               "setprop BorderSpacing.Around 4\nsetprop Constraints.MaxHeight 30\n"
               "state frmMain.Panel1\nsave\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string out = run.Out;
    for (const char* row :
         {"- BorderSpacing = (TControlBorderSpacing)\n    Left = 6\n    Top = 0\n    Right = 6\n"
          "    Bottom = 0\n    Around = 0\n    InnerBorder = 0\n",
          "- Constraints = (TSizeConstraints)\n    MaxHeight = 0\n    MaxWidth = 0\n"
          "    MinHeight = 0\n    MinWidth = 100\n"})
        EXPECT_NE(out.find(row), std::string::npos) << row << out;
    // Delphi's Margins are not this library's.
    EXPECT_EQ(out.find("Margins"), std::string::npos) << out;
    // Around adds to every side; its undo gives the bounds back; MaxHeight limits the height.
    const char* bounds[] = {
        "\"bounds\":{\"left\":10,\"top\":4,\"width\":280,\"height\":50}",
        "\"bounds\":{\"left\":6,\"top\":0,\"width\":288,\"height\":50}",
        "\"bounds\":{\"left\":10,\"top\":4,\"width\":280,\"height\":30}",
    };
    std::size_t at = 0;
    for (const char* b : bounds) {
        at = out.find(b, at);
        ASSERT_NE(at, std::string::npos) << b << "\n" << out;
    }
    EXPECT_EQ(ReadFile(Env / "app/main.lfm"),
              "object frmMain: TfrmMain\n  Left = 10\n  Height = 200\n  Width = 300\n"
              "  Caption = 'Main'\n  object Panel1: TPanel\n    Left = 10\n    Height = 30\n"
              "    Top = 4\n    Width = 280\n    Align = alTop\n    BorderSpacing.Left = 6\n"
              "    BorderSpacing.Right = 6\n    Constraints.MinWidth = 100\n    TabOrder = 0\n"
              "    BorderSpacing.Around = 4\n    Constraints.MaxHeight = 30\n  end\nend\n");
}

} // namespace
