#pragma once
// Panels that lay out their controls: TFlowPanel (one after the other in its FlowStyle's
// direction, wrapping when AutoWrap says so) and TGridPanel (in the cells of its columns and
// rows). Their form files store each control where the layout put it, and it stays there.

#include "platform/classes/collection.h"
#include "platform/controls/panel.h"

#include <memory>

enum TFlowStyle {
    fsLeftRightTopBottom,
    fsRightLeftTopBottom,
    fsLeftRightBottomTop,
    fsRightLeftBottomTop,
    fsTopBottomLeftRight,
    fsBottomTopLeftRight,
    fsTopBottomRightLeft,
    fsBottomTopRightLeft
};
enum TSizeStyle { ssAbsolute, ssPercent, ssAuto };

namespace zv_types {
const TTypeInfo* FlowStyle();
const TTypeInfo* SizeStyle();
} // namespace zv_types

class TFlowPanel : public TCustomPanel {
    ZV_CLASS(TFlowPanel, TCustomPanel)

    explicit TFlowPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
    using TControl::Caption;
    using TControl::SetCaption;
    bool AutoWrap() const { return FAutoWrap; }
    void SetAutoWrap(bool Value) { ChangeShown(FAutoWrap, Value); }
    TFlowStyle FlowStyle() const { return FFlowStyle; }
    void SetFlowStyle(TFlowStyle Value) { ChangeShown(FFlowStyle, Value); }

private:
    TFlowStyle FFlowStyle = fsLeftRightTopBottom;
    bool FAutoWrap = true;
};

// A column's or row's share of a grid panel.
class TCellItem : public TCollectionItem {
    ZV_CLASS(TCellItem, TCollectionItem)

    TCellItem() = default;
    TSizeStyle SizeStyle() const { return FSizeStyle; }
    void SetSizeStyle(TSizeStyle Value) { ChangeItem(FSizeStyle, Value); }
    double Value() const { return FValue; }
    void SetValue(double Value) { ChangeItem(FValue, Value); }

private:
    TSizeStyle FSizeStyle = ssPercent;
    double FValue = 0;
};

class TGridPanel : public TCustomPanel {
    ZV_CLASS(TGridPanel, TCustomPanel)

    explicit TGridPanel(TComponent* AOwner);
    ~TGridPanel() override;
    using TControl::Caption;
    using TControl::SetCaption;
    // Of TCellItem items.
    TCollection* ColumnCollection() const { return FColumns.get(); }
    TCollection* RowCollection() const { return FRows.get(); }

private:
    std::unique_ptr<TCollection> FColumns;
    std::unique_ptr<TCollection> FRows;
};
