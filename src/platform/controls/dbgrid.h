#pragma once
// The grid and the navigator of a dataset: both bound to a data source only, with no field.

#include "platform/controls/dataaware.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/controls/panel.h"

class TDBGrid : public TDataSourceLink<TCustomControl> {
    ZV_CLASS(TDBGrid, TDataSourceLink<TCustomControl>)
    explicit TDBGrid(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { ChangeShown(FReadOnly, Value); }

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }

private:
    TBorderStyle FBorderStyle = bsSingle;
    bool FReadOnly = false;
};

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
using TButtonSet = unsigned; // bit i stands for TNavigateBtn i

class TDBNavigator : public TDataSourceLink<TCustomPanel> {
    ZV_CLASS(TDBNavigator, TDataSourceLink<TCustomPanel>)
    explicit TDBNavigator(TComponent* AOwner);
    TButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TButtonSet Value) { ChangeShown(FVisibleButtons, Value & 0x3FF); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { ChangeShown(FFlat, Value); }
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool Value) { ChangeShown(FConfirmDelete, Value); }

private:
    TButtonSet FVisibleButtons = 0x3FF;
    bool FFlat = false;
    bool FConfirmDelete = true;
};
