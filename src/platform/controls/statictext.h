#pragma once
// TStaticText: a label with a window of its own, which may take the focus's place in the tab
// order and has a border.

#include "platform/controls/graphiccontrol.h"

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

namespace zv_types {
const TTypeInfo* StaticBorderStyle();
} // namespace zv_types

class TStaticText : public TWinControl {
    ZV_CLASS(TStaticText, TWinControl)

    explicit TStaticText(TComponent* AOwner);
    using TControl::AutoSize;
    using TControl::Caption;
    using TControl::SetAutoSize;
    using TControl::SetCaption;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { ChangeShown(FAlignment, Value); }
    TStaticBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TStaticBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value) { ChangeShown(FShowAccelChar, Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { ChangeShown(FTransparent, Value); }

private:
    TAlignment FAlignment = taLeftJustify;
    TStaticBorderStyle FBorderStyle = sbsNone;
    bool FShowAccelChar = true;
    bool FTransparent = false;
};
