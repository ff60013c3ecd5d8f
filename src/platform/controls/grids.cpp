#include "platform/controls/grids.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"
#include "platform/rtl/sysutils.h"

#include <charconv>

namespace zv_types {

const TTypeInfo* GridOptions() {
    // The names stand in the order of TGridOption, because an option's position is also its bit in
    // TGridOptions. A new option has to go into both lists at the same place.
    static const TTypeInfo* t = SetTypeInfo(
        "TGridOptions",
        EnumTypeInfo("TGridOption",
                     {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine",
                      "goRangeSelect", "goDrawFocusSelected", "goRowSizing", "goColSizing",
                      "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
                      "goAlwaysShowEditor", "goThumbTracking"}));
    return t;
}

} // namespace zv_types

namespace {

// The last argument of each Int, Enum and Set line repeats the value a new grid starts with, such
// as 5 columns of width 64. Change it together with the field initialisers in the header.
template <class T> void PublishGrid(TClassBuilder<T>& b) {
    PublishAlign(b);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    b.Int("ColCount", &T::ColCount, &T::SetColCount, 5);
    b.Int("DefaultColWidth", &T::DefaultColWidth, &T::SetDefaultColWidth, 64);
    b.Int("DefaultRowHeight", &T::DefaultRowHeight, &T::SetDefaultRowHeight, 24);
    PublishEnabled(b);
    b.Int("FixedCols", &T::FixedCols, &T::SetFixedCols, 1);
    b.Int("FixedRows", &T::FixedRows, &T::SetFixedRows, 1);
    PublishFont(b);
    b.Int("GridLineWidth", &T::GridLineWidth, &T::SetGridLineWidth, 1);
    b.Set("Options", zv_types::GridOptions(), &T::Options, &T::SetOptions,
          TCustomGrid::kDefaultOptions);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Int("RowCount", &T::RowCount, &T::SetRowCount, 5);
    b.Enum("ScrollBars", zv_types::ScrollStyle(), &T::ScrollBars, &T::SetScrollBars, ssBoth);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
}

} // namespace

ZV_IMPLEMENT_CLASS(TCustomGrid)
ZV_IMPLEMENT_CLASS(TDrawGrid, [](auto& b) { PublishGrid(b); })
ZV_IMPLEMENT_CLASS(TStringGrid)

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    // One size serves every grid class, since this constructor is shared.
    constexpr TDefaultSize size = DefaultSizeOf("TStringGrid");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clWindow);
    SetTabStop(true);
}

TRect TCustomGrid::NonClientInsets() const {
    // A single border takes 2 pixels from each side, so a grid 320 wide keeps 316 inside it.
    const int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

std::string TStringGrid::Cells(int ACol, int ARow) const {
    const auto it = FCells.find({ACol, ARow});
    return it == FCells.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
    const auto it = FCells.find({ACol, ARow});
    if (it == FCells.end() ? Value.empty() : it->second == Value)
        return;
    if (Value.empty())
        FCells.erase(it);
    else
        FCells[{ACol, ARow}] = Value;
    Invalidate();
}

bool TStringGrid::ReadDefinedValues(std::string_view Name, const std::vector<std::string>& Values) {
    if (!SameText(Name, "Cells"))
        return false;
    // The count of cells with text, then for each its column, its row and its text.
    auto number = [&Values](size_t i, int& out) {
        const std::string& v = Values[i];
        return std::from_chars(v.data(), v.data() + v.size(), out).ec == std::errc();
    };
    std::map<std::pair<int, int>, std::string> cells;
    int count = 0;
    if (Values.empty() || !number(0, count) || count < 0)
        return false;
    for (size_t i = 1; i + 2 < Values.size() && cells.size() < static_cast<size_t>(count); i += 3) {
        int col = 0, row = 0;
        if (!number(i, col) || !number(i + 1, row))
            return false;
        cells[{col, row}] = Values[i + 2];
    }
    if (cells != FCells) {
        FCells = std::move(cells);
        Invalidate();
    }
    return true;
}
