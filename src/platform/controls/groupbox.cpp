/*
 * Registers the group box classes, sets up a new box as a container that takes its parent's
 * colour, and works out the area its aligned children share.
 */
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

void TCustomGroupBox::AdjustClientRect(TRect& R) const {
    // The caption's height comes off the top first, because the next line reads the changed R.Top.
    // With a text height of 13, an area of 0,0,185,105 becomes 2,15,183,103.
    R.Top += TextHeightOf(*Font());
    R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
}
