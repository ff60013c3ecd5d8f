#pragma once
// TBevel: a frame or line drawn on the parent; it takes no part in input beyond the mouse
// events every control has.

#include "platform/controls/graphiccontrol.h"

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
    ZV_CLASS(TBevel, TGraphicControl)

    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value) { ChangeShown(FShape, Value); }
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value) { ChangeShown(FStyle, Value); }

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};
