#include "platform/controls/panel.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TCustomPanel)
ZV_IMPLEMENT_CLASS(TPanel, [](auto& b) {
    using T = TPanel;
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taCenter);
    PublishAnchors(b);
    b.Enum("BevelInner", zv_types::BevelCut(), &T::BevelInner, &T::SetBevelInner, bvNone);
    b.Enum("BevelOuter", zv_types::BevelCut(), &T::BevelOuter, &T::SetBevelOuter, bvRaised);
    b.Int("BevelWidth", &T::BevelWidth, &T::SetBevelWidth, 1);
    b.Int("BorderWidth", &T::BorderWidth, &T::SetBorderWidth, 0);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsNone);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, false);
    PublishVisible(b);
    PublishClickEvents(b);
    b.template Event<TNotifyEvent>("OnEnter", "TNotifyEvent", &T::OnEnter);
    b.template Event<TNotifyEvent>("OnExit", "TNotifyEvent", &T::OnExit);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque |
                    csDoubleClicks | csReplicatable);
    constexpr TDefaultSize size = DefaultSizeOf("TPanel");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
}

TRect TCustomPanel::NonClientInsets() const {
    // A single border is the system's sunken client edge.
    int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

void TCustomPanel::AdjustClientRect(TRect& R) const {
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
