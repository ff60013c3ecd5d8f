/*
 * Registers the grid classes, describes the option set to the streaming type system and sets up a
 * new grid. PublishGrid binds property names to the accessors in the header and runs for
 * TDrawGrid; TStringGrid adds no list of its own.
 */
#include "platform/controls/grids.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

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
