#include "platform/controls/treeview.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace {

const TTypeInfo* ViewStyleInfo() {
    static const TTypeInfo* t =
        EnumTypeInfo("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    return t;
}

template <class T> void PublishItemView(TClassBuilder<T>& b) {
    PublishAlign(b);
    PublishAnchors(b);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clWindow);
    PublishEnabled(b);
    PublishFont(b);
    b.Bool("HideSelection", &T::HideSelection, &T::SetHideSelection, true);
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
}

} // namespace

ZV_IMPLEMENT_CLASS(TTreeView, [](auto& b) {
    using T = TTreeView;
    PublishItemView(b);
    b.Int("Indent", &T::Indent, &T::SetIndent, 19);
    b.Bool("ShowButtons", &T::ShowButtons, &T::SetShowButtons, true);
    b.Bool("ShowLines", &T::ShowLines, &T::SetShowLines, true);
    b.Bool("ShowRoot", &T::ShowRoot, &T::SetShowRoot, true);
})

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TTreeView");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clWindow);
    SetTabStop(true);
}

TRect TTreeView::NonClientInsets() const {
    const int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

ZV_IMPLEMENT_CLASS(TListColumn, [](auto& b) {
    using T = TListColumn;
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, false);
    b.Str("Caption", &T::Caption, &T::SetCaption);
    b.Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1);
    b.Int("Width", &T::Width, &T::SetWidth, 50);
})

ZV_IMPLEMENT_CLASS(TListView, [](auto& b) {
    using T = TListView;
    b.template Object<TCollection>("Columns", &T::Columns, nullptr);
    PublishItemView(b);
    b.Bool("GridLines", &T::GridLines, &T::SetGridLines, false);
    b.Bool("MultiSelect", &T::MultiSelect, &T::SetMultiSelect, false);
    b.Bool("RowSelect", &T::RowSelect, &T::SetRowSelect, false);
    b.Bool("ShowColumnHeaders", &T::ShowColumnHeaders, &T::SetShowColumnHeaders, true);
    b.Enum("ViewStyle", ViewStyleInfo(), &T::ViewStyle, &T::SetViewStyle, vsIcon);
})

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner), FColumns(std::make_unique<TCollection>(TListColumn::ClassInfo())) {
    FColumns->OnChanged = [this] { Invalidate(); };
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TListView");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clWindow);
    SetTabStop(true);
}

TRect TListView::NonClientInsets() const {
    const int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}
