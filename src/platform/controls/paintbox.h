#pragma once
// TPaintBox: an area that the program paints in its OnPaint; the designer shows its bounds.

#include "platform/controls/graphiccontrol.h"

class TPaintBox : public TGraphicControl {
    ZV_CLASS(TPaintBox, TGraphicControl)

    explicit TPaintBox(TComponent* AOwner);

    TNotifyEvent OnPaint;
};
