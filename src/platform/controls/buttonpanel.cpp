#include "platform/controls/buttonpanel.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"

#include <algorithm>
#include <string>

namespace zv_types {

const TTypeInfo* PanelButton() {
    static const TTypeInfo* t =
        EnumTypeInfo("TPanelButton", {"pbOK", "pbCancel", "pbClose", "pbHelp"});
    return t;
}

const TTypeInfo* PanelButtons() {
    static const TTypeInfo* t = SetTypeInfo("TPanelButtons", PanelButton());
    return t;
}

const TTypeInfo* ButtonOrder() {
    static const TTypeInfo* t =
        EnumTypeInfo("TButtonOrder", {"boDefault", "boCloseCancelOK", "boCloseOKCancel"});
    return t;
}

} // namespace zv_types

ZV_IMPLEMENT_CLASS(TPanelBitBtn, [](auto& b) {
    using T = TPanelBitBtn;
    // The panel places its buttons and gives their kinds: neither is the file's to say.
    auto never = [](TObject*) { return false; };
    b.Int("Left", &T::Left, nullptr).NoDefault().Stored(never);
    b.Int("Top", &T::Top, nullptr).NoDefault().Stored(never);
    b.Int("Width", &T::Width, nullptr).NoDefault().Stored(never);
    b.Int("Height", &T::Height, nullptr).NoDefault().Stored(never);
    b.Enum("Kind", zv_types::BitBtnKind(), &T::Kind, nullptr, bkCustom).Stored(never);
    b.Bool("DefaultCaption", &T::DefaultCaption, &T::SetDefaultCaption, false);
})

TPanelBitBtn::TPanelBitBtn(TComponent* AOwner) : TBitBtn(AOwner) {}

ZV_IMPLEMENT_CLASS(TButtonPanel, [](auto& b) {
    using T = TButtonPanel;
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alBottom);
    PublishAnchors(b);
    b.template Object<TPanelBitBtn>("OKButton", &T::OKButton, nullptr);
    b.template Object<TPanelBitBtn>("HelpButton", &T::HelpButton, nullptr);
    b.template Object<TPanelBitBtn>("CloseButton", &T::CloseButton, nullptr);
    b.template Object<TPanelBitBtn>("CancelButton", &T::CancelButton, nullptr);
    b.Enum("ButtonOrder", zv_types::ButtonOrder(), &T::ButtonOrder, &T::SetButtonOrder, boDefault);
    PublishColor(b, clBtnFace);
    b.Enum("DefaultButton", zv_types::PanelButton(), &T::DefaultButton, &T::SetDefaultButton, pbOK);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ShowBevel", &T::ShowBevel, &T::SetShowBevel, true);
    b.Set("ShowButtons", zv_types::PanelButtons(), &T::ShowButtons, &T::SetShowButtons, 0xF);
    b.Set("ShowGlyphs", zv_types::PanelButtons(), &T::ShowGlyphs, &T::SetShowGlyphs, 0xF);
    b.Int("Spacing", &T::Spacing, &T::SetSpacing, 6);
    PublishTabs(b, false);
    PublishVisible(b);
})

TButtonPanel::TButtonPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    constexpr TDefaultSize size = DefaultSizeOf("TButtonPanel");
    SetBounds(0, 0, size.Width, size.Height);
    SetBevelOuter(bvNone);
    SetAlign(alBottom);
    // The Lazarus library's room around the panel; only its layout reads it.
    BorderSpacing()->SetAround(6);
    static constexpr TBitBtnKind kKinds[] = {bkOK, bkCancel, bkClose, bkHelp};
    for (size_t i = 0; i < FButtons.size(); ++i) {
        auto* button = new TPanelBitBtn(this);
        button->SetKind(kKinds[i]);
        button->SetDefaultCaption(true);
        button->FreeNotification(this);
        FButtons[i] = button;
    }
    PlaceButtons();
}

void TButtonPanel::SetButtonOrder(TButtonOrder Value) {
    if (ChangeShown(FButtonOrder, Value))
        PlaceButtons();
}

void TButtonPanel::SetShowButtons(TPanelButtons Value) {
    if (ChangeShown(FShowButtons, Value & 0xF))
        PlaceButtons();
}

void TButtonPanel::SetShowBevel(bool Value) {
    if (ChangeShown(FShowBevel, Value))
        PlaceButtons();
}

