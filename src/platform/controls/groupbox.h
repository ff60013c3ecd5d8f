#pragma once
// Group boxes: containers with a frame and a caption. Aligned children share the area inside
// the frame, below the caption's line (2 pixels in from the sides, the font's text height plus
// 2 from the top: children of a box in the default font start at 2,15). In a Lazarus form that
// area is the box's client area itself, where its children's coordinates start, as the Lazarus
// component library has it.

#include "platform/controls/graphiccontrol.h"

class TCustomGroupBox : public TCustomControl {
    ZV_CLASS(TCustomGroupBox, TCustomControl)

    explicit TCustomGroupBox(TComponent* AOwner);

protected:
    TRect NonClientInsets() const override;
    void AdjustClientRect(TRect& Rect) const override;

private:
    TRect CaptionInsets() const;
};

class TGroupBox : public TCustomGroupBox {
    ZV_CLASS(TGroupBox, TCustomGroupBox)
    using TControl::Caption;
    using TControl::SetCaption;
    using TCustomGroupBox::TCustomGroupBox;
};
