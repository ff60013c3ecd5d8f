#include "platform/controls/checkbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

const TTypeInfo* CheckBoxStateType() {
    static const TTypeInfo* t =
        EnumTypeInfo("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return t;
}

ZV_IMPLEMENT_CLASS(TCustomCheckBox)
ZV_IMPLEMENT_CLASS(TCheckBox, [](auto& b) {
    using T = TCheckBox;
    PublishAction(b);
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taRightJustify);
    b.Bool("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed, false);
    PublishAnchors(b);
    PublishCaption(b);
    b.Bool("Checked", &T::Checked, &T::SetChecked, false);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Enum("State", CheckBoxStateType(), &T::State, &T::SetState, cbUnchecked);
    PublishTabs(b, true);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnClick", "TNotifyEvent", &T::OnClick);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetControlStyle(csSetCaption | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TCheckBox");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetParentColor(true);
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value)
        return;
    Invalidate();
    FState = Value;
    if (!HasState(csLoading))
        Click();
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, grayed is
// skipped. A box already grayed still moves on to checked after AllowGrayed is turned off.
void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked:
        SetState(FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

// Does not call Click itself: SetState already does, and a second call would run OnClick twice for
// one press.
void TCustomCheckBox::Pressed() {
    Toggle();
}
