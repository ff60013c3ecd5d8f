#include "platform/controls/pagecontrol.h"
#include "platform/controls/hotkey.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/font.h"
#include "platform/controls/menuitem.h"
#include "platform/controls/publishing.h"
#include "platform/controls/textmetrics.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TPageControl, [](auto& b) {
    using T = TPageControl;
    b.template Object<TTabSheet>("ActivePage", &T::ActivePage, &T::SetActivePage);
    PublishCommon(b);
    b.template Object<TCustomImageList>("Images", &T::Images, &T::SetImages);
    b.Bool("ShowTabs", &T::ShowTabs, &T::SetShowTabs, true);
    PublishTabs(b, true);
    b.Enum("TabPosition", zv_types::TabPosition(), &T::TabPosition, &T::SetTabPosition, tpTop);
    b.template Event<TNotifyEvent>("OnChange", "TNotifyEvent", &T::OnChange);
    b.template Event<TTabChangingEvent>("OnChanging", "TTabChangingEvent", &T::OnChanging);
    PublishKeyEvents(b);
    PublishMouseEvents(b);
})

ZV_IMPLEMENT_CLASS(TTabSheet, [](auto& b) {
    using T = TTabSheet;
    b.Int("BorderWidth", &T::BorderWidth, &T::SetBorderWidth, 0);
    PublishCaption(b);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentFont(b);
    PublishHints(b);
    b.Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1);
    b.Int("PageIndex", &T::PageIndex, &T::SetPageIndex, 0).Stored([](TObject*) { return false; });
    b.Bool("TabVisible", &T::TabVisible, &T::SetTabVisible, true);
    b.template Event<TNotifyEvent>("OnEnter", "TNotifyEvent", &T::OnEnter);
    b.template Event<TNotifyEvent>("OnExit", "TNotifyEvent", &T::OnExit);
    b.template Event<TNotifyEvent>("OnHide", "TNotifyEvent", &T::OnHide);
    PublishMouseEvents(b);
    b.template Event<TNotifyEvent>("OnShow", "TNotifyEvent", &T::OnShow);
})

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TPageControl");
    SetBounds(0, 0, size.Width, size.Height);
    SetTabStop(true);
}

TPageControl::~TPageControl() {
    // The sheets go with the other children; they must not call back into a half-gone control.
    for (TTabSheet* p : FPages)
        p->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FPages[static_cast<std::size_t>(Index)];
}

TRect TPageControl::DisplayRect() const {
    // The tabs take the top; the frame 4 pixels on each side. The Lazarus component library
    // gives its taller tabs 2 more pixels and its frame 2.
    const int frame = LclLayout() ? 2 : 4;
    const int tabs = !FShowTabs ? frame : LclLayout() ? LclTabsHeight() + 2 : 24;
    return BesideTabs(
        Rect(frame, tabs, std::max(frame, Width() - frame), std::max(tabs, Height() - frame)));
}

TRect TPageControl::BesideTabs(const TRect& TopTabs) const {
    if (!FShowTabs || FTabPosition == tpTop)
        return TopTabs;
    return AreaBesideTabs(FTabPosition, TopTabs, {Width(), Height()}, SideTabsWidth());
}

int TPageControl::SideTabsWidth() const {
    // Delphi turns the captions of side tabs on end: they are as wide as a row of tabs along
    // the top is high. The Lazarus library keeps them level, in its own font, which is about a
    // third wider than the one text is measured in here.
    if (!LclLayout())
        return TextHeightOf(*Font()) + 7;
    int widest = 0;
    for (const TTabSheet* page : FPages) {
        if (!page->TabVisible())
            continue;
        int width = TabCaptionWidthOf(*Font(), StripHotkey(page->Caption()), true) + 10;
        if (FImages && page->ImageIndex() >= 0)
            width += FImages->Width() + 3;
        widest = std::max(widest, width);
    }
    return widest;
}

TRect TPageControl::PlacedTab(const TRect& TopTab, int Index) const {
    if (FTabPosition == tpTop)
        return TopTab;
    int shown = 0;
    for (int i = 0; i < Index; ++i)
        if (FPages[static_cast<std::size_t>(i)]->TabVisible())
            ++shown;
    return TabAtPosition(FTabPosition, TopTab, shown, {Width(), Height()}, TopTab.Bottom,
                         SideTabsWidth());
}

void TPageControl::SetTabPosition(TTabPosition Value) {
    if (ChangeShown(FTabPosition, Value))
        Realign();
}

int TPageControl::LclTabsHeight() const {
    if (LclDefaultFontRoom())
        return 27;
    return TextHeightOf(*Font()) + 11;
}

void TPageControl::FontChanged() {
    // The Lazarus library's tabs grow with their font, and the sheets shrink.
    if (LclLayout() && FShowTabs)
        Realign();
}

void TPageControl::AlignControls(TRect& R) {
    TWinControl::AlignControls(R);
    TRect d = DisplayRect();
    for (TTabSheet* p : FPages)
        p->SetBounds(d.Left, d.Top, d.Width(), d.Height());
}

int TPageControl::ActivePageIndex() const {
    // With no active page the search is for null, which is not in the list, so the result is -1.
    auto it = std::find(FPages.begin(), FPages.end(), FActivePage);
    return it == FPages.end() ? -1 : static_cast<int>(it - FPages.begin());
}

void TPageControl::SetActivePageIndex(int Value) {
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<std::size_t>(Value)]
                                                    : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* Page) {
    if (Page && Page->FPageControl != this)
        return;
    if (FActivePage == Page)
        return;
    Invalidate();
    FActivePage = Page;
    ShowActive();
}

