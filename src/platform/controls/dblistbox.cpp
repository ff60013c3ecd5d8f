/*
 * Registers what the field-bound list box publishes and gives a new one its default size. Items,
 * styles and selection come from TCustomListBox, the binding from TDataAware.
 */
#include "platform/controls/dblistbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TDBListBox, [](auto& b) {
    using T = TDBListBox;
    PublishAlign(b);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    b.Bool("IntegralHeight", &T::IntegralHeight, &T::SetIntegralHeight, false);
    b.Int("ItemHeight", &T::ItemHeight, &T::SetItemHeight, 16);
    // Items is published as an object, through TStrings rather than a concrete list class. Unlike
    // the combo box, this class does not publish Sorted.
    b.template Object<TStrings>("Items", &T::Items, &T::SetItems);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    b.Enum("Style", ListBoxStyleType(), &T::Style, &T::SetStyle, lbStandard);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

TDBListBox::TDBListBox(TComponent* AOwner) : inherited(AOwner) {
    // Runs after the base constructor, so this size replaces the one set there. The control style
    // is left alone.
    constexpr TDefaultSize size = DefaultSizeOf("TDBListBox");
    SetBounds(0, 0, size.Width, size.Height);
}
