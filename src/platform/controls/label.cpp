#include "platform/controls/label.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"

ZV_IMPLEMENT_CLASS(TCustomLabel)
ZV_IMPLEMENT_CLASS(TLabel, [](auto& b) {
    using T = TLabel;
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    PublishAnchors(b);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, true);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    b.template Object<TWinControl>("FocusControl", &T::FocusControl, &T::SetFocusControl);
    PublishFont(b);
    b.Enum("Layout", zv_types::TextLayout(), &T::Layout, &T::SetLayout, tlTop);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar, true);
    b.Bool("Transparent", &T::Transparent, &T::SetTransparent, false);
    PublishVisible(b);
    b.Bool("WordWrap", &T::WordWrap, &T::SetWordWrap, false);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() | csOpaque | csReplicatable);
    constexpr TDefaultSize size = DefaultSizeOf("TLabel");
    SetBounds(0, 0, size.Width, size.Height);
    SetParentColor(true);
    InitAutoSize(true);
}

TCustomLabel::~TCustomLabel() = default;

void TCustomLabel::AdjustSize() {
    // While loading, the caption, font and width may not all be read yet; Loaded() makes up for
    // the skipped call.
    if (!AutoSize() || HasState(csLoading) || HasState(csDestroying))
        return;
    // The current width is passed for wrapping. A wrapped label keeps that width and changes only
    // its height.
    TSize s = MeasureCaption(*Font(), GetText(), FShowAccelChar, FWordWrap, Width());
    int width = FWordWrap ? Width() : s.cx;
    int left = Left();
    // Moves the left edge so that the right one stays: at left 100 and width 50, a new width of 30
    // gives left 120, and the right edge remains 150.
    if (FAlignment == taRightJustify)
        left = Left() + Width() - width;
    SetBounds(left, Top(), width, s.cy);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (!ChangeShown(FAlignment, Value))
        return;
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value)
        return;
    Invalidate();
    FWordWrap = Value;
    AdjustSize();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value)
        return;
    Invalidate();
    FShowAccelChar = Value;
    AdjustSize();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl == Value)
        return;
    Invalidate();
    FFocusControl = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    if (!FSizeRead)
        AdjustSize();
}

void TCustomLabel::BoundsChanged(const TRect& Old) {
    if (HasState(csLoading) && (Old.Width() != Width() || Old.Height() != Height()))
        FSizeRead = true;
    TGraphicControl::BoundsChanged(Old);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Without this FFocusControl would point to a destroyed control.
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}
