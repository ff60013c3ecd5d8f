#pragma once
// Controls without a window of their own (drawn on their parent's), and windowed controls that
// carry a canvas of their own.

#include "platform/controls/canvas.h"
#include "platform/controls/wincontrol.h"

#include <memory>

class TGraphicControl : public TControl {
    ZV_CLASS(TGraphicControl, TControl)

    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
    ZV_CLASS(TCustomControl, TWinControl)

    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};
