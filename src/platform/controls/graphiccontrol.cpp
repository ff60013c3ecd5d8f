#include "platform/controls/graphiccontrol.h"

#include "platform/classes/published.h"

ZV_IMPLEMENT_CLASS(TGraphicControl)
ZV_IMPLEMENT_CLASS(TCustomControl)

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
    FCanvas->SetControl(nullptr);
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
    FCanvas->SetControl(nullptr);
}
