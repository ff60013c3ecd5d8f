// Which form file a unit opens: the one its resource directive names, of a conditional's
// branches the one the project's compiler takes, FireMonkey's .fmx as well; and nothing written
// for a form file that was never read.

#include "host/formfile/formfilestore.h"
#include "host/formfile/placeholder.h"
#include "host/formfile/projectfolder.h"
#include "host/ide/ide.h"
#include "host/project/formresource.h"
#include "support/formtestutil.h"

#include "platform/classes/component.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;

std::string UnitWith(std::string_view resources) {
    return "unit Main;\ninterface\nuses Forms;\ntype\n  TfrmMain = class(TForm)\n  end;\n"
           "implementation\n" +
           std::string(resources) + "\nend.\n";
}

std::string FormFile(std::string_view caption) {
    return "object frmMain: TfrmMain\n  Caption = '" + std::string(caption) + "'\nend\n";
}

class FormFileChoice : public formtest::ProjectFolderTest {
protected:
    void SetUp() override {
        StartIde();
        Ide->OnNote = [this](const std::string& note) { Notes.push_back(note); };
    }
    // Every file of the folder with its text.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const auto& e : fs::directory_iterator(Dir.Path()))
            files.insert(e.path().filename().string() + ":" + formtest::ReadFile(e.path()));
        return files;
    }
    fs::path WriteProject(const std::string& projectFile) {
        if (projectFile.ends_with(".dpr"))
            Write(projectFile, "program Shop;\nuses\n  Forms,\n  Main in 'Main.pas' {frmMain};\n"
                               "begin\nend.\n");
        else
            Write(projectFile, "program Shop;\nuses\n  Interfaces, Forms, Main;\nbegin\nend.\n");
        return Dir / projectFile;
    }

    std::vector<std::string> Notes;
};

TEST_F(FormFileChoice, AUnitWithBothFormFilesOpensTheOneItsDirectiveAndProjectName) {
    constexpr std::string_view kBoth =
        "{$IFDEF FPC}\n  {$R *.lfm}\n{$ELSE}\n  {$R *.dfm}\n{$ENDIF}";
    const struct {
        std::string_view Resources;
        const char* Project;
        const char* Caption;
    } cases[] = {
        {"{$R *.lfm}", "Shop.dpr", "lfm"},
        {"{$R *.dfm}", "Shop.lpr", "dfm"},
        {"{$R *.LFM}", "Shop.dpr", "lfm"},
        {kBoth, "Shop.lpr", "lfm"},
        {kBoth, "Shop.dpr", "dfm"},
        {"{$IFNDEF FPC}{$R *.dfm}{$ENDIF}\n{$IFDEF FPC}{$R *.lfm}{$ENDIF}", "Shop.lpr", "lfm"},
        {"{$IF DEFINED(FPC) OR DEFINED(LCL)}{$R *.lfm}{$ELSE}{$R *.dfm}{$IFEND}", "Shop.lpr",
         "lfm"},
        {"{$IF DEFINED(FPC) OR DEFINED(LCL)}{$R *.lfm}{$ELSE}{$R *.dfm}{$IFEND}", "Shop.dpr",
         "dfm"},
        // Range checks and a plain resource are not form files; a commented directive is none.
        {"{$R+}\n{$R *.res}\n// {$R *.dfm}\n{$R *.lfm}", "Shop.dpr", "lfm"},
        // A unit that says nothing: the .dfm, as before.
        {"", "Shop.lpr", "dfm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Resources) + " in " + c.Project);
        for (const auto& e : fs::directory_iterator(Dir.Path()))
            fs::remove(e.path());
        Write("Main.pas", UnitWith(c.Resources));
        Write("Main.dfm", FormFile("dfm"));
        Write("Main.lfm", FormFile("lfm"));
        Ide->OpenProject(WriteProject(c.Project));
        EXPECT_EQ(Ide->ProjectProblems(), std::vector<std::string>());
        host::TModule* module = Ide->FindModule(Dir / "Main.pas");
        ASSERT_NE(module, nullptr);
        ASSERT_NE(module->Root(), nullptr);
        auto* form = dynamic_cast<TCustomForm*>(module->Root());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Caption(), c.Caption);
        // What the recovery files and downloads are named after.
        EXPECT_EQ(Store->FormFileFor(Dir / "Main.pas"), Dir / ("Main." + std::string(c.Caption)));
        // A change goes into the file that was read, and nowhere else.
        form->SetCaption("changed");
        Ide->SaveModule(module);
        const std::string other = std::string(c.Caption) == "lfm" ? "dfm" : "lfm";
        EXPECT_EQ(formtest::ReadFile(Dir / ("Main." + other)), FormFile(other));
        EXPECT_NE(formtest::ReadFile(Dir / ("Main." + std::string(c.Caption))).find("'changed'"),
                  std::string::npos);
        Ide->CloseProject();
    }
}

