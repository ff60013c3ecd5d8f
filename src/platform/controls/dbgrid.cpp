#include "platform/controls/dbgrid.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

const TTypeInfo* ButtonSetType() {
    // The names must keep the order of TNavigateBtn, as bit i of the set stands for element i:
    // nbPost is element 7, so its bit is 0x80.
    static const TTypeInfo* t = SetTypeInfo(
        "TButtonSet",
        EnumTypeInfo("TNavigateBtn", {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert",
                                      "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh"}));
    return t;
}

} // namespace

ZV_IMPLEMENT_CLASS(TColumnTitle, [](auto& b) {
    using T = TColumnTitle;
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    b.Str("Caption", &T::Caption, &T::SetCaption);
})

ZV_IMPLEMENT_CLASS(TColumn, [](auto& b) {
    using T = TColumn;
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    b.Str("FieldName", &T::FieldName, &T::SetFieldName);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    b.template Object<TColumnTitle>("Title", &T::Title, nullptr);
    b.Bool("Visible", &T::Visible, &T::SetVisible, true);
    b.Int("Width", &T::Width, &T::SetWidth, 64);
})

TColumn::TColumn() : FTitle(std::make_unique<TColumnTitle>()) {
    FTitle->OnChange = [this] { Changed(); };
}

TColumn::~TColumn() = default;

ZV_IMPLEMENT_CLASS(TDBGrid, [](auto& b) {
    using T = TDBGrid;
    PublishAlign(b);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    b.template Object<TCollection>("Columns", &T::Columns, nullptr);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false);
    PublishTabs(b, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

ZV_IMPLEMENT_CLASS(TDBNavigator, [](auto& b) {
    using T = TDBNavigator;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("ConfirmDelete", &T::ConfirmDelete, &T::SetConfirmDelete, true);
    ZV_PUBLISH_DATA_SOURCE(b, T);
    PublishEnabled(b);
    b.Bool("Flat", &T::Flat, &T::SetFlat, false);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, false);
    PublishVisible(b);
    // 0x3FF has the bits 0 to 9 set, one for each of the ten buttons, and equals the initial value
    // of FVisibleButtons.
    b.Set("VisibleButtons", ButtonSetType(), &T::VisibleButtons, &T::SetVisibleButtons, 0x3FF);
    PublishClickEvents(b);
})

TDBGrid::TDBGrid(TComponent* AOwner)
    : inherited(AOwner), FColumns(std::make_unique<TCollection>(TColumn::ClassInfo())) {
    FColumns->OnChanged = [this] { Invalidate(); };
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("TDBGrid");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
    SetColor(clWindow);
}

TRect TDBGrid::NonClientInsets() const {
    // Only bsSingle has a frame, 2 on each side, which takes 4 from the width and 4 from the
    // height; every other border value gives 0.
    int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

TDBNavigator::TDBNavigator(TComponent* AOwner) : inherited(AOwner) {
    // The panel's flags are kept except these two: the caption no longer follows the name, and the
    // navigator is not marked as a parent for other controls.
    SetControlStyle(ControlStyle() & ~(csSetCaption | csAcceptsControls));
    constexpr TDefaultSize size = DefaultSizeOf("TDBNavigator");
    SetBounds(0, 0, size.Width, size.Height);
    SetBevelOuter(bvNone);
}
