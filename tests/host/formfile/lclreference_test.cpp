// Small Lazarus forms, each table a rule of the Lazarus component library's layout: where the
// stand-in IDE puts their controls is what the library measured (tools/lclbounds under a virtual
// X server), and the library is asked again where it is installed. A form of several files is
// an inheriting form, its base form's file first.

#include "formtext/formreader.h"
#include "formtext/formwriter.h"
#include "host/formfile/formbinding.h"
#include "support/formtestutil.h"

#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A control's outer top-left corner in the form's client area, and its size.
struct TStand {
    const char* Name;
    int X, Y, Width, Height;
};

struct TCase {
    const char* What;
    std::vector<std::string> Files; // base form's first
    std::vector<TStand> Stands;
};

std::string Text(const formtest::TPlace& p) {
    return std::to_string(p.X) + "," + std::to_string(p.Y) + " " + std::to_string(p.Width) + "x" +
           std::to_string(p.Height);
}

std::string Text(const TStand& s) {
    return Text(formtest::TPlace{0, 0, s.Width, s.Height, s.X, s.Y});
}

formtest::TPlaces PlacesOf(TComponent* root) {
    formtest::TPlaces places;
    auto* form = dynamic_cast<TWinControl*>(root);
    const TPoint origin = form->ClientOrigin();
    for (int i = 0; i < root->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(root->Components(i));
        if (!c || !c->Parent())
            continue;
        const TPoint p = c->Parent()->ClientOrigin();
        places[UpperCase(c->Name())] = {c->Left(),
                                        c->Top(),
                                        c->Width(),
                                        c->Height(),
                                        p.X - origin.X + c->Left(),
                                        p.Y - origin.Y + c->Top()};
    }
    return places;
}

// Reads each case as the IDE reads it, checks the places, and that saving the unchanged form
// writes its file back byte for byte; then asks the library.
void CheckWithTheLibrary(const std::vector<TCase>& cases) {
    formtest::ScratchDir dir;
    std::vector<std::vector<fs::path>> forms;
    for (size_t i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.What);
        std::vector<fs::path> files;
        TFormAncestry ancestry;
        for (size_t j = 0; j < c.Files.size(); ++j) {
            files.push_back(dir /
                            ("Case" + std::to_string(i) + "Level" + std::to_string(j) + ".lfm"));
            formtest::WriteFile(files.back(), c.Files[j]);
            if (j + 1 < c.Files.size())
                ancestry.Ancestors.push_back(std::make_shared<const FormDocument>(
                    ReadFormText(c.Files[j], files.back().string())));
        }
        forms.push_back(files);
        auto binding = TFormBinding::Load(ReadFormText(c.Files.back(), files.back().string()),
                                          TForm::ClassInfo(), nullptr, std::move(ancestry));
        std::unique_ptr<TComponent> root = binding->TakeRoot();
        const formtest::TPlaces ours = PlacesOf(root.get());
        for (const TStand& s : c.Stands) {
            const auto found = ours.find(UpperCase(s.Name));
            ASSERT_NE(found, ours.end()) << s.Name;
            EXPECT_EQ(Text(found->second), Text(s)) << s.Name;
        }
        binding->Sync();
        EXPECT_EQ(WriteFormText(binding->Document()), c.Files.back());
    }
    const formtest::CheckResult run = formtest::RunLclBounds(forms);
    if (run.ExitCode == 3)
        GTEST_SKIP() << "skipped the library's own check: the Lazarus component library or Xvfb "
                        "is not installed";
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const auto library = formtest::ParseLclBounds(run.Output);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].What);
        const auto form = library.find(forms[i].back());
        ASSERT_NE(form, library.end()) << run.Output;
        for (const TStand& s : cases[i].Stands) {
            const auto found = form->second.find(UpperCase(s.Name));
            ASSERT_NE(found, form->second.end()) << s.Name;
            EXPECT_EQ(Text(found->second), Text(s)) << "the library's " << s.Name;
        }
    }
}

