#pragma once
// Where the tabs of a page control or a tab control run: along the top, the bottom, the left or
// the right side. Both controls measure their tabs as if they ran along the top; these turn that
// into the other sides.

#include "platform/classes/typinfo.h"
#include "platform/windows/wintypes.h"

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

namespace zv_types {
const TTypeInfo* TabPosition();
} // namespace zv_types

// The area inside the frame and beside the tabs of a control of Size, from TopTabs, the area
// the tabs along the top leave (its top inset is the tabs' row and the frame, its others the
// frame). Tabs at the left or right take SideWidth across.
TRect AreaBesideTabs(TTabPosition Position, const TRect& TopTabs, TSize Size, int SideWidth);

// Where a tab lies for tabs at Position, from Tab, where it lies along the top, Index among the
// tabs shown: side tabs stand one below the other, each a row high, SideWidth across.
TRect TabAtPosition(TTabPosition Position, const TRect& Tab, int Index, TSize Size, int RowHeight,
                    int SideWidth);
