#include "platform/controls/dbedit.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TDBEdit, [](auto& b) {
    using T = TDBEdit;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoSelect", &T::AutoSelect, &T::SetAutoSelect, true);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, true);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    b.Enum("CharCase", zv_types::EditCharCase(), &T::CharCase, &T::SetCharCase, ecNormal);
    PublishColor(b, clWindow);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    b.Int("MaxLength", &T::MaxLength, &T::SetMaxLength, 0);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

TDBEdit::TDBEdit(TComponent* AOwner) : inherited(AOwner) {
    // Drops only the flag that makes the text follow the component's name; the base's other flags
    // stay.
    SetControlStyle(ControlStyle() & ~csSetCaption);
    constexpr TDefaultSize size = DefaultSizeOf("TDBEdit");
    SetBounds(0, 0, size.Width, size.Height);
}
