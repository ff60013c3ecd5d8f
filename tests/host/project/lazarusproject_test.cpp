// The other IDE's project files read from a scratch folder laid out as its projects are: a
// program file and its project information beside units, some of them in shared folders that
// only the search path names.

#include "host/project/lazarusproject.h"
#include "host/project/project.h"

#include "support/paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using host::TProject;
using host::TProjectUnit;

void WriteFile(const fs::path& name, const std::string& text) {
    fs::create_directories(name.parent_path());
    std::ofstream(name, std::ios::binary) << text;
}

std::string Lfm(const std::string& root) {
    return "object " + root + ": T" + root + "\n  Left = 8\nend\n";
}

std::string Unit(const std::string& name, const std::string& base) {
    return "unit " + name + ";\ninterface\ntype\n  T" + name + " = class(" + base +
           ")\n  end;\nimplementation\nend.\n";
}

// A program in app/, with a form in app/, a data module and a plain unit in the shared folder
// ../common that the search path names, and a form in app/forms.
class LazarusProject : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(App / "main.pas", Unit("Main", "TForm"));
        WriteFile(App / "main.lfm", Lfm("frmMain"));
        WriteFile(App / "forms" / "Orders.pas", Unit("Orders", "TForm"));
        WriteFile(App / "forms" / "Orders.lfm", Lfm("frmOrders"));
        WriteFile(Dir / "common" / "datamod.pas", Unit("DataMod", "TDataModule"));
        WriteFile(Dir / "common" / "datamod.lfm", Lfm("dmData"));
        WriteFile(Dir / "common" / "tools.pp", "unit Tools;\nend.\n");
    }
    std::vector<std::string> Names(const TProject& p) const {
        std::vector<std::string> names;
        for (const TProjectUnit& u : p.Units())
            names.push_back(u.UnitName + "=" + fs::relative(u.FileName, Dir.Path()).string() + "|" +
                            u.FormName + "|" + u.FormKind);
        return names;
    }

    testsupport::TempDir Dir;
    fs::path App = Dir / "app";
};

const char* const OldLpi = R"lpi(<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <ProjectOptions>
    <Version Value="9"/>
    <PathDelim Value="\"/>
    <General>
      <MainUnit Value="0"/>
    </General>
    <Units Count="6">
      <Unit0>
        <Filename Value="shop.lpr"/>
        <IsPartOfProject Value="True"/>
      </Unit0>
      <Unit1>
        <Filename Value="main.pas"/>
        <IsPartOfProject Value="True"/>
        <ComponentName Value="frmMain"/>
        <ResourceBaseClass Value="Form"/>
        <UnitName Value="Main"/>
      </Unit1>
      <Unit2>
        <Filename Value="..\common\DATAMOD.pas"/>
        <IsPartOfProject Value="True"/>
        <ComponentName Value="dmData"/>
        <ResourceBaseClass Value="DataModule"/>
        <UnitName Value="DataMod"/>
      </Unit2>
      <Unit3>
        <Filename Value="..\common\tools.pp"/>
        <IsPartOfProject Value="True"/>
      </Unit3>
      <Unit4>
        <Filename Value="scratch.pas"/>
        <UnitName Value="Scratch"/>
      </Unit4>
      <Unit5>
        <Filename Value="gone\Lost.pas"/>
        <IsPartOfProject Value="True"/>
        <UnitName Value="Lost"/>
      </Unit5>
    </Units>
  </ProjectOptions>
  <CompilerOptions>
    <SearchPaths>
      <IncludeFiles Value="$(ProjOutDir)"/>
      <OtherUnitFiles Value="forms; ..\common;$(LazarusDir)\lcl;;nowhere"/>
    </SearchPaths>
  </CompilerOptions>
</CONFIG>
)lpi";

