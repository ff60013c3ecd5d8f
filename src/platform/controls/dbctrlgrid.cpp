/*
 * Registers the control grid's properties, sets up a new grid and works out the size of its first
 * panel. The panel size is not stored but computed on each call from the client size and the
 * column and row counts.
 */
#include "platform/controls/dbctrlgrid.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

const TTypeInfo* OrientationInfo() {
    // Built on the first call and shared afterwards. The names stand in the order of
    // TDBCtrlGridOrientation.
    static const TTypeInfo* t =
        EnumTypeInfo("TDBCtrlGridOrientation", {"goVertical", "goHorizontal"});
    return t;
}

} // namespace

ZV_IMPLEMENT_CLASS(TDBCtrlGrid, [](auto& b) {
    using T = TDBCtrlGrid;
    PublishAlign(b);
    b.Bool("AllowDelete", &T::AllowDelete, &T::SetAllowDelete, true);
    b.Bool("AllowInsert", &T::AllowInsert, &T::SetAllowInsert, true);
    PublishAnchors(b);
    b.Int("ColCount", &T::ColCount, &T::SetColCount, 1);
    PublishColor(b, clBtnFace);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    b.Enum("Orientation", OrientationInfo(), &T::Orientation, &T::SetOrientation, goVertical);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Int("RowCount", &T::RowCount, &T::SetRowCount, 3);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

ZV_IMPLEMENT_CLASS(TDBControlGrid)

TDBCtrlGrid::TDBCtrlGrid(TComponent* AOwner) : TDataSourceLink<TCustomControl>(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    // TDBControlGrid inherits this constructor, so it starts with the same size.
    constexpr TDefaultSize size = DefaultSizeOf("TDBCtrlGrid");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    SetTabStop(true);
}

int TDBCtrlGrid::PanelWidth() const {
    // Whole-number division: a client width of 200 with 3 columns gives 66, and 2 are left over.
    // SetColCount keeps the divisor at 1 or more.
    return ClientWidth() / FColCount;
}

int TDBCtrlGrid::PanelHeight() const {
    return ClientHeight() / FRowCount;
}
