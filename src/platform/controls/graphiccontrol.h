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
    // Made on first use: most controls of a form are never measured or drawn on.
    TCanvas* Canvas() const;

private:
    mutable std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
    ZV_CLASS(TCustomControl, TWinControl)

    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    // Made on first use, as a graphic control's.
    TCanvas* Canvas() const;

private:
    mutable std::unique_ptr<TControlCanvas> FCanvas;
};
