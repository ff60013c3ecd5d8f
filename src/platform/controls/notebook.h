#pragma once
// The LCL's TNotebook: pages (TPage) of which the one at PageIndex is shown, filling the
// notebook, without tabs to choose them: the program changes PageIndex.

#include "platform/controls/graphiccontrol.h"

#include <vector>

class TPage;

class TNotebook : public TCustomControl {
    ZV_CLASS(TNotebook, TCustomControl)

    explicit TNotebook(TComponent* AOwner);
    ~TNotebook() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TPage* Page(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    // -1 while it has no pages.
    int PageIndex() const { return FPageIndex; }
    void SetPageIndex(int Value);

protected:
    void BoundsChanged(const TRect& Old) override;

private:
    friend class TPage;
    void InsertPage(TPage* Page);
    void RemovePage(TPage* Page);
    // Each page fills the notebook; the one at PageIndex alone shows.
    void ShowPages();

    std::vector<TPage*> FPages;
    int FPageIndex = -1;
};

class TPage : public TCustomControl {
    ZV_CLASS(TPage, TCustomControl)

    explicit TPage(TComponent* AOwner);
    ~TPage() override;
    using TControl::Caption;
    using TControl::SetCaption;
    void SetParent(TWinControl* AParent) override;

    TNotifyEvent OnBeforeShow;

private:
    friend class TNotebook;
    TNotebook* FNotebook = nullptr;
};
