#include "platform/controls/scrollbox.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/hotkey.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TScrollBox, [](auto& b) {
    using T = TScrollBox;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoScroll", &T::AutoScroll, &T::SetAutoScroll, true);
    b.Enum("BorderStyle", zv_types::BorderStyle(), &T::BorderStyle, &T::SetBorderStyle, bsSingle);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    PublishTabs(b, false);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

TScrollBox::TScrollBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TScrollBox");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    // Comes after SetColor, so the flag ends up true whatever setting a colour does to it.
    SetParentColor(true);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    if (!ChangeShown(FBorderStyle, Value))
        return;
    Realign();
}

TRect TScrollBox::NonClientInsets() const {
    // The Rect here carries four edge widths, not a position: a single border takes 2 pixels a
    // side, so a box 100 wide keeps 96.
    const int e = FBorderStyle == bsSingle ? 2 : 0;
    return Rect(e, e, e, e);
}

ZV_IMPLEMENT_CLASS(TTabControl, [](auto& b) {
    using T = TTabControl;
    PublishAlign(b);
    PublishAnchors(b);
    PublishEnabled(b);
    PublishFont(b);
    b.Bool("MultiLine", &T::MultiLine, &T::SetMultiLine, false);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.Int("TabIndex", &T::TabIndex, &T::SetTabIndex, -1);
    PublishTabs(b, true);
    b.Enum("TabPosition", zv_types::TabPosition(), &T::TabPosition, &T::SetTabPosition, tpTop);
    b.template Object<TStrings>("Tabs", &T::Tabs, &T::SetTabs);
    PublishVisible(b);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnResize", "TNotifyEvent", &T::OnResize);
})

TTabControl::TTabControl(TComponent* AOwner)
    : TCustomControl(AOwner), FTabs(std::make_unique<TStringList>()) {
    FTabs->SetShownBy(this);
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("TTabControl");
    SetBounds(0, 0, size.Width, size.Height);
    SetColor(clBtnFace);
    SetTabStop(true);
}

TTabControl::~TTabControl() = default;

int TTabControl::TabRowHeight() const {
    // The row follows the font: a text height of 13 gives a row of 20.
    return TextHeightOf(*Font()) + 7;
}

void TTabControl::AdjustClientRect(TRect& R) const {
    const TSize size{R.Width(), R.Height()};
    R = Rect(R.Left + 4, R.Top + TabRowHeight() + 2, R.Right - 4, R.Bottom - 4);
    if (FTabPosition != tpTop)
        R = AreaBesideTabs(FTabPosition, R, size, SideTabsWidth());
}

void TTabControl::SetTabPosition(TTabPosition Value) {
    if (ChangeShown(FTabPosition, Value))
        Realign();
}

int TTabControl::SideTabsWidth() const {
    // As a page control's side tabs (pagecontrol.cpp).
    if (!LclLayout())
        return TabRowHeight();
    int widest = 0;
    for (int i = 0; i < FTabs->Count(); ++i)
        widest =
            std::max(widest, TabCaptionWidthOf(*Font(), StripHotkey(FTabs->Strings(i)), true) + 10);
    return widest;
}

TRect TTabControl::TabRect(int Index) const {
    if (Index < 0 || Index >= FTabs->Count())
        return {};
    const int row = TabRowHeight();
    int x = 2;
    for (int i = 0; i < Index; ++i)
        x += TabCaptionWidthOf(*Font(), StripHotkey(FTabs->Strings(i)), LclLayout()) + 12;
    const int top = Index == FTabIndex ? 0 : 2;
    const TRect tab = Rect(
        x, top,
        x + TabCaptionWidthOf(*Font(), StripHotkey(FTabs->Strings(Index)), LclLayout()) + 12, row);
    return TabAtPosition(FTabPosition, tab, Index, {Width(), Height()}, row, SideTabsWidth());
}