constexpr std::string_view kFireMonkeyForm = "object Form3: TForm3\n"
                                             "  Left = 0\n"
                                             "  Top = 0\n"
                                             "  Caption = 'Form3'\n"
                                             "  ClientHeight = 480\n"
                                             "  ClientWidth = 640\n"
                                             "  FormFactor.Width = 320\n"
                                             "  FormFactor.Height = 480\n"
                                             "  FormFactor.Devices = [Desktop]\n"
                                             "  DesignerMasterStyle = 0\n"
                                             "  object Layout1: TLayout\n"
                                             "    Align = Top\n"
                                             "    Size.Width = 640.000000000000000000\n"
                                             "    Size.Height = 50.000000000000000000\n"
                                             "    Size.PlatformDefault = False\n"
                                             "    object Button1: TButton\n"
                                             "      Position.X = 8.000000000000000000\n"
                                             "      Position.Y = 12.500000000000000000\n"
                                             "      TabOrder = 0\n"
                                             "      Text = 'Go'\n"
                                             "    end\n"
                                             "  end\n"
                                             "end\n";

TEST_F(FormFileChoice, AFireMonkeyFormOpensWithPlaceholdersAndSavesAsItsOwnFile) {
    Write("Unit3.pas", "unit Unit3;\ninterface\nuses FMX.Forms, FMX.Controls, FMX.Layouts;\ntype\n"
                       "  TForm3 = class(TForm)\n    Layout1: TLayout;\n    Button1: TButton;\n"
                       "  end;\nimplementation\n{$R *.fmx}\nend.\n");
    Write("Unit3.fmx", kFireMonkeyForm);
    Write("Shop.dpr", "program Shop;\nuses\n  FMX.Forms,\n  Unit3 in 'Unit3.pas' {Form3};\n"
                      "begin\nend.\n");
    const std::set<std::string> before = Files();
    Ide->OpenProject(Dir / "Shop.dpr");
    EXPECT_EQ(Ide->ProjectProblems(), std::vector<std::string>());
    host::TModule* module = Ide->FindModule(Dir / "Unit3.pas");
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->Root(), nullptr);
    auto* form = dynamic_cast<TControl*>(module->Root());
    EXPECT_EQ(form->ClientWidth(), 640);
    // TButton is FireMonkey's, not the library's button of that name.
    auto* button = dynamic_cast<TControl*>(module->Root()->FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsPlaceholder(button));
    EXPECT_EQ(button->Parent(), module->Root()->FindComponent("Layout1"));
    EXPECT_EQ(button->Left(), 8);
    EXPECT_EQ(dynamic_cast<TControl*>(module->Root()->FindComponent("Layout1"))->Height(), 50);
    Ide->SaveModule(module);
    EXPECT_EQ(Files(), before);
}

TEST_F(FormFileChoice, AUnitWhoseNamedFormFileIsMissingOpensWithoutAFormAndWritesNone) {
    Write("Unit3.pas", "unit Unit3;\ninterface\ntype\n  TForm3 = class(TForm)\n  end;\n"
                       "implementation\n{$R *.fmx}\nend.\n");
    Write("Shop.dpr", "program Shop;\nuses\n  FMX.Forms,\n  Unit3 in 'Unit3.pas' {Form3};\n"
                      "begin\nend.\n");
    const std::set<std::string> before = Files();
    Ide->OpenProject(Dir / "Shop.dpr");
    EXPECT_EQ(Ide->ProjectProblems(), std::vector<std::string>());
    host::TModule* module = Ide->FindModule(Dir / "Unit3.pas");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Root(), nullptr);
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_NE(Notes[0].find("Unit3.fmx"), std::string::npos) << Notes[0];
    Ide->SaveModule(module);
    EXPECT_EQ(Files(), before);
}

} // namespace
