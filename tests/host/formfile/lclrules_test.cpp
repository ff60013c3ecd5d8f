// More of the Lazarus component library's layout rules for Lazarus files: each small form below
// comes with the places the library itself gives its controls (scripts/lclbounds.sh, which the
// last test runs on the same forms where the library is installed), and the stand-in IDE's
// loader must put them there.

#include "host/formfile/loadedform.h"
#include "support/formtestutil.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/wincontrol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A loaded form whose controls are looked for among the parts its components own too (a button
// panel's buttons).
struct TLoaded : formtest::TLoadedForm {
    TControl* Find(const std::string& name) const { return FindIn(Root.get(), name); }
    static TControl* FindIn(TComponent* owner, const std::string& name) {
        if (auto* c = dynamic_cast<TControl*>(owner->FindComponent(name)))
            return c;
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (TControl* c = FindIn(owner->Components(i), name))
                return c;
        return nullptr;
    }
};

TLoaded Load(std::string_view text, const char* fileName = "Unit1.lfm") {
    return {formtest::LoadForm(text, fileName)};
}

using formtest::OnForm;

struct TPlace {
    const char* Name;
    TRect Bounds; // in the parent's client area
};

struct TFixture {
    const char* Name;
    const char* Text;
    std::vector<TPlace> Places;
    // How far a place may be off the library's: tabs are measured in another font here.
    int Slack = 0;
};

bool Within(const TRect& a, const TRect& b, int slack) {
    return std::abs(a.Left - b.Left) <= slack && std::abs(a.Top - b.Top) <= slack &&
           std::abs(a.Right - b.Right) <= slack && std::abs(a.Bottom - b.Bottom) <= slack;
}

// Sides tied to a sibling's near, far or centre side and to the form's, with the spacing
// between them; the file's own bounds of the tied controls are stale on purpose.
constexpr const char* kAnchors = "object Form1: TForm1\n"
                                 "  Left = 10\n"
                                 "  Height = 300\n"
                                 "  Top = 10\n"
                                 "  Width = 400\n"
                                 "  Caption = 'Anchors'\n"
                                 "  ClientHeight = 300\n"
                                 "  ClientWidth = 400\n"
                                 "  object Edit1: TEdit\n"
                                 "    Left = 10\n"
                                 "    Height = 25\n"
                                 "    Top = 10\n"
                                 "    Width = 100\n"
                                 "    TabOrder = 0\n"
                                 "  end\n"
                                 "  object Button1: TButton\n"
                                 "    AnchorSideLeft.Control = Edit1\n"
                                 "    AnchorSideLeft.Side = asrBottom\n"
                                 "    AnchorSideTop.Control = Edit1\n"
                                 "    AnchorSideTop.Side = asrCenter\n"
                                 "    Left = 0\n"
                                 "    Height = 25\n"
                                 "    Top = 0\n"
                                 "    Width = 75\n"
                                 "    BorderSpacing.Left = 6\n"
                                 "    TabOrder = 1\n"
                                 "  end\n"
                                 "  object Label1: TLabel\n"
                                 "    AnchorSideLeft.Control = Edit1\n"
                                 "    AnchorSideTop.Control = Edit1\n"
                                 "    AnchorSideTop.Side = asrBottom\n"
                                 "    AnchorSideRight.Control = Button1\n"
                                 "    AnchorSideRight.Side = asrBottom\n"
                                 "    Left = 0\n"
                                 "    Height = 17\n"
                                 "    Top = 0\n"
                                 "    Width = 10\n"
                                 "    Anchors = [akTop, akLeft, akRight]\n"
                                 "    AutoSize = False\n"
                                 "    BorderSpacing.Top = 4\n"
                                 "    Caption = 'Label1'\n"
                                 "  end\n"
                                 "  object Memo1: TMemo\n"
                                 "    AnchorSideLeft.Control = Owner\n"
                                 "    AnchorSideTop.Control = Label1\n"
                                 "    AnchorSideTop.Side = asrBottom\n"
                                 "    AnchorSideBottom.Control = Owner\n"
                                 "    AnchorSideBottom.Side = asrBottom\n"
                                 "    Left = 0\n"
                                 "    Height = 50\n"
                                 "    Top = 0\n"
                                 "    Width = 150\n"
                                 "    Anchors = [akTop, akLeft, akBottom]\n"
                                 "    BorderSpacing.Around = 8\n"
                                 "    TabOrder = 2\n"
                                 "  end\n"
                                 "  object Panel1: TPanel\n"
                                 "    AnchorSideRight.Control = Owner\n"
                                 "    AnchorSideRight.Side = asrBottom\n"
                                 "    AnchorSideBottom.Control = Memo1\n"
                                 "    AnchorSideBottom.Side = asrBottom\n"
                                 "    Left = 0\n"
                                 "    Height = 40\n"
                                 "    Top = 0\n"
                                 "    Width = 50\n"
                                 "    Anchors = [akRight, akBottom]\n"
                                 "    BorderSpacing.Right = 5\n"
                                 "    TabOrder = 3\n"
                                 "  end\n"
                                 "  object Button2: TButton\n"
                                 "    AnchorSideLeft.Control = Memo1\n"
                                 "    AnchorSideLeft.Side = asrCenter\n"
                                 "    AnchorSideRight.Control = Panel1\n"
                                 "    AnchorSideTop.Control = Panel1\n"
                                 "    AnchorSideBottom.Control = Panel1\n"
                                 "    AnchorSideBottom.Side = asrCenter\n"
                                 "    Left = 0\n"
                                 "    Height = 20\n"
                                 "    Top = 0\n"
                                 "    Width = 30\n"
                                 "    Anchors = [akLeft, akBottom]\n"
                                 "    BorderSpacing.Bottom = 3\n"
                                 "    TabOrder = 4\n"
                                 "  end\n"
                                 "end\n";