// A form of the given font (a line of the file, or none) holding a page control, placed as the
// given lines say, with a button on its first page and a page control inside a panel on its
// second.
std::string PagesForm(const std::string& font, const std::string& placing = "") {
    return R"(object Form1: TForm1
  Left = 10
  Height = 400
  Top = 10
  Width = 500
)" + font + R"(  object PageControl1: TPageControl
    Left = 8
    Height = 300
    Top = 8
    Width = 400
    ActivePage = TabSheet1
)" + placing +
           R"(    TabIndex = 0
    TabOrder = 0
    object TabSheet1: TTabSheet
      Caption = 'First'
      object Button1: TButton
        Left = 10
        Height = 25
        Top = 10
        Width = 75
        TabOrder = 0
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Second'
      object Panel1: TPanel
        Left = 4
        Height = 250
        Top = 4
        Width = 380
        BevelOuter = bvNone
        TabOrder = 0
        object PageControl2: TPageControl
          Left = 5
          Height = 200
          Top = 5
          Width = 300
          ActivePage = TabSheet3
          TabIndex = 0
          TabOrder = 0
          object TabSheet3: TTabSheet
            Caption = 'Inner'
          end
        end
      end
    end
  end
end
)";
}

TEST(LclReference, ATabSheetLiesBelowTabsAsTallAsTheirFontsLineInsideAFrameOfTwo) {
    // The sheets of a control 400x300 at 8,8; the inner one 300x200 at 5,5 in a panel at 4,4 of
    // the second sheet. The default font is 10 points.
    CheckWithTheLibrary({
        {"the default font",
         {PagesForm("")},
         {{"TabSheet1", 10, 37, 396, 269},
          {"Button1", 20, 47, 75, 25},
          {"TabSheet3", 21, 75, 296, 169}}},
        {"8 points, given by the form",
         {PagesForm("  Font.Height = -11\n")},
         {{"TabSheet1", 10, 34, 396, 272},
          {"Button1", 20, 44, 75, 25},
          {"TabSheet3", 21, 69, 296, 172}}},
        {"a larger font",
         {PagesForm("  Font.Height = -18\n")},
         {{"TabSheet1", 10, 42, 396, 264}, {"TabSheet3", 21, 85, 296, 164}}},
        {"aligned to the form's client area with room around",
         {PagesForm("", "    Align = alClient\n    BorderSpacing.Around = 6\n")},
         {{"PageControl1", 6, 6, 488, 388}, {"TabSheet1", 8, 35, 484, 357}}},
    });
}

constexpr const char* kBaseForm = R"(object FBase: TFBase
  Left = 200
  Height = 500
  Top = 100
  Width = 700
  Caption = 'FBase'
  ClientHeight = 500
  ClientWidth = 700
  Font.Height = -11
  Font.Name = 'Tahoma'
  object PageControl: TPageControl
    Left = 0
    Height = 500
    Top = 0
    Width = 700
    ActivePage = PaginaGrid
    Align = alClient
    TabIndex = 0
    TabOrder = 0
    object PaginaGrid: TTabSheet
      Caption = 'PaginaGrid'
    end
  end
end
)";

// What an inheriting form's file puts on a sheet: two panels, one inside the other, a group box
// with a button and a page control.
constexpr const char* kSheetContent = R"(      object Panel1: TPanel
        Left = 0
        Height = 100
        Top = 0
        Width = 200
        TabOrder = 0
        object Panel2: TPanel
          Left = 10
          Height = 50
          Top = 10
          Width = 100
          BevelOuter = bvNone
          TabOrder = 0
        end
      end
      object GroupBox1: TGroupBox
        Left = 210
        Height = 100
        Top = 0
        Width = 200
        Caption = 'Box'
        TabOrder = 1
        object Button2: TButton
          Left = 6
          Height = 25
          Top = 4
          Width = 80
          TabOrder = 0
        end
      end
      object PageControl2: TPageControl
        Left = 210
        Height = 200
        Top = 110
        Width = 300
        ActivePage = TabSheet3
        TabIndex = 0
        TabOrder = 2
        object TabSheet3: TTabSheet
          Caption = 'Inner'
        end
      end
)";

