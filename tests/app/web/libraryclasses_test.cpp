// The classes of both libraries that real forms use beyond the common controls, drawn by
// `zivuzed render` from a Delphi and a Lazarus form file: each at its place with its own
// look, its collections, pictures, actions and state, kept as golden pictures.

#include "app/programrun.h"
#include "support/paths.h"
#include "support/streambytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using apptest::ReadFile;
using apptest::TProgramEnv;

// A 4 x 2 bitmap of two glyphs, as a glyph's data.
constexpr const char* kGlyphHex =
    "4E000000424D4E000000000000003600000028000000040000000200000001001800000000001800000000000000"
    "000000000000000000000000FFFFFF0000FFFF0000FFFFFF0000FF0000FFFF000000FF00";

std::string DelphiForm() {
    return std::string(R"(object frmLibrary: TfrmLibrary
  Left = 0
  Top = 0
  Caption = 'Library classes'
  ClientHeight = 520
  ClientWidth = 600
  object tbrMain: TToolBar
    Left = 0
    Top = 0
    Width = 600
    Height = 29
    Images = ilIcons
    object tbtNew: TToolButton
      Left = 0
      Top = 2
      ImageIndex = 0
    end
    object tbtSave: TToolButton
      Left = 23
      Top = 2
      Action = actSave
    end
  end
  object edName: TLabeledEdit
    Left = 8
    Top = 52
    Width = 121
    Height = 21
    EditLabel.Width = 28
    EditLabel.Height = 13
    EditLabel.Caption = 'Name'
    TabOrder = 0
    Text = 'Ada'
  end
  object edCity: TLabeledEdit
    Left = 200
    Top = 52
    Width = 100
    Height = 21
    EditLabel.Width = 20
    EditLabel.Height = 13
    EditLabel.Caption = 'City'
    LabelPosition = lpLeft
    LabelSpacing = 6
    TabOrder = 1
  end
  object clbDays: TCheckListBox
    Left = 8
    Top = 84
    Width = 97
    Height = 60
    Items.Strings = (
      'Monday'
      'Tuesday')
    TabOrder = 2
  end
  object seCount: TSpinEdit
    Left = 112
    Top = 84
    Width = 60
    Height = 22
    MaxValue = 10
    MinValue = 0
    TabOrder = 3
    Value = 7
  end
  object stNote: TStaticText
    Left = 180
    Top = 84
    Width = 100
    Height = 17
    BorderStyle = sbsSunken
    Caption = 'A static text'
    TabOrder = 4
  end
  object pbChart: TPaintBox
    Left = 290
    Top = 84
    Width = 60
    Height = 40
  end
  object btnSave: TButton
    Left = 360
    Top = 84
    Width = 75
    Height = 25
    Action = actSave
    TabOrder = 5
  end
  object btnCancel: TBitBtn
    Left = 440
    Top = 84
    Width = 75
    Height = 25
    Kind = bkCancel
    Glyph.Data = {
      )") + kGlyphHex +
           R"(}
    NumGlyphs = 2
    TabOrder = 6
  end
  object chkMaybe: TCheckBox
    Left = 520
    Top = 84
    Width = 70
    Height = 17
    AllowGrayed = True
    Caption = 'Maybe'
    State = cbGrayed
    TabOrder = 7
  end
  object grdOrders: TDBGrid
    Left = 8
    Top = 152
    Width = 300
    Height = 80
    Columns = <
      item
        FieldName = 'OrderNo'
        Title.Caption = 'Order'
        Width = 60
      end
      item
        FieldName = 'Customer'
        Width = 120
      end>
    TabOrder = 8
  end
  object lvItems: TListView
    Left = 316
    Top = 152
    Width = 270
    Height = 80
    Columns = <
      item
        Caption = 'Item'
        Width = 150
      end
      item
        Alignment = taRightJustify
        Caption = 'Price'
        Width = 80
      end>
    TabOrder = 9
    ViewStyle = vsReport
  end
  object hdrColumns: THeaderControl
    Left = 8
    Top = 240
    Width = 300
    Height = 17
    Align = alNone
    Sections = <
      item
        Text = 'First'
        Width = 100
      end
      item
        Alignment = taCenter
        Text = 'Second'
        Width = 120
      end>
  end
  object navOrders: TDBNavigator
    Left = 316
    Top = 240
    Width = 120
    Height = 25
    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]
    TabOrder = 10
  end
  object cbrTools: TCoolBar
    Left = 8
    Top = 272
    Width = 300
    Height = 54
    Align = alNone
    Bands = <
      item
        Text = 'Files'
        Width = 120
      end
      item
        Break = False
        Text = 'Edit'
      end
      item
        Text = 'View'
      end>
  end
  object ctbBands: TControlBar
    Left = 316
    Top = 272
    Width = 270
    Height = 54
    object tbrInBand: TToolBar
      Left = 11
      Top = 2
      Width = 120
      Height = 22
      Align = alNone
      EdgeBorders = []
      TabOrder = 0
    end
  end
  object sbrMain: TStatusBar
    Left = 0
    Top = 501
    Width = 600
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 150
      end
      item
        Alignment = taRightJustify
        Text = '2 orders'
        Width = 100
      end
      item
        Text = 'Last'
      end>
  end
  object calMonth: TMonthCalendar
    Left = 8
    Top = 332
    Width = 191
    Height = 154
    Date = 45000.000000000000000000
    TabOrder = 11
  end
  object gpnCells: TGridPanel
    Left = 210
    Top = 332
    Width = 200
    Height = 60
    Caption = 'Grid panel'
    ColumnCollection = <
      item
        Value = 50.000000000000000000
      end
      item
        Value = 50.000000000000000000
      end>
    RowCollection = <
      item
        Value = 100.000000000000000000
      end>
    TabOrder = 12
  end
  object pgcTabs: TPageControl
    Left = 420
    Top = 332
    Width = 170
    Height = 60
    ActivePage = tshFirst
    Images = ilIcons
    TabOrder = 13
    object tshFirst: TTabSheet
      Caption = 'Disc'
      ImageIndex = 1
    end
    object tshSecond: TTabSheet
      Caption = 'Plain'
    end
  end
  object ilIcons: TImageList
    Left = 460
    Top = 420
    Bitmap = {)" +
           testsupport::TwoImageListHex() + R"(}
  end
  object alMain: TActionList
    Images = ilIcons
    Left = 500
    Top = 420
    object actSave: TAction
      Caption = '&Save'
      Hint = 'Save the orders'
      ImageIndex = 1
    end
  end
end
)";
}

