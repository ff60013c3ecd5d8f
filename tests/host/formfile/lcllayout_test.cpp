// The layout a form gets from the library its file comes from: a Lazarus file (.lfm) is laid out
// by the Lazarus component library's rules, a Delphi file by Delphi's. Small forms read by the
// real loader, each showing one rule.

#include "host/formfile/loadedform.h"
#include "host/formfile/placeholder.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/form.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/pagecontrol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using formtest::OnForm;
using TLoaded = formtest::TLoadedForm;

using formtest::LoadForm;

constexpr const char* kLabels = "object Form1: TForm1\n"
                                "  Left = 10\n"
                                "  Height = 200\n"
                                "  Top = 10\n"
                                "  Width = 300\n"
                                "  object Label1: TLabel\n"
                                "    Left = 8\n"
                                "    Height = 17\n"
                                "    Top = 8\n"
                                "    Width = 120\n"
                                "    Caption = 'Started Before'\n"
                                "  end\n"
                                "  object Label2: TLabel\n"
                                "    Left = 8\n"
                                "    Top = 40\n"
                                "    Caption = 'Measured'\n"
                                "  end\n"
                                "end\n";

TEST(LclLayout, AnAutoSizedLabelKeepsItsFilesSizeUntilItsCaptionChanges) {
    for (const char* file : {"Unit1.lfm", "Unit1.dfm"}) {
        SCOPED_TRACE(file);
        TLoaded l = LoadForm(kLabels, file);
        auto* label = l.Find<TLabel>("Label1");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->AutoSize());
        EXPECT_EQ(label->BoundsRect(), Bounds(8, 8, 120, 17));
        // One read without a size still takes its caption's.
        auto* measured = l.Find<TLabel>("Label2");
        const int measuredWidth = measured->Width();
        EXPECT_GT(measuredWidth, 0);
        EXPECT_NE(measuredWidth, 65) << "the default width stayed";
        label->SetCaption("Started");
        EXPECT_LT(label->Width(), 120);
        EXPECT_NE(label->Height(), 0);
    }
}

constexpr const char* kGroupBox = "object Form1: TForm1\n"
                                  "  Left = 10\n"
                                  "  Height = 200\n"
                                  "  Top = 10\n"
                                  "  Width = 300\n"
                                  "  object GroupBox1: TGroupBox\n"
                                  "    Left = 8\n"
                                  "    Height = 105\n"
                                  "    Top = 8\n"
                                  "    Width = 185\n"
                                  "    Caption = 'Totals'\n"
                                  "    ClientHeight = 87\n"
                                  "    ClientWidth = 181\n"
                                  "    object Edit1: TEdit\n"
                                  "      Left = 6\n"
                                  "      Height = 23\n"
                                  "      Top = 4\n"
                                  "      Width = 80\n"
                                  "    end\n"
                                  "  end\n"
                                  "end\n";

TEST(LclLayout, AGroupBoxsChildrenStartBelowItsCaptionInALazarusFileOnly) {
    struct TCase {
        const char* File;
        TPoint Edit;
        int ClientWidth, ClientHeight;
    };
    // The Lazarus library's client area lies inside the frame and below the caption; Delphi's
    // is the whole box, which only alignment keeps the caption out of.
    for (const TCase& c : {TCase{"Unit1.lfm", Point(16, 29), 181, 86},
                           TCase{"Unit1.dfm", Point(14, 12), 185, 105}}) {
        SCOPED_TRACE(c.File);
        TLoaded l = LoadForm(kGroupBox, c.File);
        auto* edit = l.Find<TControl>("Edit1");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->BoundsRect(), Bounds(6, 4, 80, 23));
        EXPECT_EQ(OnForm(edit), c.Edit);
        auto* box = l.Find<TGroupBox>("GroupBox1");
        EXPECT_EQ(box->ClientWidth(), c.ClientWidth);
        EXPECT_EQ(box->ClientHeight(), c.ClientHeight);
    }
}

constexpr const char* kMenuForm = "object Form1: TForm1\n"
                                  "  Left = 10\n"
                                  "  Height = 482\n"
                                  "  Top = 10\n"
                                  "  Width = 879\n"
                                  "  Caption = 'Orders'\n"
                                  "  ClientHeight = 463\n"
                                  "  ClientWidth = 879\n"
                                  "  Menu = MainMenu1\n"
                                  "  object MainMenu1: TMainMenu\n"
                                  "    object MenuFile: TMenuItem\n"
                                  "      Caption = 'File'\n"
                                  "    end\n"
                                  "  end\n"
                                  "end\n";

