#include "platform/controls/toolbar.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/hotkey.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"

#include <algorithm>

namespace zv_types {

const TTypeInfo* ToolButtonStyle() {
    // Built on the first call and shared by later ones. The names carry no values, so they must
    // stand in the order of TToolButtonStyle.
    static const TTypeInfo* t = EnumTypeInfo(
        "TToolButtonStyle", {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"});
    return t;
}

const TTypeInfo* EdgeBorders() {
    // A set type built over its element type. The order of the names gives the bit numbers, so it
    // must follow TEdgeBorder.
    static const TTypeInfo* t = SetTypeInfo(
        "TEdgeBorders", EnumTypeInfo("TEdgeBorder", {"ebLeft", "ebTop", "ebRight", "ebBottom"}));
    return t;
}

} // namespace zv_types

ZV_IMPLEMENT_CLASS(TToolBar, [](auto& b) {
    using T = TToolBar;
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alTop);
    PublishAnchors(b);
    b.Int("ButtonHeight", &T::ButtonHeight, &T::SetButtonHeight, 22);
    b.Int("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth, 23);
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    b.Set("EdgeBorders", zv_types::EdgeBorders(), &T::EdgeBorders, &T::SetEdgeBorders, 1u << ebTop);
    PublishEnabled(b);
    b.Bool("Flat", &T::Flat, &T::SetFlat, false);
    PublishFont(b);
    b.template Object<TCustomImageList>("Images", &T::Images, &T::SetImages);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions, false);
    PublishTabs(b, false);
    PublishVisible(b);
    b.Bool("Wrapable", &T::Wrapable, &T::SetWrapable, true);
    PublishClickEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("TToolBar");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    // Follows SetColor so that ParentColor ends as true, the default published above.
    SetParentColor(true);
    SetAlign(alTop);
}

ZV_IMPLEMENT_CLASS(TToolButton, [](auto& b) {
    using T = TToolButton;
    PublishAction(b);
    PublishCaption(b);
    b.Bool("Down", &T::Down, &T::SetDown, false);
    b.template Object<TPopupMenu>("DropdownMenu", &T::DropdownMenu, &T::SetDropdownMenu);
    PublishEnabled(b);
    b.Bool("Grouped", &T::Grouped, &T::SetGrouped, false);
    b.Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Enum("Style", zv_types::ToolButtonStyle(), &T::Style, &T::SetStyle, tbsButton);
    PublishVisible(b);
    b.Bool("Wrap", &T::Wrap, &T::SetWrap, false);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Unlike the two bars, a button has csSetCaption and lacks csOpaque and csAcceptsControls.
    SetControlStyle(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TToolButton");
    SetBounds(0, 0, size.Width, size.Height);
}

void TToolBar::SetImages(TCustomImageList* Value) {
    if (ChangeReference(FImages, Value))
        ShownChanged();
    // Every button shows its image from the new list.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Invalidate();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        FImages = nullptr;
}

void TToolButton::ActionChange(const TCustomAction& Action, bool CheckDefaults) {
    TGraphicControl::ActionChange(Action, CheckDefaults);
    if (!CheckDefaults || ImageIndex() == -1)
        SetImageIndex(Action.ImageIndex());
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value) {
    if (ChangeReference(FDropdownMenu, Value))
        Invalidate();
}

void TToolButton::Loaded() {
    TGraphicControl::Loaded();
    auto* bar = dynamic_cast<TToolBar*>(Parent());
    if (!LclLayout() || !bar)
        return;
    int width = bar->ButtonWidth();
    switch (FStyle) {
    case tbsSeparator:
        width = LclSeparatorWidth;
        break;
    case tbsDivider:
        width = LclDividerWidth;
        break;
    case tbsDropDown:
        width += LclDropDownWidth;
        break;
    default:
        break;
    }
    if (bar->ShowCaptions() && FStyle != tbsSeparator && FStyle != tbsDivider)
        width = std::max(width, TextWidthOf(*Font(), StripHotkey(Caption())) + 8);
    SetBounds(Left(), Top(), width, bar->ButtonHeight());
}

// Receives the notice asked for in SetDropdownMenu. The base class sees every notification first,
// as it may hold references of its own.
void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // The field is cleared directly rather than through the setter, which would call back into the
    // menu being removed.
    if (Operation == opRemove && AComponent == FDropdownMenu)
        FDropdownMenu = nullptr;
}

ZV_IMPLEMENT_CLASS(TCoolBand, [](auto& b) {
    using T = TCoolBand;
    b.Bool("Break", &T::Break, &T::SetBreak, true);
    b.Bool("FixedSize", &T::FixedSize, &T::SetFixedSize, false);
    b.Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1);
    b.Int("MinHeight", &T::MinHeight, &T::SetMinHeight, 25);
    b.Int("MinWidth", &T::MinWidth, &T::SetMinWidth, 0);
    b.Str("Text", &T::Text, &T::SetText);
    b.Bool("Visible", &T::Visible, &T::SetVisible, true);
    b.Int("Width", &T::Width, &T::SetWidth, 0);
})

ZV_IMPLEMENT_CLASS(TCoolBar, [](auto& b) {
    using T = TCoolBar;
    b.Enum("Align", zv_types::Align(), &T::Align, &T::SetAlign, alTop);
    PublishAnchors(b);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, false);
    b.template Object<TCollection>("Bands", &T::Bands, nullptr);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    b.Bool("FixedSize", &T::FixedSize, &T::SetFixedSize, false);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Bool("ShowText", &T::ShowText, &T::SetShowText, true);
    b.Bool("Vertical", &T::Vertical, &T::SetVertical, false);
    PublishVisible(b);
    PublishClickEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

TCoolBar::TCoolBar(TComponent* AOwner)
    : TCustomControl(AOwner), FBands(std::make_unique<TCollection>(TCoolBand::ClassInfo())) {
    FBands->OnChanged = [this] { Invalidate(); };
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("TCoolBar");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetAlign(alTop);
}