// A table of children, line by line, whose cells grow to fill the panel or keep their size;
// and the room a ChildSizing keeps between the sides and aligned or tied children.
constexpr const char* kChildSizing =
    "object Form1: TForm1\n"
    "  Left = 10\n"
    "  Height = 300\n"
    "  Top = 10\n"
    "  Width = 400\n"
    "  ClientHeight = 300\n"
    "  ClientWidth = 400\n"
    "  object Grid1: TPanel\n"
    "    Left = 0\n"
    "    Height = 150\n"
    "    Top = 0\n"
    "    Width = 230\n"
    "    BevelOuter = bvNone\n"
    "    ChildSizing.LeftRightSpacing = 6\n"
    "    ChildSizing.TopBottomSpacing = 4\n"
    "    ChildSizing.HorizontalSpacing = 10\n"
    "    ChildSizing.VerticalSpacing = 3\n"
    "    ChildSizing.Layout = cclLeftToRightThenTopToBottom\n"
    "    ChildSizing.ControlsPerLine = 2\n"
    "    ClientHeight = 150\n"
    "    ClientWidth = 230\n"
    "    TabOrder = 0\n"
    "    object A: TShape\n"
    "      Left = 0\n"
    "      Height = 65\n"
    "      Top = 0\n"
    "      Width = 65\n"
    "    end\n"
    "    object B: TShape\n"
    "      Left = 0\n"
    "      Height = 65\n"
    "      Top = 0\n"
    "      Width = 65\n"
    "    end\n"
    "    object C: TShape\n"
    "      Left = 0\n"
    "      Height = 65\n"
    "      Top = 0\n"
    "      Width = 65\n"
    "      BorderSpacing.Left = 12\n"
    "    end\n"
    "  end\n"
    "  object Grid2: TPanel\n"
    "    Left = 0\n"
    "    Height = 140\n"
    "    Top = 155\n"
    "    Width = 230\n"
    "    BevelOuter = bvNone\n"
    "    ChildSizing.HorizontalSpacing = 5\n"
    "    ChildSizing.VerticalSpacing = 5\n"
    "    ChildSizing.EnlargeHorizontal = crsHomogenousChildResize\n"
    "    ChildSizing.EnlargeVertical = crsScaleChilds\n"
    "    ChildSizing.Layout = cclTopToBottomThenLeftToRight\n"
    "    ChildSizing.ControlsPerLine = 2\n"
    "    ClientHeight = 140\n"
    "    ClientWidth = 230\n"
    "    TabOrder = 1\n"
    "    object D: TShape\n"
    "      Left = 0\n"
    "      Height = 65\n"
    "      Top = 0\n"
    "      Width = 65\n"
    "    end\n"
    "    object E: TShape\n"
    "      Left = 0\n"
    "      Height = 65\n"
    "      Top = 0\n"
    "      Width = 65\n"
    "    end\n"
    "    object F: TShape\n"
    "      Left = 0\n"
    "      Height = 65\n"
    "      Top = 0\n"
    "      Width = 65\n"
    "    end\n"
    "  end\n"
    "  object Side1: TPanel\n"
    "    Left = 240\n"
    "    Height = 290\n"
    "    Top = 5\n"
    "    Width = 150\n"
    "    BevelOuter = bvNone\n"
    "    ChildSizing.LeftRightSpacing = 7\n"
    "    ChildSizing.TopBottomSpacing = 5\n"
    "    ChildSizing.HorizontalSpacing = 9\n"
    "    ClientHeight = 290\n"
    "    ClientWidth = 150\n"
    "    TabOrder = 2\n"
    "    object Head: TPanel\n"
    "      Left = 0\n"
    "      Height = 30\n"
    "      Top = 0\n"
    "      Width = 150\n"
    "      Align = alTop\n"
    "      BorderSpacing.Around = 2\n"
    "      TabOrder = 0\n"
    "    end\n"
    "    object Rest: TPanel\n"
    "      Left = 0\n"
    "      Height = 30\n"
    "      Top = 0\n"
    "      Width = 150\n"
    "      Align = alClient\n"
    "      BorderSpacing.Left = 10\n"
    "      TabOrder = 1\n"
    "    end\n"
    "  end\n"
    "  object Side2: TPanel\n"
    "    Left = 400\n"
    "    Height = 100\n"
    "    Top = 0\n"
    "    Width = 200\n"
    "    BevelOuter = bvNone\n"
    "    ChildSizing.LeftRightSpacing = 7\n"
    "    ChildSizing.HorizontalSpacing = 9\n"
    "    ClientHeight = 100\n"
    "    ClientWidth = 200\n"
    "    TabOrder = 3\n"
    "    object P: TPanel\n"
    "      AnchorSideLeft.Control = Side2\n"
    "      Left = 0\n"
    "      Height = 30\n"
    "      Top = 10\n"
    "      Width = 50\n"
    "      TabOrder = 0\n"
    "    end\n"
    "    object Q: TPanel\n"
    "      AnchorSideLeft.Control = P\n"
    "      AnchorSideLeft.Side = asrBottom\n"
    "      Left = 0\n"
    "      Height = 30\n"
    "      Top = 10\n"
    "      Width = 50\n"
    "      BorderSpacing.Left = 4\n"
    "      TabOrder = 1\n"
    "    end\n"
    "  end\n"
    "end\n";

