/*
 * Registers the picture control's properties, sets up a new one and reports the room its border
 * takes. The defaults given at registration repeat the initial values of the fields, so a change
 * to one needs the same change to the other.
 */
#include "platform/controls/dbimage.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TDBImage, [](auto& b) {
    using T = TDBImage;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoDisplay", &T::AutoDisplay, &T::SetAutoDisplay, true);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    b.Bool("Center", &T::Center, &T::SetCenter, true);
    PublishColor(b, clWindow);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    b.Bool("Stretch", &T::Stretch, &T::SetStretch, false);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

TDBImage::TDBImage(TComponent* AOwner) : inherited(AOwner) {
    // Replaces the base's style as a whole, so any flag not named here is off, csSetCaption and
    // csAcceptsControls among them.
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque | csReplicatable);
    constexpr TDefaultSize size = DefaultSizeOf("TDBImage");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clWindow);
}

TRect TDBImage::NonClientInsets() const {
    // The frame takes 2 on each side for bsSingle and nothing for any other value.
    int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}
