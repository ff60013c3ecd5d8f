#include "platform/controls/radiobutton.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TRadioButton, [](auto& b) {
    using T = TRadioButton;
    PublishAction(b);
    PublishAlign(b);
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taRightJustify);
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
    PublishTabs(b, false);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetControlStyle(csSetCaption | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TRadioButton");
    SetBounds(0, 0, size.Width, size.Height);
    SetParentColor(true);
}

void TRadioButton::SetChecked(bool Value) {
    if (FChecked == Value)
        return;
    Invalidate();
    FChecked = Value;
    SetTabStop(Value);
    if (!Value)
        return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->WinControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->WinControls(i)))
                if (sibling != this)
                    sibling->SetChecked(false);
    if (!HasState(csLoading))
        Click();
}
