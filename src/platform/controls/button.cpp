#include "platform/controls/button.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/form.h"
#include "platform/controls/publishing.h"
#include "platform/windows/capture.h"

ZV_IMPLEMENT_CLASS(TButtonControl)
ZV_IMPLEMENT_CLASS(TButton, [](auto& b) {
    using T = TButton;
    PublishAction(b);
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("Cancel", &T::Cancel, &T::SetCancel, false);
    PublishCaption(b);
    b.Bool("Default", &T::Default, &T::SetDefault, false);
    PublishEnabled(b);
    PublishFont(b);
    b.Int("ModalResult", &T::ModalResult, &T::SetModalResult, mrNone);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, true);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnClick", "TNotifyEvent", &T::OnClick);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

void TButtonControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; unless it counted as a press,
    // its release would be ignored.
    case WM_LBUTTONDBLCLK:
        TWinControl::DefaultHandler(Message);
        FPressed = true;
        // With the capture held, a release outside the button still arrives here and ends the
        // press.
        SetCapture(Handle());
        return;
    case WM_LBUTTONUP: {
        TWinControl::DefaultHandler(Message);
        if (!FPressed)
            return;
        // Cleared before Pressed runs, so code called from the click finds no press pending.
        FPressed = false;
        if (GetCapture() == Handle())
            ReleaseCapture();
        TRect client = ClientRect();
        // PtInRect leaves out the right and bottom edges: in a client area 75 wide, x = 74 clicks
        // and x = 75 does not.
        if (PtInRect(client, PointFromLParam(Message.LParam)))
            Pressed();
        return;
    }
    case WM_CANCELMODE:
        FPressed = false;
        return;
    default:
        TWinControl::DefaultHandler(Message);
    }
}

void TButtonControl::CharTyped(char Key) {
    if (Key == ' ')
        Pressed();
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetControlStyle(csSetCaption | csOpaque | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TButton");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TButton::Click() {
    // Assigned before OnClick runs, so a handler can still overwrite the form's result.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

bool TButton::AnswersDialogKey(int Key, const TWinControl* Focused) const {
    if (!CanFocus())
        return false;
    if (Key == VK_RETURN) {
        // A focused check box is a TButtonControl but not a TButton, so Enter then goes to the
        // Default button, as it does when Focused is null.
        if (auto* focusedButton = dynamic_cast<const TButton*>(Focused))
            return focusedButton == this;
        return FDefault;
    }
    return Key == VK_ESCAPE && FCancel;
}
