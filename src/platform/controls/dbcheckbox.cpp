#include "platform/controls/dbcheckbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TDBCheckBox, [](auto& b) {
    using T = TDBCheckBox;
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taRightJustify);
    b.Bool("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed, false);
    PublishAnchors(b);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    b.Str("ValueChecked", &T::ValueChecked, &T::SetValueChecked);
    b.Str("ValueUnchecked", &T::ValueUnchecked, &T::SetValueUnchecked);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnClick", "TNotifyEvent", &T::OnClick);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : inherited(AOwner) {
    // Being constexpr, the size is looked up by class name at compile time. The control style
    // stays as the base constructor left it, so csSetCaption is not touched here.
    constexpr TDefaultSize size = DefaultSizeOf("TDBCheckBox");
    SetBounds(0, 0, size.Width, size.Height);
}
