// The common controls and a control of a class the stand-in lacks, drawn by `zivuzed render`
// from a form file: each at its place with its own look, kept as a golden picture.

#include "app/programrun.h"
#include "support/paths.h"

#include <gtest/gtest.h>

namespace {

using apptest::ReadFile;
using apptest::TProgramEnv;

// A raw string with the plain delimiter ends at the first closing parenthesis directly followed by
// a double quote, so no property value here may contain that pair; the one closing Tabs.Strings is
// followed by a line break and is harmless. Several numbers depend on each other or on the test
// below: the status bar's Top 311 plus Height 19 is the ClientHeight of 330, the separator's Left
// 23 plus Width 8 is where tbtOpen starts, and TabIndex counts from 0, so 1 is 'Two'. Date counts
// days from 1899-12-30, which makes 45000 the 2023-03-15 looked for in the picture.
constexpr const char* kForm = R"(object frmCommon: TfrmCommon
  Left = 0
  Top = 0
  Caption = 'Common controls'
  ClientHeight = 330
  ClientWidth = 520
  object tbrMain: TToolBar
    Left = 0
    Top = 0
    Width = 520
    Height = 29
    ShowCaptions = True
    object tbtNew: TToolButton
      Left = 0
      Top = 2
      Caption = 'New'
    end
    object tbtSep: TToolButton
      Left = 23
      Top = 2
      Width = 8
      Style = tbsSeparator
    end
    object tbtOpen: TToolButton
      Left = 31
      Top = 2
      Caption = 'Open'
      Down = True
    end
  end
  object sbrMain: TStatusBar
    Left = 0
    Top = 311
    Width = 520
    Height = 19
    SimplePanel = True
    SimpleText = 'Ready'
  end
  object btnOK: TBitBtn
    Left = 8
    Top = 40
    Width = 75
    Height = 25
    Caption = 'OK'
    Kind = bkOK
  end
  object sbtBold: TSpeedButton
    Left = 88
    Top = 40
    Width = 23
    Height = 22
    Caption = 'B'
    Down = True
    GroupIndex = 1
  end
  object grdCells: TStringGrid
    Left = 8
    Top = 72
    Width = 200
    Height = 80
    ColCount = 3
    RowCount = 3
    DefaultColWidth = 50
    DefaultRowHeight = 20
  end
  object shpDot: TShape
    Left = 216
    Top = 72
    Width = 40
    Height = 40
    Brush.Color = clRed
    Shape = stCircle
  end
  object tabKinds: TTabControl
    Left = 264
    Top = 40
    Width = 248
    Height = 112
    Tabs.Strings = (
      'One'
      'Two')
    TabIndex = 1
  end
  object tvTree: TTreeView
    Left = 8
    Top = 160
    Width = 121
    Height = 97
  end
  object lvList: TListView
    Left = 136
    Top = 160
    Width = 160
    Height = 97
    ViewStyle = vsReport
  end
  object medPhone: TMaskEdit
    Left = 304
    Top = 160
    Width = 121
    Height = 21
    EditMask = '000-0000;1;_'
    Text = '555-0100'
  end
  object dtpDue: TDateTimePicker
    Left = 304
    Top = 188
    Width = 186
    Height = 21
    Date = 45000.000000000000000000
  end
  object trkLevel: TTrackBar
    Left = 304
    Top = 214
    Width = 150
    Height = 45
    Position = 3
  end
  object prgDone: TProgressBar
    Left = 8
    Top = 264
    Width = 150
    Height = 17
    Position = 40
  end
  object udCount: TUpDown
    Left = 164
    Top = 262
    Width = 16
    Height = 24
  end
  object cbxColor: TColorBox
    Left = 188
    Top = 262
    Width = 145
    Height = 22
    Selected = clRed
  end
  object btnThirdParty: TcxButton
    Left = 340
    Top = 262
    Width = 170
    Height = 25
    Caption = 'Find'
    LookAndFeel.Kind = lfFlat
  end
end
)";

// The text searches come before the golden comparison and do not depend on it: with
// ZIVUZED_UPDATE_GOLDENS=1 the golden is rewritten, yet a missing control or text still fails
// here.
TEST(CommonControls, AreDrawnEachWithItsLookWhereTheFilePutsThem) {
    TProgramEnv env;
    const std::filesystem::path folder = env / "common";
    std::filesystem::create_directories(folder);
    // The unit declares no form class, so TfrmCommon and its controls are described by the form
    // file alone.
    apptest::WriteFile(folder / "Common.pas",
                       "unit Common;\n\ninterface\n\nimplementation\n\n{$R *.dfm}\n\nend.\n");
    apptest::WriteFile(folder / "Common.dfm", kForm);
    // The form is asked for by its object name, frmCommon, not by the file name Common, and the
    // folder given holds no project file. The picture goes beside that folder, not into it.
    const auto result =
        env.Run({"render", folder.string(), "frmCommon", "-o", (env / "common.svg").string()});
    // Stops here when the program fails, showing its standard error, since the picture may then
    // not exist to be read.
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // The offsets searched for are the Left and Top of btnOK, shpDot, sbrMain and btnThirdParty as
    // written in kForm, so moving one of these there means changing its pair here too.
    const std::string svg = ReadFile(env / "common.svg");
    // Each control at its bounds, the toolbar at the top and the status bar at the bottom.
    for (const char* place :
         {"translate(8,40)", "translate(216,72)", "translate(0,311)", "translate(340,262)"})
        EXPECT_NE(svg.find(place), std::string::npos) << place;
    // What each shows: the status text, the tabs, the picker's date, the placeholder's name and
    // class, the shape's brush.
    for (const char* shown : {">Ready</text>", ">Two</text>", ">2023-03-15</text>",
                              ">btnThirdParty: TcxButton</text>", "fill=\"#ff0000\""})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
    // An edit to kForm that alters the drawing also needs this golden rewritten.
    EXPECT_TRUE(apptest::MatchesGolden(svg, testsupport::SourceDir() /
                                                "tests/app/goldens/commoncontrols.svg"));
}

} // namespace
