/*
 * Registers and sets up two families of lookup controls. TDBLookupComboBox and TDBLookupListBox
 * share the base TDBLookupControl and name their list through ListSource, KeyField and ListField;
 * TDBLookupCombo and TDBLookupList use LookupSource, LookupField and LookupDisplay and have
 * separate bases. Each family has a template that registers its common properties. Every control
 * here refers to a second data source besides DataSource, and the Notification overrides drop that
 * reference when the source goes away.
 */
#include "platform/controls/dblookup.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

// T is the concrete class, not TDBLookupControl, so that the getters and setters are registered
// for the class being built. A property added here appears in both the combo box and the list box.
template <class T> void PublishNewLookup(TClassBuilder<T>& b) {
    PublishAlign(b);
    PublishAnchors(b);
    PublishColor(b, clWindow);
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    b.Str("KeyField", &T::KeyField, &T::SetKeyField);
    b.Str("ListField", &T::ListField, &T::SetListField);
    b.Int("ListFieldIndex", &T::ListFieldIndex, &T::SetListFieldIndex, 0);
    b.template Object<TDataSource>("ListSource", &T::ListSource, &T::SetListSource);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
}

// Covers only the binding properties. The general ones are left to each class because they differ:
// TDBLookupList publishes Align, TDBLookupCombo does not.
template <class T> void PublishOldLookup(TClassBuilder<T>& b) {
    ZV_PUBLISH_DATA_FIELD(b, T);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    b.Str("LookupDisplay", &T::LookupDisplay, &T::SetLookupDisplay);
    b.Str("LookupField", &T::LookupField, &T::SetLookupField);
    b.template Object<TDataSource>("LookupSource", &T::LookupSource, &T::SetLookupSource);
}

} // namespace

// Registered without properties of its own; the two derived classes publish the shared ones
// through PublishNewLookup.
ZV_IMPLEMENT_CLASS(TDBLookupControl)
ZV_IMPLEMENT_CLASS(TDBLookupComboBox, [](auto& b) {
    using T = TDBLookupComboBox;
    PublishNewLookup(b);
    b.Int("DropDownRows", &T::DropDownRows, &T::SetDropDownRows, 7);
    b.Int("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth, 0);
})
ZV_IMPLEMENT_CLASS(TDBLookupListBox, [](auto& b) {
    using T = TDBLookupListBox;
    PublishNewLookup(b);
    b.Int("RowCount", &T::RowCount, &T::SetRowCount, 7);
})
ZV_IMPLEMENT_CLASS(TDBLookupCombo, [](auto& b) {
    using T = TDBLookupCombo;
    PublishOldLookup(b);
    PublishAnchors(b);
    PublishColor(b, clWindow);
    b.Int("DropDownCount", &T::DropDownCount, &T::SetDropDownCount, 8);
    b.Int("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth, 0);
    PublishEnabled(b);
    PublishFont(b);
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
})
ZV_IMPLEMENT_CLASS(TDBLookupList, [](auto& b) {
    using T = TDBLookupList;
    PublishOldLookup(b);
    PublishAlign(b);
    PublishAnchors(b);
    PublishColor(b, clWindow);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
})

TDBLookupControl::TDBLookupControl(TComponent* AOwner) : inherited(AOwner) {
    // Sets the whole style for both derived controls, whose constructors then add only a size.
    // csSetCaption is absent, so no text follows the component's name.
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque | csReplicatable);
    SetTabStop(true);
    SetColor(clWindow);
}

void TDBLookupControl::Notification(TComponent* AComponent, TOperation Operation) {
    // The base goes first and handles its own references. The list source is held separately, so
    // without the step below it would be left pointing at a destroyed component.
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove)
        FListSource.Removed(AComponent);
}

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner) : TDBLookupControl(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TDBLookupComboBox");
    SetBounds(0, 0, size.Width, size.Height);
}

TDBLookupListBox::TDBLookupListBox(TComponent* AOwner) : TDBLookupControl(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TDBLookupListBox");
    SetBounds(0, 0, size.Width, size.Height);
}

TDBLookupCombo::TDBLookupCombo(TComponent* AOwner) : inherited(AOwner) {
    // Takes one flag out of the inherited style, where TDBLookupList below replaces the style
    // completely.
    SetControlStyle(ControlStyle() & ~csSetCaption);
    constexpr TDefaultSize size = DefaultSizeOf("TDBLookupCombo");
    SetBounds(0, 0, size.Width, size.Height);
}

void TDBLookupCombo::Notification(TComponent* AComponent, TOperation Operation) {
    // The same duty as in TDBLookupControl, repeated because this class does not derive from it:
    // the base is told first, then the lookup source is released.
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove)
        FLookupSource.Removed(AComponent);
}

TDBLookupList::TDBLookupList(TComponent* AOwner) : inherited(AOwner) {
    // Unlike the style in TDBLookupControl, this one leaves out csReplicatable.
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("TDBLookupList");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clWindow);
}

void TDBLookupList::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Only a removal matters; the notice sent when a component is inserted leaves the lookup
    // source as it is.
    if (Operation == opRemove)
        FLookupSource.Removed(AComponent);
}
