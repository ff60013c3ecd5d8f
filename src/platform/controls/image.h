#pragma once
// TImage: a picture shown on the parent.

#include "platform/controls/graphiccontrol.h"
#include "platform/controls/picture.h"

#include <memory>

class TImage : public TGraphicControl {
    ZV_CLASS(TImage, TGraphicControl)

    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* Value) {
        Invalidate();
        FPicture->Assign(Value);
    }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { ChangeShown(FStretch, Value); }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value) { ChangeShown(FProportional, Value); }
    bool Center() const { return FCenter; }
    void SetCenter(bool Value) { ChangeShown(FCenter, Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { ChangeShown(FTransparent, Value); }
    using TControl::AutoSize;
    using TControl::SetAutoSize;

protected:
    // Runs from the picture's OnChange, set in the constructor.
    void AdjustSize() override;

private:
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FTransparent = false;
};
