#include "platform/controls/statusbar.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

namespace zv_types {

const TTypeInfo* StatusPanelBevel() {
    static const TTypeInfo* t =
        EnumTypeInfo("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});
    return t;
}

const TTypeInfo* StatusPanelStyle() {
    static const TTypeInfo* t = EnumTypeInfo("TStatusPanelStyle", {"psText", "psOwnerDraw"});
    return t;
}

} // namespace zv_types

ZV_IMPLEMENT_CLASS(TStatusPanel, [](auto& b) {
    using T = TStatusPanel;
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    b.Enum("Bevel", zv_types::StatusPanelBevel(), &T::Bevel, &T::SetBevel, pbLowered);
    b.Enum("Style", zv_types::StatusPanelStyle(), &T::Style, &T::SetStyle, psText);
    b.Str("Text", &T::Text, &T::SetText);
    b.Int("Width", &T::Width, &T::SetWidth, 50);
})

ZV_IMPLEMENT_CLASS(THeaderSection, [](auto& b) {
    using T = THeaderSection;
    b.Enum("Alignment", zv_types::Alignment(), &T::Alignment, &T::SetAlignment, taLeftJustify);
    b.Bool("AllowClick", &T::AllowClick, &T::SetAllowClick, true);
    b.Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1);
    b.Int("MaxWidth", &T::MaxWidth, &T::SetMaxWidth, 10000);
    b.Int("MinWidth", &T::MinWidth, &T::SetMinWidth, 0);
    b.Str("Text", &T::Text, &T::SetText);
    b.Int("Width", &T::Width, &T::SetWidth, 50);
})

ZV_IMPLEMENT_CLASS(TStatusBar, [](auto& b) {
    using T = TStatusBar;
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alBottom);
    PublishAnchors(b);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, true);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, false);
    b.template Object<TCollection>("Panels", &T::Panels, nullptr);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("SimplePanel", &T::SimplePanel, &T::SetSimplePanel, false);
    b.Str("SimpleText", &T::SimpleText, &T::SetSimpleText);
    b.Bool("SizeGrip", &T::SizeGrip, &T::SetSizeGrip, true);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), FPanels(std::make_unique<TCollection>(TStatusPanel::ClassInfo())) {
    FPanels->OnChanged = [this] { Invalidate(); };
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("TStatusBar");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    SetAlign(alBottom);
    InitAutoSize(true);
}

void TStatusBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const bool sized = LclLayout() && AutoSize();
    // A move passes on the height the bar has, which is no height given.
    if (!sized || AHeight != Height())
        FGivenHeight = AHeight;
    if (sized)
        AHeight = LclAutoHeight;
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TStatusBar::SetAutoSize(bool Value) {
    if (AutoSize() == Value)
        return;
    TWinControl::SetAutoSize(Value);
    SetBounds(Left(), Top(), Width(), FGivenHeight);
}

ZV_IMPLEMENT_CLASS(THeaderControl, [](auto& b) {
    using T = THeaderControl;
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alTop);
    PublishAnchors(b);
    b.Bool("DragReorder", &T::DragReorder, &T::SetDragReorder, false);
    PublishEnabled(b);
    PublishFont(b);
    b.Bool("FullDrag", &T::FullDrag, &T::SetFullDrag, true);
    b.Bool("HotTrack", &T::HotTrack, &T::SetHotTrack, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.template Object<TCollection>("Sections", &T::Sections, nullptr);
    PublishVisible(b);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

THeaderControl::THeaderControl(TComponent* AOwner)
    : TWinControl(AOwner), FSections(std::make_unique<TCollection>(THeaderSection::ClassInfo())) {
    FSections->OnChanged = [this] { Invalidate(); };
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("THeaderControl");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    SetAlign(alTop);
}