TEST(LclLayout, ALazarusFormsWidthAndHeightAreItsClientsWithTheMenuBar) {
    TLoaded l = LoadForm(kMenuForm, "Unit1.lfm");
    TForm* form = l.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ClientWidth(), 879);
    EXPECT_EQ(form->ClientHeight(), 482 - LclMenuBarHeight);
    // As the Object Inspector shows them.
    EXPECT_EQ(GetOrdProp(form, GetPropInfo(form, "Width")), 879);
    EXPECT_EQ(GetOrdProp(form, GetPropInfo(form, "Height")), 482);
    SetOrdProp(form, GetPropInfo(form, "Width"), 800);
    EXPECT_EQ(form->ClientWidth(), 800);
    const std::string written = l.Written();
    EXPECT_NE(written.find("  Width = 800\n"), std::string::npos) << written;
    EXPECT_NE(written.find("  ClientWidth = 800\n"), std::string::npos) << written;

    // A Delphi form's are its window's.
    TLoaded d = LoadForm(kMenuForm, "Unit1.dfm");
    EXPECT_EQ(GetOrdProp(d.Form(), GetPropInfo(d.Form(), "Width")), d.Form()->Width());
    EXPECT_EQ(d.Form()->ClientWidth(), 879);
}

constexpr const char* kPages = "object Form1: TForm1\n"
                               "  Left = 10\n"
                               "  Height = 300\n"
                               "  Top = 10\n"
                               "  Width = 400\n"
                               "  object PageControl1: TPageControl\n"
                               "    Left = 0\n"
                               "    Height = 300\n"
                               "    Top = 0\n"
                               "    Width = 400\n"
                               "    ActivePage = TabSheet1\n"
                               "    TabIndex = 0\n"
                               "    object TabSheet1: TTabSheet\n"
                               "      Caption = 'First'\n"
                               "      ClientHeight = 272\n"
                               "      ClientWidth = 392\n"
                               "      object Button1: TButton\n"
                               "        Left = 10\n"
                               "        Height = 25\n"
                               "        Top = 10\n"
                               "        Width = 75\n"
                               "      end\n"
                               "    end\n"
                               "  end\n"
                               "end\n";

// The page control of kPages without its tabs.
std::string WithoutTabs() {
    std::string text = kPages;
    text.insert(text.find("    ActivePage = TabSheet1\n"), "    ShowTabs = False\n");
    return text;
}

TEST(LclLayout, ATabSheetFillsWhatTheLibrarysTabsAndFrameLeave) {
    struct TCase {
        std::string Text;
        const char* File;
        TRect Sheet;
    };
    for (const TCase& c : {TCase{kPages, "Unit1.lfm", Bounds(2, 29, 396, 269)},
                           TCase{kPages, "Unit1.dfm", Bounds(4, 24, 392, 272)},
                           TCase{WithoutTabs(), "Unit1.lfm", Bounds(2, 2, 396, 296)}}) {
        SCOPED_TRACE(c.File);
        TLoaded l = LoadForm(c.Text, c.File);
        auto* sheet = l.Find<TTabSheet>("TabSheet1");
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->BoundsRect(), c.Sheet);
        EXPECT_EQ(OnForm(l.Find<TControl>("Button1")), Point(c.Sheet.Left + 10, c.Sheet.Top + 10));
        auto* pages = l.Find<TPageControl>("PageControl1");
        EXPECT_EQ(pages->TabRect(0).Width() > 0, pages->ShowTabs());
    }
}

