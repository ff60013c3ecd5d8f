#pragma once
// Grids of cells: TDrawGrid (its owner draws the cells) and TStringGrid (a text in each). The
// cells' texts are not streamed; the shape of the grid is.

#include "platform/controls/graphiccontrol.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The values are bit positions, not masks: goColSizing is 7, so it is tested with 1u << 7.
// Reordering them would change the meaning of the masks and of the names listed in GridOptions().
enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = unsigned;

namespace zv_types {
const TTypeInfo* GridOptions();
} // namespace zv_types

class TCustomGrid : public TCustomControl {
    ZV_CLASS(TCustomGrid, TCustomControl)

    explicit TCustomGrid(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { ChangeShown(FBorderStyle, Value); }
    int ColCount() const { return FColCount; }
    void SetColCount(int Value) { ChangeShown(FColCount, Value < 1 ? 1 : Value); }
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value) { ChangeShown(FRowCount, Value < 1 ? 1 : Value); }
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value) { ChangeShown(FFixedCols, Value < 0 ? 0 : Value); }
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value) { ChangeShown(FFixedRows, Value < 0 ? 0 : Value); }
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value) { ChangeShown(FDefaultColWidth, Value); }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value) { ChangeShown(FDefaultRowHeight, Value); }
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value) { ChangeShown(FGridLineWidth, Value); }
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value) { ChangeShown(FOptions, Value); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value) { ChangeShown(FScrollBars, Value); }

    // Bits 0 to 4 are set, which makes 31: all four kinds of line and range selection. It serves
    // both as the starting value of FOptions and as the published default.
    static constexpr TGridOptions kDefaultOptions = 1u << goFixedVertLine | 1u << goFixedHorzLine |
                                                    1u << goVertLine | 1u << goHorzLine |
                                                    1u << goRangeSelect;

protected:
    TRect NonClientInsets() const override;
    bool FocusOnClick() const override { return true; }

private:
    TBorderStyle FBorderStyle = bsSingle;
    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions = kDefaultOptions;
    TScrollStyle FScrollBars = ssBoth;
};

class TDrawGrid : public TCustomGrid {
    ZV_CLASS(TDrawGrid, TCustomGrid)
    using TCustomGrid::TCustomGrid;
};

// The Lazarus library keeps the cells' texts in the form file (Cells); Delphi does not.
class TStringGrid : public TDrawGrid {
    ZV_CLASS(TStringGrid, TDrawGrid)
    using TDrawGrid::TDrawGrid;
    // Empty for a cell without text.
    std::string Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const std::string& Value);
    bool ReadDefinedValues(std::string_view Name, const std::vector<std::string>& Values) override;

private:
    std::map<std::pair<int, int>, std::string> FCells;
};
