#pragma once
// TDBImage: a picture field shown in a sunken frame.

#include "platform/controls/dataaware.h"
#include "platform/controls/graphiccontrol.h"

class TDBImage : public TDataAware<TCustomControl> {
    ZV_CLASS(TDBImage, TDataAware<TCustomControl>)
    explicit TDBImage(TComponent* AOwner);

    bool AutoDisplay() const { return FAutoDisplay; }
    void SetAutoDisplay(bool Value) { ChangeShown(FAutoDisplay, Value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    bool Center() const { return FCenter; }
    void SetCenter(bool Value) { ChangeShown(FCenter, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { ChangeShown(FStretch, Value); }

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }

private:
    bool FAutoDisplay = true;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCenter = true;
    bool FReadOnly = false;
    bool FStretch = false;
};