TEST_F(LazarusProject, NumberedUnitsGiveFormsDataModulesAndSearchPath) {
    WriteFile(App / "shop.lpi", OldLpi);
    const TProject p = TProject::LoadFromFile(App / "shop.lpi");
    EXPECT_EQ(p.Name(), "shop");
    EXPECT_EQ(p.Folder(), App);
    // The program is no unit; a file only open in the other IDE is not the project's; the
    // unit's name comes from its file when the project file gives none; the shared unit is
    // found whatever the case of its name there.
    EXPECT_EQ(Names(p), (std::vector<std::string>{"Main=app/main.pas|frmMain|",
                                                  "DataMod=common/datamod.pas|dmData|TDataModule",
                                                  "tools=common/tools.pp||"}));
    EXPECT_TRUE(p.Units()[1].IsDataModule());
    EXPECT_EQ(p.SearchPath(), (std::vector<fs::path>{App / "forms", Dir / "common"}));
    EXPECT_EQ(p.Problems(),
              (std::vector<std::string>{"shop.lpi: unit 'Lost' not found: gone\\Lost.pas"}));
    EXPECT_EQ(p.Notes(), (std::vector<std::string>{
                             "shop.lpi: the search path entry '$(LazarusDir)\\lcl' names the "
                             "other IDE's macros; it is left out",
                             "shop.lpi: the search path folder 'nowhere' does not exist"}));
    EXPECT_EQ(p.FindUnit(Dir / "common" / "datamod.pas"), &p.Units()[1]);
}

TEST_F(LazarusProject, UnitElementsOfNewerFilesInTheirOrder) {
    WriteFile(App / "shop.lpi", R"(<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <ProjectOptions>
    <Version Value="12"/>
    <Units>
      <Unit>
        <Filename Value="shop.lpr"/>
        <IsPartOfProject Value="True"/>
      </Unit>
      <Unit>
        <Filename Value="forms/Orders.pas"/>
        <IsPartOfProject Value="True"/>
        <ComponentName Value="frmOrders"/>
        <HasResources Value="True"/>
      </Unit>
      <Unit>
        <Filename Value="main.pas"/>
        <IsPartOfProject Value="True"/>
      </Unit>
    </Units>
  </ProjectOptions>
</CONFIG>
)");
    const TProject p = TProject::LoadFromFile(App / "shop.lpi");
    // Without ComponentName the form file beside the unit names the form.
    EXPECT_EQ(Names(p), (std::vector<std::string>{"Orders=app/forms/Orders.pas|frmOrders|",
                                                  "main=app/main.pas|frmMain|"}));
    EXPECT_TRUE(p.SearchPath().empty());
    EXPECT_TRUE(p.Problems().empty());
}

TEST_F(LazarusProject, ProgramFindsItsUnitsInItsFolderAndTheSearchPath) {
    WriteFile(App / "shop.lpi", OldLpi);
    WriteFile(App / "shop.lpr", "program Shop;\n\n{$mode objfpc}{$H+}\n\nuses\n"
                                "  {$IFDEF UNIX}{$IFDEF UseCThreads}\n  cthreads,\n"
                                "  {$ENDIF}{$ENDIF}\n"
                                "  Interfaces, // this includes the LCL widgetset\n"
                                "  Forms, MAIN, Orders, datamod, Tools, Lost,\n"
                                "  Extra in 'extra\\Extra.pas', Gone in 'Gone.pas';\n\n{$R *.res}\n"
                                "\nbegin\nend.\n");
    WriteFile(App / "extra" / "Extra.pas", "unit Extra;\nend.\n");
    const TProject p = TProject::LoadFromFile(App / "shop.lpr");
    EXPECT_EQ(p.Name(), "Shop");
    EXPECT_EQ(p.FileName(), App / "shop.lpr");
    // Units with a path come first, as the uses clause is read; the others as found, with what
    // the .lpi says of them.
    EXPECT_EQ(Names(p),
              (std::vector<std::string>{"Extra=app/extra/Extra.pas||", "Main=app/main.pas|frmMain|",
                                        "Orders=app/forms/Orders.pas|frmOrders|",
                                        "DataMod=common/datamod.pas|dmData|TDataModule",
                                        "tools=common/tools.pp||"}));
    EXPECT_EQ(p.SearchPath(), (std::vector<fs::path>{App / "forms", Dir / "common"}));
    EXPECT_EQ(p.Problems(),
              (std::vector<std::string>{"shop.lpi: unit 'Lost' not found: gone\\Lost.pas",
                                        "shop.lpr: unit 'Gone' not found: Gone.pas"}));
    ASSERT_EQ(p.Notes().size(), 3u);
    EXPECT_EQ(p.Notes()[2], "shop.lpr: units not found in the project's folder or search path, "
                            "taken for the library's: cthreads, Interfaces, Forms");
}

