#pragma once
// Radio groups: a group box whose items are a column (or columns) of radio choices, one of
// them chosen (ItemIndex, -1 for none). As in the library, choosing an item, by the user or by
// setting ItemIndex, runs OnClick.

#include "platform/controls/controlitems.h"
#include "platform/controls/groupbox.h"

#include <memory>

class TCustomRadioGroup : public TCustomGroupBox {
    ZV_CLASS(TCustomRadioGroup, TCustomGroupBox)

    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) {
        Invalidate();
        FItems->Assign(Value);
    }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // Where an item's choice lies, in client coordinates: the area below the caption line is
    // shared by the items in columns filled top to bottom. Empty for an index out of range.
    TRect ItemRect(int Index) const;
    // The item whose choice lies under a client point; -1 for none.
    int ItemAtPos(TPoint Pos) const;
    // What a user's choice of the item does.
    void UserSelect(int Index);

protected:
    void DefaultHandler(TMessage& Message) override;
    bool FocusOnClick() const override { return true; }

private:
    std::unique_ptr<TControlItems> FItems;
    int FItemIndex = -1;
    int FColumns = 1;
};

class TRadioGroup : public TCustomRadioGroup {
    ZV_CLASS(TRadioGroup, TCustomRadioGroup)
    using TControl::Caption;
    using TControl::SetCaption;
    using TCustomRadioGroup::TCustomRadioGroup;
};
