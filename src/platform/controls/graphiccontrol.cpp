/*
 * Gives windowless and windowed controls a canvas built on the first call to Canvas() and detached
 * in the destructor, with one helper serving both classes.
 */
#include "platform/controls/graphiccontrol.h"

#include "platform/classes/published.h"

ZV_IMPLEMENT_CLASS(TGraphicControl)
ZV_IMPLEMENT_CLASS(TCustomControl)

namespace {

TCanvas* CanvasOf(std::unique_ptr<TControlCanvas>& Canvas, const TControl* Control) {
    if (!Canvas) {
        Canvas = std::make_unique<TControlCanvas>();
        // Canvas() is const, but the canvas holds a pointer it may change the control through.
        Canvas->SetControl(const_cast<TControl*>(Control));
    }
    return Canvas.get();
}

} // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() {
    // The canvas member outlives this body, so its link to the dying control is cut first.
    if (FCanvas)
        FCanvas->SetControl(nullptr);
}

TCanvas* TGraphicControl::Canvas() const {
    return CanvasOf(FCanvas, this);
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCustomControl::~TCustomControl() {
    if (FCanvas)
        FCanvas->SetControl(nullptr);
}

TCanvas* TCustomControl::Canvas() const {
    return CanvasOf(FCanvas, this);
}