constexpr const char* kToolBar = "object Form1: TForm1\n"
                                 "  Left = 10\n"
                                 "  Height = 300\n"
                                 "  Top = 10\n"
                                 "  Width = 400\n"
                                 "  object ToolBar1: TToolBar\n"
                                 "    Left = 0\n"
                                 "    Height = 34\n"
                                 "    Top = 0\n"
                                 "    Width = 400\n"
                                 "    ButtonHeight = 30\n"
                                 "    ButtonWidth = 32\n"
                                 "    object Open: TToolButton\n"
                                 "      Left = 1\n"
                                 "      Top = 2\n"
                                 "    end\n"
                                 "    object Gap: TToolButton\n"
                                 "      Left = 33\n"
                                 "      Top = 2\n"
                                 "      Style = tbsSeparator\n"
                                 "    end\n"
                                 "    object Line: TToolButton\n"
                                 "      Left = 41\n"
                                 "      Top = 2\n"
                                 "      Style = tbsDivider\n"
                                 "    end\n"
                                 "    object Recent: TToolButton\n"
                                 "      Left = 46\n"
                                 "      Top = 2\n"
                                 "      Style = tbsDropDown\n"
                                 "    end\n"
                                 "  end\n"
                                 "end\n";

TEST(LclLayout, ALazarusToolButtonTakesItsBarsButtonSizeOrItsStylesWidth) {
    struct TCase {
        const char* Name;
        TRect Lazarus;
    };
    TLoaded l = LoadForm(kToolBar, "Unit1.lfm");
    TLoaded d = LoadForm(kToolBar, "Unit1.dfm");
    for (const TCase& c :
         {TCase{"Open", Bounds(1, 2, 32, 30)}, TCase{"Gap", Bounds(33, 2, 8, 30)},
          TCase{"Line", Bounds(41, 2, 5, 30)}, TCase{"Recent", Bounds(46, 2, 32 + 12, 30)}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(l.Find<TControl>(c.Name)->BoundsRect(), c.Lazarus);
        // A Delphi file gives each button its size; without one it keeps the default.
        EXPECT_EQ(d.Find<TControl>(c.Name)->Width(), 23);
    }
}

constexpr const char* kHidden = "object Form1: TForm1\n"
                                "  Left = 10\n"
                                "  Top = 10\n"
                                "  Height = 300\n"
                                "  Width = 400\n"
                                "  object Top1: TPanel\n"
                                "    Left = 0\n"
                                "    Height = 40\n"
                                "    Top = 0\n"
                                "    Width = 400\n"
                                "    Align = alTop\n"
                                "    Visible = False\n"
                                "  end\n"
                                "  object Rest: TPanel\n"
                                "    Left = 0\n"
                                "    Height = 200\n"
                                "    Top = 0\n"
                                "    Width = 300\n"
                                "    Align = alClient\n"
                                "  end\n"
                                "end\n";

TEST(LclLayout, AHiddenAlignedControlTakesItsRoomInTheDesigner) {
    for (const char* file : {"Unit1.lfm", "Unit1.dfm"}) {
        SCOPED_TRACE(file);
        TLoaded l = LoadForm(kHidden, file);
        EXPECT_FALSE(l.Find<TControl>("Top1")->Visible());
        const TForm* form = l.Form();
        EXPECT_EQ(l.Find<TControl>("Rest")->BoundsRect(),
                  Bounds(0, 40, form->ClientWidth(), form->ClientHeight() - 40));
    }
}

constexpr const char* kRibbon = "object Form1: TForm1\n"
                                "  Left = 10\n"
                                "  Top = 10\n"
                                "  ClientHeight = 300\n"
                                "  ClientWidth = 400\n"
                                "  object Ribbon1: TdxRibbon\n"
                                "    Left = 0\n"
                                "    Top = 0\n"
                                "    Width = 400\n"
                                "    Height = 160\n"
                                "    Align = alTop\n"
                                "    object Tab1: TdxRibbonTab\n"
                                "      Left = 0\n"
                                "      Top = 24\n"
                                "      Width = 300\n"
                                "      Height = 100\n"
                                "      Align = alClient\n"
                                "    end\n"
                                "    object Bar1: TToolBar\n"
                                "      Left = 300\n"
                                "      Top = 24\n"
                                "      Width = 100\n"
                                "      Height = 29\n"
                                "    end\n"
                                "  end\n"
                                "end\n";

TEST(LclLayout, APlaceholderContainerLeavesItsChildrenWhereTheFileHasThem) {
    TLoaded l = LoadForm(kRibbon, "Unit1.dfm");
    auto* ribbon = l.Find<TControl>("Ribbon1");
    ASSERT_NE(ribbon, nullptr);
    EXPECT_TRUE(IsPlaceholder(ribbon));
    EXPECT_EQ(ribbon->BoundsRect(), Bounds(0, 0, 400, 160));
    EXPECT_EQ(l.Find<TControl>("Tab1")->BoundsRect(), Bounds(0, 24, 300, 100));
    // A tool bar is aligned to the top unless its file says otherwise.
    EXPECT_EQ(l.Find<TControl>("Bar1")->BoundsRect(), Bounds(300, 24, 100, 29));
}

TEST(LclLayout, AControlBarsBandsStandWhereTheFileHasThem) {
    std::string text = kRibbon;
    text.replace(text.find("TdxRibbon\n"), 10, "TControlBar\n");
    TLoaded l = LoadForm(text, "Unit1.dfm");
    ASSERT_FALSE(IsPlaceholder(l.Find<TControl>("Ribbon1")));
    EXPECT_EQ(l.Find<TControl>("Tab1")->BoundsRect(), Bounds(0, 24, 300, 100));
    EXPECT_EQ(l.Find<TControl>("Bar1")->BoundsRect(), Bounds(300, 24, 100, 29));
}

} // namespace

