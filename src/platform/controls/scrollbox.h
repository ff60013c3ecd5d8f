#pragma once
// Containers of the common controls: TScrollBox (a framed area that scrolls what it holds) and
// TTabControl (a row of tabs over one area; unlike a page control, its tabs are only texts).

#include "platform/classes/strings.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/controls/tabposition.h"

#include <memory>

class TScrollBox : public TCustomControl {
    ZV_CLASS(TScrollBox, TCustomControl)

    explicit TScrollBox(TComponent* AOwner);
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { ChangeShown(FAutoScroll, Value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

protected:
    TRect NonClientInsets() const override;

private:
    bool FAutoScroll = true;
    TBorderStyle FBorderStyle = bsSingle;
};

class TTabControl : public TCustomControl {
    ZV_CLASS(TTabControl, TCustomControl)

    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;
    TStrings* Tabs() const { return FTabs.get(); }
    void SetTabs(TStrings* Value) {
        Invalidate();
        FTabs->Assign(Value);
    }
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value) { ChangeShown(FTabIndex, Value); }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { ChangeShown(FMultiLine, Value); }
    // The height of the row of tabs, in the control's font.
    int TabRowHeight() const;
    // The side the tabs run along; aligned children fill what they leave.
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    // How far tabs at the left or right reach across.
    int SideTabsWidth() const;
    // Where the tab of Index lies; empty for none.
    TRect TabRect(int Index) const;

    TEventSlot<TNotifyEvent> OnChange;

protected:
    // Children go below the tabs, inside the frame.
    void AdjustClientRect(TRect& Rect) const override;

private:
    std::unique_ptr<TStrings> FTabs;
    int FTabIndex = -1;
    bool FMultiLine = false;
    TTabPosition FTabPosition = tpTop;
};
