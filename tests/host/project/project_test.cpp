/*
 * Checks how TProject gets its units from program text given to Parse and from a bare folder given
 * to FromFolder, and which exceptions bad input raises. Parse receives a path under /p that need
 * not exist: it serves to resolve the relative unit names and to prefix error messages. The folder
 * test writes small units and form files into a scratch directory instead.
 */
#include "host/project/project.h"

#include "support/paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using host::TProject;
using host::TProjectUnit;

// Binary mode keeps line ends as written. The stream is a temporary, so the file is closed when
// the statement ends, before a test loads it. The folder must already exist.
void WriteFile(const std::filesystem::path& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

TEST(ProjectFile, UsesClauseGivesUnitsFormsAndDataModules) {
    // Each entry has its own twist: the backslash in data\Data.pas becomes a folder separator, the
    // doubled quote in 'It''s.pas' becomes one, the blanks in { Form2 } are dropped, and {dmData:
    // TDataModule} splits into form name and kind.
    const std::string dpr = "program Orders;\r\n"
                            "{$R *.RES} (* old style *) // a remark\r\n"
                            "uses\r\n"
                            "  Forms,\r\n"
                            "  Main in 'Main.pas' {frmMain},\r\n"
                            "  Data in 'data\\Data.pas' {dmData: TDataModule},\r\n"
                            "  Helpers in 'Helpers.pas',\r\n"
                            "  Quote in 'It''s.pas' { Form2 };\r\n"
                            "begin\r\n  Application.Run;\r\nend.\r\n";
    TProject p = TProject::Parse(dpr, "/p/Orders.dpr");
    EXPECT_EQ(p.Name(), "Orders");
    EXPECT_EQ(p.Folder(), "/p");
    struct Want {
        const char* Unit;
        const char* File;
        const char* Form;
        const char* Kind;
    };
    const Want wanted[] = {
        {"Main", "/p/Main.pas", "frmMain", ""},
        {"Data", "/p/data/Data.pas", "dmData", "TDataModule"},
        {"Helpers", "/p/Helpers.pas", "", ""},
        {"Quote", "/p/It's.pas", "Form2", ""},
    };
    // Fatal on a mismatch, because the loop below indexes Units() by the positions in wanted.
    ASSERT_EQ(p.Units().size(), std::size(wanted)); // Forms, a library unit, is not the project's
    for (size_t i = 0; i < std::size(wanted); ++i) {
        const TProjectUnit& u = p.Units()[i];
        EXPECT_EQ(u.UnitName, wanted[i].Unit);
        EXPECT_EQ(u.FileName, wanted[i].File);
        EXPECT_EQ(u.FormName, wanted[i].Form);
        EXPECT_EQ(u.FormKind, wanted[i].Kind);
    }
    EXPECT_TRUE(p.Units()[1].IsDataModule());
    EXPECT_FALSE(p.Units()[2].HasForm());
    // The result points at the element inside Units() itself. Paths are compared with their case,
    // so helpers.pas finds nothing.
    EXPECT_EQ(p.FindUnit("/p/Helpers.pas"), &p.Units()[2]);
    EXPECT_EQ(p.FindUnit("/p/helpers.pas"), nullptr);
}

TEST(ProjectFile, ProjectWithoutUsesHasNoUnits) {
    EXPECT_TRUE(TProject::Parse("program P;\nbegin\nend.\n", "/p/P.dpr").Units().empty());
}

TEST(ProjectFile, MalformedUsesClauseNamesTheLine) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"unit X;", "P.dpr(1): 'program' expected"},
        {"program;", "P.dpr(1): project name expected"},
        {"program P\nuses A;", "P.dpr(2): ';' expected"},
        {"program P;\nuses\n  A in 'A.pas' {Form1}\n  B in 'B.pas';",
         "P.dpr(4): ',' or ';' expected"},
        {"program P;\nuses A in B;", "P.dpr(2): file name expected after 'in'"},
        {"program P;\nuses A in 'A.pas", "P.dpr(2): unterminated string"},
        {"program P;\nuses A in 'A.pas' {Form1", "P.dpr(2): unterminated comment"},
        {"program P;\nuses\n  A in 'A.pas',\n  ;", "P.dpr(4): unit name expected"},
    };
    for (const Case& c : cases) {
        try {
            TProject::Parse(c.Text, "/p/P.dpr");
            ADD_FAILURE() << "no error for: " << c.Text;
        } catch (const host::EProjectError& e) {
            EXPECT_EQ(e.Message, c.Message) << c.Text;
        }
    }
}

TEST(ProjectFile, UnreadableFileIsAnInOutError) {
    testsupport::TempDir dir;
    // A file that cannot be read is told apart from one that is malformed, which raises
    // EProjectError.
    EXPECT_THROW(TProject::LoadFromFile(dir / "Missing.dpr"), EInOutError);
}

TEST(ProjectFolder, EveryUnitWithTheFormItsFormFileDeclares) {
    testsupport::TempDir dir;
    WriteFile(dir / "Main.pas", "unit Main;\ninterface\ntype TfrmMain = class(TForm) end;\n");
    WriteFile(dir / "Main.dfm", "object frmMain: TfrmMain\n  Left = 1\nend\n");
    // TDataModule stands only in the unit's source, as Data.lfm names just the class TdmData. The
    // kind must therefore be read from the class declaration, here with blanks around the
    // parentheses.
    WriteFile(dir / "Data.pas", "unit Data;\ntype\n  TdmData = class ( TDataModule )\n  end;\n");
    WriteFile(dir / "Data.lfm", "object dmData: TdmData\nend\n");
    WriteFile(dir / "Util.pas", "unit Util;\n");
    WriteFile(dir / "notes.txt", "not a unit");
    TProject p = TProject::FromFolder(dir.Path());
    // The text file is not counted. The units come as Data, Main, Util, although Main was written
    // first.
    ASSERT_EQ(p.Units().size(), 3u);
    EXPECT_EQ(p.Units()[0].UnitName, "Data");
    EXPECT_EQ(p.Units()[0].FormName, "dmData");
    EXPECT_TRUE(p.Units()[0].IsDataModule());
    EXPECT_EQ(p.Units()[1].FormName, "frmMain");
    EXPECT_FALSE(p.Units()[1].IsDataModule());
    EXPECT_EQ(p.Units()[2].UnitName, "Util");
    EXPECT_FALSE(p.Units()[2].HasForm());
    EXPECT_EQ(p.Units()[2].FileName, dir / "Util.pas");
}

} // namespace