std::string Inheriting(bool newSheet) {
    return std::string("inherited FForm: TFForm\n  inherited PageControl: TPageControl\n") +
           (newSheet ? "    object PaginaEdits: TTabSheet[1]\n      Caption = 'PaginaEdits'\n"
                     : "    inherited PaginaGrid: TTabSheet\n") +
           kSheetContent + "    end\n  end\nend\n";
}

TEST(LclReference, ASheetAnInheritingFormAddsToItsAncestorsPageControlKeepsTheDefaultStyle) {
    // The library made the sheet's window before its file was read, and what it holds keeps
    // the default font's room over captions and tabs, and a panel's 2 pixel frame; what an
    // inheriting form puts on a sheet of its ancestor's is laid out as any.
    CheckWithTheLibrary({
        {"on a sheet of the inheriting form's own",
         {kBaseForm, Inheriting(true)},
         {{"PaginaEdits", 2, 26, 696, 472},
          {"Panel1", 2, 26, 200, 100},
          {"Panel2", 14, 38, 100, 50},
          {"Button2", 220, 47, 80, 25},
          {"TabSheet3", 214, 165, 296, 169}}},
        {"on a sheet of the ancestor's",
         {kBaseForm, Inheriting(false)},
         {{"Panel1", 2, 26, 200, 100},
          {"Panel2", 12, 36, 100, 50},
          {"Button2", 220, 44, 80, 25},
          {"TabSheet3", 214, 162, 296, 172}}},
    });
}

// A form whose file states a client area taller than the menu bar of the library leaves.
constexpr const char* kAnchors = R"(object Form1: TForm1
  Left = 10
  Height = 400
  Top = 10
  Width = 500
  ClientHeight = 380
  ClientWidth = 500
  Menu = MainMenu1
  object Button1: TButton
    Left = 10
    Height = 25
    Top = 340
    Width = 75
    Anchors = [akLeft, akBottom]
    TabOrder = 0
  end
  object Panel1: TPanel
    Left = 100
    Height = 300
    Top = 0
    Width = 400
    Anchors = [akTop, akLeft, akRight, akBottom]
    ClientHeight = 300
    ClientWidth = 400
    TabOrder = 1
    object Button2: TButton
      Left = 300
      Height = 25
      Top = 250
      Width = 75
      Anchors = [akRight, akBottom]
      TabOrder = 0
    end
    object Button3: TButton
      Left = 10
      Height = 25
      Top = 100
      Width = 75
      Anchors = []
      TabOrder = 1
    end
  end
  object MainMenu1: TMainMenu
    object MenuFile: TMenuItem
      Caption = 'File'
    end
  end
end
)";

TEST(LclReference, AnchoredControlsFollowTheirParentFromTheClientSizeItsFileStates) {
    // The library's menu bar is 27 pixels: 7 less client area than the file's.
    CheckWithTheLibrary({
        {"a form with a menu",
         {kAnchors},
         {{"Button1", 10, 333, 75, 25},
          {"Panel1", 100, 0, 400, 293},
          {"Button2", 400, 243, 75, 25},
          {"Button3", 110, 97, 75, 25}}},
    });
}