TEST(LibraryClasses, ADelphiFormOfEachClassIsDrawnWithItsPartsAndState) {
    TProgramEnv env;
    const std::filesystem::path folder = env / "library";
    std::filesystem::create_directories(folder);
    apptest::WriteFile(folder / "Library.pas",
                       "unit Library;\n\ninterface\n\nimplementation\n\n{$R *.dfm}\n\nend.\n");
    apptest::WriteFile(folder / "Library.dfm", DelphiForm());
    const auto result =
        env.Run({"render", folder.string(), "frmLibrary", "-o", (env / "library.svg").string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string svg = ReadFile(env / "library.svg");
    // What each shows: the bound labels, the action's caption on its button, the bit button's
    // kind, the static text, the spin edit's value, the columns' titles (the field's name
    // without one), the panels, the sections, the bands.
    for (const char* shown :
         {">Name</text>", ">City</text>", ">Save</text>", ">Cancel</text>", ">A static text</text>",
          ">7</text>", ">Order</text>", ">Customer</text>", ">Price</text>", ">Ready</text>",
          ">2 orders</text>", ">Second</text>", ">Files</text>", ">View</text>", ">Tuesday</text>"})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
    // The label above its edit, and left of the other: each in the form, not in its edit.
    EXPECT_NE(svg.find("translate(8,36)"), std::string::npos);
    EXPECT_NE(svg.find("translate(177,56)"), std::string::npos);
    // The images: the tool bar's two from the list, the bit button's glyph, the tab's.
    size_t images = 0;
    for (size_t at = svg.find("<image "); at != std::string::npos; at = svg.find("<image ", at + 1))
        ++images;
    EXPECT_EQ(images, 4u);
    // Four navigator buttons of the ten.
    EXPECT_EQ(svg.find(">✓</text>"), std::string::npos);
    EXPECT_NE(svg.find(">▶|</text>"), std::string::npos);
    EXPECT_TRUE(apptest::MatchesGolden(svg, testsupport::SourceDir() /
                                                "tests/app/goldens/libraryclasses.svg"));
}

constexpr const char* kLazarusForm = R"(object frmLazarus: TfrmLazarus
  Left = 0
  Height = 380
  Top = 0
  Width = 560
  Caption = 'Lazarus classes'
  ClientHeight = 380
  ClientWidth = 560
  object fseRate: TFloatSpinEdit
    Left = 8
    Height = 23
    Top = 8
    Width = 80
    DecimalPlaces = 3
    TabOrder = 0
    Value = 2.5
  end
  object ebnCode: TEditButton
    Left = 96
    Height = 23
    Top = 8
    Width = 120
    ButtonCaption = 'Go'
    TabOrder = 1
    Text = 'A-17'
  end
  object fneReport: TFileNameEdit
    Left = 224
    Height = 23
    Top = 8
    Width = 160
    FileName = 'report.txt'
    TabOrder = 2
  end
  object dedOutput: TDirectoryEdit
    Left = 392
    Height = 23
    Top = 8
    Width = 160
    Directory = 'out'
    TabOrder = 3
  end
  object clbTasks: TCheckListBox
    Left = 8
    Height = 64
    Top = 40
    Width = 120
    Items.Strings = (
      'Write'
      'Test'
      'Ship'
    )
    TabOrder = 4
    Data = {
      03000000010002
    }
  end
  object calDue: TCalendar
    Left = 136
    Height = 160
    Top = 40
    Width = 200
    DateTime = 45000
    TabOrder = 5
  end
  object nbkSteps: TNotebook
    Left = 344
    Height = 100
    Top = 40
    Width = 208
    PageIndex = 1
    TabOrder = 6
    object pgFirst: TPage
      object lblFirst: TLabel
        Left = 8
        Height = 15
        Top = 8
        Width = 60
        Caption = 'First page'
      end
    end
    object pgSecond: TPage
      Color = clWindow
      object lblSecond: TLabel
        Left = 8
        Height = 15
        Top = 8
        Width = 80
        Caption = 'Second page'
      end
    end
  end
  object vleSettings: TValueListEditor
    Left = 8
    Height = 100
    Top = 208
    Width = 250
    DefaultColWidth = 100
    Strings.Strings = (
      'Host=localhost'
      'Port=5432'
    )
    TabOrder = 7
  end
  object fpnFlow: TFlowPanel
    Left = 344
    Height = 60
    Top = 148
    Width = 208
    Caption = 'Flow'
    TabOrder = 8
  end
  object bplDialog: TButtonPanel
    Left = 6
    Height = 34
    Top = 340
    Width = 548
    OKButton.Name = 'OKButton'
    OKButton.DefaultCaption = True
    HelpButton.Name = 'HelpButton'
    HelpButton.DefaultCaption = True
    CloseButton.Name = 'CloseButton'
    CloseButton.DefaultCaption = True
    CancelButton.Name = 'CancelButton'
    CancelButton.DefaultCaption = True
    TabOrder = 9
    ShowButtons = [pbOK, pbCancel, pbHelp]
  end
end
)";

TEST(LibraryClasses, ALazarusFormOfEachClassIsDrawnWithItsPartsAndState) {
    TProgramEnv env;
    const std::filesystem::path folder = env / "lazarus";
    std::filesystem::create_directories(folder);
    apptest::WriteFile(folder / "Steps.pas",
                       "unit Steps;\n\n{$mode objfpc}\n\ninterface\n\nimplementation\n\n{$R "
                       "*.lfm}\n\nend.\n");
    apptest::WriteFile(folder / "Steps.lfm", kLazarusForm);
    const auto result =
        env.Run({"render", folder.string(), "frmLazarus", "-o", (env / "lazarus.svg").string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string svg = ReadFile(env / "lazarus.svg");
    // The spin edit's value at its decimal places, the edits' texts and button, the month, the
    // shown page alone, the lines' names and values, the panel's buttons of ShowButtons.
    for (const char* shown :
         {">2.500</text>", ">A-17</text>", ">Go</text>", ">report.txt</text>", ">out</text>",
          ">March 2023</text>", ">15</text>", ">Second page</text>", ">Host</text>", ">5432</text>",
          ">OK</text>", ">Cancel</text>", ">Help</text>"})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
    EXPECT_LT(svg.find(">First page</text>"), svg.find(">Second page</text>"))
        << "the page shown lies above the other";
    EXPECT_EQ(svg.find(">Close</text>"), std::string::npos) << "not in ShowButtons";
    EXPECT_TRUE(apptest::MatchesGolden(svg, testsupport::SourceDir() /
                                                "tests/app/goldens/lazarusclasses.svg"));
}

} // namespace
