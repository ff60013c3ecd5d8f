#include "platform/controls/panel.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TCustomPanel)
ZV_IMPLEMENT_CLASS(TPanel, [](auto& b) { PublishPanelCommon(b); })

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque |
                    csDoubleClicks | csReplicatable);
    constexpr TDefaultSize size = DefaultSizeOf("TPanel");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
}

TRect TCustomPanel::NonClientInsets() const {
    if (LclLayout() && LclEarlyWindow())
        return Rect(2, 2, 2, 2);
    // A single border is the system's sunken client edge.
    int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

void TCustomPanel::AdjustClientRect(TRect& R) const {
    // Each bevel other than bvNone, bvSpace included, takes the full bevel width. A border of 3
    // with both bevels on and a bevel width of 2 gives an inset of 7 on every side.
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone)
        inset += FBevelWidth;
    if (FBevelInner != bvNone)
        inset += FBevelWidth;
    R = Rect(R.Left + inset, R.Top + inset, R.Right - inset, R.Bottom - inset);
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
    if (!ChangeShown(FBevelInner, Value))
        return;
    Realign();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
    if (!ChangeShown(FBevelOuter, Value))
        return;
    Realign();
}

void TCustomPanel::SetBevelWidth(int Value) {
    if (!ChangeShown(FBevelWidth, Value))
        return;
    Realign();
}

void TCustomPanel::SetBorderWidth(int Value) {
    if (!ChangeShown(FBorderWidth, Value))
        return;
    Realign();
}