void TPageControl::ShowActive() {
    // The others are hidden before the active sheet is shown, so two sheets never need to share
    // the display area.
    for (TTabSheet* p : FPages)
        if (p != FActivePage)
            p->SetVisible(false);
    if (FActivePage) {
        FActivePage->BringToFront();
        FActivePage->SetVisible(true);
    }
}

void TPageControl::UserSelect(int Index) {
    if (Index < 0 || Index >= PageCount() || Index == ActivePageIndex())
        return;
    bool allow = true;
    // The handler still sees the old ActivePage and can refuse by clearing allow; OnChange below
    // runs once the new sheet is in place. Choosing the page that is already active fires neither.
    if (OnChanging)
        OnChanging(this, allow);
    if (!allow)
        return;
    SetActivePageIndex(Index);
    if (OnChange)
        OnChange(this);
}

void TPageControl::SetShowTabs(bool Value) {
    if (ChangeShown(FShowTabs, Value))
        Realign();
}

TRect TPageControl::TabRect(int Index) const {
    if (!FShowTabs || Index < 0 || Index >= PageCount() ||
        !FPages[static_cast<std::size_t>(Index)]->TabVisible())
        return {};
    const TFont& font = *Font();
    const int height = LclLayout() ? LclTabsHeight() : TextHeightOf(font) + 7;
    int x = 2;
    for (int i = 0;; ++i) {
        const TTabSheet* page = FPages[static_cast<std::size_t>(i)];
        if (!page->TabVisible())
            continue;
        int width = TabCaptionWidthOf(font, StripHotkey(page->Caption()), LclLayout()) + 12;
        if (FImages && page->ImageIndex() >= 0)
            width += FImages->Width() + 3;
        if (i == Index) {
            const int top = page == FActivePage ? 0 : 2;
            return PlacedTab(Rect(x, top, x + width, height), Index);
        }
        x += width;
    }
}

void TPageControl::SetImages(TCustomImageList* Value) {
    if (ChangeReference(FImages, Value))
        ShownChanged();
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        FImages = nullptr;
}

void TTabSheet::SetBorderWidth(int Value) {
    if (ChangeShown(FBorderWidth, std::max(0, Value)))
        Realign();
}

TRect TTabSheet::NonClientInsets() const {
    const int b = LclLayout() ? 0 : FBorderWidth;
    return Rect(b, b, b, b);
}

void TTabSheet::SetImageIndex(int Value) {
    if (ChangeShown(FImageIndex, Value) && FPageControl)
        FPageControl->Invalidate();
}

int TPageControl::TabAtPos(TPoint Pos) const {
    for (int i = 0; i < PageCount(); ++i)
        if (PtInRect(TabRect(i), Pos))
            return i;
    return -1;
}

void TPageControl::DefaultHandler(TMessage& Message) {
    TWinControl::DefaultHandler(Message);
    // A tab control changes its page as the button goes down.
    if (Message.Msg == WM_LBUTTONDOWN)
        if (const int i = TabAtPos(PointFromLParam(Message.LParam)); i >= 0)
            UserSelect(i);
}

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    TRect d = DisplayRect();
    Page->SetBounds(d.Left, d.Top, d.Width(), d.Height());
    if (!FActivePage) {
        SetActivePage(Page);
    } else {
        Page->SetVisible(false);
        // The active page stays above the others, so that a walk of the windows from the top
        // meets the page that is shown.
        FActivePage->BringToFront();
    }
}

void TPageControl::RemovePage(TTabSheet* Page) {
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end())
        return;
    std::size_t index = static_cast<std::size_t>(it - FPages.begin());
    FPages.erase(it);
    if (FActivePage == Page) {
        FActivePage = nullptr;
        // The page that moved into the gap becomes active, or the new last page if the end was
        // removed. Of three pages, removing active page 1 selects the old page 2; removing active
        // page 2 gives min(2, 1), so page 1.
        if (!FPages.empty())
            SetActivePage(FPages[std::min(index, FPages.size() - 1)]);
    }
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption |
                    csDoubleClicks);
    SetColor(clBtnFace);
}

TTabSheet::~TTabSheet() {
    if (FPageControl) {
        FPageControl->RemovePage(this);
        FPageControl = nullptr;
    }
}

void TTabSheet::SetParent(TWinControl* AParent) {
    Invalidate();
    // Both tests compare with FPageControl, so setting the same parent again neither removes the
    // sheet nor lists it twice.
    if (FPageControl && AParent != FPageControl) {
        FPageControl->RemovePage(this);
        FPageControl = nullptr;
    }
    TWinControl::SetParent(AParent);
    auto* pc = dynamic_cast<TPageControl*>(AParent);
    if (pc && FPageControl != pc) {
        FPageControl = pc;
        pc->InsertPage(this);
    }
}

int TTabSheet::PageIndex() const {
    if (!FPageControl)
        return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
    if (!FPageControl)
        return;
    auto& pages = FPageControl->FPages;
    Value = std::clamp(Value, 0, static_cast<int>(pages.size()) - 1);
    if (Value == PageIndex())
        return;
    Invalidate();
    FPageControl->Invalidate();
    std::erase(pages, this);
    pages.insert(pages.begin() + Value, this);
}

void TTabSheet::TextChanged() {
    // Side tabs are as wide as the widest caption.
    if (FPageControl && FPageControl->ShowTabs() &&
        (FPageControl->TabPosition() == tpLeft || FPageControl->TabPosition() == tpRight))
        FPageControl->Realign();
}

void TTabSheet::VisibleChanged() {
    TWinControl::VisibleChanged();
    const TNotifyEvent& event = Visible() ? OnShow : OnHide;
    if (event)
        event(this);
}
