#include "platform/controls/labelededit.h"

#include "platform/controls/publishing.h"

namespace zv_types {

const TTypeInfo* LabelPosition() {
    static const TTypeInfo* t =
        EnumTypeInfo("TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"});
    return t;
}

} // namespace zv_types

ZV_IMPLEMENT_CLASS(TBoundLabel, [](auto& b) {
    using T = TBoundLabel;
    // The edit places its label: where it stands is not the file's to say, though older files
    // have it.
    auto never = [](TObject*) { return false; };
    b.Int("Left", &T::Left, &T::SetLeft).NoDefault().Stored(never);
    b.Int("Top", &T::Top, &T::SetTop).NoDefault().Stored(never);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    PublishFont(b);
    b.Enum("Layout", zv_types::TextLayout(), &T::Layout, &T::SetLayout, tlTop);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar, true);
    b.Bool("Transparent", &T::Transparent, &T::SetTransparent, false);
    b.Bool("WordWrap", &T::WordWrap, &T::SetWordWrap, false);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TBoundLabel::TBoundLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}

void TBoundLabel::BoundsChanged(const TRect& Old) {
    TCustomLabel::BoundsChanged(Old);
    // A label that grew with its caption keeps its side of the edit.
    if (auto* edit = dynamic_cast<TCustomLabeledEdit*>(Owner());
        edit && (Width() != Old.Width() || Height() != Old.Height()))
        edit->PlaceLabel();
}

ZV_IMPLEMENT_CLASS(TCustomLabeledEdit)
ZV_IMPLEMENT_CLASS(TLabeledEdit, [](auto& b) {
    using T = TLabeledEdit;
    PublishEditCommon(b);
    b.template Object<TBoundLabel>("EditLabel", &T::EditLabel, nullptr);
    b.Enum("LabelPosition", zv_types::LabelPosition(), &T::LabelPosition, &T::SetLabelPosition,
           lpAbove);
    b.Int("LabelSpacing", &T::LabelSpacing, &T::SetLabelSpacing, 3);
})

TCustomLabeledEdit::TCustomLabeledEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), FEditLabel(new TBoundLabel(this)) {
    FEditLabel->FreeNotification(this);
}

void TCustomLabeledEdit::SetLabelPosition(TLabelPosition Value) {
    if (ChangeShown(FLabelPosition, Value))
        PlaceLabel();
}

void TCustomLabeledEdit::SetLabelSpacing(int Value) {
    if (ChangeShown(FLabelSpacing, Value))
        PlaceLabel();
}

void TCustomLabeledEdit::SetParent(TWinControl* AParent) {
    TCustomEdit::SetParent(AParent);
    if (!FEditLabel)
        return;
    FEditLabel->SetParent(AParent);
    FEditLabel->SetDesigning(HasState(csDesigning), false);
    PlaceLabel();
}

void TCustomLabeledEdit::PlaceLabel() {
    if (!FEditLabel)
        return;
    const int w = FEditLabel->Width();
    const int h = FEditLabel->Height();
    int x = Left(), y = Top();
    switch (FLabelPosition) {
    case lpAbove:
        y = Top() - h - FLabelSpacing;
        break;
    case lpBelow:
        y = Top() + Height() + FLabelSpacing;
        break;
    case lpLeft:
        x = Left() - w - FLabelSpacing;
        y = Top() + (Height() - h) / 2;
        break;
    case lpRight:
        x = Left() + Width() + FLabelSpacing;
        y = Top() + (Height() - h) / 2;
        break;
    }
    if (x != FEditLabel->Left() || y != FEditLabel->Top())
        FEditLabel->SetBounds(x, y, w, h);
}

void TCustomLabeledEdit::BoundsChanged(const TRect& Old) {
    TCustomEdit::BoundsChanged(Old);
    PlaceLabel();
}

void TCustomLabeledEdit::VisibleChanged() {
    TCustomEdit::VisibleChanged();
    if (FEditLabel)
        FEditLabel->SetVisible(Visible());
}

void TCustomLabeledEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FEditLabel)
        FEditLabel = nullptr;
}
