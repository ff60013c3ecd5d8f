#pragma once
// The Lazarus library's ChildSizing of a windowed control: the room its children keep from its
// sides and from each other, and the table it can set its unaligned children in, line by line,
// with how the cells grow or shrink to fill its client area.

#include "platform/classes/typinfo.h"
#include "platform/controls/controlspacing.h"
#include "platform/windows/wintypes.h"

class TWinControl;

enum TChildControlResizeStyle {
    crsAnchorAligning,
    crsScaleChilds,
    crsHomogenousChildResize,
    crsHomogenousSpaceResize,
};
enum TControlChildrenLayout {
    cclNone,
    cclLeftToRightThenTopToBottom,
    cclTopToBottomThenLeftToRight,
};

namespace zv_types {
const TTypeInfo* ChildControlResizeStyle();
const TTypeInfo* ControlChildrenLayout();
} // namespace zv_types

class TControlChildSizing : public TControlPart {
    ZV_CLASS(TControlChildSizing, TControlPart)

    TControlChildSizing() = default;

    // From the parent's left and right sides, and its top and bottom.
    int LeftRightSpacing() const { return FLeftRightSpacing; }
    void SetLeftRightSpacing(int Value) { SetPart(FLeftRightSpacing, Value); }
    int TopBottomSpacing() const { return FTopBottomSpacing; }
    void SetTopBottomSpacing(int Value) { SetPart(FTopBottomSpacing, Value); }
    // Between two children side by side, and one above the other.
    int HorizontalSpacing() const { return FHorizontalSpacing; }
    void SetHorizontalSpacing(int Value) { SetPart(FHorizontalSpacing, Value); }
    int VerticalSpacing() const { return FVerticalSpacing; }
    void SetVerticalSpacing(int Value) { SetPart(FVerticalSpacing, Value); }
    TChildControlResizeStyle EnlargeHorizontal() const { return FStyles[0]; }
    void SetEnlargeHorizontal(TChildControlResizeStyle Value) { SetStyle(0, Value); }
    TChildControlResizeStyle EnlargeVertical() const { return FStyles[1]; }
    void SetEnlargeVertical(TChildControlResizeStyle Value) { SetStyle(1, Value); }
    TChildControlResizeStyle ShrinkHorizontal() const { return FStyles[2]; }
    void SetShrinkHorizontal(TChildControlResizeStyle Value) { SetStyle(2, Value); }
    TChildControlResizeStyle ShrinkVertical() const { return FStyles[3]; }
    void SetShrinkVertical(TChildControlResizeStyle Value) { SetStyle(3, Value); }
    TControlChildrenLayout Layout() const { return FLayout; }
    void SetLayout(TControlChildrenLayout Value);
    int ControlsPerLine() const { return FControlsPerLine; }
    void SetControlsPerLine(int Value) { SetPart(FControlsPerLine, Value); }

    void Assign(TPersistent* Source) override;

private:
    void SetStyle(int Index, TChildControlResizeStyle Value);

    int FLeftRightSpacing = 0, FTopBottomSpacing = 0, FHorizontalSpacing = 0, FVerticalSpacing = 0,
        FControlsPerLine = 0;
    TChildControlResizeStyle FStyles[4] = {crsAnchorAligning, crsAnchorAligning, crsAnchorAligning,
                                           crsAnchorAligning};
    TControlChildrenLayout FLayout = cclNone;
};

// Sets Parent's unaligned, untied children in the table its ChildSizing asks for, in the order
// they were made, each taking its present size as the size it prefers (for a file the Lazarus
// IDE wrote, the size the library's layout gave it). Nothing without a layout.
void LayOutChildTable(TWinControl& Parent);
