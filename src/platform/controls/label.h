#pragma once
// Labels: text drawn on the parent. With AutoSize (the default) a label takes the size of its
// caption in its font, as the text-measuring tables give it; a right-justified label keeps its
// right edge. A label read with its size keeps that size until its caption or font changes: the
// file holds what the real library measured, which the tables only come near. FocusControl names
// the control that the label's accelerator focuses.

#include "platform/controls/graphiccontrol.h"

class TCustomLabel : public TGraphicControl {
    ZV_CLASS(TCustomLabel, TGraphicControl)

    explicit TCustomLabel(TComponent* AOwner);
    ~TCustomLabel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value) { ChangeShown(FLayout, Value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { ChangeShown(FTransparent, Value); }
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    using TControl::AutoSize;
    using TControl::SetAutoSize;

protected:
    void AdjustSize() override;
    void TextChanged() override { AdjustSize(); }
    void FontChanged() override { AdjustSize(); }
    void Loaded() override;
    void BoundsChanged(const TRect& Old) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FSizeRead = false;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
    ZV_CLASS(TLabel, TCustomLabel)
    using TControl::Caption;
    using TControl::SetCaption;
    using TCustomLabel::TCustomLabel;
};
