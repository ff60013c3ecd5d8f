/*
 * Publishes the properties and events of the field-bound radio group and builds it with an empty
 * list of values and the class's default size. Items holds the texts shown and Values the field
 * values that go with them.
 */
#include "platform/controls/dbradiogroup.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TDBRadioGroup, [](auto& b) {
    using T = TDBRadioGroup;
    PublishAlign(b);
    PublishAnchors(b);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    b.Int("Columns", &T::Columns, &T::SetColumns, 1);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    b.template Object<TStrings>("Items", &T::Items, &T::SetItems);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    // Reading goes through the group's own list, and setting assigns into that list, so the caller
    // keeps its own.
    b.template Object<TStrings>("Values", &T::Values, &T::SetValues);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnClick", "TNotifyEvent", &T::OnClick);
    b.template Event<TNotifyEvent>("OnEnter", "TNotifyEvent", &T::OnEnter);
    b.template Event<TNotifyEvent>("OnExit", "TNotifyEvent", &T::OnExit);
})

TDBRadioGroup::TDBRadioGroup(TComponent* AOwner)
    : inherited(AOwner), FValues(std::make_unique<TStringList>()) {
    // The table gives 185 x 105, the same as for a plain TRadioGroup.
    constexpr TDefaultSize size = DefaultSizeOf("TDBRadioGroup");
    SetBounds(0, 0, size.Width, size.Height);
}

TDBRadioGroup::~TDBRadioGroup() = default;