constexpr const char* kMargins = "object Form1: TForm1\n"
                                 "  Left = 10\n"
                                 "  Top = 10\n"
                                 "  ClientHeight = 200\n"
                                 "  ClientWidth = 300\n"
                                 "  object Panel1: TPanel\n"
                                 "    Left = 0\n"
                                 "    Top = 0\n"
                                 "    Width = 300\n"
                                 "    Height = 100\n"
                                 "    Align = alTop\n"
                                 "    BevelOuter = bvNone\n"
                                 "    object Box1: TPanel\n"
                                 "      AlignWithMargins = True\n"
                                 "      Left = 0\n"
                                 "      Top = 0\n"
                                 "      Width = 85\n"
                                 "      Height = 25\n"
                                 "      Margins.Left = 10\n"
                                 "      Margins.Top = 10\n"
                                 "      Margins.Right = 10\n"
                                 "      Margins.Bottom = 10\n"
                                 "      Align = alLeft\n"
                                 "    end\n"
                                 "    object Box2: TPanel\n"
                                 "      AlignWithMargins = True\n"
                                 "      Left = 115\n"
                                 "      Top = 10\n"
                                 "      Width = 85\n"
                                 "      Height = 80\n"
                                 "      Margins.Left = 10\n"
                                 "      Margins.Top = 10\n"
                                 "      Margins.Right = 10\n"
                                 "      Margins.Bottom = 10\n"
                                 "      Align = alLeft\n"
                                 "    end\n"
                                 "    object Box3: TPanel\n"
                                 "      Left = 250\n"
                                 "      Top = 0\n"
                                 "      Width = 50\n"
                                 "      Height = 100\n"
                                 "      Margins.Left = 10\n"
                                 "      Align = alRight\n"
                                 "    end\n"
                                 "    object Edit1: TEdit\n"
                                 "      AlignWithMargins = True\n"
                                 "      Left = 213\n"
                                 "      Top = 3\n"
                                 "      Width = 34\n"
                                 "      Height = 94\n"
                                 "      Align = alClient\n"
                                 "    end\n"
                                 "  end\n"
                                 "end\n";

TEST(LclLayout, ADelphiControlAlignedWithMarginsKeepsThemFree) {
    struct TCase {
        const char* Name;
        TRect Bounds;
    };
    // Delphi's Margins count only with AlignWithMargins, and are 3 on each side unless set.
    TLoaded l = LoadForm(kMargins, "Unit1.dfm");
    for (const TCase& c :
         {TCase{"Box1", Bounds(10, 10, 85, 80)}, TCase{"Box2", Bounds(115, 10, 85, 80)},
          TCase{"Box3", Bounds(250, 0, 50, 100)}, TCase{"Edit1", Bounds(213, 3, 34, 94)}}) {
        SCOPED_TRACE(c.Name);
        auto* control = l.Find<TControl>(c.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->BoundsRect(), c.Bounds);
    }
    EXPECT_EQ(l.Written(), kMargins);
}

