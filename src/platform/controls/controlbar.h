#pragma once
// TControlBar: a bar of bands, each holding one control (a tool bar, usually) with a grip at
// its left by which the user drags it along its row or into another.

#include "platform/controls/graphiccontrol.h"
#include "platform/controls/picture.h"

#include <memory>

class TControlBar : public TCustomControl {
    ZV_CLASS(TControlBar, TCustomControl)

    explicit TControlBar(TComponent* AOwner);
    ~TControlBar() override;
    using TControl::AutoSize;
    using TControl::SetAutoSize;
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value) { ChangeShown(FBevelInner, Value); }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value) { ChangeShown(FBevelOuter, Value); }
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value) { ChangeShown(FBevelWidth, Value); }
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool Value) { ChangeShown(FDockSite, Value); }
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* Value) {
        FPicture->Assign(Value);
        Invalidate();
    }
    int RowSize() const { return FRowSize; }
    void SetRowSize(int Value) { ChangeShown(FRowSize, Value); }
    bool RowSnap() const { return FRowSnap; }
    void SetRowSnap(bool Value) { ChangeShown(FRowSnap, Value); }
    // How far left of its control a band begins: the width of its grip and frame.
    static constexpr int kGripWidth = 11;

protected:
    // The bands stand where the file or the user's drag puts them, whatever their controls'
    // Align says (a tool bar's is alTop unless told).
    void AlignControls(TRect& Rect) override { (void)Rect; }

private:
    std::unique_ptr<TPicture> FPicture;
    TBevelCut FBevelInner = bvRaised;
    TBevelCut FBevelOuter = bvLowered;
    int FBevelWidth = 1;
    int FRowSize = 26;
    bool FRowSnap = true;
    bool FDockSite = true;
};