// An edit's inner border: the library adds it twice to the height the edit takes by itself.
constexpr const char* kInnerBorder = "object Form1: TForm1\n"
                                     "  Left = 10\n"
                                     "  Height = 200\n"
                                     "  Top = 10\n"
                                     "  Width = 300\n"
                                     "  ClientHeight = 200\n"
                                     "  ClientWidth = 300\n"
                                     "  object Edit1: TEdit\n"
                                     "    Left = 8\n"
                                     "    Height = 25\n"
                                     "    Top = 8\n"
                                     "    Width = 100\n"
                                     "    TabOrder = 0\n"
                                     "  end\n"
                                     "  object Edit2: TEdit\n"
                                     "    Left = 8\n"
                                     "    Height = 31\n"
                                     "    Top = 40\n"
                                     "    Width = 100\n"
                                     "    BorderSpacing.InnerBorder = 3\n"
                                     "    TabOrder = 1\n"
                                     "  end\n"
                                     "end\n";

// A button panel: aligned to the bottom with room around it, as high as its buttons below its
// bevel, its buttons from the right and Help at the left.
constexpr const char* kButtonPanel = "object Form1: TForm1\n"
                                     "  Left = 10\n"
                                     "  Height = 300\n"
                                     "  Top = 10\n"
                                     "  Width = 400\n"
                                     "  ClientHeight = 300\n"
                                     "  ClientWidth = 400\n"
                                     "  object ButtonPanel1: TButtonPanel\n"
                                     "    Left = 6\n"
                                     "    Height = 34\n"
                                     "    Top = 260\n"
                                     "    Width = 388\n"
                                     "    OKButton.Name = 'OKButton'\n"
                                     "    OKButton.DefaultCaption = True\n"
                                     "    HelpButton.Name = 'HelpButton'\n"
                                     "    HelpButton.DefaultCaption = True\n"
                                     "    CloseButton.Name = 'CloseButton'\n"
                                     "    CloseButton.DefaultCaption = True\n"
                                     "    CancelButton.Name = 'CancelButton'\n"
                                     "    CancelButton.DefaultCaption = True\n"
                                     "    TabOrder = 0\n"
                                     "    ShowButtons = [pbOK, pbCancel, pbClose, pbHelp]\n"
                                     "  end\n"
                                     "  object Memo1: TMemo\n"
                                     "    Left = 0\n"
                                     "    Height = 254\n"
                                     "    Top = 0\n"
                                     "    Width = 400\n"
                                     "    Align = alClient\n"
                                     "    TabOrder = 1\n"
                                     "  end\n"
                                     "end\n";

