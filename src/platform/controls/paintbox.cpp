#include "platform/controls/paintbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TPaintBox, [](auto& b) {
    using T = TPaintBox;
    PublishAlign(b);
    PublishAnchors(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnPaint", "TNotifyEvent", &T::OnPaint);
})

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() | csReplicatable);
    constexpr TDefaultSize size = DefaultSizeOf("TPaintBox");
    SetBounds(0, 0, size.Width, size.Height);
    SetParentColor(true);
}