constexpr const char* kBorderSpacing = "object Form1: TForm1\n"
                                       "  Left = 10\n"
                                       "  Height = 200\n"
                                       "  Top = 10\n"
                                       "  Width = 300\n"
                                       "  ClientHeight = 200\n"
                                       "  ClientWidth = 300\n"
                                       "  object Top1: TPanel\n"
                                       "    Left = 0\n"
                                       "    Height = 40\n"
                                       "    Top = 0\n"
                                       "    Width = 300\n"
                                       "    Align = alTop\n"
                                       "    BorderSpacing.Around = 6\n"
                                       "    BevelOuter = bvNone\n"
                                       "    TabOrder = 0\n"
                                       "  end\n"
                                       "  object Left1: TPanel\n"
                                       "    Left = 0\n"
                                       "    Height = 25\n"
                                       "    Top = 0\n"
                                       "    Width = 60\n"
                                       "    Align = alLeft\n"
                                       "    BorderSpacing.Left = 4\n"
                                       "    BorderSpacing.Top = 2\n"
                                       "    BorderSpacing.Around = 5\n"
                                       "    TabOrder = 1\n"
                                       "  end\n"
                                       "  object Left2: TPanel\n"
                                       "    Left = 100\n"
                                       "    Height = 25\n"
                                       "    Top = 0\n"
                                       "    Width = 50\n"
                                       "    Align = alLeft\n"
                                       "    BorderSpacing.Around = 5\n"
                                       "    TabOrder = 2\n"
                                       "  end\n"
                                       "  object Rest: TMemo\n"
                                       "    Left = 0\n"
                                       "    Height = 25\n"
                                       "    Top = 0\n"
                                       "    Width = 50\n"
                                       "    Align = alClient\n"
                                       "    BorderSpacing.Right = 7\n"
                                       "    BorderSpacing.Bottom = 3\n"
                                       "    TabOrder = 3\n"
                                       "  end\n"
                                       "end\n";

TEST(LclLayout, ALazarusAlignedControlKeepsItsBorderSpacingTheLargerOfTwoNeighbours) {
    struct TCase {
        const char* Name;
        TRect Bounds;
    };
    // The library's own places for this file: Around adds to each side, and between two
    // neighbours the larger of their spacings stands (Top1 keeps 6 below, Left1 wants 7 above).
    TLoaded l = LoadForm(kBorderSpacing, "Unit1.lfm");
    for (const TCase& c :
         {TCase{"Top1", Bounds(6, 6, 288, 40)}, TCase{"Left1", Bounds(9, 53, 60, 142)},
          TCase{"Left2", Bounds(74, 52, 50, 143)}, TCase{"Rest", Bounds(129, 52, 164, 145)}}) {
        SCOPED_TRACE(c.Name);
        auto* control = l.Find<TControl>(c.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->BoundsRect(), c.Bounds);
    }
}

constexpr const char* kConstraints = "object Form1: TForm1\n"
                                     "  Left = 10\n"
                                     "  Height = 200\n"
                                     "  Top = 10\n"
                                     "  Width = 300\n"
                                     "  ClientHeight = 200\n"
                                     "  ClientWidth = 300\n"
                                     "  object Top1: TPanel\n"
                                     "    Left = 0\n"
                                     "    Height = 40\n"
                                     "    Top = 0\n"
                                     "    Width = 300\n"
                                     "    Align = alTop\n"
                                     "    Constraints.MaxWidth = 150\n"
                                     "    TabOrder = 0\n"
                                     "  end\n"
                                     "  object Left1: TPanel\n"
                                     "    Left = 0\n"
                                     "    Height = 160\n"
                                     "    Top = 40\n"
                                     "    Width = 50\n"
                                     "    Align = alLeft\n"
                                     "    Constraints.MinWidth = 80\n"
                                     "    TabOrder = 1\n"
                                     "  end\n"
                                     "  object Rest: TMemo\n"
                                     "    Left = 80\n"
                                     "    Height = 160\n"
                                     "    Top = 40\n"
                                     "    Width = 220\n"
                                     "    Align = alClient\n"
                                     "    Constraints.MaxHeight = 100\n"
                                     "    TabOrder = 2\n"
                                     "  end\n"
                                     "end\n";

