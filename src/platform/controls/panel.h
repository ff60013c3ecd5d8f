#pragma once
// Panels: containers with bevels and a caption. The client area (of the window) is the whole
// panel; aligned children share what the bevels and border width leave.

#include "platform/controls/graphiccontrol.h"

class TCustomPanel : public TCustomControl {
    ZV_CLASS(TCustomPanel, TCustomControl)

    explicit TCustomPanel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { ChangeShown(FAlignment, Value); }
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { ChangeShown(FBorderStyle, Value); }

protected:
    TRect NonClientInsets() const override;
    void AdjustClientRect(TRect& Rect) const override;

private:
    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    // One width serves both bevels, so it counts twice when inner and outer are both on.
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
    ZV_CLASS(TPanel, TCustomPanel)
    using TControl::Caption;
    using TControl::SetCaption;
    using TCustomPanel::TCustomPanel;
};
