#include "platform/controls/tabposition.h"

#include <algorithm>

namespace zv_types {
const TTypeInfo* TabPosition() {
    static const TTypeInfo* t =
        EnumTypeInfo("TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"});
    return t;
}
} // namespace zv_types

TRect AreaBesideTabs(TTabPosition Position, const TRect& TopTabs, TSize Size, int SideWidth) {
    const int frame = TopTabs.Left;
    const int above = TopTabs.Top, below = Size.cy - TopTabs.Bottom;
    auto clamped = [](int l, int t, int r, int b) {
        return Rect(l, t, std::max(l, r), std::max(t, b));
    };
    switch (Position) {
    case tpBottom:
        return clamped(TopTabs.Left, below, TopTabs.Right, Size.cy - above);
    case tpLeft:
        return clamped(frame + SideWidth, frame, Size.cx - frame, Size.cy - frame);
    case tpRight:
        return clamped(frame, frame, Size.cx - frame - SideWidth, Size.cy - frame);
    default:
        return TopTabs;
    }
}

TRect TabAtPosition(TTabPosition Position, const TRect& Tab, int Index, TSize Size, int RowHeight,
                    int SideWidth) {
    if (Tab.Width() <= 0)
        return Tab;
    // The active tab stands out from the others by as much as along the top.
    const int out = 2 - std::min(2, Tab.Top);
    const int top = 2 + Index * RowHeight;
    switch (Position) {
    case tpBottom:
        return Rect(Tab.Left, Size.cy - Tab.Bottom, Tab.Right, Size.cy - Tab.Top);
    case tpLeft:
        return Rect(2 - out, top, SideWidth + out, top + RowHeight);
    case tpRight:
        return Rect(Size.cx - SideWidth - out, top, Size.cx - 2 + out, top + RowHeight);
    default:
        return Tab;
    }
}