void TButtonPanel::SetSpacing(int Value) {
    if (ChangeShown(FSpacing, Value))
        PlaceButtons();
}

void TButtonPanel::SetParent(TWinControl* AParent) {
    TCustomPanel::SetParent(AParent);
    for (TPanelBitBtn* button : FButtons)
        if (button)
            button->SetDesigning(HasState(csDesigning), false);
    // Its parent may have made it a Lazarus control.
    PlaceButtons();
}

void TButtonPanel::BoundsChanged(const TRect& Old) {
    TCustomPanel::BoundsChanged(Old);
    PlaceButtons();
}

void TButtonPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanel::Notification(AComponent, Operation);
    if (Operation == opRemove)
        for (TPanelBitBtn*& button : FButtons)
            if (button == AComponent)
                button = nullptr;
}

bool TButtonPanel::ShowsButton(TPanelButton Which) {
    TPanelBitBtn* button = FButtons[Which];
    const bool shown = (FShowButtons & (1u << Which)) != 0;
    if (button && button->Parent() != (shown ? this : nullptr))
        button->SetParent(shown ? this : nullptr);
    return shown && button;
}

void TButtonPanel::PlaceLclButtons(const TPanelButton* Order) {
    // The system's push button: at least 75 x 30, else its glyph, the glyph's spacing and its
    // caption with 13 px of frame and padding on each side.
    static constexpr const char* kCaptions[] = {"OK", "Cancel", "Close", "Help"};
    constexpr int kLeast = 75, kHeight = 30, kGlyph = 16, kChrome = 2 * 13;
    auto width = [&](TPanelButton which) {
        TPanelBitBtn* button = FButtons[which];
        const std::string caption = button->DefaultCaption() ? kCaptions[which] : button->Caption();
        return std::max(kLeast, TextWidthOf(*button->Font(), caption) + kGlyph + button->Spacing() +
                                    kChrome);
    };
    // The panel sizes itself to its buttons, below its bevel and the spacing under it.
    const int top = FShowBevel ? 2 + FSpacing : 0;
    if (Height() != top + kHeight) {
        SetHeight(top + kHeight);
        return; // placed by the change of size
    }
    const TRect client = ClientRect();
    const int height = std::max(0, client.Height() - top);
    // From the right: the first flush with the panel's side, each next one Spacing further.
    int right = client.Right;
    for (int i = 0; i < 3; ++i) {
        if (!ShowsButton(Order[i]))
            continue;
        const int w = width(Order[i]);
        FButtons[Order[i]]->SetBounds(right - w, top, w, height);
        right -= w + FSpacing;
    }
    if (ShowsButton(pbHelp))
        FButtons[pbHelp]->SetBounds(client.Left, top, width(pbHelp), height);
}

void TButtonPanel::PlaceButtons() {
    // From the right: OK, Cancel, Close by default; Help at the left.
    static constexpr TPanelButton kDefault[] = {pbOK, pbCancel, pbClose};
    static constexpr TPanelButton kCancelOK[] = {pbOK, pbCancel, pbClose};
    static constexpr TPanelButton kOKCancel[] = {pbCancel, pbOK, pbClose};
    const TPanelButton* order = FButtonOrder == boCloseOKCancel   ? kOKCancel
                                : FButtonOrder == boCloseCancelOK ? kCancelOK
                                                                  : kDefault;
    if (LclLayout())
        return PlaceLclButtons(order);
    const TRect client = ClientRect();
    // A button that ShowButtons leaves out is not on the panel at all, not merely hidden, so
    // that the designer, which shows hidden controls, shows none of it.
    auto there = [this](TPanelButton which) {
        TPanelBitBtn* button = FButtons[which];
        const bool shown = (FShowButtons & (1u << which)) != 0;
        if (button && button->Parent() != (shown ? this : nullptr))
            button->SetParent(shown ? this : nullptr);
        return shown ? button : nullptr;
    };
    int right = client.Right - FSpacing;
    for (int i = 0; i < 3; ++i) {
        TPanelBitBtn* button = there(order[i]);
        if (!button)
            continue;
        const int w = button->Width();
        const int h = button->Height();
        button->SetBounds(right - w, client.Top + (client.Height() - h) / 2, w, h);
        right -= w + FSpacing;
    }
    if (TPanelBitBtn* help = there(pbHelp))
        help->SetBounds(client.Left + FSpacing, client.Top + (client.Height() - help->Height()) / 2,
                        help->Width(), help->Height());
}
