#pragma once
// Control grids: a panel of data-aware controls that repeats once per record of its data
// source (TDBCtrlGrid of the VCL, TDBControlGrid of the LCL). The controls dropped on it lie in
// its first panel.

#include "platform/controls/dataaware.h"
#include "platform/controls/graphiccontrol.h"

enum TDBCtrlGridOrientation { goVertical, goHorizontal };

class TDBCtrlGrid : public TDataSourceLink<TCustomControl> {
    ZV_CLASS(TDBCtrlGrid, TDataSourceLink<TCustomControl>)

    explicit TDBCtrlGrid(TComponent* AOwner);
    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool Value) { ChangeShown(FAllowDelete, Value); }
    bool AllowInsert() const { return FAllowInsert; }
    void SetAllowInsert(bool Value) { ChangeShown(FAllowInsert, Value); }
    int ColCount() const { return FColCount; }
    void SetColCount(int Value) { ChangeShown(FColCount, Value < 1 ? 1 : Value); }
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value) { ChangeShown(FRowCount, Value < 1 ? 1 : Value); }
    TDBCtrlGridOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TDBCtrlGridOrientation Value) { ChangeShown(FOrientation, Value); }
    // The first panel's size: the grid's client size shared by its columns and rows. The file
    // keeps the PanelWidth and PanelHeight it has.
    int PanelWidth() const;
    int PanelHeight() const;

protected:
    TRect NonClientInsets() const override { return Rect(1, 1, 1, 1); }

private:
    bool FAllowDelete = true;
    bool FAllowInsert = true;
    int FColCount = 1;
    int FRowCount = 3;
    TDBCtrlGridOrientation FOrientation = goVertical;
};

class TDBControlGrid : public TDBCtrlGrid {
    ZV_CLASS(TDBControlGrid, TDBCtrlGrid)
    using TDBCtrlGrid::TDBCtrlGrid;
};
