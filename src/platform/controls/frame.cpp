/*
 * Registers the frame classes and gives a new frame its control style and starting size; TFrame's
 * registration binds each published property and event to its accessor, while TCustomFrame's lists
 * none.
 */
#include "platform/controls/frame.h"

#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TCustomFrame)
ZV_IMPLEMENT_CLASS(TFrame, [](auto& b) {
    using T = TFrame;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoScroll", &T::AutoScroll, &T::SetAutoScroll, true);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, false);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    // This is the whole set of flags and nothing is merged in from the base class, so a flag
    // missing here is off.
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption |
                    csDoubleClicks);
    // The library's new frame: 320 x 240, as its form file then says.
    SetBounds(0, 0, 320, 240);
}
