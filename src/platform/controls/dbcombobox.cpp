#include "platform/controls/dbcombobox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TDBComboBox, [](auto& b) {
    using T = TDBComboBox;
    b.Enum("Style", ComboBoxStyleType(), &T::Style, &T::SetStyle, csDropDown);
    PublishAlign(b);
    PublishAnchors(b);
    PublishColor(b, clWindow);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    b.Int("DropDownCount", &T::DropDownCount, &T::SetDropDownCount, 8);
    PublishEnabled(b);
    PublishFont(b);
    b.Int("ItemHeight", &T::ItemHeight, &T::SetItemHeight, 16);
    b.template Object<TStrings>("Items", &T::Items, &T::SetItems);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    b.Bool("Sorted", &T::Sorted, &T::SetSorted, false);
    PublishTabs(b, true);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishClickEvents(b);
    b.template Event<TNotifyEvent>("OnDropDown", "TNotifyEvent", &T::OnDropDown);
    PublishKeyEvents(b);
})

TDBComboBox::TDBComboBox(TComponent* AOwner) : inherited(AOwner) {
    // With csSetCaption the text would follow the component's name while both are equal. Masking
    // out that one bit keeps the other flags the base has set.
    SetControlStyle(ControlStyle() & ~csSetCaption);
    constexpr TDefaultSize size = DefaultSizeOf("TDBComboBox");
    SetBounds(0, 0, size.Width, size.Height);
}