// Page controls whose tabs run along the bottom, the left and the right: each sheet fills what
// the tabs and the frame leave.
constexpr const char* kTabPositions = "object Form1: TForm1\n"
                                      "  Left = 10\n"
                                      "  Height = 300\n"
                                      "  Top = 10\n"
                                      "  Width = 800\n"
                                      "  ClientHeight = 300\n"
                                      "  ClientWidth = 800\n"
                                      "  object Pages1: TPageControl\n"
                                      "    Left = 0\n"
                                      "    Height = 300\n"
                                      "    Top = 0\n"
                                      "    Width = 250\n"
                                      "    ActivePage = Sheet1\n"
                                      "    TabIndex = 0\n"
                                      "    TabOrder = 0\n"
                                      "    TabPosition = tpBottom\n"
                                      "    object Sheet1: TTabSheet\n"
                                      "      Caption = 'First'\n"
                                      "      ClientHeight = 269\n"
                                      "      ClientWidth = 246\n"
                                      "      object Button1: TButton\n"
                                      "        Left = 10\n"
                                      "        Height = 25\n"
                                      "        Top = 10\n"
                                      "        Width = 75\n"
                                      "        TabOrder = 0\n"
                                      "      end\n"
                                      "      object Panel1: TPanel\n"
                                      "        Left = 0\n"
                                      "        Height = 30\n"
                                      "        Top = 239\n"
                                      "        Width = 246\n"
                                      "        Align = alBottom\n"
                                      "        TabOrder = 1\n"
                                      "      end\n"
                                      "    end\n"
                                      "    object Other1: TTabSheet\n"
                                      "      Caption = 'Second'\n"
                                      "    end\n"
                                      "  end\n"
                                      "  object Pages2: TPageControl\n"
                                      "    Left = 270\n"
                                      "    Height = 300\n"
                                      "    Top = 0\n"
                                      "    Width = 250\n"
                                      "    ActivePage = Sheet2\n"
                                      "    TabIndex = 0\n"
                                      "    TabOrder = 1\n"
                                      "    TabPosition = tpLeft\n"
                                      "    object Sheet2: TTabSheet\n"
                                      "      Caption = 'First'\n"
                                      "      ClientHeight = 269\n"
                                      "      ClientWidth = 246\n"
                                      "      object Button2: TButton\n"
                                      "        Left = 10\n"
                                      "        Height = 25\n"
                                      "        Top = 10\n"
                                      "        Width = 75\n"
                                      "        TabOrder = 0\n"
                                      "      end\n"
                                      "      object Panel2: TPanel\n"
                                      "        Left = 0\n"
                                      "        Height = 30\n"
                                      "        Top = 239\n"
                                      "        Width = 246\n"
                                      "        Align = alBottom\n"
                                      "        TabOrder = 1\n"
                                      "      end\n"
                                      "    end\n"
                                      "    object Other2: TTabSheet\n"
                                      "      Caption = 'Second'\n"
                                      "    end\n"
                                      "  end\n"
                                      "  object Pages3: TPageControl\n"
                                      "    Left = 540\n"
                                      "    Height = 300\n"
                                      "    Top = 0\n"
                                      "    Width = 250\n"
                                      "    ActivePage = Sheet3\n"
                                      "    TabIndex = 0\n"
                                      "    TabOrder = 2\n"
                                      "    TabPosition = tpRight\n"
                                      "    object Sheet3: TTabSheet\n"
                                      "      Caption = 'First'\n"
                                      "      ClientHeight = 269\n"
                                      "      ClientWidth = 246\n"
                                      "      object Button3: TButton\n"
                                      "        Left = 10\n"
                                      "        Height = 25\n"
                                      "        Top = 10\n"
                                      "        Width = 75\n"
                                      "        TabOrder = 0\n"
                                      "      end\n"
                                      "      object Panel3: TPanel\n"
                                      "        Left = 0\n"
                                      "        Height = 30\n"
                                      "        Top = 239\n"
                                      "        Width = 246\n"
                                      "        Align = alBottom\n"
                                      "        TabOrder = 1\n"
                                      "      end\n"
                                      "    end\n"
                                      "    object Other3: TTabSheet\n"
                                      "      Caption = 'Second'\n"
                                      "    end\n"
                                      "  end\n"
                                      "end\n";

std::string Text(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) +
           "x" + std::to_string(r.Height());
}

// A form designed at 144 pixels an inch, scaled to the screen's 96 as it is read: places,
// sizes, the distance to the far sides a control is anchored to, spacings and size limits.
constexpr const char* kScaled = "object Form1: TForm1\n"
                                "  Left = 10\n"
                                "  Height = 450\n"
                                "  Top = 10\n"
                                "  Width = 600\n"
                                "  Caption = 'Scaled'\n"
                                "  ClientHeight = 450\n"
                                "  ClientWidth = 600\n"
                                "  DesignTimePPI = 144\n"
                                "  object Box1: TPanel\n"
                                "    Left = 15\n"
                                "    Height = 33\n"
                                "    Top = 15\n"
                                "    Width = 151\n"
                                "    TabOrder = 0\n"
                                "  end\n"
                                "  object Box2: TPanel\n"
                                "    Left = 441\n"
                                "    Height = 60\n"
                                "    Top = 300\n"
                                "    Width = 150\n"
                                "    Anchors = [akRight, akBottom]\n"
                                "    TabOrder = 3\n"
                                "  end\n"
                                "  object Panel1: TPanel\n"
                                "    Left = 0\n"
                                "    Height = 61\n"
                                "    Top = 389\n"
                                "    Width = 600\n"
                                "    Align = alBottom\n"
                                "    BorderSpacing.Around = 3\n"
                                "    TabOrder = 1\n"
                                "  end\n"
                                "  object Label1: TLabel\n"
                                "    Left = 200\n"
                                "    Height = 25\n"
                                "    Top = 17\n"
                                "    Width = 101\n"
                                "    AutoSize = False\n"
                                "    Caption = 'Customer'\n"
                                "    Font.Height = -18\n"
                                "    ParentFont = False\n"
                                "  end\n"
                                "  object Button1: TButton\n"
                                "    Left = 301\n"
                                "    Height = 37\n"
                                "    Top = 101\n"
                                "    Width = 113\n"
                                "    Constraints.MinWidth = 113\n"
                                "    TabOrder = 2\n"
                                "  end\n"
                                "end\n";

