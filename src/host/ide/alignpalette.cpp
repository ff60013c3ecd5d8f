#include "host/ide/alignpalette.h"

#include "host/designer/arrange.h"
#include "host/ide/ide.h"

#include "platform/classes/published.h"
#include "platform/controls/speedbutton.h"

namespace host {

ZV_IMPLEMENT_CLASS(TAlignmentPalette)

namespace {

using arrange::TAlign;

struct TDef {
    const char* Name;
    const char* Caption; // the picture's stand-in: a few characters of what it does
    const char* Hint;
    TAlign Horizontal;
    TAlign Vertical;
    int Needs;
};

// Two rows, as the original's: the horizontal alignments above, the vertical ones below.
constexpr TDef kDefs[] = {
    {"apLefts", "|<", "Align left edges", TAlign::LeftTop, TAlign::NoChange, 2},
    {"apCentersH", "-|-", "Align horizontal centers", TAlign::Centers, TAlign::NoChange, 2},
    {"apCenterH", "[|]", "Center horizontally in window", TAlign::CenterInWindow, TAlign::NoChange,
     1},
    {"apSpaceH", "<->", "Space equally, horizontally", TAlign::SpaceEqually, TAlign::NoChange, 3},
    {"apRights", ">|", "Align right edges", TAlign::RightBottom, TAlign::NoChange, 2},
    {"apTops", "T", "Align tops", TAlign::NoChange, TAlign::LeftTop, 2},
    {"apCentersV", "-+-", "Align vertical centers", TAlign::NoChange, TAlign::Centers, 2},
    {"apCenterV", "[-]", "Center vertically in window", TAlign::NoChange, TAlign::CenterInWindow,
     1},
    {"apSpaceV", "^v", "Space equally, vertically", TAlign::NoChange, TAlign::SpaceEqually, 3},
    {"apBottoms", "_", "Align bottoms", TAlign::NoChange, TAlign::RightBottom, 2},
};

constexpr int kButton = 28;

} // namespace

TAlignmentPalette::TAlignmentPalette(TComponent* AOwner, TIde& ide) : TForm(AOwner), FIde(ide) {
    SetName("AlignmentPalette");
    SetCaption("Align");
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    SetBounds(176, 110, 5 * kButton + 16, 2 * kButton + 30);
    SetClientWidth(5 * kButton + 4);
    SetClientHeight(2 * kButton + 4);
    for (std::size_t i = 0; i < std::size(kDefs); ++i) {
        const TDef& def = kDefs[i];
        auto* button = new TSpeedButton(this);
        button->SetName(def.Name);
        button->SetCaption(def.Caption);
        button->SetHint(def.Hint);
        button->SetShowHint(true);
        button->SetParent(this);
        button->SetBounds(2 + static_cast<int>(i % 5) * kButton,
                          2 + static_cast<int>(i / 5) * kButton, kButton, kButton);
        const TAlign horizontal = def.Horizontal, vertical = def.Vertical;
        button->OnClick = [this, horizontal, vertical](TObject*) {
            if (TFormDesigner* d = FIde.ActiveDesigner())
                arrange::Align(*d, horizontal, vertical);
        };
        FButtons.push_back({button, def.Needs});
    }
    Update();
}

void TAlignmentPalette::Update() {
    TFormDesigner* d = FIde.ActiveDesigner();
    const int selected = d ? static_cast<int>(arrange::SelectedControls(*d).size()) : 0;
    for (const TEntry& e : FButtons)
        e.Button->SetEnabled(selected >= e.Needs);
}

} // namespace host