TEST_F(LazarusProject, ProgramWithoutProjectInformationLooksInItsFolderOnly) {
    WriteFile(App / "shop.lpr",
              "program Shop;\nuses Interfaces, Forms, Main, DataMod;\nbegin\nend.\n");
    TProject p = TProject::LoadFromFile(App / "shop.lpr");
    EXPECT_EQ(Names(p), (std::vector<std::string>{"Main=app/main.pas|frmMain|"}));
    EXPECT_TRUE(p.Problems().empty());
    EXPECT_EQ(p.Notes(),
              (std::vector<std::string>{"shop.lpr: units not found in the project's folder or "
                                        "search path, taken for the library's: Interfaces, "
                                        "Forms, DataMod"}));

    // A program none of whose units is found is no project of units: that is a problem, not
    // an empty project.
    WriteFile(App / "lone.lpr", "program Lone;\nuses Interfaces, Forms, Unit1;\nbegin\nend.\n");
    p = TProject::LoadFromFile(App / "lone.lpr");
    EXPECT_TRUE(p.Units().empty());
    EXPECT_EQ(p.Problems(), (std::vector<std::string>{
                                "lone.lpr: none of the units it uses was found in the project's "
                                "folder or search path: Interfaces, Forms, Unit1"}));
}

TEST_F(LazarusProject, FilesOutsideWhatTheIdeMayReadAreNeitherReadNorSearched) {
    WriteFile(App / "shop.lpi", OldLpi);
    WriteFile(App / "shop.lpr",
              "program Shop;\nuses Forms, Main, Orders, DataMod, Tools;\nbegin\nend.\n");
    const fs::path inside = App;
    const host::TFileFilter mayRead = [&inside](const fs::path& file) {
        return file.string().starts_with(inside.string() + "/");
    };
    // The units the project lists outside stay as written, for opening them to be refused;
    // nothing of them was read, not even the case of their names.
    const TProject lpi = TProject::LoadFromFile(App / "shop.lpi", mayRead);
    EXPECT_EQ(Names(lpi), (std::vector<std::string>{"Main=app/main.pas|frmMain|",
                                                    "DataMod=common/DATAMOD.pas|dmData|TDataModule",
                                                    "tools=common/tools.pp||"}));
    // The program's search finds nothing in a folder it may not read.
    const TProject lpr = TProject::LoadFromFile(App / "shop.lpr", mayRead);
    EXPECT_EQ(Names(lpr), (std::vector<std::string>{"Main=app/main.pas|frmMain|",
                                                    "Orders=app/forms/Orders.pas|frmOrders|",
                                                    "DataMod=common/DATAMOD.pas|dmData|TDataModule",
                                                    "tools=common/tools.pp||"}));
    WriteFile(App / "other.lpr", "program Other;\nuses DataMod;\nbegin\nend.\n");
    WriteFile(App / "other.lpi", "<CONFIG><ProjectOptions/><CompilerOptions><SearchPaths>"
                                 "<OtherUnitFiles Value=\"../common\"/></SearchPaths>"
                                 "</CompilerOptions></CONFIG>");
    EXPECT_TRUE(TProject::LoadFromFile(App / "other.lpr", mayRead).Units().empty());
    EXPECT_EQ(TProject::LoadFromFile(App / "other.lpr").Units().size(), 1u);
}

// A NUL in a unit's name or file ends no message early: the problem says what it is.
TEST_F(LazarusProject, AUnitNameWithANulIsReportedWithItsReason) {
    std::string lpi = OldLpi;
    lpi.replace(lpi.find("gone\\Lost.pas"), 13, std::string("gone\\Lo\0st.pas", 14));
    lpi.replace(lpi.find("\"Lost\""), 6, std::string("\"Lo\0st\"", 7));
    WriteFile(App / "shop.lpi", lpi);
    const TProject p = TProject::LoadFromFile(App / "shop.lpi");
    ASSERT_EQ(p.Problems().size(), 1u);
    EXPECT_EQ(host::EProjectError(p.Problems()[0]).what(),
              std::string("shop.lpi: unit 'Lo#0st' not found: gone\\Lo#0st.pas"));
}

TEST_F(LazarusProject, BrokenProjectInformationIsAnErrorWithItsPlace) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"<CONFIG>\n  <ProjectOptions>\n</CONFIG>\n",
         "shop.lpi(3,1): </CONFIG> closes <ProjectOptions>"},
        {"<?xml version=\"1.0\"?>\n<Package/>\n",
         "shop.lpi(2,1): not a project information file: <CONFIG> with <ProjectOptions> "
         "expected"},
        {"program Shop;\n", "shop.lpi(1,1): the root element is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        WriteFile(App / "shop.lpi", c.Text);
        try {
            TProject::LoadFromFile(App / "shop.lpi");
            ADD_FAILURE() << "no error";
        } catch (const host::EProjectError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
    // The program beside it cannot be read without it either.
    WriteFile(App / "shop.lpr", "program Shop;\nuses Main;\nbegin\nend.\n");
    EXPECT_THROW(TProject::LoadFromFile(App / "shop.lpr"), host::EProjectError);
    EXPECT_THROW(TProject::LoadFromFile(App / "none.lpi"), EInOutError);
}

} // namespace