// A table of shapes and panels, windowless and windowed controls, in the order the file makes
// them, at the sizes the Lazarus IDE stores for them.
constexpr const char* kChildOrder = "object Form1: TForm1\n"
                                    "  Left = 10\n"
                                    "  Height = 200\n"
                                    "  Top = 10\n"
                                    "  Width = 300\n"
                                    "  ClientHeight = 200\n"
                                    "  ClientWidth = 300\n"
                                    "  object Grid1: TPanel\n"
                                    "    Left = 0\n"
                                    "    Height = 200\n"
                                    "    Top = 0\n"
                                    "    Width = 300\n"
                                    "    BevelOuter = bvNone\n"
                                    "    ChildSizing.HorizontalSpacing = 6\n"
                                    "    ChildSizing.VerticalSpacing = 4\n"
                                    "    ChildSizing.Layout = cclLeftToRightThenTopToBottom\n"
                                    "    ChildSizing.ControlsPerLine = 2\n"
                                    "    ClientHeight = 200\n"
                                    "    ClientWidth = 300\n"
                                    "    TabOrder = 0\n"
                                    "    object Label1: TShape\n"
                                    "      Left = 0\n"
                                    "      Height = 65\n"
                                    "      Top = 0\n"
                                    "      Width = 65\n"
                                    "    end\n"
                                    "    object Box1: TPanel\n"
                                    "      Left = 71\n"
                                    "      Height = 65\n"
                                    "      Top = 0\n"
                                    "      Width = 1\n"
                                    "      TabOrder = 0\n"
                                    "    end\n"
                                    "    object Label2: TShape\n"
                                    "      Left = 0\n"
                                    "      Height = 65\n"
                                    "      Top = 69\n"
                                    "      Width = 65\n"
                                    "    end\n"
                                    "    object Box2: TPanel\n"
                                    "      Left = 71\n"
                                    "      Height = 65\n"
                                    "      Top = 69\n"
                                    "      Width = 1\n"
                                    "      TabOrder = 1\n"
                                    "    end\n"
                                    "  end\n"
                                    "end\n";

// Every form of this file with the library's places of its controls.
const std::vector<TFixture>& Fixtures() {
    static const std::vector<TFixture> fixtures = {
        {"anchors",
         kAnchors,
         {{"Edit1", Bounds(10, 10, 100, 25)},
          {"Button1", Bounds(116, 10, 75, 25)},
          {"Label1", Bounds(10, 39, 181, 17)},
          {"Memo1", Bounds(8, 64, 150, 228)},
          {"Panel1", Bounds(345, 252, 50, 40)},
          {"Button2", Bounds(68, 262, 30, 20)}}},
        {"childsizing",
         kChildSizing,
         {{"A", Bounds(12, 4, 65, 65)},
          {"B", Bounds(87, 4, 65, 65)},
          {"C", Bounds(12, 72, 65, 65)},
          {"D", Bounds(0, 0, 113, 68)},
          {"E", Bounds(0, 73, 113, 67)},
          {"F", Bounds(118, 0, 112, 68)},
          {"Head", Bounds(7, 5, 136, 30)},
          {"Rest", Bounds(10, 37, 133, 248)},
          {"P", Bounds(7, 10, 50, 30)},
          {"Q", Bounds(66, 10, 50, 30)}}},
        {"buttonpanel",
         kButtonPanel,
         {{"ButtonPanel1", Bounds(6, 256, 388, 38)},
          {"OKButton", Bounds(313, 8, 75, 30)},
          {"CancelButton", Bounds(229, 8, 78, 30)},
          {"CloseButton", Bounds(148, 8, 75, 30)},
          {"HelpButton", Bounds(0, 8, 75, 30)},
          {"Memo1", Bounds(0, 0, 400, 250)}}},
        {"tabpositions",
         kTabPositions,
         {{"Button1", Bounds(10, 10, 75, 25)},
          {"Panel1", Bounds(0, 239, 246, 30)},
          {"Button2", Bounds(10, 10, 75, 25)},
          {"Panel2", Bounds(0, 266, 189, 30)},
          {"Button3", Bounds(10, 10, 75, 25)},
          {"Panel3", Bounds(0, 266, 189, 30)}},
         2},
        {"scaled",
         kScaled,
         {{"Box1", Bounds(10, 10, 101, 22)},
          {"Box2", Bounds(294, 200, 100, 40)},
          {"Panel1", Bounds(2, 257, 396, 41)},
          {"Label1", Bounds(133, 11, 67, 17)},
          {"Button1", Bounds(201, 67, 75, 25)}}},
        {"childorder",
         kChildOrder,
         {{"Label1", Bounds(0, 0, 65, 65)},
          {"Box1", Bounds(71, 0, 1, 65)},
          {"Label2", Bounds(0, 69, 65, 65)},
          {"Box2", Bounds(71, 69, 1, 65)}}},
        {"innerborder",
         kInnerBorder,
         {{"Edit1", Bounds(8, 8, 100, 25)}, {"Edit2", Bounds(8, 40, 100, 31)}}},
    };
    return fixtures;
}

