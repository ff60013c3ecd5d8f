#include "platform/controls/flowpanel.h"

#include "platform/controls/publishing.h"

namespace zv_types {

const TTypeInfo* FlowStyle() {
    static const TTypeInfo* t = EnumTypeInfo(
        "TFlowStyle", {"fsLeftRightTopBottom", "fsRightLeftTopBottom", "fsLeftRightBottomTop",
                       "fsRightLeftBottomTop", "fsTopBottomLeftRight", "fsBottomTopLeftRight",
                       "fsTopBottomRightLeft", "fsBottomTopRightLeft"});
    return t;
}

const TTypeInfo* SizeStyle() {
    static const TTypeInfo* t = EnumTypeInfo("TSizeStyle", {"ssAbsolute", "ssPercent", "ssAuto"});
    return t;
}

} // namespace zv_types

ZV_IMPLEMENT_CLASS(TFlowPanel, [](auto& b) {
    using T = TFlowPanel;
    PublishPanelCommon(b);
    b.Bool("AutoWrap", &T::AutoWrap, &T::SetAutoWrap, true);
    b.Enum("FlowStyle", zv_types::FlowStyle(), &T::FlowStyle, &T::SetFlowStyle,
           fsLeftRightTopBottom);
})

ZV_IMPLEMENT_CLASS(TCellItem, [](auto& b) {
    using T = TCellItem;
    b.Enum("SizeStyle", zv_types::SizeStyle(), &T::SizeStyle, &T::SetSizeStyle, ssPercent);
    b.Float("Value", &T::Value, &T::SetValue);
})

ZV_IMPLEMENT_CLASS(TGridPanel, [](auto& b) {
    using T = TGridPanel;
    PublishPanelCommon(b);
    b.template Object<TCollection>("ColumnCollection", &T::ColumnCollection, nullptr);
    b.template Object<TCollection>("RowCollection", &T::RowCollection, nullptr);
})

TGridPanel::TGridPanel(TComponent* AOwner)
    : TCustomPanel(AOwner), FColumns(std::make_unique<TCollection>(TCellItem::ClassInfo())),
      FRows(std::make_unique<TCollection>(TCellItem::ClassInfo())) {
    FColumns->OnChanged = [this] { Invalidate(); };
    FRows->OnChanged = [this] { Invalidate(); };
}

TGridPanel::~TGridPanel() = default;
