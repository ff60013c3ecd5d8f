#pragma once
// TLabeledEdit: an edit with its own caption label, the bound label, which stands beside it in
// the same parent where LabelPosition and LabelSpacing put it and moves with it. The label is
// a part of the edit (its EditLabel, owned by it), not a component of the form: the form file
// writes its properties under the edit's (EditLabel.Caption).

#include "platform/controls/edit.h"
#include "platform/controls/label.h"

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

namespace zv_types {
const TTypeInfo* LabelPosition();
} // namespace zv_types

class TBoundLabel : public TCustomLabel {
    ZV_CLASS(TBoundLabel, TCustomLabel)

    explicit TBoundLabel(TComponent* AOwner);
    using TControl::Caption;
    using TControl::SetCaption;

protected:
    void BoundsChanged(const TRect& Old) override;
};

class TCustomLabeledEdit : public TCustomEdit {
    ZV_CLASS(TCustomLabeledEdit, TCustomEdit)

    explicit TCustomLabeledEdit(TComponent* AOwner);
    // None once it has gone before the edit.
    TBoundLabel* EditLabel() const { return FEditLabel; }
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    int LabelSpacing() const { return FLabelSpacing; }
    void SetLabelSpacing(int Value);
    void SetParent(TWinControl* AParent) override;
    // Puts the label where the position and spacing say, beside the edit's bounds.
    void PlaceLabel();

protected:
    void BoundsChanged(const TRect& Old) override;
    void VisibleChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TBoundLabel* FEditLabel;
    TLabelPosition FLabelPosition = lpAbove;
    int FLabelSpacing = 3;
};

class TLabeledEdit : public TCustomLabeledEdit {
    ZV_CLASS(TLabeledEdit, TCustomLabeledEdit)
    using TControl::SetText;
    using TControl::Text;
    using TCustomLabeledEdit::TCustomLabeledEdit;
};