TEST(LclRules, EachFormsControlsStandWhereTheLibraryPutsThem) {
    for (const TFixture& f : Fixtures()) {
        TLoaded l = Load(f.Text);
        for (const TPlace& p : f.Places) {
            SCOPED_TRACE(std::string(f.Name) + " " + p.Name);
            TControl* c = l.Find(p.Name);
            ASSERT_NE(c, nullptr);
            if (f.Slack == 0)
                EXPECT_EQ(c->BoundsRect(), p.Bounds);
            else
                EXPECT_TRUE(Within(c->BoundsRect(), p.Bounds, f.Slack))
                    << Text(c->BoundsRect()) << " is not within " << f.Slack << " of "
                    << Text(p.Bounds);
        }
        // Nothing the layout did is a change of the file.
        EXPECT_EQ(l.Written(), f.Text) << f.Name;
    }
}

TEST(LclRules, ATiedControlFollowsWhatItIsTiedToWhenThatMovesOrResizes) {
    TLoaded l = Load(kAnchors);
    TControl* edit = l.Find("Edit1");
    edit->SetBounds(30, 10, 100, 35);
    struct TCase {
        const char* Name;
        TRect Bounds;
    };
    // Button1 centred on the taller edit, Label1 below it out to Button1's right side, Memo1
    // below the label down to the form's bottom, the panel's bottom with the memo's.
    for (const TCase& c :
         {TCase{"Button1", Bounds(136, 15, 75, 25)}, TCase{"Label1", Bounds(30, 49, 181, 17)},
          TCase{"Memo1", Bounds(8, 74, 150, 218)}, TCase{"Panel1", Bounds(345, 252, 50, 40)}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(l.Find(c.Name)->BoundsRect(), c.Bounds);
    }
    // The form is the parent: its new size moves what is tied to its sides.
    l.Form()->SetClientWidth(500);
    l.Form()->SetClientHeight(400);
    EXPECT_EQ(l.Find("Memo1")->BoundsRect(), Bounds(8, 74, 150, 318));
    EXPECT_EQ(l.Find("Panel1")->BoundsRect(), Bounds(445, 352, 50, 40));
    // A control whose target goes keeps its place.
    delete edit;
    EXPECT_EQ(l.Find("Button1")->AnchorSide(akLeft)->Control(), nullptr);
    l.Form()->SetClientWidth(450);
    EXPECT_EQ(l.Find("Button1")->BoundsRect(), Bounds(136, 15, 75, 25));
}

TEST(LclRules, ATieSetInTheInspectorPlacesTheControlAndIsWrittenAsTheLazarusIdeWritesIt) {
    TLoaded l = Load(kAnchors);
    TControl* memo = l.Find("Memo1");
    TAnchorSide* right = memo->AnchorSide(akRight);
    right->SetControl(l.Find("Panel1"));
    memo->SetAnchors(memo->Anchors() | AnchorBit(akRight));
    // The memo's right side now stops 8 short of the panel's left.
    EXPECT_EQ(memo->BoundsRect(), Bounds(8, 64, 345 - 8 - 8, 228));
    TControl* button = l.Find("Button1");
    SetObjectProp(button->AnchorSide(akTop), GetPropInfo(button->AnchorSide(akTop), "Control"),
                  l.Form());
    SetOrdProp(button->AnchorSide(akTop), GetPropInfo(button->AnchorSide(akTop), "Side"), asrTop);
    EXPECT_EQ(button->Top(), 0);
    const std::string written = l.Written();
    EXPECT_NE(written.find("    AnchorSideRight.Control = Panel1\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    AnchorSideTop.Control = Owner\n"), std::string::npos) << written;
    // What the library's own reader makes of it: the same places.
    TLoaded again = Load(written);
    EXPECT_EQ(again.Find("Memo1")->Anchors(), memo->Anchors());
    EXPECT_EQ(again.Find("Memo1")->BoundsRect(), memo->BoundsRect());
    EXPECT_EQ(again.Find("Button1")->BoundsRect(), button->BoundsRect());
    formtest::ScratchDir dir;
    formtest::WriteFile(dir / "Unit1.lfm", written);
    if (formtest::CheckerProgram().empty())
        GTEST_SKIP() << "skipped the Free Pascal check: the checker is not built";
    const formtest::CheckResult r = formtest::RunChecker({dir / "Unit1.lfm"});
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
}

TEST(LclRules, AChangedInnerBorderGrowsOrShrinksALazarusEditByTwiceTheChange) {
    struct TCase {
        const char* File;
        int Border, Height;
    };
    for (const TCase& c :
         {TCase{"Unit1.lfm", 5, 35}, TCase{"Unit1.lfm", 0, 25}, TCase{"Unit1.dfm", 5, 31}}) {
        SCOPED_TRACE(std::string(c.File) + " " + std::to_string(c.Border));
        TLoaded l = Load(kInnerBorder, c.File);
        TControl* edit = l.Find("Edit2");
        edit->BorderSpacing()->SetInnerBorder(c.Border);
        EXPECT_EQ(edit->Height(), c.Height);
    }
}

TEST(LclRules, ChildSizingChangedLaysTheTableOutAgain) {
    TLoaded l = Load(kChildSizing);
    auto* grid = dynamic_cast<TWinControl*>(l.Find("Grid1"));
    grid->ChildSizing()->SetControlsPerLine(3);
    // One line of three now, as the library lays it out: C keeps its own 12 from B.
    EXPECT_EQ(l.Find("C")->BoundsRect(), Bounds(158, 4, 65, 65));
    grid->ChildSizing()->SetLayout(cclNone);
    grid->ChildSizing()->SetHorizontalSpacing(0);
    EXPECT_EQ(l.Find("C")->BoundsRect(), Bounds(158, 4, 65, 65)) << "no table, no move";
    const std::string written = l.Written();
    EXPECT_NE(written.find("    ChildSizing.ControlsPerLine = 3\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("ChildSizing.Layout = cclLeftToRight"), std::string::npos) << written;
}

TEST(LclRules, ASheetLiesBesideTabsAtTheBottomLeftOrRight) {
    // Where the library's sheets start in their page controls, read off pictures of the shown
    // form (the library reports no trustworthy client origin for these): inside the 2 px frame,
    // beside the tabs' row or column.
    struct TCase {
        const char* Pages;
        const char* Button;
        TPoint Sheet;
    };
    TLoaded l = Load(kTabPositions);
    for (const TCase& c :
         {TCase{"Pages1", "Button1", Point(2, 2)}, TCase{"Pages2", "Button2", Point(2 + 58, 2)},
          TCase{"Pages3", "Button3", Point(2, 2)}}) {
        SCOPED_TRACE(c.Pages);
        const TControl* pages = l.Find(c.Pages);
        const TPoint button = OnForm(l.Find(c.Button));
        EXPECT_NEAR(button.X - pages->Left(), c.Sheet.X + 10, 2);
        EXPECT_EQ(button.Y - pages->Top(), c.Sheet.Y + 10);
    }
    // The tabs stand where the sheets leave room: below, at the left, at the right.
    auto* bottom = dynamic_cast<TPageControl*>(l.Find("Pages1"));
    EXPECT_GE(bottom->TabRect(1).Top, bottom->DisplayRect().Bottom);
    auto* left = dynamic_cast<TPageControl*>(l.Find("Pages2"));
    EXPECT_LE(left->TabRect(1).Right, left->DisplayRect().Left);
    EXPECT_GT(left->TabRect(1).Top, left->TabRect(0).Top) << "one below the other";
    auto* right = dynamic_cast<TPageControl*>(l.Find("Pages3"));
    EXPECT_GE(right->TabRect(0).Left, right->DisplayRect().Right);
    const TRect second = right->TabRect(1);
    EXPECT_EQ(
        right->TabAtPos(Point((second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2)),
        1);
    // Back to the top: the sheet goes below the tabs again.
    bottom->SetTabPosition(tpTop);
    EXPECT_GT(bottom->DisplayRect().Top, 2);
    const std::string written = l.Written();
    EXPECT_EQ(written.find("TabPosition = tpBottom"), std::string::npos) << written;
}

TEST(LclRules, ATabControlsAlignedChildFillsWhatItsTabsLeaveOnAnySide) {
    auto text = [](const char* position) {
        return std::string("object Form1: TForm1\n"
                           "  object Tabs1: TTabControl\n"
                           "    Left = 0\n"
                           "    Height = 100\n"
                           "    Top = 0\n"
                           "    Width = 200\n"
                           "    TabPosition = ") +
               position +
               "\n"
               "    Tabs.Strings = (\n"
               "      'One'\n"
               "      'Two'\n"
               "    )\n"
               "    object Fill: TPanel\n"
               "      Align = alClient\n"
               "    end\n"
               "  end\n"
               "end\n";
    };
    for (const char* file : {"Unit1.lfm", "Unit1.dfm"}) {
        SCOPED_TRACE(file);
        const TRect top = Load(text("tpTop"), file).Find("Fill")->BoundsRect();
        const int frame = top.Left, row = top.Top, below = 100 - top.Bottom;
        EXPECT_EQ(Load(text("tpBottom"), file).Find("Fill")->BoundsRect(),
                  Rect(frame, below, 200 - frame, 100 - row));
        const TRect left = Load(text("tpLeft"), file).Find("Fill")->BoundsRect();
        EXPECT_GT(left.Left, frame);
        EXPECT_EQ(left.Top, frame);
        EXPECT_EQ(left.Right, 200 - frame);
        const TRect right = Load(text("tpRight"), file).Find("Fill")->BoundsRect();
        EXPECT_EQ(right.Left, frame);
        EXPECT_EQ(200 - right.Right, left.Left);
    }
}

TEST(LclRules, AScaledFormWritesWhatChangesAtItsFilesDensity) {
    TLoaded l = Load(kScaled);
    EXPECT_EQ(l.Form()->ClientWidth(), 400);
    EXPECT_EQ(l.Find("Label1")->Font()->Height(), -12);
    TControl* button = l.Find("Button1");
    button->SetBounds(210, 67, 80, 25);
    l.Find("Box1")->BorderSpacing()->SetAround(4);
    const std::string written = l.Written();
    // 210 and 80 at 96 are 315 and 120 at 144; what did not change stays as the file has it.
    for (const char* line : {"    Left = 315\n", "    Width = 120\n", "    Top = 101\n",
                             "    BorderSpacing.Around = 6\n", "  Width = 600\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
    // Read again, it stands where the designer left it.
    TLoaded again = Load(written);
    EXPECT_EQ(again.Find("Button1")->BoundsRect(), Bounds(210, 67, 80, 25));
    // A Delphi form keeps the places its file gives whatever its density.
    TLoaded delphi = Load(kScaled, "Unit1.dfm");
    EXPECT_EQ(delphi.Find("Button1")->BoundsRect(), Bounds(301, 101, 113, 37));
}

TEST(LclRules, ButtonsEditsAndBoxesAreAlignedAsTheirFileSays) {
    for (const char* cls : {"TButton", "TBitBtn", "TEdit", "TMaskEdit", "TCheckBox", "TRadioButton",
                            "TComboBox", "TDBEdit", "TDBCheckBox", "TUpDown"}) {
        SCOPED_TRACE(cls);
        const std::string text = std::string("object Form1: TForm1\n"
                                             "  Left = 10\n"
                                             "  Height = 200\n"
                                             "  Top = 10\n"
                                             "  Width = 300\n"
                                             "  ClientHeight = 200\n"
                                             "  ClientWidth = 300\n"
                                             "  object Control1: ") +
                                 cls +
                                 "\n"
                                 "    Left = 8\n"
                                 "    Height = 30\n"
                                 "    Top = 8\n"
                                 "    Width = 60\n"
                                 "    Align = alBottom\n"
                                 "  end\n"
                                 "end\n";
        TLoaded l = Load(text);
        EXPECT_EQ(l.Find("Control1")->BoundsRect(), Bounds(0, 170, 300, 30));
        EXPECT_EQ(l.Written(), text);
    }
}

TEST(LclRules, ACircleOfTiesTiesNothing) {
    std::string text = kAnchors;
    // Edit1's left tied to Button1's right, which is tied to Edit1's right.
    text.replace(text.find("    Left = 10\n"), 0,
                 "    AnchorSideLeft.Control = Button1\n    AnchorSideLeft.Side = asrBottom\n");
    TLoaded l = Load(text);
    EXPECT_EQ(l.Find("Edit1")->BoundsRect(), Bounds(10, 10, 100, 25));
    EXPECT_EQ(l.Find("Button1")->Left(), 0);
}

// The library's places of each form's controls, by the form file's stem, read from the
// reference's lines: "form FILE", then "PATH CLASS LEFT TOP WIDTH HEIGHT ..." for each control.
std::map<std::string, std::map<std::string, TRect>> ParsePlaces(const std::string& output) {
    std::map<std::string, std::map<std::string, TRect>> forms;
    std::map<std::string, TRect>* current = nullptr;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("form ")) {
            current = &forms[std::filesystem::path(line.substr(5)).stem().string()];
            continue;
        }
        std::istringstream fields(line);
        std::string path, cls;
        int left, top, width, height;
        if (!current || line.starts_with(" ") ||
            !(fields >> path >> cls >> left >> top >> width >> height))
            continue;
        (*current)[path.substr(path.rfind('.') + 1)] = Bounds(left, top, width, height);
    }
    return forms;
}

TEST(LclRules, ThePlacesAboveAreTheLibrarysOwn) {
    formtest::ScratchDir dir;
    std::vector<std::vector<std::filesystem::path>> forms;
    for (const TFixture& f : Fixtures()) {
        formtest::WriteFile(dir / (std::string(f.Name) + ".lfm"), f.Text);
        forms.push_back({dir / (std::string(f.Name) + ".lfm")});
    }
    // The library scales only for a program that asks it to, as the Lazarus IDE does.
    setenv("LCLBOUNDS_SCALED", "1", 1);
    const formtest::CheckResult run = formtest::RunLclBounds(forms);
    unsetenv("LCLBOUNDS_SCALED");
    if (run.ExitCode == 3)
        GTEST_SKIP() << "skipped: the Lazarus component library or Xvfb is not installed";
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const auto reference = ParsePlaces(run.Output);
    for (const TFixture& f : Fixtures()) {
        const auto form = reference.find(f.Name);
        ASSERT_NE(form, reference.end()) << f.Name << "\n" << run.Output;
        for (const TPlace& p : f.Places) {
            SCOPED_TRACE(std::string(f.Name) + " " + p.Name);
            const auto found = form->second.find(p.Name);
            ASSERT_NE(found, form->second.end()) << run.Output;
            EXPECT_EQ(found->second, p.Bounds) << Text(found->second);
        }
    }
}

} // namespace
