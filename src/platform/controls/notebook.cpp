#include "platform/controls/notebook.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

#include <algorithm>

ZV_IMPLEMENT_CLASS(TNotebook, [](auto& b) {
    using T = TNotebook;
    PublishAlign(b);
    PublishAnchors(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentFont(b);
    PublishHints(b);
    b.Int("PageIndex", &T::PageIndex, &T::SetPageIndex, -1);
    PublishPopupMenu(b);
    PublishTabs(b, false);
    PublishVisible(b);
    PublishMouseEvents(b);
})

TNotebook::TNotebook(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks);
    constexpr TDefaultSize size = DefaultSizeOf("TNotebook");
    SetBounds(0, 0, size.Width, size.Height);
}

TNotebook::~TNotebook() {
    for (TPage* page : FPages)
        page->FNotebook = nullptr;
}

void TNotebook::SetPageIndex(int Value) {
    if (ChangeShown(FPageIndex, Value))
        ShowPages();
}

void TNotebook::BoundsChanged(const TRect& Old) {
    TCustomControl::BoundsChanged(Old);
    ShowPages();
}

void TNotebook::InsertPage(TPage* Page) {
    FPages.push_back(Page);
    // The first page shows until the file or the program says which.
    if (FPageIndex < 0)
        FPageIndex = 0;
    ShowPages();
}

void TNotebook::RemovePage(TPage* Page) {
    std::erase(FPages, Page);
    if (FPageIndex >= PageCount())
        FPageIndex = PageCount() - 1;
    ShowPages();
}

void TNotebook::ShowPages() {
    const TRect client = ClientRect();
    for (int i = 0; i < PageCount(); ++i) {
        TPage* page = FPages[static_cast<size_t>(i)];
        page->SetBounds(client.Left, client.Top, client.Width(), client.Height());
        page->SetVisible(i == FPageIndex);
    }
    // The page shown lies above the others, which the designer draws all the same.
    if (FPageIndex >= 0 && FPageIndex < PageCount())
        FPages[static_cast<size_t>(FPageIndex)]->BringToFront();
}

ZV_IMPLEMENT_CLASS(TPage, [](auto& b) {
    using T = TPage;
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentFont(b);
    PublishHints(b);
    PublishPopupMenu(b);
    b.template Event<TNotifyEvent>("OnBeforeShow", "TNotifyEvent", &T::OnBeforeShow);
    PublishMouseEvents(b);
})

TPage::TPage(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks);
}

TPage::~TPage() {
    if (FNotebook)
        FNotebook->RemovePage(this);
}

void TPage::SetParent(TWinControl* AParent) {
    if (FNotebook && AParent != FNotebook) {
        FNotebook->RemovePage(this);
        FNotebook = nullptr;
    }
    TCustomControl::SetParent(AParent);
    auto* notebook = dynamic_cast<TNotebook*>(AParent);
    if (notebook && FNotebook != notebook) {
        FNotebook = notebook;
        notebook->InsertPage(this);
    }
}