// Panels whose aligned controls are more than they hold: a left one of 250 and two right ones of
// 100 in 300, a top one of 80 and two bottom ones of 30 in 100.
constexpr const char* kCrowded = R"(object Form1: TForm1
  Left = 10
  Height = 300
  Top = 10
  Width = 400
  object Panel1: TPanel
    Left = 0
    Height = 40
    Top = 0
    Width = 300
    BevelOuter = bvNone
    ClientHeight = 40
    ClientWidth = 300
    TabOrder = 0
    object Left1: TSpeedButton
      Left = 0
      Height = 40
      Top = 0
      Width = 250
      Align = alLeft
    end
    object Right1: TSpeedButton
      Left = 200
      Height = 40
      Top = 0
      Width = 100
      Align = alRight
    end
    object Right2: TSpeedButton
      Left = 150
      Height = 40
      Top = 0
      Width = 100
      Align = alRight
    end
  end
  object Panel2: TPanel
    Left = 0
    Height = 100
    Top = 50
    Width = 60
    BevelOuter = bvNone
    ClientHeight = 100
    ClientWidth = 60
    TabOrder = 1
    object Top1: TSpeedButton
      Left = 0
      Height = 80
      Top = 0
      Width = 60
      Align = alTop
    end
    object Bottom1: TSpeedButton
      Left = 0
      Height = 30
      Top = 70
      Width = 60
      Align = alBottom
    end
    object Bottom2: TSpeedButton
      Left = 0
      Height = 30
      Top = 40
      Width = 60
      Align = alBottom
    end
  end
end
)";

TEST(LclReference, AlignedControlsThatMeetTheOtherSidesStopAtItsLast) {
    CheckWithTheLibrary({
        {"more than the panels hold",
         {kCrowded},
         {{"Left1", 0, 0, 250, 40},
          {"Right1", 200, 0, 100, 40},
          {"Right2", 150, 0, 100, 40},
          {"Top1", 0, 50, 60, 80},
          {"Bottom1", 0, 120, 60, 30},
          {"Bottom2", 0, 100, 60, 30}}},
    });
}

constexpr const char* kStatusBars = R"(object Form1: TForm1
  Left = 10
  Height = 400
  Top = 10
  Width = 500
  object StatusBar1: TStatusBar
    Left = 0
    Height = 25
    Top = 375
    Width = 500
    Panels = <>
  end
  object StatusBar2: TStatusBar
    Left = 0
    Height = 40
    Top = 0
    Width = 500
    Align = alTop
    AutoSize = False
    Panels = <>
  end
end
)";

TEST(LclReference, AStatusBarSizedToItsContentIsAsTallAsTheSystemFontMakesIt) {
    CheckWithTheLibrary({
        {"a bar sized to its content and one not",
         {kStatusBars},
         {{"StatusBar1", 0, 379, 500, 21}, {"StatusBar2", 0, 0, 500, 40}}},
    });
}

TEST(LclReference, AControlPutOnSuchASheetOnceTheFormIsReadHasTheUsualStyle) {
    TFormAncestry ancestry;
    ancestry.Ancestors.push_back(
        std::make_shared<const FormDocument>(ReadFormText(kBaseForm, "Base.lfm")));
    auto binding = TFormBinding::Load(ReadFormText(Inheriting(true), "Form.lfm"),
                                      TForm::ClassInfo(), nullptr, std::move(ancestry));
    std::unique_ptr<TComponent> root = binding->TakeRoot();
    auto* sheet = dynamic_cast<TWinControl*>(root->FindComponent("PaginaEdits"));
    auto* read = dynamic_cast<TWinControl*>(root->FindComponent("Panel1"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ClientWidth(), 196);
    auto* added = new TPanel(root.get());
    added->SetBounds(0, 200, 200, 100);
    added->SetParent(sheet);
    EXPECT_EQ(added->ClientWidth(), 200);
    EXPECT_EQ(added->ClientHeight(), 100);
}

TEST(LclReference, ASheetFollowsItsTabsWhenTheFontChangesAfterReading) {
    auto binding =
        TFormBinding::Load(ReadFormText(PagesForm(""), "Form.lfm"), TForm::ClassInfo(), nullptr);
    std::unique_ptr<TComponent> root = binding->TakeRoot();
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    auto* sheet = dynamic_cast<TControl*>(root->FindComponent("TabSheet1"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->BoundsRect(), Bounds(2, 29, 396, 269));
    // The places the library gives the same file with this font (see above).
    form->Font()->SetHeight(-18);
    EXPECT_EQ(sheet->BoundsRect(), Bounds(2, 34, 396, 264));
}

} // namespace
