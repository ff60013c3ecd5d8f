#pragma once
// View|Alignment Palette: a small tool window that stays on top, whose buttons align the active
// designer's selected controls as the Alignment dialog would, each click one undo step. A
// button is enabled only while its alignment can apply (two controls or more, one for the
// centring in the window, three for the even spacing).

#include "platform/controls/form.h"

#include <vector>

class TSpeedButton;

namespace host {

class TIde;

class TAlignmentPalette : public TForm {
    ZV_CLASS(TAlignmentPalette, TForm)

    TAlignmentPalette(TComponent* AOwner, TIde& ide);

    void Update();

private:
    TIde& FIde;
    struct TEntry {
        TSpeedButton* Button;
        int Needs; // selected controls
    };
    std::vector<TEntry> FButtons;
};

} // namespace host
