#pragma once
// Page controls and their tab sheets. A sheet belongs to the page control that is its parent
// and fills the control's display area (inside the tabs); only the active sheet is visible.
// Setting ActivePage from code fires nothing; a user's choice of a tab runs OnChanging (which
// may refuse) and OnChange.

#include "platform/controls/imagelist.h"
#include "platform/controls/tabposition.h"
#include "platform/controls/wincontrol.h"

#include <functional>
#include <vector>

class TTabSheet;

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
    ZV_CLASS(TPageControl, TWinControl)

    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* Page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // The area the sheets fill, in client coordinates.
    TRect DisplayRect() const;
    // What a user's click on the tab of a page does.
    void UserSelect(int Index);
    // The images the tabs show by their sheets' ImageIndex; none when it has none.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Without tabs (a Lazarus page control's ShowTabs = False) the sheets take all inside the
    // frame.
    bool ShowTabs() const { return FShowTabs; }
    void SetShowTabs(bool Value);
    // Where the tab of a page lies, in client coordinates: the tabs run along the top, each as
    // wide as its image, its caption and a margin; empty for a page whose tab is hidden. The active
    // tab stands 2 pixels taller than the others.
    TRect TabRect(int Index) const;
    // The page whose tab lies under a client point; -1 for none.
    int TabAtPos(TPoint Pos) const;
    // The side the tabs run along; the sheets fill what they leave.
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    // How far tabs at the left or right reach across: as wide as the widest tab.
    int SideTabsWidth() const;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    // How tall the Lazarus library's tabs are: their font's line and the padding.
    int LclTabsHeight() const;
    bool FocusOnClick() const override { return true; }
    void AlignControls(TRect& Rect) override;
    void FontChanged() override;
    void DefaultHandler(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TTabSheet;
    TCustomImageList* FImages = nullptr;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void ShowActive();

    // From where the tabs would leave room along the top, to where they run.
    TRect BesideTabs(const TRect& TopTabs) const;
    TRect PlacedTab(const TRect& TopTab, int Index) const;

    bool FShowTabs = true;
    TTabPosition FTabPosition = tpTop;
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};

class TTabSheet : public TWinControl {
    ZV_CLASS(TTabSheet, TWinControl)

    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    using TControl::Caption;
    using TControl::SetCaption;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* Value) {
        Invalidate();
        SetParent(Value);
    }
    void SetParent(TWinControl* AParent) override;
    int PageIndex() const;
    void SetPageIndex(int Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value) { ChangeShown(FTabVisible, Value); }
    // Of its page control's Images; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // Delphi's frame inside the sheet, outside its client area; the Lazarus library's sheet
    // (gtk2) has none.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void VisibleChanged() override;
    TRect NonClientInsets() const override;
    void TextChanged() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    int FImageIndex = -1;
    int FBorderWidth = 0;
    bool FTabVisible = true;
};