TEST(LclLayout, AControlsConstraintsLimitTheSizeAlignmentGivesIt) {
    struct TCase {
        const char* Name;
        TRect Bounds;
    };
    // The library's own places for this file.
    TLoaded l = LoadForm(kConstraints, "Unit1.lfm");
    for (const TCase& c :
         {TCase{"Top1", Bounds(0, 0, 150, 40)}, TCase{"Left1", Bounds(0, 40, 80, 160)},
          TCase{"Rest", Bounds(80, 40, 220, 100)}}) {
        SCOPED_TRACE(c.Name);
        auto* control = l.Find<TControl>(c.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->BoundsRect(), c.Bounds);
    }
    // Whatever sets the size later keeps within them too.
    l.Find<TControl>("Left1")->SetWidth(20);
    EXPECT_EQ(l.Find<TControl>("Left1")->Width(), 80);
    EXPECT_EQ(l.Written(), kConstraints);
}

// An inheriting form read without its ancestor's file: the panel's size is the ancestor's.
std::string InheritedPanel(const char* size) {
    return std::string("inherited Form2: TForm2\n"
                       "  ClientWidth = 300\n"
                       "  inherited EditPanel: TPanel\n") +
           size +
           "    object PageControl1: TPageControl\n"
           "      Left = 4\n"
           "      Top = 4\n"
           "      Width = 290\n"
           "      Height = 422\n"
           "      Align = alClient\n"
           "      TabOrder = 0\n"
           "    end\n"
           "  end\n"
           "end\n";
}

TEST(LclLayout, AnAncestorsControlOfUnknownSizeKeepsItsAlignedChildrenWhereTheFileHasThem) {
    struct TCase {
        std::string Text;
        TRect Pages;
    };
    for (const char* file : {"Unit2.dfm", "Unit2.lfm"})
        for (const TCase& c :
             {TCase{InheritedPanel("    Width = 298\n"), Bounds(4, 4, 290, 422)},
              // Its own size given, the panel lays out its children inside its bevel.
              TCase{InheritedPanel("    Width = 298\n    Height = 430\n"),
                    Bounds(1, 1, 296, 428)}}) {
            SCOPED_TRACE(file);
            TLoaded l = LoadForm(c.Text, file);
            auto* pages = l.Find<TControl>("PageControl1");
            ASSERT_NE(pages, nullptr);
            EXPECT_EQ(pages->BoundsRect(), c.Pages);
            // As tall as holds the children, with the room below them that they have above.
            EXPECT_EQ(l.Find<TControl>("EditPanel")->Height(), 430);
            EXPECT_EQ(l.Written(), c.Text);
        }
}

constexpr const char* kSheetBorder = "object Form1: TForm1\n"
                                     "  Left = 10\n"
                                     "  Height = 300\n"
                                     "  Top = 10\n"
                                     "  Width = 400\n"
                                     "  object PageControl1: TPageControl\n"
                                     "    Left = 0\n"
                                     "    Height = 300\n"
                                     "    Top = 0\n"
                                     "    Width = 400\n"
                                     "    ActivePage = TabSheet1\n"
                                     "    TabIndex = 0\n"
                                     "    object TabSheet1: TTabSheet\n"
                                     "      BorderWidth = 4\n"
                                     "      Caption = 'First'\n"
                                     "      object Panel1: TPanel\n"
                                     "        Left = 0\n"
                                     "        Height = 41\n"
                                     "        Top = 0\n"
                                     "        Width = 185\n"
                                     "        Align = alTop\n"
                                     "      end\n"
                                     "    end\n"
                                     "  end\n"
                                     "end\n";

TEST(LclLayout, ADelphiSheetsBorderWidthFramesItsClientAreaALazarusOneHasNone) {
    struct TCase {
        const char* File;
        TPoint Panel;
        int Width;
    };
    // The Lazarus library's own places (gtk2): the sheet at 2,29, its border ignored.
    for (const TCase& c :
         {TCase{"Unit1.dfm", Point(8, 28), 384}, TCase{"Unit1.lfm", Point(2, 29), 396}}) {
        SCOPED_TRACE(c.File);
        TLoaded l = LoadForm(kSheetBorder, c.File);
        auto* panel = l.Find<TControl>("Panel1");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(OnForm(panel), c.Panel);
        EXPECT_EQ(panel->Width(), c.Width);
        EXPECT_EQ(panel->Left(), 0);
        EXPECT_EQ(l.Written(), kSheetBorder);
    }
}
