#include "platform/controls/groupbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"

ZV_IMPLEMENT_CLASS(TCustomGroupBox)
ZV_IMPLEMENT_CLASS(TGroupBox, [](auto& b) {
    using T = TGroupBox;
    PublishAlign(b);
    PublishAnchors(b);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, false);
    PublishVisible(b);
    PublishClickEvents(b);
    b.template Event<TNotifyEvent>("OnEnter", "TNotifyEvent", &T::OnEnter);
    b.template Event<TNotifyEvent>("OnExit", "TNotifyEvent", &T::OnExit);
    PublishMouseEvents(b);
})

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque |
                    csDoubleClicks | csReplicatable);
    constexpr TDefaultSize size = DefaultSizeOf("TGroupBox");
    SetBounds(0, 0, size.Width, size.Height);
    // Agrees with the default that PublishParentColor is given above.
    SetParentColor(true);
}

TRect TCustomGroupBox::CaptionInsets() const {
    if (!LclLayout())
        return Rect(2, TextHeightOf(*Font()) + 2, 2, 2);
    // The Lazarus library leaves a pixel less below the caption; its default font (10 points)
    // takes 17.
    return Rect(2, LclDefaultFontRoom() ? 17 : TextHeightOf(*Font()) + 1, 2, 2);
}

TRect TCustomGroupBox::NonClientInsets() const {
    return LclLayout() ? CaptionInsets() : TRect{};
}

void TCustomGroupBox::AdjustClientRect(TRect& R) const {
    if (LclLayout())
        return;
    const TRect insets = CaptionInsets();
    R = Rect(R.Left + insets.Left, R.Top + insets.Top, R.Right - insets.Right,
             R.Bottom - insets.Bottom);
}
