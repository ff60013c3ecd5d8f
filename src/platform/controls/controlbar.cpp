#include "platform/controls/controlbar.h"

#include "platform/controls/defaultsizes.h"
#include "platform/controls/publishing.h"

ZV_IMPLEMENT_CLASS(TControlBar, [](auto& b) {
    using T = TControlBar;
    PublishAlign(b);
    PublishAnchors(b);
    b.Bool("AutoSize", &T::AutoSize, &T::SetAutoSize, false);
    b.Enum("BevelInner", zv_types::BevelCut(), &T::BevelInner, &T::SetBevelInner, bvRaised);
    b.Enum("BevelOuter", zv_types::BevelCut(), &T::BevelOuter, &T::SetBevelOuter, bvLowered);
    b.Int("BevelWidth", &T::BevelWidth, &T::SetBevelWidth, 1);
    PublishColor(b, clBtnFace);
    b.Bool("DockSite", &T::DockSite, &T::SetDockSite, true);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentFont(b);
    PublishHints(b);
    b.template Object<TPicture>("Picture", &T::Picture, &T::SetPicture);
    PublishPopupMenu(b);
    b.Int("RowSize", &T::RowSize, &T::SetRowSize, 26);
    b.Bool("RowSnap", &T::RowSnap, &T::SetRowSnap, true);
    PublishTabs(b, false);
    PublishVisible(b);
    PublishClickEvents(b);
    PublishMouseEvents(b);
})

TControlBar::TControlBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    constexpr TDefaultSize size = DefaultSizeOf("TControlBar");
    SetBounds(0, 0, size.Width, size.Height);
    SetParentColor(true);
    FPicture->OnChange = [this](TObject*) { Invalidate(); };
}

TControlBar::~TControlBar() = default;
