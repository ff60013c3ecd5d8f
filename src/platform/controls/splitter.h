#pragma once
// TSplitter: the bar between two aligned controls that the user drags to share the space. It
// aligns as they do (to the left by default), so that it sits between them.

#include "platform/controls/graphiccontrol.h"

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

class TSplitter : public TGraphicControl {
    ZV_CLASS(TSplitter, TGraphicControl)

    explicit TSplitter(TComponent* AOwner);
    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool Value) { ChangeShown(FAutoSnap, Value); }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool Value) { ChangeShown(FBeveled, Value); }
    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { ChangeShown(FMinSize, Value); }
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle Value) { ChangeShown(FResizeStyle, Value); }

private:
    bool FAutoSnap = true;
    bool FBeveled = false;
    int FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
};
