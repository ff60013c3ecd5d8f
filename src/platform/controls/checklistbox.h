#pragma once
// TCheckListBox: a list box with a check box before each item. The items' states are what the
// form file's Data holds for them (a Lazarus list writes them; a Delphi one does not).

#include "platform/controls/checkbox.h"
#include "platform/controls/listbox.h"

#include <string>
#include <vector>

class TCheckListBox : public TCustomListBox {
    ZV_CLASS(TCheckListBox, TCustomListBox)

    explicit TCheckListBox(TComponent* AOwner);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { ChangeShown(FAllowGrayed, Value); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { ChangeShown(FFlat, Value); }
    // Unchecked for an item without a state of its own.
    TCheckBoxState State(int Index) const;
    void SetState(int Index, TCheckBoxState Value);
    bool Checked(int Index) const { return State(Index) == cbChecked; }
    bool ReadDefinedData(std::string_view Name, std::string Bytes) override;

private:
    std::vector<TCheckBoxState> FStates;
    bool FAllowGrayed = false;
    bool FFlat = true;
};
