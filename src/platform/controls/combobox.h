#pragma once
// Combo boxes: an edit with a drop-down list (csDropDown: the text can be typed freely) or a
// pick-only list (csDropDownList). Setting Text or ItemIndex from code fires nothing. A user's
// choice of an item (from the list, by the arrow keys, or by typing its first letter in a
// pick-only box) sets ItemIndex and Text and runs OnClick, then OnChange; typing into an
// editable box runs OnChange after each change. ItemIndex follows the text: the index of the
// item equal to it (without regard to case), else -1.

#include "platform/classes/typinfo.h"
#include "platform/controls/controlitems.h"
#include "platform/controls/textediting.h"
#include "platform/controls/wincontrol.h"

#include <memory>

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TWinControl {
    ZV_CLASS(TCustomComboBox, TWinControl)

    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) {
        Invalidate();
        FItems->Assign(Value);
    }
    int ItemIndex() const { return FItemIndex; }
    // -1 empties the text, as the system's combo box does.
    void SetItemIndex(int Value);
    bool Sorted() const { return FItems->Sorted(); }
    void SetSorted(bool Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { ChangeShown(FDropDownCount, Value); }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { ChangeShown(FItemHeight, Value); }
    int MaxLength() const { return FRules.MaxLength; }
    void SetMaxLength(int Value) { ChangeShown(FRules.MaxLength, Value < 0 ? 0 : Value); }
    TEditCharCase CharCase() const { return FRules.CharCase; }
    void SetCharCase(TEditCharCase Value) { ChangeShown(FRules.CharCase, Value); }
    // Whether the list is down; a user's choice closes it.
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool Value);
    void Clear();
    // What a user's choice of an item from the list does.
    void UserSelect(int Index);

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;

protected:
    virtual void Change();
    void SetText(const std::string& Value) override;
    void FontChanged() override;
    void DefaultHandler(TMessage& Message) override;
    void CharTyped(char Key) override;
    void KeyPressedDown(int Key, TShiftState Shift) override;
    bool WantsKey(int Key) const override;
    bool FocusOnClick() const override { return true; }
    void DoEnter() override;

private:
    void FollowText();
    // The typed change made: the text, the item it names, the selection, then OnChange.
    void ApplyEdit(const TTextEditState& State);

    std::unique_ptr<TControlItems> FItems;
    TComboBoxStyle FStyle = csDropDown;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    int FItemHeight = 13;
    bool FDroppedDown = false;
    TTextEditRules FRules;
    TTextSelection FSel;
};

class TComboBox : public TCustomComboBox {
    ZV_CLASS(TComboBox, TCustomComboBox)
    using TControl::SetText;
    using TControl::Text;
    using TCustomComboBox::TCustomComboBox;
};

const TTypeInfo* ComboBoxStyleType();
