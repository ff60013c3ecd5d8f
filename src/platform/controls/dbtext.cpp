/*
 * Publishes the properties of the field-bound label and sets up a new one as a fixed-size control
 * whose text is not taken from its name.
 */
#include "platform/controls/dbtext.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TDBText, [](auto& b) {
    using T = TDBText;
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    PublishAnchors(b);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, false);
    PublishColor(b, clBtnFace);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("Transparent", &T::Transparent, &T::SetTransparent, false);
    PublishVisible(b);
    b.Bool("WordWrap", &T::WordWrap, &T::SetWordWrap, false);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TDBText::TDBText(TComponent* AOwner) : inherited(AOwner) {
    SetControlStyle(ControlStyle() & ~csSetCaption);
    // Automatic sizing is off before the bounds are set, so the 65 x 17 from the table stands; it
    // also agrees with the published default of false.
    InitAutoSize(false);
    constexpr TDefaultSize size = DefaultSizeOf("TDBText");
    SetBounds(0, 0, size.Width, size.Height);
}
