#pragma once
// List boxes. A press on an item selects it as the system's list box does: alone, or with
// MultiSelect and ExtendedSelect, Ctrl adding or removing it and Shift selecting the range
// from the last item clicked; with MultiSelect alone, each press toggles its item. The release
// of the press runs OnClick (the selection change notice); a double click runs OnDblClick.
// Setting ItemIndex or Selected from code fires nothing. For a multiple-selection list
// ItemIndex is the item with the focus rectangle, and SelCount counts the selected items
// (-1 for a single-selection list).

#include "platform/classes/typinfo.h"
#include "platform/controls/controlitems.h"
#include "platform/controls/wincontrol.h"

#include <memory>
#include <vector>

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// TListBoxStyle, for the list boxes that publish it.
const TTypeInfo* ListBoxStyleType();

class TCustomListBox : public TWinControl {
    ZV_CLASS(TCustomListBox, TWinControl)

    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) {
        Invalidate();
        FItems->Assign(Value);
    }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value) { ChangeShown(FExtendedSelect, Value); }
    // Raises EListError for an index out of range.
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    // A check glyph at the end of an item: what the list's owner says is in use. A mark stays
    // with its item as others come and go; clearing or sorting the items takes every mark
    // away. Raise EListError for an index out of range.
    bool ItemMarked(int Index) const;
    void SetItemMarked(int Index, bool Value);
    bool Sorted() const { return FItems->Sorted(); }
    void SetSorted(bool Value) {
        if (Value == Sorted())
            return;
        Invalidate();
        FItems->SetSorted(Value);
    }
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value) { ChangeShown(FStyle, Value); }
    // A standard list's items are a line of its font high; owner-drawn ones as set.
    int ItemHeight() const;
    void SetItemHeight(int Value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value) { ChangeShown(FColumns, Value); }
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value) { ChangeShown(FIntegralHeight, Value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    // The item at a client point; with Existing, -1 past the last item, else Count.
    int ItemAtPos(TPoint Pos, bool Existing) const;
    TRect ItemRect(int Index) const;
    // Scrolls so that the item is in view.
    void MakeVisible(int Index);
    void Clear() { FItems->Clear(); }

protected:
    void DefaultHandler(TMessage& Message) override;
    void KeyPressedDown(int Key, TShiftState Shift) override;
    void CharTyped(char Key) override;
    bool WantsKey(int Key) const override;
    bool FocusOnClick() const override { return true; }
    TRect NonClientInsets() const override;

private:
    void PressItem(int Index, std::int32_t Keys);
    void SelectOnly(int Index);
    void SelectRange(int From, int To, bool Keep);
    int VisibleRows() const;

    std::unique_ptr<TControlItems> FItems;
    std::vector<char> FSelected; // per item, for multiple selection
    std::vector<char> FMarked;   // per item
    int FItemIndex = -1;
    int FAnchor = -1;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 16;
    int FTopIndex = 0;
    int FColumns = 0;
    bool FIntegralHeight = false;
    TBorderStyle FBorderStyle = bsSingle;
    bool FTracking = false;
};

class TListBox : public TCustomListBox {
    ZV_CLASS(TListBox, TCustomListBox)
    using TCustomListBox::TCustomListBox;
};

const TTypeInfo* ListBoxStyleType();