namespace {

// The files a real project lists beside its units, there or not: none is a unit, none an error.
TEST_F(LazarusProject, FilesOfTheProjectThatAreNoUnitsAreNeitherUnitsNorProblems) {
    std::string units;
    int n = 0;
    for (const char* file : {"main.pas", "scripts\\create.sql", "readme.txt", "defines.inc",
                             "main.lrs", "shop.res", "images\\logo.png", "gone.sql"}) {
        units += "      <Unit" + std::to_string(n) + ">\n        <Filename Value=\"" + file +
                 "\"/>\n        <IsPartOfProject Value=\"True\"/>\n      </Unit" +
                 std::to_string(n) + ">\n";
        ++n;
    }
    for (const char* file : {"scripts/create.sql", "readme.txt", "defines.inc", "main.lrs"})
        WriteFile(App / file, "-- not Pascal\n");
    WriteFile(App / "shop.lpi", "<?xml version=\"1.0\"?>\n<CONFIG>\n  <ProjectOptions>\n"
                                "    <Units Count=\"" +
                                    std::to_string(n) + "\">\n" + units +
                                    "    </Units>\n  </ProjectOptions>\n</CONFIG>\n");
    const TProject p = TProject::LoadFromFile(App / "shop.lpi");
    EXPECT_EQ(Names(p), (std::vector<std::string>{"main=app/main.pas|frmMain|"}));
    EXPECT_EQ(p.Problems(), std::vector<std::string>());
}

TEST_F(LazarusProject, AProgramOfLibraryUnitsAloneOpensWithoutFormsAndANote) {
    WriteFile(App / "tool.lpr",
              "program Tool;\n{$mode objfpc}\nuses\n  {$IFDEF UNIX}cthreads,{$ENDIF}"
              "\n  Classes, SysUtils, CustApp, System.JSON;\nbegin\nend.\n");
    const TProject p = TProject::LoadFromFile(App / "tool.lpr");
    EXPECT_TRUE(p.Units().empty());
    EXPECT_EQ(p.Problems(), std::vector<std::string>());
    EXPECT_EQ(p.Notes(), (std::vector<std::string>{
                             "tool.lpr: it uses only the library's units, so it has no forms: "
                             "cthreads, Classes, SysUtils, CustApp, System.JSON"}));
}

// The include files count from the file that includes them, unit paths from the project's
// folder as always.
TEST_F(LazarusProject, AUsesClauseGoesOnInsideAnIncludeFile) {
    WriteFile(App / "inc" / "units.inc", "  Main in 'main.pas' {frmMain},\n  {$I more.inc}\n");
    WriteFile(App / "inc" / "more.inc", "  Orders in 'forms\\Orders.pas' {frmOrders},\n");
    for (const char* project : {"shop.dpr", "shop.lpr"}) {
        SCOPED_TRACE(project);
        WriteFile(App / project, "program Shop;\nuses\n  Forms,\n  {$I inc/units.inc}\n"
                                 "  Tools in '../common/tools.pp';\n{$I %DATE%}\nbegin\nend.\n");
        const TProject p = TProject::LoadFromFile(App / project);
        EXPECT_EQ(Names(p), (std::vector<std::string>{"Main=app/main.pas|frmMain|",
                                                      "Orders=app/forms/Orders.pas|frmOrders|",
                                                      "Tools=common/tools.pp||"}));
        EXPECT_EQ(p.Problems(), std::vector<std::string>());
    }
    WriteFile(App / "broken.dpr", "program Broken;\nuses\n  Forms,\n  {$I missing.inc}\n"
                                  "  Main in 'main.pas';\nbegin\nend.\n");
    try {
        TProject::LoadFromFile(App / "broken.dpr");
        ADD_FAILURE() << "read a project whose include file is missing";
    } catch (const host::EProjectError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "broken.dpr(4): cannot read the include file 'missing.inc'");
    }
}

} // namespace
